// The plain grid's model: sizes, the fixed area, the scroll position, the current cell and selection, and the
// scroll bars. Painting is in GridsPaint.cpp, mouse and keys in GridsInput.cpp, the editor in GridsEdit.cpp.
#include "platform/vcl/Grids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

// The scroll area that shows a grid: the viewport is painted by the grid, the scroll bars report to it, and
// nothing scrolls by itself.
class TGridScrollArea : public THookedWidget<QAbstractScrollArea> {
public:
    explicit TGridScrollArea(TCustomGrid* Grid) : THookedWidget<QAbstractScrollArea>(Grid) {}

protected:
    void paintEvent(QPaintEvent* Event) override
    {
        // The dirty rectangle is passed on in viewport coordinates; when Control() gives no grid,
        // nothing is painted.
        if (auto* Grid = static_cast<TCustomGrid*>(Control()))
            Grid->PaintViewport(FromQRect(Event->rect()));
    }
    // Scroll bar values here are cell offsets past the fixed cells, not pixels, so the viewport
    // contents are never shifted by them; the grid changes its top-left cell and repaints instead.
    void scrollContentsBy(int, int) override {}
    // Keys the grid left alone must not move the scroll bars.
    void keyPressEvent(QKeyEvent* Event) override { Event->ignore(); }
};

namespace {

// The setters that use this call it before they assign any field, so a thrown
// EInvalidGridOperation leaves the grid as it was.
void InvalidOp(const QString& Message)
{
    throw EInvalidGridOperation(Message);
}

} // namespace

TCustomGrid::TCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    // The widget of the custom control is replaced by the scroll area before anything uses it.
    auto* Area = new TGridScrollArea(this);
    // StrongFocus lets the grid take focus by both click and tab.
    Area->setFocusPolicy(Qt::StrongFocus);
    Area->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Both bars start off; UpdateScrollBar switches them on only when the cells overflow and
    // ScrollBars allows it.
    Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With tracking on, mouse moves without a pressed button also reach the grid's event filter.
    Area->viewport()->setMouseTracking(true);
    Area->viewport()->setAutoFillBackground(false);
    // Qt neither fills nor erases the viewport before paintEvent, so whatever PaintViewport does
    // not draw keeps its old pixels.
    Area->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The widget made by TCustomControl is kept until SetWidget has taken the scroll area, then
    // detached if it is a TWidgetHook and deleted.
    QWidget* Old = Widget();
    SetWidget(Area);
    if (auto* Hook = dynamic_cast<TWidgetHook*>(Old))
        Hook->Detach();
    delete Old;
    // Only now: the filter takes the control's widget for the scroll area.
    Area->viewport()->installEventFilter(this);
    // Each bar's actions and thumb releases run through Guard into ScrollBarAction or
    // ScrollBarReleased; the bool selects the vertical bar.
    QObject::connect(Area->verticalScrollBar(), &QScrollBar::actionTriggered, this,
                     [this](int Action) { Guard([&] { ScrollBarAction(true, Action); }); });
    QObject::connect(Area->horizontalScrollBar(), &QScrollBar::actionTriggered, this,
                     [this](int Action) { Guard([&] { ScrollBarAction(false, Action); }); });
    QObject::connect(Area->verticalScrollBar(), &QScrollBar::sliderReleased, this,
                     [this] { Guard([&] { ScrollBarReleased(true); }); });
    QObject::connect(Area->horizontalScrollBar(), &QScrollBar::sliderReleased, this,
                     [this] { Guard([&] { ScrollBarReleased(false); }); });
    SetTabStop(true);
    SetColor(clWindow);
    // Defaults for a new grid: a tab stop, the window colour and a 320 by 120 size.
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid()
{
    // csDestroying is set first so that UpdateScrollBar, if reached during teardown, returns at
    // once; then the filter is removed so viewport events stop reaching this object.
    SetComponentState(ComponentState() | csDestroying);
    if (QWidget* V = Viewport())
        V->removeEventFilter(this);
}

QAbstractScrollArea* TCustomGrid::Area() const
{
    // The cast holds because the constructor replaced the widget with a TGridScrollArea; Viewport
    // checks for a null widget before calling this.
    return static_cast<QAbstractScrollArea*>(Widget());
}

QWidget* TCustomGrid::Viewport() const
{
    // Null when there is no widget, which turns Invalidate and InvalidateRect into no-ops.
    return Widget() ? Area()->viewport() : nullptr;
}

QWidget* TCustomGrid::ClientWidget() const
{
    // Client coordinates are therefore viewport coordinates, with the frame and the bars outside
    // them.
    return Viewport();
}

// ---- sizes and the fixed area ----------------------------------------------------------------------------------

void TCustomGrid::ResizeExtents(std::vector<int>& Extents, int Count)
{
    // An empty vector means every cell uses the default and stays empty; otherwise new entries
    // take the default picked by which vector was passed, e.g. column widths {30, 40} grown to 4
    // with a default of 64 become {30, 40, 64, 64}.
    if (!Extents.empty())
        Extents.resize(static_cast<size_t>(Count), &Extents == &FColWidths ? FDefaultColWidth : FDefaultRowHeight);
}

void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount)
{
    const int OldCols = FColCount;
    const int OldRows = FRowCount;
    // Same counts: nothing to do, and the editor is left alone.
    if (NewColCount == OldCols && NewRowCount == OldRows)
        return;
    // The editor goes before the counts change, since the cell it covers may vanish.
    HideEdit();
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    ResizeExtents(FColWidths, NewColCount);
    ResizeExtents(FRowHeights, NewRowCount);
    if (FFixedCols > FColCount)
        FFixedCols = FColCount;
    if (FFixedRows > FRowCount)
        FFixedRows = FRowCount;
    // When Hi is below Lo the result is Lo: Clamp(5, 2, 1) gives max(2, min(5, 2)) = 2.
    auto Clamp = [](int V, int Lo, int Hi) { return std::max(Lo, std::min(V, std::max(Lo, Hi))); };
    FCurrent.X = Clamp(FCurrent.X, FFixedCols, FColCount - 1);
    FCurrent.Y = Clamp(FCurrent.Y, FFixedRows, FRowCount - 1);
    FAnchor.X = Clamp(FAnchor.X, FFixedCols, FColCount - 1);
    FAnchor.Y = Clamp(FAnchor.Y, FFixedRows, FRowCount - 1);
    // In row select the anchor's column is always the last column, so Selection spans whole rows.
    if (FOptions & goRowSelect)
        FAnchor.X = FColCount - 1;
    FTopLeft.X = Clamp(FTopLeft.X, FFixedCols, FColCount - 1);
    FTopLeft.Y = Clamp(FTopLeft.Y, FFixedRows, FRowCount - 1);
    // The hook runs once counts, current cell, anchor and top-left are settled, and gets the old
    // counts; the base version does nothing.
    SizeChanged(OldCols, OldRows);
    // Shrinking may leave room below or right of the last cell: scroll back so that it is used.
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // With 10 rows, 1 fixed and room for 4 scrolling rows, the largest top row is 6; a top row of
    // 8 left by shrinking would move back to 6.
    const TGridCoord Max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
    if (FTopLeft.X > Max.X || FTopLeft.Y > Max.Y)
        MoveTopLeft(std::min(FTopLeft.X, Max.X), std::min(FTopLeft.Y, Max.Y));
    UpdateScrollBar();
    Invalidate();
}

void TCustomGrid::SetColCount(int Value)
{
    // A grid keeps at least one column.
    if (Value < 1)
        Value = 1;
    // Fixed columns are cut below the new count first, so at least one scrolling column remains: a
    // count of 2 with 3 fixed leaves 1 fixed.
    if (Value <= FFixedCols)
        FFixedCols = Value - 1;
    ChangeSize(Value, FRowCount);
}

void TCustomGrid::SetRowCount(int Value)
{
    // Same rule as SetColCount, for rows.
    if (Value < 1)
        Value = 1;
    if (Value <= FFixedRows)
        FFixedRows = Value - 1;
    ChangeSize(FColCount, Value);
}

void TCustomGrid::SetFixedCols(int Value)
{
    // Both checks come before any change, so an invalid count throws with the grid untouched.
    if (Value < 0)
        InvalidOp(QStringLiteral("Grid index out of range"));
    if (Value >= FColCount)
        InvalidOp(QStringLiteral("Fixed column count must be less than column count"));
    if (Value == FFixedCols)
        return;
    FFixedCols = Value;
    // The editor is hidden while the cell it covered may shift, and shown again by UpdateEdit once
    // the positions are settled.
    HideEdit();
    if (FCurrent.X < Value)
        FCurrent.X = Value;
    // In row select the anchor stays on the last column, so it is not pulled up to the fixed
    // boundary.
    if (FAnchor.X < Value && !(FOptions & goRowSelect))
        FAnchor.X = Value;
    if (FTopLeft.X < Value)
        FTopLeft.X = Value;
    UpdateScrollBar();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetFixedRows(int Value)
{
    if (Value < 0)
        InvalidOp(QStringLiteral("Grid index out of range"));
    if (Value >= FRowCount)
        InvalidOp(QStringLiteral("Fixed row count must be less than row count"));
    if (Value == FFixedRows)
        return;
    FFixedRows = Value;
    HideEdit();
    if (FCurrent.Y < Value)
        FCurrent.Y = Value;
    // Row select pins only columns, so rows have no exception here.
    if (FAnchor.Y < Value)
        FAnchor.Y = Value;
    if (FTopLeft.Y < Value)
        FTopLeft.Y = Value;
    UpdateScrollBar();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetDefaultColWidth(int Value)
{
    // Setting the default drops every per-column width, so all columns take the new value.
    FDefaultColWidth = std::clamp(Value, 0, MaxScreenExtent);
    FColWidths.clear();
    ColWidthsChanged();
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int Value)
{
    FDefaultRowHeight = std::clamp(Value, 0, MaxScreenExtent);
    FRowHeights.clear();
    RowHeightsChanged();
    Invalidate();
}

int TCustomGrid::ColWidths(int Index) const
{
    // An out-of-range index, or no individual widths at all, yields the default instead of
    // throwing.
    if (Index < 0 || Index >= static_cast<int>(FColWidths.size()))
        return FDefaultColWidth;
    return FColWidths[static_cast<size_t>(Index)];
}

int TCustomGrid::RowHeights(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(FRowHeights.size()))
        return FDefaultRowHeight;
    return FRowHeights[static_cast<size_t>(Index)];
}

void TCustomGrid::SetExtent(std::vector<int>& Extents, int Count, int Index, int Value, int Default)
{
    if (Index < 0 || Index >= Count)
        InvalidOp(QStringLiteral("Grid index out of range"));
    // Individual extents are created on the first single set, every entry filled with the default.
    if (Extents.empty())
        Extents.assign(static_cast<size_t>(Count), Default);
    Extents[static_cast<size_t>(Index)] = Value;
}

void TCustomGrid::SetColWidths(int Index, int Value)
{
    // Values below -1 become -1 and values past a screen become MaxScreenExtent.
    Value = std::clamp(Value, -1, MaxScreenExtent);
    // The early return applies only to a valid index, so an invalid one still reaches SetExtent
    // and throws.
    if (ColWidths(Index) == Value && Index >= 0 && Index < FColCount)
        return;
    SetExtent(FColWidths, FColCount, Index, Value, FDefaultColWidth);
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int Index, int Value)
{
    Value = std::clamp(Value, -1, MaxScreenExtent);
    if (RowHeights(Index) == Value && Index >= 0 && Index < FRowCount)
        return;
    SetExtent(FRowHeights, FRowCount, Index, Value, FDefaultRowHeight);
    RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int Value)
{
    // The line width enters every cell step, so the bar ranges change with it.
    FGridLineWidth = std::clamp(Value, 0, MaxScreenExtent);
    UpdateScrollBar();
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions Value)
{
    if (Value == FOptions)
        return;
    // Row select and an always-shown editor exclude each other; row select wins.
    if (Value & goRowSelect)
        Value &= ~goAlwaysShowEditor;
    FOptions = Value;
    // In editor mode the editor is left as it is; otherwise it follows goAlwaysShowEditor at once.
    if (!FEditorMode) {
        if (Value & goAlwaysShowEditor)
            ShowEditor();
        else
            HideEditor();
    }
    // Re-applying the selection pins the anchor and current columns as row select needs.
    if (Value & goRowSelect)
        SetSelection(Selection());
    UpdateScrollBar();
    Invalidate();
}

void TCustomGrid::ColWidthsChanged()
{
    // Bars first, then the editor's place, since both depend on the new extents.
    UpdateScrollBar();
    UpdateEdit();
    Invalidate();
}

void TCustomGrid::RowHeightsChanged()
{
    UpdateScrollBar();
    UpdateEdit();
    Invalidate();
}

void TCustomGrid::SizeChanged(int, int) {}

// ---- where the cells lie ---------------------------------------------------------------------------------------

TRect TCustomGrid::ClientRect() const
{
    // Without a widget the whole control counts as client.
    if (!Widget())
        return Rect(0, 0, Width(), Height());
    QAbstractScrollArea* A = Area();
    // The frame is taken off both sides, and a bar's room only under AlwaysOn, the one "on" policy
    // ApplyScrollBars sets; e.g. 320 by 120 with a frame of 2 and a 16 wide vertical bar gives 300
    // by 116.
    const int F = A->frameWidth();
    int W = Width() - 2 * F;
    int H = Height() - 2 * F;
    if (A->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        W -= A->verticalScrollBar()->sizeHint().width();
    if (A->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        H -= A->horizontalScrollBar()->sizeHint().height();
    return Rect(0, 0, std::max(0, W), std::max(0, H));
}

void TCustomGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) const
{
    auto Fixed = [this](TGridAxisDrawInfo& A, TGridOptions Lines, int FixedCount, int FirstCell, int CellCount,
                        const std::vector<int>* Extents, int Default) {
        // A line counts only when its option is on; its width is added after every cell.
        A.EffectiveLineWidth = (FOptions & Lines) ? FGridLineWidth : 0;
        // A null Extents tells GetExtent to use DefaultExtent for every cell.
        A.Extents = Extents->empty() ? nullptr : Extents;
        A.DefaultExtent = Default;
        // Every extent is within a screen; only the number of fixed cells could carry the sum past the integer.
        int64_t Boundary = 0;
        for (int I = 0; I < FixedCount && Boundary <= MaxScreenExtent; ++I)
            Boundary += A.GetExtent(I) + A.EffectiveLineWidth;
        // E.g. two fixed columns 64 wide with lines of 1 give a FixedBoundary of 130; the cap
        // keeps a huge sum at one past a screen.
        A.FixedBoundary = static_cast<int>(std::min<int64_t>(Boundary, MaxScreenExtent + int64_t(1)));
        A.FixedCellCount = FixedCount;
        // Scrolling cells are laid out from the top-left cell, so everything between the fixed
        // cells and it is scrolled away.
        A.FirstGridCell = FirstCell;
        A.GridCellCount = CellCount;
    };
    Fixed(DrawInfo.Horz, goFixedVertLine | goVertLine, FFixedCols, FTopLeft.X, FColCount, &FColWidths,
          FDefaultColWidth);
    Fixed(DrawInfo.Vert, goFixedHorzLine | goHorzLine, FFixedRows, FTopLeft.Y, FRowCount, &FRowHeights,
          FDefaultRowHeight);
}

// The scrolling cells from the first one on, as far as the client reaches; a cell counts as wholly visible when
// its far edge (without its line) lies inside. The first scrolling cell counts even when it does not fit.
void TCustomGrid::CalcAxis(TGridAxisDrawInfo& A, int UseExtent) const
{
    A.GridExtent = UseExtent;
    A.GridBoundary = A.FixedBoundary;
    A.FullVisBoundary = A.FixedBoundary;
    A.LastFullVisibleCell = A.FirstGridCell;
    for (int I = A.FirstGridCell; I < A.GridCellCount; ++I) {
        A.GridBoundary += A.GetExtent(I) + A.EffectiveLineWidth;
        // A cell fits while its far edge, without its own line, is inside: client 300,
        // FixedBoundary 65, cells 64 plus 1 give 130, 195, 260, then 325 is past 301, so three
        // cells are wholly visible.
        if (A.GridBoundary > A.GridExtent + A.EffectiveLineWidth) {
            // The partly shown cell clips the boundary to the client's edge.
            A.GridBoundary = A.GridExtent;
            break;
        }
        A.LastFullVisibleCell = I;
        A.FullVisBoundary = A.GridBoundary;
    }
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) const
{
    CalcFixedInfo(DrawInfo);
    const TRect C = ClientRect();
    CalcAxis(DrawInfo.Horz, C.Width());
    CalcAxis(DrawInfo.Vert, C.Height());
}

int TCustomGrid::VisibleColCount() const
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // LastFullVisibleCell starts at the top-left cell, so the count is never below 1.
    return DI.Horz.LastFullVisibleCell - FTopLeft.X + 1;
}

int TCustomGrid::VisibleRowCount() const
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    return DI.Vert.LastFullVisibleCell - FTopLeft.Y + 1;
}

namespace {

// The start of cell Index along the axis, or -1 when it lies beyond the client or is scrolled away.
int CellStart(const TGridAxisDrawInfo& A, int Index)
{
    // Fixed cells are measured from 0; scrolling cells from FixedBoundary, starting at the
    // top-left cell, and cells scrolled away under the fixed area give -1.
    if (Index < 0 || Index >= A.GridCellCount)
        return -1;
    int Pos = 0;
    int From = 0;
    if (Index >= A.FixedCellCount) {
        if (Index < A.FirstGridCell)
            return -1;
        Pos = A.FixedBoundary;
        From = A.FirstGridCell;
    }
    for (int I = From; I < Index; ++I) {
        Pos += A.GetExtent(I) + A.EffectiveLineWidth;
        // Once a cell would start at or past the client's edge, it and all later cells are off
        // screen.
        if (Pos >= A.GridExtent)
            return -1;
    }
    return Pos;
}

// The part of cells Min..Max that shows along the axis; false when none of it does.
bool AxisSpan(const TGridAxisDrawInfo& A, int Min, int Max, bool IncludeLine, int& From, int& To)
{
    From = -1;
    To = -1;
    for (int I = Min; I <= Max; ++I) {
        const int Start = CellStart(A, I);
        const int Extent = A.GetExtent(I);
        // Cells with no width or off screen are skipped; a scrolling cell past the edge ends the
        // walk, since every later one lies further out.
        if (Start < 0 || Extent <= 0) {
            if (Start < 0 && I >= A.FirstGridCell)
                break;
            continue;
        }
        if (From < 0)
            From = Start;
        // E.g. cells 1 and 2 after a boundary of 65, 64 wide with lines of 1, span 65 to 194, or
        // 195 with the line, each clipped to the client.
        To = std::min(Start + Extent, A.GridExtent);
        if (IncludeLine)
            To = std::min(To + A.EffectiveLineWidth, A.GridExtent);
    }
    return From >= 0 && To > From;
}

} // namespace

TRect TCustomGrid::GridRectToScreenRect(const TGridRect& GridRect, bool IncludeLine) const
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    TRect R;
    // Either axis showing nothing makes the whole rectangle empty.
    if (!AxisSpan(DI.Horz, GridRect.Left, GridRect.Right, IncludeLine, R.Left, R.Right)
        || !AxisSpan(DI.Vert, GridRect.Top, GridRect.Bottom, IncludeLine, R.Top, R.Bottom))
        return TRect{};
    return R;
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const
{
    return BoxRect(ACol, ARow, ACol, ARow);
}

TRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    // Corners may come in any order; the trailing line is left out.
    return GridRectToScreenRect({std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight),
                                 std::max(ATop, ABottom)},
                                false);
}

TGridCoord TCustomGrid::CalcCoordFromPoint(int X, int Y, const TGridDrawInfo& DrawInfo) const
{
    // A point on the line after a cell belongs to that cell.
    auto Calc = [](const TGridAxisDrawInfo& A, int N) {
        // Points outside the client hit no cell.
        if (N < 0 || N >= A.GridExtent)
            return -1;
        int Line = 0;
        int Start = 0;
        int Stop = A.FixedCellCount - 1;
        if (N >= A.FixedBoundary) {
            Line = A.FixedBoundary;
            Start = A.FirstGridCell;
            Stop = A.GridCellCount - 1;
        }
        for (int I = Start; I <= Stop; ++I) {
            Line += A.GetExtent(I) + A.EffectiveLineWidth;
            if (N < Line)
                return I;
        }
        // Past the last cell there is no hit.
        return -1;
    };
    return {Calc(DrawInfo.Horz, X), Calc(DrawInfo.Vert, Y)};
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    TGridCoord C = CalcCoordFromPoint(X, Y, DI);
    // A miss on either axis makes both coordinates -1.
    if (C.X < 0 || C.Y < 0)
        C = {-1, -1};
    return C;
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const TGridCoord C = MouseCoord(X, Y);
    ACol = C.X;
    ARow = C.Y;
}

// The largest top-left cell that still shows the cells up to Coord wholly.
TGridCoord TCustomGrid::CalcMaxTopLeft(const TGridCoord& Coord, const TGridDrawInfo& DrawInfo) const
{
    auto MaxCell = [](const TGridAxisDrawInfo& A, int Start) {
        int Result = Start;
        // The client plus one line: the last cell's line may fall outside.
        int Line = A.GridExtent + A.EffectiveLineWidth;
        // Walking back from Start never enters the fixed cells; e.g. client 300, boundary 65,
        // cells 64 plus 1 from 9: 236, 171, 106, then 41 overlaps the fixed area, so the result is
        // 7.
        for (int I = Start; I >= A.FixedCellCount; --I) {
            Line -= A.GetExtent(I) + A.EffectiveLineWidth;
            if (Line < A.FixedBoundary) {
                // When only Start fitted and it has no width, the cell before it is taken.
                if (Result == Start && A.GetExtent(Start) <= 0)
                    Result = I;
                break;
            }
            Result = I;
        }
        return Result;
    };
    return {MaxCell(DrawInfo.Horz, Coord.X), MaxCell(DrawInfo.Vert, Coord.Y)};
}

// ---- scrolling ---------------------------------------------------------------------------------------------------

void TCustomGrid::MoveTopLeft(int ALeft, int ATop)
{
    // Same position: no repaint and no TopLeftChanged.
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y)
        return;
    FTopLeft = {ALeft, ATop};
    UpdateScrollBar();
    Invalidate();
    // The hook runs after the bars and the repaint request reflect the new position.
    TopLeftChanged();
}

void TCustomGrid::SetLeftCol(int Value)
{
    // Indices outside the scrolling columns are ignored without throwing.
    if (Value < FFixedCols || Value >= FColCount)
        return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // Capped so no empty room opens right of the last column.
    Value = std::min(Value, CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI).X);
    MoveTopLeft(std::max(Value, FFixedCols), FTopLeft.Y);
}

void TCustomGrid::SetTopRow(int Value)
{
    if (Value < FFixedRows || Value >= FRowCount)
        return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    Value = std::min(Value, CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI).Y);
    MoveTopLeft(FTopLeft.X, std::max(Value, FFixedRows));
}

void TCustomGrid::TopLeftChanged()
{
    if (FEditorMode && FInplaceEdit)
        FInplaceEdit->UpdateLoc(CellRect(FCurrent.X, FCurrent.Y));
}

void TCustomGrid::ClampInView(const TGridCoord& Coord)
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // A cell already wholly visible, or fixed on an axis, leaves the view alone.
    if (Coord.X <= DI.Horz.LastFullVisibleCell && Coord.Y <= DI.Vert.LastFullVisibleCell
        && (Coord.X >= FTopLeft.X || Coord.X < FFixedCols) && (Coord.Y >= FTopLeft.Y || Coord.Y < FFixedRows))
        return;
    const TGridCoord Max = CalcMaxTopLeft(Coord, DI);
    TGridCoord New = FTopLeft;
    if (Coord.X >= FFixedCols) {
        // A cell before the view becomes the first one shown; a cell past it is shown as the last
        // one, through the largest top-left that still fits it.
        if (Coord.X < FTopLeft.X)
            New.X = Coord.X;
        else if (Coord.X > DI.Horz.LastFullVisibleCell)
            New.X = Max.X;
    }
    if (Coord.Y >= FFixedRows) {
        if (Coord.Y < FTopLeft.Y)
            New.Y = Coord.Y;
        else if (Coord.Y > DI.Vert.LastFullVisibleCell)
            New.Y = Max.Y;
    }
    MoveTopLeft(New.X, New.Y);
}

int TCustomGrid::ScrollBarExtent() const
{
    // The vertical bar's width hint.
    return Area()->verticalScrollBar()->sizeHint().width();
}

void TCustomGrid::ApplyScrollBars(bool Vertical, bool Horizontal)
{
    QAbstractScrollArea* A = Area();
    const auto V = Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const auto H = Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const bool Changed = A->verticalScrollBarPolicy() != V || A->horizontalScrollBarPolicy() != H;
    // Unchanged policies do nothing, so the repeated calls in UpdateScrollBar cost little when the
    // bars stay as they are.
    if (!Changed)
        return;
    A->setVerticalScrollBarPolicy(V);
    A->setHorizontalScrollBarPolicy(H);
    // The client changed size: the cells that fit and the editor's place with it.
    Invalidate();
    if (FEditorMode && FInplaceEdit)
        FInplaceEdit->UpdateLoc(CellRect(FCurrent.X, FCurrent.Y));
}

void TCustomGrid::SetBarRange(QScrollBar* Bar, int Max, int Page, int Value)
{
    // ScrollBarAction returns at once while this flag is set, so changes made here are not taken
    // as the user's.
    FUpdatingBars = true;
    Bar->setRange(0, std::max(0, Max));
    Bar->setPageStep(std::max(1, Page));
    Bar->setSingleStep(1);
    // The value is kept in range and the page is at least 1.
    Bar->setValue(std::clamp(Value, 0, std::max(0, Max)));
    // A bar kept in view with nothing to scroll is shown disabled, its thumb filling the groove.
    Bar->setEnabled(Max > 0);
    FUpdatingBars = false;
}

bool TCustomGrid::NeedsScrollBar(bool Vertical)
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridCoord Max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
    // Needed when the largest top-left lies past the first scrolling cell: 10 rows, 1 fixed and
    // all fitting give a largest top row of 1, so no bar.
    return Vertical ? Max.Y > FFixedRows : Max.X > FFixedCols;
}

void TCustomGrid::GetScrollRange(bool Vertical, int& Max, int& Page, int& Pos)
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridCoord Last = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
    if (Vertical) {
        // Values count from the first scrolling cell: 1 fixed row, top row 4 and a largest top row
        // of 6 give value 3 in 0 to 5, with a page of the visible row count.
        Max = Last.Y - FFixedRows;
        Page = VisibleRowCount();
        Pos = FTopLeft.Y - FFixedRows;
    }
    else {
        Max = Last.X - FFixedCols;
        Page = VisibleColCount();
        Pos = FTopLeft.X - FFixedCols;
    }
}

// A bar shows when the grid needs it and ScrollBars allows it; the client loses the bar's room, which may make
// the other bar necessary in turn.
void TCustomGrid::UpdateScrollBar()
{
    if (!Widget() || (ComponentState() & csDestroying))
        return;
    const bool AllowV = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool AllowH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    bool V = false;
    bool H = false;
    // Pass one measures need with no bars; pass two applies those bars first, since a vertical bar
    // narrows the client and may make a horizontal one necessary, and the reverse.
    for (int Pass = 0; Pass < 2; ++Pass) {
        ApplyScrollBars(V, H);
        V = AllowV && NeedsScrollBar(true);
        H = AllowH && NeedsScrollBar(false);
    }
    // The result of the second pass is applied before ranges are read, since ranges depend on the
    // client size.
    ApplyScrollBars(V, H);
    int Max = 0, Page = 1, Pos = 0;
    GetScrollRange(true, Max, Page, Pos);
    SetBarRange(Area()->verticalScrollBar(), Max, Page, Pos);
    GetScrollRange(false, Max, Page, Pos);
    SetBarRange(Area()->horizontalScrollBar(), Max, Page, Pos);
}

void TCustomGrid::ShowScrollBar(bool Vertical, bool Show)
{
    QAbstractScrollArea* A = Area();
    // Only the named bar changes; the other keeps its current policy.
    const bool V = Vertical ? Show : A->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const bool H = Vertical ? A->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn : Show;
    ApplyScrollBars(V, H);
}

void TCustomGrid::ScrollBarAction(bool Vertical, int Action)
{
    if (FUpdatingBars)
        return;
    QScrollBar* Bar = Vertical ? Area()->verticalScrollBar() : Area()->horizontalScrollBar();
    int Code = -1;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: Code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: Code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: Code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: Code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: Code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: Code = SB_BOTTOM; break;
    // A move while the thumb is held is tracking; otherwise it is a final position.
    case QAbstractSlider::SliderMove: Code = Bar->isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION; break;
    default: return;
    }
    // When the action is signalled, the slider position already holds its result while the value
    // does not yet.
    const int Pos = Bar->sliderPosition();
    ModifyScrollBar(Vertical, Code, Pos);
    // The bar ends where the grid put it, not where the action alone would have.
    if (Code != SB_THUMBTRACK || (FOptions & goThumbTracking))
        UpdateScrollBar();
}

// A dragged thumb is let go: the grid goes there, and the bar shows where the grid really went.
void TCustomGrid::ScrollBarReleased(bool Vertical)
{
    // The bar's value is taken as the final position.
    ModifyScrollBar(Vertical, SB_THUMBPOSITION, ScrollBarPos(Vertical));
    UpdateScrollBar();
}

int TCustomGrid::ScrollBarPos(bool Vertical) const
{
    return Vertical ? Area()->verticalScrollBar()->value() : Area()->horizontalScrollBar()->value();
}

void TCustomGrid::ModifyScrollBar(bool Vertical, int Code, int Pos)
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridCoord Max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
    const int Fixed = Vertical ? FFixedRows : FFixedCols;
    const int Current = Vertical ? FTopLeft.Y : FTopLeft.X;
    const int Page = Vertical ? VisibleRowCount() : VisibleColCount();
    const int Last = Vertical ? Max.Y : Max.X;
    int New = Current;
    switch (Code) {
    case SB_LINEUP: New = Current - 1; break;
    case SB_LINEDOWN: New = Current + 1; break;
    // A page is the count of wholly visible cells, at least 1.
    case SB_PAGEUP: New = Current - std::max(1, Page); break;
    case SB_PAGEDOWN: New = Current + std::max(1, Page); break;
    case SB_THUMBTRACK:
        if (!(FOptions & goThumbTracking))
            return;
        // Bar positions count from the first scrolling cell, so the fixed count is added back.
        New = Fixed + Pos;
        break;
    case SB_THUMBPOSITION: New = Fixed + Pos; break;
    case SB_TOP: New = Fixed; break;
    case SB_BOTTOM: New = Last; break;
    default: return;
    }
    // E.g. 1 fixed, largest top 6, current 5, page down by 4 gives 9, clamped to 6.
    New = std::clamp(New, Fixed, std::max(Fixed, Last));
    if (Vertical)
        MoveTopLeft(FTopLeft.X, New);
    else
        MoveTopLeft(New, FTopLeft.Y);
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    // Bars are re-evaluated at once under the new style.
    UpdateScrollBar();
}

// ---- the current cell and the selection ------------------------------------------------------------------------

TGridRect TCustomGrid::Selection() const
{
    // Anchor and current may lie in any order; the rectangle is normalised.
    return {std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y), std::max(FCurrent.X, FAnchor.X),
            std::max(FCurrent.Y, FAnchor.Y)};
}

void TCustomGrid::SetSelection(const TGridRect& Value)
{
    const TGridRect Old = Selection();
    // Left and Top become the anchor, Right and Bottom the current cell.
    FAnchor = {Value.Left, Value.Top};
    FCurrent = {Value.Right, Value.Bottom};
    if (FOptions & goRowSelect) {
        FAnchor.X = FColCount - 1;
        FCurrent.X = FFixedCols;
    }
    // Both the old and the new selection are repainted, so cells leaving it lose their highlight.
    InvalidateRect(Old);
    InvalidateRect(Selection());
}

bool TCustomGrid::SelectCell(int, int)
{
    // The base accepts every cell; MoveCurrent stops on false.
    return true;
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        InvalidOp(QStringLiteral("Grid index out of range"));
    // The veto comes before anything changes.
    if (!SelectCell(ACol, ARow))
        return;
    const TGridRect Old = Selection();
    FCurrent = {ACol, ARow};
    if (!(FOptions & goAlwaysShowEditor))
        HideEditor();
    // Without range select the anchor always follows the current cell.
    if (MoveAnchor || !(FOptions & goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions & goRowSelect)
            FAnchor.X = FColCount - 1;
    }
    // In row select the current cell's column is pinned to the first scrolling column.
    if (FOptions & goRowSelect)
        FCurrent.X = FFixedCols;
    if (Show)
        ClampInView(FCurrent);
    InvalidateRect(Old);
    InvalidateRect(Selection());
    // The current cell is repainted on its own as well, as it may lie inside both rectangles.
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::MoveAnchor(const TGridCoord& NewAnchor)
{
    // Without range select, moving the anchor means moving the current cell with it.
    if (!(FOptions & goRangeSelect)) {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
        return;
    }
    const TGridRect Old = Selection();
    FAnchor = NewAnchor;
    if (FOptions & goRowSelect)
        FAnchor.X = FColCount - 1;
    // The view scrolls to the new anchor, not the current cell.
    ClampInView(NewAnchor);
    InvalidateRect(Old);
    InvalidateRect(Selection());
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    // Unlike MoveColRow, the editor is updated and Click fires.
    UpdateEdit();
    Click();
}

void TCustomGrid::SetCol(int Value)
{
    // An unchanged column does nothing, not even Click.
    if (Value != FCurrent.X)
        FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int Value)
{
    if (Value != FCurrent.Y)
        FocusCell(FCurrent.X, Value, true);
}

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    // Widths move only when individual ones exist.
    if (!FColWidths.empty()) {
        const int W = FColWidths[static_cast<size_t>(FromIndex)];
        FColWidths.erase(FColWidths.begin() + FromIndex);
        FColWidths.insert(FColWidths.begin() + ToIndex, W);
    }
    // The current column travels with its column.
    auto Follow = [&](int& C) {
        // Moving 1 to 3 takes column 1 to 3 and shifts 2 and 3 down to 1 and 2.
        if (C == FromIndex)
            C = ToIndex;
        else if (FromIndex < ToIndex && C > FromIndex && C <= ToIndex)
            --C;
        else if (FromIndex > ToIndex && C >= ToIndex && C < FromIndex)
            ++C;
    };
    Follow(FCurrent.X);
    // The row-select anchor stays pinned to the last column.
    if (!(FOptions & goRowSelect))
        Follow(FAnchor.X);
    HideEdit();
    // The hook runs once widths and the current column are in their new places.
    ColumnMoved(FromIndex, ToIndex);
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}

bool TCustomGrid::BeginColumnDrag(int&, int&, const TPoint&)
{
    // The base lets every drag step go ahead.
    return true;
}

bool TCustomGrid::CheckColumnDrag(int&, int&, const TPoint&)
{
    return true;
}

bool TCustomGrid::EndColumnDrag(int&, int&, const TPoint&)
{
    return true;
}

void TCustomGrid::FixedCellClick(int, int) {}

// ---- look ----------------------------------------------------------------------------------------------------

void TCustomGrid::SetBorderStyle(TBorderStyle Value)
{
    // Any style other than bsNone is treated as bsSingle.
    FBorderStyle = Value == bsNone ? bsNone : bsSingle;
    Area()->setFrameStyle(FBorderStyle == bsNone ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
    // The frame width changes the client, so the bars are recomputed.
    UpdateScrollBar();
    Invalidate();
}

void TCustomGrid::FontChanged()
{
    TCustomControl::FontChanged();
    Invalidate();
}

void TCustomGrid::ColorChanged()
{
    TCustomControl::ColorChanged();
    Invalidate();
}

void TCustomGrid::Resize()
{
    // Bars first, since they fix the client the editor's cell is placed in.
    UpdateScrollBar();
    if (FEditorMode && FInplaceEdit)
        FInplaceEdit->UpdateLoc(CellRect(FCurrent.X, FCurrent.Y));
    TCustomControl::Resize();
}

// ---- repainting ------------------------------------------------------------------------------------------------

void TCustomGrid::Invalidate()
{
    if (QWidget* V = Viewport())
        V->update();
}

void TCustomGrid::InvalidateRect(const TGridRect& ARect)
{
    QWidget* V = Viewport();
    if (!V)
        return;
    // The trailing line is included so grid lines repaint too; nothing is updated when the
    // rectangle is off screen.
    const TRect R = GridRectToScreenRect(ARect, true);
    if (!R.IsEmpty())
        V->update(ToQRect(R));
}

void TCustomGrid::InvalidateCell(int ACol, int ARow)
{
    InvalidateRect({ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateCol(int ACol)
{
    // The fixed rows are included.
    InvalidateRect({ACol, 0, ACol, FRowCount - 1});
}

void TCustomGrid::InvalidateRow(int ARow)
{
    InvalidateRect({0, ARow, FColCount - 1, ARow});
}

bool TCustomGrid::IsActiveControl() const
{
    if (!Widget())
        return false;
    const QWidget* F = QApplication::focusWidget();
    // True when focus is the scroll area or any widget inside it, such as the viewport or the
    // editor.
    return F && (F == Widget() || Widget()->isAncestorOf(F));
}

void TCustomGrid::SetFocus()
{
    // While the editor holds focus, focusing the grid leaves it there.
    if (FInplaceEdit && FInplaceEdit->Visible() && FInplaceEdit->Widget()->hasFocus())
        return;
    TCustomControl::SetFocus();
}

// ---- TDrawGrid ------------------------------------------------------------------------------------------------

void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // Without a handler nothing is drawn.
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TDrawGrid::SelectCell(int ACol, int ARow)
{
    // The base result, true, is what the handler is given, and Result as it stands afterwards is
    // returned.
    bool Result = TCustomGrid::SelectCell(ACol, ARow);
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, Result);
    return Result;
}

void TDrawGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::FixedCellClick(int ACol, int ARow)
{
    if (OnFixedCellClick)
        OnFixedCellClick(this, ACol, ARow);
}

void TDrawGrid::TopLeftChanged()
{
    // The base moves the editor first, so the handler sees it in place.
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

QString TDrawGrid::GetEditText(int ACol, int ARow)
{
    // Without a handler a default-constructed QString is returned.
    QString Value;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, Value);
    return Value;
}

void TDrawGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}
