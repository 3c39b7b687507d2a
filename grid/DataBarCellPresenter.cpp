/*
 * Reads a FieldsAsDataBar line's settings and draws the bar over the whole cell rect. By the value
 * type it then writes the percentage itself, lets the default text be written over the bar, or
 * writes nothing.
 */
#include "grid/DataBarCellPresenter.h"

#include "base/vpictool.h"
#include "grid/FieldLists.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    // A field that is not listed, or whose line has a blank value, gets no data bar.
    const std::optional<TDataBarCellPresenter::TSettings> S = TDataBarCellPresenter::Read(C.ListValue());
    if (!C.Listed() || !S)
        return nullptr;
    return std::make_unique<TDataBarCellPresenter>(S->MinValue, S->MaxValue, S->ValueType, S->ColorFrom, S->ColorTo);
}

} // namespace

std::optional<TDataBarCellPresenter::TSettings> TDataBarCellPresenter::Read(const QString& Text)
{
    if (Text.trimmed().isEmpty())
        return std::nullopt;
    const QStringList Parts = SettingParts(Text);
    TSettings S;
    // Missing or unreadable parts keep their defaults: "10;;1" gives minimum 10, maximum 100 and
    // value type ordinal 1.
    S.MinValue = SettingNumber(Parts, 0, 0);
    S.MaxValue = SettingNumber(Parts, 1, 100);
    S.ValueType = static_cast<TvDataBarText>(SettingOrdinal(Parts, 2, 0, dbtNothing + 1));
    S.ColorFrom = NameToColor(SettingPart(Parts, 3));
    S.ColorTo = NameToColor(SettingPart(Parts, 4));
    return S;
}

const TCellPresentationKind TDataBarCellPresenter::Kind {"FieldsAsDataBar", Choose, false};

void TDataBarCellPresenter::Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const
{
    TField* F = Cell.Field;
    if (F->IsNull())
        return;
    double Value = FMinValue;
    // A value that cannot be read as a number draws as the minimum instead of failing the paint.
    try {
        Value = F->AsFloat();
    } catch (...) {
    }
    TCanvas* C = Cell.Canvas;
    const double Part = DrawDataBar(C, Cell.Rect, FColorFrom, Value, FMinValue, FMaxValue, FColorTo);
    C->Brush()->SetStyle(bsClear);
    if (FValueType == dbtPercent)
        Cell.DrawCellText(Content, FormatFloat(QStringLiteral("0"), Part * 100) + u'%', false, taCenter);
    DefaultText = FValueType == dbtValue;
}
