#include "grid/LinkCellPresenter.h"


namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    // A line without a link type makes no link.
    return C.ListValue().isEmpty() ? nullptr : std::make_unique<TLinkCellPresenter>();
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
