// The grid's side of the column groups (TGridGroups holds them): the group of a field, collapsing and expanding,
// grouped columns moving together, and the collapse button in the group band.
#include "grid/vDBGrid_State.h"

#include "grid/CollapsedGroupCellPresenter.h"

#include <cmath>

namespace {

// The grid's data columns for the groups: a column without a field belongs to no group.
class TGroupColumnsOf : public IGroupColumns {
public:
    // Keeps only the column collection, so every call reads the columns as they stand at that
    // moment. A Move made through it shifts the indexes that the next call sees. Indexes here are
    // data-column indexes, never grid columns. The adapter is built as a local for one call at a
    // time.
    explicit TGroupColumnsOf(const TvDBGrid* Grid) : FColumns(Grid->Columns()) {}
    int Count() const override { return FColumns->Count(); }
    QString FieldName(int Index) const override
    {
        const TField* F = FColumns->Items(Index)->Field();
        return F ? F->FieldName() : QString();
    }
    bool Visible(int Index) const override { return FColumns->Items(Index)->Visible(); }
    void SetVisible(int Index, bool Value) override { FColumns->Items(Index)->SetVisible(Value); }
    // SetIndex moves the column to position To, and the columns between the two positions shift by
    // one place.
    void Move(int From, int To) override { FColumns->Items(From)->SetIndex(To); }

private:
    // Not owned. The grid owns its columns, so an adapter must not outlive the call that made it.
    TDBGridColumns* FColumns;
};

// Each group's ID travels in the Objects slot of the group list and is cast back from the pointer.
// SetGroupExpanded skips negative IDs. In the same-width or auto-width mode, it recomputes the
// widths once per group.
void SetAllGroupsExpanded(TvDBGrid* Grid, bool Expand)
{
    TStringList Groups;
    Grid->Fields_GetGroupList(&Groups);
    for (int i = 0; i < Groups.Count(); ++i)
        Grid->SetGroupExpanded(static_cast<int>(reinterpret_cast<intptr_t>(Groups.Objects(i))), Expand);
}

} // namespace

// ---- the definitions

int TvDBGrid::Fields_GetGroupList(TStrings* GroupList) const
{
    return FState->FColumnGroups.GroupList(GroupList);
}

QString TvDBGrid::Fields_GetGroupDefinition(int GroupID) const
{
    return FState->FColumnGroups.Definition(GroupID);
}

bool TvDBGrid::Fields_GetGroupSettings(const QString& GroupDefinition, int& GroupID, QString& GroupTitle,
                                       QString& ContentCollapsed, TColor& TitleFontColor, TColor& GroupLineColor,
                                       bool& GroupLocked, TStrings* FieldList) const
{
    return FState->FColumnGroups.Settings(GroupDefinition, GroupID, GroupTitle, ContentCollapsed, TitleFontColor,
                                  GroupLineColor, GroupLocked, FieldList);
}

QString TvDBGrid::Fields_SetGroupSettings(int GroupID, const QString& GroupTitle, const QString& ContentCollapsed,
                                          TColor TitleFontColor, TColor GroupLineColor, bool GroupLocked,
                                          const TStrings* FieldList)
{
    const QString Definition = FState->FColumnGroups.SetSettings(GroupID, GroupTitle, ContentCollapsed, TitleFontColor,
                                                         GroupLineColor, GroupLocked, FieldList);
    // Once a group with a positive ID has been given its fields, the columns are arranged again
    // without switching groups on or restoring defaults. That arrangement only takes place while
    // groups are active and a dataset is open.
    if (GroupID > 0 && FieldList)
        FixedGroupedCol(false, false);
    return Definition;
}

// ---- the group of a field or column

TGroupInfo TvDBGrid::GetFieldGroupInfoEx(TField* Field, bool IgnoreActive) const
{
    // A null field, a missing dataset, or inactive groups (unless IgnoreActive is set) leave Info
    // default. Info.Field is set in every case.
    TDataSet* DS = GridDataSet();
    TGroupInfo Info;
    if (Field && DS && (IgnoreActive || FState->FOptionsEx2->Groups()->Active()))
        Info = FState->FColumnGroups.Info(Field->FieldName());
    Info.Field = Field;
    // The master is the field itself when it leads the group. Otherwise it is looked up by name in
    // the dataset and stays null if the dataset has no such field.
    if (!Info.MasterFieldName.isEmpty())
        Info.MasterField = Info.IsMaster ? Field : DS->FindField(Info.MasterFieldName);
    return Info;
}

TGroupInfo TvDBGrid::GetFieldGroupInfo(TField* Fld) const
{
    return GetFieldGroupInfoEx(Fld, false);
}

TGroupInfo TvDBGrid::GetColumnGroupInfo(int GridCol, bool SkipHidden) const
{
    int DataCol = RawToDataColumn(GridCol);
    // Walks right past hidden columns. For example, data column 4 hidden, 5 hidden and 6 visible
    // gives column 6's field. Running past the last column leaves F null, and the result is an
    // ungrouped Info.
    if (SkipHidden)
        while (DataCol >= 0 && DataCol < Columns()->Count() && !Columns()->Items(DataCol)->Visible())
            ++DataCol;
    TField* F = DataCol >= 0 && DataCol < Columns()->Count() ? Columns()->Items(DataCol)->Field() : nullptr;
    return GetFieldGroupInfo(F);
}

bool TvDBGrid::IsCollapsedGroupColumn(int GridCol) const
{
    const TGroupColumnsOf Cols(this);
    // MasterIn with false asks about a collapsed group. With true, as in IsExpandedGroupMaster, it
    // asks about an expanded one. Both answers are false while groups are off.
    return FState->FOptionsEx2->Groups()->Active()
        && FState->FColumnGroups.MasterIn(Cols, RawToDataColumn(GridCol), false);
}

bool TvDBGrid::IsExpandedGroupMaster(int GridCol) const
{
    const TGroupColumnsOf Cols(this);
    return FState->FOptionsEx2->Groups()->Active()
        && FState->FColumnGroups.MasterIn(Cols, RawToDataColumn(GridCol), true);
}

bool TvDBGrid::IsFieldGroupMasterExpanded(TField* Fld) const
{
    // Searches from the last column down, so when several columns show the same field, the last
    // one decides. A null Fld matches none.
    for (int i = Columns()->Count() - 1; i >= 0; --i)
        if (Fld && Columns()->Items(i)->Field() == Fld)
            return IsExpandedGroupMaster(DataToRawColumn(i));
    return false;
}

bool TvDBGrid::IsFieldGroupMasterVisible(TField* Fld) const
{
    const TGroupInfo Info = GetFieldGroupInfo(Fld);
    if (!Info.IsGrouped)
        return false;
    // The first column bound to the master field decides, whether or not it is visible. The result
    // is false when no column shows the master.
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Info.MasterField && Columns()->Items(i)->Field() == Info.MasterField)
            return Columns()->Items(i)->Visible();
    return false;
}

QString TvDBGrid::CollapsedGroupTemplate(TField* Field) const
{
    const TGroupInfo Info = GetFieldGroupInfo(Field);
    // Only a master of a collapsed group has a template. Members and expanded masters get an empty
    // string, so GroupContentText returns false for them.
    if (!Info.IsGrouped || !Info.IsMaster || IsFieldGroupMasterExpanded(Field))
        return QString();
    return Info.ContentCollapsed;
}

bool TvDBGrid::GroupContentText(TField* Field, QString& Text)
{
    const QString Template = CollapsedGroupTemplate(Field);
    return !Template.isEmpty() && TCollapsedGroupCellPresenter(Template, FieldValueMask()).TextOf(Field, Text);
}

// ---- putting grouped columns into place

void TvDBGrid::FixedGroupedCol(bool SwitchGroupOn, bool RestoreDefaults)
{
    // The defaults are restored before activation, and activation happens before the arrangement.
    // With SwitchGroupOn, groups become active even when no dataset is open; the arrangement then
    // waits for a later call.
    if (RestoreDefaults)
        FState->FColumnGroups.RestoreDefaults();
    if (SwitchGroupOn)
        FState->FOptionsEx2->Groups()->SetActive(true);
    if (!FState->FOptionsEx2->Groups()->Active() || (ComponentState() & csDestroying) || !GridDataSet())
        return;
    TGroupColumnsOf Cols(this);
    FState->FColumnGroups.Arrange(Cols);
}

// ---- collapsing and expanding

void TvDBGrid::SetGroupExpanded(int GroupID, bool Expand)
{
    // A negative ID belongs to no group.
    if (GroupID < 0)
        return;
    if (FState->FOptionsEx2->Groups()->Active() && GridDataSet()) {
        TGroupColumnsOf Cols(this);
        for (const int i : FState->FColumnGroups.SetExpanded(Cols, GroupID, Expand)) {
            TColumn* C = Columns()->Items(i);
            // Each column index that SetExpanded hands back gets the default width when it has no
            // width of its own or a width of zero.
            if (!(C->AssignedValues() & cvWidth) || C->Width() == 0)
                SetOneColumnWidth(cwDefaultWidth, C, 0);
        }
    }
    // This runs on every call with a non-negative ID, even when groups are off or the dataset is
    // closed.
    if (FState->FColumnWidth == cwSameWidth || FState->FColumnWidth == cwAutoWidth)
        SetColumnWidth(FState->FColumnWidth, 0);
}

void TvDBGrid::CollapseGroup(int GroupID)
{
    SetGroupExpanded(GroupID, false);
}

void TvDBGrid::ExpandGroup(int GroupID)
{
    SetGroupExpanded(GroupID, true);
}

void TvDBGrid::CollapseGroup(TField* Fld)
{
    const TGroupInfo Info = GetFieldGroupInfo(Fld);
    // Only a master field acts. A member field, or one outside any group, changes nothing.
    if (Info.IsGrouped && Info.IsMaster)
        SetGroupExpanded(Info.GroupID, false);
}

void TvDBGrid::ExpandGroup(TField* Fld)
{
    const TGroupInfo Info = GetFieldGroupInfo(Fld);
    if (Info.IsGrouped && Info.IsMaster)
        SetGroupExpanded(Info.GroupID, true);
}

void TvDBGrid::CollapseAll()
{
    SetAllGroupsExpanded(this, false);
}

void TvDBGrid::ExpandAll()
{
    SetAllGroupsExpanded(this, true);
}

// ---- moving grouped columns

void TvDBGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // The base move comes first, and the gesture is told next. Then the group's columns follow
    // with data indexes, not grid columns.
    TDBGrid::ColumnMoved(FromIndex, ToIndex);
    FState->FGesture.ColumnMoved();
    if (!FState->FOptionsEx2->Groups()->Active() || !GridDataSet())
        return;
    TGroupColumnsOf Cols(this);
    FState->FColumnGroups.FollowMaster(Cols, RawToDataColumn(FromIndex), RawToDataColumn(ToIndex));
}

bool TvDBGrid::EndColumnDrag(int& Origin, int& Destination, const TPoint&)
{
    // Without active groups or a dataset, every drop is allowed and Destination is left as it was.
    if (!FState->FOptionsEx2->Groups()->Active() || !GridDataSet())
        return true;
    int D = RawToDataColumn(Destination);
    const bool Allowed = FState->FColumnGroups.DropAllowed(TGroupColumnsOf(this), RawToDataColumn(Origin), D);
    // DropAllowed may move the data destination, so the grid column is recomputed from it even
    // when the drop is refused.
    Destination = DataToRawColumn(D);
    return Allowed;
}

// ---- the collapse button

void TvDBGrid::CollapseButtonRect(TRect& R, TPoint& Center) const
{
    // R comes in as the title cell and goes out as the button square. With groups off, it goes out
    // empty and Center is (0,0).
    Center = TPoint {0, 0};
    if (!FState->FOptionsEx2->Groups()->Active()) {
        R = TRect();
        return;
    }
    const TOptionsGroups* G = FState->FOptionsEx2->Groups();
    // For example, a button size of 9 at a ratio of 1.5 gives 13.5, and lround makes it 14.
    const int Size = static_cast<int>(std::lround(G->CollapseBtnSize() * FState->FScaleRatio));
    // The group band starts below the title text lines and the filter bar's top text.
    const int BandTop = R.Top + FState->FTitleLineText->SumHeight + FState->FOptionsEx2->Filters()->TopTextBarHeight();
    Center = TPoint {(R.Left + R.Right) / 2, BandTop + ScaledValue(G->GroupHeightPixels()) / 2};
    const int L = Center.X - Size / 2;
    const int T = Center.Y - Size / 2;
    // For example, Size 14 and Center (100,30) give L=93 and T=23, so R=(93,23,108,38). The square
    // extends one pixel past Size.
    R = Rect(L, T, L + Size + 1, T + Size + 1);
}

bool TvDBGrid::PtInCollapseButton(const TRect& CellRect, const TPoint& P, TGroupInfo& Info, int GridCol) const
{
    if (!FState->FOptionsEx2->Groups()->Active())
        return false;
    // Info is filled here, so the caller gets the group info even when the point misses. With
    // groups off, Info stays untouched.
    Info = GetColumnGroupInfo(GridCol, false);
    if (!Info.IsGrouped || !Info.IsMaster)
        return false;
    TRect Box = CellRect;
    TPoint Center;
    CollapseButtonRect(Box, Center);
    // Two pixels on each side, so a click just beside the small box still counts.
    InflateRect(Box, 2, 2);
    return Box.Contains(P);
}
