/*
 * Draws a square of the colour the field's text names at the left of the content rect, then moves
 * the content's left edge past it.
 */
#include "grid/ColorCellPresenter.h"

#include "base/vpictool.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    return C.Listed() ? std::make_unique<TColorCellPresenter>() : nullptr;
}

} // namespace

const TCellPresentationKind TColorCellPresenter::Kind {"FieldsAsColor", Choose, false};

void TColorCellPresenter::Draw(const TCellPaintContext& Cell, TRect& Content, bool&) const
{
    TCanvas* C = Cell.Canvas;
    const TColor Colour = NameToColor(Cell.Field->AsString());
    // The square's side is the content height: a 20-pixel-high content rect gives a 20 by 20
    // place, filled 16 by 16 after the 2-pixel inset on each side.
    const int Side = Content.Bottom - Content.Top;
    if (Colour != clNone) {
        TRect Swatch = Rect(Content.Left, Content.Top, Content.Left + Side, Content.Bottom);
        InflateRect(Swatch, -2, -2);
        const TCanvasState Recall(C, cpBrush);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Colour);
        C->FillRect(Swatch);
    }
    Content.Left += Side;
}
