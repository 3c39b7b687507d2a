/*
 * Picks the password presentation for each field listed in FieldsAsPassword, and draws and gives
 * out its fixed text in place of the field's value.
 */
#include "grid/PasswordCellPresenter.h"


namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    return C.Listed() ? std::make_unique<TPasswordCellPresenter>(TPasswordCellPresenter::MaskOf(C.ListValue()))
                      : nullptr;
}

} // namespace

const TCellPresentationKind TPasswordCellPresenter::Kind {"FieldsAsPassword", Choose, true};

QString TPasswordCellPresenter::MaskOf(const QString& ListValue)
{
    // An empty list value yields "***".
    return ListValue.isEmpty() ? QStringLiteral("***") : ListValue;
}

void TPasswordCellPresenter::Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const
{
    Cell.Canvas->Brush()->SetStyle(bsClear);
    // Drawn in Content, the cell's text area, not the whole cell.
    Cell.DrawColumnText(Content, FText, false);
    DefaultText = false;
}

bool TPasswordCellPresenter::TextOf(const TField*, QString& Text) const
{
    Text = FText;
    return true;
}
