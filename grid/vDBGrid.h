#pragma once
// TvDBGrid: the library's data grid, a DB grid with option objects, colour schemes, frozen data columns, a
// hot-tracked row, and dataset walks that read the records without moving the cursor. The unit is split over
// several files (vDBGrid*.cpp); the option objects are in vDBGridOptions.h.

#include "base/PropSaveFile.h"
#include "base/VelmoCompGlobalCfg.h"
#include "controls/IFieldListsHolder.h"
#include "controls/vDBLookupList.h"
#include "controls/vImprovedComps_ComboBox.h"
#include "grid/CellPaintContext.h"
#include "grid/CellPresenter.h"
#include "grid/GridAggregates.h"
#include "grid/GridGroups.h"
#include "grid/GridHitInfo.h"
#include "grid/vDBGridOptions.h"
#include "grid/vDBGrid_Sort.h"
#include "platform/db/DB.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/StdCtrls.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TCellParamsCondList;
class TGridCondition;
struct TColumnCondition;
class TColumnPresentation;
class TImageList;
class TPopupMenu;
class TvDBGrid;

// Reasons of a dataset walk, passed on to BeforeScanDataset and AfterScanDataset.
enum TScanReason {
    srColumnWidths = 1, srAggregates = 2, srIncrementalSearch = 3, srPickLists = 4, srClipboard = 5,
    srFilterDialogValues = 6
};

using TCanEditEvent = std::function<void(TObject* Sender, TField* Field, TColumn* Column, bool& CanEdit)>;
using TChangeSortEvent =
    std::function<void(TObject* Sender, TDataSet* DataSet, const QString& SortFieldName, bool SortDesc, bool& Accept)>;
using TChangeSortExEvent = std::function<void(TObject* Sender, TDataSet* DataSet, const TSortFieldNames& FieldNames,
                                              const TSortDirections& Directions, bool& Accept)>;
using TFooterCellClickEvent = std::function<void(TObject* Sender, int ACol, TColumn* Column)>;
using TGetFixedColStateEvent =
    std::function<void(TObject* Sender, bool ActiveRow, TFont* AFont, QString& Text, bool& CheckBoxChecked)>;
using TGetFixedRowStateEvent = std::function<void(TObject* Sender, int DataCol, TColumn* Column, TFont* AFont,
                                                  QString& Text, bool& RotateText)>;
using TDrawTitleLineEvent = std::function<void(TObject* Sender, const TRect& Rect, QString& Text)>;
using TGetCellParamsEvent = std::function<void(TObject* Sender, TField* Field, TFont* AFont, TColor& Background,
                                               bool ActiveRow, bool Highlight)>;
using TGetCellParamsExEvent =
    std::function<void(TObject* Sender, TField* Field, TFont* AFont, TColor& Background,
                       TDataImageDef& DataImageDef, bool ActiveRow, bool Highlight)>;
using TDrawFooterRowEvent =
    std::function<void(TObject* Sender, const TRect& FooterRect, QString& FooterSimpleText, bool& DefaultDrawing)>;
using TDrawFooterCellEvent = std::function<void(TObject* Sender, const TRect& FooterCellRect, int ColIndex,
                                                TField* Field, QString& FooterCellText, bool& DefaultDrawing)>;
using TLoadPickListEvent =
    std::function<void(TObject* Sender, TDataSet* DS, const QString& FieldName, TStrings* PickList)>;
using TFunnelFilterAddToList = std::function<void(const QString& DisplayText, const QString& ValueText, bool Checked)>;
using TLoadFunnelFilterEvent = std::function<void(TObject* Sender, TDataSet* DS, const QString& FieldName,
                                                  const TFunnelFilterAddToList& AddToListProc, bool& IsLoaded)>;
using TGetHintStringExEvent =
    std::function<void(TObject* Sender, TColumn* UnderMouseColumn, bool TitleRow, bool FooterRow,
                       TStrings* FieldValues, const QString& CellText, QString& HintString)>;
using TRecalculateSummaryResultEvent =
    std::function<void(TObject* Sender, TField* F, TSummaryResults& SummaryResults)>;
using TGetSummaryResultEvent = std::function<void(TObject* Sender, TField* F, const TSummaryResults& SummaryResults,
                                                  const QString& TagStr, bool ForFooter, QString& DisplayText)>;
using TGetLookupListItemHeight = std::function<void(TObject* Sender, TCanvas* Canvas, TField* KeyField,
                                                    const QString& ListFields, int& Height)>;
using TGetEllipsisButtonFormatEvent =
    std::function<void(TObject* Sender, int ColIndex, TField* Field, int& ButtonWidth, TBitmap*& Glyph)>;
using TScanDatasetEvent = std::function<void(TObject* Sender, TDataSet* DataSet, int Reason)>;
using TColWidthChangedEvent = std::function<void(TObject* Sender, TColumn* Column, bool ManualSizing)>;
using TSetColumnFilterEvent =
    std::function<void(TObject* Sender, TDataSet* DataSet, TField* Field, const QString& FilterString,
                       const QString& FilterValue, TForm* FilterForm, bool& Result)>;
// A dataset walk's step: the record RecIndex (0 for the first one passed) is the current one.
using TScanDatasetCallback = std::function<void(TObject* Obj, TDataSet* DataSet, int RecIndex)>;

class TvDBGrid : public TDBGrid, public TvDBGridOptionsHost, public IFieldListsHolder {
    Q_OBJECT
    Q_PROPERTY(TOptionsEx2* OptionsEx2 READ OptionsEx2)
    Q_PROPERTY(TFixedColText* FixedColText READ FixedColText)
    Q_PROPERTY(TTitleLineText* TitleLineText READ TitleLineText)
    Q_PROPERTY(TFooterRow* FooterRow READ FooterRow)
    Q_PROPERTY(TPropSaveFile* PropSaveFile READ PropSaveFile WRITE SetPropSaveFile)
    Q_PROPERTY(TvCustomGlyphs* CustomGlyphs READ CustomGlyphs WRITE SetCustomGlyphs)
    Q_PROPERTY(TGlyphLookStyles GlyphLookStyle READ GlyphLookStyle WRITE SetGlyphLookStyle)
    Q_PROPERTY(TGridLookStyles GridLookStyle READ GridLookStyle WRITE SetGridLookStyle)
    Q_PROPERTY(int ColorOddRow READ ColorOddRow WRITE SetColorOddRow)
    Q_PROPERTY(int ColorActiveRow READ ColorActiveRow WRITE SetColorActiveRow)
    Q_PROPERTY(int ColorHotTrackRow READ ColorHotTrackRow WRITE SetColorHotTrackRow)
    Q_PROPERTY(int FontColorFiltered READ FontColorFiltered WRITE SetFontColorFiltered)
    Q_PROPERTY(int FontColorLink READ FontColorLink WRITE SetFontColorLink)
    Q_PROPERTY(int FontColorReadOnly READ FontColorReadOnly WRITE SetFontColorReadOnly)
    Q_PROPERTY(QString SortFieldName READ SortFieldName WRITE SetSortFieldName)
    Q_PROPERTY(bool SortDesc READ SortDesc WRITE SetSortDesc)
    Q_PROPERTY(QString SortDirections READ SortDirections WRITE SetSortDirections)
    Q_PROPERTY(TvDBGridCustomSorter* Sorter READ Sorter WRITE SetSorter)
    Q_PROPERTY(TColumnWidth ColumnWidth READ ColumnWidth WRITE SetColumnWidth)
    Q_PROPERTY(TColumnWidth ColumnWidthAfterDblClick READ ColumnWidthAfterDblClick WRITE SetColumnWidthAfterDblClick)
    Q_PROPERTY(int TextAsMemoSize READ TextAsMemoSize WRITE SetTextAsMemoSize)
    Q_PROPERTY(TLookupCondition LookupCondition READ LookupCondition WRITE SetLookupCondition)
    Q_PROPERTY(int TitleLines READ TitleLines WRITE SetTitleLines)
    Q_PROPERTY(int RowFixHeight READ RowFixHeight WRITE SetRowFixHeight)
    Q_PROPERTY(int RowLines READ RowLines WRITE SetRowLines)
    Q_PROPERTY(TVerticalAlignment RowVerticalAlign READ RowVerticalAlign WRITE SetRowVerticalAlign)
    Q_PROPERTY(QString PasswordChar READ PasswordCharText WRITE SetPasswordCharText)
    Q_PROPERTY(QStringList FieldsAsLink READ FieldsAsLinkList WRITE SetFieldsAsLinkList)
    Q_PROPERTY(QStringList FieldsAsBoolean READ FieldsAsBooleanList WRITE SetFieldsAsBooleanList)
    Q_PROPERTY(QStringList FieldsAsGraphics READ FieldsAsGraphicsList WRITE SetFieldsAsGraphicsList)
    Q_PROPERTY(QStringList FieldsAsDate READ FieldsAsDateList WRITE SetFieldsAsDateList)
    Q_PROPERTY(QStringList FieldsAsColor READ FieldsAsColorList WRITE SetFieldsAsColorList)
    Q_PROPERTY(QStringList FieldsAsPassword READ FieldsAsPasswordList WRITE SetFieldsAsPasswordList)
    Q_PROPERTY(QStringList FieldsAsDataBar READ FieldsAsDataBarList WRITE SetFieldsAsDataBarList)
    Q_PROPERTY(QStringList FieldsAsStatusBar READ FieldsAsStatusBarList WRITE SetFieldsAsStatusBarList)
    Q_PROPERTY(QStringList FieldsAutoPickList READ FieldsAutoPickListList WRITE SetFieldsAutoPickListList)
    Q_PROPERTY(QStringList FieldsDrawDropDown READ FieldsDrawDropDownList WRITE SetFieldsDrawDropDownList)
    Q_PROPERTY(QStringList FieldsFilterButton READ FieldsFilterButtonList WRITE SetFieldsFilterButtonList)
    Q_PROPERTY(QStringList FieldsFixedColumnWidth READ FieldsFixedColumnWidthList WRITE SetFieldsFixedColumnWidthList)
    Q_PROPERTY(QStringList TitlePopupItems READ TitlePopupItemsList WRITE SetTitlePopupItemsList)
    Q_PROPERTY(TPopupMenu* TitleExPopupMenu READ TitleExPopupMenu WRITE SetTitleExPopupMenu)
    Q_PROPERTY(QStringList TitleHints READ TitleHintsList WRITE SetTitleHintsList)
    Q_PROPERTY(TImageList* TitleImageList READ TitleImageList WRITE SetTitleImageList)
    Q_PROPERTY(QStringList TitleImages READ TitleImagesList WRITE SetTitleImagesList)
    Q_PROPERTY(TImageList* DataImageList READ DataImageList WRITE SetDataImageList)
    Q_PROPERTY(QStringList DataImages READ DataImagesList WRITE SetDataImagesList)
    Q_PROPERTY(QStringList FieldsGroups READ FieldsGroupsList WRITE SetFieldsGroupsList)
    Q_PROPERTY(int LookupListItemHeight READ LookupListItemHeight WRITE SetLookupListItemHeight)
    Q_PROPERTY(int LookupListItemIncreaseHeight READ LookupListItemIncreaseHeight WRITE SetLookupListItemIncreaseHeight)
    Q_PROPERTY(int LookupListItemIncreaseWidth READ LookupListItemIncreaseWidth WRITE SetLookupListItemIncreaseWidth)
    friend class TvDBGridInplaceEditEx;

public:
    explicit TvDBGrid(TComponent* AOwner = nullptr);
    ~TvDBGrid() override;

    // ---- published properties
    TOptionsEx2* OptionsEx2() const;
    TFixedColText* FixedColText() const;
    TTitleLineText* TitleLineText() const;
    TFooterRow* FooterRow() const;
    TPropSaveFile* PropSaveFile() const;
    void SetPropSaveFile(TPropSaveFile* Value);
    TvCustomGlyphs* CustomGlyphs() const;
    void SetCustomGlyphs(TvCustomGlyphs* Value);
    TGlyphLookStyles GlyphLookStyle() const;
    void SetGlyphLookStyle(TGlyphLookStyles Value);
    TGridLookStyles GridLookStyle() const;
    // Applies the style's colours; see vDBGridLook.cpp.
    void SetGridLookStyle(TGridLookStyles Value);
    TColor ColorOddRow() const;
    void SetColorOddRow(TColor Value);
    TColor ColorActiveRow() const;
    void SetColorActiveRow(TColor Value);
    TColor ColorHotTrackRow() const;
    void SetColorHotTrackRow(TColor Value);
    TColor FontColorFiltered() const;
    void SetFontColorFiltered(TColor Value);
    TColor FontColorLink() const;
    void SetFontColorLink(TColor Value);
    TColor FontColorReadOnly() const;
    void SetFontColorReadOnly(TColor Value);
    // The sort state; sorting itself goes to the sorter or the sort events.
    QString SortFieldName() const;
    virtual void SetSortFieldName(const QString& Value);
    bool SortDesc() const;
    virtual void SetSortDesc(bool Value);
    QString SortDirections() const;
    virtual void SetSortDirections(const QString& Value);
    TvDBGridCustomSorter* Sorter() const;
    void SetSorter(TvDBGridCustomSorter* Value);
    TColumnWidth ColumnWidth() const;
    // Applies the rule at once; the rules that act once are stored as cwNone.
    virtual void SetColumnWidth(TColumnWidth Value);
    TColumnWidth ColumnWidthAfterDblClick() const;
    void SetColumnWidthAfterDblClick(TColumnWidth Value);
    // Accepted from form descriptions and kept; OptionsEx2.Editors.TextAsMemoSize is the setting in force.
    int TextAsMemoSize() const;
    void SetTextAsMemoSize(int Value);
    TLookupCondition LookupCondition() const;
    void SetLookupCondition(TLookupCondition Value);
    // More text lines to a title or a row than a screen shows are as damaged as fewer than one: ignored.
    static constexpr int MaxTextLines = 255;
    int TitleLines() const;
    void SetTitleLines(int Value);
    int RowFixHeight() const;
    void SetRowFixHeight(int Value);
    int RowLines() const;
    void SetRowLines(int Value);
    TVerticalAlignment RowVerticalAlign() const;
    void SetRowVerticalAlign(TVerticalAlignment Value);
    QChar PasswordChar() const;
    void SetPasswordChar(QChar Value);

    // The per-field lists; assigning copies into the grid's own list.
    // The lists that choose a cell presentation are the presentations' own (vDBGrid_Present.cpp); the list of any
    // presentation of the table, published or not, is PresentationFields(its Kind) (nullptr for one without).
    TStrings* PresentationFields(const TCellPresentationKind& Kind) const;
    TStrings* FieldsAsLink() const override;
    TStrings* FieldsAsBoolean() const override;
    TStrings* FieldsAsGraphics() const;
    TStrings* FieldsAsDate() const;
    TStrings* FieldsAsColor() const;
    TStrings* FieldsAsPassword() const;
    TStrings* FieldsAsDataBar() const;
    TStrings* FieldsAsStatusBar() const;
    TStrings* FieldsAutoPickList() const;
    TStrings* FieldsDrawDropDown() const;
    TStrings* FieldsFilterButton() const;
    TStrings* FieldsFixedColumnWidth() const;
    TStrings* TitlePopupItems() const;
    TStrings* TitleHints() const;
    TStrings* TitleImages() const;
    TStringList* DataImages() const;
    TStringList* FieldsGroups() const;
    void SetFieldsAsLink(const TStrings* Value) { FieldsAsLink()->Assign(Value); }
    void SetFieldsAsBoolean(const TStrings* Value) { FieldsAsBoolean()->Assign(Value); }
    void SetFieldsAsGraphics(const TStrings* Value) { FieldsAsGraphics()->Assign(Value); }
    void SetFieldsAsDate(const TStrings* Value);
    void SetFieldsAsColor(const TStrings* Value) { FieldsAsColor()->Assign(Value); }
    void SetFieldsAsPassword(const TStrings* Value) { FieldsAsPassword()->Assign(Value); }
    void SetFieldsAsDataBar(const TStrings* Value) { FieldsAsDataBar()->Assign(Value); }
    void SetFieldsAsStatusBar(const TStrings* Value) { FieldsAsStatusBar()->Assign(Value); }
    void SetFieldsAutoPickList(const TStrings* Value);
    void SetFieldsDrawDropDown(const TStrings* Value);
    void SetFieldsFilterButton(const TStrings* Value);
    void SetFieldsFixedColumnWidth(const TStrings* Value);
    void SetTitlePopupItems(const TStrings* Value);
    void SetTitleHints(const TStrings* Value);
    void SetTitleImages(const TStrings* Value);
    void SetDataImages(const TStrings* Value);
    void SetFieldsGroups(const TStrings* Value);

    TPopupMenu* TitleExPopupMenu() const;
    void SetTitleExPopupMenu(TPopupMenu* Value);
    TImageList* TitleImageList() const;
    void SetTitleImageList(TImageList* Value);
    TImageList* DataImageList() const;
    void SetDataImageList(TImageList* Value);
    int LookupListItemHeight() const;
    void SetLookupListItemHeight(int Value);
    int LookupListItemIncreaseHeight() const;
    void SetLookupListItemIncreaseHeight(int Value);
    int LookupListItemIncreaseWidth() const;
    void SetLookupListItemIncreaseWidth(int Value);
    TDateTimePickerCreate DateTimePickerCreate;
    TDateTimePickerEvent DateTimePickerEvent;

    // ---- published events
    TCanEditEvent OnCanEdit;
    TChangeSortEvent OnChangeSort;
    TChangeSortExEvent OnChangeSortEx;
    TLinkClickEvent OnLinkClick;
    TLinkClickEvent OnBoolClick;
    TNotifyEvent OnTitleExClick;
    TNotifyEvent OnFixColClick;
    TFooterCellClickEvent OnFooterCellClick;
    TGetFixedColStateEvent OnGetFixedColState;
    TGetFixedRowStateEvent OnGetFixedRowState;
    TDrawTitleLineEvent OnDrawTitleLine;
    TDrawCellEvent OnDrawCellBackground;
    TDrawCellEvent OnDrawTitleCellEnd;
    TDrawColumnCellEvent OnDrawColumnCellEnd;
    TDrawColumnCellEvent OnDrawActiveRowFocus;
    TGetCellParamsEvent OnGetCellParams;
    TGetCellParamsExEvent OnGetCellParamsEx;
    TDrawFooterRowEvent OnDrawFooterRow;
    TDrawFooterCellEvent OnDrawFooterCell;
    TLoadPickListEvent OnLoadPickList;
    TLoadPickListEvent OnLoadFilterList;
    TLoadFunnelFilterEvent OnLoadFunnelFilter;
    TGetHintStringExEvent OnGetHintStringEx;
    TRecalculateSummaryResultEvent OnRecalculateSummaryResult;
    TGetSummaryResultEvent OnGetSummaryResult;
    TDrawItemEvent OnPickListDrawItem;
    TMeasureItemEvent OnPickListMeasureItem;
    std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)> OnPickListSetSize;
    TGetLookupListItemHeight OnGetLookupListItemHeight;
    TGetLookupListItemProps OnGetLookupListItemProps;
    TGetEllipsisButtonFormatEvent OnGetEllipsisButtonFormat;
    TNotifyEvent OnTopLeftChanged;
    TNotifyEvent OnDataScrolled;
    TNotifyEvent OnFilterChanged;
    // Published and kept; the grid never fires it.
    TNotifyEvent OnRefreshData;
    TScanDatasetEvent BeforeScanDataset;
    TScanDatasetEvent AfterScanDataset;
    TColWidthChangedEvent OnColWidthChanged;
    TSetColumnFilterEvent OnSetColumnFilter;

    // ---- footer aggregates and the footer grid (vDBGrid_Footer.cpp hands them to TGridFooter)
    // Computes every column's aggregates in one walk over the records (or through OnRecalculateSummaryResult) and
    // repaints the footer; with UseCalculatedSummaryForPopup the title popup shows these values until the next call.
    void RecalculateSummaryResults(bool UseCalculatedSummaryForPopup);
    // The aggregates of the first column showing Fld (of Column's field); a cleared record when there is none.
    TSummaryResults SummaryResults(const TField* Fld, bool Recalculate);
    TSummaryResults SummaryResults(const TColumn* Column, bool Recalculate);
    // Makes FooterDBGrid show, under each column of this grid, its column named FooterFieldPrefix + the field's
    // name, kept in the same order, width and scroll position; nullptr uncouples.
    void SetFooterDBGrid(TvDBGrid* FooterDBGrid, const QString& FooterFieldPrefix, bool ShowHSBarMaster,
                         bool ShowHSBarFooter);
    TvDBGrid* FooterDBGrid() const;
    // The first column bound to FieldName (without regard to case); -1 when none.
    int GetFieldNameColumnIndex(const QString& FieldName) const;
    int GetLeftCol() const { return LeftCol(); }
    void SetLeftCol(int ALeftCol);

    // ---- public methods
    bool IsDatasetLinked() const;
    bool IsActive() const;
    // Active, filtered, and the filter text is not blank.
    bool IsFiltered() const;
    bool IsEmpty() const;
    bool IsNotEmpty() const;
    void RefreshLayout() override;
    // True enters the update lock, False leaves it (never below 0).
    void StopUpdate(bool Stop);
    void HideInplaceEditor();

    void Assign(const TPersistent* Source) override;
    void Loaded() override;
    void Invalidate() override;
    // The cells' area: the footer strip lies below it.
    TRect ClientRect() const override;
    void SetParent(TWinControl* AParent) override;
    void ChangeScale(int M, int D) override;

    // Walks the records: with FromFirst from the first one, at most Limit + 1 of them (Limit >= 1), else only
    // the current one. The records are read where they are: the cursor stays and no scroll or data event fires.
    // An exception of the callback passes on after the walk's end is announced.
    void ScanDataset(TObject* Obj, int Reason, const TScanDatasetCallback& Callback, bool FromFirst, int Limit);
    // Runs Walk, a walk over the records that reads them itself, between BeforeScanDataset and AfterScanDataset.
    void AnnouncedScan(int Reason, const std::function<void()>& Walk);

    // ---- the option objects' view of the grid
    int ScaledValue(int Value) const override;
    double ScaleRatio() const;
    int SetDataFixedCols(int Count) override;
    int GetDataFixedCols() const override;
    void PaintFooter() override;

    int TitleRowIndex() const;
    int IndicatorColIndex() const;
    // What lies under the point (X, Y) of the grid.
    TGridHitInfo HitTest(int X, int Y);
    static bool SameCoord(const TGridCoord& A, const TGridCoord& B) { return A == B; }
    static bool IsCoord(const TGridCoord& A, int X, int Y) { return A.X == X && A.Y == Y; }
    // The data row under the mouse that takes ColorHotTrackRow; -1 for none.
    int MouseOverRow() const;
    void SetMouseOverRow(int Row);
    void InvalidateHotTrackCell();
    void ResetHotTrackCell();
    // R (grid client coordinates) in the coordinates of the grid's parent.
    TRect ClientToParentRect(const TRect& R) const;
    // A title cell less the title line band, the filter bar and the group band.
    TRect TitleCaptionRect(const TRect& R) const;
    void SetFilteredFieldNames(const QString& Names);

    // ---- per-field settings (vDBGrid_Fields.cpp)
    TvLinkType Fields_GetLinkType(const QString& FieldName) const;
    void Fields_SetLinkType(const QString& FieldName, TvLinkType LinkType);
    QString Fields_GetBoolValues(const QString& FieldName) const;
    void Fields_SetBoolValues(const QString& FieldName, const QString& BoolValues);
    // FieldName "*" followed by a settings text reads that text instead of the list.
    bool Fields_GetDataBarSettings(const QString& FieldName, double& MinValue, double& MaxValue,
                                   TvDataBarText& ValueType, TColor& ColorFrom, TColor& ColorTo) const;
    QString Fields_SetDataBarSettings(const QString& FieldName, double MinValue, double MaxValue,
                                      TvDataBarText ValueType, TColor ColorFrom, TColor ColorTo);
    bool Fields_GetStatusBarSettings(const QString& FieldName, int& Steps, TvStatusBarType& BarType,
                                     TColor& ColorFrom, TColor& ColorTo) const;
    QString Fields_SetStatusBarSettings(const QString& FieldName, int Steps, TvStatusBarType BarType,
                                        TColor ColorAll, TColor ColorDone);
    int Title_GetImageIndex(const QString& FieldName) const;
    void Title_SetImageIndex(const QString& FieldName, int ImageIndex);
    QString Title_GetHint(const QString& FieldName) const;
    void Title_SetHint(const QString& FieldName, const QString& Hint);
    int DataImages_GetSettings(const QString& FieldName, TStrings* ConditionList, QString& AddImageAlign) const;
    void DataImages_SetSettings(const QString& FieldName, const TStrings* ConditionList,
                                const QString& AddImageAlign);
    bool IsFieldAsBoolean(const TField* F) const;
    bool FieldAsBooleanValue(const TField* F) const;
    // The memo and picture dialogs of a cell; a password field opens neither.
    void ShowMemo(TField* Field);
    void ShowGraphic(TField* Field);
    // Toggles (or with SetFalse clears) the boolean of the selected cell; true when the value was set.
    bool ChangeBooleanValue(bool SetFalse);
    // The hint of the cell under the mouse.
    void GetCellHintText(TColumn*& Column, QString& HintText);
    QString PictureHintText(const TField* Field) const;
    // "Name=text" of every field of the row under the mouse, for OnGetHintStringEx.
    const TStrings* HintFieldValues() const;

    // What a cell is, for the drawing, input and editor code.
    bool IsGraphicCell(const TField* F) const;
    bool IsFieldAsDate(const TField* F) const;
    bool UsesDatePicker(const TField* F) const;
    bool IsFieldAsColor(const TField* F) const;
    bool IsFieldAsLink(const TField* F) const;
    bool IsFieldAsPassword(const TField* F) const;
    bool IsFieldAsDataBar(const TField* F) const;
    bool IsFieldAsStatusBar(const TField* F) const;
    bool IsFixedColumnWidth(const QString& FieldName) const;
    bool IsDrawDropDown(const TField* F) const;
    bool GetTitleImageIndex(const QString& FieldName, int& Index) const;
    // What a password cell shows instead of its value: the value of its line, else "***". The password
    // presentation stands it for the cell's text wherever that goes (drawing, hints, copies, widths, the typed
    // search); the cell editor shows it while empty.
    QString PasswordText(const TField* F) const;
    // The text the cell of Column in the current record stands for: what it copies, hints, is sized and searched
    // by (vDBGrid_Present.cpp).
    QString CellText(TColumn* Column);
    // True when Column's presentation hides its values: no total, value list or image of the grid shows them.
    bool ValuesHidden(TColumn* Column);
    // The text standing for F's values where its presentation hides them; nullopt where they show.
    std::optional<QString> ValueMask(const TField* F) const override;
    // ValueMask as a function, for the expansions of field tags.
    TFieldValueMask FieldValueMask() const;
    // The lines of the per-field lists: a field name alone or followed by "=" and its value, names compared
    // without regard to case. The line of FieldName in List; -1 when the list has none.
    static int FieldLine(const TStrings* List, const QString& FieldName);
    static bool Listed(const TStrings* List, const TField* F);
    static QString ListValue(const TStrings* List, const QString& FieldName);

    // ---- pick lists filled from the data and colour lists (vDBGrid_PickLists.cpp)
    // Fills the pick lists of the columns named in FieldsAutoPickList with the distinct texts of their fields,
    // or through OnLoadPickList.
    void LoadAutoPickList();
    void LoadColorPickLists();
    // Column's colour list, when its presentation names it as the editor and the column has none yet.
    void LoadColorPickList(TColumn* Column);

    // ---- conditional cell formatting (vDBGrid_CellCond.cpp)
    TCellParamsCondList* CellParamsCondList() const;

    // ---- column groups (vDBGrid_Groups.cpp)
    // The group definitions, each with its ID (0 for a bad one) as the item's object; the count.
    int Fields_GetGroupList(TStrings* GroupList) const;
    QString Fields_GetGroupDefinition(int GroupID) const;
    // Reads a definition and, when FieldList is given, its fields, master first; true for a group ID above 0.
    bool Fields_GetGroupSettings(const QString& GroupDefinition, int& GroupID, QString& GroupTitle,
                                 QString& ContentCollapsed, TColor& TitleFontColor, TColor& GroupLineColor,
                                 bool& GroupLocked, TStrings* FieldList) const;
    // Builds the definition; with a positive ID and a field list (master first) it replaces the group.
    QString Fields_SetGroupSettings(int GroupID, const QString& GroupTitle, const QString& ContentCollapsed,
                                    TColor TitleFontColor, TColor GroupLineColor, bool GroupLocked,
                                    const TStrings* FieldList);
    TGroupInfo GetFieldGroupInfo(TField* Fld) const;
    // With IgnoreActive the group is found while groups are off.
    TGroupInfo GetFieldGroupInfoEx(TField* Field, bool IgnoreActive) const;
    TGroupInfo GetColumnGroupInfo(int GridCol, bool SkipHidden) const;
    bool IsFieldGroupMasterVisible(TField* Fld) const;
    bool IsFieldGroupMasterExpanded(TField* Fld) const;
    bool IsCollapsedGroupColumn(int GridCol) const;
    bool IsExpandedGroupMaster(int GridCol) const;
    // The text template a collapsed master shows in place of Field's value; empty when the field shows its own.
    QString CollapsedGroupTemplate(TField* Field) const;
    // The collapsed master's text filled from the record; false when the field shows its own.
    bool GroupContentText(TField* Field, QString& Text);
    void SetGroupExpanded(int GroupID, bool Expand);
    void CollapseGroup(int GroupID);
    void CollapseGroup(TField* Fld);
    void ExpandGroup(int GroupID);
    void ExpandGroup(TField* Fld);
    void CollapseAll();
    void ExpandAll();
    // R: a title cell, becomes its collapse button; Center: the middle of the group band.
    void CollapseButtonRect(TRect& R, TPoint& Center) const;
    bool PtInCollapseButton(const TRect& CellRect, const TPoint& P, TGroupInfo& Info, int GridCol) const;

    // ---- sorting (vDBGrid_Sort.cpp)
    // 1-based place of the field among the sorted ones; 0 when it is not sorted.
    int PosInSortField(const QString& FieldName) const;
    // True = descending.
    bool GetSortDirection(const QString& FieldName) const;
    TSortFieldNames SortFieldNamesArr() const;
    TSortDirections SortDirectionsArr() const;
    // Hand the wanted sort to the sorter or the sort events; the sort state changes only when they accept.
    bool ChangeSort(const QString& NewSortFieldName, bool NewSortDesc);
    bool ChangeSortEx(const QString& NewSortFieldName, const QString& NewSortDirections);
    bool ReSort();
    // The sort of a click on Column's title: the sorted column reverses, another one sorts alone, and with
    // Shift an unsorted column is added. The mouse handling calls it; true when the sort changed.
    bool SortByTitleClick(TColumn* Column, bool Shift);

    // ---- column widths, editor state and row position (vDBGrid_Widths.cpp)
    void SetColumnWidth(TColumnWidth Rule, int AdditionalSpace);
    void SetOneColumnWidth(TColumnWidth Rule, TColumn* Column, int AdditionalSpace);
    void RestoreColumnsWidth(bool RestoreVisibility, bool RestorePosition);
    // Remember where the current record shows among the rows, and show it there again after a refresh, a
    // re-sort or a filter change.
    void SaveRowPos(bool SetExUpdateLock);
    void RestoreRowPos();
    // Runs Change (a refresh, a new filter ...) and then shows the record that was current on its old row again,
    // when it is still there.
    void KeepRowPosition(const std::function<void()>& Change);
    // Scrolls the rows by ScrollBy while the current record stays; returns the rows scrolled.
    int ScrollData(int ScrollBy);
    TRect GetActiveCellRect() const;
    int LabelWidth(TColumn* Column);
    int ClampWidth(int W) const;
    bool ColumnCanModify(const TColumn* Column) const;
    // Puts the record into edit mode when the selected cell may be changed.
    bool CanModifySelectedField();
    // The text measuring of the grid; the grid owns the measurer.
    void SetTextMeasurer(std::unique_ptr<TvGridTextMeasurer> Value);
    int CanvasTextWidth(const QString& S);
    int CanvasTextHeight(const QString& S);
    // The width of a vertical scroll bar the width rules leave room for; tests pin it.
    void SetScrollBarWidth(int Value);
    int ScrollBarWidth() const;

    // ---- cell drawing (vDBGridDraw.cpp)
    void DrawBMPInCell(const TRect& Rect, const TBitmap* Bmp);
    void RefreshCellParamsCond() { Invalidate(); }
    static int DrawTextFlags(TAlignment Alignment, TVerticalAlignment VerticalAlignment, bool SingleLine);
    bool DrawTextInRect(TRect R, const QString& Text, int Flags, TVerticalAlignment VerticalAlignment,
                        const QString& AlternativeText);
    void DrawCellText(const TRect& R, QString Text, bool KeepLineBreaks, TAlignment Alignment);
    void DrawColumnText(const TColumn* Column, const TRect& R, const QString& Text, bool KeepLineBreaks);

    // ---- filter bar, column filters and filter text (vDBGrid_Filter.cpp)
    void ShowFilterDlg(TColumn* Column) { ShowFunnelFilter(Column); }
    void ShowFunnelFilter(TColumn* Column);
    void ShowTextFilter(TColumn* Column);
    // Opens the bar on Column with FilterText; with ActivateFilter it applies at once, else after the delay.
    void SetTextFilter(TColumn* Column, const QString& FilterText, bool ActivateFilter);
    // The columns' conditions, each in a pair of brackets of its own, joined by " AND ": "((Qty > 100))" for one.
    QString GetColumnFilterString();
    // Stores the field's condition, joins and applies (nil Fld: all conditions go). On failure every condition
    // and the dataset's filter stay as they were.
    bool SetFilterForField(TField* Fld, const QString& FilterString, bool MultiFieldFilter, bool SetFilter,
                           bool ShowError);
    // The same for a condition the grid made, Typed being the bar's text of it; the dataset takes its term.
    bool SetConditionForField(TField* Fld, const TGridCondition& Condition, const QString& Typed,
                              bool MultiFieldFilter, bool SetFilter, bool ShowError);
    void ResetFilter() { HideFilterBar(true, true); }
    void FilterChangedNotification();
    void RefreshFilteredFieldNames() { FilterChangedNotification(); }
    bool CanFilterColumn(int Idx, bool AllowLookup) const;
    bool HasFunnelButton(int Idx) const;
    // The funnel of column Idx fits a title CellWidth wide: its caption keeps at least its first characters and an
    // ellipsis beside it.
    bool FunnelButtonFits(int CellWidth, int Idx) const;
    void GetFilterBarRect(const TRect& CellRect, bool Inflate, TRect& R) const;
    bool PtInFilterBar(const TRect& CellRect, const TPoint& P, bool Inflate, int Idx) const;
    bool PtInFunnelButton(const TRect& CellRect, const TPoint& P, int Idx) const;
    bool IsFieldFiltered(const QString& FieldName) const;
    void ShowFunnelFilterAt(int ACol);
    void ShowFilterBar(const TRect& R, int Idx);
    void HideFilterBar(bool ClearValues, bool ResetFilters);
    void UpdateFilterBarPos();
    // The filter bar's combo box, the funnel list form and what the filters hold.
    TvComboBoxEx* FilterCombo() const;
    TForm* FilterDlg() const;
    int FilterDlgLastColIdx() const;
    const std::vector<TColumnCondition>& ColumnFilters() const;
    QString FilteredFieldNames() const;
    int FilterBarHeight() const override;
    // The field of the column the bar is open on; nullptr while it is closed.
    TField* FilterBarField() const;

    // ---- clipboard (vDBGrid_Clipboard.cpp)
    // The selected cell's text, also to the clipboard; never raises.
    QString CopyCellData(bool CopyToClipboard);
    void CopyFieldsData(const TStrings* FieldNames, bool IncludeTitles);
    void CopyActiveFieldData(bool IncludeTitles);
    void CopyActiveRecordData(bool IncludeTitles, bool IncludeHidden);
    void CopyAllData(bool IncludeTitles, bool IncludeHidden);
    // Pastes the clipboard's rows of cells from the selected column on. A cell a field refuses stops the paste
    // with a message naming its row and column; nothing of that row stays, the rows before it stay whole.
    void PasteData(bool AddAsNewRecs);
    void PasteDataAt(int StartColumn, bool AddAsNewRecs);
    // Copies the selected field's (or the listed fields') values into the next or previous record.
    bool FillCellData(bool FillUp, const QString& SpecificFieldNames);
    QString GetCellValue(TField* Fld);
    QString GetTitleText(TColumn* Column);
    // A cell as clipboard text: quoted, with its quotes doubled, when it holds a tab, a line feed or a quote.
    static QString ClipboardCell(const QString& Text);

    // ---- virtual operations the grid adds
    virtual TWinControl* CreateDateTimePicker();
    virtual void SetDateTimePickerValue(TDateTime Value);
    virtual TDateTime GetDateTimePickerValue();
    virtual void ShowDateTimePicker(const TRect& Rect);
    virtual void TitleExBtnClick();
    virtual void FixColBtnClick();
    virtual bool IsRowSelected(bool Current, int Row);
    virtual void GetCellParams(TField* Field, TFont* AFont, TColor& Background, TDataImageDef& DataImageDef,
                               bool ActiveRow, bool Highlight);
    // Puts grouped columns together, master first; SwitchGroupOn turns groups on, RestoreDefaults takes back
    // the groups the form loaded.
    void FixedGroupedCol(bool SwitchGroupOn, bool RestoreDefaults) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetColumnAttributes() override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) override;
    void DrawCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int ACol, int ARow) override;
    bool HighlightCell(int DataCol, int DataRow, const QString& Value, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    // The content of a data cell that is presented otherwise than by its text (a check glyph, a password, a
    // colour swatch, a bar ...). Content is where the text goes; clearing DefaultText keeps the field's text
    // from being written.
    virtual void DrawCellPresentation(const TRect& R, TRect& Content, TDataImageDef& ImageDef, TColumn* Column,
                                      TGridDrawState State, bool& DefaultText);
    // The content of a title cell, and of the top-left cell.
    virtual void DrawTitleCellContent(const TRect& R, const TRect& Outer, int ACol, TColumn* Column,
                                      TGridDrawState State, bool& InGroup);
    void DrawIndicatorCell(const TCellPaintContext& Cell, const TRect& R);
    void DrawTopLeftCell(const TRect& R, TGridDrawState State);
    void DrawTitleLineBand(const TRect& R, const TRect& Outer, int ACol);
    void DrawColumnTitle(const TRect& R, const TRect& Outer, TColumn* Column, TGridDrawState State, bool& InGroup);
    void DrawSortMark(TRect Sort, const QString& FieldName, int SortPos);
    void DrawFilterStrip(const TRect& Outer, TColumn* Column);
    void DrawGroupBand(const TRect& Outer, TColumn* Column, const TFont* TitleFont, bool& InGroup);
    void DrawGroupTitle(const TRect& Outer, int GridCol, TColumn* Column, const TFont* TitleFont,
                        const TGroupInfo& Info);
    // Draws the lines of Column's title (nullptr: the top-left cell's) in R; the smallest X a line starts at
    // (R.Left when nothing is drawn). With Elide a last line too wide for R ends with "...".
    int DrawTitleText(const TRect& R, QString Text, TAlignment Alignment, TColumn* Column, bool Elide = false);
    // Text cut to MaxWidth with "..." at its end; Text itself when it fits.
    QString ElidedText(const QString& Text, int MaxWidth);
    // Cuts the first line that fits MaxWidth off Rest.
    void SplitTitleText(QString& Rest, int MaxWidth, QString& Line);
    // The cell presentations (vDBGrid_Present.cpp): the presenters of Column's cells, resolved once per layout.
    const TColumnPresentation& ColumnPresentation(TColumn* Column);
    // The selected data column; nullptr when none is.
    TColumn* SelectedColumn() const;
    // True when a click on the selected column's cell does What.
    bool SelectedCellClicks(TCellClick What);
    // How the selected column's cell is edited.
    TCellEditor SelectedCellEditor();

    // The glyph of slot Index of the grid's glyph set, centred in R.
    void DrawGlyph(const TRect& R, int Index);
    void AdjustRectForHiddenColumns(TRect& R, int ACol) const;
    void AdjustRectForGridLines(TRect& R) const;
    void DrawCellRectangle(TRect R);
    void DrawFixedCellLines(const TRect& R, TGridDrawState State, bool InGroup);
    void DrawDataCellLines(const TRect& R, int DataCol);
    // Grouped columns move together.
    void ColumnMoved(int FromIndex, int ToIndex) override;
    bool EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    // Sorting, widths, the editor and the row position.
    void TitleClick(TColumn* Column) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void LayoutChanged() override;
    void LinkActive(bool Value) override;
    void Resize() override;
    void ColWidthsChanged() override;
    bool NeedsScrollBar(bool Vertical) override;
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         TGridDrawInfo& FixedInfo) override;
    bool CanEditShow() override;
    bool CanEditModify() override;
    TInplaceEdit* CreateEditor() override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    TEditStyle GetEditStyle(int ACol, int ARow) override;
    void EditButtonClick() override;
    void ColExit() override;
    void Scroll(int Distance) override;
    void DoEnter() override;
    void DoExit() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    bool KeyEvent(QEvent* Event, bool& Handled) override;
    void MouseLeave() override;
    void FontChanged() override;

    // The rest of the option objects' view of the grid.
    TFont* GridFont() const override { return Font(); }
    TDataSet* GridDataSet() const override;
    bool GridDesigning() const override { return ComponentState() & csDesigning; }
    void SetTitleClickOption(bool On) override;
    void SetFixedColClickOption(bool On) override;
    void SetHorzScrollBar(bool Show) override;
    void SetFilterComboStyle(TComboBoxStyle Style) override;
    void SetDateColumnsButtonStyle(bool Ellipsis) override;
    TField* GridColumnField(int Index) const override;
    TRect GridClientRect() const override { return ClientRect(); }
    TRect GridCellRect(int ACol, int ARow) const override { return CellRect(ACol, ARow); }
    int GridRowHeight(int ARow) const override { return RowHeights(ARow); }
    QString FooterTagsReplaced(TField* Field, const QString& Mask) override;

    // ---- the mouse and the hints (vDBGrid_Mouse.cpp)
    TGridHitPart CellPart(const TGridHitInfo& Hit);
    bool OverLinkText(const TGridHitInfo& Hit);
    // Does what a click on a part of a title or on the footer does; true when it opens the funnel's list.
    bool ReleaseOnPart(const TGridHitInfo& Up);
    void SizeColumnByTitleDoubleClick(const TGridHitInfo& Hit);
    void OpenLink(TColumn* Column, TField* F);
    // The current column's drop-down: its ellipsis button or its pick or lookup list; false when it has none.
    bool OpenCellDropDown();
    // The hint of the point (X, Y); empty for none.
    QString HintText(int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CellClick(TColumn* Column) override;
    void DblClick() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    // ---- the paint (vDBGrid_Paint.cpp); the footer strip is TGridFooter's
    void Paint() override;
    // Tells the failure of a cell handler in the paint just ended, when it was not told before.
    void ReportCellParamsError();

    // ---- the title popup and the sideways scrolling (vDBGrid_Footer.cpp)
    void DoContextPopup(const TPoint& MousePos, bool& Handled) override;
    void TopLeftChanged() override;

private:
    // The grid's own state and its private work (vDBGrid_State.h), which only the grid's slices see.
    struct TState;
    std::unique_ptr<TState> FState;

    // The list properties, for form descriptions.
    STRINGS_LIST_PROPERTY(FieldsAsLink)
    STRINGS_LIST_PROPERTY(FieldsAsBoolean)
    STRINGS_LIST_PROPERTY(FieldsAsGraphics)
    STRINGS_LIST_PROPERTY(FieldsAsDate)
    STRINGS_LIST_PROPERTY(FieldsAsColor)
    STRINGS_LIST_PROPERTY(FieldsAsPassword)
    STRINGS_LIST_PROPERTY(FieldsAsDataBar)
    STRINGS_LIST_PROPERTY(FieldsAsStatusBar)
    STRINGS_LIST_PROPERTY(FieldsAutoPickList)
    STRINGS_LIST_PROPERTY(FieldsDrawDropDown)
    STRINGS_LIST_PROPERTY(FieldsFilterButton)
    STRINGS_LIST_PROPERTY(FieldsFixedColumnWidth)
    STRINGS_LIST_PROPERTY(TitlePopupItems)
    STRINGS_LIST_PROPERTY(TitleHints)
    STRINGS_LIST_PROPERTY(TitleImages)
    STRINGS_LIST_PROPERTY(DataImages)
    STRINGS_LIST_PROPERTY(FieldsGroups)
    QString PasswordCharText() const;
    void SetPasswordCharText(const QString& Value);
};
