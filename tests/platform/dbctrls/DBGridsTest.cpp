/*
 * Tests TDBGrid on a table of 3000 records: layout, painting, keyboard and mouse navigation, the
 * scroll bar, column sizing and moving, the in-place editor, multi-select, datasets that close or
 * go away, and loading from a form description. The fixture counts AfterScroll events and logs,
 * for every cell drawn, its column, its grid row, the record, the Name text and the cursor index.
 * Paint repaints and checks that painting moved nothing. PaintedRecords turns the log into one
 * record per row, from top to bottom, so tests can compare the rows shown with the records
 * expected.
 */
#include "platform/db/ADODB.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "support/MemoryTables.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>

namespace {

// With 3000 records the window shows a small share of the table, and many expected numbers are
// derived from this count.
constexpr int Records = 3000;

// One call of DrawColumnCell: which record the fields read, where, and where the cursor stood meanwhile.
struct TDrawnCell {
    int DataCol;
    int GridRow;
    int RecNo;
    QString Name;
    int Cursor;
};

// A shown form with a data grid on a table of 3000 generated records: Id, Name ("Item <Id>"), Qty, Note.
class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(QStringLiteral(
            "CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Qty INTEGER, Note VARCHAR(30))"));
        // Qty is Id * 7 % 100, so record 3 holds 21. Note is "note <Id>", which fits VARCHAR(30).
        Conn->Execute(QStringLiteral("INSERT INTO Items WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                     "WHERE i < %1) SELECT i, 'Item ' || i, i * 7 % 100, 'note ' || i FROM n")
                          .arg(Records));
        Table = NewTableOf(Conn, QStringLiteral("Items"));
        Table->AfterScroll = [this](TDataSet*) { ++Scrolls; };
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 640, 420);
        Grid = new TDBGrid(&Form);
        Grid->SetParent(&Form);
        Grid->SetBounds(10, 10, 560, 320);
        Grid->SetDataSource(Source);
        Grid->OnDrawColumnCell = [this](TObject*, const TRect& R, int DataCol, TColumn*, TGridDrawState) {
            TField* Name = Table->FieldByName(QStringLiteral("Name"));
            // MouseCoord at one pixel inside the cell's top-left corner gives the grid row the
            // cell belongs to, without landing on the border line.
            Drawn.push_back({DataCol, Grid->MouseCoord(R.Left + 1, R.Top + 1).Y, Table->RecNo(), Name->AsString(),
                             Table->CursorIndex()});
        };
        Table->Open();
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        Grid->SetFocus();
    }

    // Paints the grid and checks that painting moved nothing: the cursor stayed, no scroll event fired, and the
    // link reads the current record again.
    void Paint()
    {
        Drawn.clear();
        // Table is null after the deletion test, so both the before and after values fall back to
        // -1 in that case.
        const int Cursor = Table ? Table->CursorIndex() : -1;
        const int ScrollsBefore = Scrolls;
        Grid->Viewport()->repaint();
        for (const TDrawnCell& D : Drawn)
            EXPECT_EQ(D.Cursor, Cursor);
        EXPECT_EQ(Table ? Table->CursorIndex() : -1, Cursor);
        EXPECT_EQ(Scrolls, ScrollsBefore);
        if (Table && Table->Active() && !Table->IsEmpty()) {
            // Grid row 0 is the title row, so the current record's row is one more than the link's
            // active record.
            EXPECT_EQ(Grid->DataLink()->ActiveRecord() + 1, Grid->Row());
        }
    }
    // The records the painted rows showed, top to bottom, and that each row showed its own record's values.
    std::vector<int> PaintedRecords()
    {
        Paint();
        std::map<int, int> ByRow;
        for (const TDrawnCell& D : Drawn) {
            EXPECT_EQ(D.Name, QStringLiteral("Item %1").arg(D.RecNo));
            // The map orders the rows from top to bottom and keeps the first record seen for each
            // row. A later cell of the same row with another record fails the check.
            auto [It, New] = ByRow.emplace(D.GridRow, D.RecNo);
            EXPECT_EQ(It->second, D.RecNo) << "one row, two records";
        }
        std::vector<int> Result;
        for (const auto& [Row, RecNo] : ByRow)
            Result.push_back(RecNo);
        return Result;
    }
    void Press(int K, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        // Keys go to the widget that has the focus, so they reach the in-place editor when it is
        // open, and the grid otherwise.
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid->Widget();
        QTest::keyClick(Target, static_cast<Qt::Key>(K), M);
    }
    QWidget* View() const { return Grid->Viewport(); }
    QScrollBar* VBar() const { return static_cast<QAbstractScrollArea*>(Grid->Widget())->verticalScrollBar(); }
    QPoint Center(int C, int R) const { return ToQRect(Grid->CellRect(C, R)).center(); }
    void Drag(const QPoint& From, const QPoint& To)
    {
        QTest::mousePress(View(), Qt::LeftButton, {}, From);
        // The move event carries LeftButton in its buttons, so the view sees it as a drag between
        // the press and the release.
        QMouseEvent Move(QEvent::MouseMove, QPointF(To), QPointF(View()->mapToGlobal(To)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &Move);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, To);
    }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TDBGrid* Grid = nullptr;
    std::vector<TDrawnCell> Drawn;
    int Scrolls = 0;
};

} // namespace

TEST_F(DBGridTest, OpensWithAColumnPerFieldTitlesAndAnIndicator)
{
    ASSERT_EQ(Grid->Columns()->Count(), 4);
    EXPECT_EQ(Grid->Columns()->State(), csDefault);
    // Four fields make four columns, and the indicator adds a fifth.
    EXPECT_EQ(Grid->ColCount(), 5);
    EXPECT_EQ(Grid->Columns()->Items(1)->FieldName(), QStringLiteral("Name"));
    EXPECT_EQ(Grid->Columns()->Items(1)->Title()->Caption(), QStringLiteral("Name"));
    EXPECT_EQ(Grid->ColWidths(0), IndicatorWidth);
    // One grid row per record of the link's window, which holds the rows that fit.
    const int Visible = Grid->VisibleRowCount();
    EXPECT_GT(Visible, 5);
    // One extra row holds the titles.
    EXPECT_EQ(Grid->RowCount(), Visible + 1);
    EXPECT_EQ(Grid->DataLink()->BufferCount(), Visible);
    EXPECT_LE(Grid->CellRect(1, Visible).Bottom, Grid->ClientRect().Bottom);
    // The title row shows the captions; the indicator marks the current record.
    Grid->Canvas()->StartRecording();
    Paint();
    Grid->Canvas()->StopRecording();
    bool Title = false, Arrow = false, Data = false;
    const TRect TitleCell = Grid->CellRect(2, 0);
    const TRect Indicator = Grid->CellRect(0, 1);
    // Row 3 shows record 3, so its Name cell must draw "Item 3".
    const TRect DataCell = Grid->CellRect(2, 3);
    for (const TCanvasRecord& R : Grid->Canvas()->Records()) {
        if (R.Op == QLatin1String("TextRect") && R.Text == QLatin1String("Name") && R.Rect.Left >= TitleCell.Left
            && R.Rect.Bottom <= TitleCell.Bottom)
            Title = true;
        if (R.Op == QLatin1String("TextRect") && R.Text == QLatin1String("Item 3") && R.Rect.Top >= DataCell.Top
            && R.Rect.Bottom <= DataCell.Bottom)
            Data = true;
        // A polygon starting in the indicator cell of row 1 is the arrow that marks the current
        // record.
        if (R.Op == QLatin1String("Polygon") && !R.Points.empty() && Indicator.Contains(R.Points.front()))
            Arrow = true;
    }
    Grid->Canvas()->ClearRecords();
    EXPECT_TRUE(Title);
    EXPECT_TRUE(Data);
    EXPECT_TRUE(Arrow);
    std::vector<int> Expected(static_cast<size_t>(Visible));
    std::iota(Expected.begin(), Expected.end(), 1);
    EXPECT_EQ(PaintedRecords(), Expected);
}

TEST_F(DBGridTest, KeysScrollTheRowsAndMoveTheCursor)
{
    const int Visible = Grid->VisibleRowCount();
    for (int I = 0; I < Visible + 2; ++I)
        Press(Qt::Key_Down);
    // Starting on record 1, Visible + 2 presses of Down reach record Visible + 3. The current row
    // stays on the last row, so the window starts at record 4.
    EXPECT_EQ(Table->RecNo(), Visible + 3);
    EXPECT_EQ(Grid->Row(), Visible);
    std::vector<int> Rows = PaintedRecords();
    ASSERT_EQ(static_cast<int>(Rows.size()), Visible);
    EXPECT_EQ(Rows.front(), 4);
    EXPECT_EQ(Rows.back(), Visible + 3);
    Press(Qt::Key_PageDown);
    // PageDown moves a whole window of Visible records.
    EXPECT_EQ(Table->RecNo(), 2 * Visible + 3);
    EXPECT_EQ(PaintedRecords().back(), 2 * Visible + 3);
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Table->RecNo(), Records);
    EXPECT_EQ(PaintedRecords().back(), Records);
    // At the end the window's first record is Records - Visible + 1, so the bar's value is one
    // less.
    EXPECT_EQ(VBar()->value(), Records - Visible);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(Table->RecNo(), Records - Visible);
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Table->RecNo(), 1);
    EXPECT_EQ(PaintedRecords().front(), 1);
    // Left and right move between the columns.
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    // From column 0, two presses of Right reach Qty, the third field after Id and Name.
    EXPECT_EQ(Grid->SelectedIndex(), 2);
    EXPECT_EQ(Grid->SelectedField()->FieldName(), QStringLiteral("Qty"));
}

TEST_F(DBGridTest, TabStepsThroughTheColumnsAndOnToTheNextRecord)
{
    struct TStep {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Column;
        int RecNo;
    };
    // Tab from the last column wraps to column 0 of the next record, and Shift+Tab from column 0
    // wraps back to the last column of the record before it. Ctrl+Right and End go to column 3,
    // and Home goes to column 0.
    const TStep Steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, 1, 1},        {Qt::Key_Right, Qt::ControlModifier, 3, 1},
        {Qt::Key_Tab, Qt::NoModifier, 0, 2},        {Qt::Key_Backtab, Qt::ShiftModifier, 3, 1},
        {Qt::Key_Home, Qt::NoModifier, 0, 1},       {Qt::Key_End, Qt::NoModifier, 3, 1},
        {Qt::Key_Left, Qt::NoModifier, 2, 1},
    };
    for (const TStep& S : Steps) {
        Press(S.Key, S.Mods);
        EXPECT_EQ(Grid->SelectedIndex(), S.Column) << S.Key;
        EXPECT_EQ(Table->RecNo(), S.RecNo) << S.Key;
    }
    // The grid kept the focus all along.
    EXPECT_TRUE(Grid->Widget()->hasFocus());
}

TEST_F(DBGridTest, IndicatorShowsTheRecordsStateAndInsertIsGivenUpOnExit)
{
    // Collects the distinct operations drawn in clWindowText whose starting point lies in the
    // indicator cell of the current row. Browse mode draws a Polygon, edit mode a FillRect, and
    // insert mode a FillRect and a LineTo.
    auto Indicator = [this] {
        Grid->Canvas()->ClearRecords();
        Grid->Canvas()->StartRecording();
        Paint();
        Grid->Canvas()->StopRecording();
        const TRect Cell = Grid->CellRect(0, Grid->Row());
        QStringList Ops;
        for (const TCanvasRecord& R : Grid->Canvas()->Records()) {
            const TPoint At = R.Points.empty() ? R.Rect.TopLeft() : R.Points.front();
            if (R.Color == clWindowText && Cell.Contains(At) && !Ops.contains(R.Op))
                Ops << R.Op;
        }
        Grid->Canvas()->ClearRecords();
        return Ops;
    };
    EXPECT_EQ(Indicator(), QStringList({QStringLiteral("Polygon")}));
    Table->Edit();
    EXPECT_EQ(Indicator(), QStringList({QStringLiteral("FillRect")}));
    Table->Cancel();
    Press(Qt::Key_Insert);
    EXPECT_EQ(Table->State(), dsInsert);
    EXPECT_EQ(Indicator(), QStringList({QStringLiteral("FillRect"), QStringLiteral("LineTo")}));
    // Leaving the grid gives up the untouched new record (dgCancelOnExit).
    auto* Other = new TEdit(&Form);
    Other->SetParent(&Form);
    Other->SetBounds(10, 340, 100, 24);
    Other->SetFocus();
    EXPECT_EQ(Table->State(), dsBrowse);
    // The record count staying at 3000 shows the empty insert was not posted.
    EXPECT_EQ(Table->RecordCount(), Records);
}

TEST_F(DBGridTest, WheelAndScrollBarMoveThroughTheRecords)
{
    const int Visible = Grid->VisibleRowCount();
    const QPoint At = Center(2, 2);
    // An angle delta of -360 means three downward notches of 120, which moves the current record
    // from 1 to 4.
    QWheelEvent Wheel(QPointF(At), QPointF(View()->mapToGlobal(At)), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(), &Wheel);
    EXPECT_EQ(Table->RecNo(), 4);
    // The bar stands for the window of records: the thumb is as long as the share that shows, its place the
    // window's first record.
    ASSERT_TRUE(VBar()->isVisible());
    EXPECT_TRUE(VBar()->isEnabled());
    EXPECT_EQ(VBar()->maximum(), Records - Visible);
    EXPECT_EQ(VBar()->pageStep(), Visible);
    // Record 4 is still inside the first window, so the bar stays at 0.
    EXPECT_EQ(VBar()->value(), 0);
    // The arrow below brings the record under the last row into view.
    QTest::mouseClick(VBar(), Qt::LeftButton, {}, QPoint(VBar()->width() / 2, VBar()->height() - 4));
    EXPECT_EQ(Table->RecNo(), Visible + 1);
    EXPECT_EQ(PaintedRecords().front(), 2);
    EXPECT_EQ(VBar()->value(), 1);
    // The groove below the thumb: a page.
    QTest::mouseClick(VBar(), Qt::LeftButton, {}, QPoint(VBar()->width() / 2, VBar()->height() * 3 / 4));
    EXPECT_EQ(Table->RecNo(), 2 * Visible + 1);
    // The bar's value always equals the first shown record minus one.
    EXPECT_EQ(VBar()->value(), PaintedRecords().front() - 1);
    // Dragging the thumb to the middle shows the records there once it is let go, the current one among them.
    const int ThumbY = VBar()->width() + 3;
    const QPoint Middle(VBar()->width() / 2, VBar()->height() / 2);
    QTest::mousePress(VBar(), Qt::LeftButton, {}, QPoint(VBar()->width() / 2, ThumbY));
    QMouseEvent Move(QEvent::MouseMove, QPointF(Middle), QPointF(VBar()->mapToGlobal(Middle)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(VBar(), &Move);
    QTest::mouseRelease(VBar(), Qt::LeftButton, {}, Middle);
    const std::vector<int> Rows = PaintedRecords();
    // Half way along the bar, the window must start somewhere between records 750 and 2250.
    EXPECT_GT(Rows.front(), Records / 4);
    EXPECT_LT(Rows.front(), Records * 3 / 4);
    EXPECT_EQ(VBar()->value(), Rows.front() - 1);
    EXPECT_NE(std::find(Rows.begin(), Rows.end(), Table->RecNo()), Rows.end());
}

TEST_F(DBGridTest, ColumnSizedByMouseChangesItsWidth)
{
    TColumn* Name = Grid->Columns()->Items(1);
    const int Before = Name->Width();
    const TRect Title = Grid->CellRect(2, 0);
    // The right edge of the Name title is the line between two columns, where a press starts
    // sizing.
    const QPoint Line(Title.Right, (Title.Top + Title.Bottom) / 2);
    QTest::mousePress(View(), Qt::LeftButton, {}, Line);
    EXPECT_EQ(Grid->GridState(), gsColSizing);
    QTest::mouseMove(View(), Line + QPoint(25, 0));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, Line + QPoint(25, 0));
    EXPECT_EQ(Name->Width(), Before + 25);
    EXPECT_EQ(Grid->ColWidths(2), Before + 25);
    // The indicator's line sizes nothing.
    const TRect Ind = Grid->CellRect(0, 0);
    // The same press on the indicator column's edge must not start sizing, and its width stays
    // IndicatorWidth.
    QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(Ind.Right, Ind.Bottom / 2));
    EXPECT_NE(Grid->GridState(), gsColSizing);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(Ind.Right + 20, Ind.Bottom / 2));
    EXPECT_EQ(Grid->ColWidths(0), IndicatorWidth);
}

TEST_F(DBGridTest, HiddenColumnsTakeNoSpaceAndAreNeitherPaintedNorEntered)
{
    Grid->Columns()->Items(1)->SetVisible(false);
    // A hidden column reports a width of -1 and its cell rectangle is empty, so column 3 begins
    // right after column 1.
    EXPECT_EQ(Grid->Columns()->Items(1)->Width(), -1);
    EXPECT_EQ(Grid->ColWidths(2), -1);
    EXPECT_TRUE(Grid->CellRect(2, 1).IsEmpty());
    EXPECT_EQ(Grid->CellRect(3, 1).Left, Grid->CellRect(1, 1).Right + 1);
    Paint();
    for (const TDrawnCell& D : Drawn)
        EXPECT_NE(D.DataCol, 1);
    Press(Qt::Key_Right);
    // From column 0, Right skips the hidden Name column and lands on Qty.
    EXPECT_EQ(Grid->SelectedIndex(), 2);
    Grid->Columns()->Items(1)->SetVisible(true);
    EXPECT_GT(Grid->ColWidths(2), 0);
}

TEST_F(DBGridTest, ColumnMovedByDraggingItsTitleKeepsItsPlace)
{
    std::vector<std::pair<int, int>> Moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { Moves.emplace_back(From, To); };
    // Dragging the Qty title, at grid column 3, onto the Id title reports a move from column index
    // 2 to 0.
    Drag(Center(3, 0), Center(1, 0));
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0], std::make_pair(2, 0));
    EXPECT_EQ(Grid->Columns()->Items(0)->FieldName(), QStringLiteral("Qty"));
    EXPECT_EQ(Grid->Columns()->Items(1)->FieldName(), QStringLiteral("Id"));
    // The field moved along, so the grid's next layout keeps the order.
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Qty"))->Index(), 0);
    // Changing the options lays the grid out again, and Qty stays first because its field moved
    // too.
    Grid->SetOptions(Grid->Options() & ~dgRowLines);
    EXPECT_EQ(Grid->Columns()->Items(0)->FieldName(), QStringLiteral("Qty"));
}

TEST_F(DBGridTest, TitleAndCellClicks)
{
    std::vector<QString> Titles, Cells;
    Grid->OnTitleClick = [&](TColumn* C) { Titles.push_back(C->FieldName()); };
    Grid->OnCellClick = [&](TColumn* C) { Cells.push_back(C->FieldName()); };
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(2, 0));
    EXPECT_EQ(Titles, std::vector<QString>({QStringLiteral("Name")}));
    // The window starts at record 1, so grid row 4 is record 4 and grid column 3 is column index
    // 2, Qty.
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(3, 4));
    EXPECT_EQ(Table->RecNo(), 4);
    EXPECT_EQ(Grid->SelectedIndex(), 2);
    EXPECT_EQ(Cells, std::vector<QString>({QStringLiteral("Qty")}));
    // A title pressed and held shows pressed until it is let go.
    QTest::mousePress(View(), Qt::LeftButton, {}, Center(2, 0));
    EXPECT_TRUE(Grid->HotTrackCell().Pressed);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, Center(2, 0));
    EXPECT_FALSE(Grid->HotTrackCell().Pressed);
}

TEST_F(DBGridTest, EditorWritesTheFieldAndEscapeTakesItBack)
{
    Press(Qt::Key_Right);
    Press(Qt::Key_F2);
    TInplaceEdit* E = Grid->InplaceEditor();
    ASSERT_NE(E, nullptr);
    ASSERT_TRUE(E->Visible());
    // The editor covers the cell of column 2 in row 1, the Name of the current record.
    EXPECT_EQ(E->BoundsRect(), Grid->CellRect(2, 1));
    EXPECT_EQ(E->Text(), QStringLiteral("Item 1"));
    QTest::keyClick(E->Widget(), Qt::Key_End);
    QTest::keyClicks(E->Widget(), QStringLiteral("X"));
    EXPECT_EQ(Table->State(), dsEdit);
    // Return hides the editor and writes the text into the field, while the record stays in edit
    // mode.
    Press(Qt::Key_Return);
    EXPECT_FALSE(E->Visible());
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Item 1X"));
    // Moving down posts the edit, and moving back up shows that the written name was kept.
    Press(Qt::Key_Down);
    EXPECT_EQ(Table->State(), dsBrowse);
    Press(Qt::Key_Up);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Item 1X"));
    // Typing opens the editor with the character; Escape takes the text back, a second Escape the edit.
    QTest::keyClick(Grid->Widget(), Qt::Key_Q);
    ASSERT_TRUE(E->Visible());
    EXPECT_EQ(E->Text(), QStringLiteral("q"));
    // The first Escape only takes back the editor's text. The field still holds "Item 1X" until
    // the second Escape cancels the edit.
    Press(Qt::Key_Escape);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Item 1X"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(Table->State(), dsBrowse);
}

// The editor hands the grid its arrows; a move the record refuses is told once, not again by the grid the key would
// otherwise reach next, and the edit stays.
TEST_F(DBGridTest, AMoveTheRecordRefusesIsToldOnce)
{
    QStringList Told;
    // Every exception that reaches the application is collected, so the test can count how many
    // times the refusal was reported.
    Application->OnException = [&](TObject*, const Exception& E) { Told << E.Message(); };
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    Press(Qt::Key_F2);
    TInplaceEdit* E = Grid->InplaceEditor();
    ASSERT_TRUE(E && E->Visible());
    // Two presses of Right select Qty, an integer column, so typing "x" leaves text the field
    // cannot take and the move is refused.
    QTest::keyClicks(E->Widget(), QStringLiteral("x"));
    Press(Qt::Key_Down);
    // The handler captures the local Told, so it is removed before the test ends and no later
    // exception reaches the captured reference.
    Application->OnException = nullptr;
    EXPECT_EQ(Told.size(), 1) << Told.join(u'\n').toStdString();
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Table->RecNo(), 1);
}

TEST_F(DBGridTest, EscapeThatTakesAnEditBackLeavesTheFormsCancelButtonAlone)
{
    auto* Cancel = new TButton(&Form);
    Cancel->SetParent(&Form);
    Cancel->SetBounds(10, 340, 80, 24);
    // A cancel button normally receives Escape. The test counts its clicks to see which Escapes
    // the grid kept for itself.
    Cancel->SetCancel(true);
    int Clicks = 0;
    Cancel->OnClick = [&](TObject*) { ++Clicks; };
    Grid->SetFocus();
    Press(Qt::Key_Right);
    QTest::keyClick(Grid->Widget(), Qt::Key_Q);
    ASSERT_TRUE(Grid->InplaceEditor()->Visible());
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Clicks, 0);
    // With nothing to take back, Escape is the form's.
    Press(Qt::Key_Escape);
    // The third Escape finds no text and no edit to take back, so the button is clicked.
    EXPECT_EQ(Clicks, 1);
}

TEST_F(DBGridTest, EditorLimitsTypingToTheFieldSizeOfItsOwnColumn)
{
    const QString Long = QStringLiteral("a note of twenty-nine letters");
    Table->Edit();
    // The 29-character note is stored on record 1 before the editor opens.
    Table->FieldByName(QStringLiteral("Note"))->SetAsString(Long);
    Table->Post();
    Press(Qt::Key_Right);
    Press(Qt::Key_F2);
    TInplaceEdit* E = Grid->InplaceEditor();
    ASSERT_NE(E, nullptr);
    // Right selects Name, which is VARCHAR(20), so the editor's limit is 20.
    EXPECT_EQ(E->MaxLength(), 20);
    Press(Qt::Key_Return);
    // End moves to Note, the last column.
    Press(Qt::Key_End);
    Press(Qt::Key_F2);
    EXPECT_EQ(E->Text(), Long);
    QTest::keyClick(E->Widget(), Qt::Key_End);
    QTest::keyClicks(E->Widget(), QStringLiteral("xyz"));
    // The editor now follows Note's size of 30. Its 29 characters leave room for only the "x" of
    // "xyz", even though Name's limit of 20 was set earlier.
    EXPECT_EQ(E->Text(), Long + QStringLiteral("x"));
}

TEST_F(DBGridTest, DownPastTheLastRecordAppendsAndUpGivesItUp)
{
    Press(Qt::Key_End, Qt::ControlModifier);
    // Down on the last record appends a new record, so the table enters dsInsert.
    Press(Qt::Key_Down);
    EXPECT_EQ(Table->State(), dsInsert);
    // Painting while in insert mode must also leave the cursor and the scroll count alone.
    Paint();
    // Up gives up the untouched new record, so the record count stays at 3000.
    Press(Qt::Key_Up);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->RecordCount(), Records);
}

TEST_F(DBGridTest, MultiSelectPicksRowsWithCtrlClick)
{
    Grid->SetOptions(Grid->Options() | dgMultiSelect);
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(2, 2));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::ControlModifier, Center(2, 4));
    EXPECT_EQ(Grid->SelectedRows()->Count(), 2);
    Grid->Canvas()->StartRecording();
    Paint();
    Grid->Canvas()->StopRecording();
    std::set<int> Highlighted;
    for (const TCanvasRecord& R : Grid->Canvas()->Records())
        if (R.Op == QLatin1String("TextRect") && R.Color == clHighlightText)
            Highlighted.insert(Grid->MouseCoord(R.Rect.Left + 1, R.Rect.Top + 1).Y);
    Grid->Canvas()->ClearRecords();
    EXPECT_EQ(Highlighted, std::set<int>({2, 4}));
    // A Ctrl-click on a row that is already selected removes it from the selection.
    QTest::mouseClick(View(), Qt::LeftButton, Qt::ControlModifier, Center(2, 2));
    EXPECT_EQ(Grid->SelectedRows()->Count(), 1);
    // A plain Down without Ctrl clears the whole selection.
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
}

TEST_F(DBGridTest, ADatasetThatClosesEmptiesOrGoesLeavesNoStaleRows)
{
    Press(Qt::Key_Down);
    Table->Close();
    Paint();
    EXPECT_TRUE(Drawn.empty());
    // A closed dataset leaves the title row and one empty row, and removes every column.
    EXPECT_EQ(Grid->RowCount(), 2);
    EXPECT_EQ(Grid->Columns()->Count(), 0);
    Table->Open();
    EXPECT_FALSE(PaintedRecords().empty());
    // A filter that no Id passes empties the dataset, and again only two rows are left.
    Table->SetFilter(QStringLiteral("Id < 0"));
    Table->SetFiltered(true);
    Paint();
    EXPECT_TRUE(Drawn.empty());
    EXPECT_EQ(Grid->RowCount(), 2);
    Table->SetFiltered(false);
    EXPECT_FALSE(PaintedRecords().empty());
    // Table is set to null right after the delete, because Paint and the other fixture code test
    // it before use.
    delete Table;
    Table = nullptr;
    Drawn.clear();
    // The viewport is repainted directly, and no cell may be drawn from the deleted table.
    Grid->Viewport()->repaint();
    EXPECT_TRUE(Drawn.empty());
    EXPECT_FALSE(Grid->DataLink()->Active());
    // A key press on a grid whose link is inactive must not fail.
    Press(Qt::Key_Down);
}

namespace {

// Holds the form's event handler. The bindings call GridTitleClick by name when the form text
// refers to it.
struct TGridForm {
    QStringList Clicked;
    void GridTitleClick(TColumn* Column) { Clicked << Column->FieldName(); }
};

} // namespace

TEST_F(DBGridTest, FormDescriptionHoldsTheGridAndItsColumns)
{
    // The grid's classes are registered so ReadFormText can create the TDBGrid and its columns by
    // name.
    RegisterDBGridFormClasses();
    TForm Root;
    TGridForm Handlers;
    TFormBindings Bindings;
    Bindings.Handler(QStringLiteral("GridTitleClick"), &Handlers, &TGridForm::GridTitleClick);
    ReadFormText(&Root, QStringLiteral(R"(object F: TForm
  Width = 500
  Height = 300
  object DS: TDataSource
  end
  object G: TDBGrid
    Left = 8
    Top = 8
    Width = 400
    Height = 200
    DataSource = DS
    Options = [dgEditing, dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs]
    DrawingStyle = gdsGradient
    TitleFont.Style = [fsBold]
    Columns = <
      item
        FieldName = 'Name'
        Title.Caption = 'Item name'
        Width = 120
        PickList.Strings = ('Apple' 'Pear')
      end
      item
        FieldName = 'Qty'
        Title.Alignment = taRightJustify
        ButtonStyle = cbsEllipsis
        Visible = False
      end>
    OnTitleClick = GridTitleClick
  end
end)"),
                 QStringLiteral("grid.form"), Bindings);
    auto* G = qobject_cast<TDBGrid*>(Root.FindComponent(QStringLiteral("G")));
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->Options(), dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs);
    EXPECT_EQ(G->DrawingStyle(), gdsGradient);
    EXPECT_EQ(G->TitleFont()->Style(), fsBold);
    ASSERT_EQ(G->Columns()->Count(), 2);
    // Columns read from the form text put the collection in csCustomized, unlike the csDefault of
    // generated columns.
    EXPECT_EQ(G->Columns()->State(), csCustomized);
    TColumn* Name = G->Columns()->Items(0);
    EXPECT_EQ(Name->Title()->Caption(), QStringLiteral("Item name"));
    EXPECT_EQ(Name->Width(), 120);
    EXPECT_EQ(Name->PickList()->ToStringList(), QStringList({QStringLiteral("Apple"), QStringLiteral("Pear")}));
    TColumn* Qty = G->Columns()->Items(1);
    EXPECT_EQ(Qty->Title()->Alignment(), taRightJustify);
    EXPECT_EQ(Qty->ButtonStyle(), cbsEllipsis);
    EXPECT_FALSE(Qty->Visible());
    // Bound to a dataset, the columns find their fields and keep their own settings.
    qobject_cast<TDataSource*>(Root.FindComponent(QStringLiteral("DS")))->SetDataSet(Table);
    EXPECT_EQ(Name->Field(), Table->FieldByName(QStringLiteral("Name")));
    // Two columns and the indicator make three grid columns. Qty stays hidden, so its width is -1.
    EXPECT_EQ(G->ColCount(), 3);
    EXPECT_EQ(G->ColWidths(1), 120);
    EXPECT_EQ(G->ColWidths(2), -1);
    Root.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Root.Widget()));
    // Grid cell (1,0) is the title of the first column, Name, so the bound handler receives
    // "Name".
    QTest::mouseClick(G->Viewport(), Qt::LeftButton, {}, ToQRect(G->CellRect(1, 0)).center());
    EXPECT_EQ(Handlers.Clicked, QStringList({QStringLiteral("Name")}));
}
