#include "grid/PasswordCellPresenter.h"

void TPasswordCellPresenter::Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const
{
    Cell.Canvas->Brush()->SetStyle(bsClear);
    Cell.DrawColumnText(Content, FText, false);
    DefaultText = false;
}

bool TPasswordCellPresenter::DefaultTextOf(const TField*, QString& Text) const
{
    Text = FText;
    return true;
}
