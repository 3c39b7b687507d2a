#pragma once
// What the filter bar (GridFilterBar.h) sees of its grid, and what it asks the grid to do: set a column's condition,
// take every condition away, walk the records for the bar's list, take the keyboard and show its titles anew.

#include "grid/IGridView.h"
#include "platform/vcl/Types.h"

#include <QString>
#include <functional>

class TField;
class TGridCondition;
class TGridQuery;
class TOptionsFilters;
class TStrings;

class IGridFilterBarHost : public IGridView {
public:
    virtual ~IGridFilterBarHost() = default;

    // ---- its own view
    // The filter options in force.
    virtual const TOptionsFilters& FilterOptions() const = 0;
    // The field data column Idx shows (nullptr for none), and whether the bar can filter it.
    virtual TField* ColumnField(int Idx) const = 0;
    virtual bool CanFilterColumn(int Idx) const = 0;
    // Whether the titles show; the title cell of data column Idx (client coordinates, empty while it is out of view);
    // the height of the title line band over the titles, which the bar's strip lies below.
    virtual bool TitlesShown() const = 0;
    virtual TRect TitleCellRect(int Idx) const = 0;
    virtual int TitleLineHeight() const = 0;
    // R (client coordinates) in the coordinates of the grid's parent, where the bar's box lies.
    virtual TRect ClientToParentRect(const TRect& R) const = 0;
    // The grid's rounding of a pixel value times its scale ratio.
    virtual int ScaledValue(int Value) const = 0;
    // The columns' conditions and the texts typed for them.
    virtual TGridQuery& Query() = 0;
    virtual const TGridQuery& Query() const = 0;

    // ---- what it asks
    // The application's texts for the list of F's bar; false when it offers none.
    virtual bool ApplicationFilterList(TField* F, TStrings* Items) = 0;
    // Calls Record once for each record, which is current meanwhile; nothing while no data is open.
    virtual void ScanRecords(const std::function<void()>& Record) = 0;
    // Makes Condition the condition of F's column, typed as Typed; false when it cannot be set, and the filter in
    // force stays.
    virtual bool ApplyCondition(TField* F, const TGridCondition& Condition, const QString& Typed) = 0;
    virtual void ResetFilters() = 0;
    virtual void FocusGrid() = 0;
    virtual void RepaintTitles() = 0;
};
