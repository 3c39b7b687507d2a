#include "grid/LinkCellPresenter.h"

#include "grid/vDBGrid.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    return C.Grid.IsFieldAsLink(C.Field) ? std::make_unique<TLinkCellPresenter>() : nullptr;
}

} // namespace

const TCellPresentationKind TLinkCellPresenter::Kind {"FieldsAsLink", Choose, false};

bool TLinkCellPresenter::StyleText(const TCellPaintContext& Cell) const
{
    TFont* Font = Cell.Canvas->Font();
    Font->SetStyle(Font->Style() | fsUnderline);
    if (!Cell.Highlight && Cell.LinkFontColor != clNone)
        Font->SetColor(Cell.LinkFontColor);
    return true;
}
