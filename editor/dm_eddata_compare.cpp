#include "editor/dm_eddata_compare.h"

#include "platform/rtl/SysUtils.h"

namespace {

template <class T, class NameOf>
int FindByName(const std::vector<T>& Items, const QString& Name, NameOf Get)
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (AnsiSameText(Get(Items[i]), Name))
            return int(i);
    return -1;
}

int FindField(const TFieldRecArray& Fields, const QString& Name)
{
    return FindByName(Fields, Name, [](const TFieldRec& F) { return F.FieldName; });
}

int FindIndex(const TIndexRecArray& Indexes, const QString& Name)
{
    return FindByName(Indexes, Name, [](const TIndexRec& I) { return I.IndexName; });
}

int FindTable(const TStructureSnapshot& Tables, const QString& Name)
{
    return FindByName(Tables, Name, [](const TTableStructure& T) { return T.Name; });
}

// "No default" may come as an empty or a null variant; both mean the same.
bool SameDefault(const QVariant& A, const QVariant& B)
{
    const bool NoA = A.isNull() || (A.typeId() == QMetaType::QString && A.toString().isEmpty());
    const bool NoB = B.isNull() || (B.typeId() == QMetaType::QString && B.toString().isEmpty());
    if (NoA || NoB)
        return NoA == NoB;
    return A == B;
}

// Collects the rows of one table present in both databases; the table row goes in before its first change.
class TTableDiff {
public:
    TTableDiff(const TTableStructure& New, const TTableStructure& Old, std::vector<TChangeRow>& Rows)
        : FNew(New), FOld(Old), FRows(Rows)
    {
    }

    void Run()
    {
        CompareNewFields();
        for (const TFieldRec& F : FOld.Fields)
            if (FindField(FNew.Fields, F.FieldName) < 0)
                Add(TChangeKind::Field, F.FieldName, TChangeFlag::Delete);
        CompareNewIndexes();
        for (const TIndexRec& I : FOld.Indexes)
            if (FindIndex(FNew.Indexes, I.IndexName) < 0)
                Add(TChangeKind::Index, I.IndexName, TChangeFlag::Delete);
    }

private:
    void CompareNewFields()
    {
        for (const TFieldRec& F : FNew.Fields) {
            const int K = FindField(FOld.Fields, F.FieldName);
            if (K < 0) {
                Add(TChangeKind::Field, F.FieldName, TChangeFlag::Add);
            } else if (FieldModified(F, FOld.Fields[size_t(K)])) {
                Add(TChangeKind::Field, F.FieldName, TChangeFlag::Modify);
                AddIndexesOfField(F.FieldName);
            }
        }
    }

    // An OLD index on the modified field alone, still present in NEW, has to be rebuilt with it.
    void AddIndexesOfField(const QString& FieldName)
    {
        for (const TIndexRec& I : FOld.Indexes)
            if (AnsiSameText(I.FieldNames, FieldName) && FindIndex(FNew.Indexes, I.IndexName) >= 0)
                Add(TChangeKind::Index, I.IndexName, TChangeFlag::Modify);
    }

    void CompareNewIndexes()
    {
        for (const TIndexRec& I : FNew.Indexes) {
            const int K = FindIndex(FOld.Indexes, I.IndexName);
            if (K < 0)
                Add(TChangeKind::Index, I.IndexName, TChangeFlag::Add);
            else if (IndexModified(I, FOld.Indexes[size_t(K)]))
                Add(TChangeKind::Index, I.IndexName, TChangeFlag::Modify);
        }
    }

    void Add(TChangeKind Kind, const QString& Name, TChangeFlag Flag)
    {
        if (!FTableRowWritten) {
            FRows.push_back({TChangeKind::Table, FNew.Name, TChangeFlag::None});
            FTableRowWritten = true;
        }
        FRows.push_back({Kind, Name, Flag});
    }

    const TTableStructure& FNew;
    const TTableStructure& FOld;
    std::vector<TChangeRow>& FRows;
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

bool IndexModified(const TIndexRec& New, const TIndexRec& Old)
{
    return New.Primary != Old.Primary || New.Unique != Old.Unique || New.Required != Old.Required
        || New.FieldNames != Old.FieldNames;
}

std::vector<TChangeRow> CompareStructures(const TStructureSnapshot& New, const TStructureSnapshot& Old)
{
    std::vector<TChangeRow> Rows;
    for (const TTableStructure& T : New) {
        const int K = FindTable(Old, T.Name);
        if (K < 0)
            Rows.push_back({TChangeKind::Table, T.Name, TChangeFlag::Add});
        else
            TTableDiff(T, Old[size_t(K)], Rows).Run();
    }
    for (const TTableStructure& T : Old)
        if (FindTable(New, T.Name) < 0)
            Rows.push_back({TChangeKind::Table, T.Name, TChangeFlag::Delete});
    return Rows;
}
