/*
 * These tests drive the draw grid with synthetic key, mouse, wheel and context-menu events and
 * check what it does. The fixture shows a form holding a TTestGrid that records every OnDrawCell
 * call and keeps edit texts in a hash keyed "col,row". Most expected coordinates follow from 64 x
 * 24 cells, each with a 1-pixel line after it. With nothing hidden, scrolled or resized, column c
 * starts at x = 65c and row r at y = 25r in viewport coordinates. Mouse events go to the viewport,
 * where cells are painted; keys go to whichever widget has focus.
 */
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

// A grid whose cells report what they are asked to paint, and whose editor works on a table of texts.
class TTestGrid : public TDrawGrid {
public:
    // The owner is passed on unchanged, so the grid belongs to the form that is given.
    explicit TTestGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

    // Style is returned for every cell, and Picks fills the pick list. Tests set both before
    // opening the editor. ButtonClicks counts calls to EditButtonClick.
    TEditStyle Style = esSimple;
    QStringList Picks;
    int ButtonClicks = 0;

protected:
    // The editor is a TInplaceEditList, so the pick-list and ellipsis kinds are available. Its
    // items are cleared and refilled from Picks each time the list asks, so the list shows Picks
    // as they are at that moment.
    TInplaceEdit* CreateEditor() override
    {
        auto* E = new TInplaceEditList(this);
        E->OnGetPickListItems = [this](int, int, TStrings* Items) {
            Items->Clear();
            for (const QString& P : Picks)
                Items->Add(P);
        };
        return E;
    }
    // Style decides for every cell whether the editor shows a button, and of which kind.
    TEditStyle GetEditStyle(int, int) override { return Style; }
    void EditButtonClick() override { ++ButtonClicks; }
};

// One recorded OnDrawCell call: the cell, the rectangle it was painted in, and its state flags.
struct TDrawn {
    int Col;
    int Row;
    TRect Rect;
    TGridDrawState State;
};

// A shown form with a 6 x 40 grid of 64 x 24 cells and one fixed row and column.
class GridTest : public ::testing::Test {
protected:
    // The form is shown and waited on until exposed, because painting, focus and mouse hit-testing
    // need a real window. Focus goes to the grid last, so the first key of a test reaches the grid
    // itself.
    void SetUp() override
    {
        Form.SetBounds(0, 0, 500, 300);
        Grid = new TTestGrid(&Form);
        Grid->SetParent(&Form);
        Grid->SetBounds(10, 10, 420, 230);
        Grid->SetColCount(6);
        Grid->SetRowCount(40);
        // Every paint appends here. Paint() empties the list first, so a test sees only one pass.
        Grid->OnDrawCell = [this](TObject*, int C, int R, const TRect& Rect, TGridDrawState S) {
            Drawn.push_back({C, R, Rect, S});
        };
        Grid->OnGetEditText = [this](TObject*, int C, int R, QString& V) { V = Texts.value(Key(C, R)); };
        Grid->OnSetEditText = [this](TObject*, int C, int R, const QString& V) { Texts[Key(C, R)] = V; };
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        Grid->SetFocus();
    }
    static QString Key(int C, int R) { return QStringLiteral("%1,%2").arg(C).arg(R); }
    // Cells are painted, and hit by the mouse, in the viewport. The scroll area returned by Area()
    // owns the scroll bars and takes keys when the grid has focus.
    QWidget* View() const { return Grid->Viewport(); }
    QWidget* Area() const { return Grid->Widget(); }
    void Paint()
    {
        Drawn.clear();
        View()->repaint();
    }
    // Keys go to the focused widget, so once the in-place editor takes focus it receives them.
    // Only when nothing has focus do they go to the scroll area.
    void Press(int K, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Area();
        QTest::keyClick(Target, static_cast<Qt::Key>(K), M);
    }
    // CellRect is in viewport coordinates, so its centre can be used directly as a mouse position
    // on View().
    QPoint Center(int C, int R) const { return ToQRect(Grid->CellRect(C, R)).center(); }

    TForm Form;
    TTestGrid* Grid = nullptr;
    std::vector<TDrawn> Drawn;
    QHash<QString, QString> Texts;
};

} // namespace

// A width of -1 hides column 2: its CellRect is empty and column 3 starts where column 2 would
// have, right after column 1's line at 129. So column 3 spans 130 to 200 at width 70, and column 4
// starts at 201.
TEST_F(GridTest, CellRectsMouseCoordsAndHiddenColumns)
{
    Grid->SetColWidths(2, -1);
    Grid->SetColWidths(3, 70);
    struct TCase {
        int Col, Row;
        TRect Expected;
    };
    const TCase Cases[] = {
        {0, 0, Rect(0, 0, 64, 24)},      {1, 0, Rect(65, 0, 129, 24)},   {1, 1, Rect(65, 25, 129, 49)},
        {2, 1, TRect{}},                 {3, 1, Rect(130, 25, 200, 49)}, {4, 2, Rect(201, 50, 265, 74)},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Grid->CellRect(C.Col, C.Row), C.Expected) << C.Col << "," << C.Row;
    // A point on a cell's line belongs to the cell; a hidden column is never hit; beyond the cells is (-1, -1).
    EXPECT_EQ(Grid->MouseCoord(64, 10), (TGridCoord{0, 0}));
    EXPECT_EQ(Grid->MouseCoord(129, 30), (TGridCoord{1, 1}));
    EXPECT_EQ(Grid->MouseCoord(130, 30), (TGridCoord{3, 1}));
    const TRect Client = Grid->ClientRect();
    EXPECT_EQ(Grid->MouseCoord(Client.Right - 1, 30), (TGridCoord{-1, -1}));
    // The rows that show wholly: the last one ends inside the client, the next one does not.
    const int Last = Grid->TopRow() + Grid->VisibleRowCount() - 1;
    EXPECT_LE(Grid->CellRect(1, Last).Bottom, Client.Bottom);
    EXPECT_GT(25 + (Last + 1) * 25 - 1, Client.Bottom);
}

// A cell counts as fixed exactly when it is in column 0 or row 0. The current cell (1,1) is both
// selected and focused, because SetUp gave the grid focus.
TEST_F(GridTest, PaintAsksEveryVisibleCellWithItsRectAndState)
{
    Grid->SetColWidths(2, -1);
    Paint();
    ASSERT_FALSE(Drawn.empty());
    bool SawCurrent = false;
    for (const TDrawn& D : Drawn) {
        EXPECT_NE(D.Col, 2) << "a hidden column is painted";
        // Where the cell is painted is where the grid says it is (cut at the client's edge).
        TRect Cut = Grid->CellRect(D.Col, D.Row);
        EXPECT_EQ(D.Rect.Left, Cut.Left);
        EXPECT_EQ(D.Rect.Top, Cut.Top);
        const bool Fixed = D.Col < 1 || D.Row < 1;
        EXPECT_EQ((D.State & gdFixed) != 0, Fixed) << D.Col << "," << D.Row;
        if (D.Col == 1 && D.Row == 1) {
            SawCurrent = true;
            EXPECT_EQ(D.State & (gdSelected | gdFocused), gdSelected | gdFocused);
        }
    }
    EXPECT_TRUE(SawCurrent);
    // The rows drawn are the visible ones, the partly visible last row included.
    int MaxRow = 0;
    for (const TDrawn& D : Drawn)
        MaxRow = std::max(MaxRow, D.Row);
    // Painting goes one row past the whole rows, to the partly shown row at TopRow +
    // VisibleRowCount.
    EXPECT_EQ(MaxRow, Grid->TopRow() + Grid->VisibleRowCount());
}

TEST_F(GridTest, GridLinesAreDrawnInTheGapsAfterTheCells)
{
    // The canvas records its drawing calls only between StartRecording and StopRecording, so only
    // this paint is captured. The records are cleared at the end.
    Grid->Canvas()->StartRecording();
    Paint();
    Grid->Canvas()->StopRecording();
    // The line after column 1 is a 1-pixel FillRect from x 129 to 130. Top >= 25 keeps only pieces
    // in the data rows below the fixed row.
    bool VerticalDataLine = false;
    for (const TCanvasRecord& R : Grid->Canvas()->Records())
        if (R.Op == QLatin1String("FillRect") && R.Rect.Left == 129 && R.Rect.Right == 130 && R.Rect.Top >= 25)
            VerticalDataLine = true;
    EXPECT_TRUE(VerticalDataLine);
    Grid->Canvas()->ClearRecords();
}

// mallinfo2().uordblks is the heap in use as glibc counts it. Two hundred more paints may add less
// than 1 MiB to it.
TEST_F(GridTest, PaintingAgainAndAgainKeepsTheMemoryItHas)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own figures";
#else
    // Each paint draws the same themed fixed cells through the desktop's style, which keeps what it drew.
    Paint();
    const size_t Before = mallinfo2().uordblks;
    for (int I = 0; I < 200; ++I)
        Paint();
    EXPECT_LT(mallinfo2().uordblks, Before + (size_t(1) << 20));
#endif
}

// The current cell starts at (1,1), so Visible + 2 downs reach row Visible + 3. The grid scrolls
// just enough to keep that row as the last whole one: TopRow = Row - Visible + 1 = 4.
TEST_F(GridTest, KeysMoveTheCurrentCellAndScrollItIntoView)
{
    const int Visible = Grid->VisibleRowCount();
    for (int I = 0; I < Visible + 2; ++I)
        Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), Visible + 3);
    EXPECT_EQ(Grid->TopRow(), 4);
    // PageDown moves the current row by VisibleRowCount.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Grid->Row(), 2 * Visible + 3);
    // Ctrl+End goes to the last cell (5,39) and scrolls until row 39 is the last whole row.
    // Ctrl+Home goes back to the first cell that is not fixed, (1,1), and to TopRow 1.
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid->Col(), 5);
    EXPECT_EQ(Grid->Row(), 39);
    EXPECT_EQ(Grid->TopRow() + Grid->VisibleRowCount() - 1, 39);
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->TopRow(), 1);
    Press(Qt::Key_Right);
    EXPECT_EQ(Grid->Col(), 2);
}

// A wheel delta of -120 is one notch down, and it moves the current row from 1 to 2 instead of
// scrolling.
TEST_F(GridTest, WheelMovesARowAndScrollBarClicksScroll)
{
    QTest::mouseMove(View(), Center(2, 2));
    QWheelEvent Down(QPointF(Center(2, 2)), QPointF(View()->mapToGlobal(Center(2, 2))), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(), &Down);
    EXPECT_EQ(Grid->Row(), 2);
    auto* Bar = static_cast<QAbstractScrollArea*>(Area())->verticalScrollBar();
    ASSERT_TRUE(Bar->isVisible());
    // The arrow at the bottom scrolls one row; the groove below the thumb a page.
    QTest::mouseClick(Bar, Qt::LeftButton, {}, QPoint(Bar->width() / 2, Bar->height() - 4));
    EXPECT_EQ(Grid->TopRow(), 2);
    QTest::mouseClick(Bar, Qt::LeftButton, {}, QPoint(Bar->width() / 2, Bar->height() * 3 / 4));
    EXPECT_EQ(Grid->TopRow(), 2 + Grid->VisibleRowCount());
    // The bar counts from 0 where the first scrollable row, row 1, is at the top, so its value is
    // TopRow - 1.
    EXPECT_EQ(Bar->value(), Grid->TopRow() - 1);
    // Scrolling leaves the current cell where it was.
    EXPECT_EQ(Grid->Row(), 2);
}

// With goColSizing on, a press on column 1's line at x 129 in the fixed row starts gsColSizing.
// Dragging to 150 adds 21 pixels, so the width becomes 64 + 21 = 85. The hidden column 2 after it
// stays hidden.
TEST_F(GridTest, ColumnSizedByMouseAtItsTitleLine)
{
    Grid->SetOptions(Grid->Options() | goColSizing);
    Grid->SetColWidths(2, -1);
    QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(129, 10));
    EXPECT_EQ(Grid->GridState(), gsColSizing);
    QTest::mouseMove(View(), QPoint(150, 10));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(Grid->GridState(), gsNormal);
    EXPECT_EQ(Grid->ColWidths(1), 85);
    EXPECT_EQ(Grid->ColWidths(2), -1);
    // Inside the data rows the same line sizes nothing.
    QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_NE(Grid->GridState(), gsColSizing);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(170, 40));
    EXPECT_EQ(Grid->ColWidths(1), 85);
}

// With goColMoving on, a press on column 3's title followed by a 2-pixel move stays gsNormal. A
// move to column 1's centre starts gsColMoving. On release, OnColumnMoved reports (3, 1) once, and
// column 3's width of 70 goes with it to index 1.
TEST_F(GridTest, ColumnMovedByDraggingItsTitle)
{
    Grid->SetOptions(Grid->Options() | goColMoving);
    Grid->SetColWidths(3, 70);
    std::vector<std::pair<int, int>> Moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { Moves.emplace_back(From, To); };
    const QPoint From = Center(3, 0);
    QTest::mousePress(View(), Qt::LeftButton, {}, From);
    // A short wobble is still a click.
    QTest::mouseMove(View(), From + QPoint(2, 0));
    EXPECT_EQ(Grid->GridState(), gsNormal);
    // The move event is built by hand so that its buttons field carries the held left button, as a
    // drag needs.
    QMouseEvent Drag(QEvent::MouseMove, QPointF(Center(1, 0)), QPointF(View()->mapToGlobal(Center(1, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &Drag);
    EXPECT_EQ(Grid->GridState(), gsColMoving);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, Center(1, 0));
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0], std::make_pair(3, 1));
    EXPECT_EQ(Grid->ColWidths(1), 70);
    EXPECT_EQ(Grid->GridState(), gsNormal);
}

// goFixedHotTrack makes the title cell under the mouse the hot cell, and a press on it marks it
// Pressed. That cell then paints with the pressed, hot and fixed flags together.
TEST_F(GridTest, FixedCellClickNeedsPressAndReleaseOnTheSameCell)
{
    Grid->SetOptions(Grid->Options() | goFixedRowClick | goFixedHotTrack);
    std::vector<int> Clicked;
    Grid->OnFixedCellClick = [&](TObject*, int C, int) { Clicked.push_back(C); };
    QTest::mouseMove(View(), Center(2, 0));
    EXPECT_EQ(Grid->HotTrackCell().Coord, (TGridCoord{2, 0}));
    QTest::mousePress(View(), Qt::LeftButton, {}, Center(2, 0));
    EXPECT_TRUE(Grid->HotTrackCell().Pressed);
    Paint();
    for (const TDrawn& D : Drawn) {
        if (D.Col == 2 && D.Row == 0) {
            EXPECT_EQ(D.State & (gdPressed | gdHotTrack | gdFixed), gdPressed | gdHotTrack | gdFixed);
        }
    }
    QTest::mouseRelease(View(), Qt::LeftButton, {}, Center(2, 0));
    // A press on (3,0) with the release over (4,2) gives no click. The only click is for column 2,
    // and Pressed is clear after the release.
    QTest::mousePress(View(), Qt::LeftButton, {}, Center(3, 0));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, Center(4, 2));
    EXPECT_EQ(Clicked, std::vector<int>({2}));
    EXPECT_FALSE(Grid->HotTrackCell().Pressed);
}

// F2 opens the editor over the current cell (1,1), using the text from OnGetEditText. Typed "X" is
// appended to it. Return passes "oldX" to OnSetEditText and hides the editor.
TEST_F(GridTest, EditorShowsOverTheCellAndWritesBackOnEnter)
{
    Grid->SetOptions(Grid->Options() | goEditing);
    Texts[Key(1, 1)] = QStringLiteral("old");
    Press(Qt::Key_F2);
    TInplaceEdit* E = Grid->InplaceEditor();
    ASSERT_NE(E, nullptr);
    EXPECT_TRUE(Grid->EditorMode());
    EXPECT_TRUE(E->Visible());
    EXPECT_EQ(E->BoundsRect(), Grid->CellRect(1, 1));
    EXPECT_EQ(E->Text(), QStringLiteral("old"));
    EXPECT_TRUE(E->Widget()->hasFocus());
    QTest::keyClicks(E->Widget(), QStringLiteral("X"));
    Press(Qt::Key_Return);
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_FALSE(E->Visible());
    EXPECT_EQ(Texts[Key(1, 1)], QStringLiteral("oldX"));
    // The grid keeps the focus while the editor goes.
    EXPECT_TRUE(Area()->hasFocus());
    // A character typed into the grid opens the editor with that character alone.
    Press(Qt::Key_Down);
    // A plain Z typed into the grid opens the editor on the new current cell (1,2) with only "z"
    // in it, lower case because no Shift was held.
    QTest::keyClick(Area(), Qt::Key_Z, Qt::NoModifier);
    EXPECT_TRUE(E->Visible());
    EXPECT_EQ(E->BoundsRect(), Grid->CellRect(1, 2));
    EXPECT_EQ(E->Text(), QStringLiteral("z"));
    // Moving on hides the editor and keeps its text.
    Press(Qt::Key_Down);
    EXPECT_FALSE(E->Visible());
    EXPECT_EQ(Texts[Key(1, 2)], QStringLiteral("z"));
}

// A pick list gives the editor a button. Alt+Down drops the list with the cell's text "Delete"
// selected at index 1. The list is at least as wide as the editor.
TEST_F(GridTest, PickListDropsDownAndTheChoiceGoesToTheCell)
{
    Grid->SetOptions(Grid->Options() | goEditing);
    Grid->Style = esPickList;
    Grid->Picks = {QStringLiteral("Add"), QStringLiteral("Delete"), QStringLiteral("Modify")};
    Texts[Key(1, 1)] = QStringLiteral("Delete");
    Press(Qt::Key_F2);
    auto* E = dynamic_cast<TInplaceEditList*>(Grid->InplaceEditor());
    ASSERT_NE(E, nullptr);
    EXPECT_FALSE(E->ButtonRect().IsEmpty());
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(E->ListVisible());
    TPopupListbox* L = E->PickList();
    EXPECT_EQ(L->ItemIndex(), 1);
    EXPECT_GE(L->Width(), E->Width());
    // Down then Return chooses "Modify". The list closes, and the choice reaches the cell's text
    // through OnSetEditText straight away.
    QTest::keyClick(L->Widget(), Qt::Key_Down);
    QTest::keyClick(L->Widget(), Qt::Key_Return);
    EXPECT_FALSE(E->ListVisible());
    EXPECT_EQ(E->Text(), QStringLiteral("Modify"));
    EXPECT_EQ(Texts[Key(1, 1)], QStringLiteral("Modify"));
    // A double click steps to the next value, round to the first.
    QTest::mouseDClick(E->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(E->Text(), QStringLiteral("Add"));
}

// The ellipsis button is a child widget inside ButtonRect. Clicking it calls the grid's
// EditButtonClick, and Ctrl+Return in the editor does the same.
TEST_F(GridTest, EllipsisButtonCallsTheGrid)
{
    Grid->SetOptions(Grid->Options() | goEditing);
    Grid->Style = esEllipsis;
    Press(Qt::Key_F2);
    auto* E = dynamic_cast<TInplaceEditList*>(Grid->InplaceEditor());
    ASSERT_NE(E, nullptr);
    const TRect B = E->ButtonRect();
    ASSERT_FALSE(B.IsEmpty());
    QWidget* Button = E->Widget()->childAt(ToQRect(B).center());
    ASSERT_NE(Button, nullptr);
    QTest::mouseClick(Button, Qt::LeftButton);
    EXPECT_EQ(Grid->ButtonClicks, 1);
    QTest::keyClick(E->Widget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Grid->ButtonClicks, 2);
}

// With lbOwnerDrawVariable, each item's height comes from OnMeasureItem: 20 for Red, 21 for Green,
// 22 for Blue. Painting then goes through OnDrawItem.
TEST_F(GridTest, PickListItemsDrawnAndMeasuredByTheApplication)
{
    Grid->SetOptions(Grid->Options() | goEditing);
    Grid->Style = esPickList;
    Grid->Picks = {QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")};
    Texts[Key(1, 1)] = QStringLiteral("Green");
    Press(Qt::Key_F2);
    auto* E = dynamic_cast<TInplaceEditList*>(Grid->InplaceEditor());
    ASSERT_NE(E, nullptr);
    TPopupListbox* L = E->PickList();
    L->SetStyle(lbOwnerDrawVariable);
    L->OnMeasureItem = [](TObject*, int Index, int& Height) { Height = 20 + Index; };
    std::vector<std::pair<int, TRect>> Items;
    std::vector<int> Selected;
    L->OnDrawItem = [&](TObject*, int Index, const TRect& R, TOwnerDrawState State) {
        Items.emplace_back(Index, R);
        if (State & odSelected)
            Selected.push_back(Index);
    };
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(E->ListVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(L->Widget()));
    // The records are emptied before a forced repaint, so only that one pass is checked: three
    // items, with only Green, index 1, selected.
    Items.clear();
    Selected.clear();
    static_cast<QListWidget*>(L->Widget())->viewport()->repaint();
    ASSERT_EQ(Items.size(), 3u);
    for (const auto& [Index, R] : Items)
        EXPECT_EQ(R.Height(), 20 + Index);
    EXPECT_EQ(Selected, std::vector<int>({1}));
    // Escape closes the list and keeps the text as it was.
    QTest::keyClick(L->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(E->ListVisible());
    EXPECT_EQ(E->Text(), QStringLiteral("Green"));
}

// The context-menu event at the centre of cell (2,3) first reaches OnContextPopup, with the point
// in the grid's coordinates. Setting Handled there stops anything further. MouseCoord maps the
// reported point back to (2,3).
TEST_F(GridTest, ContextPopupAsksTheGridFirst)
{
    std::vector<TPoint> Asked;
    Grid->OnContextPopup = [&](TObject*, const TPoint& At, bool& Handled) {
        Asked.push_back(At);
        Handled = true;
    };
    const QPoint At = Center(2, 3);
    QContextMenuEvent Menu(QContextMenuEvent::Mouse, At, View()->mapToGlobal(At));
    QApplication::sendEvent(View(), &Menu);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Grid->MouseCoord(Asked[0].X, Asked[0].Y), (TGridCoord{2, 3}));
}
