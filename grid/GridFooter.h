#pragma once
// The grid's footer: its aggregates and their views. The strip under the cells shows each column's text mask with
// the aggregates put in; the title popup shows a column's aggregates and copies one to the clipboard; a second
// grid may serve as the footer, kept under this grid's columns and scrolled with it. The footer sees its grid
// through its host (IGridFooterHost.h); a footer grid is coupled footer to footer.

#include "grid/GridAggregates.h"
#include "grid/IGridFooterHost.h"
#include "platform/core/ComponentRef.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

#include <QPoint>
#include <QString>
#include <memory>

class TObject;
class TPopupMenu;

class TGridFooter {
public:
    // Owned by its grid, which it paints on; it makes the title popup, owned by the host's control.
    explicit TGridFooter(std::unique_ptr<IGridFooterHost> Host);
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
    // Makes the grid of Footer show, under each column of this grid, its column named Prefix + the field's name, in
    // the same order, width and scroll position; nullptr (or this footer) uncouples. Either footer may go first.
    void SetFooterGrid(TGridFooter* Footer, const QString& Prefix, bool ShowHSBarMaster, bool ShowHSBarFooter);
    TGridFooter* FooterGrid() const { return FFooterGrid; }
    // The component of the footer's grid.
    TComponent* Control() const { return FHost->Control(); }
    // The grid scrolled sideways: its footer grid follows, or, being a footer grid, its master does.
    void TopLeftChanged();

private:
    void DrawBackgrounds(TColor BackColor, TColor LineColor);
    void DrawTexts(TColor BackColor);
    // The text of grid column ACol, with its font set on C and its alignment; false when the column has none to draw.
    bool CellText(TCanvas* C, int ACol, const TRect& Cell, QString& Text, TAlignment& Align);
    void DrawSimpleText(const TRect& Strip, const QString& Text);
    void ReplaceTags(QString& Text, TField* Field, const TSummaryResults& SR, bool ForFooter, QString& Values);
    void FillTitlePopup(int DataCol);
    void TitlePopupItemClick(TObject* Sender);
    // Puts the footer grid's columns under the grid's ones.
    void SyncFooterGrid();
    // Scrolls the grid of Other to Col unless this footer is the one that started the scroll.
    void Follow(TGridFooter& Other, int Col);

    std::unique_ptr<IGridFooterHost> FHost;
    TGridAggregates FAggregates;
    bool FUseCalculatedForPopup = false;
    TComponentRef<TPopupMenu> FTitlePopup;
    // The footer of the footer grid; of a footer grid: the footer of the grid it serves.
    TGridFooter* FFooterGrid = nullptr;
    QString FFooterGridFieldPrefix;
    TGridFooter* FMasterGrid = nullptr;
    // The footer grid is being brought in line from here: its echo is not followed.
    bool FUpdating = false;
};
