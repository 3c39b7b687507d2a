#pragma once
// The objects a database's structure is read into: table, field, index and relation definitions, with the
// codes DAO gives their types and attributes. Both engines fill them; they are snapshots taken at open.

#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace DAO {

// Every failure of the engines: a missing or unreadable file, SQL that fails, a refused write.
class EDAOError : public Exception {
public:
    using Exception::Exception;
};

// Field types (Field.Type).
enum : int {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6, dbDouble = 7,
    dbDate = 8, dbBinary = 9, dbText = 10, dbLongBinary = 11, dbMemo = 12, dbGUID = 15, dbBigInt = 16,
    dbDecimal = 20, dbAttachment = 101
};

// Field attributes (Field.Attributes).
enum : int { dbFixedField = 1, dbVariableField = 2, dbAutoIncrField = 16, dbHyperlinkField = 32768 };

// Relation attributes (Relation.Attributes).
enum : int {
    dbRelationUnique = 1, dbRelationDontEnforce = 2, dbRelationUpdateCascade = 256, dbRelationDeleteCascade = 4096
};

// Table attributes (TableDef.Attributes): the catalog flags of a system table; a link to an Access or an ODBC
// table.
inline constexpr int dbSystemObject = int(0x80000002u);
enum : int { dbAttachedTable = 0x40000000, dbAttachedODBC = 0x20000000 };

struct Field {
    QString Name;
    int Type = 0;
    int Size = 0;
    int Attributes = 0;
    bool Required = false;
    bool AllowZeroLength = false;
    QVariant DefaultValue{QString()};
    QString ValidationRule;
    QString ValidationText;
    int OrdinalPosition = 0;
    QString ForeignName;  // only for the fields of a relation
};

struct Index {
    QString Name;
    QString Fields;  // "+A;-B": each field with its direction, in key order
    bool Primary = false;
    bool Unique = false;
    bool Required = false;
    bool IgnoreNulls = false;
    bool Foreign = false;
};

// How an engine tells names apart: Access takes every letter without regard to case, SQLite only the ASCII ones
// ("Adı" and "ADI" are two names there).
enum class NameCase { AnyLetter, AsciiOnly };

// A collection read by position from 0 or by name without regard to letter case, as its engine folds it; a name
// that is not there raises, as DAO does. A long collection finds names through a hash of their folded texts, built
// on the first look-up and kept up as items are added.
template <typename T>
class Collection {
public:
    // The engine's way of telling the names of the collection apart.
    void SetNameCase(NameCase Case)
    {
        FCase = Case;
        FIndexed = false;
        FIndex.clear();
    }
    int Count() const { return int(FItems.size()); }
    const T& Item(int I) const;
    const T& Item(const QString& Name) const;
    const T* Find(const QString& Name) const;
    // The position of the first item of that name; -1 when there is none.
    int IndexOf(const QString& Name) const;

    void Add(T Value);
    // Items changed through this are indexed again on the next look-up.
    std::vector<T>& Items()
    {
        FIndexed = false;
        FIndex.clear();
        return FItems;
    }
    const std::vector<T>& Items() const { return FItems; }

private:
    static constexpr int kScanned = 16;  // shorter collections are searched item by item

    std::vector<T> FItems;
    NameCase FCase = NameCase::AnyLetter;
    mutable QHash<QString, int> FIndex;
    mutable bool FIndexed = false;
};

struct TableDef {
    QString Name;
    int Attributes = 0;
    QString Connect;          // a link: where the data lives
    QString SourceTableName;  // a link: the table's name there
    Collection<Field> Fields;
    Collection<Index> Indexes;
    // Empty when Fields and Indexes hold the table's definition; else why they cannot be had here.
    QString Unreadable;

    // Raises Unreadable, if there is such a reason.
    void CheckReadable() const;
};

struct Relation {
    QString Name;
    QString Table;         // the primary ("one") table
    QString ForeignTable;  // the table whose fields refer to it
    int Attributes = 0;
    Collection<Field> Fields;  // Name in Table, ForeignName in ForeignTable
};

// Everything read from one database.
struct Schema {
    Collection<TableDef> TableDefs;
    Collection<Relation> Relations;
};

// Letter case folded one character for one, independent of the locale: of every letter, or of the ASCII ones.
bool SameName(const QString& A, const QString& B, NameCase Case = NameCase::AnyLetter);
// The name with its letter case folded as SameName folds it: equal for exactly the names SameName finds equal.
QString FoldedName(const QString& Name, NameCase Case = NameCase::AnyLetter);

// Raised for a position or name that the collection does not hold.
[[noreturn]] void RaiseItemNotFound();

template <typename T>
const T& Collection<T>::Item(int I) const
{
    if (I < 0 || I >= Count())
        RaiseItemNotFound();
    return FItems[size_t(I)];
}

template <typename T>
int Collection<T>::IndexOf(const QString& Name) const
{
    if (Count() < kScanned) {
        for (int I = 0; I < Count(); ++I)
            if (SameName(FItems[size_t(I)].Name, Name, FCase))
                return I;
        return -1;
    }
    if (!FIndexed) {
        FIndex.clear();
        FIndex.reserve(Count());
        for (int I = 0; I < Count(); ++I) {
            const QString Key = FoldedName(FItems[size_t(I)].Name, FCase);
            if (!FIndex.contains(Key))
                FIndex.insert(Key, I);
        }
        FIndexed = true;
    }
    return FIndex.value(FoldedName(Name, FCase), -1);
}

template <typename T>
const T* Collection<T>::Find(const QString& Name) const
{
    const int I = IndexOf(Name);
    return I < 0 ? nullptr : &FItems[size_t(I)];
}

template <typename T>
void Collection<T>::Add(T Value)
{
    FItems.push_back(std::move(Value));
    if (FIndexed) {
        const QString Key = FoldedName(FItems.back().Name, FCase);
        if (!FIndex.contains(Key))
            FIndex.insert(Key, Count() - 1);
    }
}

template <typename T>
const T& Collection<T>::Item(const QString& Name) const
{
    const T* Found = Find(Name);
    if (!Found)
        RaiseItemNotFound();
    return *Found;
}

} // namespace DAO
