// The plain grid's mouse, wheel, keys and focus: selecting, sizing and moving columns by mouse, hot-tracked and
// pressed fixed cells, moving the current cell by keys, and the whole grid (with its editor) as one place of focus.
#include "platform/vcl/Grids.h"

#include "platform/vcl/Application.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace {

// How far the mouse travels with a title held down before the column starts moving.
constexpr int DragThreshold = 5;

// Right and middle buttons map to their own values; any other button, including extra buttons,
// maps to mbLeft.
TMouseButton ButtonOf(Qt::MouseButton B)
{
    return B == Qt::RightButton ? mbRight : B == Qt::MiddleButton ? mbMiddle : mbLeft;
}

} // namespace

// Only events sent to the viewport are handled here, and none while the grid is being destroyed;
// all others go to the base filter. Mouse, wheel and context menu events return true, so the
// viewport never sees them itself.
bool TCustomGrid::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != Viewport() || (ComponentState() & csDestroying))
        return TCustomControl::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        Guard([&] { ViewportMouse(Event); });
        return true;
    case QEvent::Wheel:
        Guard([&] { WheelEvent(static_cast<QWheelEvent*>(Event)); });
        return true;
    case QEvent::Leave:
        Guard([&] { ResetHotTrack(); });
        // Returning false lets the viewport still receive the Leave event after the hot-tracked
        // cell is cleared.
        return false;
    case QEvent::ContextMenu: {
        auto* E = static_cast<QContextMenuEvent*>(Event);
        Guard([&] {
            bool Handled = false;
            // The OnContextPopup handler gets the first say; by setting Handled it keeps the
            // attached PopupMenu from showing.
            DoContextPopup(FromQPoint(E->pos()), Handled);
            if (!Handled && PopupMenu()) {
                PopupMenu()->SetPopupComponent(this);
                PopupMenu()->Popup(E->globalPos().x(), E->globalPos().y());
            }
        });
        return true;
    }
    default:
        return false;
    }
}

// The viewport's coordinates are the grid's client coordinates. A grid reports clicks itself (a double click as a
// press with ssDouble), not on release as other controls do.
void TCustomGrid::ViewportMouse(QEvent* Event)
{
    // eventFilter routes only the four mouse event types here, so the cast to QMouseEvent holds.
    auto* E = static_cast<QMouseEvent*>(Event);
    const QPoint P = E->position().toPoint();
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        // The pressed button is OR-ed into the buttons, so the shift state always contains the
        // button that went down.
        MouseDown(ButtonOf(E->button()), ShiftStateOf(E->modifiers(), E->buttons() | E->button()), P.x(), P.y());
        break;
    case QEvent::MouseButtonDblClick:
        MouseDown(ButtonOf(E->button()), ShiftStateOf(E->modifiers(), E->buttons() | E->button()) | ssDouble, P.x(),
                  P.y());
        break;
    case QEvent::MouseButtonRelease:
        // On release, buttons() no longer holds the released button, so the shift state shows only
        // the buttons still held.
        MouseUp(ButtonOf(E->button()), ShiftStateOf(E->modifiers(), E->buttons()), P.x(), P.y());
        break;
    case QEvent::MouseMove:
        MouseMove(ShiftStateOf(E->modifiers(), E->buttons()), P.x(), P.y());
        break;
    default:
        break;
    }
}

// One step of the wheel moves one row; a descendant may take the step itself.
void TCustomGrid::WheelEvent(QWheelEvent* Event)
{
    const int Delta = Event->angleDelta().y();
    if (Delta == 0)
        return;
    const TShiftState Shift = ShiftStateOf(Event->modifiers(), Event->buttons());
    const TPoint At = FromQPoint(Event->position().toPoint());
    // Qt reports 120 units per wheel notch, so a delta of 240 gives 2 steps. Smaller deltas, such
    // as 40 from a touchpad, still give 1 step rather than none.
    const int Steps = std::max(1, std::abs(Delta) / 120);
    for (int I = 0; I < Steps; ++I) {
        if (Delta < 0) {
            // Each step is offered to DoMouseWheelDown or DoMouseWheelUp first. The row moves only
            // when that returns false, and it stops at the last row going down and at the first
            // non-fixed row going up.
            if (!DoMouseWheelDown(Shift, At) && FCurrent.Y < FRowCount - 1)
                SetRow(FCurrent.Y + 1);
        }
        else if (!DoMouseWheelUp(Shift, At) && FCurrent.Y > FFixedRows)
            SetRow(FCurrent.Y - 1);
    }
}

// MousePos is in client coordinates, which here equal the viewport's coordinates.
void TCustomGrid::DoContextPopup(const TPoint& MousePos, bool& Handled)
{
    if (OnContextPopup)
        OnContextPopup(this, MousePos, Handled);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState, const TPoint&)
{
    // Returning false leaves each wheel step to WheelEvent, which moves the current row.
    return false;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState, const TPoint&)
{
    return false;
}

// ---- sizing ------------------------------------------------------------------------------------------------------

// Columns are sized at their right line inside the fixed rows, rows at their bottom line inside the fixed
// columns; the sensitive band is at least 7 pixels wide.
void TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                  TGridDrawInfo& FixedInfo)
{
    // With no sizing line under the point, State stays gsNormal and Index stays -1; SizingPos and
    // SizingOfs are then left untouched.
    State = gsNormal;
    Index = -1;
    auto Axis = [&](const TGridAxisDrawInfo& A, int Pos, TGridState NewState) {
        int Line = A.FixedBoundary;
        int Range = A.EffectiveLineWidth;
        int Back = 0;
        // A line narrower than 7 pixels gets a 7 pixel band that is roughly centred on it. For a 1
        // pixel line, Back is 3, so the band runs from Line-3 to Line+4.
        if (Range < 7) {
            Range = 7;
            Back = (Range - A.EffectiveLineWidth) / 2;
        }
        for (int I = A.FirstGridCell; I < A.GridCellCount; ++I) {
            // After this step Line is the left (or top) edge of the line that follows cell I.
            Line += A.GetExtent(I);
            // Lines beyond the visible grid boundary are never offered for sizing.
            if (Line > A.GridBoundary)
                break;
            if (Pos >= Line - Back && Pos <= Line - Back + Range) {
                State = NewState;
                SizingPos = Line;
                // SizingOfs keeps the distance between the mouse and the line. Dragging then moves
                // the line by exactly as much as the mouse moves, and does not snap it to the
                // cursor.
                SizingOfs = Line - Pos;
                Index = I;
                return;
            }
            Line += A.EffectiveLineWidth;
        }
        // When the grid ends exactly at its boundary, the last line is also sensitive, but only on
        // its inner side up to GridExtent. The sized cell is then the one after the last fully
        // visible cell.
        if (A.GridBoundary == A.GridExtent && Pos >= A.GridExtent - Back && Pos <= A.GridExtent) {
            State = NewState;
            SizingPos = A.GridExtent;
            SizingOfs = A.GridExtent - Pos;
            Index = A.LastFullVisibleCell + 1;
        }
    };
    // Columns can be sized only with the mouse right of the fixed columns and inside the fixed
    // rows. Rows can be sized only below the fixed rows and inside the fixed columns.
    if (X > FixedInfo.Horz.FixedBoundary && (FOptions & goColSizing)) {
        if (Y >= FixedInfo.Vert.FixedBoundary)
            return;
        Axis(FixedInfo.Horz, X, gsColSizing);
    }
    else if (Y > FixedInfo.Vert.FixedBoundary && (FOptions & goRowSizing)) {
        if (X >= FixedInfo.Horz.FixedBoundary)
            return;
        Axis(FixedInfo.Vert, Y, gsRowSizing);
    }
}

void TCustomGrid::SetSizingCursor(bool Sizing)
{
    // The current cursor state is cached, so repeated mouse moves do not reset the viewport cursor
    // each time. Without a viewport, nothing changes.
    if (Sizing == FSizingCursor || !Viewport())
        return;
    FSizingCursor = Sizing;
    if (Sizing)
        Viewport()->setCursor(Qt::SplitHCursor);
    else
        Viewport()->setCursor(CursorToQt(Cursor()));
}

// The new extent runs from the sized cell's start to where the line was let go; a cell keeps at least 2 pixels.
void TCustomGrid::EndSizing(int X)
{
    TGridDrawInfo DI;
    // Draw info is recalculated so that the start of the sized cell matches the current scroll
    // position.
    CalcDrawInfo(DI);
    FSizingPos = X + FSizingOfs;
    const bool Cols = FGridState == gsColSizing;
    const TGridAxisDrawInfo& A = Cols ? DI.Horz : DI.Vert;
    // Nothing happens unless a sizing state is active and the index is a cell of that axis. The
    // index taken from the end line can lie past the last cell and is dropped here.
    if ((!Cols && FGridState != gsRowSizing) || FSizingIndex < 0 || FSizingIndex >= A.GridCellCount)
        return;
    int Start = A.FixedBoundary;
    // Start sums the extents and lines of the visible cells before the sized one. With
    // FixedBoundary 50, one visible cell of 64 plus a 1 pixel line and the line let go at 200,
    // Start is 115 and NewSize is 85.
    for (int I = A.FirstGridCell; I < FSizingIndex; ++I)
        Start += A.GetExtent(I) + A.EffectiveLineWidth;
    const int NewSize = FSizingPos - Start;
    if (NewSize <= 1)
        return;
    if (Cols)
        SetColWidths(FSizingIndex, NewSize);
    else
        SetRowHeights(FSizingIndex, NewSize);
}

// ---- moving columns ----------------------------------------------------------------------------------------------

void TCustomGrid::StartColumnMove(int X, int Y)
{
    // The drop position starts at the column being moved.
    FMovePos = FMoveIndex;
    if (!BeginColumnDrag(FMoveIndex, FMovePos, Point(X, Y))) {
        // If BeginColumnDrag refuses, clearing FMoveIndex ends the pending title press, so
        // MouseMove stops testing the drag threshold.
        FMoveIndex = -1;
        return;
    }
    FGridState = gsColMoving;
    // A pressed title cell is released visually, so the column move that started from it never
    // ends as a fixed-cell click.
    if (FHotTrackCell.Pressed) {
        FHotTrackCell.Pressed = false;
        InvalidateCell(FHotTrackCell.Coord.X, FHotTrackCell.Coord.Y);
    }
    // The drop position is updated at once, from the point where the threshold was crossed.
    UpdateColumnMove(X, Y);
}

void TCustomGrid::UpdateColumnMove(int X, int Y)
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // The hit is taken along X only, so the mouse may leave the title rows while a column is
    // dragged.
    TGridCoord Hit = CalcCoordFromPoint(X, 0, DI);
    // Past the right edge of the visible grid, the drop position becomes the last fully visible
    // column.
    if (Hit.X < 0 && X >= DI.Horz.GridBoundary)
        Hit.X = DI.Horz.LastFullVisibleCell;
    // Outside the grid, the previous drop position is kept; over the fixed columns, the drop
    // position becomes the first movable column.
    if (Hit.X < FFixedCols)
        Hit.X = Hit.X < 0 ? FMovePos : FFixedCols;
    int Destination = Hit.X;
    // CheckColumnDrag may change Destination or veto it; after a veto, FMovePos stays as it was.
    if (!CheckColumnDrag(FMoveIndex, Destination, Point(X, Y)))
        return;
    if (Destination != FMovePos) {
        FMovePos = Destination;
        Invalidate();
    }
}

void TCustomGrid::EndColumnMove(int X, int Y)
{
    int Origin = FMoveIndex;
    int Destination = FMovePos;
    // The grid is repainted whether the column actually moves or not.
    Invalidate();
    // EndColumnDrag has the last say. The column moves only when both ends are distinct, non-fixed
    // columns that exist.
    if (EndColumnDrag(Origin, Destination, Point(X, Y)) && Origin != Destination && Origin >= FFixedCols
        && Destination >= FFixedCols && Origin < FColCount && Destination < FColCount)
        MoveColumn(Origin, Destination);
}

// ---- hot-tracked fixed cells ------------------------------------------------------------------------------------

void TCustomGrid::UpdateHotTrack(int X, int Y)
{
    // While a cell is pressed, hot tracking is frozen, so the pressed cell keeps its look until
    // the button comes up.
    if (!(FOptions & goFixedHotTrack) || FHotTrackCell.Pressed)
        return;
    TGridCoord Cell = MouseCoord(X, Y);
    // Only title cells of non-fixed columns, that is cells in the fixed rows, are hot; every other
    // point maps to {-1, -1}.
    const bool Hot = Cell.X >= FFixedCols && Cell.Y >= 0 && Cell.Y < FFixedRows;
    if (!Hot)
        Cell = {-1, -1};
    if (Cell == FHotTrackCell.Coord)
        return;
    // Both the cell that loses the hot look and the one that gains it are repainted.
    InvalidateCell(FHotTrackCell.Coord.X, FHotTrackCell.Coord.Y);
    FHotTrackCell.Coord = Cell;
    InvalidateCell(Cell.X, Cell.Y);
}

void TCustomGrid::ResetHotTrack()
{
    // Leaving the viewport also ends any sizing cursor shown while hovering over a line.
    SetSizingCursor(false);
    if (FHotTrackCell.Coord.X < 0 && FHotTrackCell.Coord.Y < 0)
        return;
    // A pressed cell keeps its coordinates until MouseUp handles the release.
    if (FHotTrackCell.Pressed)
        return;
    InvalidateCell(FHotTrackCell.Coord.X, FHotTrackCell.Coord.Y);
    FHotTrackCell.Coord = {-1, -1};
}

void TCustomGrid::MouseLeave()
{
    ResetHotTrack();
    TCustomControl::MouseLeave();
}

// ---- mouse -------------------------------------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The grid takes the focus before the click is handled, so editing and selection start in a
    // focused grid.
    if (CanFocus() && !IsActiveControl())
        SetFocus();
    // A double click only calls DblClick; it neither sizes, selects nor presses a cell.
    if (Button == mbLeft && (Shift & ssDouble))
        DblClick();
    else if (Button == mbLeft) {
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        // Sizing lines are tested before cells, so a point near a line starts sizing and does not
        // select the cell beneath it.
        CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, DI);
        if (FGridState != gsNormal) {
            Invalidate();
            // The early return keeps the base MouseDown from being called a second time.
            TCustomControl::MouseDown(Button, Shift, X, Y);
            return;
        }
        const TGridCoord Hit = CalcCoordFromPoint(X, Y, DI);
        if (Hit.X >= FFixedCols && Hit.Y >= FFixedRows) {
            if (FOptions & goEditing) {
                // With editing on, a click on the current cell opens the editor. A click on
                // another cell moves there and updates the editor.
                if (Hit == FCurrent)
                    ShowEditor();
                else {
                    MoveCurrent(Hit.X, Hit.Y, true, true);
                    UpdateEdit();
                }
                Click();
            }
            else {
                // Without editing, the press starts a selection that MouseMove extends. With Shift
                // held, only the anchor moves, which extends the existing selection from the
                // current cell.
                FGridState = gsSelecting;
                if (Shift & ssShift)
                    MoveAnchor(Hit);
                else
                    MoveCurrent(Hit.X, Hit.Y, true, true);
            }
        }
        else if (Hit.X >= 0 && Hit.Y >= 0 && (Hit.X < FFixedCols || Hit.Y < FFixedRows)) {
            // A press on a movable title only marks the column as a candidate; the move begins in
            // MouseMove once the drag threshold is passed.
            if ((FOptions & goColMoving) && Hit.Y < FFixedRows && Hit.X >= FFixedCols) {
                FMoveIndex = Hit.X;
                FMoveStart = Point(X, Y);
            }
            // A cell counts as pressed only when the option for its fixed row or fixed column is
            // set; a corner cell matches either option.
            const bool Clickable = (Hit.Y < FFixedRows && (FOptions & goFixedRowClick))
                || (Hit.X < FFixedCols && (FOptions & goFixedColClick));
            if (Clickable) {
                InvalidateCell(FHotTrackCell.Coord.X, FHotTrackCell.Coord.Y);
                FHotTrackCell.Coord = Hit;
                FHotTrackCell.Pressed = true;
                FHotTrackCell.Button = Button;
                InvalidateCell(Hit.X, Hit.Y);
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    switch (FGridState) {
    // While selecting, the anchor follows the mouse over non-fixed cells only; over fixed cells or
    // outside the grid it stays.
    case gsSelecting: {
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        const TGridCoord Hit = CalcCoordFromPoint(X, Y, DI);
        if (Hit.X >= FFixedCols && Hit.Y >= FFixedRows && !(Hit == FAnchor))
            MoveAnchor(Hit);
        break;
    }
    case gsColSizing:
    case gsRowSizing:
        // The sizing line follows the mouse, keeping the offset taken when sizing began; EndSizing
        // applies it on release.
        FSizingPos = (FGridState == gsColSizing ? X : Y) + FSizingOfs;
        Invalidate();
        break;
    case gsColMoving:
        UpdateColumnMove(X, Y);
        break;
    default:
        // With a title press pending and the left button held, the column move starts once the
        // mouse has travelled more than DragThreshold on either axis. From (100,10), a move to
        // (104,10) does nothing and a move to (106,10) starts the move.
        if (FMoveIndex >= 0 && (Shift & ssLeft)) {
            if (std::abs(X - FMoveStart.X) > DragThreshold || std::abs(Y - FMoveStart.Y) > DragThreshold)
                StartColumnMove(X, Y);
        }
        else {
            TGridDrawInfo DI;
            CalcDrawInfo(DI);
            TGridState State = gsNormal;
            int Index = 0, Pos = 0, Ofs = 0;
            CalcSizingState(X, Y, State, Index, Pos, Ofs, DI);
            // Only column sizing gets its own cursor while hovering.
            SetSizingCursor(State == gsColSizing);
            UpdateHotTrack(X, Y);
        }
        break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The state stays while the release is handled, so that the hooks it runs know how it ends.
    struct TResetState {
        TCustomGrid* Grid;
        ~TResetState()
        {
            // The destructor runs when MouseUp returns, after the base MouseUp, so every release
            // ends with the grid back in gsNormal and no column move pending.
            Grid->FGridState = gsNormal;
            Grid->FMoveIndex = -1;
            Grid->FMovePos = -1;
        }
    } Reset{this};
    switch (FGridState) {
    case gsSelecting:
        // A last move puts the anchor at the release point before the click is reported.
        MouseMove(Shift, X, Y);
        UpdateEdit();
        Click();
        break;
    case gsColSizing:
    case gsRowSizing:
        EndSizing(X);
        Invalidate();
        break;
    case gsColMoving:
        EndColumnMove(X, Y);
        UpdateEdit();
        break;
    default:
        UpdateEdit();
        break;
    }
    // Only the button that pressed the cell releases it. The release counts as a click only over
    // the same cell.
    if (FHotTrackCell.Pressed && Button == FHotTrackCell.Button) {
        const TGridCoord Pressed = FHotTrackCell.Coord;
        FHotTrackCell.Pressed = false;
        InvalidateCell(Pressed.X, Pressed.Y);
        // FGridState still holds the state the release ended, so releases that end a selection,
        // sizing or column move never call FixedCellClick.
        if (MouseCoord(X, Y) == Pressed && FGridState == gsNormal)
            FixedCellClick(Pressed.X, Pressed.Y);
        // Hot tracking resumes now that no cell is pressed.
        UpdateHotTrack(X, Y);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- keys --------------------------------------------------------------------------------------------------------

bool TCustomGrid::CanGridAcceptKey(Word, TShiftState)
{
    // By default the grid accepts every key.
    return true;
}

bool TCustomGrid::WantsKey(Word Key) const
{
    // Return is wanted only when editing is allowed, and Escape only while the editor is shown.
    return (Key == VK_RETURN && (FOptions & goEditing)) || (Key == VK_ESCAPE && FEditorMode);
}

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift)
{
    // The base handler runs first; if it sets Key to 0, the grid does nothing more.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0 || !CanGridAcceptKey(Key, Shift))
        return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // The page is the number of columns (or rows) from the top-left cell to the last fully visible
    // one, at least 1. With TopLeft.X 2 and the last full column 6, it is 5.
    const int PageWidth = std::max(1, DI.Horz.LastFullVisibleCell - FTopLeft.X + 1);
    const int PageHeight = std::max(1, DI.Vert.LastFullVisibleCell - FTopLeft.Y + 1);
    const bool RowSel = FOptions & goRowSelect;
    TGridCoord NewTopLeft = FTopLeft;
    TGridCoord NewCurrent = FCurrent;
    // With Ctrl held, Up and Down scroll without moving the current cell, and Left and Right page
    // through both view and cell. PgUp and PgDn go to the top and bottom visible rows, and Home
    // and End go to the first and last non-fixed cells.
    if (Shift & ssCtrl) {
        switch (Key) {
        case VK_UP: --NewTopLeft.Y; break;
        case VK_DOWN: ++NewTopLeft.Y; break;
        case VK_LEFT:
            if (!RowSel) {
                NewCurrent.X -= PageWidth;
                NewTopLeft.X -= PageWidth;
            }
            break;
        case VK_RIGHT:
            if (!RowSel) {
                NewCurrent.X += PageWidth;
                NewTopLeft.X += PageWidth;
            }
            break;
        case VK_PRIOR: NewCurrent.Y = FTopLeft.Y; break;
        case VK_NEXT: NewCurrent.Y = DI.Vert.LastFullVisibleCell; break;
        case VK_HOME: NewCurrent = {FFixedCols, FFixedRows}; break;
        case VK_END: NewCurrent = {FColCount - 1, FRowCount - 1}; break;
        default: break;
        }
    }
    else {
        switch (Key) {
        case VK_UP: --NewCurrent.Y; break;
        case VK_DOWN: ++NewCurrent.Y; break;
        case VK_LEFT:
            // With row select, Left and Right scroll the view, since the current column plays no
            // part.
            if (RowSel)
                --NewTopLeft.X;
            else
                --NewCurrent.X;
            break;
        case VK_RIGHT:
            if (RowSel)
                ++NewTopLeft.X;
            else
                ++NewCurrent.X;
            break;
        case VK_NEXT:
            NewCurrent.Y += PageHeight;
            NewTopLeft.Y += PageHeight;
            break;
        case VK_PRIOR:
            NewCurrent.Y -= PageHeight;
            NewTopLeft.Y -= PageHeight;
            break;
        case VK_HOME:
            if (RowSel)
                NewCurrent.Y = FFixedRows;
            else
                NewCurrent.X = FFixedCols;
            break;
        case VK_END:
            if (RowSel)
                NewCurrent.Y = FRowCount - 1;
            else
                NewCurrent.X = FColCount - 1;
            break;
        case VK_TAB:
            // Tab moves between cells only with goTabs and without Alt; otherwise it falls through
            // untouched.
            if ((FOptions & goTabs) && !(Shift & ssAlt)) {
                // To the next (previous) column that takes the focus, across the end of the row.
                const int Step = (Shift & ssShift) ? -1 : 1;
                do {
                    NewCurrent.X += Step;
                    if (NewCurrent.X >= FColCount) {
                        NewCurrent.X = FFixedCols;
                        if (++NewCurrent.Y >= FRowCount)
                            NewCurrent.Y = FFixedRows;
                    }
                    else if (NewCurrent.X < FFixedCols) {
                        NewCurrent.X = FColCount - 1;
                        if (--NewCurrent.Y < FFixedRows)
                            NewCurrent.Y = FRowCount - 1;
                    }
                } while (!TabStopCol(NewCurrent.X) && !(NewCurrent == FCurrent));
                // Tab is consumed once it has moved the cell.
                Key = 0;
            }
            break;
        case VK_F2: SetEditorMode(true); break;
        default: break;
        }
    }
    // CalcMaxTopLeft gives the farthest top-left that still shows the last cell. The std::max
    // keeps the upper bound of std::clamp from falling below the lower one when everything fits.
    const TGridCoord Max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
    NewTopLeft.X = std::clamp(NewTopLeft.X, FFixedCols, std::max(FFixedCols, Max.X));
    NewTopLeft.Y = std::clamp(NewTopLeft.Y, FFixedRows, std::max(FFixedRows, Max.Y));
    // The view scrolls before the current cell moves.
    if (!(NewTopLeft == FTopLeft))
        MoveTopLeft(NewTopLeft.X, NewTopLeft.Y);
    NewCurrent.X = std::clamp(NewCurrent.X, FFixedCols, std::max(FFixedCols, FColCount - 1));
    NewCurrent.Y = std::clamp(NewCurrent.Y, FFixedRows, std::max(FFixedRows, FRowCount - 1));
    if (!(NewCurrent == FCurrent))
        FocusCell(NewCurrent.X, NewCurrent.Y, !(Shift & ssShift));
}

void TCustomGrid::KeyPress(QChar& Key)
{
    TCustomControl::KeyPress(Key);
    // Unless the editor is always shown, Enter toggles it, and clearing Key keeps the Enter from
    // being handled again.
    if (!(FOptions & goAlwaysShowEditor) && Key == QChar(13)) {
        if (FEditorMode)
            HideEditor();
        else
            ShowEditor();
        Key = QChar();
    }
}

// Focus moving between the grid and its editor is no entering or leaving of the grid. A printable key typed
// into the grid itself opens the editor with that character.
bool TCustomGrid::KeyEvent(QEvent* Event, bool& Handled)
{
    Handled = false;
    switch (Event->type()) {
    case QEvent::FocusIn:
        // FFocusInGrid makes DoEnter run once when focus enters the grid, not again when focus
        // comes back from its editor.
        if (!FFocusInGrid) {
            FFocusInGrid = true;
            DoEnter();
        }
        Invalidate();
        return false;
    case QEvent::FocusOut: {
        const auto Reason = static_cast<QFocusEvent*>(Event)->reason();
        // Losing focus to a popup or to another window is not leaving the grid.
        if (Reason == Qt::PopupFocusReason || Reason == Qt::ActiveWindowFocusReason)
            return false;
        const QWidget* F = QApplication::focusWidget();
        // Focus moving to the grid's widget or any of its children, such as the editor, keeps
        // focus inside the grid.
        if (F && Widget() && (F == Widget() || Widget()->isAncestorOf(F)))
            return false;
        if (FFocusInGrid) {
            FFocusInGrid = false;
            DoExit();
        }
        Invalidate();
        return false;
    }
    case QEvent::KeyPress: {
        auto* E = static_cast<QKeyEvent*>(Event);
        const QString Text = E->text();
        // A key counts as typed when its first character is printable or a backspace, is not DEL,
        // and neither Ctrl nor Alt is held.
        const bool Typed = !Text.isEmpty() && (Text.at(0) >= QChar(32) || Text.at(0) == QChar(8))
            && Text.at(0) != QChar(127) && !(E->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // A typed key opens the editor only when editing is allowed and no visible in-place editor
        // already takes the keys.
        if (!Typed || !(FOptions & goEditing) || (FInplaceEdit && FInplaceEdit->Visible()))
            break;
        Word Key = QtKeyToVirtualKey(E->key());
        // The key-down hook gets the first say; when it returns true, the character goes no
        // further.
        if (Key != 0 && DoKeyDown(Key, ShiftStateOf(E->modifiers()))) {
            Handled = true;
            return true;
        }
        // The editor opens with the typed character.
        ShowEditorChar(Text.at(0));
        Handled = true;
        return true;
    }
    default:
        break;
    }
    return TCustomControl::KeyEvent(Event, Handled);
}

void TCustomGrid::DoEnter()
{
    TCustomControl::DoEnter();
    // When the editor is always shown, entering the grid opens it.
    if (FOptions & goAlwaysShowEditor)
        ShowEditor();
}

void TCustomGrid::DoExit()
{
    TCustomControl::DoExit();
    // Leaving the grid hides the editor, unless it is always shown.
    if (!(FOptions & goAlwaysShowEditor))
        HideEditor();
}

bool TCustomGrid::WidgetEvent(QEvent* Event)
{
    // The base result is returned unchanged; the resize only adds a scroll bar update.
    const bool Result = TCustomControl::WidgetEvent(Event);
    // A grid shown as a window of its own learns its new size here.
    if (Event->type() == QEvent::Resize && Widget() && Widget()->isWindow())
        Guard([this] { UpdateScrollBar(); });
    return Result;
}
