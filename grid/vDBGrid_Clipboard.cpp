// The grid's clipboard methods hand on to its clipboard (GridClipboard.h), which sees the grid through its host;
// what a cell and a title give as text stays with the grid, which shows them.
#include "grid/vDBGrid_State.h"

#include "grid/CellPresenters.h"

#include <limits>

class TvDBGrid::TClipboardHost : public IGridClipboardHost {
public:
    explicit TClipboardHost(TvDBGrid& Grid) : FGrid(Grid) {}
    TDBGridColumns* Columns() const override { return FGrid.Columns(); }
    TDataSet* DataSet() const override { return FGrid.GridDataSet(); }
    bool Active() const override { return FGrid.IsActive(); }
    int SelectedIndex() const override { return FGrid.SelectedIndex(); }
    TColumn* SelectedColumn() const override { return FGrid.SelectedColumn(); }
    bool Editing() const override { return FGrid.DataLink()->Editing(); }
    QString CellText(TColumn* Column) const override { return FGrid.CellText(Column); }
    QString TitleText(TColumn* Column) const override { return FGrid.GetTitleText(Column); }
    bool PastesMultipleCells() const override
    {
        return FGrid.FState->FOptionsEx2->Editors()->AllowPasteMultipleCells();
    }
    bool SelectedCellToggles() const override { return FGrid.SelectedCellClicks(TCellClick::Toggle); }
    void ScanRecords(bool AllRecords, const std::function<void()>& Line) override
    {
        FGrid.ScanRecords(srClipboard, AllRecords, std::numeric_limits<int>::max() - 1, Line);
    }
    void SetSelectedIndex(int Index) override { FGrid.SetSelectedIndex(Index); }
    bool EditSelected() override { return FGrid.CanModifySelectedField(); }
    void ShowEditor() override { FGrid.ShowEditor(); }
    void ClearToggle() override { FGrid.ChangeBooleanValue(true); }
    void Repaint() override { FGrid.Invalidate(); }

private:
    TvDBGrid& FGrid;
};

std::unique_ptr<IGridClipboardHost> TvDBGrid::ClipboardHost()
{
    return std::make_unique<TClipboardHost>(*this);
}

QString TvDBGrid::ClipboardCell(const QString& Text)
{
    return TGridClipboard::Cell(Text);
}

// The text of the first column showing the field; a field no column shows gives the text a column would.
QString TvDBGrid::GetCellValue(TField* Fld)
{
    if (!Fld)
        return QString();
    if (TColumn* Column = FirstColumnOf(Fld))
        return CellText(Column);
    return LoosePresentation(Fld).Text(Fld);
}

QString TvDBGrid::GetTitleText(TColumn* Column)
{
    if (!Column)
        return QString();
    const TGroupInfo Info = GetFieldGroupInfo(Column->Field());
    if (Info.IsMaster && !Info.GroupTitle.isEmpty() && IsCollapsedGroupColumn(DataToRawColumn(Column->Index())))
        return Info.GroupTitle;
    return Column->Title()->Caption();
}

QString TvDBGrid::CopyCellData(bool CopyToClipboard)
{
    return FState->FClipboard.CopyCell(CopyToClipboard);
}

void TvDBGrid::CopyFieldsData(const TStrings* FieldNames, bool IncludeTitles)
{
    FState->FClipboard.Copy(true, true, false, IncludeTitles, true, FieldNames);
}

void TvDBGrid::CopyActiveFieldData(bool IncludeTitles)
{
    TStringList Names;
    if (SelectedField())
        Names.Add(SelectedField()->FieldName());
    FState->FClipboard.Copy(true, true, false, IncludeTitles, true, &Names);
}

void TvDBGrid::CopyActiveRecordData(bool IncludeTitles, bool IncludeHidden)
{
    FState->FClipboard.Copy(true, false, true, IncludeTitles, IncludeHidden, nullptr);
}

void TvDBGrid::CopyAllData(bool IncludeTitles, bool IncludeHidden)
{
    FState->FClipboard.Copy(true, true, true, IncludeTitles, IncludeHidden, nullptr);
}

void TvDBGrid::PasteData(bool AddAsNewRecs)
{
    FState->FClipboard.PasteAt(SelectedIndex(), AddAsNewRecs);
}

void TvDBGrid::PasteDataAt(int StartColumn, bool AddAsNewRecs)
{
    FState->FClipboard.PasteAt(StartColumn, AddAsNewRecs);
}

bool TvDBGrid::FillCellData(bool FillUp, const QString& SpecificFieldNames)
{
    return FState->FClipboard.FillCellData(FillUp, SpecificFieldNames);
}
