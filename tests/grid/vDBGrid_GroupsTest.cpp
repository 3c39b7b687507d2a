// Column groups of the library grid: their definitions, the order they force, collapsing and expanding, and the
// group band of the titles on a recording canvas.
#include "GridFixture.h"

#include "base/vpictool.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/FormLoader.h"
#include "support/SaveShot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace {

const char* const AddressAndContact = "[1::Address::Navy::Blue::<<City>> <<Zip>>::0]\n"
                                      "Street=M\nCity=0\nZip=0\n"
                                      "[2::Contact::::::::1]\n"
                                      "Phone=M\nMail=0\n";

class vDBGrid_GroupsTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE People (Id INTEGER PRIMARY KEY, Zip VARCHAR(8), Name VARCHAR(20), "
                            "Street VARCHAR(30), City VARCHAR(20), Phone VARCHAR(16), Mail VARCHAR(30))"),
             QStringLiteral("INSERT INTO People VALUES (1, '10115', 'Alice', 'Main St 1', 'Berlin', '555-1', "
                            "'a@example.org'), (2, '80331', 'Bob', 'Hill Rd 2', 'Munich', '555-2', "
                            "'b@example.org')"),
             900, 200);
    }

    void Group()
    {
        TStringList L;
        L.SetText(QString::fromLatin1(AddressAndContact));
        Grid->SetFieldsGroups(&L);
        Grid->OptionsEx2()->Groups()->SetActive(true);
    }

    QStringList Order() const
    {
        QStringList L;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            L << Grid->Columns()->Items(i)->FieldName();
        return L;
    }
    TField* Field(const char* Name) const { return Table->FieldByName(QString::fromLatin1(Name)); }
    // The collapse button of the group band over a master's title, and the middle of the band.
    TRect CollapseButton(int GridCol, TPoint& Centre) const
    {
        TRect Box = Grid->CellRect(GridCol, 0);
        Grid->CollapseButtonRect(Box, Centre);
        return Box;
    }
};

TEST_F(vDBGrid_GroupsTest, DefinitionsAreReadPartByPart)
{
    struct {
        const char* Definition;
        bool Grouped;
        int Id;
        const char* Title;
        TColor FontColour;
        bool Locked;
    } const Cases[] = {
        {"1::Address::Navy::Blue::<<City>>::0", true, 1, "Address", clNavy, false},
        {"7::Plain::::::::1", true, 7, "Plain", clNone, true},
        {"0::Zero::::::::0", false, 0, "Zero", clNone, false},
        {"abc::Letters", false, -1, "Letters", clNone, false},
        {"3", true, 3, "", clNone, false},
    };
    for (const auto& C : Cases) {
        int Id = 0;
        QString Title, Content;
        TColor Font = 0, Line = 0;
        bool Locked = false;
        EXPECT_EQ(Grid->Fields_GetGroupSettings(QString::fromLatin1(C.Definition), Id, Title, Content, Font, Line,
                                                Locked, nullptr),
                  C.Grouped)
            << C.Definition;
        EXPECT_EQ(Id, C.Id) << C.Definition;
        EXPECT_EQ(Title, QString::fromLatin1(C.Title)) << C.Definition;
        EXPECT_EQ(Font, C.FontColour) << C.Definition;
        EXPECT_EQ(Locked, C.Locked) << C.Definition;
    }

    // Written back: a title holding the separator keeps it apart, the master comes first in the list.
    Group();
    TStringList Fields;
    Fields.SetText(QStringLiteral("Name\nId"));
    const QString Def = Grid->Fields_SetGroupSettings(3, QStringLiteral("Who::What"), QString(), clRed, clNone,
                                                      false, &Fields);
    EXPECT_EQ(Def, QStringLiteral("3::Who: :What::Red::::::0"));
    EXPECT_EQ(Grid->Fields_GetGroupDefinition(3), Def);
    int Id = 0;
    QString Title, Content;
    TColor Font = 0, Line = 0;
    bool Locked = true;
    TStringList Back;
    EXPECT_TRUE(Grid->Fields_GetGroupSettings(Def, Id, Title, Content, Font, Line, Locked, &Back));
    EXPECT_EQ(Title, QStringLiteral("Who: :What"));
    EXPECT_EQ(Back.Text(), QStringLiteral("Name\r\nId\r\n"));
    TStringList Groups;
    EXPECT_EQ(Grid->Fields_GetGroupList(&Groups), 3);

    // A field of two sections belongs to the first.
    const TGroupInfo Info = Grid->GetFieldGroupInfo(Field("City"));
    EXPECT_TRUE(Info.IsGrouped);
    EXPECT_EQ(Info.GroupID, 1);
    EXPECT_FALSE(Info.IsMaster);
    EXPECT_EQ(Info.MasterField, Field("Street"));
    EXPECT_EQ(Info.GroupLineColor, clBlue);
    EXPECT_FALSE(Grid->GetFieldGroupInfo(nullptr).IsGrouped);
}

TEST_F(vDBGrid_GroupsTest, GroupsStandTogetherMasterFirst)
{
    // Zip stands before its master, City after Phone's group.
    Grid->Columns()->Items(1)->SetIndex(1);
    ASSERT_EQ(Order(), QStringList({"Id", "Zip", "Name", "Street", "City", "Phone", "Mail"}));
    Column(QStringLiteral("Mail"))->SetIndex(0);
    Group();
    EXPECT_EQ(Order(), QStringList({"Id", "Name", "Street", "Zip", "City", "Phone", "Mail"}));

    // A hidden master hides its members; showing it again does not show them.
    Grid->OptionsEx2()->Groups()->SetActive(false);
    Column(QStringLiteral("Phone"))->SetVisible(false);
    Grid->FixedGroupedCol(true, false);
    EXPECT_FALSE(Column(QStringLiteral("Mail"))->Visible());
    Column(QStringLiteral("Phone"))->SetVisible(true);
    EXPECT_FALSE(Column(QStringLiteral("Mail"))->Visible());
    EXPECT_TRUE(Grid->IsCollapsedGroupColumn(RawCol(QStringLiteral("Phone"))));
    EXPECT_TRUE(Grid->IsFieldGroupMasterVisible(Field("Mail")));
}

// A column moved by index or by dragging its title: the grid lays itself out again with its own title band, row
// heights, groups and footer, not with the plain heights of the data grid underneath.
TEST_F(vDBGrid_GroupsTest, MovedColumnsKeepTheTitleBandRowHeightsGroupsAndFooter)
{
    Group();
    Grid->SetTitleLines(2);
    Grid->SetRowLines(2);
    Grid->TitleLineText()->SetText(QStringLiteral("People"));
    Grid->FooterRow()->SetFooterVisible(true);
    const int TitleHeight = Grid->RowHeights(0);
    const int RowHeight = Grid->DefaultRowHeight();
    const TRect Footer = Grid->FooterRow()->FooterRect();
    ASSERT_EQ(RowHeight, 2 * TFixedTextMeasurer::LineHeight + 3 + Grid->GridLineWidth());
    ASSERT_GT(TitleHeight, 2 * TFixedTextMeasurer::LineHeight + Grid->OptionsEx2()->Groups()->GroupBandHeight());
    auto DragTitle = [this](const char* From, const char* Onto) {
        // On the caption, below the title line and the group band.
        auto Caption = [this](const char* Field) {
            const QRect R = ToQRect(Grid->CellRect(RawCol(QString::fromLatin1(Field)), 0));
            return QPoint(R.center().x(), R.bottom() - 4);
        };
        const QPoint A = Caption(From);
        const QPoint B = Caption(Onto);
        QTest::mousePress(View(), Qt::LeftButton, {}, A);
        for (const QPoint& P : {A + QPoint(B.x() > A.x() ? 12 : -12, 0), B}) {
            QMouseEvent Move(QEvent::MouseMove, QPointF(P), QPointF(View()->mapToGlobal(P)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(View(), &Move);
        }
        QTest::mouseRelease(View(), Qt::LeftButton, {}, B);
    };
    const struct {
        const char* Name;
        std::function<void()> Move;
        QStringList Order;
    } Cases[] = {
        {"by index", [&] { Column(QStringLiteral("Name"))->SetIndex(0); },
         {"Name", "Id", "Street", "Zip", "City", "Phone", "Mail"}},
        {"by dragging its title", [&] { DragTitle("Id", "Name"); },
         {"Id", "Name", "Street", "Zip", "City", "Phone", "Mail"}},
        {"a group's master by dragging its title", [&] { DragTitle("Street", "Name"); },
         {"Id", "Street", "Zip", "City", "Name", "Phone", "Mail"}},
        {"past the groups by index", [&] { Column(QStringLiteral("Name"))->SetIndex(6); },
         {"Id", "Street", "Zip", "City", "Phone", "Mail", "Name"}},
        {"a group's master dragged to the right", [&] { DragTitle("Street", "Name"); },
         {"Id", "Phone", "Mail", "Name", "Street", "Zip", "City"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Move();
        EXPECT_EQ(Order(), C.Order);
        EXPECT_EQ(Grid->RowHeights(0), TitleHeight);
        EXPECT_EQ(Grid->DefaultRowHeight(), RowHeight);
        EXPECT_EQ(Grid->RowHeights(1), RowHeight);
        EXPECT_EQ(Grid->FooterRow()->FooterRect(), Footer);
    }
}

TEST_F(vDBGrid_GroupsTest, CollapsingHidesMembersAndExpandingKeepsTheirWidths)
{
    Group();
    Column(QStringLiteral("City"))->SetWidth(77);
    Column(QStringLiteral("Zip"))->SetWidth(55);
    const int Street = RawCol(QStringLiteral("Street"));
    EXPECT_TRUE(Grid->IsExpandedGroupMaster(Street));
    EXPECT_TRUE(Grid->IsFieldGroupMasterExpanded(Field("Street")));

    Grid->CollapseGroup(Field("City")); // a member: nothing
    EXPECT_TRUE(Column(QStringLiteral("City"))->Visible());
    Grid->CollapseGroup(Field("Street"));
    EXPECT_FALSE(Column(QStringLiteral("City"))->Visible());
    EXPECT_FALSE(Column(QStringLiteral("Zip"))->Visible());
    EXPECT_TRUE(Grid->IsCollapsedGroupColumn(Street));
    QString Text;
    Table->First();
    ASSERT_TRUE(Grid->GroupContentText(Field("Street"), Text));
    EXPECT_EQ(Text, QStringLiteral("Berlin 10115"));

    Grid->ExpandAll();
    EXPECT_EQ(Column(QStringLiteral("City"))->Width(), 77);
    EXPECT_EQ(Column(QStringLiteral("Zip"))->Width(), 55);
    EXPECT_FALSE(Grid->GroupContentText(Field("Street"), Text));
    Grid->CollapseAll();
    EXPECT_FALSE(Column(QStringLiteral("Mail"))->Visible());
    EXPECT_TRUE(Column(QStringLiteral("Phone"))->Visible());
}

TEST_F(vDBGrid_GroupsTest, TheTitlesShowTheGroupBand)
{
    Group();
    const int Street = RawCol(QStringLiteral("Street"));
    const int City = RawCol(QStringLiteral("City"));
    const int Zip = RawCol(QStringLiteral("Zip"));
    std::vector<TCanvasRecord> R = Record();
    // The master: a boxed minus and a line on to its right edge; the members: the line, a tick, its end.
    TPoint Centre;
    const TRect Box = CollapseButton(Street, Centre);
    bool Boxed = false;
    for (const TCanvasRecord& Op : In(R, Grid->CellRect(Street, 0), "Rectangle"))
        Boxed = Boxed || (Op.Rect == Box && Op.Color == clBlue);
    EXPECT_TRUE(Boxed);
    auto Lines = [&](int Col) {
        int N = 0;
        for (const TCanvasRecord& Op : In(R, Grid->CellRect(Col, 0), "LineTo"))
            N += Op.Color == clBlue ? 1 : 0;
        return N;
    };
    EXPECT_EQ(Lines(Street), 2); // minus, line to the right
    EXPECT_EQ(Lines(City), 2);   // line across, tick
    EXPECT_EQ(Lines(Zip), 2);    // line to the centre, tick
    // The group's title font colour.
    for (const TCanvasRecord& Op : In(R, Grid->CellRect(City, 0), "TextRect"))
        EXPECT_EQ(Op.Color, clNavy);

    // Collapsed: a boxed plus, the group's title and the cells' template.
    Grid->CollapseGroup(Field("Street"));
    ASSERT_EQ(RawCol(QStringLiteral("Street")), Street) << Order().join(u',').toStdString();
    R = Record();
    EXPECT_EQ(Lines(Street), 2); // minus and plus, no line on
    EXPECT_EQ(Texts(R, Grid->CellRect(Street, 0)), QStringList {"Address"});
    EXPECT_EQ(Texts(R, Grid->CellRect(Street, 1)), QStringList {"Berlin 10115"});
    EXPECT_EQ(Texts(R, Grid->CellRect(Street, 2)), QStringList {"Munich 80331"});
}

// An expanded group's title runs along its whole band, over the titles of its members, and is cut with an ellipsis
// only where the band ends, not at its master's edge.
TEST_F(vDBGrid_GroupsTest, TheGroupTitleRunsAlongTheWholeBand)
{
    Group();
    const int Street = RawCol(QStringLiteral("Street"));
    const int Next = Street + 1;
    const int Last = Street + 2;
    const auto BandTexts = [&](int Col, const std::vector<TCanvasRecord>& R) {
        QStringList L;
        for (const TCanvasRecord& Op : In(R, Grid->CellRect(Col, 0), "TextRect"))
            if (Op.Text == QStringLiteral("Address")
                || (Op.Text.endsWith(QStringLiteral("...")) && QStringLiteral("Address").startsWith(Op.Text.chopped(3))))
                L << Op.Text;
        return L;
    };
    // The master alone is narrower than the title; the band over the group is wide enough.
    Column(QStringLiteral("Street"))->SetWidth(30);
    for (const char* Member : {"City", "Zip"})
        Column(QString::fromLatin1(Member))->SetWidth(60);
    std::vector<TCanvasRecord> R = Record();
    EXPECT_EQ(BandTexts(Street, R), QStringList {"Address"});
    EXPECT_EQ(BandTexts(Next, R), QStringList {"Address"}) << "the title goes on over the next title";
    SaveShot(Paint(), QStringLiteral("grid-group-band"));

    // A band shorter than the title: cut at the band's end, with an ellipsis.
    for (const char* Member : {"City", "Zip"})
        Column(QString::fromLatin1(Member))->SetWidth(12);
    R = Record();
    SaveShot(Paint(), QStringLiteral("grid-group-band-cut"));
    const QStringList Cut = BandTexts(Street, R) + BandTexts(Next, R) + BandTexts(Last, R);
    ASSERT_FALSE(Cut.isEmpty());
    for (const QString& Text : Cut) {
        EXPECT_TRUE(Text.endsWith(QStringLiteral("..."))) << Text.toStdString();
        EXPECT_GT(Text.size(), 3) << "some of the title stays";
    }
}

TEST_F(vDBGrid_GroupsTest, AClickOnTheCollapseButtonTogglesTheGroup)
{
    Group();
    const int Street = RawCol(QStringLiteral("Street"));
    TPoint Centre;
    CollapseButton(Street, Centre);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(Centre.X, Centre.Y));
    EXPECT_FALSE(Column(QStringLiteral("City"))->Visible());
    EXPECT_TRUE(Grid->SortFieldName().isEmpty()); // the click did not sort
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(Centre.X, Centre.Y));
    EXPECT_TRUE(Column(QStringLiteral("City"))->Visible());
}

// The groups of a form description, their colours written as the class library's identifiers, apply to the
// columns a dataset brings when it opens after loading.
TEST(vDBGridGroupsLoading, GroupsOfAFormDescriptionStandTogetherWhenTheDataOpens)
{
    TForm F;
    ReadFormText(&F,
                 QStringLiteral("object F: TForm\n  object Grid: TvDBGrid\n"
                                "    OptionsEx2.Groups.Active = True\n"
                                "    FieldsGroups.Strings = (\n"
                                "      '[1::Address::clRed::clBlue::<<City>> <<Zip>>::0]'\n"
                                "      'Street=M'\n      'City=0'\n      'Zip=0')\n"
                                "  end\nend\n"),
                 QStringLiteral("grid"), TFormBindings());
    auto* G = qobject_cast<TvDBGrid*>(F.FindComponent(QStringLiteral("Grid")));
    ASSERT_NE(G, nullptr);
    PlaceGrid(G, &F, 800, 200);
    F.SetBounds(0, 0, 840, 260);
    TADOConnection* Conn = NewMemoryDatabase(&F);
    Conn->Execute(QStringLiteral("CREATE TABLE People (Id INTEGER PRIMARY KEY, Zip VARCHAR(8), Name VARCHAR(20), "
                                 "Street VARCHAR(30), City VARCHAR(20))"));
    Conn->Execute(QStringLiteral("INSERT INTO People VALUES (1, '10115', 'Alice', 'Main St 1', 'Berlin')"));
    TADOTable* Table = NewTableOf(Conn, QStringLiteral("People"));
    auto* Source = new TDataSource(&F);
    Source->SetDataSet(Table);
    G->SetDataSource(Source);
    Table->Open();
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    QStringList Order;
    for (int i = 0; i < G->Columns()->Count(); ++i)
        Order << G->Columns()->Items(i)->FieldName();
    EXPECT_EQ(Order.join(u','), QStringLiteral("Id,Name,Street,Zip,City"));
    // The band's line and the members' titles take the colours of the definition.
    TGridOnScreen On;
    On.Grid = G;
    On.Table = Table;
    const std::vector<TCanvasRecord> R = On.Record();
    const int City = On.RawCol(QStringLiteral("City"));
    bool BlueLine = false;
    for (const TCanvasRecord& Op : In(R, G->CellRect(City, 0), "LineTo"))
        BlueLine = BlueLine || Op.Color == clBlue;
    EXPECT_TRUE(BlueLine);
    const std::vector<TCanvasRecord> Title = In(R, G->CellRect(City, 0), "TextRect");
    ASSERT_FALSE(Title.empty());
    EXPECT_EQ(Title.back().Color, clRed);
    EXPECT_EQ(Title.back().Text, QStringLiteral("City"));
}

// An expanded group names itself in its band; collapsed, its master's title, cells, copies and hints show the
// group's title and the text made of the record, as painted.
TEST_F(vDBGrid_GroupsTest, WhatACollapsedGroupShowsIsWhatItCopiesAndHints)
{
    Group();
    const int Street = RawCol(QStringLiteral("Street"));
    TPoint Centre;
    const TRect Box = CollapseButton(Street, Centre);
    std::vector<TCanvasRecord> R = Record();
    QStringList InBand;
    for (const TCanvasRecord& Op : In(R, Grid->CellRect(Street, 0), "TextRect"))
        if (Op.Rect.Top < Box.Bottom && Op.Rect.Left >= Box.Right)
            InBand << Op.Text;
    EXPECT_EQ(InBand, QStringList {"Address"});
    SaveShot(Paint(), QStringLiteral("grid-group-band-expanded"));

    // Collapsed by its button.
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(Centre.X, Centre.Y));
    ASSERT_FALSE(Column(QStringLiteral("City"))->Visible());
    R = Record();
    EXPECT_EQ(Texts(R, Grid->CellRect(Street, 0)), QStringList {"Address"});
    EXPECT_EQ(Texts(R, Grid->CellRect(Street, 1)), QStringList {"Berlin 10115"});
    SaveShot(Paint(), QStringLiteral("grid-group-band-collapsed"));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Center(Street, 1));
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Berlin 10115"));
    Grid->CopyAllData(true, false);
    const QStringList Lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(Lines.size(), 2);
    EXPECT_TRUE(Lines[0].split(u'\t').contains(QStringLiteral("Address"))) << Lines[0].toStdString();
    EXPECT_TRUE(Lines[1].split(u'\t').contains(QStringLiteral("Berlin 10115"))) << Lines[1].toStdString();

    // The hint of a cell too narrow for its text is the text it shows.
    Grid->SetShowHint(true);
    Column(QStringLiteral("Street"))->SetWidth(50);
    const QPoint At = Center(Street, 2);
    QTest::mouseMove(View(), At);
    QHelpEvent Help(QEvent::ToolTip, At, View()->mapToGlobal(At));
    QApplication::sendEvent(View(), &Help);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QStringLiteral("Munich 80331"));
    QToolTip::hideText();
}

} // namespace
