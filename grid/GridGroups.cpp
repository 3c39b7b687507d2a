/*
 * Keeps column groups as INI text and answers from a parsed copy. Each change of the published
 * list reaches Reread through its OnChange, which rebuilds the group vector and the field-to-group
 * index that Info, ColumnInfo and the column methods read. A group is a section whose name holds
 * six parts joined by "::"; its lines name the fields, and the one valued "M" is the master.
 * SetSettings writes a group through the INI object and copies its text back into the list. The
 * arranging methods reach the columns only by index, through IGroupColumns.
 */
#include "grid/GridGroups.h"

#include "base/vpictool.h"

#include <algorithm>

namespace {

const QString PartSeparator = QStringLiteral("::");

// A part of a definition never holds the separator.
QString DefinitionPart(const QString& S)
{
    // The copy is needed because replace works in place; a title "A::B" is stored as "A: :B", so
    // splitting still yields six parts.
    QString R = S;
    return R.replace(PartSeparator, QStringLiteral(": :"));
}

QString ColourPart(TColor Colour)
{
    // An empty part is what Settings reads back as clNone.
    return Colour == clNone ? QString() : ColorToName(Colour);
}

int GroupIdOf(const QString& Definition)
{
    bool Ok = false;
    // The ID is the text before the first "::", trimmed, so "12::Prices" gives 12; a non-numeric
    // or empty first part gives -1.
    const int Id = Definition.section(PartSeparator, 0, 0).trimmed().toInt(&Ok);
    return Ok ? Id : -1;
}

// A section's fields, master first.
QStringList FieldsOf(const TMemIniFile& Ini, const QString& Definition)
{
    QStringList Fields;
    TStringList Lines;
    Ini.ReadSectionValues(Definition, &Lines);
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString Name = Lines.Names(i);
        // A value of "M" in any case, with spaces ignored, puts the field in front; any other
        // value makes a member. With two "M" lines, the later one ends up first.
        if (Lines.ValueFromIndex(i).trimmed().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
            Fields.prepend(Name);
        else
            Fields.append(Name);
    }
    return Fields;
}

} // namespace

TGridGroups::TGridGroups()
    : FDefinitions(std::make_unique<TStringList>())
{
    FDefinitions->OnChange = [this](TObject*) { DefinitionsChanged(); };
}

void TGridGroups::DefinitionsChanged()
{
    Reread();
    if (OnChanged)
        OnChanged();
}

void TGridGroups::Reread()
{
    // FIni is rebuilt from the list, so Settings and SetSettings work on the same sections that
    // FGroups comes from.
    FIni.SetStrings(FDefinitions.get());
    FGroups.clear();
    FGroupOfField.clear();
    TStringList Sections;
    FIni.ReadSections(&Sections);
    for (int i = 0; i < Sections.Count(); ++i) {
        TGroup G {Sections.Strings(i), FieldsOf(FIni, Sections.Strings(i)), {}};
        G.Info.IsGrouped = Settings(G.Definition, G.Info.GroupID, G.Info.GroupTitle, G.Info.ContentCollapsed,
                                    G.Info.TitleFontColor, G.Info.GroupLineColor, G.Info.GroupLocked, nullptr);
        // A section without lines gets an empty master name, because value(0) on an empty list
        // returns an empty string.
        G.Info.MasterFieldName = G.Fields.value(0);
        for (const QString& Name : G.Fields)
            FGroupOfField.insert(TIniName {Name}, FGroupOfField.value(TIniName {Name}, i));
        FGroups.push_back(std::move(G));
    }
}

// ---- the definitions

int TGridGroups::GroupList(TStrings* List) const
{
    List->Clear();
    for (const TGroup& G : FGroups)
        List->AddObject(G.Definition,
                        reinterpret_cast<TObject*>(static_cast<intptr_t>(std::max(GroupIdOf(G.Definition), 0))));
    return List->Count();
}

QString TGridGroups::Definition(int GroupID) const
{
    // The first group with a matching ID wins; an unknown ID gives an empty string.
    for (const TGroup& G : FGroups)
        if (GroupIdOf(G.Definition) == GroupID)
            return G.Definition;
    return {};
}

bool TGridGroups::Settings(const QString& Definition, int& GroupID, QString& Title, QString& ContentCollapsed,
                           TColor& TitleFontColor, TColor& LineColor, bool& Locked, TStrings* Fields) const
{
    const QStringList Parts = Definition.split(PartSeparator);
    // Missing trailing parts read as empty, so a short definition still parses, with clNone
    // colours and Locked false.
    auto Part = [&](int I) { return I < Parts.size() ? Parts[I] : QString(); };
    GroupID = GroupIdOf(Definition);
    Title = Part(1);
    TitleFontColor = Part(2).trimmed().isEmpty() ? clNone : NameToColor(Part(2));
    LineColor = Part(3).trimmed().isEmpty() ? clNone : NameToColor(Part(3));
    ContentCollapsed = Part(4);
    // Only exactly "1" locks; "0", an empty part or any other text leaves the group unlocked.
    Locked = Part(5) == QLatin1String("1");
    if (Fields) {
        Fields->Clear();
        for (const QString& Name : FieldsOf(FIni, Definition))
            Fields->Add(Name);
    }
    // Reread stores this result as IsGrouped, so a section with an ID of 0 or below has its fields
    // indexed but never counts as grouped.
    return GroupID > 0;
}

QString TGridGroups::SetSettings(int GroupID, const QString& Title, const QString& ContentCollapsed,
                                 TColor TitleFontColor, TColor LineColor, bool Locked, const TStrings* Fields)
{
    const QString Definition = QStringList {QString::number(GroupID), DefinitionPart(Title),
                                            ColourPart(TitleFontColor), ColourPart(LineColor),
                                            DefinitionPart(ContentCollapsed), Locked ? QStringLiteral("1")
                                                                                     : QStringLiteral("0")}
                                   .join(PartSeparator);
    // Without a positive ID or a field list, only the text is built and nothing is stored.
    if (GroupID <= 0 || !Fields)
        return Definition;
    // The old section is found by ID in the groups last read and erased, so a changed title or
    // colour replaces the group rather than adding a second section with the same ID.
    const QString Old = this->Definition(GroupID);
    if (!Old.isEmpty())
        FIni.EraseSection(Old);
    // The first field becomes the master and the rest become members; an empty list leaves the
    // group erased, with no new section.
    for (int i = 0; i < Fields->Count(); ++i)
        FIni.WriteString(Definition, Fields->Strings(i), i == 0 ? QStringLiteral("M") : QStringLiteral("0"));
    TStringList Text;
    FIni.GetStrings(&Text);
    FDefinitions->Assign(&Text);
    return Definition;
}

// ---- the group of a field or column

TGroupInfo TGridGroups::Info(const QString& FieldName) const
{
    const auto It = FGroupOfField.constFind(TIniName {FieldName});
    // An empty name, or a name no section lists, gives the default info: IsGrouped false and
    // GroupID -1.
    if (FieldName.isEmpty() || It == FGroupOfField.cend())
        return {};
    TGroupInfo Info = FGroups[static_cast<size_t>(*It)].Info;
    // Only IsMaster depends on the field asked about, and the name is compared without regard to
    // case.
    Info.IsMaster = Info.MasterFieldName.compare(FieldName, Qt::CaseInsensitive) == 0;
    return Info;
}

TGroupInfo TGridGroups::ColumnInfo(const IGroupColumns& Columns, int Index, bool SkipHidden) const
{
    if (SkipHidden)
        while (Index >= 0 && Index < Columns.Count() && !Columns.Visible(Index))
            ++Index;
    return Index >= 0 && Index < Columns.Count() ? Info(Columns.FieldName(Index)) : TGroupInfo();
}

// A master whose next visible column belongs to its group is expanded.
bool TGridGroups::MasterIn(const IGroupColumns& Columns, int Index, bool Expanded) const
{
    const TGroupInfo Master = ColumnInfo(Columns, Index, false);
    if (!Master.IsGrouped || !Master.IsMaster)
        return false;
    // Take a master at 3 of group 5, with column 4 hidden and column 5 a visible member: it counts
    // as expanded. A master with no members, or with all of them hidden, counts as collapsed.
    const TGroupInfo Next = ColumnInfo(Columns, Index + 1, true);
    const bool SameGroup = Next.IsGrouped && Next.GroupID == Master.GroupID;
    return SameGroup == Expanded;
}

bool TGridGroups::MemberOf(const IGroupColumns& Columns, int Index, const TGroupInfo& Master) const
{
    const TGroupInfo I = Info(Columns.FieldName(Index));
    return I.IsGrouped && !I.IsMaster && I.GroupID == Master.GroupID;
}

// ---- putting grouped columns into place

void TGridGroups::Arrange(IGroupColumns& Columns) const
{
    for (int I = 0; I < Columns.Count(); ++I) {
        const TGroupInfo Info = this->Info(Columns.FieldName(I));
        if (!Info.IsGrouped || !Info.IsMaster)
            continue;
        const bool MasterVisible = Columns.Visible(I);
        int Before = -1;
        for (int J = I - 1; J >= 0 && Before < 0; --J)
            if (MemberOf(Columns, J, Info))
                Before = J;
        if (Before >= 0) {
            // The member comes right after the master, which moves one place left; the walk looks at it again.
            if (!MasterVisible)
                Columns.SetVisible(Before, false);
            Columns.Move(Before, I);
            I -= 2;
            continue;
        }
        int Last = I;
        // From [M, X, A, Y, B] with members A and B, A goes to 1, giving [M, A, X, Y, B], then B
        // goes to 2, giving [M, A, B, X, Y]. Each move shifts only the columns from Last to J, so
        // J+1 is still the next column to look at.
        for (int J = I + 1; J < Columns.Count(); ++J) {
            if (!MemberOf(Columns, J, Info))
                continue;
            if (!MasterVisible)
                Columns.SetVisible(J, false);
            Columns.Move(J, ++Last);
        }
    }
}

std::vector<int> TGridGroups::SetExpanded(IGroupColumns& Columns, int GroupID, bool Expand) const
{
    std::vector<int> Shown;
    // ID 0 still acts. The master is never hidden, and when collapsing the returned list is empty.
    if (GroupID < 0)
        return Shown;
    for (int i = 0; i < Columns.Count(); ++i) {
        const TGroupInfo Info = this->Info(Columns.FieldName(i));
        if (!Info.IsGrouped || Info.IsMaster || Info.GroupID != GroupID)
            continue;
        Columns.SetVisible(i, Expand);
        if (Expand)
            Shown.push_back(i);
    }
    return Shown;
}

// ---- moving grouped columns

void TGridGroups::FollowMaster(IGroupColumns& Columns, int From, int MasterAt) const
{
    if (MasterAt < 0 || MasterAt >= Columns.Count())
        return;
    const QString MasterName = Columns.FieldName(MasterAt);
    const TGroupInfo Master = Info(MasterName);
    if (!Master.IsGrouped || !Master.IsMaster)
        return;
    // The members left behind, in their order (found again by field after each move: a move may remake the
    // columns).
    const int Last = From < MasterAt ? MasterAt : Columns.Count() - 1;
    QStringList Members;
    for (int i = std::max(From, 0); i <= Last && i < Columns.Count(); ++i)
        if (MemberOf(Columns, i, Master))
            Members << Columns.FieldName(i);
    // Names are compared exactly, with case, and the first column showing the name counts.
    auto IndexOf = [&Columns](const QString& Name) {
        for (int i = 0; i < Columns.Count(); ++i)
            if (Columns.FieldName(i) == Name)
                return i;
        return -1;
    };
    // Each member goes behind the ones placed before it, so that they keep their order.
    int Placed = 0;
    for (const QString& Name : Members) {
        const int At = IndexOf(Name);
        const int NowMasterAt = IndexOf(MasterName);
        if (At < 0 || NowMasterAt < 0)
            continue;
        const int Behind = NowMasterAt + 1 + Placed++;
        // A member left of Behind shifts the target down by one when it is removed. [A, B, X, M],
        // with M moved from 0 to 3, becomes [B, X, M, A], then [X, M, A, B].
        Columns.Move(At, At < Behind ? Behind - 1 : Behind);
    }
}

bool TGridGroups::DropAllowed(const IGroupColumns& Columns, int Origin, int& Destination) const
{
    if (Origin == Destination)
        return true;
    const bool Right = Destination > Origin;
    // A drop to the right lands after Destination, so D is the column that will follow it and D-1
    // the one before it. Dropping right onto column 4 of a group whose columns 5 and 6 are hidden
    // stops D at 7 and sets Destination to 6.
    int D = Destination + (Right ? 1 : 0);
    const TGroupInfo O = ColumnInfo(Columns, Origin, false);
    const TGroupInfo P = ColumnInfo(Columns, D - 1, false);
    if (Right && P.IsGrouped) {
        while (D >= 0 && D < Columns.Count() && !Columns.Visible(D))
            ++D;
        Destination = D - 1;
    }
    const TGroupInfo N = ColumnInfo(Columns, D, false);
    if (!O.IsGrouped && !N.IsGrouped)
        return true;
    // A drop between groups: before a master or an ungrouped column.
    const bool BetweenGroups = !N.IsGrouped || N.IsMaster;
    if (!O.IsGrouped)
        return BetweenGroups;
    const bool StaysInGroup = (P.IsGrouped && P.GroupID == O.GroupID) || (N.IsGrouped && N.GroupID == O.GroupID);
    // A member may move among its group's columns but never to just before its own master. A
    // master next to its own members is refused.
    if (StaysInGroup)
        return !O.IsMaster && !(N.IsMaster && N.GroupID == O.GroupID);
    // A grouped column leaving its group: only a master may, and only between groups.
    return O.IsMaster && BetweenGroups;
}
