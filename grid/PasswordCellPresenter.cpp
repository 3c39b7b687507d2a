#include "grid/PasswordCellPresenter.h"

#include "grid/vDBGrid.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    return C.Grid.IsFieldAsPassword(C.Field) ? std::make_unique<TPasswordCellPresenter>(C.Grid.PasswordText(C.Field))
                                             : nullptr;
}

} // namespace

const TCellPresentationKind TPasswordCellPresenter::Kind {"FieldsAsPassword", Choose, true};

void TPasswordCellPresenter::Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const
{
    Cell.Canvas->Brush()->SetStyle(bsClear);
    Cell.DrawColumnText(Content, FText, false);
    DefaultText = false;
}

bool TPasswordCellPresenter::TextOf(const TField*, QString& Text) const
{
    Text = FText;
    return true;
}
