// The pick lists that the grid fills each time its dataset opens: the distinct texts of the columns named in
// FieldsAutoPickList and the colour lists of the columns named in FieldsAsColor.

#include "grid/vDBGrid_State.h"

#include "base/vpictool.h"
#include "controls/vdbtool.h"
#include "grid/CellPresenters.h"

void TvDBGrid::LoadAutoPickList()
{
    if (GridDesigning() || !IsActive() || FieldsAutoPickList()->Count() == 0)
        return;
    TDataSet* DS = DataLink()->DataSet();
    if (OnLoadPickList) {
        for (int I = 0; I < Columns()->Count(); ++I) {
            TColumn* Column = Columns()->Items(I);
            if (FieldLine(FieldsAutoPickList(), Column->FieldName()) >= 0)
                OnLoadPickList(this, DS, Column->FieldName(), Column->PickList());
        }
        return;
    }
    FState->FAutoPickColumns.clear();
    for (int I = 0; I < Columns()->Count(); ++I) {
        TColumn* Column = Columns()->Items(I);
        if (FieldLine(FieldsAutoPickList(), Column->FieldName()) >= 0 && Column->Field()) {
            Column->PickList()->Clear();
            // A column whose values are hidden lists none of them.
            if (!ValuesHidden(Column))
                FState->FAutoPickColumns.emplace_back(Column, QSet<QString>());
        }
    }
    struct TForget {
        std::vector<std::pair<TColumn*, QSet<QString>>>& Columns;
        ~TForget() { Columns.clear(); }
    } Forget{FState->FAutoPickColumns};
    ScanDataset(nullptr, srPickLists, [this](TObject*, TDataSet*, int) { FState->AddAutoPickListValues(); }, true, 0);
    for (auto& [Column, Seen] : FState->FAutoPickColumns) {
        TStringList Sorted;
        Sorted.Assign(Column->PickList());
        SortFieldTexts(&Sorted, Column->Field());
        Column->PickList()->Assign(&Sorted);
    }
}

// Each text once (compared without regard to case, as the lists compare): a set keeps the walk linear in the
// number of records also when most texts differ.
void TvDBGrid::TState::AddAutoPickListValues()
{
    for (auto& [Column, Seen] : FAutoPickColumns) {
        const QString Text = Column->Field()->AsString();
        const QString Key = Text.toUpper();
        if (Seen.contains(Key))
            continue;
        Seen.insert(Key);
        Column->PickList()->Add(Text);
    }
}

// Whichever presentation names the colour list as its editor gets it, listed or chosen after the data opened.
void TvDBGrid::LoadColorPickLists()
{
    if (GridDesigning())
        return;
    for (int I = 0; I < Columns()->Count(); ++I)
        LoadColorPickList(Columns()->Items(I));
}

void TvDBGrid::LoadColorPickList(TColumn* Column)
{
    if (ColumnPresentation(Column).Editor() == TCellEditor::ColorList && Column->PickList()->Count() == 0)
        FillColorList(Column->PickList(), true, true, true);
}
