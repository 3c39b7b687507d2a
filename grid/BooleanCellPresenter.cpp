#include "grid/BooleanCellPresenter.h"

bool TBooleanCellPresenter::Checked(const TField* F, const QString& TrueText)
{
    if (const auto* B = dynamic_cast<const TBooleanField*>(F))
        return B->AsBoolean();
    return F->AsString().compare(TrueText, Qt::CaseInsensitive) == 0;
}

void TBooleanCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    DefaultText = false;
    Cell.DrawCellGlyph(Cell.Rect, GlobalGlyphs.CheckIndex(Checked(Cell.Field, FTrueText)));
}
