#include "grid/MemoCellPresenter.h"

void TMemoCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    DefaultText = false;
    const TRect& R = Cell.Rect;
    QString Text = Cell.Field->AsString();
    if (!FShowContent) {
        Cell.DrawCellGlyph(R, GlobalGlyphs.MemoIndex(Text.isEmpty(), Cell.GlyphLookStyle));
        return;
    }
    if (Cell.RowLines == 1) {
        Text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
        // Cut only when it does not fit as it is.
        Text = Cell.ElidedText(Text, R.Right - R.Left - 4);
    }
    Cell.Canvas->Brush()->SetStyle(bsClear);
    Cell.DrawColumnText(R, Text, Cell.RowLines >= 2);
}
