#pragma once
// The grid's footer: its aggregates and their views. The strip under the cells shows each column's text mask with
// the aggregates put in; the title popup shows a column's aggregates and copies one to the clipboard; a second
// grid may serve as the footer, kept under this grid's columns and scrolled with it.

#include "grid/GridAggregates.h"
#include "platform/core/ComponentRef.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

#include <QPoint>
#include <QString>

class TComponent;
class TObject;
class TPopupMenu;
class TvDBGrid;

class TGridFooter {
public:
    // Owned by Grid, which it paints on; it makes the title popup, owned by Grid too.
    explicit TGridFooter(TvDBGrid& Grid);
    ~TGridFooter();
    TGridFooter(const TGridFooter&) = delete;
    TGridFooter& operator=(const TGridFooter&) = delete;

    // ---- the aggregates
    // Computes every column's aggregates (or takes them from the grid's OnRecalculateSummaryResult) and repaints
    // the strip; with UseForPopup the title popup shows these values until the next calculation.
    void Recalculate(bool UseForPopup);
    const TGridAggregates& Aggregates() const { return FAggregates; }
    // Mask with its tags replaced by Field's last results, as the strip shows it.
    QString TagsReplaced(TField* Field, const QString& Mask);

    // ---- the strip, painted after the grid's cells
    void Paint();

    // ---- the title popup
    // Fills the title popup for the column of data column DataCol and opens it at the screen point At when it
    // has items.
    void PopupTitle(int DataCol, const QPoint& At);

    // ---- the footer grid
    // Makes Footer show, under each column of the grid, its column named Prefix + the field's name, in the same
    // order, width and scroll position; nullptr (or the grid itself) uncouples.
    void SetFooterGrid(TvDBGrid* Footer, const QString& Prefix, bool ShowHSBarMaster, bool ShowHSBarFooter);
    TvDBGrid* FooterGrid() const { return FFooterGrid; }
    // The grid scrolled sideways: its footer grid follows, or, being a footer grid, its master does.
    void TopLeftChanged();
    // Forgets Component, which is going.
    void Removed(const TComponent* Component);

private:
    // The test of a picked record for a calculation; none when no record can be picked.
    TGridAggregates::TPickedTest PickedTest() const;
    void DrawBackgrounds(TColor BackColor, TColor LineColor);
    void DrawTexts(TColor BackColor);
    // The text of grid column ACol, with its font and alignment; false when the column has none to draw.
    bool CellText(int ACol, const TRect& Cell, QString& Text, TAlignment& Align);
    void DrawSimpleText(const TRect& Strip, const QString& Text);
    void ReplaceTags(QString& Text, TField* Field, const TSummaryResults& SR, bool ForFooter, QString& Values);
    void FillTitlePopup(int DataCol);
    void TitlePopupItemClick(TObject* Sender);
    // Puts the footer grid's columns under the grid's ones.
    void SyncFooterGrid();
    // Scrolls Other to Col unless this footer is the one that started the scroll.
    void Follow(TvDBGrid* Other, int Col);

    TvDBGrid& FGrid;
    TGridAggregates FAggregates;
    bool FUseCalculatedForPopup = false;
    TComponentRef<TPopupMenu> FTitlePopup;
    TComponentRef<TvDBGrid> FFooterGrid;
    QString FFooterGridFieldPrefix;
    // Of a footer grid: the grid it serves.
    TComponentRef<TvDBGrid> FMasterGrid;
    // The footer grid is being brought in line from here: its echo is not followed.
    bool FUpdating = false;
};
