// Painting of the plain grid: each visible cell through DrawCell, the grid lines, the area beyond the last cell,
// and the marks of a column being sized or moved.
#include "platform/vcl/Grids.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTimer>
#include <exception>

namespace {

// The classic style draws fixed lines black and data lines in ClassicLineColor. GridLineColor
// returns the two themed values for every other drawing style, gradient included.
constexpr TColor ClassicLineColor = clSilver;
constexpr TColor ThemedLineColor = 0xF0F0F0;
constexpr TColor ThemedFixedLineColor = 0xB0B0B0;

// True only when the rectangles share some area; right and bottom edges are exclusive. So
// (0,0,10,10) and (10,0,20,10) touch but do not meet, because 10 < 10 fails.
bool Meets(const TRect& A, const TRect& B)
{
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

} // namespace

// Runs Paint on the viewport after the canvas gets the grid's font and colour and a one-pixel
// solid black pen. It also stores Dirty in FDirty, so that DrawCells, DrawLines and Paint skip
// whatever lies outside it. Nothing is painted without a viewport or while the grid is being
// destroyed.
void TCustomGrid::PaintViewport(const TRect& Dirty)
{
    QWidget* V = Viewport();
    if (!V || (ComponentState() & csDestroying))
        return;
    QPainter P(V);
    TCanvas* C = Canvas();
    C->BeginPaint(&P);
    C->SetFont(Font());
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->SetBackground(Color());
    C->Pen()->SetColor(clBlack);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    FDirty = Dirty;
    // The exception is kept rather than left to propagate, so that EndPaint always closes the
    // paint that BeginPaint opened.
    std::exception_ptr Error;
    try {
        Paint();
    } catch (...) {
        Error = std::current_exception();
    }
    C->EndPaint();
    // No message may open inside a paint: the failure is reported once the paint is over.
    if (Error)
        QTimer::singleShot(0, this, [this, Error] {
            try {
                std::rethrow_exception(Error);
            } catch (...) {
                ShowEventException(this);
            }
        });
}

TColor TCustomGrid::GridLineColor(bool Fixed) const
{
    if (FDrawingStyle == gdsClassic)
        return Fixed ? clBlack : ClassicLineColor;
    return Fixed ? ThemedFixedLineColor : ThemedLineColor;
}

// Builds the draw state passed to the cell painters. Fixed cells get only gdFixed, hot-track and
// pressed. Hot tracking needs goFixedHotTrack, but pressed does not. Data cells get selected,
// row-selected and focused from the selection, the current cell and goRowSelect.
TGridDrawState TCustomGrid::CellState(int ACol, int ARow, bool IncludeDrawState) const
{
    TGridDrawState State = 0;
    const bool IsHot = FHotTrackCell.Coord == TGridCoord{ACol, ARow};
    // With IncludeDrawState false every cell counts as fixed. Paint passes false for its three
    // fixed blocks, so the scrolling columns under the fixed rows are also drawn as fixed.
    if (!IncludeDrawState || ACol < FFixedCols || ARow < FFixedRows) {
        State |= gdFixed;
        if (IsHot && (FOptions & goFixedHotTrack))
            State |= gdHotTrack;
        if (IsHot && FHotTrackCell.Pressed)
            State |= gdPressed;
        return State;
    }
    const TGridRect Sel = Selection();
    const bool InSel = ACol >= Sel.Left && ACol <= Sel.Right && ARow >= Sel.Top && ARow <= Sel.Bottom;
    // Under goRowSelect the selection's rows select every column. With Sel rows 2..4, cell (7,3)
    // is selected and row-selected even when column 7 lies outside Sel.Left..Sel.Right.
    const bool RowSel = (FOptions & goRowSelect) && ARow >= Sel.Top && ARow <= Sel.Bottom;
    if (InSel || RowSel)
        State |= gdSelected;
    if (RowSel)
        State |= gdRowSelected;
    // The focus mark needs the grid to be the active control. Under goRowSelect it covers the
    // whole current row, not just the current column.
    if (IsActiveControl() && ARow == FCurrent.Y && (ACol == FCurrent.X || (FOptions & goRowSelect)))
        State |= gdFocused;
    return State;
}

// One block of cells from (ACol, ARow), painted from (StartX, StartY) up to (StopX, StopY).
void TCustomGrid::DrawCells(int ACol, int ARow, int StartX, int StartY, int StopX, int StopY, bool IncludeDrawState,
                            const TGridDrawInfo& DrawInfo)
{
    const TColor Background = IncludeDrawState ? Color() : FFixedColor;
    int Y = StartY;
    // Each loop stops at the last row or column, or once the position reaches Stop. A cell of zero
    // size is skipped but still advances by the line width. With widths of 20 and a line width of
    // 1, cells start at X = 0, 21, 42.
    for (int CurRow = ARow; CurRow < FRowCount && Y < StopY; ++CurRow) {
        const int H = DrawInfo.Vert.GetExtent(CurRow);
        int X = StartX;
        for (int CurCol = ACol; CurCol < FColCount && X < StopX; ++CurCol) {
            const int W = DrawInfo.Horz.GetExtent(CurCol);
            const TRect Where = Rect(X, Y, X + W, Y + H);
            if (W > 0 && H > 0 && Meets(Where, FDirty)) {
                const TGridDrawState State = CellState(CurCol, CurRow, IncludeDrawState);
                if (FDefaultDrawing) {
                    Canvas()->SetFont(Font());
                    // A selected cell is highlighted unless it is also focused. A focused cell is
                    // still highlighted under goDrawFocusSelected or goRowSelect, so a plain
                    // multi-cell selection keeps the focused cell in its normal background.
                    const bool Highlight =
                        (State & gdSelected) && (!(State & gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)));
                    if (Highlight)
                        DrawCellHighlight(Where, State, CurCol, CurRow);
                    else
                        DrawCellBackground(Where, (State & gdFixed) ? FFixedColor : Background, State, CurCol, CurRow);
                }
                // DrawCell runs whether or not FDefaultDrawing is set. It comes after the
                // background so that its content lies on top, and before the edges and focus
                // rectangle so that those lie on top of it.
                DrawCell(CurCol, CurRow, Where, State);
                // The raised 3D edge is drawn only for classic, Ctl3D fixed cells that are not
                // pressed and have both fixed line options on.
                if (FDefaultDrawing && (State & gdFixed) && FCtl3D && FDrawingStyle == gdsClassic
                    && !(State & gdPressed)
                    && (FOptions & (goFixedVertLine | goFixedHorzLine)) == (goFixedVertLine | goFixedHorzLine)) {
                    Canvas()->DrawEdge(Where, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
                    Canvas()->DrawEdge(Where, BDR_RAISEDINNER, BF_TOPLEFT);
                }
                // No focus rectangle is drawn under row select, or when the editor is both enabled
                // and always shown.
                if (FDefaultDrawing && (State & gdFocused) && !(FOptions & goRowSelect)
                    && (FOptions & (goEditing | goAlwaysShowEditor)) != (goEditing | goAlwaysShowEditor))
                    Canvas()->DrawFocusRect(Where);
            }
            // Both the cell and the line gap after it are passed over; DrawLines fills that gap
            // later.
            X += W + DrawInfo.Horz.EffectiveLineWidth;
        }
        Y += H + DrawInfo.Vert.EffectiveLineWidth;
    }
}

// Data cells, and every cell in the classic style, get a solid fill. Fixed cells get a vertical
// gradient in the gradient style, and a style-drawn header section otherwise.
void TCustomGrid::DrawCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int, int)
{
    TCanvas* C = Canvas();
    if (!(AState & gdFixed) || FDrawingStyle == gdsClassic) {
        C->Brush()->SetColor(AColor);
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(ARect);
        return;
    }
    if (FDrawingStyle == gdsGradient) {
        TColor Start = FGradientStartColor;
        TColor End = FGradientEndColor;
        // Hot tracking lightens the gradient's end colour by 12 luma steps, and pressing swaps its
        // ends so that the gradient runs the other way.
        if (AState & gdHotTrack)
            End = ColorAdjustLuma(End, 12);
        if (AState & gdPressed)
            std::swap(Start, End);
        GradientFillCanvas(C, Start, End, ARect, gdVertical);
        return;
    }
    // Themed: a header section of the desktop's style.
    C->Record(QStringLiteral("FillRect"), ARect, AColor);
    C->NoteFill(ARect, AColor, AColor);
    QPainter* P = C->Painter();
    // Without a painter the themed section has nothing to draw on, so only the recorded fill
    // remains.
    if (!P)
        return;
    // The style paints a section through an image of its size: of a cell reaching far beyond the device, only the
    // part that can show and a margin around it (so that its edges stay out of sight).
    TRect Section;
    // Example: a cell spanning X -5000..5000 on a device 0..800 wide is clipped to -64..864. The
    // image stays small, and the section's edges at -64 and 864 lie outside the visible device.
    TRect Near = C->DeviceRect();
    InflateRect(Near, 64, 64);
    IntersectRect(Section, ARect, Near);
    QStyleOptionHeader Opt;
    Opt.initFrom(Widget());
    Opt.rect = ToQRect(Section);
    Opt.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
    if (AState & gdHotTrack)
        Opt.state |= QStyle::State_MouseOver;
    if (AState & gdPressed)
        Opt.state |= QStyle::State_Sunken;
    Opt.palette = FFixedCellPalettes.For(Opt.palette, AColor);
    // The rectangle is filled with AColor first, so any part the style leaves unpainted shows the
    // cell's colour.
    P->fillRect(Opt.rect, ColorToQColor(AColor));
    Widget()->style()->drawControl(QStyle::CE_HeaderSection, &Opt, P, Widget());
}

// The font colour is set as well as the brush, so text drawn afterwards by DrawCell comes out in
// the highlight text colour. DrawCells resets the font from Font() before each cell.
void TCustomGrid::DrawCellHighlight(const TRect& ARect, TGridDrawState, int, int)
{
    TCanvas* C = Canvas();
    C->Brush()->SetColor(clHighlight);
    C->Brush()->SetStyle(bsSolid);
    C->Font()->SetColor(clHighlightText);
    C->FillRect(ARect);
}

// The base grid draws no cell content; backgrounds, edges and focus come from DrawCells.
void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}

// The lines fill the gaps after each cell; a region whose line option is off shows its background there.
void TCustomGrid::DrawLines(const TGridDrawInfo& DI)
{
    // Strips walks the cells from FromCell and adds each extent. It then fills a strip LW thick
    // right after the cell, across Across0..Across1, and steps past it. With fixed column widths
    // of 64 and LW 1 from 0, the strips sit at x 64..65 and 129..130. A zero line width draws
    // nothing.
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsSolid);
    const int VW = DI.Horz.EffectiveLineWidth;
    const int HW = DI.Vert.EffectiveLineWidth;
    auto Strips = [&](bool Vertical, int FromCell, int ToCell, int StartPos, int Stop, int Across0, int Across1,
                      TColor Line) {
        const TGridAxisDrawInfo& A = Vertical ? DI.Horz : DI.Vert;
        const int LW = Vertical ? VW : HW;
        if (LW <= 0)
            return;
        C->Brush()->SetColor(Line);
        int Pos = StartPos;
        for (int I = FromCell; I < ToCell && Pos < Stop; ++I) {
            Pos += A.GetExtent(I);
            const TRect R = Vertical ? Rect(Pos, Across0, Pos + LW, Across1) : Rect(Across0, Pos, Across1, Pos + LW);
            if (A.GetExtent(I) >= 0 && Meets(R, FDirty))
                C->FillRect(R);
            Pos += LW;
        }
    };
    const TColor FixedLine = GridLineColor(true);
    const TColor DataLine = GridLineColor(false);
    // When a region's line option is off, its gaps are filled with that region's background, so
    // its cells look joined.
    const TColor FixedVert = (FOptions & goFixedVertLine) ? FixedLine : FFixedColor;
    const TColor FixedHorz = (FOptions & goFixedHorzLine) ? FixedLine : FFixedColor;
    const TColor DataVert = (FOptions & goVertLine) ? DataLine : Color();
    const TColor DataHorz = (FOptions & goHorzLine) ? DataLine : Color();
    const int FW = DI.Horz.FixedBoundary;
    const int FH = DI.Vert.FixedBoundary;
    const int GW = DI.Horz.GridBoundary;
    const int GH = DI.Vert.GridBoundary;
    // Vertical lines of the fixed columns over all rows, then of the scrolling columns over the fixed rows and
    // over the scrolling rows.
    Strips(true, 0, FFixedCols, 0, FW, 0, GH, FixedVert);
    Strips(true, FTopLeft.X, FColCount, FW, GW, 0, FH, FixedVert);
    Strips(true, FTopLeft.X, FColCount, FW, GW, FH, GH, DataVert);
    Strips(false, 0, FFixedRows, 0, FH, 0, GW, FixedHorz);
    Strips(false, FTopLeft.Y, FRowCount, FH, GH, 0, FW, FixedHorz);
    Strips(false, FTopLeft.Y, FRowCount, FH, GH, FW, GW, DataHorz);
}

// Column sizing draws a one-pixel black line at FSizingPos over the client height. Column moving
// draws a three-pixel highlight bar at the drop edge over the fixed rows, or over the whole client
// height when there are none.
void TCustomGrid::DrawMoveAndSizing(const TGridDrawInfo& DI)
{
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    if (FGridState == gsColSizing) {
        C->Brush()->SetColor(clBlack);
        C->FillRect(Rect(FSizingPos, 0, FSizingPos + 1, Client.Bottom));
    }
    else if (FGridState == gsColMoving && FMovePos >= 0) {
        // The column lands before the cell at MovePos when moving left, after it when moving right.
        const TRect R = CellRect(FMovePos, 0);
        // An empty rectangle from CellRect draws no bar.
        if (R.IsEmpty())
            return;
        // Moving column 2 to position 5 marks the right edge of cell 5; moving it to position 1
        // marks the left edge of cell 1.
        const int X = FMovePos > FMoveIndex ? R.Right : R.Left;
        C->Brush()->SetColor(clHighlight);
        C->FillRect(Rect(X - 1, 0, X + 2, DI.Vert.FixedBoundary > 0 ? DI.Vert.FixedBoundary : Client.Bottom));
    }
}

// Paints in a fixed order. First the four blocks: the fixed corner, the fixed rows over the
// scrolling columns, the fixed columns beside the scrolling rows, then the data cells. Next come
// the lines over the gaps, then the area beyond the grid, and last the sizing or moving marks, so
// they lie on top.
void TCustomGrid::Paint()
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const int FW = DI.Horz.FixedBoundary;
    const int FH = DI.Vert.FixedBoundary;
    const int GW = DI.Horz.GridBoundary;
    const int GH = DI.Vert.GridBoundary;
    DrawCells(0, 0, 0, 0, FW, FH, false, DI);
    DrawCells(FTopLeft.X, 0, FW, 0, GW, FH, false, DI);
    DrawCells(0, FTopLeft.Y, 0, FH, FW, GH, false, DI);
    // Only the data block passes true, so only data cells get selection and focus state.
    DrawCells(FTopLeft.X, FTopLeft.Y, FW, FH, GW, GH, true, DI);
    DrawLines(DI);
    // What lies beyond the last column and below the last row.
    const TRect Client = ClientRect();
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    if (GW < Client.Right && Meets(Rect(GW, 0, Client.Right, Client.Bottom), FDirty))
        C->FillRect(Rect(GW, 0, Client.Right, Client.Bottom));
    // The area below the grid stops at GW, because the right-hand fill already covers the
    // bottom-right corner.
    if (GH < Client.Bottom && Meets(Rect(0, GH, GW, Client.Bottom), FDirty))
        C->FillRect(Rect(0, GH, GW, Client.Bottom));
    DrawMoveAndSizing(DI);
}
