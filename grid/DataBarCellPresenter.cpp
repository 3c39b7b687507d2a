#include "grid/DataBarCellPresenter.h"

#include "base/vpictool.h"
#include "platform/rtl/SysUtils.h"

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
