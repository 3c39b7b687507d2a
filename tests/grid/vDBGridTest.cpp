// A real TvDBGrid on a table of generated records, driven by mouse and key events and checked on its state, on
// the records it paints and on the pixels of its cells.
#include "grid/vDBGrid.h"

#include "base/vtool.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "support/SaveShot.h"
#include "support/MemoryTables.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

constexpr int Records = 3000;

// The grid with its three reactions counted: what the option objects ask of it goes through these.
class TCountingGrid : public TvDBGrid {
public:
    using TvDBGrid::TvDBGrid;
    // Counts calls to Invalidate, so a test can tell a plain repaint from the other two reactions.
    int Invalidates = 0;
    // Counts calls to RefreshLayout.
    int Layouts = 0;
    // Counts calls to PaintFooter.
    int Footers = 0;
    // Counts first and then forwards to the base grid, so the grid still repaints as it would
    // without the counter.
    void Invalidate() override
    {
        ++Invalidates;
        TvDBGrid::Invalidate();
    }
    // Counts the layout and still runs the base layout. A layout may also invalidate on its own,
    // which is why the option test does not check Invalidates for layout cases.
    void RefreshLayout() override
    {
        ++Layouts;
        TvDBGrid::RefreshLayout();
    }
    void PaintFooter() override
    {
        ++Footers;
        TvDBGrid::PaintFooter();
    }
    // Zeroes all three counters at once. SetUp calls it after opening and showing, and the tests
    // call it before each setter, so only the reactions of the step under test are counted.
    void Reset() { Invalidates = Layouts = Footers = 0; }
};

// One call of the data-cell painting: the record the fields read and where the cursor stood meanwhile.
struct TDrawnCell {
    // The data column index the grid passes to OnDrawColumnCell: Id is 0 and Name is 1. Grid
    // column numbers are one higher because of the indicator column.
    int DataCol;
    TRect Rect;
    // The record number the table reported while this cell was drawn, so it names the record the
    // cell's fields read.
    int RecNo;
    // The dataset's cursor index at draw time. Paint compares it with the index taken before
    // painting, to prove that painting leaves the cursor alone.
    int Cursor;
};

// A shown form with a TvDBGrid on 3000 records: Id, Name ("Item <Id>"), Qty, Price, Made (a date), City,
// Code and Note, wider together than the grid.
class vDBGridTest : public ::testing::Test {
protected:
    // The order matters. The table is filled before it is opened, and the draw handler is set
    // before Open and Show, so the very first paint is already recorded in Drawn.
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Qty INTEGER, "
                                     "Price DOUBLE, Made DATE, City VARCHAR(20), Code VARCHAR(10), "
                                     "Note VARCHAR(30))"));
        // A recursive query makes 3000 rows in one statement. Qty is i*7 mod 100 (record 15 gives
        // 105 mod 100 = 5), Price is i*1.25, Made moves one day per record, and City cycles
        // through nine values by i mod 9.
        Conn->Execute(QStringLiteral(
                          "INSERT INTO Items WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < %1) SELECT i, 'Item ' || i, i * 7 % 100, i * 1.25, date('2024-01-01', '+' || i || "
                          "' days'), 'City ' || (i % 9), 'C' || i, 'note ' || i FROM n")
                          .arg(Records));
        // The fixture keeps this raw pointer in Table; the dataset is owned through Conn and the
        // Form.
        Table = NewTableOf(Conn, QStringLiteral("Items"));
        // Every scroll is counted. ScanDataset tests expect these counters to stay at zero while a
        // walk runs.
        Table->BeforeScroll = [this](TDataSet*) { ++BeforeScrolls; };
        Table->AfterScroll = [this](TDataSet*) { ++AfterScrolls; };
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        // Data-change notifications of the source are counted the same way. A walk must hold them
        // back and give the handler back afterwards.
        Source->OnDataChange = [this](TObject*, TField*) { ++DataChanges; };
        Form.SetBounds(0, 0, 640, 420);
        Grid = new TCountingGrid(&Form);
        Grid->SetParent(&Form);
        Grid->SetBounds(10, 10, 560, 320);
        Grid->SetDataSource(Source);
        // Every data cell the grid paints is logged together with the record and cursor position
        // at that moment. PaintedRecord and Paint read this log.
        Grid->OnDrawColumnCell = [this](TObject*, const TRect& R, int DataCol, TColumn*, TGridDrawState) {
            Drawn.push_back({DataCol, R, Table->RecNo(), Table->CursorIndex()});
        };
        // Opened before the form is shown, so the first paint already has records.
        Table->Open();
        Form.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        Grid->SetFocus();
        // Zeroes the counters that opening, showing and focusing raised.
        Grid->Reset();
    }

    // Paints the cells; painting never moves the cursor.
    QImage Paint()
    {
        // The log is cleared first, so after the grab Drawn holds only this paint's cells.
        Drawn.clear();
        // Taken before painting; a closed dataset gives -1, and then no cell should be drawn at
        // all.
        const int Cursor = Table->Active() ? Table->CursorIndex() : -1;
        // Grabbing the viewport paints it at once, which fires OnDrawColumnCell for every visible
        // data cell.
        const QImage Image = View()->grab().toImage();
        for (const TDrawnCell& D : Drawn)
            EXPECT_EQ(D.Cursor, Cursor);
        return Image;
    }
    // The record painted in grid row Row of data column DataCol.
    int PaintedRecord(int DataCol, int Row) const
    {
        // Each logged cell's top-left corner, one pixel inside, is mapped back to its grid row
        // with MouseCoord. The first cell found in that data column and row gives the answer, and
        // -1 means nothing was painted there.
        for (const TDrawnCell& D : Drawn)
            if (D.DataCol == DataCol && Grid->MouseCoord(D.Rect.Left + 1, D.Rect.Top + 1).Y == Row)
                return D.RecNo;
        return -1;
    }
    // The colour of a cell's background: left of its text, half way down.
    static TColor Background(const QImage& Image, const TRect& Cell)
    {
        // One pixel right of the left edge and half way down, clear of the grid line and of
        // left-aligned text. A cell spanning 20 to 38 is sampled at y 29.
        return QColorToColor(Image.pixelColor(Cell.Left + 1, (Cell.Top + Cell.Bottom) / 2));
    }
    TColor CellBackground(const QImage& Image, int Col, int Row) const
    {
        return Background(Image, Grid->CellRect(Col, Row));
    }
    void Press(int K, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        // Keys go to the focused widget, so once an in-place editor or filter box has focus it
        // gets them. Otherwise the grid itself does.
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid->Widget();
        QTest::keyClick(Target, static_cast<Qt::Key>(K), M);
    }
    QWidget* View() const { return Grid->Viewport(); }
    QScrollBar* Bar(bool Vertical) const
    {
        // The grid's widget is used as a scroll area here, to reach its two scroll bars.
        auto* A = static_cast<QAbstractScrollArea*>(Grid->Widget());
        return Vertical ? A->verticalScrollBar() : A->horizontalScrollBar();
    }
    // The centre of a cell in viewport coordinates, for mouse events.
    QPoint Center(int C, int R) const { return ToQRect(Grid->CellRect(C, R)).center(); }
    TColumn* Column(const char* FieldName) const
    {
        // A linear search by exact field name over the grid's columns. It gives nullptr when no
        // column has that field.
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            if (Grid->Columns()->Items(i)->FieldName() == QLatin1String(FieldName))
                return Grid->Columns()->Items(i);
        return nullptr;
    }

    // Owner of the connection, the data source and the grid. They go away with the fixture.
    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TCountingGrid* Grid = nullptr;
    std::vector<TDrawnCell> Drawn;
    int BeforeScrolls = 0;
    int AfterScrolls = 0;
    int DataChanges = 0;
};

// Turns a colour that may be a system colour into plain RGB, so it can be compared with grabbed
// pixels.
TColor Rgb(TColor C)
{
    return ColorToRGB(C);
}

} // namespace

TEST_F(vDBGridTest, FrozenColumnsStayPutWhileScrolling)
{
    // The option counts data columns only. The base grid's FixedCols adds the indicator, so 2
    // gives 3.
    Grid->OptionsEx2()->FixedCell()->SetFixedCols(2);
    EXPECT_EQ(Grid->FixedCols(), 3); // the indicator and two data columns
    EXPECT_EQ(Grid->OptionsEx2()->FixedCell()->FixedCols(), 2);
    const TRect IdCell = Grid->CellRect(1, 1);
    const TRect NameCell = Grid->CellRect(2, 1);
    // Left edge of the first scrolling column. After scrolling sideways, whatever column is
    // leftmost must start here.
    const int FirstScrolling = Grid->CellRect(3, 1).Left;

    // Sideways by keys, until the first scrolling column is out of view.
    for (int i = 0; i < 7; ++i)
        Press(Qt::Key_Right);
    // Seven steps right move the current column far enough that the grid scrolls past column 3.
    ASSERT_GT(Grid->LeftCol(), 3);
    // A column scrolled out of view has an empty rect.
    EXPECT_TRUE(Grid->CellRect(3, 1).IsEmpty());
    EXPECT_EQ(Grid->CellRect(1, 1), IdCell);
    EXPECT_EQ(Grid->CellRect(2, 1), NameCell);
    // The new leftmost scrolling column takes the place of column 3, right after the frozen ones.
    EXPECT_EQ(Grid->CellRect(Grid->LeftCol(), 1).Left, FirstScrolling);

    // Down by a page and by the scroll bar: the frozen cells show the records of their rows.
    Press(Qt::Key_PageDown);
    Paint();
    // The record in grid row 1 of the Id column. After a page down it lies past record 1.
    const int Top = PaintedRecord(0, 1);
    EXPECT_GT(Top, 1);
    EXPECT_EQ(PaintedRecord(1, 1), Top);
    EXPECT_EQ(PaintedRecord(1, 3), Top + 2);
    // LeftCol minus one turns a grid column into a data column index. Row 3 is two rows below row
    // 1, so it must hold record Top + 2 in frozen and scrolling columns alike.
    EXPECT_EQ(PaintedRecord(Grid->LeftCol() - 1, 3), Top + 2);
    // By the wheel, and by a click into the scroll bar's groove.
    const QPoint At = Center(Grid->LeftCol(), 3);
    // An angle delta of -360 is three wheel notches of 120 each, toward the end of the data.
    QWheelEvent Wheel(QPointF(At), QPointF(View()->mapToGlobal(At)), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(), &Wheel);
    QScrollBar* V = Bar(true);
    // A click three quarters down the vertical bar's groove, below the middle.
    QTest::mouseClick(V, Qt::LeftButton, {}, QPoint(V->width() / 2, V->height() * 3 / 4));
    Paint();
    // Both the wheel and the bar click moved the records, and frozen and scrolling columns still
    // agree row by row.
    EXPECT_GT(PaintedRecord(0, 1), Top);
    EXPECT_EQ(PaintedRecord(0, 1), PaintedRecord(1, 1));
    EXPECT_EQ(PaintedRecord(1, 2), PaintedRecord(Grid->LeftCol() - 1, 2));
    EXPECT_EQ(Grid->CellRect(1, 1), IdCell);
    EXPECT_EQ(Grid->CellRect(2, 1), NameCell);

    // The frozen columns' own colour, in pixels.
    Grid->OptionsEx2()->FixedCell()->SetFixedColColor(clYellow);
    const QImage Image = Paint();
    EXPECT_EQ(CellBackground(Image, 2, 3), Rgb(clYellow));
    EXPECT_NE(CellBackground(Image, Grid->LeftCol() + 1, 3), Rgb(clYellow));
}

TEST_F(vDBGridTest, FrozenColumnCountIsLimitedAndKeptOverALayout)
{
    const int DataCols = Grid->Columns()->Count();
    const struct {
        int Count;
        int BaseFixed;
        int Result;
    } Cases[] = {{2, 3, 2}, {DataCols + 4, DataCols, DataCols - 1}, {-1, 1, 0}, {0, 1, 0}};
    for (const auto& C : Cases) {
        EXPECT_EQ(Grid->SetDataFixedCols(C.Count), C.Result) << C.Count;
        EXPECT_EQ(Grid->FixedCols(), C.BaseFixed) << C.Count;
        EXPECT_EQ(Grid->GetDataFixedCols(), C.Result) << C.Count;
    }

    // Without an open dataset the count is only stored, and the next layout applies it.
    Table->Close();
    Grid->OptionsEx2()->FixedCell()->SetFixedCols(3);
    EXPECT_EQ(Grid->OptionsEx2()->FixedCell()->FixedCols(), 3);
    Table->Open();
    EXPECT_EQ(Grid->FixedCols(), 4);
    // A relayout from another setting keeps the frozen count.
    Grid->SetTitleLines(2);
    EXPECT_EQ(Grid->FixedCols(), 4);

    // A layout with fewer columns freezes fewer, and the setting comes back with the columns.
    Grid->Columns()->Clear();
    for (const char* Name : {"Id", "Name"})
        Grid->Columns()->Add()->SetFieldName(QString::fromLatin1(Name));
    EXPECT_EQ(Grid->FixedCols(), 2);
    EXPECT_EQ(Grid->OptionsEx2()->FixedCell()->StoredFixedCols(), 3);
    // Going back to default columns brings every field back, and the stored 3 applies again.
    Grid->Columns()->SetState(csDefault);
    EXPECT_EQ(Grid->Columns()->Count(), DataCols);
    EXPECT_EQ(Grid->FixedCols(), 4);
}

TEST_F(vDBGridTest, OptionSettersRepaintOrLayTheGridOut)
{
    TOptionsEx2* O = Grid->OptionsEx2();
    // The reaction each setter is expected to cause. Footer means a footer repaint only.
    enum TReaction { None, Repaint, Layout, Footer };
    const struct {
        const char* Name;
        std::function<void()> Set;
        TReaction Reaction;
    } Cases[] = {
        {"FunnelBtn", [&] { O->Filters()->SetFunnelBtn(true); }, Repaint},
        {"TextBar", [&] { O->Filters()->SetTextBar(true); }, Layout},
        {"DrawColoredRow", [&] { O->Appearance()->SetDrawColoredRow(true); }, Repaint},
        {"Groups.GroupHeightPixels", [&] { O->Groups()->SetGroupHeightPixels(20); }, Layout},
        {"FixedColText.ShowCheckbox", [&] { Grid->FixedColText()->SetShowCheckbox(true); }, Layout},
        {"TitleLineText.Text", [&] { Grid->TitleLineText()->SetText(QStringLiteral("Items|%d")); }, Layout},
        {"FooterRow.BoldText", [&] { Grid->FooterRow()->SetBoldText(true); }, Footer},
        {"FooterRow definition", [&] { Grid->FooterRow()->FieldFooterDefs()->Add(QStringLiteral("Qty=%sum")); },
         Footer},
        {"TitlePopup", [&] { O->FixedCell()->SetTitlePopup(false); }, None},
        {"ColorOddRow", [&] { Grid->SetColorOddRow(clSilver); }, Repaint},
        {"RowLines", [&] { Grid->SetRowLines(2); }, Layout},
        {"TitleLines 0 is ignored", [&] { Grid->SetTitleLines(0); }, None},
    };
    // Reset before each setter, so each case sees only its own reaction.
    for (const auto& C : Cases) {
        Grid->Reset();
        C.Set();
        // A layout repaints as it goes; the other reactions come alone.
        EXPECT_EQ(Grid->Layouts, C.Reaction == Layout ? 1 : 0) << C.Name;
        // Repaint counts are checked only outside the layout case, because a layout may invalidate
        // as it goes.
        if (C.Reaction != Layout) {
            EXPECT_EQ(Grid->Invalidates, C.Reaction == Repaint ? 1 : 0) << C.Name;
        }
        EXPECT_EQ(Grid->Footers, C.Reaction == Footer ? 1 : 0) << C.Name;
    }
}

TEST_F(vDBGridTest, OptionSettersReachTheBaseGrid)
{
    TOptionsFixedCell* F = Grid->OptionsEx2()->FixedCell();
    // Title clicks are on while either title button is.
    F->SetTitleBtn(false);
    EXPECT_TRUE(Grid->Options() & dgTitleClick);
    F->SetTitleExBtn(false);
    EXPECT_FALSE(Grid->Options() & dgTitleClick);
    F->SetTitleBtn(true);
    EXPECT_TRUE(Grid->Options() & dgTitleClick);
    F->SetFixedColBtn(false);
    // Qualified to the base grid's option set, which holds goFixedColClick apart from the data
    // grid's dgTitleClick options.
    EXPECT_FALSE(Grid->TCustomGrid::Options() & goFixedColClick);
    F->SetFixedColBtn(true);
    EXPECT_TRUE(Grid->TCustomGrid::Options() & goFixedColClick);

    // The horizontal bar goes; the vertical one stays.
    ASSERT_TRUE(Bar(false)->isVisible());
    // processEvents lets the scroll area apply the bar's hidden state before it is checked.
    Grid->OptionsEx2()->Appearance()->SetHideHScrollBar(true);
    QApplication::processEvents();
    EXPECT_FALSE(Bar(false)->isVisible());
    EXPECT_TRUE(Bar(true)->isVisible());

    // The indicator's width: 11 leaves the base width, a value below 8 hides it.
    const struct {
        int Set;
        int Width;
    } Widths[] = {{30, 30}, {7, 0}, {11, 11}};
    for (const auto& W : Widths) {
        Grid->FixedColText()->SetFixedColWidth(W.Set);
        EXPECT_EQ(Grid->ColWidths(0), W.Width) << W.Set;
    }

    // A footer takes its strip from the cells' area, and fewer rows fit.
    const int Rows = Grid->VisibleRowCount();
    const TRect Cells = Grid->ClientRect();
    // The height is set while the footer is still hidden. Making it visible takes exactly those 60
    // pixels from the bottom of the client area, and the footer rect is that strip.
    Grid->FooterRow()->SetFooterHeight(60);
    Grid->FooterRow()->SetFooterVisible(true);
    EXPECT_EQ(Grid->ClientRect().Bottom, Cells.Bottom - 60);
    EXPECT_EQ(Grid->FooterRow()->FooterRect(), Rect(Cells.Left, Cells.Bottom - 60, Cells.Right, Cells.Bottom));
    EXPECT_LT(Grid->VisibleRowCount(), Rows);
}

TEST_F(vDBGridTest, DatePickerButtonsFollowTheOptionAndLeaveTheApplicationsOwn)
{
    TColumn* Made = Column("Made");
    TColumn* Name = Column("Name");
    ASSERT_TRUE(Made && Name);
    TOptionsEditors* E = Grid->OptionsEx2()->Editors();
    // Only the date field gets the ellipsis; Name stays automatic.
    E->SetDateTimePicker(true);
    EXPECT_EQ(Made->ButtonStyle(), cbsEllipsis);
    EXPECT_EQ(Name->ButtonStyle(), cbsAuto);
    E->SetDateTimePicker(false);
    EXPECT_EQ(Made->ButtonStyle(), cbsAuto);

    // A text column listed as holding dates follows the option too.
    Grid->FieldsAsDate()->Add(QStringLiteral("name"));
    E->SetDateTimePicker(true);
    EXPECT_EQ(Name->ButtonStyle(), cbsEllipsis);

    // An ellipsis the application gave for its own button survives the option going off.
    E->SetDateTimePicker(false);
    // An ellipsis set by the application while the option is off must outlive a later on-and-off
    // of the option.
    Made->SetButtonStyle(cbsEllipsis);
    E->SetDateTimePicker(true);
    E->SetDateTimePicker(false);
    EXPECT_EQ(Made->ButtonStyle(), cbsEllipsis);
}

TEST_F(vDBGridTest, LookStylesShowInTheCells)
{
    // The gradient drawing style is what paints the titles from the start colour to the end
    // colour.
    Grid->SetDrawingStyle(gdsGradient);
    // The style sets the grid colours, the odd-row colour and DrawColoredRow together, as checked
    // just below.
    Grid->SetGridLookStyle(grsBlueNavy);
    EXPECT_EQ(Grid->GradientStartColor(), 0xE5CBA0);
    EXPECT_EQ(Grid->GradientEndColor(), 0xBE8D47);
    EXPECT_EQ(Grid->Font()->Color(), 0xAF6900);
    EXPECT_EQ(Grid->Color(), 0xF7F3ED);
    EXPECT_EQ(Grid->ColorActiveRow(), 0xE4D5BE);
    EXPECT_EQ(Grid->ColorOddRow(), 0xF4EEE5);
    EXPECT_TRUE(Grid->OptionsEx2()->Appearance()->DrawColoredRow());
    EXPECT_EQ(Grid->TitleLineText()->Color(), 0xE5CBA0);

    // Record 1 is the active one, records 2 and 4 take the odd-row colour, record 3 the grid's colour; the
    // titles run from the gradient's start colour at the top.
    const QImage Image = Paint();
    // Grid column 3 is Qty. Row 1 holds the current record, and the rows below alternate between
    // the odd-row colour and the grid colour.
    EXPECT_EQ(CellBackground(Image, 3, 1), 0xE4D5BE);
    EXPECT_EQ(CellBackground(Image, 3, 2), 0xF4EEE5);
    EXPECT_EQ(CellBackground(Image, 3, 3), 0xF7F3ED);
    EXPECT_EQ(CellBackground(Image, 3, 4), 0xF4EEE5);
    const TRect Title = Grid->CellRect(3, 0);
    // The first pixel row of the title has the start colour, and the last row inside the title has
    // the end colour.
    EXPECT_EQ(QColorToColor(Image.pixelColor(Title.Left + 1, Title.Top)), 0xE5CBA0);
    EXPECT_EQ(QColorToColor(Image.pixelColor(Title.Left + 1, Title.Bottom - 1)), 0xBE8D47);

    // A style without an odd-row colour turns the coloured rows off and falls back to the default one.
    Grid->SetGridLookStyle(grsBlueOffice);
    EXPECT_EQ(Grid->ColorOddRow(), 0xC0DCC0);
    EXPECT_FALSE(Grid->OptionsEx2()->Appearance()->DrawColoredRow());
    const QImage Office = Paint();
    // With coloured rows off, rows 2 and 3 share one background.
    EXPECT_EQ(CellBackground(Office, 3, 2), CellBackground(Office, 3, 3));

    // The same style again changes nothing, not even colours set by hand since.
    Grid->SetColorActiveRow(clLime);
    // Choosing the style already in force applies nothing, so the active-row colour set by hand
    // stays.
    Grid->SetGridLookStyle(grsBlueOffice);
    EXPECT_EQ(Grid->ColorActiveRow(), clLime);
    EXPECT_EQ(CellBackground(Paint(), 3, 1), Rgb(clLime));

    // A value from a settings file beyond the styles is kept and applies nothing.
    Grid->SetGridLookStyle(static_cast<TGridLookStyles>(40));
    EXPECT_EQ(Grid->GridLookStyle(), 40);
    EXPECT_EQ(Grid->ColorActiveRow(), clLime);
}

TEST_F(vDBGridTest, TheHotTrackedRowFollowsTheMouse)
{
    // Without a hot-track colour there is no such row.
    QTest::mouseMove(View(), Center(3, 3));
    EXPECT_EQ(Grid->MouseOverRow(), -1);

    Grid->SetColorHotTrackRow(clYellow);
    QTest::mouseMove(View(), Center(3, 4));
    EXPECT_EQ(Grid->MouseOverRow(), 4);
    QImage Image = Paint();
    // Several columns of the hovered row share the hot colour, so the whole row is hot-tracked.
    for (int Col : {2, 3, 5})
        EXPECT_EQ(CellBackground(Image, Col, 4), Rgb(clYellow)) << Col;
    EXPECT_NE(CellBackground(Image, 3, 3), Rgb(clYellow));

    // Moving to row 6 clears the colour from row 4.
    QTest::mouseMove(View(), Center(4, 6));
    EXPECT_EQ(Grid->MouseOverRow(), 6);
    Image = Paint();
    EXPECT_NE(CellBackground(Image, 3, 4), Rgb(clYellow));
    EXPECT_EQ(CellBackground(Image, 3, 6), Rgb(clYellow));

    // A handler's background wins over the odd-row and active-row colours, not over the hot row.
    Grid->OnGetCellParams = [](TObject*, TField* F, TFont*, TColor& Background, bool, bool) {
        if (F && F->FieldName() == QLatin1String("Price"))
            Background = clAqua;
    };
    Image = Paint();
    // Row 2 is an odd row, and the handler's colour wins there.
    EXPECT_EQ(CellBackground(Image, 4, 2), Rgb(clAqua));
    // Row 6 is still under the mouse, and the hot colour wins over the handler's.
    EXPECT_EQ(CellBackground(Image, 4, 6), Rgb(clYellow));
    // Cleared, so the later checks see the plain colours.
    Grid->OnGetCellParams = nullptr;

    // Also over the active row, which it paints over.
    QTest::mouseMove(View(), Center(3, 1));
    EXPECT_EQ(CellBackground(Paint(), 3, 1), Rgb(clYellow));

    // A Leave event on the grid widget ends hot tracking and removes the colour from every row.
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(Grid->Widget(), &Leave);
    EXPECT_EQ(Grid->MouseOverRow(), -1);
    Image = Paint();
    for (int Row = 1; Row <= 6; ++Row)
        EXPECT_NE(CellBackground(Image, 3, Row), Rgb(clYellow)) << Row;
}

TEST_F(vDBGridTest, ScanDatasetKeepsThePositionAndParksTheScrollEvents)
{
    // The walk starts away from the first record, so restoring the position can be told apart from
    // ending at record 1.
    Table->MoveBy(41);
    const int Start = Table->RecNo();
    const struct {
        bool FromFirst;
        int Limit;
        int Calls;
        int FirstRecNo;
    } Cases[] = {{true, 2000, 2001, 1}, {true, 0, Records, 1}, {true, -3, Records, 1}, {false, 5, 1, Start}};
    for (const auto& C : Cases) {
        BeforeScrolls = AfterScrolls = DataChanges = 0;
        std::vector<QString> Events;
        int Calls = 0;
        int FirstRecNo = 0;
        // Before and After handlers log the reason code. The expected log shows srAggregates
        // arriving as 2.
        Grid->BeforeScanDataset = [&](TObject*, TDataSet*, int Reason) {
            Events.push_back(QStringLiteral("before %1").arg(Reason));
        };
        Grid->AfterScanDataset = [&](TObject*, TDataSet* DS, int Reason) {
            Events.push_back(QStringLiteral("after %1 at %2").arg(Reason).arg(DS->RecNo()));
        };
        Grid->ScanDataset(
            nullptr, srAggregates,
            [&](TObject*, TDataSet* DS, int RecIndex) {
                // No scroll or data-change event reaches the application while the walk moves the
                // cursor.
                EXPECT_EQ(BeforeScrolls + AfterScrolls + DataChanges, 0);
                if (Calls == 0) {
                    FirstRecNo = DS->RecNo();
                    Events.push_back(QStringLiteral("first"));
                }
                // RecIndex counts from 0 on each call.
                EXPECT_EQ(RecIndex, Calls);
                ++Calls;
            },
            C.FromFirst, C.Limit);
        EXPECT_EQ(Calls, C.Calls) << C.Limit;
        EXPECT_EQ(FirstRecNo, C.FirstRecNo) << C.Limit;
        // Every case ends back on the record where it started.
        EXPECT_EQ(Table->RecNo(), Start);
        EXPECT_EQ(BeforeScrolls + AfterScrolls, 0) << C.Limit;
        // The order is fixed: the Before event, then the first callback, then the After event,
        // which already sees the restored position.
        EXPECT_EQ(Events, (std::vector<QString> {"before 2", "first", QStringLiteral("after 2 at %1").arg(Start)}));
        // Controls are enabled again once the walk ends.
        EXPECT_FALSE(Table->ControlsDisabled());
    }
    // The events are back afterwards.
    Table->Next();
    EXPECT_EQ(AfterScrolls, 1);
}

// A walk's callback reads the walked record: its number and its bookmark, which leads back to it afterwards.
TEST_F(vDBGridTest, AWalkNamesTheRecordsItReads)
{
    // The walk starts from record 7, yet it reads from record 1 because FromFirst is true.
    Table->MoveBy(6);
    const int Start = Table->RecNo();
    BeforeScrolls = AfterScrolls = DataChanges = 0;
    std::vector<int> RecNos;
    std::vector<TBookmark> Marks;
    Grid->ScanDataset(
        nullptr, srClipboard,
        [&](TObject*, TDataSet* DS, int) {
            RecNos.push_back(DS->RecNo());
            Marks.push_back(DS->GetBookmark());
        },
        true, 4);
    // A limit of 4 gives five records, 1 to 5.
    EXPECT_EQ(RecNos, (std::vector<int> {1, 2, 3, 4, 5}));
    EXPECT_EQ(Table->RecNo(), Start);
    EXPECT_EQ(BeforeScrolls + AfterScrolls + DataChanges, 0);
    // The fourth bookmark leads back to record 4 after the position was restored.
    Table->GotoBookmark(Marks[3]);
    EXPECT_EQ(Table->RecNo(), 4);
}

TEST_F(vDBGridTest, ScanDatasetRestoresEverythingWhenTheCallbackFails)
{
    Table->MoveBy(9);
    const int Start = Table->RecNo();
    // An hourglass of the caller stays up after the walk.
    const TCursor Before = SetHourGlass();
    EXPECT_THROW(Grid->ScanDataset(
                     nullptr, srClipboard,
                     [](TObject*, TDataSet*, int RecIndex) {
                         // Throws on the eleventh record. The exception must leave ScanDataset
                         // after everything was put back.
                         if (RecIndex == 10)
                             throw std::runtime_error("stop");
                     },
                     true, 0),
                 std::runtime_error);
    // The walk leaves the screen cursor as the caller had it, still the hourglass.
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    SetScreenCursor(Before);
    EXPECT_EQ(Table->RecNo(), Start);
    EXPECT_FALSE(Table->ControlsDisabled());
    AfterScrolls = 0;
    Table->Next();
    // Scroll events come back even after a failed walk.
    EXPECT_EQ(AfterScrolls, 1);
    EXPECT_TRUE(static_cast<bool>(Source->OnDataChange));
}

TEST_F(vDBGridTest, NestedWalksGiveTheApplicationsEventsBack)
{
    int Inner = 0;
    Grid->ScanDataset(
        nullptr, srPickLists,
        [&](TObject*, TDataSet*, int RecIndex) {
            // The inner walk runs while the outer one holds the events. Its limit of 4 gives five
            // calls.
            if (RecIndex == 3)
                Grid->ScanDataset(nullptr, srColumnWidths, [&](TObject*, TDataSet*, int) { ++Inner; }, true, 4);
        },
        true, 10);
    EXPECT_EQ(Inner, 5);
    // After the inner walk ends, the outer one still hands the saved handlers back to the
    // application.
    EXPECT_TRUE(static_cast<bool>(Table->BeforeScroll));
    EXPECT_TRUE(static_cast<bool>(Table->AfterScroll));
    EXPECT_TRUE(static_cast<bool>(Source->OnDataChange));

    // A data source that changes its dataset meanwhile: the events go back where they came from.
    auto* Other = NewTableOf(Conn, QStringLiteral("Items"));
    Other->Open();
    Grid->ScanDataset(
        nullptr, srIncrementalSearch,
        [&](TObject*, TDataSet*, int RecIndex) {
            // The data source is moved to another table inside the walk. The saved handlers go
            // back to the first table, and the new one gets none of them.
            if (RecIndex == 0)
                Source->SetDataSet(Other);
        },
        true, 0);
    EXPECT_TRUE(static_cast<bool>(Table->AfterScroll));
    EXPECT_FALSE(static_cast<bool>(Other->AfterScroll));
}

TEST_F(vDBGridTest, ADatasetThatClosesEmptiesOrGoesLeavesNoStaleRows)
{
    Paint();
    ASSERT_FALSE(Drawn.empty());

    // Closed by a walk's own callback: the walk stops, and nothing is painted from the old records.
    int Calls = 0;
    // The callback closes the dataset on the first record, and the walk stops there after one
    // call.
    Grid->ScanDataset(
        nullptr, srAggregates,
        [&](TObject*, TDataSet* DS, int) {
            ++Calls;
            DS->Close();
        },
        true, 0);
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(Table->ControlsDisabled());
    // After the close, a paint draws no data cell from the old records.
    Paint();
    EXPECT_TRUE(Drawn.empty());

    // Emptied.
    Table->Open();
    // The rows are deleted behind the dataset's back, and Refresh makes it see the empty table.
    Conn->Execute(QStringLiteral("DELETE FROM Items"));
    Table->Refresh();
    Paint();
    EXPECT_TRUE(Drawn.empty());
    EXPECT_TRUE(Grid->IsEmpty());

    // Freed, inside a walk.
    Table->Close();
    Conn->Execute(QStringLiteral("INSERT INTO Items (Id, Name) VALUES (1, 'a'), (2, 'b')"));
    Table->Open();
    // The draw handler reads Table, which the walk is about to free, so it is removed first.
    Grid->OnDrawColumnCell = nullptr;
    // The table is deleted inside the walk. The grid must end inactive and keep the source's
    // data-change handler.
    Grid->ScanDataset(nullptr, srAggregates, [&](TObject*, TDataSet*, int) { delete Table; }, true, 0);
    // The fixture's pointer no longer refers to a live table.
    Table = nullptr;
    EXPECT_FALSE(Grid->IsActive());
    View()->repaint();
    EXPECT_TRUE(static_cast<bool>(Source->OnDataChange));

    // The data source goes too.
    Source->Free();
    EXPECT_FALSE(Grid->IsDatasetLinked());
    EXPECT_TRUE(Grid->IsEmpty());
    View()->repaint();
}

TEST_F(vDBGridTest, ScalingScalesWidthsFontsAndTheRatio)
{
    Grid->FixedColText()->SetFixedColWidth(20);
    Grid->FooterRow()->Font()->SetHeight(-20);
    TColumn* Hidden = Column("Code");
    TColumn* Shown = Column("City");
    Shown->SetWidth(64);
    Hidden->SetWidth(50);
    Hidden->SetVisible(false);
    // The scale is 3 to 2, that is 1.5: 20 becomes 30 and 64 becomes 96.
    Grid->ChangeScale(3, 2);
    EXPECT_EQ(Grid->FixedColText()->FixedColWidth(), 30);
    EXPECT_EQ(Shown->Width(), 96);
    Hidden->SetVisible(true);
    // A column hidden while the scale changed keeps its unscaled 50 when shown again.
    EXPECT_EQ(Hidden->Width(), 50);
    EXPECT_EQ(Grid->FilterBarHeight(), 32); // 31.5, halves away from zero
    EXPECT_EQ(Grid->FooterRow()->Font()->Height(), -30);
    // 12 times 1.5 is 18.
    EXPECT_EQ(Grid->ScaledValue(12), 18);
    EXPECT_EQ(Grid->ColWidths(0), 30);

    // Pixel values round halves to even.
    TForm F;
    TvDBGrid G(&F);
    // 5 to 4 is 1.25. 2 gives 2.5, rounded to 2, and 6 gives 7.5, rounded to 8: halves go to the
    // even neighbour.
    G.ChangeScale(5, 4);
    EXPECT_EQ(G.ScaledValue(2), 2);
    EXPECT_EQ(G.ScaledValue(6), 8);
}

TEST_F(vDBGridTest, ComponentsItRefersToMayGoFirst)
{
    auto* Glyphs = new TvCustomGlyphs(&Form);
    auto* Images = new TImageList(&Form);
    auto* Menu = new TPopupMenu(&Form);
    auto* Store = new TPropSaveFile(&Form);
    Grid->SetCustomGlyphs(Glyphs);
    Grid->SetTitleImageList(Images);
    Grid->SetDataImageList(Images);
    Grid->SetTitleExPopupMenu(Menu);
    Grid->SetPropSaveFile(Store);
    // Reset after the setters, so the count below holds only the repaint from freeing the glyphs.
    Grid->Reset();
    // Freeing a referenced component clears the grid's reference. For the glyphs this also
    // repaints exactly once.
    Glyphs->Free();
    EXPECT_EQ(Grid->CustomGlyphs(), nullptr);
    EXPECT_EQ(Grid->Invalidates, 1);
    Images->Free();
    Menu->Free();
    Store->Free();
    EXPECT_EQ(Grid->TitleImageList(), nullptr);
    EXPECT_EQ(Grid->DataImageList(), nullptr);
    EXPECT_EQ(Grid->TitleExPopupMenu(), nullptr);
    EXPECT_EQ(Grid->PropSaveFile(), nullptr);
    // The grid still paints with every reference gone.
    Paint();
    EXPECT_FALSE(Drawn.empty());
}

TEST_F(vDBGridTest, AssignCopiesTheGridsSettings)
{
    TvDBGrid Copy(&Form);
    Grid->SetColorOddRow(clAqua);
    Grid->SetRowLines(2);
    Grid->FieldsAsLink()->Add(QStringLiteral("Note"));
    Grid->OptionsEx2()->Filters()->SetFunnelBtn(true);
    Grid->FooterRow()->SetSimpleText(QStringLiteral("total"));
    Grid->SetSortFieldName(QStringLiteral("Name"));
    Grid->SetPasswordChar(u'#');
    // Assign takes the source grid's data source, colours, lists, options, footer and columns.
    Copy.Assign(Grid);
    EXPECT_EQ(Copy.DataSource(), Source);
    EXPECT_EQ(Copy.ColorOddRow(), clAqua);
    EXPECT_EQ(Copy.RowLines(), 2);
    EXPECT_EQ(Copy.FieldsAsLink()->Text(), QStringLiteral("Note\r\n"));
    EXPECT_TRUE(Copy.OptionsEx2()->Filters()->FunnelBtn());
    EXPECT_EQ(Copy.FooterRow()->SimpleText(), QStringLiteral("total"));
    EXPECT_EQ(Copy.Columns()->Count(), Grid->Columns()->Count());
    // Not copied: the sort state and the password character.
    EXPECT_EQ(Copy.SortFieldName(), QString());
    // The copy keeps its own default password character and an empty sort.
    EXPECT_EQ(Copy.PasswordChar(), QChar(u'*'));
}

TEST_F(vDBGridTest, AGridWithALookStyleFrozenColumnsAndTheIndicator)
{
    Grid->SetDrawingStyle(gdsGradient);
    Grid->SetGridLookStyle(grsBlueVista);
    Grid->OptionsEx2()->FixedCell()->SetFixedCols(2);
    Grid->OptionsEx2()->FixedCell()->SetFixedColColor(0xF0E8E0);
    Grid->SetColorHotTrackRow(0xD0F0FF);
    // Two records down, so the current record is 3 and sits in grid row 3.
    Table->MoveBy(2);
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    QTest::mouseMove(View(), Center(4, 6));
    // A shot of the whole form, saved for viewing. The pixel checks use the viewport's own paint
    // below.
    const QImage Shot = Form.Widget()->grab().toImage();
    SaveShot(Shot, QStringLiteral("vDBGrid"));

    // The indicator marks the current record's row; the frozen columns have their colour, the others the
    // style's, and the row under the mouse its own.
    const QImage Image = Paint();
    const int Current = Grid->Row();
    EXPECT_EQ(Current, 3);
    EXPECT_EQ(CellBackground(Image, 1, 2), 0xF0E8E0);
    EXPECT_EQ(CellBackground(Image, 3, 6), 0xD0F0FF);
    // Another cell of the current row has the active-row colour, while the current cell itself has
    // the highlight colour.
    EXPECT_EQ(CellBackground(Image, 4, Current), Grid->ColorActiveRow());
    EXPECT_EQ(CellBackground(Image, Grid->Col(), Current), Rgb(clHighlight));
    const TRect Indicator = Grid->CellRect(0, Current);
    // Counts dark pixels, grey below 80, in the indicator cell of the current row. More than four
    // shows that a marker is drawn there.
    int Dark = 0;
    for (int X = Indicator.Left; X < Indicator.Right; ++X)
        for (int Y = Indicator.Top; Y < Indicator.Bottom; ++Y)
            Dark += qGray(Image.pixel(X, Y)) < 80;
    EXPECT_GT(Dark, 4);
}

TEST_F(vDBGridTest, TheButtonCellsRunTheirEventsOrShowTheRecordCountHint)
{
    int TitleEx = 0;
    int FixCol = 0;
    // Counts only calls whose sender is the grid itself.
    Grid->OnTitleExClick = [&](TObject* Sender) { TitleEx += Sender == Grid; };
    Grid->OnFixColClick = [&](TObject* Sender) { FixCol += Sender == Grid; };
    Grid->TitleExBtnClick();
    Grid->FixColBtnClick();
    EXPECT_EQ(TitleEx, 1);
    EXPECT_EQ(FixCol, 1);

    // Without a handler the hint is asked for at once.
    struct THintSpy : QObject {
        int Hints = 0;
        bool eventFilter(QObject*, QEvent* E) override
        {
            Hints += E->type() == QEvent::ToolTip;
            return false;
        }
    } Spy;
    View()->installEventFilter(&Spy);
    Grid->OnTitleExClick = nullptr;
    // With no handler, the title button asks for the record-count hint at once, which arrives as
    // exactly one tooltip event.
    Grid->TitleExBtnClick();
    EXPECT_EQ(Spy.Hints, 1);
}

namespace {

// A form description for the loader, with the grid's properties given as text and nested options
// written with dotted names.
const char* const GridForm = R"(object F: TForm
  object Grid: TvDBGrid
    GridLookStyle = grsBlueNavy
    Color = clWhite
    ColorHotTrackRow = clYellow
    RowLines = 2
    FieldsAsDate.Strings = ('Made')
    OptionsEx2.FixedCell.FixedCols = 1
    OptionsEx2.FixedCell.TitleExBtn = False
    OptionsEx2.Filters.TextComboStyle = csDropDownList
    OptionsEx2.Appearance.DataRowLineStyle = psDot
    FixedColText.FixedColWidth = 16
    FooterRow.FooterVisible = True
    FooterRow.FieldFooterDefs.Strings = ('Qty=Sum = %sum;R')
    TitleLineText.Text = 'Items'
  end
end
)";

} // namespace

TEST(vDBGridLoading, AGridFromAFormDescription)
{
    int Created = 0;
    int LoadedEvents = 0;
    // A global hook that counts only creation and loading events sent by grids. Each must fire
    // once for the single grid.
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = [&](TObject* Sender, int Id, TObject*, TObject*, QVariant&) {
        if (!dynamic_cast<TvDBGrid*>(Sender))
            return;
        Created += Id == gevComponentCreated;
        LoadedEvents += Id == gevComponentLoaded;
    };
    // Forced on only while the form is read, and switched off straight after, so no later grid
    // gets it.
    VelmoCompConfig.vDBGridCfg.FilterMultiFieldForcedOn = true;
    TForm F;
    ReadFormText(&F, QString::fromLatin1(GridForm), QStringLiteral("grid"), TFormBindings());
    VelmoCompConfig.vDBGridCfg.FilterMultiFieldForcedOn = false;
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = nullptr;
    auto* G = qobject_cast<TvDBGrid*>(F.FindComponent(QStringLiteral("Grid")));
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(Created, 1);
    EXPECT_EQ(LoadedEvents, 1);

    // The style read from the description is kept; the colours stored beside it win.
    EXPECT_EQ(G->GridLookStyle(), grsBlueNavy);
    EXPECT_EQ(G->Color(), clWhite);
    EXPECT_EQ(G->ColorHotTrackRow(), clYellow);
    EXPECT_EQ(G->RowLines(), 2);
    EXPECT_EQ(G->FieldsAsDate()->Text(), QStringLiteral("Made\r\n"));
    // Read without a dataset, so the frozen count is only stored.
    EXPECT_EQ(G->OptionsEx2()->FixedCell()->StoredFixedCols(), 1);
    EXPECT_FALSE(G->OptionsEx2()->FixedCell()->TitleExBtn());
    EXPECT_EQ(G->OptionsEx2()->Filters()->TextComboStyle(), csDropDownList);
    EXPECT_EQ(G->OptionsEx2()->Appearance()->DataRowLineStyle(), psDot);
    // On although the description does not set it: the forced configuration flag turned it on.
    EXPECT_TRUE(G->OptionsEx2()->Filters()->MultiFieldFilter());
    EXPECT_EQ(G->FixedColText()->FixedColWidth(), 16);
    EXPECT_TRUE(G->FooterRow()->FooterVisible());
    // The footer definition carries parameters after its semicolon, here R. The lookup by the
    // lower-case field name still finds them.
    EXPECT_EQ(G->FooterRow()->GetFooterParams(QStringLiteral("qty")), QStringLiteral("R"));
    EXPECT_EQ(G->TitleLineText()->Text(), QStringLiteral("Items"));

    // An empty popup list gets the nine default lines.
    EXPECT_EQ(G->TitlePopupItems()->ToStringList(),
              QStringList({"Sum = %sum", "Min = %min", "Max = %max", "Avg = %avg", "-", "Count of values = %CountVal",
                           "Count of empty = %CountNull", "Count of all = %CountAll",
                           "Distinct values = %DistinctValues"}));
}

TEST(vDBGridLoading, OwnPopupLinesStayAndACodeMadeGridHasNone)
{
    TForm F;
    ReadFormText(&F,
                 QStringLiteral("object F: TForm\n  object Grid: TvDBGrid\n"
                                "    TitlePopupItems.Strings = (\n      'Sum = %sum'\n      'Max = %max')\n"
                                "  end\nend\n"),
                 QStringLiteral("grid"), TFormBindings());
    auto* G = qobject_cast<TvDBGrid*>(F.FindComponent(QStringLiteral("Grid")));
    ASSERT_NE(G, nullptr);
    // A popup list given in the description is kept as it is, with no defaults added.
    EXPECT_EQ(G->TitlePopupItems()->ToStringList(), QStringList({"Sum = %sum", "Max = %max"}));

    TvDBGrid Made(&F);
    // A grid made in code, with no description read, gets no popup lines at all.
    EXPECT_EQ(Made.TitlePopupItems()->Count(), 0);
}

// A description asking for sizes, counts and lines beyond any screen: each is refused or held to a screen, and the
// grid over a table lays out and paints.
TEST(vDBGridLoading, SizesAndLinesBeyondAnyScreenAreHeld)
{
    TForm F;
    F.SetBounds(0, 0, 500, 300);
    // Every size and count is near the largest int. Column Qty keeps its modest width as a control
    // case.
    ReadFormText(&F,
                 QStringLiteral("object F: TForm\n  object Grid: TvDBGrid\n"
                                "    Left = 0\n    Top = 0\n    Width = 480\n    Height = 280\n"
                                "    TitleLines = 100000000\n    RowLines = 2147483647\n"
                                "    DefaultRowHeight = 2147483647\n    GridLineWidth = 2147483647\n"
                                "    FixedColText.FixedColWidth = 2147483647\n    FooterRow.FooterVisible = True\n"
                                "    FooterRow.FooterHeight = 2147483647\n    TitleLineText.FixHeight = 2147483647\n"
                                "    TitleLineText.Text = 'Items'\n    OptionsEx2.FixedCell.FixedCols = 2147483647\n"
                                "    Columns = <\n      item\n        FieldName = 'Name'\n        Width = 2147483647\n"
                                "      end\n      item\n        FieldName = 'Qty'\n        Width = 40\n      end>\n"
                                "  end\nend\n"),
                 QStringLiteral("grid"), TFormBindings());
    auto* G = qobject_cast<TvDBGrid*>(F.FindComponent(QStringLiteral("Grid")));
    ASSERT_NE(G, nullptr);
    G->SetParent(&F);
    TADOConnection* Conn = NewMemoryDatabase(&F);
    Conn->Execute(QStringLiteral("CREATE TABLE T (Name VARCHAR(20), Qty INTEGER)"));
    Conn->Execute(QStringLiteral("INSERT INTO T VALUES ('Nut', 5), ('Bolt', 12)"));
    TADOTable* Table = NewTableOf(Conn, QStringLiteral("T"));
    auto* Source = new TDataSource(&F);
    Source->SetDataSet(Table);
    G->SetDataSource(Source);
    Table->Open();
    F.Show();
    // A hundred million title lines and the largest row-lines value are refused, and both fall
    // back to 1.
    EXPECT_EQ(G->TitleLines(), 1);
    EXPECT_EQ(G->RowLines(), 1);
    EXPECT_LT(G->Columns()->Items(0)->Width(), MaxScreenExtent);
    EXPECT_EQ(G->Columns()->Items(1)->Width(), 40);
    // Each pixel extent, whether read from the description or derived by the layout, ends no
    // larger than MaxScreenExtent.
    for (int Extent : {G->FixedColText()->FixedColWidth(), G->FooterRow()->FooterHeight(),
                       G->TitleLineText()->FixHeight(), G->RowHeights(0), G->DefaultRowHeight(), G->GridLineWidth(),
                       G->ColWidths(0)})
        EXPECT_LE(Extent, MaxScreenExtent);
    // The huge frozen count is held below the number of columns.
    EXPECT_LT(G->OptionsEx2()->FixedCell()->FixedCols(), G->Columns()->Count());
    const QImage Shown = F.Widget()->grab().toImage();
    EXPECT_FALSE(Shown.isNull());
    SaveShot(Shown, QStringLiteral("grid_sizes_beyond_any_screen"));
}

TEST(vDBGridLoading, ANewGridShowsTheConfiguredStyle)
{
    VelmoCompConfig.vDBGridCfg.DefaultGridLookStyle = grsBlueNavy;
    VelmoCompConfig.vDBGridCfg.DefaultGlyphLookStyle = glsFlatGray;
    TForm F;
    TvDBGrid G(&F);
    // Reset straight after the first grid is built, so the defaults are taken at construction and
    // the second grid gets the plain style.
    VelmoCompConfig.vDBGridCfg.DefaultGridLookStyle = grs_Default;
    VelmoCompConfig.vDBGridCfg.DefaultGlyphLookStyle = glsStandard;
    EXPECT_EQ(G.GridLookStyle(), grsBlueNavy);
    // The same colours the BlueNavy style gives when chosen by hand.
    EXPECT_EQ(G.Color(), 0xF7F3ED);
    EXPECT_EQ(G.ColorOddRow(), 0xF4EEE5);
    EXPECT_EQ(G.GlyphLookStyle(), glsFlatGray);

    TvDBGrid Plain(&F);
    EXPECT_EQ(Plain.GridLookStyle(), grs_Default);
    EXPECT_EQ(Plain.TitleLineText()->Color(), clBtnFace);
    // The plain grid's odd-row colour is the same default that a style without one falls back to.
    EXPECT_EQ(Plain.ColorOddRow(), 0xC0DCC0);
    EXPECT_TRUE(Plain.Options() & dgTitleHotTrack);
}
