// The grid's clipboard methods hand on to its clipboard (GridClipboard.h), which sees the grid through its host;
// what a cell and a title give as text stays with the grid, which shows them.
#include "grid/vDBGrid_State.h"

#include "grid/CellPresenters.h"

QString TvDBGrid::ClipboardCell(const QString& Text)
{
    return TGridClipboard::Cell(Text);
}

// The text of the first column showing the field; a field no column shows gives the text a column would.
QString TvDBGrid::GetCellValue(TField* Fld)
{
    if (!Fld)
        return QString();
    if (TColumn* Column = FState->FirstColumnOf(Fld))
        return CellText(Column);
    return FState->LoosePresentation(Fld).Text(Fld);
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
