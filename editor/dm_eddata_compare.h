#pragma once
// The structure comparison as a pure function: two snapshots of table structures in, the ordered change rows
// of the project's lists out. The data module reads the snapshots and posts the rows.

#include "editor/vdbtool_MDB.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One table as the comparison sees it: its fields and its indexes without those named like a relation.
struct TTableStructure {
    QString Name;
    TFieldRecArray Fields;
    TIndexRecArray Indexes;
};

// The user tables of one database in the engine's order.
using TStructureSnapshot = std::vector<TTableStructure>;

enum class TChangeKind { Table, Field, Index };
enum class TChangeFlag { None, Add, Delete, Modify };

// One row of "_Tables", "_Fields" or "_Indexes". A field or index row belongs to the table row before it.
struct TChangeRow {
    TChangeKind Kind = TChangeKind::Table;
    QString Name;
    TChangeFlag Flag = TChangeFlag::None;

    bool operator==(const TChangeRow&) const = default;
};

// How the engine of a database tells names of tables, fields and indexes apart.
enum class TNameRule {
    Access, // every letter without regard to case, one character for one (AnsiSameText)
    SQLite, // only the ASCII letters without regard to case: "Adı" and "ADI" are two names
};

bool SameName(const QString& A, const QString& B, TNameRule Rule);

// Positions of names by their text, equal names found by Rule: one look-up per name, however many there are. The
// first of equal names wins. Names are hashed and compared folded, without folded copies.
class TNameIndex {
public:
    template <class Items, class NameOf>
    TNameIndex(const Items& List, NameOf Get, TNameRule Rule = TNameRule::Access) : FRule(Rule)
    {
        FIndex.reserve(qsizetype(List.size()));
        int Position = 0;
        for (const auto& Item : List) {
            const TKey Key{Get(Item), Rule};
            if (!FIndex.contains(Key))
                FIndex.insert(Key, Position);
            ++Position;
        }
    }
    // The position of the name; -1 when it is not there.
    int Find(const QString& Name) const { return FIndex.value(TKey{Name, FRule}, -1); }

private:
    struct TKey {
        QString Name;
        TNameRule Rule;
        friend bool operator==(const TKey& A, const TKey& B) { return SameName(A.Name, B.Name, A.Rule); }
        // Names equal by either rule are equal as AnsiSameText compares them, so they share this hash.
        friend size_t qHash(const TKey& Key, size_t Seed) { return AnsiTextHash(Key.Name, Seed); }
    };
    TNameRule FRule;
    QHash<TKey, int> FIndex;
};

// Whether two records of the same field differ in a compared property.
bool FieldModified(const TFieldRec& New, const TFieldRec& Old);
// Whether two records of the same index differ in a compared property. The field names count as the engine
// tells them apart; for an Access file a change of their case counts too.
bool IndexModified(const TIndexRec& New, const TIndexRec& Old, TNameRule Rule = TNameRule::Access);

// Fills the fields and indexes of a table that both databases hold: the one at NewPosition of NEW's tables and at
// OldPosition of OLD's, whose names New and Old already carry.
using TReadTablePair =
    std::function<void(int NewPosition, int OldPosition, TTableStructure& New, TTableStructure& Old)>;

// The change rows between the tables NewTables of NEW and OldTables of OLD: tables in NEW order (each at its first
// change), then the tables only in OLD; within a table the field rows, then the index rows. Names match by Rule,
// the rule of the OLD database's engine, where the update will add, drop or change them. ReadPair is asked for one
// pair at a time, always into the same two structures, so that however large the databases only one table of each
// is held.
std::vector<TChangeRow> CompareTables(const QStringList& NewTables, const QStringList& OldTables,
                                      const TReadTablePair& ReadPair, TNameRule Rule);
// The same over two snapshots read before.
std::vector<TChangeRow> CompareStructures(const TStructureSnapshot& New, const TStructureSnapshot& Old,
                                          TNameRule Rule = TNameRule::Access);
