#pragma once
// Column groups: a master column and the member columns that follow it share a band above their titles with a
// collapse button; collapsed, only the master shows, with a text filled from the record. The groups are INI text
// in FieldsGroups: one section per group, named "ID::Title::TitleFontColor::LineColor::ContentCollapsed::Locked",
// holding "Master=M" and "Member=0" lines. TGridGroups keeps that text, reads it once per change, and puts the
// columns of a grid in the order and visibility the groups ask for.

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/Graphics.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

class TField;

struct TGroupInfo {
    TField* Field = nullptr;
    bool IsGrouped = false;
    int GroupID = -1;
    QString GroupTitle;
    TColor TitleFontColor = clNone;
    TColor GroupLineColor = clNone;
    bool IsMaster = false;
    TField* MasterField = nullptr;
    QString ContentCollapsed;
    bool GroupLocked = false;
    QString MasterFieldName;
};

// The data columns of a grid as the groups see them: the name of the field each shows (empty for none) and
// whether it shows. A move may remake the columns, so they are only ever asked by index.
class IGroupColumns {
public:
    virtual ~IGroupColumns() = default;
    virtual int Count() const = 0;
    virtual QString FieldName(int Index) const = 0;
    virtual bool Visible(int Index) const = 0;
    virtual void SetVisible(int Index, bool Value) = 0;
    // The column at From goes to the place To.
    virtual void Move(int From, int To) = 0;
};

class TGridGroups {
public:
    TGridGroups();
    TGridGroups(const TGridGroups&) = delete;
    TGridGroups& operator=(const TGridGroups&) = delete;

    // The published definitions; a change is read at once and then told through OnChanged.
    TStringList* Definitions() const { return FDefinitions.get(); }
    std::function<void()> OnChanged;
    // The definitions a form loaded, taken back by RestoreDefaults.
    void RememberDefaults() { FDefaults.Assign(FDefinitions.get()); }
    void RestoreDefaults() { FDefinitions->Assign(&FDefaults); }

    // The definitions, each with its ID (0 for a bad one) as the item's object; the count.
    int GroupList(TStrings* List) const;
    QString Definition(int GroupID) const;
    // Reads a definition and, when Fields is given, its fields, master first; true for a group ID above 0.
    bool Settings(const QString& Definition, int& GroupID, QString& Title, QString& ContentCollapsed,
                  TColor& TitleFontColor, TColor& LineColor, bool& Locked, TStrings* Fields) const;
    // Builds the definition; with a positive ID and a field list (master first) it replaces the group.
    QString SetSettings(int GroupID, const QString& Title, const QString& ContentCollapsed, TColor TitleFontColor,
                        TColor LineColor, bool Locked, const TStrings* Fields);

    // The group of a field: the first definition that lists it. Field and MasterField stay for the grid to fill.
    TGroupInfo Info(const QString& FieldName) const;
    // The group of the column at Index; with SkipHidden of the first visible one from there on.
    TGroupInfo ColumnInfo(const IGroupColumns& Columns, int Index, bool SkipHidden) const;
    // The column at Index is a master whose group shows its members (Expanded) or hides them (not Expanded).
    bool MasterIn(const IGroupColumns& Columns, int Index, bool Expanded) const;

    // Puts each group's members right after its master; the members of a hidden master hide.
    void Arrange(IGroupColumns& Columns) const;
    // Shows or hides the members of the group; the indexes of the columns it showed.
    std::vector<int> SetExpanded(IGroupColumns& Columns, int GroupID, bool Expand) const;
    // After the master at MasterAt came from From: the members left behind follow it, in their order.
    void FollowMaster(IGroupColumns& Columns, int From, int MasterAt) const;
    // Whether the column at Origin may be dropped at Destination: a master takes its group along between
    // groups, a member stays in its group. A drop right of a group lands behind its hidden members.
    bool DropAllowed(const IGroupColumns& Columns, int Origin, int& Destination) const;

private:
    struct TGroup {
        QString Definition;
        QStringList Fields; // master first
        TGroupInfo Info;    // what a member's look-up gives, IsMaster aside
    };

    void DefinitionsChanged();
    void Reread();
    bool MemberOf(const IGroupColumns& Columns, int Index, const TGroupInfo& Master) const;

    std::unique_ptr<TStringList> FDefinitions;
    TStringList FDefaults;
    TMemIniFile FIni;
    // Read from the definitions on each change: the groups in their order, and per field name its group.
    std::vector<TGroup> FGroups;
    QHash<TIniName, int> FGroupOfField;
};
