#pragma once
// The library grid's own state: its fields, its features and the scratch members of its work, with the grid's
// private work and the hosts it hands its features. Only the grid's slices include it; vDBGrid.h shows the published
// face.

#include "grid/vDBGrid.h"

#include "grid/CellPresenters.h"
#include "grid/GridClipboard.h"
#include "grid/GridColumnWidths.h"
#include "grid/GridFilterBar.h"
#include "grid/GridFooter.h"
#include "grid/GridGroups.h"
#include "grid/GridHotTrack.h"
#include "grid/GridIncrementalSearch.h"
#include "grid/GridMouseGesture.h"
#include "grid/GridQuery.h"
#include "grid/vDBGrid_CellCond.h"
#include "platform/core/ComponentRef.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timer.h"

#include <QSet>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

struct TvDBGrid::TState {
    // The features see the grid through the hosts it makes for them.
    explicit TState(TvDBGrid& Grid)
        : FGrid(Grid), FSearch(SearchHost(Grid)), FFilterBar(FilterBarHost(Grid)), FHotTrack(HotTrackHost(Grid)),
          FClipboard(ClipboardHost(Grid))
    {
    }

    // ---- the features' views of the grid, together in vDBGrid_Hosts.cpp; TViewOf gives each the reads they share
    template <class THost>
    class TViewOf;
    class THotTrackHost;
    static std::unique_ptr<IGridHotTrackHost> HotTrackHost(TvDBGrid& Grid);
    class TSearchHost;
    static std::unique_ptr<IGridIncrementalSearchHost> SearchHost(TvDBGrid& Grid);
    class TFilterBarHost;
    static std::unique_ptr<IGridFilterBarHost> FilterBarHost(TvDBGrid& Grid);
    class TWidthsHost;
    static std::unique_ptr<IGridColumnWidthsHost> WidthsHost(TvDBGrid& Grid);
    class TClipboardHost;
    static std::unique_ptr<IGridClipboardHost> ClipboardHost(TvDBGrid& Grid);
    class TFooterHost;
    static std::unique_ptr<IGridFooterHost> FooterHost(TvDBGrid& Grid);

    // ---- the grid's private work, each in the slice of its topic
    // The lists, the presentations and the footer (vDBGrid.cpp).
    void CreateLists();
    void CreateRunTimeParts();
    void FillDefaultTitlePopupItems();
    void DataImagesChanged();
    // The colours of the scheme in FGridLookStyle (vDBGridLook.cpp).
    void ApplyGridLookStyle();
    // The first column showing F; nullptr for none (vDBGrid_Present.cpp).
    TColumn* FirstColumnOf(const TField* F) const;
    // F's presenters as a column of its own would have them.
    TColumnPresentation LoosePresentation(const TField* F) const;
    // The options the presenters are chosen by, and Column's presenters chosen anew for them.
    TPresentationOptions PresentationOptions() const;
    TColumnPresentation ResolvedPresentation(TColumn* Column, const TPresentationOptions& Options) const;
    // Runs HandOver, a sort handed to the sorter or the events, keeping the row position (vDBGrid_Sort.cpp).
    bool RunSort(const std::function<bool()>& HandOver);
    // Hands Wanted to the sorter or OnChangeSortEx; it becomes the sort when they accept.
    bool HandOverSort(const TGridSort& Wanted);
    // The heights of the data rows and the title row; true when they changed (vDBGrid_Widths.cpp).
    bool LayoutRowHeights();
    void KeepColOutsideFixed();
    void DateTimePickerChange();
    void DateTimePickerClose();
    // One record of LoadAutoPickList's walk (vDBGrid_PickLists.cpp).
    void AddAutoPickListValues();
    // The grid's settings for painting a cell, on its canvas; the cell itself is not filled in (vDBGridDraw.cpp).
    TCellPaintContext PaintContext() const;
    void DrawDataCellColours(const TCellPaintContext& Cell, TColor Background, TColor OriginalFontColor);

    TvDBGrid& FGrid;

    // The cell being painted; nullptr between cells.
    const TCellPaintContext* FCellInPaint = nullptr;
    bool isReturnAsTabKeyActive = false;
    // The key being handled was typed into the grid itself and opens the cell editor with it.
    bool FKeyOpensEditor = false;
    bool ShowHintRecCount = false;
    TGridMouseGesture FGesture;
    int oldRowPos = 0;
    int oldRecNo = 0;
    TBookmark FRowPosBookmark;
    bool ExUpdateLock = false;
    std::unique_ptr<TStringList> FHintFieldValues;
    int FDropDownRowsCount = 15;
    TComponentRef<TWinControl> FDateTimePicker;
    // The field the date picker is shown for and the value it held then.
    TComponentRef<TField> FPickerField;
    QVariant FPickerBefore;
    TGridIncrementalSearch FSearch;
    TBookmark FPrevActiveBookmark;
    TBookmark FActiveBookmark;
    std::unique_ptr<TMemIniFile> FDataImagesIni;
    // The aggregates, the footer strip, the title popup and the footer grid.
    std::unique_ptr<TGridFooter> FFooter;
    TComponentRef<TForm> FFilterDlg;
    int FFilterDlgLastColIdx = -1;
    TGridQuery FQuery;
    TGridFilterBar FFilterBar;
    TGridGroups FColumnGroups;
    TGridHotTrack FHotTrack;
    double FScaleRatio = 1.0;
    // The first failure of a cell handler in this paint, and the message of the last one told.
    std::exception_ptr FCellParamsError;
    QString FCellParamsErrorTold;

    // Published values.
    std::unique_ptr<TOptionsEx2> FOptionsEx2;
    std::unique_ptr<TFixedColText> FFixedColText;
    std::unique_ptr<TTitleLineText> FTitleLineText;
    std::unique_ptr<TFooterRow> FFooterRow;
    TComponentRef<TPropSaveFile> FPropSaveFile;
    TComponentRef<TvCustomGlyphs> FCustomGlyphs;
    TGlyphLookStyles FGlyphLookStyle = glsStandard;
    TGridLookStyles FGridLookStyle = grs_Default;
    TColor FColorOddRow = 0xC0DCC0;
    TColor FColorActiveRow = clInfoBk;
    TColor FFontColorFiltered = clNavy;
    TColor FFontColorLink = clHighlight;
    TColor FFontColorReadOnly = clGrayText;
    TColumnWidth FColumnWidth = cwNone;
    TColumnWidth FColumnWidthAfterDblClick = cwDataLabelWidth;
    int FTextAsMemoSize_old = 0;
    TLookupCondition FLookupCondition = lcBrowse;
    int FTitleLines = 1;
    int FRowFixHeight = 0;
    int FRowLines = 1;
    TVerticalAlignment FRowVerticalAlign = taAlignTop;
    QChar FPasswordChar = u'*';
    std::unique_ptr<TStringList> FFieldsAsDate, FFieldsAutoPickList, FFieldsDrawDropDown, FFieldsFilterButton,
        FFieldsFixedColumnWidth, FTitlePopupItems, FTitleHints, FTitleImages, FDataImages;
    TComponentRef<TPopupMenu> FTitleExPopupMenu;
    TComponentRef<TImageList> FTitleImageList;
    TComponentRef<TImageList> FDataImageList;
    TComponentRef<TvDBGridCustomSorter> FSorter;
    TGridClipboard FClipboard;
    std::unique_ptr<TGridColumnWidths> FWidths;
    std::unique_ptr<TvGridTextMeasurer> FTextMeasurer;
    std::unique_ptr<TCellParamsCondList> FCellParamsCondList;
    std::unique_ptr<TCellPresenters> FPresenters;
    int FScrollBarWidth = -1;
    bool FReportSortErrors = false;
    int FLookupListItemHeight = 0;
    int FLookupListItemIncreaseHeight = 2;
    int FLookupListItemIncreaseWidth = 0;
    // During LoadAutoPickList's walk: the listed columns and the texts (upper-cased) their lists hold.
    std::vector<std::pair<TColumn*, QSet<QString>>> FAutoPickColumns;
    // The columns whose ellipsis button the date picker option gave.
    std::vector<TComponentRef<TColumn>> FDatePickerColumns;

};
