#include "grid/LinkCellPresenter.h"

bool TLinkCellPresenter::StyleText(const TCellPaintContext& Cell) const
{
    TFont* Font = Cell.Canvas->Font();
    Font->SetStyle(Font->Style() | fsUnderline);
    if (!Cell.Highlight && Cell.LinkFontColor != clNone)
        Font->SetColor(Cell.LinkFontColor);
    return true;
}
