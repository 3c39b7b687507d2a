/*
 * Compares the table structures of a NEW and an OLD database and turns the differences into
 * ordered change rows. CompareTables matches table names through TNameIndex under the OLD engine's
 * naming rule. For each shared table it has ReadPair fill one reused pair of structures and runs
 * TTableDiff over them. Tables only in NEW become Add rows in place, and tables only in OLD become
 * Delete rows after everything else. CompareStructures feeds two ready snapshots through the same
 * path.
 */
#include "editor/dm_eddata_compare.h"

#include "platform/rtl/SysUtils.h"

bool SameName(const QString& A, const QString& B, TNameRule Rule)
{
    // SQLite folds only ASCII case, so "Adı" and "ADI" differ under it but match under
    // AnsiSameText.
    return Rule == TNameRule::SQLite ? SameText(A, B) : AnsiSameText(A, B);
}

namespace {

TNameIndex FieldIndex(const TFieldRecArray& Fields, TNameRule Rule)
{
    return TNameIndex(Fields, [](const TFieldRec& F) { return F.FieldName; }, Rule);
}

TNameIndex IndexIndex(const TIndexRecArray& Indexes, TNameRule Rule)
{
    return TNameIndex(Indexes, [](const TIndexRec& I) { return I.IndexName; }, Rule);
}

TNameIndex TableIndex(const QStringList& Tables, TNameRule Rule)
{
    return TNameIndex(Tables, [](const QString& Name) { return Name; }, Rule);
}

QStringList TableNames(const TStructureSnapshot& Tables)
{
    QStringList Names;
    Names.reserve(qsizetype(Tables.size()));
    for (const TTableStructure& T : Tables)
        Names.append(T.Name);
    return Names;
}

// "No default" may come as an empty or a null variant; both mean the same.
bool SameDefault(const QVariant& A, const QVariant& B)
{
    // A null variant and an empty string both count as no default. So null against "" is equal,
    // while "" against "0" differs because only one side has no default.
    const bool NoA = A.isNull() || (A.typeId() == QMetaType::QString && A.toString().isEmpty());
    const bool NoB = B.isNull() || (B.typeId() == QMetaType::QString && B.toString().isEmpty());
    if (NoA || NoB)
        return NoA == NoB;
    return A == B;
}

// Collects the rows of one table present in both databases; the table row goes in before its first change.
class TTableDiff {
public:
    TTableDiff(const TTableStructure& New, const TTableStructure& Old, TNameRule Rule, std::vector<TChangeRow>& Rows)
        : FNew(New), FOld(Old), FRule(Rule), FRows(Rows), FNewFields(FieldIndex(New.Fields, Rule)),
          FOldFields(FieldIndex(Old.Fields, Rule)), FNewIndexes(IndexIndex(New.Indexes, Rule)),
          FOldIndexes(IndexIndex(Old.Indexes, Rule))
    {
    }

    void Run()
    {
        // Rows come in a fixed order: added or modified fields in NEW order, then deleted fields
        // in OLD order, then indexes in the same two passes.
        CompareNewFields();
        for (const TFieldRec& F : FOld.Fields)
            if (FNewFields.Find(F.FieldName) < 0)
                Add(TChangeKind::Field, F.FieldName, TChangeFlag::Delete);
        CompareNewIndexes();
        for (const TIndexRec& I : FOld.Indexes)
            if (FNewIndexes.Find(I.IndexName) < 0)
                Add(TChangeKind::Index, I.IndexName, TChangeFlag::Delete);
    }

private:
    void CompareNewFields()
    {
        for (const TFieldRec& F : FNew.Fields) {
            const int K = FOldFields.Find(F.FieldName);
            if (K < 0) {
                Add(TChangeKind::Field, F.FieldName, TChangeFlag::Add);
            } else if (FieldModified(F, FOld.Fields[size_t(K)])) {
                Add(TChangeKind::Field, F.FieldName, TChangeFlag::Modify);
                // The index rows of the modified field follow straight after its field row, so
                // index rows can sit between field rows.
                AddIndexesOfField(F.FieldName);
            }
        }
    }

    // An OLD index on the modified field alone, still present in NEW, has to be rebuilt with it.
    void AddIndexesOfField(const QString& FieldName)
    {
        for (const TIndexRec& I : FOld.Indexes)
            if (SameName(I.FieldNames, FieldName, FRule) && FNewIndexes.Find(I.IndexName) >= 0)
                Add(TChangeKind::Index, I.IndexName, TChangeFlag::Modify);
    }

    void CompareNewIndexes()
    {
        for (const TIndexRec& I : FNew.Indexes) {
            const int K = FOldIndexes.Find(I.IndexName);
            if (K < 0)
                Add(TChangeKind::Index, I.IndexName, TChangeFlag::Add);
            else if (IndexModified(I, FOld.Indexes[size_t(K)], FRule))
                Add(TChangeKind::Index, I.IndexName, TChangeFlag::Modify);
        }
    }

    void Add(TChangeKind Kind, const QString& Name, TChangeFlag Flag)
    {
        // The table row is written lazily, so a table with no differences leaves no rows at all.
        if (!FTableRowWritten) {
            // The table row carries the NEW spelling of the name, which may differ in case from
            // OLD's.
            FRows.push_back({TChangeKind::Table, FNew.Name, TChangeFlag::None});
            FTableRowWritten = true;
        }
        FRows.push_back({Kind, Name, Flag});
    }

    const TTableStructure& FNew;
    const TTableStructure& FOld;
    const TNameRule FRule;
    std::vector<TChangeRow>& FRows;
    const TNameIndex FNewFields, FOldFields, FNewIndexes, FOldIndexes;
    bool FTableRowWritten = false;
};

} // namespace

bool FieldModified(const TFieldRec& New, const TFieldRec& Old)
{
    return New.FieldType != Old.FieldType || New.FieldSize != Old.FieldSize || New.Attributes != Old.Attributes
        || New.Required != Old.Required || New.AllowZeroLength != Old.AllowZeroLength
        || !SameDefault(New.DefaultValue, Old.DefaultValue) || New.ValidationText != Old.ValidationText
        || New.ValidationRule != Old.ValidationRule;
}

bool IndexModified(const TIndexRec& New, const TIndexRec& Old, TNameRule Rule)
{
    // Under the Access rule the field lists must match exactly, so a change of case alone marks
    // the index modified.
    const bool SameFields =
        Rule == TNameRule::SQLite ? SameName(New.FieldNames, Old.FieldNames, Rule) : New.FieldNames == Old.FieldNames;
    return New.Primary != Old.Primary || New.Unique != Old.Unique || New.Required != Old.Required || !SameFields;
}

std::vector<TChangeRow> CompareTables(const QStringList& NewTables, const QStringList& OldTables,
                                      const TReadTablePair& ReadPair, TNameRule Rule)
{
    std::vector<TChangeRow> Rows;
    const TNameIndex NewIndex = TableIndex(NewTables, Rule);
    const TNameIndex OldIndex = TableIndex(OldTables, Rule);
    // Both structures are reused for every pair, and ReadPair overwrites their fields and indexes.
    // Only one table of each database is held at a time.
    TTableStructure New, Old;
    for (int I = 0; I < NewTables.size(); ++I) {
        // K is a position in OldTables. With duplicate names the first match wins.
        const int K = OldIndex.Find(NewTables[I]);
        if (K < 0) {
            Rows.push_back({TChangeKind::Table, NewTables[I], TChangeFlag::Add});
            continue;
        }
        New.Name = NewTables[I];
        // The names are set before ReadPair is called, so the callback can read the tables by
        // these names.
        Old.Name = OldTables[K];
        ReadPair(I, K, New, Old);
        TTableDiff(New, Old, Rule, Rows).Run();
    }
    // Tables only in OLD are appended after every NEW table, in OLD order.
    for (const QString& Name : OldTables)
        if (NewIndex.Find(Name) < 0)
            Rows.push_back({TChangeKind::Table, Name, TChangeFlag::Delete});
    return Rows;
}

std::vector<TChangeRow> CompareStructures(const TStructureSnapshot& New, const TStructureSnapshot& Old,
                                          TNameRule Rule)
{
    return CompareTables(
        TableNames(New), TableNames(Old),
        [&](int NewPosition, int OldPosition, TTableStructure& NewTable, TTableStructure& OldTable) {
            // The lambda holds the snapshots by reference and copies the chosen tables into the
            // reused pair. It is only valid for the length of this call.
            NewTable = New[size_t(NewPosition)];
            OldTable = Old[size_t(OldPosition)];
        },
        Rule);
}
