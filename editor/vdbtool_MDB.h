#pragma once
// Access to the compared databases through the DAO stand-in: opening with a password, compacting into a new
// file or in place, and the structure (table names, fields, indexes, relations) read into plain records.

#include "platform/dao/DAO.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class TStrings;

// One field of a table; also one field pair of a relation (then only FieldName and ForeignName are set).
struct TFieldRec {
    QString FieldName;
    int FieldType = 0;
    int FieldSize = 0;
    int Attributes = 0;
    bool Required = false;
    bool AllowZeroLength = false;
    QVariant DefaultValue;
    QString ForeignName;
    QString ValidationText;
    QString ValidationRule;
};

struct TIndexRec {
    QString IndexName;
    bool Primary = false;
    bool Unique = false;
    bool Required = false;
    QString FieldNames;     // "A;-B": ascending fields without their "+"
    bool Relation = false;  // a relation of the database has the index's name
};

using TFieldRecArray = std::vector<TFieldRec>;

struct TRelationRec {
    QString Name;
    QString Table;
    QString ForeignTable;
    int Attributes = 0;
    TFieldRecArray Fields;
    QString FieldNames;         // joined by ";"
    QString ForeignFieldNames;  // joined by ";"
};

using TIndexRecArray = std::vector<TIndexRec>;
using TRelationRecArray = std::vector<TRelationRec>;

struct TLocaleRec {
    int ID;
    const char* Name;
    const char* Locale;
};

extern const TLocaleRec LocaleTable[20];

// The locale text of LCID for a connect or locale argument; empty for 0 or an identifier not in the table.
QString LocaleConnectString(int LCID);

DAO::DatabasePtr OpenMDB(const QString& FileName, const QString& Password, bool Exclusive);
// DstPassword made of the single character 0 gives the copy no password.
void CompactMDB(const QString& SrcName, const QString& DstName, const QString& SrcPassword,
                const QString& DstPassword, int SrcLCID, int DstLCID, int Options);
// Deletes FileName when it exists; raises "Cannot delete file: " when that fails.
void DeleteFileChecked(const QString& FileName);
// The name of the compacted copy CompactMDBFile makes beside the file, as a template of QTemporaryFile.
QString CompactCopyName();
// How a message names files: a caller that works on files under other names than the user knows gives the names.
using TFileWords = std::function<QString(const QString& Text)>;
// Compacts FileName in place (an empty NewPassword keeps Password); shows a failure, its text put in Words and ending
// with Afterword, and returns False. The file is replaced in one step: whatever fails, FileName still holds the
// database.
bool CompactMDBFile(const QString& FileName, const QString& Password, const QString& NewPassword, int LCID,
                    int Options, const QString& Afterword = QString(), const TFileWords& Words = {});

// The names of the tables, without those whose name begins with "MSys" in any letter case and those the catalog
// marks as system tables. Links are listed.
void GetTableNames(DAO::Database& Database, TStrings* List);
// Both raise for a link whose definition is kept only in its source.
void GetTableFields(DAO::Database& Database, const QString& TableName, TStrings* List, TFieldRecArray& Fields);
void GetTableIndexes(DAO::Database& Database, const QString& TableName, bool SkipRelationIndexes, TStrings* List,
                     TIndexRecArray& Indexes);
void GetRelations(DAO::Database& Database, TStrings* List, bool SkipSystem, TRelationRecArray& Relations);

// S := S + ";" + Item, or Item when S is empty.
void AppendItem(QString& S, const QString& Item);
