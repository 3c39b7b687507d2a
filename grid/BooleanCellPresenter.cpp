/*
 * Decides whether a column's field shows as a check glyph and, if so, takes its true and false
 * texts from the field's FieldsAsBoolean line. The presenter then draws the glyph from Checked and
 * answers a click through Toggled, writing a Boolean into a Boolean field and one of the two texts
 * into any other.
 */
#include "grid/BooleanCellPresenter.h"

#include "platform/db/DB.h"

namespace {

// A field that Shows rejects gets nullptr, so the table moves on to the next kind; otherwise a
// line value such as "Yes;No" gives the presenter its two texts.
std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    if (!TBooleanCellPresenter::Shows(C.Field, C.Options, C.Listed()))
        return nullptr;
    const auto [TrueText, FalseText] = TBooleanCellPresenter::Texts(C.ListValue());
    return std::make_unique<TBooleanCellPresenter>(TrueText, FalseText);
}

} // namespace

const TCellPresentationKind TBooleanCellPresenter::Kind {"FieldsAsBoolean", Choose, true};

bool TBooleanCellPresenter::Shows(const TField* F, const TPresentationOptions& Options, bool Listed)
{
    return F && Options.BoolGlyphs && (dynamic_cast<const TBooleanField*>(F) || Listed);
}

bool TBooleanCellPresenter::Checked(const TField* F, const QString& TrueText)
{
    if (const auto* B = dynamic_cast<const TBooleanField*>(F))
        return B->AsBoolean();
    // With TrueText "Yes", a field holding "yes" is checked, while "Y" or an empty value is not.
    return F->AsString().compare(TrueText, Qt::CaseInsensitive) == 0;
}

std::pair<QString, QString> TBooleanCellPresenter::Texts(QString Value)
{
    // A value with no ";", such as "Y", gives "Y" and an empty false text, because value(1) of a
    // missing part is empty.
    if (Value.trimmed().isEmpty())
        Value = QStringLiteral("1;0");
    const QStringList Parts = Value.split(u';');
    return {Parts.value(0).trimmed(), Parts.value(1).trimmed()};
}

std::optional<QVariant> TBooleanCellPresenter::Toggled(const TField* F, bool Clear) const
{
    // The new state: the opposite of the current one, or false when clearing.
    const bool Checked = !Clear && !TBooleanCellPresenter::Checked(F, FTrueText);
    if (dynamic_cast<const TBooleanField*>(F))
        return QVariant(Checked);
    return QVariant(Checked ? FTrueText : FFalseText);
}

void TBooleanCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    DefaultText = false;
    Cell.DrawCellGlyph(Cell.Rect, GlobalGlyphs.CheckIndex(Checked(Cell.Field, FTrueText)));
}
