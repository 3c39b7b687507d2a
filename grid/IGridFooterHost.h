#pragma once
// What the footer (GridFooter.h) sees of its grid, and what it asks the grid to do: walk the records, run the grid's
// footer handlers, repaint and scroll.

#include "grid/CellPaintContext.h"
#include "grid/GridAggregates.h"
#include "grid/IGridView.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TComponent;
class TFixedColText;
class TFooterRow;
class TStrings;

class IGridFooterHost : public IGridView {
public:
    virtual ~IGridFooterHost() = default;

    // ---- its own view
    // The component the footer belongs to: it owns the title popup, and a master grid names its footer grid by it.
    virtual TComponent* Control() const = 0;
    // Where the title popup is opened; a press there closes it and counts as a click. nullptr for none.
    virtual QWidget* View() const = 0;
    // The footer's settings and geometry, and the fixed column's text settings.
    virtual TFooterRow* FooterRow() const = 0;
    virtual TFixedColText* FixedColText() const = 0;
    // The lines of the title popup, and whether it opens and counts distinct texts.
    virtual TStrings* TitlePopupItems() const = 0;
    virtual bool TitlePopup() const = 0;
    virtual bool TitlePopupDistinctValues() const = 0;
    // The grid's drawing settings on its canvas.
    virtual TCellPaintContext PaintContext() const = 0;
    virtual bool Showing() const = 0;
    virtual TColor Color() const = 0;
    // The grid is drawn in the classic style, with darker lines.
    virtual bool Classic() const = 0;
    // The raw columns: their count, the indicator's (-1 for none), the data column of one and the first scrolled.
    virtual int ColCount() const = 0;
    virtual int IndicatorCol() const = 0;
    virtual int DataColumn(int RawCol) const = 0;
    virtual int LeftCol() const = 0;
    // Whether the record read now is picked; empty when no record can be.
    virtual TGridAggregates::TPickedTest PickedTest() const = 0;
    // The grid's handler that supplies the aggregates of a column, and the one that words a tag's text for the
    // footer (ForFooter) or the title popup; empty when there is none.
    virtual std::function<void(TSummaryResults&)> AggregatesSupplier() const = 0;
    virtual TGridAggregates::TTagTextHook TagText(bool ForFooter) const = 0;
    // The text standing for Field's values where its presentation hides them: the footer and the title popup show
    // it instead of the aggregates, which are not made. nullopt where the values show.
    virtual std::optional<QString> Mask(TField* Field) const = 0;

    // ---- what it asks
    // Runs Walk, a walk over the records, announced as the aggregates'.
    virtual void Scan(const std::function<void()>& Walk) = 0;
    // The grid's handlers of the strip and of one of its cells may change the text or draw it themselves; false
    // when they did, and nothing more is drawn.
    virtual bool DrawFooterRow(const TRect& Strip, QString& SimpleText) = 0;
    virtual bool DrawFooterCell(const TRect& Cell, int DataCol, TField* Field, QString& Text) = 0;
    // The background of the indicator's cell of the strip, as the grid draws fixed cells.
    virtual void DrawFixedBackground(const TRect& R, int RawCol) = 0;
    virtual void RepaintFooter() = 0;
    virtual void FillDefaultTitlePopupItems() = 0;
    virtual void SetLeftCol(int Col) = 0;
    virtual void ShowHorzScrollBar(bool Show) = 0;
    // The mouse no longer sizes the columns.
    virtual void LockColumnSizing() = 0;
};
