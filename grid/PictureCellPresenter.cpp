#include "grid/PictureCellPresenter.h"

#include "base/vpictool.h"

void TPictureCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    DefaultText = false;
    const TField* F = Cell.Field;
    if (FShowContent) {
        TBitmap Bmp;
        Bmp.SetTransparent(false);
        if (IsPictureType(LoadBitmapFromField(F, &Bmp)))
            Cell.DrawCellBitmap(Cell.Rect, &Bmp, true, QString());
        return;
    }
    bool Empty = false;
    try {
        Empty = F->IsNull();
    } catch (...) {
    }
    Cell.DrawCellGlyph(Cell.Rect, GlobalGlyphs.PictureIndex(Empty, Cell.GlyphLookStyle));
}
