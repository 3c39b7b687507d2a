// The column groups without a grid: their definitions read once per change, the group of a field, and the order,
// visibility and drops they ask of a row of columns.
#include "grid/GridGroups.h"

#include <gtest/gtest.h>

namespace {

// A row of columns by field name; a name starting with "-" is a hidden column.
class TColumnRow : public IGroupColumns {
public:
    // Each name becomes one column in the given order, shown unless prefixed: "-City" gives a
    // hidden column whose field is "City".
    explicit TColumnRow(const QStringList& Names)
    {
        for (const QString& N : Names)
            FColumns.push_back({N.startsWith(u'-') ? N.mid(1) : N, !N.startsWith(u'-')});
    }
    int Count() const override { return static_cast<int>(FColumns.size()); }
    QString FieldName(int Index) const override { return FColumns[static_cast<size_t>(Index)].first; }
    bool Visible(int Index) const override { return FColumns[static_cast<size_t>(Index)].second; }
    void SetVisible(int Index, bool Value) override { FColumns[static_cast<size_t>(Index)].second = Value; }
    // Erases first and then inserts, so To is a place in the row without the moved column: moving
    // 1 to 4 in A,B,C,D,E gives A,C,D,E,B.
    void Move(int From, int To) override
    {
        // The pair is copied out before the erase destroys the element it was read from.
        const auto C = FColumns[static_cast<size_t>(From)];
        FColumns.erase(FColumns.begin() + From);
        FColumns.insert(FColumns.begin() + To, C);
    }
    // Gives the row back in the constructor's notation, hidden columns with their "-" again, so
    // results compare directly with the lists the tests wrote.
    QStringList Names() const
    {
        QStringList L;
        for (const auto& [Name, Shown] : FColumns)
            L << (Shown ? Name : u'-' + Name);
        return L;
    }

private:
    std::vector<std::pair<QString, bool>> FColumns;
};

class GridGroupsTest : public ::testing::Test {
protected:
    // Assign replaces every definition at once; the tests count one Assign as one change.
    void Define(const char* Text)
    {
        TStringList L;
        L.SetText(QString::fromLatin1(Text));
        Groups.Definitions()->Assign(&L);
    }
    void SetUp() override
    {
        // Group 1 has master Street with members City and Zip, group 2 master Phone with member
        // Mail; the order, expand and drop tests below rely on exactly these.
        Define("[1::Address::Navy::Blue::<<City>> <<Zip>>::0]\nStreet=M\nCity=0\nZip=0\n"
               "[2::Contact::::::::1]\nPhone=M\nMail=0\n");
    }
    TGridGroups Groups;
};

TEST_F(GridGroupsTest, AFieldBelongsToTheFirstGroupThatListsIt)
{
    int Told = 0;
    Groups.OnChanged = [&] { ++Told; };
    // Group 2 lists city again in other case and group 0 has no positive ID, so this text tests
    // both the first-claim rule and the ID rule.
    Define("[1::Address::Navy::Blue::<<City>>::0]\nStreet=M\nCity=0\n"
           "[2::Other::::::::0]\ncity=M\nMail=0\n"
           "[0::Broken::::::::0]\nNote=M\n");
    // Three groups in one Assign still bring a single notification.
    EXPECT_EQ(Told, 1);
    // Field names match without regard to case: "CITY" finds the City of group 1.
    const TGroupInfo City = Groups.Info(QStringLiteral("CITY"));
    EXPECT_TRUE(City.IsGrouped);
    EXPECT_EQ(City.GroupID, 1);
    EXPECT_FALSE(City.IsMaster);
    EXPECT_EQ(City.MasterFieldName, QStringLiteral("Street"));
    EXPECT_EQ(City.GroupTitle, QStringLiteral("Address"));
    EXPECT_EQ(City.TitleFontColor, clNavy);
    EXPECT_EQ(City.GroupLineColor, clBlue);
    EXPECT_EQ(City.ContentCollapsed, QStringLiteral("<<City>>"));
    EXPECT_TRUE(Groups.Info(QStringLiteral("street")).IsMaster);
    // Mail is still in group 2, whose master keeps the spelling "city" although that field went to
    // group 1.
    EXPECT_EQ(Groups.Info(QStringLiteral("Mail")).GroupID, 2);
    EXPECT_EQ(Groups.Info(QStringLiteral("Mail")).MasterFieldName, QStringLiteral("city"));
    // A group without a positive ID groups nothing; a field of no group and a column without one neither.
    EXPECT_FALSE(Groups.Info(QStringLiteral("Note")).IsGrouped);
    EXPECT_FALSE(Groups.Info(QStringLiteral("Name")).IsGrouped);
    EXPECT_FALSE(Groups.Info(QString()).IsGrouped);

    // New definitions replace the old ones whole.
    Define("[5::Solo::::::::0]\nName=M\n");
    EXPECT_EQ(Told, 2);
    EXPECT_FALSE(Groups.Info(QStringLiteral("City")).IsGrouped);
    EXPECT_EQ(Groups.Info(QStringLiteral("Name")).GroupID, 5);
    TStringList List;
    // GroupList returns how many groups it lists; only Solo is left.
    EXPECT_EQ(Groups.GroupList(&List), 1);

    // A group written back replaces its old definition and is read at once.
    TStringList Fields;
    Fields.SetText(QStringLiteral("Mail\nName"));
    Groups.SetSettings(5, QStringLiteral("Reach"), QString(), clNone, clRed, true, &Fields);
    EXPECT_EQ(Told, 3);
    // SetSettings with an existing ID replaces that group rather than adding one, so the count
    // stays one.
    EXPECT_EQ(Groups.GroupList(&List), 1);
    // The first field of the list written back becomes the master.
    EXPECT_TRUE(Groups.Info(QStringLiteral("Mail")).IsMaster);
    EXPECT_EQ(Groups.Info(QStringLiteral("Name")).GroupTitle, QStringLiteral("Reach"));
    EXPECT_TRUE(Groups.Info(QStringLiteral("Name")).GroupLocked);
}

TEST_F(GridGroupsTest, MembersFollowTheirMasterAndCollapseWithIt)
{
    const struct {
        QStringList Before;
        QStringList After;
    } Cases[] = {
        {{"Id", "Zip", "Name", "Street", "City", "Mail", "Phone"},
         {"Id", "Name", "Street", "Zip", "City", "Phone", "Mail"}},
        {{"Mail", "City", "Street", "Name", "Zip", "-Phone"},
         {"Street", "City", "Zip", "Name", "-Phone", "-Mail"}},
        {{"Name", "Id"}, {"Name", "Id"}},
    };
    for (const auto& C : Cases) {
        TColumnRow Row(C.Before);
        // Members move beside their master in the order they had in the row, and a hidden master
        // hides its members too, as Mail goes with -Phone in the second case; a row without
        // grouped columns stays as it was.
        Groups.Arrange(Row);
        EXPECT_EQ(Row.Names(), C.After) << C.Before.join(u',').toStdString();
    }

    TColumnRow Row({"Id", "Street", "Zip", "-City", "Phone", "Mail"});
    // With City hidden but Zip shown, the group of Street still counts as expanded.
    EXPECT_TRUE(Groups.MasterIn(Row, 1, true));
    EXPECT_FALSE(Groups.MasterIn(Row, 2, true)); // a member is no master
    // Collapsing hides Zip and reports no newly shown column; City was already hidden.
    EXPECT_EQ(Groups.SetExpanded(Row, 1, false), std::vector<int> {});
    EXPECT_EQ(Row.Names(), QStringList({"Id", "Street", "-Zip", "-City", "Phone", "Mail"}));
    EXPECT_TRUE(Groups.MasterIn(Row, 1, false));
    // With true the index counts visible columns only: Id, Street, Phone, Mail, so place 2 is
    // Phone of group 2.
    EXPECT_EQ(Groups.ColumnInfo(Row, 2, true).GroupID, 2); // past the hidden members
    // Expanding shows both members and returns their places, Zip at 2 and City at 3, including
    // City that was hidden before the collapse.
    EXPECT_EQ(Groups.SetExpanded(Row, 1, true), (std::vector<int> {2, 3}));
    // -1 names no column, so nothing changes and nothing is returned.
    EXPECT_EQ(Groups.SetExpanded(Row, -1, true), std::vector<int> {});
    EXPECT_TRUE(Groups.MasterIn(Row, 1, true));
}

TEST_F(GridGroupsTest, AMovedMasterTakesItsMembersAlong)
{
    // The master came from place 1 to place 4 (rightwards) and from 2 to 0 (leftwards).
    TColumnRow Right({"Id", "Zip", "City", "Name", "Street", "Phone", "Mail"});
    // Street now stands at 4; its members Zip and City, left behind at 1 and 2, are gathered right
    // after it, and Name shifts left.
    Groups.FollowMaster(Right, 1, 4);
    EXPECT_EQ(Right.Names(), QStringList({"Id", "Name", "Street", "Zip", "City", "Phone", "Mail"}));
    TColumnRow Left({"Street", "Id", "Name", "Zip", "City", "Phone"});
    // Moving left, the members come right after Street at places 1 and 2, and Id and Name move
    // behind them.
    Groups.FollowMaster(Left, 2, 0);
    EXPECT_EQ(Left.Names(), QStringList({"Street", "Zip", "City", "Id", "Name", "Phone"}));
    // A moved member or an ungrouped column moves alone.
    TColumnRow Alone({"Zip", "Id", "Street", "City"});
    // Zip at 0 is a member of group 1, so moving it pulls neither its master nor the other member.
    Groups.FollowMaster(Alone, 3, 0);
    EXPECT_EQ(Alone.Names(), QStringList({"Zip", "Id", "Street", "City"}));
}

TEST_F(GridGroupsTest, DropsKeepGroupsWhole)
{
    const QStringList Row {"Id", "Street", "Zip", "-City", "Phone", "Mail", "Name"};
    const struct {
        const char* What;
        int Origin, Destination;
        bool Allowed;
        int Landed;
    } Cases[] = {
        {"an ungrouped column before a master", 0, 3, true, 3},
        {"an ungrouped column into a group", 6, 2, false, 2},
        {"an ungrouped column after the last group", 0, 5, true, 5},
        {"a member within its group", 2, 1, false, 1},
        {"a member behind its hidden neighbour", 2, 3, true, 3},
        {"a member out of its group", 2, 6, false, 6},
        {"a master right, past its hidden member", 1, 2, false, 3},
        {"a master into another group", 1, 4, false, 4},
        {"a master behind another group", 1, 5, true, 5},
        {"a master to the end", 4, 6, true, 6},
        {"a member into another group", 5, 2, false, 2},
    };
    for (const auto& C : Cases) {
        // Each case gets a fresh row; it is const, so DropAllowed only reads it.
        const TColumnRow Columns(Row);
        // DropAllowed may shift the destination: dropping master Street at 2 lands at 3, past the
        // hidden City, and is refused.
        int Destination = C.Destination;
        EXPECT_EQ(Groups.DropAllowed(Columns, C.Origin, Destination), C.Allowed) << C.What;
        EXPECT_EQ(Destination, C.Landed) << C.What;
    }
}

} // namespace
