#pragma once
// Read-only queries over Access (Jet/ACE) files through libmdbsql, whose SQL is a small SELECT dialect.

#include <QString>
#include <QStringList>
#include <vector>

struct TAccessResult {
    QStringList Columns;
    std::vector<QStringList> Rows;
};

// True when the file starts like a Jet or ACE database.
bool IsAccessFile(const QString& FileName);
// True when the file starts like a SQLite 3 database.
bool IsSQLiteFile(const QString& FileName);
// Raises EDatabaseError, as the engine does on connecting, when the file is not an Access database, is encrypted
// or holds a database password other than Password.
void CheckAccessFile(const QString& FileName, const QString& Password);
// Raises EDatabaseError when CheckAccessFile refuses the file, when it cannot be read or the query is not
// understood. The password is checked here, before the query program starts, and never handed to it.
TAccessResult RunAccessQuery(const QString& FileName, const QString& Sql, const QString& Password);
