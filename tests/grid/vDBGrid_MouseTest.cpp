// The mouse side of the library grid, driven by QTest mouse events only: links, check boxes, the title marker and
// fixed-column buttons, the footer, the group button, double clicks on title borders and the hints.
#include "GridFixture.h"

#include "platform/shell/ShellService.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

class vDBGrid_MouseTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Links (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Link VARCHAR(60), "
                            "Done VARCHAR(1))"),
             QStringLiteral("INSERT INTO Links VALUES (1, 'A name far too long for its column', 'x', 'Y'), "
                            "(2, 'Bo', 'y', 'N')"),
             600, 200);
        Column(QStringLiteral("Id"))->SetWidth(40);
        Column(QStringLiteral("Name"))->SetWidth(100);
        Column(QStringLiteral("Link"))->SetWidth(300);
        Column(QStringLiteral("Done"))->SetWidth(60);
        Grid->Fields_SetBoolValues(QStringLiteral("Done"), QStringLiteral("Y;N"));
    }

    void SetLink(const QString& Text)
    {
        Table->Edit();
        Table->FieldByName(QStringLiteral("Link"))->SetAsString(Text);
        Table->Post();
    }
    // A click on the start of the text of a link cell, after moving there as a user does.
    void ClickLinkText(int Row)
    {
        const TRect R = Grid->CellRect(RawCol(QStringLiteral("Link")), Row);
        const QPoint At(R.Left + 6, (R.Top + R.Bottom) / 2 + 1);
        QTest::mouseMove(View(), At);
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At);
    }
    // The hint shown at the centre of cell (C, R).
    QString HintAt(int C, int R)
    {
        const QPoint At = Center(C, R);
        QToolTip::hideText();
        for (int I = 0; I < 100 && QToolTip::isVisible(); ++I)
            QTest::qWait(10);
        QTest::mouseMove(View(), At);
        QHelpEvent Help(QEvent::ToolTip, At, View()->mapToGlobal(At));
        QApplication::sendEvent(View(), &Help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(vDBGrid_MouseTest, LinksOpenOnlyAsWebOrMailAddresses)
{
    TRecordingShellService Shell;
    // Click after click on one place, each a click of its own and never a double click.
    const TNoDoubleClicks Apart;
    // A click on the current cell of an editable grid opens its editor: links are read.
    Grid->SetOptions(Grid->Options() & ~TDBGridOptions(dgEditing));
    struct {
        TvLinkType Type;
        const char* Text;
        const char* Opened; // nullptr: nothing opens
    } const Cases[] = {
        {ltHTTP, "www.a.example", "http://www.a.example"},
        {ltHTTP, "http://b.example/x", "http://b.example/x"},
        {ltHTTP, "HTTPS://c.example", "HTTPS://c.example"},
        // A text naming a program or a file is never handed over as such.
        {ltHTTP, "file:///usr/bin/xterm", "http://file:///usr/bin/xterm"},
        {ltHTTP, "/usr/bin/xterm", "http:///usr/bin/xterm"},
        // A text that holds the link's scheme is an address of its own, and not one of the web.
        {ltHTTP, "file:///bin/sh?http://", nullptr},
        {ltMailTo, "x:mailto:ann@d.example", nullptr},
        {ltMailTo, "ann@d.example", "mailto:ann@d.example"},
        {ltMailTo, "mailto:bob@d.example", "mailto:bob@d.example"},
        {ltMailTo, "http://e.example", "mailto:http://e.example"},
        {ltHTTP, "", nullptr},
    };
    for (const auto& C : Cases) {
        Grid->Fields_SetLinkType(QStringLiteral("Link"), C.Type);
        SetLink(QString::fromLatin1(C.Text));
        const size_t Before = Shell.Requests().size();
        ClickLinkText(1);
        if (!C.Opened) {
            EXPECT_EQ(Shell.Requests().size(), Before) << C.Text;
            continue;
        }
        ASSERT_EQ(Shell.Requests().size(), Before + 1) << C.Text;
        EXPECT_EQ(Shell.Requests().back().Action, TRecordingShellService::saOpen);
        EXPECT_EQ(Shell.Requests().back().Target, QString::fromLatin1(C.Opened)) << C.Text;
    }

    // A click beside the text opens nothing; a link of the application's own goes to its event.
    SetLink(QStringLiteral("short"));
    const size_t Before = Shell.Requests().size();
    const TRect R = Grid->CellRect(RawCol(QStringLiteral("Link")), 1);
    QTest::mouseMove(View(), QPoint(R.Right - 10, (R.Top + R.Bottom) / 2));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 10, (R.Top + R.Bottom) / 2));
    EXPECT_EQ(Shell.Requests().size(), Before);
    Grid->Fields_SetLinkType(QStringLiteral("Link"), ltUserDefined);
    QVariant Clicked;
    Grid->OnLinkClick = [&](TObject*, TDataSet*, TColumn*, TField*, const QVariant& Value) { Clicked = Value; };
    ClickLinkText(1);
    EXPECT_EQ(Clicked.toString(), QStringLiteral("short"));
    EXPECT_EQ(Shell.Requests().size(), Before);
}

TEST_F(vDBGrid_MouseTest, CheckBoxesToggleByOneClickOrByDoubleClick)
{
    const QPoint Done = Center(RawCol(QStringLiteral("Done")), 2);
    auto Value = [&] { return Values(QStringLiteral("Done"), 2).value(1); };
    Grid->OptionsEx2()->Editors()->SetBoolOneClickChange(true);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Done);
    Table->CheckBrowseMode();
    EXPECT_EQ(Value(), QStringLiteral("Y"));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Done);
    Table->CheckBrowseMode();
    EXPECT_EQ(Value(), QStringLiteral("N"));

    Grid->OptionsEx2()->Editors()->SetBoolOneClickChange(false);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Done);
    Table->CheckBrowseMode();
    EXPECT_EQ(Value(), QStringLiteral("N"));
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, Done);
    Table->CheckBrowseMode();
    EXPECT_EQ(Value(), QStringLiteral("Y"));
}

TEST_F(vDBGrid_MouseTest, TheTitleMarkerTheFixedColumnAndTheFooterTellTheirClicks)
{
    int TitleEx = 0, FixCol = 0;
    Grid->OnTitleExClick = [&](TObject*) { ++TitleEx; };
    Grid->OnFixColClick = [&](TObject*) { ++FixCol; };
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Center(0, 0));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Center(0, 2));
    EXPECT_EQ(TitleEx, 1);
    EXPECT_EQ(FixCol, 1);
    // Pressed on one cell and released on another: no click.
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, Center(0, 1));
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, Center(0, 2));
    EXPECT_EQ(FixCol, 1);
    Grid->OptionsEx2()->FixedCell()->SetFixedColBtn(false);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Center(0, 2));
    EXPECT_EQ(FixCol, 1);

    Grid->FooterRow()->SetFooterVisible(true);
    int FooterCol = -1;
    TColumn* FooterColumn = nullptr;
    Grid->OnFooterCellClick = [&](TObject*, int ACol, TColumn* C) {
        FooterCol = ACol;
        FooterColumn = C;
    };
    const TRect Footer = Grid->FooterRow()->FooterCellRect(RawCol(QStringLiteral("Name")));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((Footer.Left + Footer.Right) / 2, (Footer.Top + Footer.Bottom) / 2));
    EXPECT_EQ(FooterCol, RawCol(QStringLiteral("Name")));
    EXPECT_EQ(FooterColumn, Column(QStringLiteral("Name")));
}

TEST_F(vDBGrid_MouseTest, ADoubleClickOnATitleBorderSizesTheColumnLeftOfIt)
{
    Grid->SetColumnWidthAfterDblClick(cwLabelWidth);
    const int Name = RawCol(QStringLiteral("Name"));
    const TRect R = Grid->CellRect(Name, 0);
    const int Y = (R.Top + R.Bottom) / 2;
    // The left border of Link's title belongs to Name.
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(R.Right + 2, Y));
    EXPECT_LT(Column(QStringLiteral("Name"))->Width(), 100);
    EXPECT_EQ(Column(QStringLiteral("Link"))->Width(), 300);
    // A double click in the middle of a title sizes nothing and sorts nothing.
    const int Before = Column(QStringLiteral("Link"))->Width();
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, Center(RawCol(QStringLiteral("Link")), 0));
    EXPECT_EQ(Column(QStringLiteral("Link"))->Width(), Before);
}

TEST_F(vDBGrid_MouseTest, TheFilterStripOpensTheBarAndTheMarkersStripClearsEveryFilter)
{
    TOptionsFilters* Filters = Grid->OptionsEx2()->Filters();
    Filters->SetTextBar(true);
    const int Name = RawCol(QStringLiteral("Name"));
    TRect Strip;
    Grid->GetFilterBarRect(Grid->CellRect(Name, 0), true, Strip);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, ToQRect(Strip).center());
    EXPECT_EQ(FilterBarOn(), QStringLiteral("Name"));
    EXPECT_TRUE(Grid->SortFieldName().isEmpty()) << "a click on the strip does not sort";

    LeaveInFilterBar(QStringLiteral("Name"), QStringLiteral("Bo"));
    TRect Reset;
    Grid->GetFilterBarRect(Grid->CellRect(0, 0), false, Reset);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, ToQRect(Reset).center());
    EXPECT_EQ(FilterBarOn(), QString());
    EXPECT_EQ(TextInFilterBar(QStringLiteral("Name")), QString());
}

TEST_F(vDBGrid_MouseTest, HintsShowTitlesThatDoNotFitAndLongCellTexts)
{
    Grid->SetShowHint(true);
    Column(QStringLiteral("Name"))->Title()->SetCaption(QStringLiteral("A caption wider than the column"));
    const int Name = RawCol(QStringLiteral("Name"));
    const int Link = RawCol(QStringLiteral("Link"));
    EXPECT_EQ(HintAt(Name, 0), QStringLiteral("A caption wider than the column"));
    EXPECT_EQ(HintAt(Link, 0), QString());
    Grid->Title_SetHint(QStringLiteral("Link"), QStringLiteral("Where|to go"));
    EXPECT_EQ(HintAt(Link, 0), QStringLiteral("Where\rto go"));
    EXPECT_EQ(HintAt(Name, 1), QStringLiteral("A name far too long for its column"));
    EXPECT_EQ(HintAt(Name, 2), QString());
    Grid->OnGetHintStringEx = [](TObject*, TColumn*, bool Title, bool, TStrings*, const QString& Cell, QString& Hint) {
        Hint = (Title ? QStringLiteral("title:") : QStringLiteral("cell:")) + Cell;
    };
    EXPECT_EQ(HintAt(Name, 2), QStringLiteral("cell:Bo"));
}

} // namespace
