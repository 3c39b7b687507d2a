#pragma once
// What the column widths (GridColumnWidths.h) see of their grid, and what they ask the grid to do: walk the records
// and hold its repaints while the widths change.

#include "grid/IGridView.h"

#include <QString>
#include <functional>

class TCanvas;

class IGridColumnWidthsHost : public IGridView {
public:
    virtual ~IGridColumnWidthsHost() = default;

    // ---- its own view
    // The canvas the texts are measured on, in the font set on it, and the grid's measure of a text.
    virtual TCanvas* Canvas() const = 0;
    virtual int TextWidth(const QString& Text) const = 0;
    // The grid's scale; the allowed column widths, scaled; the most records the rules measure.
    virtual double ScaleRatio() const = 0;
    virtual int MinWidth() const = 0;
    virtual int MaxWidth() const = 0;
    virtual int MaxRecordsMeasured() const = 0;
    // The text lines of a title.
    virtual int TitleLines() const = 0;
    // The room the title image of the field takes beside its caption; 0 for none.
    virtual int TitleImageWidth(const QString& FieldName) const = 0;
    // The field's column keeps its width (FieldsFixedColumnWidth).
    virtual bool FixedWidth(const QString& FieldName) const = 0;
    // The grid's width, and the room its columns share: that width less the scroll bar, indicator and border.
    virtual int GridWidth() const = 0;
    virtual int ColumnsRoom() const = 0;
    // Lines are drawn between the columns.
    virtual bool ColLines() const = 0;
    // The raw grid column of the first data column.
    virtual int IndicatorOffset() const = 0;

    // ---- what it asks
    // Calls Record for the records from the first on, at most Limit + 1 of them, each being the current one while
    // it is read.
    virtual void ScanRecords(int Limit, const std::function<void()>& Record) = 0;
    // True holds the grid's repaints, False lets them go again.
    virtual void HoldUpdates(bool Hold) = 0;
};
