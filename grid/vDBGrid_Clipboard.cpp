// The grid's clipboard methods hand on to its clipboard (GridClipboard.h); what a cell and a title give as text
// stays with the grid, which shows them.
#include "grid/vDBGrid.h"

#include "controls/vdbtool.h"

QString TvDBGrid::ClipboardCell(const QString& Text)
{
    return TGridClipboard::Cell(Text);
}

QString TvDBGrid::GetCellValue(TField* Fld)
{
    if (!Fld)
        return QString();
    if (IsFieldAsPassword(Fld))
        return PasswordText(Fld);
    // A collapsed group's master gives the text it shows.
    if (QString GroupText; FOptionsEx2->Groups()->Active() && GroupContentText(Fld, GroupText))
        return GroupText;
    if (IsGraphicField(Fld))
        return Fld->DisplayText();
    if (IsMemoField(Fld))
        return Fld->AsString();
    return Fld->DisplayText();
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
