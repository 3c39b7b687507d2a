// Column widths by rule on fixed-width text measuring, the row layout, the date picker of date cells and the
// place of the current record among the rows.
#include "GridFixture.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/ComCtrls.h"
#include "support/CalendarKeys.h"

#include <QDateTimeEdit>
#include <set>

namespace {

class vDBGridWidthsTest : public TGridFixture {
protected:
    // Records 1..Rows: Code "C<n>", Name of n % 7 + 1 letters "x", Note empty but in the last record.
    void OpenRows(int Rows, int Width = 500)
    {
        Open(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Code VARCHAR(10), Name VARCHAR(40), "
                            "Note VARCHAR(40))"),
             QStringLiteral("INSERT INTO Items WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < %1) SELECT i, 'C' || i, substr('xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx', 1, "
                            "i % 7 + 1), CASE WHEN i = %1 THEN 'only here' ELSE '' END FROM n")
                 .arg(Rows),
             Width, 300);
    }
    std::vector<int> Widths() const
    {
        std::vector<int> W;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            W.push_back(Grid->Columns()->Items(i)->Width());
        return W;
    }
    void SetWidths(std::initializer_list<int> W)
    {
        int i = 0;
        for (int V : W)
            Grid->Columns()->Items(i++)->SetWidth(V);
    }
};

int SortMark()
{
    return GlobalGlyphs.SortWidth(1.0) + 2;
}

} // namespace

TEST_F(vDBGridWidthsTest, TheSharingRulesFillTheWindow)
{
    OpenRows(5);
    // Three columns of 100, 100 and 200 share 500 less the scroll bar (17), 2, the indicator (11), three
    // column lines and a 3D border (4): 463.
    Grid->Columns()->Items(3)->SetVisible(false);
    struct {
        TColumnWidth Rule;
        const char* Fixed;
        std::vector<int> Expected;
    } const Cases[] = {
        {cwSameWidth, "", {154, 154, 154}},
        {cwAutoWidth, "", {115, 115, 230}},
        // A fixed column keeps its width; the others share what it leaves.
        {cwSameWidth, "Code", {182, 100, 182}},
        {cwAutoWidth, "Code", {121, 100, 241}},
        // Nothing to share: every width stays.
        {cwAutoWidth, "Id\nCode\nName", {100, 100, 200}},
    };
    for (const auto& C : Cases) {
        SetWidths({100, 100, 200});
        Grid->FieldsFixedColumnWidth()->SetText(QString::fromLatin1(C.Fixed));
        Grid->SetColumnWidth(C.Rule, 0);
        const std::vector<int> W = Widths();
        EXPECT_EQ(std::vector<int>(W.begin(), W.begin() + 3), C.Expected) << C.Rule << " " << C.Fixed;
        // The grid shows the columns that wide.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Grid->ColWidths(i + 1), W[static_cast<size_t>(i)]);
    }

    // The stored rule: cwAutoWidth stays and is applied again when the grid is resized.
    Grid->FieldsFixedColumnWidth()->Clear();
    SetWidths({100, 100, 200});
    Grid->SetColumnWidth(cwAutoWidth);
    EXPECT_EQ(Grid->ColumnWidth(), cwAutoWidth);
    Grid->SetWidth(700);
    QApplication::processEvents();
    const std::vector<int> W = Widths();
    EXPECT_NEAR(W[0] + W[1] + W[2], 700 - 17 - 2 - 11 - 3 - 4, 6);
    EXPECT_NEAR(W[2], 2 * W[0], 1);

    // No room at all: the widths stay rather than shrink to nothing.
    SetWidths({100, 100, 200});
    Grid->SetWidth(20);
    Grid->SetColumnWidth(cwSameWidth, 0);
    const std::vector<int> Kept = Widths();
    EXPECT_EQ(std::vector<int>(Kept.begin(), Kept.begin() + 3), (std::vector<int>{100, 100, 200}));
}

TEST_F(vDBGridWidthsTest, TheDataRulesMeasureValuesAndTitles)
{
    OpenRows(30, 1000);
    Grid->Columns()->Items(3)->Title()->SetCaption(QStringLiteral("A rather long note title"));
    const int Position = Table->RecNo();
    // Values: Id up to "30" (2 chars), Code up to "C30" (3), Name up to 7 letters, Note "only here" (9); each
    // is 7 pixels a character plus 8, at least 40 and at most 200.
    auto Clamp = [](int W) { return std::clamp(W, 40, 200); };
    // Titles "Id", "Code", "Name" and the long one, each plus 2 and the room of a sort mark.
    const int Label[] = {Clamp(2 * 7 + 2 + SortMark()), Clamp(4 * 7 + 2 + SortMark()),
                         Clamp(4 * 7 + 2 + SortMark()), Clamp(24 * 7 + 2 + SortMark())};
    const int Data[] = {Clamp(2 * 7 + 8), Clamp(3 * 7 + 8), Clamp(7 * 7 + 8), Clamp(9 * 7 + 8)};
    struct {
        TColumnWidth Rule;
        std::vector<int> Expected;
        TColumnWidth Stored;
    } const Cases[] = {
        {cwDataWidth, {40, 40, 57, 71}, cwNone},
        {cwLabelWidth, {Label[0], Label[1], Label[2], Label[3]}, cwLabelWidth},
        {cwDataLabelWidth,
         {std::max(Label[0], Data[0]), std::max(Label[1], Data[1]), std::max(Label[2], Data[2]),
          std::max(Label[3], Data[3])},
         cwNone},
    };
    for (const auto& C : Cases) {
        SetWidths({300, 300, 300, 300});
        Grid->SetColumnWidth(C.Rule);
        EXPECT_EQ(Widths(), C.Expected) << C.Rule;
        EXPECT_EQ(Grid->ColumnWidth(), C.Stored) << C.Rule;
    }
    EXPECT_EQ(Table->RecNo(), Position);

    // More than four columns: none wider than a quarter of the grid.
    Grid->Columns()->Add()->SetFieldName(QStringLiteral("Note"));
    Grid->SetWidth(400);
    Grid->SetColumnWidth(cwDataLabelWidth, 0);
    for (int W : Widths())
        EXPECT_LE(W, 100);
}

TEST_F(vDBGridWidthsTest, MeasuringReadsAtMostTheAllowedRecordsAndKeepsThePosition)
{
    // 2002 records: the note of the last one is beyond the 2001 the rules may read.
    OpenRows(2002);
    std::set<int> Read;
    Table->FieldByName(QStringLiteral("Note"))->OnGetText = [&](TField* F, QString& Text, bool) {
        Read.insert(F->DataSet()->RecNo());
        Text = F->AsString();
    };
    Table->MoveBy(40);
    Grid->SetFocus();
    const int RecNo = Table->RecNo();
    const int Row = Grid->Row();
    const int Top = RecNo - Grid->DataLink()->ActiveRecord();
    int Scrolls = 0;
    Table->AfterScroll = [&](TDataSet*) { ++Scrolls; };

    Grid->SetColumnWidth(cwHideEmptyCol);
    EXPECT_FALSE(Grid->Columns()->Items(3)->Visible());
    EXPECT_TRUE(Grid->Columns()->Items(2)->Visible());
    EXPECT_EQ(Read.size(), 2001u);
    EXPECT_EQ(*Read.rbegin(), 2001);
    EXPECT_EQ(Table->RecNo(), RecNo);
    EXPECT_EQ(Grid->Row(), Row);
    EXPECT_EQ(Table->RecNo() - Grid->DataLink()->ActiveRecord(), Top);
    EXPECT_EQ(Scrolls, 0);

    // A column wider than 8000 is cut to 8000 before any rule runs.
    Grid->Columns()->Items(1)->SetWidth(9000);
    Grid->SetColumnWidth(cwHideEmptyCol, 0);
    EXPECT_EQ(Grid->Columns()->Items(1)->Width(), 8000);
}

// Hiding empty columns hides none that holds values, whether they show as text or as a memo or picture glyph.
TEST_F(vDBGridWidthsTest, ColumnsThatHoldValuesStayWhateverTheyShow)
{
    Open(QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Memo TEXT, Blank TEXT, Photo BLOB, "
                        "NoPhoto BLOB, Name VARCHAR(10), NoName VARCHAR(10))"),
         QStringLiteral("INSERT INTO Notes VALUES (1, NULL, '', NULL, NULL, NULL, ''), "
                        "(2, 'a memo', NULL, x'00', NULL, 'Ann', NULL)"));
    Grid->FieldsAsGraphics()->Add(QStringLiteral("Photo"));
    Grid->FieldsAsGraphics()->Add(QStringLiteral("NoPhoto"));
    for (const TOptionsBlobType Memo : {obtGlyph, obtContent}) {
        Grid->OptionsEx2()->Editors()->SetMemo(Memo);
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Items(i)->SetVisible(true);
        Grid->SetColumnWidth(cwHideEmptyCol);
        QStringList Shown;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            if (Grid->Columns()->Items(i)->Visible())
                Shown << Grid->Columns()->Items(i)->FieldName();
        EXPECT_EQ(Shown.join(u','), QStringLiteral("Id,Memo,Photo,Name")) << Memo;
    }
}

TEST_F(vDBGridWidthsTest, RowsHoldTheirLinesOfText)
{
    OpenRows(50);
    struct {
        int Lines;
        int FixHeight;
        int Expected;
    } const Cases[] = {
        {1, 0, 13 + 3 + 1},
        {2, 0, 2 * 13 + 3 + 1},
        {3, 40, 40},
    };
    for (const auto& C : Cases) {
        Grid->SetRowLines(C.Lines);
        Grid->SetRowFixHeight(C.FixHeight);
        EXPECT_EQ(Grid->DefaultRowHeight(), C.Expected) << C.Lines;
        // As many rows as fit below the title.
        const int Fit = (Grid->ClientRect().Height() - Grid->RowHeights(0) - 1) / (C.Expected + 1);
        EXPECT_NEAR(Grid->RowCount() - 1, Fit, 1) << C.Lines;
    }
    Grid->SetTitleLines(2);
    EXPECT_EQ(Grid->RowHeights(0), 2 * 13 + 4);
}

TEST_F(vDBGridWidthsTest, TheRowOfTheCurrentRecordSurvivesRefreshSortAndFilter)
{
    OpenRows(200);
    TvDBGridDataSetSorter Sorter(&Form);
    Grid->SetSorter(&Sorter);
    // The current record on the sixth row of a window that starts at record 31.
    Table->MoveBy(40);
    for (int i = 0; i < 5; ++i)
        Press(Qt::Key_Up);
    const int Row = Grid->Row();
    const QString Code = Table->FieldByName(QStringLiteral("Code"))->AsString();
    auto Check = [&](const char* What) {
        EXPECT_EQ(Table->FieldByName(QStringLiteral("Code"))->AsString(), Code) << What;
        EXPECT_EQ(Grid->Row(), Row) << What;
    };

    Grid->KeepRowPosition([&] { Table->Refresh(); });
    Check("refresh");

    ClickTitle(QStringLiteral("Code"));
    Check("sort");
    ClickTitle(QStringLiteral("Code"));
    Check("reverse sort");

    Grid->KeepRowPosition([&] {
        Table->SetFilter(QStringLiteral("Id > 3"));
        Table->SetFiltered(true);
    });
    Check("filter");

    // Another record current since: nothing is moved.
    Grid->SaveRowPos(false);
    Table->First();
    Grid->RestoreRowPos();
    EXPECT_EQ(Table->RecNo(), 1);
}

TEST_F(vDBGridWidthsTest, ScrollingTheRowsKeepsTheCurrentRecord)
{
    OpenRows(100);
    const int Visible = Grid->DataLink()->BufferCount();
    Table->MoveBy(50);
    const QString Code = Table->FieldByName(QStringLiteral("Code"))->AsString();
    const int Top = Table->RecNo() - Grid->DataLink()->ActiveRecord();
    EXPECT_EQ(Grid->ScrollData(0), 0);
    EXPECT_EQ(Grid->ScrollData(2), 2);
    EXPECT_EQ(Table->RecNo() - Grid->DataLink()->ActiveRecord(), Top + 2);
    // The current record stays in view: from the third row from the bottom, two rows up at most.
    EXPECT_EQ(Grid->ScrollData(-3), -2);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Code"))->AsString(), Code);
    // On the last page nothing scrolls further down.
    Table->Last();
    Table->MoveBy(-2);
    EXPECT_EQ(Grid->ScrollData(3), 0);
    EXPECT_EQ(Table->RecNo(), 98);
    EXPECT_EQ(Table->RecNo() - Grid->DataLink()->ActiveRecord(), 100 - Visible + 1);
}

namespace {

class vDBGridPickerTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Events (Id INTEGER PRIMARY KEY, Num DOUBLE, Stamp DATETIME, Made DATE)"),
             QStringLiteral("INSERT INTO Events VALUES (1, 45000, '2024-01-02 14:30:00', NULL)"));
        Grid->FieldsAsDate()->Add(QStringLiteral("Num"));
        Grid->OptionsEx2()->Editors()->SetDateTimePicker(true);
    }
    // Opens the picker of a field's cell by a click on the editor's button; returns the picker's edit.
    QDateTimeEdit* OpenPicker(const char* Field)
    {
        Grid->SetSelectedField(Table->FieldByName(QString::fromLatin1(Field)));
        Press(Qt::Key_F2);
        auto* E = dynamic_cast<TInplaceEditList*>(Grid->InplaceEditor());
        EXPECT_TRUE(E && E->EditStyle() == esEllipsis) << Field;
        if (!E || E->EditStyle() != esEllipsis)
            return nullptr;
        const QPoint At = ToQRect(E->ButtonRect()).center();
        QWidget* Button = E->Widget()->childAt(At);
        QTest::mouseClick(Button ? Button : E->Widget(), Qt::LeftButton, {},
                          Button ? Button->mapFrom(E->Widget(), At) : At);
        return Grid->Widget()->findChild<QDateTimeEdit*>();
    }
};

} // namespace

TEST_F(vDBGridPickerTest, DateCellsAreEditedWithThePicker)
{
    // A date kept as a number takes the whole day picked.
    QDateTimeEdit* Picker = OpenPicker("Num");
    ASSERT_NE(Picker, nullptr);
    EXPECT_TRUE(Picker->isVisible());
    EXPECT_EQ(Picker->date(), QDate(2023, 3, 15)); // 45000
    Picker->setDateTime(QDateTime(QDate(2024, 5, 17), QTime(14, 30)));
    EXPECT_DOUBLE_EQ(Table->FieldByName(QStringLiteral("Num"))->AsFloat(), 45429);
    // Closing the calendar hides the picker and gives the focus back.
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : Picker, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Picker->isVisible());
    Table->Post();

    // A date with a time keeps its time of day.
    Picker = OpenPicker("Stamp");
    ASSERT_NE(Picker, nullptr);
    Picker->setDate(QDate(2024, 5, 17));
    EXPECT_EQ(DateTimeToQDateTime(Table->FieldByName(QStringLiteral("Stamp"))->AsDateTime()),
              QDateTime(QDate(2024, 5, 17), QTime(14, 30)));
    Table->Cancel();

    // An empty date opens on today; a read-only column opens nothing.
    Picker = OpenPicker("Made");
    ASSERT_NE(Picker, nullptr);
    EXPECT_EQ(Picker->date(), QDate::currentDate());
    Table->Cancel();
    Column(QStringLiteral("Made"))->SetReadOnly(true);
    Grid->SetSelectedField(Table->FieldByName(QStringLiteral("Made")));
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(vDBGridPickerTest, ACalendarClosedWithoutAChoiceLeavesTheDateAsItWas)
{
    // Opens the empty date's calendar and moves a week on in it, as the user does with the keys.
    const auto OpenAndMove = [this] {
        EXPECT_NE(OpenPicker("Made"), nullptr);
        return CalendarWeekOn();
    };
    TField* Made = Table->FieldByName(QStringLiteral("Made"));
    QWidget* Keys = OpenAndMove();
    ASSERT_NE(Keys, nullptr);
    EXPECT_FALSE(Made->IsNull());
    QTest::keyClick(Keys, Qt::Key_Escape);
    EXPECT_TRUE(Made->IsNull());
    Table->Post();
    EXPECT_TRUE(Made->IsNull());

    Keys = OpenAndMove();
    ASSERT_NE(Keys, nullptr);
    QTest::keyClick(Keys, Qt::Key_Return);
    EXPECT_EQ(Made->AsDateTime(), Date() + 7);
}
