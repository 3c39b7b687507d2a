// Column groups: a master column and the member columns that follow it share a band above their titles with a
// collapse button; collapsed, only the master shows, with a text filled from the record. The groups are INI text
// in FieldsGroups: one section per group, named "ID::Title::TitleFontColor::LineColor::ContentCollapsed::Locked",
// holding "Master=M" and "Member=0" lines.
#include "grid/vDBGrid.h"

#include "base/vpictool.h"
#include "controls/vdbtool.h"

#include <cmath>

namespace {

const QString PartSeparator = QStringLiteral("::");

// A part of a definition never holds the separator.
QString DefinitionPart(const QString& S)
{
    QString R = S;
    return R.replace(PartSeparator, QStringLiteral(": :"));
}

QString ColourPart(TColor Colour)
{
    return Colour == clNone ? QString() : ColorToName(Colour);
}

int GroupIdOf(const QString& Definition)
{
    bool Ok = false;
    const int Id = Definition.section(PartSeparator, 0, 0).trimmed().toInt(&Ok);
    return Ok ? Id : -1;
}

} // namespace

// ---- the definitions

int TvDBGrid::Fields_GetGroupList(TStrings* GroupList) const
{
    GroupList->Clear();
    TStringList Sections;
    FFieldsGroupsIni->ReadSections(&Sections);
    for (int i = 0; i < Sections.Count(); ++i) {
        const int Id = std::max(GroupIdOf(Sections.Strings(i)), 0);
        GroupList->AddObject(Sections.Strings(i), reinterpret_cast<TObject*>(static_cast<intptr_t>(Id)));
    }
    return GroupList->Count();
}

QString TvDBGrid::Fields_GetGroupDefinition(int GroupID) const
{
    TStringList Sections;
    FFieldsGroupsIni->ReadSections(&Sections);
    for (int i = 0; i < Sections.Count(); ++i)
        if (GroupIdOf(Sections.Strings(i)) == GroupID)
            return Sections.Strings(i);
    return {};
}

bool TvDBGrid::Fields_GetGroupSettings(const QString& GroupDefinition, int& GroupID, QString& GroupTitle,
                                       QString& ContentCollapsed, TColor& TitleFontColor, TColor& GroupLineColor,
                                       bool& GroupLocked, TStrings* FieldList) const
{
    const QStringList Parts = GroupDefinition.split(PartSeparator);
    auto Part = [&](int I) { return I < Parts.size() ? Parts[I] : QString(); };
    GroupID = GroupIdOf(GroupDefinition);
    GroupTitle = Part(1);
    TitleFontColor = Part(2).trimmed().isEmpty() ? clNone : NameToColor(Part(2));
    GroupLineColor = Part(3).trimmed().isEmpty() ? clNone : NameToColor(Part(3));
    ContentCollapsed = Part(4);
    GroupLocked = Part(5) == QLatin1String("1");
    if (FieldList) {
        FieldList->Clear();
        TStringList Lines;
        FFieldsGroupsIni->ReadSectionValues(GroupDefinition, &Lines);
        for (int i = 0; i < Lines.Count(); ++i) {
            const QString Name = Lines.Names(i);
            if (Lines.ValueFromIndex(i).trimmed().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
                FieldList->Insert(0, Name);
            else
                FieldList->Add(Name);
        }
    }
    return GroupID > 0;
}

QString TvDBGrid::Fields_SetGroupSettings(int GroupID, const QString& GroupTitle, const QString& ContentCollapsed,
                                          TColor TitleFontColor, TColor GroupLineColor, bool GroupLocked,
                                          const TStrings* FieldList)
{
    const QString Definition = QStringList {QString::number(GroupID), DefinitionPart(GroupTitle),
                                            ColourPart(TitleFontColor), ColourPart(GroupLineColor),
                                            DefinitionPart(ContentCollapsed), GroupLocked ? QStringLiteral("1")
                                                                                          : QStringLiteral("0")}
                                   .join(PartSeparator);
    if (GroupID <= 0 || !FieldList)
        return Definition;
    const QString Old = Fields_GetGroupDefinition(GroupID);
    if (!Old.isEmpty())
        FFieldsGroupsIni->EraseSection(Old);
    for (int i = 0; i < FieldList->Count(); ++i)
        FFieldsGroupsIni->WriteString(Definition, FieldList->Strings(i), i == 0 ? QStringLiteral("M")
                                                                                 : QStringLiteral("0"));
    TStringList Text;
    FFieldsGroupsIni->GetStrings(&Text);
    FFieldsGroups->Assign(&Text);
    FixedGroupedCol(false, false);
    return Definition;
}

// ---- the group of a field or column

TGroupInfo TvDBGrid::GetFieldGroupInfoEx(TField* Field, bool IgnoreActive) const
{
    TGroupInfo Info;
    Info.Field = Field;
    TDataSet* DS = GridDataSet();
    if (!Field || (!FOptionsEx2->Groups()->Active() && !IgnoreActive) || !DS)
        return Info;
    TStringList Sections;
    FFieldsGroupsIni->ReadSections(&Sections);
    for (int i = 0; i < Sections.Count(); ++i) {
        if (!FFieldsGroupsIni->ValueExists(Sections.Strings(i), Field->FieldName()))
            continue;
        TStringList Fields;
        Info.IsGrouped = Fields_GetGroupSettings(Sections.Strings(i), Info.GroupID, Info.GroupTitle,
                                                 Info.ContentCollapsed, Info.TitleFontColor, Info.GroupLineColor,
                                                 Info.GroupLocked, &Fields);
        Info.IsMaster = Fields.Count() > 0 && Fields.Strings(0).compare(Field->FieldName(), Qt::CaseInsensitive) == 0;
        Info.MasterField = Info.IsMaster ? Field : (Fields.Count() > 0 ? DS->FindField(Fields.Strings(0)) : nullptr);
        break;
    }
    return Info;
}

TGroupInfo TvDBGrid::GetFieldGroupInfo(TField* Fld) const
{
    return GetFieldGroupInfoEx(Fld, false);
}

TGroupInfo TvDBGrid::GetColumnGroupInfo(int GridCol, bool SkipHidden) const
{
    int DataCol = RawToDataColumn(GridCol);
    if (SkipHidden)
        while (DataCol >= 0 && DataCol < Columns()->Count() && !Columns()->Items(DataCol)->Visible())
            ++DataCol;
    TField* F = DataCol >= 0 && DataCol < Columns()->Count() ? Columns()->Items(DataCol)->Field() : nullptr;
    return GetFieldGroupInfo(F);
}

// A master whose next visible column belongs to its group is expanded; with Expanded false, collapsed.
bool TvDBGrid::IsGroupMasterIn(int GridCol, bool Expanded) const
{
    if (!FOptionsEx2->Groups()->Active())
        return false;
    const TGroupInfo Info = GetColumnGroupInfo(GridCol, false);
    if (!Info.IsGrouped || !Info.IsMaster)
        return false;
    const TGroupInfo Next = GetColumnGroupInfo(GridCol + 1, true);
    const bool SameGroup = Next.IsGrouped && Next.GroupID == Info.GroupID;
    return SameGroup == Expanded;
}

bool TvDBGrid::IsCollapsedGroupColumn(int GridCol) const
{
    return IsGroupMasterIn(GridCol, false);
}

bool TvDBGrid::IsExpandedGroupMaster(int GridCol) const
{
    return IsGroupMasterIn(GridCol, true);
}

bool TvDBGrid::IsFieldGroupMasterExpanded(TField* Fld) const
{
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
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Info.MasterField && Columns()->Items(i)->Field() == Info.MasterField)
            return Columns()->Items(i)->Visible();
    return false;
}

bool TvDBGrid::GroupContentText(TField* Field, QString& Text)
{
    const TGroupInfo Info = GetFieldGroupInfo(Field);
    if (!Info.IsGrouped || !Info.IsMaster || Info.ContentCollapsed.isEmpty() || IsFieldGroupMasterExpanded(Field))
        return false;
    Text = IsEmpty() ? QString()
                     : ExpandFieldTags(Info.ContentCollapsed, GridDataSet(), QStringLiteral("<<"),
                                       QStringLiteral(">>"), QString(), false);
    return true;
}

// ---- putting grouped columns into place

void TvDBGrid::FixedGroupedCol(bool SwitchGroupOn, bool RestoreDefaults)
{
    if (RestoreDefaults)
        SetFieldsGroups(FFieldsGroupsDefault.get());
    if (SwitchGroupOn)
        FOptionsEx2->Groups()->SetActive(true);
    if (!FOptionsEx2->Groups()->Active() || (ComponentState() & csDestroying))
        return;
    // Columns are found by index each time: moving the column of a field may remake the default columns.
    TDBGridColumns* Cols = Columns();
    auto MemberOf = [&](int Index, const TGroupInfo& Master) {
        const TGroupInfo I = GetFieldGroupInfo(Cols->Items(Index)->Field());
        return I.IsGrouped && !I.IsMaster && I.GroupID == Master.GroupID;
    };
    for (int I = 0; I < Cols->Count(); ++I) {
        const TGroupInfo Info = GetFieldGroupInfo(Cols->Items(I)->Field());
        if (!Info.IsGrouped || !Info.IsMaster)
            continue;
        const bool MasterVisible = Cols->Items(I)->Visible();
        int Before = -1;
        for (int J = I - 1; J >= 0 && Before < 0; --J)
            if (MemberOf(J, Info))
                Before = J;
        if (Before >= 0) {
            // The member comes right after the master, which moves one place left; the walk looks at it again.
            if (!MasterVisible)
                Cols->Items(Before)->SetVisible(false);
            Cols->Items(Before)->SetIndex(I);
            I -= 2;
            continue;
        }
        int Last = I;
        for (int J = I + 1; J < Cols->Count(); ++J) {
            if (!MemberOf(J, Info))
                continue;
            if (!MasterVisible)
                Cols->Items(J)->SetVisible(false);
            Cols->Items(J)->SetIndex(++Last);
        }
    }
}

// ---- collapsing and expanding

void TvDBGrid::SetGroupExpanded(int GroupID, bool Expand)
{
    if (GroupID < 0)
        return;
    for (int i = 0; i < Columns()->Count(); ++i) {
        TColumn* C = Columns()->Items(i);
        const TGroupInfo Info = GetFieldGroupInfo(C->Field());
        if (!Info.IsGrouped || Info.IsMaster || Info.GroupID != GroupID)
            continue;
        C->SetVisible(Expand);
        if (Expand && (!(C->AssignedValues() & cvWidth) || C->Width() == 0))
            SetOneColumnWidth(cwDefaultWidth, C, 0);
    }
    if (FColumnWidth == cwSameWidth || FColumnWidth == cwAutoWidth)
        SetColumnWidth(FColumnWidth, 0);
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
    if (Info.IsGrouped && Info.IsMaster)
        SetGroupExpanded(Info.GroupID, false);
}

void TvDBGrid::ExpandGroup(TField* Fld)
{
    const TGroupInfo Info = GetFieldGroupInfo(Fld);
    if (Info.IsGrouped && Info.IsMaster)
        SetGroupExpanded(Info.GroupID, true);
}

void TvDBGrid::SetAllGroupsExpanded(bool Expand)
{
    TStringList Groups;
    Fields_GetGroupList(&Groups);
    for (int i = 0; i < Groups.Count(); ++i)
        SetGroupExpanded(static_cast<int>(reinterpret_cast<intptr_t>(Groups.Objects(i))), Expand);
}

void TvDBGrid::CollapseAll()
{
    SetAllGroupsExpanded(false);
}

void TvDBGrid::ExpandAll()
{
    SetAllGroupsExpanded(true);
}

// ---- moving grouped columns

void TvDBGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    TDBGrid::ColumnMoved(FromIndex, ToIndex);
    isColMoved = true;
    if (!FOptionsEx2->Groups()->Active())
        return;
    const int MasterData = RawToDataColumn(ToIndex);
    if (MasterData < 0 || MasterData >= Columns()->Count())
        return;
    TColumn* Master = Columns()->Items(MasterData);
    const TGroupInfo Info = GetFieldGroupInfo(Master->Field());
    if (!Info.IsGrouped || !Info.IsMaster)
        return;
    // The members left behind, in their order, follow the master (found again by field after each move: moving
    // the column of a field may remake the default columns).
    TField* MasterField = Master->Field();
    const int First = RawToDataColumn(FromIndex);
    const int Last = FromIndex < ToIndex ? MasterData : Columns()->Count() - 1;
    std::vector<TField*> Members;
    for (int i = std::max(First, 0); i <= Last && i < Columns()->Count(); ++i) {
        TField* F = Columns()->Items(i)->Field();
        const TGroupInfo I = GetFieldGroupInfo(F);
        if (F != MasterField && I.IsGrouped && !I.IsMaster && I.GroupID == Info.GroupID)
            Members.push_back(F);
    }
    auto IndexOf = [this](const TField* F) {
        for (int i = 0; i < Columns()->Count(); ++i)
            if (Columns()->Items(i)->Field() == F)
                return i;
        return -1;
    };
    // Each member goes behind the ones placed before it, so that they keep their order.
    int Placed = 0;
    for (TField* F : Members) {
        const int From = IndexOf(F);
        const int MasterAt = IndexOf(MasterField);
        if (From < 0 || MasterAt < 0)
            continue;
        const int Behind = MasterAt + 1 + Placed++;
        Columns()->Items(From)->SetIndex(From < Behind ? Behind - 1 : Behind);
    }
}

bool TvDBGrid::EndColumnDrag(int& Origin, int& Destination, const TPoint&)
{
    if (!FOptionsEx2->Groups()->Active() || Origin == Destination)
        return true;
    const bool Right = Destination > Origin;
    int D = Destination + (Right ? 1 : 0);
    const TGroupInfo O = GetColumnGroupInfo(Origin, false);
    const TGroupInfo P = GetColumnGroupInfo(D - 1, false);
    if (Right && P.IsGrouped) {
        auto Hidden = [this](int GridCol) {
            const int I = RawToDataColumn(GridCol);
            return I >= 0 && I < Columns()->Count() && !Columns()->Items(I)->Visible();
        };
        while (Hidden(D))
            ++D;
        Destination = D - 1;
    }
    const TGroupInfo N = GetColumnGroupInfo(D, false);
    if (!O.IsGrouped && !N.IsGrouped)
        return true;
    // A drop between groups: before a master or an ungrouped column.
    const bool BetweenGroups = !N.IsGrouped || N.IsMaster;
    if (!O.IsGrouped)
        return BetweenGroups;
    const bool StaysInGroup = (P.IsGrouped && P.GroupID == O.GroupID) || (N.IsGrouped && N.GroupID == O.GroupID);
    if (StaysInGroup)
        return !O.IsMaster && !(N.IsMaster && N.GroupID == O.GroupID);
    return O.IsMaster && BetweenGroups;
}

// ---- the collapse button

void TvDBGrid::CollapseButtonRect(TRect& R, TPoint& Center) const
{
    Center = TPoint {0, 0};
    if (!FOptionsEx2->Groups()->Active()) {
        R = TRect();
        return;
    }
    const TOptionsGroups* G = FOptionsEx2->Groups();
    const int Size = static_cast<int>(std::lround(G->CollapseBtnSize() * FScaleRatio));
    const int BandTop = R.Top + FTitleLineText->SumHeight + FOptionsEx2->Filters()->TopTextBarHeight();
    Center = TPoint {(R.Left + R.Right) / 2, BandTop + ScaledValue(G->GroupHeightPixels()) / 2};
    const int L = Center.X - Size / 2;
    const int T = Center.Y - Size / 2;
    R = Rect(L, T, L + Size + 1, T + Size + 1);
}

bool TvDBGrid::PtInCollapseButton(const TRect& CellRect, const TPoint& P, TGroupInfo& Info, int GridCol) const
{
    if (!FOptionsEx2->Groups()->Active())
        return false;
    Info = GetColumnGroupInfo(GridCol, false);
    if (!Info.IsGrouped || !Info.IsMaster)
        return false;
    TRect Box = CellRect;
    TPoint Center;
    CollapseButtonRect(Box, Center);
    InflateRect(Box, 2, 2);
    return Box.Contains(P);
}
