#pragma once
// A number shown as a bar filled from its minimum to its maximum, with its value, its percentage or nothing over it.

#include "grid/CellPresenter.h"

#include <optional>

class TDataBarCellPresenter : public TCellPresenter {
public:
    TDataBarCellPresenter(double MinValue, double MaxValue, TvDataBarText ValueType, TColor ColorFrom, TColor ColorTo)
        : FMinValue(MinValue), FMaxValue(MaxValue), FValueType(ValueType), FColorFrom(ColorFrom), FColorTo(ColorTo)
    {
    }
    // A null value shows no bar and its own (empty) text.
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    // Chosen by FieldsAsDataBar for a field whose line has settings.
    static const TCellPresentationKind Kind;

    struct TSettings {
        double MinValue = 0;
        double MaxValue = 100;
        TvDataBarText ValueType = dbtValue;
        TColor ColorFrom = clNone;
        TColor ColorTo = clNone;
    };
    // The settings a list line's value writes: "min;max;value type;colour from;colour to"; nullopt for none.
    static std::optional<TSettings> Read(const QString& Text);

private:
    double FMinValue;
    double FMaxValue;
    TvDataBarText FValueType;
    TColor FColorFrom;
    TColor FColorTo;
};
