// The grid's clipboard methods hand on to its clipboard (GridClipboard.h); what a cell and a title give as text
// stays with the grid, which shows them.
#include "grid/vDBGrid.h"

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
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Items(i)->Field() == Fld)
            return CellText(Columns()->Items(i));
    TColumn Loose(nullptr);
    Loose.SetField(Fld);
    return FPresenters->Resolve(*this, &Loose).Text(Fld);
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
    return FClipboard.CopyCell(CopyToClipboard);
}

void TvDBGrid::CopyFieldsData(const TStrings* FieldNames, bool IncludeTitles)
{
    FClipboard.Copy(true, true, false, IncludeTitles, true, FieldNames);
}

void TvDBGrid::CopyActiveFieldData(bool IncludeTitles)
{
    TStringList Names;
    if (SelectedField())
        Names.Add(SelectedField()->FieldName());
    FClipboard.Copy(true, true, false, IncludeTitles, true, &Names);
}

void TvDBGrid::CopyActiveRecordData(bool IncludeTitles, bool IncludeHidden)
{
    FClipboard.Copy(true, false, true, IncludeTitles, IncludeHidden, nullptr);
}

void TvDBGrid::CopyAllData(bool IncludeTitles, bool IncludeHidden)
{
    FClipboard.Copy(true, true, true, IncludeTitles, IncludeHidden, nullptr);
}

void TvDBGrid::PasteData(bool AddAsNewRecs)
{
    FClipboard.PasteAt(SelectedIndex(), AddAsNewRecs);
}

void TvDBGrid::PasteDataAt(int StartColumn, bool AddAsNewRecs)
{
    FClipboard.PasteAt(StartColumn, AddAsNewRecs);
}

bool TvDBGrid::FillCellData(bool FillUp, const QString& SpecificFieldNames)
{
    return FClipboard.FillCellData(FillUp, SpecificFieldNames);
}
