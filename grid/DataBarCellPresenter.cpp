#include "grid/DataBarCellPresenter.h"

#include "base/vpictool.h"
#include "grid/vDBGrid.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    double MinValue = 0, MaxValue = 100;
    TvDataBarText ValueType = dbtValue;
    TColor From = clNone, To = clNone;
    if (!C.Grid.IsFieldAsDataBar(C.Field)
        || !C.Grid.Fields_GetDataBarSettings(C.Field->FieldName(), MinValue, MaxValue, ValueType, From, To))
        return nullptr;
    return std::make_unique<TDataBarCellPresenter>(MinValue, MaxValue, ValueType, From, To);
}

} // namespace

const TCellPresentationKind TDataBarCellPresenter::Kind {"FieldsAsDataBar", Choose, false};

void TDataBarCellPresenter::Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const
{
    TField* F = Cell.Field;
    if (F->IsNull())
        return;
    double Value = FMinValue;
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
