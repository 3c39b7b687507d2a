#pragma once
// The option objects of a grid that is not there, for the tests of a grid's features over a stand-in host: the
// options keep their values, and a change asks for a repaint that Repaints counts.

#include "grid/vDBGridOptions.h"

#include "platform/vcl/Graphics.h"

class TOptionsStandIn : public TvDBGridOptionsHost {
public:
    void Invalidate() override { ++Repaints; }
    void RefreshLayout() override { ++Repaints; }
    void PaintFooter() override { ++Repaints; }
    int ScaledValue(int Value) const override { return static_cast<int>(Round(Value * Ratio)); }
    TFont* GridFont() const override { return const_cast<TFont*>(&Font); }
    TDataSet* GridDataSet() const override { return DataSet; }
    bool GridDesigning() const override { return false; }
    int SetDataFixedCols(int Count) override { return Count; }
    int GetDataFixedCols() const override { return 0; }
    void SetTitleClickOption(bool) override {}
    void SetFixedColClickOption(bool) override {}
    void SetHorzScrollBar(bool) override {}
    void SetFilterComboStyle(TComboBoxStyle) override {}
    void SetDateColumnsButtonStyle(bool) override {}
    void FixedGroupedCol(bool, bool) override {}
    TField* GridColumnField(int) const override { return nullptr; }
    TRect GridClientRect() const override { return {}; }
    TRect GridCellRect(int, int) const override { return {}; }
    int GridRowHeight(int) const override { return 0; }
    QString FooterTagsReplaced(TField*, const QString& Mask) override { return Mask; }

    double Ratio = 1.0;
    TFont Font;
    TDataSet* DataSet = nullptr;
    int Repaints = 0;
    TOptionsEx2 Options {this};
};
