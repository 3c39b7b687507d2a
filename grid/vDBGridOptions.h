/*
 * Declares the settings objects of a data grid and the interface through which they reach it.
 * TOptionsEx2 owns six option groups through unique_ptr members, and TFixedColText, TTitleLineText
 * and TFooterRow share TvDBGridFontPart's handling of a font that is either their own or the
 * grid's. Every object holds one TvDBGridOptionsHost pointer that it neither owns nor rebinds. A
 * property write, whether from code or from the form loader through Q_PROPERTY, lands in a setter;
 * the inline setters that merely store a value cause no reaction, and the grid reads them at its
 * next use. The Assign overrides copy settings only from an object of their own class.
 */
#pragma once
// The data grid's option objects: small settings objects that the grid creates and frees with itself. A
// setter stores its value (clamped where a range applies) and asks the grid for one of three reactions: a
// repaint, a new layout, or a repaint of the footer strip. They reach the grid only through
// TvDBGridOptionsHost, so they work (and are tested) without a real grid.

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Types.h"

#include <QObject>
#include <QString>
#include <memory>

// Only forward declarations, because the interface and the footer handle these types solely
// through pointers.
class TDataSet;
class TField;

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace vDBGridOptionsTypes {
// Q_NAMESPACE gives the namespace its own meta-object. Without it the Q_ENUM_NS lines that follow
// could not register anything, and the enum-typed Q_PROPERTY entries would not convert between
// names and values.
Q_NAMESPACE
enum TOptionsBlobType { obtNone, obtGlyph, obtContent };
// Registered for the Memo and Graphic properties of TOptionsEditors, whose Show...Glyph and
// Show...Content helpers test the stored value against obtGlyph and obtContent.
Q_ENUM_NS(TOptionsBlobType)
enum TOptionTextFilterType { oftAnyPos, oftStartPos, oftExactValue };
// Registered for TOptionsFilters::TextFilterType, whose inline setter stores the value without any
// reaction from the grid.
Q_ENUM_NS(TOptionTextFilterType)
} // namespace vDBGridOptionsTypes
using vDBGridOptionsTypes::TOptionsBlobType;
using enum vDBGridOptionsTypes::TOptionsBlobType;
using vDBGridOptionsTypes::TOptionTextFilterType;
using enum vDBGridOptionsTypes::TOptionTextFilterType;

// What the option objects need of their grid.
class TvDBGridOptionsHost {
public:
    // Virtual so that deleting a grid through this interface also runs the destructor of the
    // derived grid.
    virtual ~TvDBGridOptionsHost() = default;

    // The three reactions to a changed option. None of them paints at once: each schedules its repaint.
    virtual void Invalidate() = 0;
    virtual void RefreshLayout() = 0;
    virtual void PaintFooter() = 0;

    // The grid's rounding of a pixel value times its scale ratio.
    virtual int ScaledValue(int Value) const = 0;
    // The font that the font parts and the fixed-column options can follow instead of their own.
    virtual TFont* GridFont() const = 0;
    // Read by FixedCols() to decide between the stored count and the grid's live frozen-column
    // count.
    virtual TDataSet* GridDataSet() const = 0;
    virtual bool GridDesigning() const = 0;
    // Frozen data columns: writing returns the count the grid accepted.
    virtual int SetDataFixedCols(int Count) = 0;
    // FixedCols() returns this count while a dataset is open, so a reader can see a different
    // number from the one stored.
    virtual int GetDataFixedCols() const = 0;
    // Switches of the base grid: title clicks (dgTitleClick), fixed-cell clicks (goFixedColClick) and the
    // horizontal scroll bar.
    virtual void SetTitleClickOption(bool On) = 0;
    virtual void SetFixedColClickOption(bool On) = 0;
    virtual void SetHorzScrollBar(bool Show) = 0;
    // The style given here is the one TOptionsFilters keeps in TextComboStyle; its plain stored
    // copy lives in FTextComboStyle.
    virtual void SetFilterComboStyle(TComboBoxStyle Style) = 0;
    // The height of the filter bar's box, as the grid made and scaled it.
    virtual int FilterBarHeight() const { return 21; }
    // Gives every date column an ellipsis button (True) or the automatic button (False).
    virtual void SetDateColumnsButtonStyle(bool Ellipsis) = 0;
    // Called with two separate switches, so a caller can turn grouping off without also restoring
    // the defaults.
    virtual void FixedGroupedCol(bool SwitchGroupOn, bool RestoreDefaults) = 0;
    // The field of column Index (a data column index); nullptr when there is none.
    virtual TField* GridColumnField(int Index) const = 0;
    // Geometry for the footer: the client rectangle (without the footer), a cell's rectangle (empty for a
    // hidden cell) and a row's height.
    virtual TRect GridClientRect() const = 0;
    // FooterCellRect builds on this rectangle. An empty rectangle for a hidden column therefore
    // also yields an empty footer cell.
    virtual TRect GridCellRect(int ACol, int ARow) const = 0;
    // FooterHeightPixels asks for the first data row's height when FooterHeight is 0. For example,
    // a row height of 18 gives a footer height of 20.
    virtual int GridRowHeight(int ARow) const = 0;
    // Mask with its aggregate tags replaced by Field's results.
    virtual QString FooterTagsReplaced(TField* Field, const QString& Mask) = 0;
};

// The common part: the grid it belongs to, for life.
class TvDBGridPersistent : public QObject, public TPersistent {
    Q_OBJECT
public:
    // The pointer is stored as given and never checked. Inline helpers such as Repaint,
    // TextBarBand and GroupBandHeight dereference it, so Owner must not be null and must outlive
    // the object. No QObject parent is set, so the owning unique_ptr alone decides when the object
    // is destroyed.
    explicit TvDBGridPersistent(TvDBGridOptionsHost* Owner) : FOwner(Owner) {}
    // Returns the host without handing over ownership; the caller must not delete it.
    TvDBGridOptionsHost* Grid() const { return FOwner; }

protected:
    // A const pointer, so an options object stays bound to the grid it was built for. Copying
    // settings between grids moves values through Assign and never moves this pointer.
    TvDBGridOptionsHost* const FOwner;
};

// Settings for the title row and the fixed columns. Most of them are plain flags, but FixedCols is
// read through the grid while a dataset is open, and the class owns a separate font for the fixed
// columns.
class TOptionsFixedCell : public TvDBGridPersistent {
    Q_OBJECT
    Q_PROPERTY(bool TitleExBtn READ TitleExBtn WRITE SetTitleExBtn)
    Q_PROPERTY(bool TitleExBtnSelectAll READ TitleExBtnSelectAll WRITE SetTitleExBtnSelectAll)
    Q_PROPERTY(bool TitleExBtnHintRecCount READ TitleExBtnHintRecCount WRITE SetTitleExBtnHintRecCount)
    Q_PROPERTY(bool TitleBtn READ TitleBtn WRITE SetTitleBtn)
    Q_PROPERTY(bool FixedColBtn READ FixedColBtn WRITE SetFixedColBtn)
    Q_PROPERTY(bool TitlePopup READ TitlePopup WRITE SetTitlePopup)
    Q_PROPERTY(bool TitlePopupDistinctValues READ TitlePopupDistinctValues WRITE SetTitlePopupDistinctValues)
    Q_PROPERTY(int TitleImageSpace READ TitleImageSpace WRITE SetTitleImageSpace)
    Q_PROPERTY(int TitleTextMinWidth READ TitleTextMinWidth WRITE SetTitleTextMinWidth)
    Q_PROPERTY(QString TitleTextSeparators READ TitleTextSeparators WRITE SetTitleTextSeparators)
    Q_PROPERTY(QString TitleForceWrapSeparators READ TitleForceWrapSeparators WRITE SetTitleForceWrapSeparators)
    Q_PROPERTY(bool TitleTextCaseSeparator READ TitleTextCaseSeparator WRITE SetTitleTextCaseSeparator)
    Q_PROPERTY(bool RotateTitleText READ RotateTitleText WRITE SetRotateTitleText)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedColColor READ FixedColColor WRITE SetFixedColColor)
    Q_PROPERTY(TFont* FixedColFont READ FixedColFont)
    Q_PROPERTY(bool FixedColParentFont READ FixedColParentFont WRITE SetFixedColParentFont)
public:
    explicit TOptionsFixedCell(TvDBGridOptionsHost* Owner);
    ~TOptionsFixedCell() override;

    // A function rather than a string constant, so the member initializer of FTitleTextSeparators
    // and any other caller share one literal.
    static QString DefaultTitleTextSeparators() { return QStringLiteral(" ._-/\\@#$&|"); }

    bool TitleExBtn() const { return FTitleExBtn; }
    void SetTitleExBtn(bool Value);
    bool TitleExBtnSelectAll() const { return FTitleExBtnSelectAll; }
    // This and the other one-line setters here only store the value. The grid sees the change the
    // next time it reads the option, and nothing repaints at once.
    void SetTitleExBtnSelectAll(bool Value) { FTitleExBtnSelectAll = Value; }
    bool TitleExBtnHintRecCount() const { return FTitleExBtnHintRecCount; }
    void SetTitleExBtnHintRecCount(bool Value) { FTitleExBtnHintRecCount = Value; }
    bool TitleBtn() const { return FTitleBtn; }
    void SetTitleBtn(bool Value);
    bool FixedColBtn() const { return FFixedColBtn; }
    void SetFixedColBtn(bool Value);
    bool TitlePopup() const { return FTitlePopup; }
    void SetTitlePopup(bool Value) { FTitlePopup = Value; }
    bool TitlePopupDistinctValues() const { return FTitlePopupDistinctValues; }
    void SetTitlePopupDistinctValues(bool Value) { FTitlePopupDistinctValues = Value; }
    int TitleImageSpace() const { return FTitleImageSpace; }
    void SetTitleImageSpace(int Value);
    int TitleTextMinWidth() const { return FTitleTextMinWidth; }
    void SetTitleTextMinWidth(int Value);
    QString TitleTextSeparators() const { return FTitleTextSeparators; }
    void SetTitleTextSeparators(const QString& Value);
    QString TitleForceWrapSeparators() const { return FTitleForceWrapSeparators; }
    void SetTitleForceWrapSeparators(const QString& Value);
    bool TitleTextCaseSeparator() const { return FTitleTextCaseSeparator; }
    void SetTitleTextCaseSeparator(bool Value);
    bool RotateTitleText() const { return FRotateTitleText; }
    void SetRotateTitleText(bool Value);
    // Goes through the grid: the stored count while no dataset is open, else the grid's frozen data columns.
    int FixedCols() const;
    // The companion of StoredFixedCols: the getter may answer with the grid's live count, so a
    // value read back need not match the value written.
    void SetFixedCols(int Value);
    // The count as stored, whatever the grid shows now.
    int StoredFixedCols() const { return FFixedCols; }
    TColor FixedColColor() const { return FFixedColColor; }
    void SetFixedColColor(TColor Value);
    // The returned font is owned by FFixedColFont. The property has no WRITE, so the form loader
    // edits this object in place instead of replacing it, and callers must not delete it.
    TFont* FixedColFont() const { return FFixedColFont.get(); }
    // Copies Value and stops following the grid's font.
    void SetFixedColFont(const TFont* Value);
    bool FixedColParentFont() const { return FFixedColParentFont; }
    void SetFixedColParentFont(bool Value);

private:
    void TitleClickChanged();
    void FixedColFontChanged();

    bool FTitleExBtn = true;
    bool FTitleExBtnSelectAll = true;
    bool FTitleExBtnHintRecCount = false;
    bool FTitleBtn = true;
    bool FFixedColBtn = true;
    bool FTitlePopup = true;
    bool FTitlePopupDistinctValues = false;
    // Initial gap for title images, in the same units the grid uses when it reads the option.
    int FTitleImageSpace = 3;
    int FTitleTextMinWidth = 16;
    // Starts equal to DefaultTitleTextSeparators(), so comparing against that function tells
    // whether a user changed the separators.
    QString FTitleTextSeparators = DefaultTitleTextSeparators();
    QString FTitleForceWrapSeparators;
    bool FTitleTextCaseSeparator = true;
    bool FRotateTitleText = false;
    // The count as written. FixedCols() reports it only while no dataset is open.
    int FFixedCols = 0;
    TColor FFixedColColor = clNone;
    // A default-constructed unique_ptr is empty, so FixedColFont() returns nullptr unless the
    // out-of-line constructor fills it.
    std::unique_ptr<TFont> FFixedColFont;
    // Starts true, so the fixed columns begin by following the grid's font.
    bool FFixedColParentFont = true;
};

// Settings for in-cell editing and for how Boolean, memo and graphic cells are shown. Apart from
// the setters declared out of line, each setter only stores its value.
class TOptionsEditors : public TvDBGridPersistent {
    Q_OBJECT
    Q_PROPERTY(bool BoolGlyphs READ BoolGlyphs WRITE SetBoolGlyphs)
    Q_PROPERTY(bool BoolOneClickChange READ BoolOneClickChange WRITE SetBoolOneClickChange)
    Q_PROPERTY(bool BoolAutoSave READ BoolAutoSave WRITE SetBoolAutoSave)
    Q_PROPERTY(TOptionsBlobType Memo READ Memo WRITE SetMemo)
    Q_PROPERTY(TOptionsBlobType Graphic READ Graphic WRITE SetGraphic)
    Q_PROPERTY(bool DateTimePicker READ DateTimePicker WRITE SetDateTimePicker)
    Q_PROPERTY(bool OnlyPickListValues READ OnlyPickListValues WRITE SetOnlyPickListValues)
    Q_PROPERTY(int TextAsMemoSize READ TextAsMemoSize WRITE SetTextAsMemoSize)
    Q_PROPERTY(bool NotProcDblClick READ NotProcDblClick WRITE SetNotProcDblClick)
    Q_PROPERTY(bool NotProcMemoDblClick READ NotProcMemoDblClick WRITE SetNotProcMemoDblClick)
    Q_PROPERTY(bool NotProcGraphicDblClick READ NotProcGraphicDblClick WRITE SetNotProcGraphicDblClick)
    Q_PROPERTY(bool AllowPasteMultipleCells READ AllowPasteMultipleCells WRITE SetAllowPasteMultipleCells)
    Q_PROPERTY(bool AllowReadOnlyButton READ AllowReadOnlyButton WRITE SetAllowReadOnlyButton)
    Q_PROPERTY(bool AutoPickListWidth READ AutoPickListWidth WRITE SetAutoPickListWidth)
    Q_PROPERTY(bool BlockInsertByKey READ BlockInsertByKey WRITE SetBlockInsertByKey)
public:
    using TvDBGridPersistent::TvDBGridPersistent;

    bool BoolGlyphs() const { return FBoolGlyphs; }
    void SetBoolGlyphs(bool Value);
    bool BoolOneClickChange() const { return FBoolOneClickChange; }
    // A plain store: the editor behaviour changes the next time the grid consults the flag.
    void SetBoolOneClickChange(bool Value) { FBoolOneClickChange = Value; }
    bool BoolAutoSave() const { return FBoolAutoSave; }
    void SetBoolAutoSave(bool Value) { FBoolAutoSave = Value; }
    TOptionsBlobType Memo() const { return FMemo; }
    void SetMemo(TOptionsBlobType Value);
    TOptionsBlobType Graphic() const { return FGraphic; }
    void SetGraphic(TOptionsBlobType Value);
    bool DateTimePicker() const { return FDateTimePicker; }
    // Stores the value and sets the buttons of the date columns to follow it.
    void SetDateTimePicker(bool Value);
    bool OnlyPickListValues() const { return FOnlyPickListValues; }
    void SetOnlyPickListValues(bool Value) { FOnlyPickListValues = Value; }
    int TextAsMemoSize() const { return FTextAsMemoSize; }
    void SetTextAsMemoSize(int Value) { FTextAsMemoSize = Value; }
    bool NotProcDblClick() const { return FNotProcDblClick; }
    void SetNotProcDblClick(bool Value) { FNotProcDblClick = Value; }
    bool NotProcMemoDblClick() const { return FNotProcMemoDblClick; }
    void SetNotProcMemoDblClick(bool Value) { FNotProcMemoDblClick = Value; }
    bool NotProcGraphicDblClick() const { return FNotProcGraphicDblClick; }
    void SetNotProcGraphicDblClick(bool Value) { FNotProcGraphicDblClick = Value; }
    bool AllowPasteMultipleCells() const { return FAllowPasteMultipleCells; }
    void SetAllowPasteMultipleCells(bool Value) { FAllowPasteMultipleCells = Value; }
    bool AllowReadOnlyButton() const { return FAllowReadOnlyButton; }
    void SetAllowReadOnlyButton(bool Value) { FAllowReadOnlyButton = Value; }
    bool AutoPickListWidth() const { return FAutoPickListWidth; }
    void SetAutoPickListWidth(bool Value) { FAutoPickListWidth = Value; }
    bool BlockInsertByKey() const { return FBlockInsertByKey; }
    void SetBlockInsertByKey(bool Value) { FBlockInsertByKey = Value; }

    // These four predicates split each blob setting into two tests. obtGlyph makes only the Glyph
    // test true, obtContent makes only the Content test true, and obtNone makes both false. With
    // the default obtGlyph, ShowMemoGlyph() is true and ShowMemoContent() is false.
    bool ShowMemoGlyph() const { return FMemo == obtGlyph; }
    bool ShowMemoContent() const { return FMemo == obtContent; }
    bool ShowGraphicGlyph() const { return FGraphic == obtGlyph; }
    bool ShowGraphicContent() const { return FGraphic == obtContent; }

    // Smallest width of the date picker in pixels, before scaling.
    int DateTimePickerMinWidth = 84;

private:
    bool FBoolGlyphs = true;
    bool FBoolOneClickChange = false;
    bool FBoolAutoSave = false;
    // The default obtGlyph means memo cells start out showing a glyph; the same holds for graphics
    // below.
    TOptionsBlobType FMemo = obtGlyph;
    TOptionsBlobType FGraphic = obtGlyph;
    bool FDateTimePicker = true;
    bool FOnlyPickListValues = false;
    // Starts at 0. The stored value is taken as given, because the setter performs no range check.
    int FTextAsMemoSize = 0;
    bool FNotProcDblClick = false;
    bool FNotProcMemoDblClick = false;
    bool FNotProcGraphicDblClick = false;
    bool FAllowPasteMultipleCells = false;
    bool FAllowReadOnlyButton = false;
    bool FAutoPickListWidth = true;
    bool FBlockInsertByKey = false;
};

// Drawing and navigation settings. The line colours and styles, together with a few flags, go
// through Repaint, so changing them invalidates the grid; the rest are plain stores that the grid
// reads when it next needs them.
class TOptionsAppearance : public TvDBGridPersistent {
    Q_OBJECT
    Q_PROPERTY(bool SkipCellHighlight READ SkipCellHighlight WRITE SetSkipCellHighlight)
    Q_PROPERTY(bool DrawRowFocus READ DrawRowFocus WRITE SetDrawRowFocus)
    Q_PROPERTY(bool DrawColoredRow READ DrawColoredRow WRITE SetDrawColoredRow)
    Q_PROPERTY(bool HighlightMultiselect READ HighlightMultiselect WRITE SetHighlightMultiselect)
    Q_PROPERTY(bool HideHScrollBar READ HideHScrollBar WRITE SetHideHScrollBar)
    Q_PROPERTY(bool StandardTabKey READ StandardTabKey WRITE SetStandardTabKey)
    Q_PROPERTY(bool ReturnAsTabKey READ ReturnAsTabKey WRITE SetReturnAsTabKey)
    Q_PROPERTY(bool DragCell READ DragCell WRITE SetDragCell)
    Q_PROPERTY(bool DragToScrollData READ DragToScrollData WRITE SetDragToScrollData)
    Q_PROPERTY(int HintMaxLength READ HintMaxLength WRITE SetHintMaxLength)
    Q_PROPERTY(int ColumnMinWidth READ ColumnMinWidth WRITE SetColumnMinWidth)
    Q_PROPERTY(int ColumnMaxWidth READ ColumnMaxWidth WRITE SetColumnMaxWidth)
    Q_PROPERTY(int ColumnWidthMaxRecordsSearch READ ColumnWidthMaxRecordsSearch WRITE SetColumnWidthMaxRecordsSearch)
    Q_PROPERTY(int LookupResetDelay READ LookupResetDelay WRITE SetLookupResetDelay)
    Q_PROPERTY(int DataRowLineColor READ DataRowLineColor WRITE SetDataRowLineColor)
    Q_PROPERTY(TPenStyle DataRowLineStyle READ DataRowLineStyle WRITE SetDataRowLineStyle)
    Q_PROPERTY(int DataColLineColor READ DataColLineColor WRITE SetDataColLineColor)
    Q_PROPERTY(TPenStyle DataColLineStyle READ DataColLineStyle WRITE SetDataColLineStyle)
    Q_PROPERTY(int TitleRowLineColor READ TitleRowLineColor WRITE SetTitleRowLineColor)
    Q_PROPERTY(TPenStyle TitleRowLineStyle READ TitleRowLineStyle WRITE SetTitleRowLineStyle)
    Q_PROPERTY(int TitleColLineColor READ TitleColLineColor WRITE SetTitleColLineColor)
    Q_PROPERTY(int TitleColInGroupLineColor READ TitleColInGroupLineColor WRITE SetTitleColInGroupLineColor)
    Q_PROPERTY(TPenStyle TitleColLineStyle READ TitleColLineStyle WRITE SetTitleColLineStyle)
    Q_PROPERTY(bool DataRowInFixedColsAsTitle READ DataRowInFixedColsAsTitle WRITE SetDataRowInFixedColsAsTitle)
public:
    using TvDBGridPersistent::TvDBGridPersistent;

    bool SkipCellHighlight() const { return FSkipCellHighlight; }
    // A plain store with no invalidation. The change shows at the next repaint, whatever causes
    // that repaint.
    void SetSkipCellHighlight(bool Value) { FSkipCellHighlight = Value; }
    bool DrawRowFocus() const { return FDrawRowFocus; }
    // Repaint stores the value and invalidates even when the new value equals the old one, so
    // setting the same value twice schedules two repaints.
    void SetDrawRowFocus(bool Value) { Repaint(FDrawRowFocus, Value); }
    bool DrawColoredRow() const { return FDrawColoredRow; }
    void SetDrawColoredRow(bool Value) { Repaint(FDrawColoredRow, Value); }
    bool HighlightMultiselect() const { return FHighlightMultiselect; }
    void SetHighlightMultiselect(bool Value) { Repaint(FHighlightMultiselect, Value); }
    bool HideHScrollBar() const { return FHideHScrollBar; }
    // The vertical bar stays: the grid shows it again after every scroll-bar update.
    void SetHideHScrollBar(bool Value);
    bool StandardTabKey() const { return FStandardTabKey; }
    void SetStandardTabKey(bool Value) { FStandardTabKey = Value; }
    bool ReturnAsTabKey() const { return FReturnAsTabKey; }
    void SetReturnAsTabKey(bool Value) { FReturnAsTabKey = Value; }
    bool DragCell() const { return FDragCell; }
    void SetDragCell(bool Value) { FDragCell = Value; }
    bool DragToScrollData() const { return FDragToScrollData; }
    void SetDragToScrollData(bool Value) { FDragToScrollData = Value; }
    int HintMaxLength() const { return FHintMaxLength; }
    void SetHintMaxLength(int Value) { FHintMaxLength = Value; }
    int ColumnMinWidth() const { return FColumnMinWidth; }
    void SetColumnMinWidth(int Value) { FColumnMinWidth = Value; }
    int ColumnMaxWidth() const { return FColumnMaxWidth; }
    void SetColumnMaxWidth(int Value) { FColumnMaxWidth = Value; }
    int ColumnWidthMaxRecordsSearch() const { return FColumnWidthMaxRecordsSearch; }
    void SetColumnWidthMaxRecordsSearch(int Value) { FColumnWidthMaxRecordsSearch = Value; }
    // Milliseconds; a Cardinal, so a negative value counts as 0.
    int LookupResetDelay() const { return FLookupResetDelay; }
    // Clamps only from below. For example, -100 is stored as 0, while 3000 is kept as 3000.
    void SetLookupResetDelay(int Value) { FLookupResetDelay = Value < 0 ? 0 : Value; }

    TColor DataRowLineColor() const { return FDataRowLineColor; }
    // The TColor and TPenStyle setters use the same template, and T is deduced from both
    // arguments, so the value must have exactly the field's type.
    void SetDataRowLineColor(TColor Value) { Repaint(FDataRowLineColor, Value); }
    TPenStyle DataRowLineStyle() const { return FDataRowLineStyle; }
    void SetDataRowLineStyle(TPenStyle Value) { Repaint(FDataRowLineStyle, Value); }
    TColor DataColLineColor() const { return FDataColLineColor; }
    void SetDataColLineColor(TColor Value) { Repaint(FDataColLineColor, Value); }
    TPenStyle DataColLineStyle() const { return FDataColLineStyle; }
    void SetDataColLineStyle(TPenStyle Value) { Repaint(FDataColLineStyle, Value); }
    TColor TitleRowLineColor() const { return FTitleRowLineColor; }
    void SetTitleRowLineColor(TColor Value) { Repaint(FTitleRowLineColor, Value); }
    TPenStyle TitleRowLineStyle() const { return FTitleRowLineStyle; }
    void SetTitleRowLineStyle(TPenStyle Value) { Repaint(FTitleRowLineStyle, Value); }
    TColor TitleColLineColor() const { return FTitleColLineColor; }
    void SetTitleColLineColor(TColor Value) { Repaint(FTitleColLineColor, Value); }
    TColor TitleColInGroupLineColor() const { return FTitleColInGroupLineColor; }
    void SetTitleColInGroupLineColor(TColor Value) { Repaint(FTitleColInGroupLineColor, Value); }
    TPenStyle TitleColLineStyle() const { return FTitleColLineStyle; }
    void SetTitleColLineStyle(TPenStyle Value) { Repaint(FTitleColLineStyle, Value); }
    bool DataRowInFixedColsAsTitle() const { return FDataRowInFixedColsAsTitle; }
    void SetDataRowInFixedColsAsTitle(bool Value) { Repaint(FDataRowInFixedColsAsTitle, Value); }

private:
    // Gives TOptionsEx2 access to the private fields and to Repaint, so its copy helper can reach
    // this group's state directly.
    friend class TOptionsEx2;
    // Repaint writes the field before it calls Invalidate. The repaint the grid schedules
    // therefore always finds the new value in place.
    template <typename T>
    void Repaint(T& Field, T Value)
    {
        Field = Value;
        FOwner->Invalidate();
    }

    bool FSkipCellHighlight = false;
    bool FDrawRowFocus = false;
    bool FDrawColoredRow = false;
    bool FHighlightMultiselect = true;
    bool FHideHScrollBar = false;
    bool FStandardTabKey = false;
    bool FReturnAsTabKey = false;
    bool FDragCell = false;
    bool FDragToScrollData = false;
    // Default cap on hint length, used as the grid reads it. The setter stores any integer
    // unchanged.
    int FHintMaxLength = 2000;
    // Default column width limits of 40 and 200. Each has its own setter, and the two are stored
    // independently.
    int FColumnMinWidth = 40;
    int FColumnMaxWidth = 200;
    int FColumnWidthMaxRecordsSearch = 2000;
    // 2500 milliseconds by default. The setter clamps only negative input.
    int FLookupResetDelay = 2500;
    TColor FDataRowLineColor = clNone;
    TPenStyle FDataRowLineStyle = psSolid;
    TColor FDataColLineColor = clNone;
    TPenStyle FDataColLineStyle = psSolid;
    TColor FTitleRowLineColor = clNone;
    TPenStyle FTitleRowLineStyle = psSolid;
    TColor FTitleColLineColor = clNone;
    TColor FTitleColInGroupLineColor = clNone;
    TPenStyle FTitleColLineStyle = psSolid;
    bool FDataRowInFixedColsAsTitle = false;
};

// Settings for the filter bar and the funnel buttons. The bar's height is worked out here from the
// margin and the grid's box height, and the wildcard characters are exposed to Q_PROPERTY as
// one-character strings.
class TOptionsFilters : public TvDBGridPersistent {
    Q_OBJECT
    Q_PROPERTY(bool FunnelBtn READ FunnelBtn WRITE SetFunnelBtn)
    Q_PROPERTY(bool FunnelBtnActiveOnly READ FunnelBtnActiveOnly WRITE SetFunnelBtnActiveOnly)
    Q_PROPERTY(bool MultiFieldFilter READ MultiFieldFilter WRITE SetMultiFieldFilter)
    Q_PROPERTY(bool TextBar READ TextBar WRITE SetTextBar)
    Q_PROPERTY(bool TextBarTopLayout READ TextBarTopLayout WRITE SetTextBarTopLayout)
    Q_PROPERTY(int TextMarginX READ TextMarginX WRITE SetTextMarginX)
    Q_PROPERTY(int TextMarginY READ TextMarginY WRITE SetTextMarginY)
    Q_PROPERTY(int TextBkColor READ TextBkColor WRITE SetTextBkColor)
    Q_PROPERTY(TOptionTextFilterType TextFilterType READ TextFilterType WRITE SetTextFilterType)
    Q_PROPERTY(QString TextFilterLikeChar READ TextFilterLikeCharText WRITE SetTextFilterLikeCharText)
    Q_PROPERTY(QString TextFilterLikeOperator READ TextFilterLikeOperator WRITE SetTextFilterLikeOperator)
    Q_PROPERTY(bool TextListAutoLoad READ TextListAutoLoad WRITE SetTextListAutoLoad)
    Q_PROPERTY(bool TextListAddFilter READ TextListAddFilter WRITE SetTextListAddFilter)
    Q_PROPERTY(TComboBoxStyle TextComboStyle READ TextComboStyle WRITE SetTextComboStyle)
    Q_PROPERTY(bool UseDatePartAsRange READ UseDatePartAsRange WRITE SetUseDatePartAsRange)
    Q_PROPERTY(bool UseNumberPartAsRange READ UseNumberPartAsRange WRITE SetUseNumberPartAsRange)
    Q_PROPERTY(QString NumberPartWildChar READ NumberPartWildCharText WRITE SetNumberPartWildCharText)
    Q_PROPERTY(int SetFilterDelay READ SetFilterDelay WRITE SetSetFilterDelay)
public:
    explicit TOptionsFilters(TvDBGridOptionsHost* Owner);
    ~TOptionsFilters() override;

    bool FunnelBtn() const { return FFunnelBtn; }
    void SetFunnelBtn(bool Value);
    bool FunnelBtnActiveOnly() const { return FFunnelBtnActiveOnly; }
    // A plain store: filtering picks up the flag when it next runs.
    void SetFunnelBtnActiveOnly(bool Value) { FFunnelBtnActiveOnly = Value; }
    bool MultiFieldFilter() const { return FMultiFieldFilter; }
    void SetMultiFieldFilter(bool Value) { FMultiFieldFilter = Value; }
    bool TextBar() const { return FTextBar; }
    void SetTextBar(bool Value);
    bool TextBarTopLayout() const { return FTextBarTopLayout; }
    void SetTextBarTopLayout(bool Value);
    int TextMarginX() const { return FTextMarginX; }
    void SetTextMarginX(int Value);
    int TextMarginY() const { return FTextMarginY; }
    void SetTextMarginY(int Value);
    TColor TextBkColor() const { return FTextBkColor; }
    void SetTextBkColor(TColor Value);
    TOptionTextFilterType TextFilterType() const { return FTextFilterType; }
    void SetTextFilterType(TOptionTextFilterType Value) { FTextFilterType = Value; }
    // #0 means the dataset's wildcard.
    QChar TextFilterLikeChar() const { return FTextFilterLikeChar; }
    // The typed accessor for code. The property goes through TextFilterLikeCharText, which turns
    // the character into a string and back.
    void SetTextFilterLikeChar(QChar Value) { FTextFilterLikeChar = Value; }
    QString TextFilterLikeOperator() const { return FTextFilterLikeOperator; }
    void SetTextFilterLikeOperator(const QString& Value) { FTextFilterLikeOperator = Value; }
    bool TextListAutoLoad() const { return FTextListAutoLoad; }
    void SetTextListAutoLoad(bool Value) { FTextListAutoLoad = Value; }
    bool TextListAddFilter() const { return FTextListAddFilter; }
    void SetTextListAddFilter(bool Value) { FTextListAddFilter = Value; }
    TComboBoxStyle TextComboStyle() const { return FTextComboStyle; }
    void SetTextComboStyle(TComboBoxStyle Value);
    bool UseDatePartAsRange() const { return FUseDatePartAsRange; }
    void SetUseDatePartAsRange(bool Value) { FUseDatePartAsRange = Value; }
    bool UseNumberPartAsRange() const { return FUseNumberPartAsRange; }
    void SetUseNumberPartAsRange(bool Value) { FUseNumberPartAsRange = Value; }
    QChar NumberPartWildChar() const { return FNumberPartWildChar; }
    void SetNumberPartWildChar(QChar Value) { FNumberPartWildChar = Value; }
    // Milliseconds between typing and applying; a Cardinal, so a negative value counts as 0.
    int SetFilterDelay() const { return FSetFilterDelay; }
    // For example, -1 is stored as 0, which gives no wait between typing and applying.
    void SetSetFilterDelay(int Value) { FSetFilterDelay = Value < 0 ? 0 : Value; }

    // The wildcard and LIKE operator of the filter bar's conditions: the own setting, else the dataset's.
    QChar GetTextFilterLikeChar() const;
    QString GetTextFilterLikeOperator() const;
    // These two heights describe the bar above or below the grid; they are declared here and
    // worked out out of line.
    int TopTextBarHeight() const;
    int BottomTextBarHeight() const;

private:
    // Private string adapters, because the properties are declared as QString while the stored
    // values are single QChars.
    QString TextFilterLikeCharText() const;
    void SetTextFilterLikeCharText(const QString& Value);
    // A QChar converts implicitly to a one-character QString, so the default '*' reads back as
    // "*".
    QString NumberPartWildCharText() const { return FNumberPartWildChar; }
    void SetNumberPartWildCharText(const QString& Value);
    // The band height is the scaled vertical margin taken twice, once above and once below the
    // box, plus the box height, which the grid has already scaled. For example, with a margin of 1
    // and a ratio of 1.5, ScaledValue(2) gives 3, and 3 plus the default 21 gives 24.
    int TextBarBand() const { return FOwner->ScaledValue(2 * FTextMarginY) + FOwner->FilterBarHeight(); }

    bool FFunnelBtn = false;
    bool FFunnelBtnActiveOnly = false;
    bool FMultiFieldFilter = false;
    bool FTextBar = false;
    bool FTextBarTopLayout = false;
    int FTextMarginX = 2;
    int FTextMarginY = 1;
    TColor FTextBkColor = clWindow;
    TOptionTextFilterType FTextFilterType = oftAnyPos;
    // A default-constructed QChar is the null character, so the dataset's wildcard is used until a
    // character is set.
    QChar FTextFilterLikeChar;
    QString FTextFilterLikeOperator;
    bool FTextListAutoLoad = false;
    bool FTextListAddFilter = true;
    TComboBoxStyle FTextComboStyle = csDropDown;
    bool FUseDatePartAsRange = true;
    bool FUseNumberPartAsRange = true;
    // The default wildcard character, exposed to properties as the one-character string "*".
    QChar FNumberPartWildChar = u'*';
    // 1000 milliseconds by default between the last keystroke and applying the filter.
    int FSetFilterDelay = 1000;
};

// Settings for the column-group band above the titles. Its height counts only while grouping is
// active.
class TOptionsGroups : public TvDBGridPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool AlwaysUseGroupColors READ AlwaysUseGroupColors WRITE SetAlwaysUseGroupColors)
    Q_PROPERTY(int GroupHeightPixels READ GroupHeightPixels WRITE SetGroupHeightPixels)
    Q_PROPERTY(int CollapseBtnSize READ CollapseBtnSize WRITE SetCollapseBtnSize)
    Q_PROPERTY(int GroupLineWidth READ GroupLineWidth WRITE SetGroupLineWidth)
public:
    using TvDBGridPersistent::TvDBGridPersistent;

    bool Active() const { return FActive; }
    // Lays out; turning it on then regroups the columns.
    void SetActive(bool Value);
    bool AlwaysUseGroupColors() const { return FAlwaysUseGroupColors; }
    void SetAlwaysUseGroupColors(bool Value);
    int GroupHeightPixels() const { return FGroupHeightPixels; }
    void SetGroupHeightPixels(int Value);
    int CollapseBtnSize() const { return FCollapseBtnSize; }
    void SetCollapseBtnSize(int Value);
    int GroupLineWidth() const { return FGroupLineWidth; }
    void SetGroupLineWidth(int Value);

    // The band takes no space while grouping is inactive. When active, the pixel height is scaled,
    // so the default 12 at a ratio of 1.25 becomes 15, assuming the grid rounds that way.
    int GroupBandHeight() const { return FActive ? FOwner->ScaledValue(FGroupHeightPixels) : 0; }

private:
    bool FActive = false;
    bool FAlwaysUseGroupColors = false;
    // The unscaled height, in pixels, that GroupBandHeight passes to ScaledValue.
    int FGroupHeightPixels = 12;
    int FCollapseBtnSize = 10;
    int FGroupLineWidth = 1;
};

// Holds only the switch for conditional cell formatting. It offers a quiet setter for code that
// invalidates the grid once itself.
class TOptionsCellCondition : public TvDBGridPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
public:
    using TvDBGridPersistent::TvDBGridPersistent;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // Sets the flag without a repaint (loading conditions invalidates once itself).
    void SetActiveQuietly(bool Value) { FActive = Value; }

private:
    bool FActive = false;
};

// Owns the six option groups and exposes each one as a read-only object property.
class TOptionsEx2 : public TvDBGridPersistent {
    Q_OBJECT
    Q_PROPERTY(TOptionsFixedCell* FixedCell READ FixedCell)
    Q_PROPERTY(TOptionsEditors* Editors READ Editors)
    Q_PROPERTY(TOptionsAppearance* Appearance READ Appearance)
    Q_PROPERTY(TOptionsFilters* Filters READ Filters)
    Q_PROPERTY(TOptionsGroups* Groups READ Groups)
    Q_PROPERTY(TOptionsCellCondition* CellCondition READ CellCondition)
public:
    explicit TOptionsEx2(TvDBGridOptionsHost* Owner);
    ~TOptionsEx2() override;

    // Non-owning pointers: the groups live exactly as long as this object, and callers must not
    // keep them beyond it.
    TOptionsFixedCell* FixedCell() const { return FFixedCell.get(); }
    TOptionsEditors* Editors() const { return FEditors.get(); }
    TOptionsAppearance* Appearance() const { return FAppearance.get(); }
    TOptionsFilters* Filters() const { return FFilters.get(); }
    TOptionsGroups* Groups() const { return FGroups.get(); }
    TOptionsCellCondition* CellCondition() const { return FCellCondition.get(); }

    // From another TOptionsEx2; any other source is ignored.
    void Assign(const TPersistent* Source) override;

private:
    // One copy helper for each of five groups, each taking its own group type. Assign can
    // therefore pass each source group straight to the matching helper.
    void AssignFixedCell(const TOptionsFixedCell* S);
    void AssignEditors(const TOptionsEditors* S);
    void AssignAppearance(const TOptionsAppearance* S);
    void AssignFilters(const TOptionsFilters* S);
    void AssignGroups(const TOptionsGroups* S);

    // Members are destroyed in the reverse of this order, so FCellCondition goes first and
    // FFixedCell goes last.
    std::unique_ptr<TOptionsFixedCell> FFixedCell;
    std::unique_ptr<TOptionsEditors> FEditors;
    std::unique_ptr<TOptionsAppearance> FAppearance;
    std::unique_ptr<TOptionsFilters> FFilters;
    std::unique_ptr<TOptionsGroups> FGroups;
    std::unique_ptr<TOptionsCellCondition> FCellCondition;
};

// A settings object with its own font that can follow the grid's font instead: any change of the font
// object stops following and lays the grid out.
class TvDBGridFontPart : public TvDBGridPersistent {
    Q_OBJECT
public:
    // Declared out of line, so the construction of FFont is not shown here. Font() returns nullptr
    // if FFont is left empty.
    explicit TvDBGridFontPart(TvDBGridOptionsHost* Owner);
    ~TvDBGridFontPart() override;

    TFont* Font() const { return FFont.get(); }
    // Copies Value into the owned font object rather than taking the pointer, so the caller keeps
    // ownership of Value and Font() keeps returning the same object.
    void SetFont(const TFont* Value) { FFont->Assign(Value); }
    // Starts true, so a new part follows the grid's font until something changes its own font.
    bool ParentFont() const { return FParentFont; }
    // True first copies the grid's font.
    void SetParentFont(bool Value);
    // The grid's font changed: a part that follows it takes the new font and keeps following it.
    void GridFontChanged();

protected:
    // Copies Source's font and then its ParentFont, in that order, since the copy stops following.
    void AssignFontFrom(const TvDBGridFontPart* Source);

private:
    void FontChanged();
    // Takes the grid's font without ending ParentFont.
    void CopyGridFont();

    // The part's own font. Its address stays fixed for the part's whole life, because only its
    // contents are ever replaced.
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FCopyingGridFont = false;
};

// The fixed indicator column.
class TFixedColText : public TvDBGridFontPart {
    Q_OBJECT
    Q_PROPERTY(int FixedColWidth READ FixedColWidth WRITE SetFixedColWidth)
    Q_PROPERTY(bool ShowIndicator READ ShowIndicator WRITE SetShowIndicator)
    Q_PROPERTY(bool ShowCheckbox READ ShowCheckbox WRITE SetShowCheckbox)
    Q_PROPERTY(QString TitleText READ TitleText WRITE SetTitleText)
    Q_PROPERTY(QString TextMask READ TextMask WRITE SetTextMask)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(TAlignment TextAlign READ TextAlign WRITE SetTextAlign)
public:
    // The width that leaves the base grid's own indicator width.
    static constexpr int BaseIndicatorWidth = 11;

    using TvDBGridFontPart::TvDBGridFontPart;

    // Starts at BaseIndicatorWidth, so an untouched part keeps the base grid's own indicator
    // width.
    int FixedColWidth() const { return FFixedColWidth; }
    // A value below 8 is stored as 0.
    void SetFixedColWidth(int Value);
    // Stores a scaled width as it is, without a layout (the grid's scaling lays out afterwards).
    void ScaleFixedColWidth(int M, int D);
    // ShowIndicator and ShowCheckbox are separate flags, and only ShowCheckbox counts toward
    // HasCustomContent.
    bool ShowIndicator() const { return FShowIndicator; }
    void SetShowIndicator(bool Value);
    bool ShowCheckbox() const { return FShowCheckbox; }
    void SetShowCheckbox(bool Value);
    QString TitleText() const { return FTitleText; }
    void SetTitleText(const QString& Value);
    QString TextMask() const { return FTextMask; }
    void SetTextMask(const QString& Value);
    TAlignment TextAlign() const { return FTextAlign; }
    void SetTextAlign(TAlignment Value);

    // True when a checkbox is shown or a text mask is set. For example, with no checkbox and a
    // mask of "#", it is true; with no checkbox and an empty mask, it is false.
    bool HasCustomContent() const { return FShowCheckbox || !FTextMask.isEmpty(); }

    // From another TFixedColText; any other source is ignored.
    void Assign(const TPersistent* Source) override;

private:
    // For example, SetFixedColWidth(7) stores 0, while 8 is stored as 8.
    int FFixedColWidth = BaseIndicatorWidth;
    bool FShowIndicator = true;
    bool FShowCheckbox = false;
    QString FTitleText;
    QString FTextMask;
    TAlignment FTextAlign = taLeftJustify;
};

// A band of text lines above the column titles.
class TTitleLineText : public TvDBGridFontPart {
    Q_OBJECT
    Q_PROPERTY(int FixHeight READ FixHeight WRITE SetFixHeight)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlignment TextAlign READ TextAlign WRITE SetTextAlign)
    Q_PROPERTY(bool ShowDesignTime READ ShowDesignTime WRITE SetShowDesignTime)
public:
    // Lines beyond this are not shown.
    static constexpr int MaxLines = 255;

    using TvDBGridFontPart::TvDBGridFontPart;

    // 0 means the height is worked out automatically. Any stored value below 4 is turned into 0.
    int FixHeight() const { return FFixHeight; }
    // A value below 4 is stored as 0 (automatic).
    void SetFixHeight(int Value);
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TAlignment TextAlign() const { return FTextAlign; }
    void SetTextAlign(TAlignment Value);
    bool ShowDesignTime() const { return FShowDesignTime; }
    void SetShowDesignTime(bool Value);

    // Lines separated by "|", counted up to the first empty one (at most MaxLines).
    int LineCount() const;
    // The Index-th line, 1-based (0 gives the first too); empty beyond the lines or beyond MaxLines.
    QString GetLine(int Index) const;

    // From another TTitleLineText; any other source is ignored.
    void Assign(const TPersistent* Source) override;

    // Kept by the title drawing and the layout.
    int PosLeft = 0;
    // PosLeft, PosRight, LineHeight and SumHeight are public and not properties, so they are
    // neither streamed nor copied as settings. The grid overwrites them while it draws and lays
    // out.
    int PosRight = 0;
    int LineHeight = 0;
    int SumHeight = 0;

private:
    // The automatic height, which the setter also stores for any value below 4.
    int FFixHeight = 0;
    QString FText;
    // The band's default colour, reported by Color().
    TColor FColor = clBtnFace;
    TAlignment FTextAlign = taLeftJustify;
    bool FShowDesignTime = false;
};

// The strip of per-column aggregate texts under the grid. A definition line of FieldFooterDefs reads
// FieldName=TextMask;Params, Params being ";"-separated tokens (L, R, C or a font token).
class TFooterRow : public TvDBGridFontPart {
    Q_OBJECT
    Q_PROPERTY(bool FooterVisible READ FooterVisible WRITE SetFooterVisible)
    Q_PROPERTY(int FooterHeight READ FooterHeight WRITE SetFooterHeight)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(bool BoldText READ BoldText WRITE SetBoldText)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ShowCellLines READ ShowCellLines WRITE SetShowCellLines)
    Q_PROPERTY(int CellLinesColor READ CellLinesColor WRITE SetCellLinesColor)
    Q_PROPERTY(QString FixedColText READ FixedColText WRITE SetFixedColText)
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)
    Q_PROPERTY(TAlignment SimpleTextAlign READ SimpleTextAlign WRITE SetSimpleTextAlign)
    Q_PROPERTY(QStringList FieldFooterDefs READ FieldFooterDefsList WRITE SetFieldFooterDefsList)
    Q_PROPERTY(bool RecalculateAfterOpen READ RecalculateAfterOpen WRITE SetRecalculateAfterOpen)
    Q_PROPERTY(bool RecalculateAfterFilter READ RecalculateAfterFilter WRITE SetRecalculateAfterFilter)
public:
    // Declared out of line along with the destructor. Both FFieldFooterDefs and the inherited font
    // are held in unique_ptrs, and FieldFooterDefs() returns nullptr if the list is not created.
    explicit TFooterRow(TvDBGridOptionsHost* Owner);
    ~TFooterRow() override;

    bool FooterVisible() const { return FFooterVisible; }
    // The flag decides whether FooterHeightPixels returns 0, so it controls whether the strip
    // takes any space at all.
    void SetFooterVisible(bool Value);
    int FooterHeight() const { return FFooterHeight; }
    // A value below 8 is stored as 0 (automatic).
    void SetFooterHeight(int Value);
    bool BoldText() const { return FBoldText; }
    void SetBoldText(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ShowCellLines() const { return FShowCellLines; }
    void SetShowCellLines(bool Value);
    TColor CellLinesColor() const { return FCellLinesColor; }
    void SetCellLinesColor(TColor Value);
    QString FixedColText() const { return FFixedColText; }
    void SetFixedColText(const QString& Value);
    QString SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& Value);
    TAlignment SimpleTextAlign() const { return FSimpleTextAlign; }
    void SetSimpleTextAlign(TAlignment Value);
    // The returned list is owned by FFieldFooterDefs; callers edit it in place and must not delete
    // it.
    TStrings* FieldFooterDefs() const { return FFieldFooterDefs.get(); }
    // Assign copies the lines into the existing list, so the pointer from FieldFooterDefs() stays
    // valid afterwards.
    void SetFieldFooterDefs(const TStrings* Value) { FFieldFooterDefs->Assign(Value); }
    bool RecalculateAfterOpen() const { return FRecalculateAfterOpen; }
    // The two Recalculate flags are plain stores that the grid checks after opening or filtering
    // the dataset.
    void SetRecalculateAfterOpen(bool Value) { FRecalculateAfterOpen = Value; }
    bool RecalculateAfterFilter() const { return FRecalculateAfterFilter; }
    void SetRecalculateAfterFilter(bool Value) { FRecalculateAfterFilter = Value; }

    // 0 while hidden; else FooterHeight, or the first data row's height + 2 when that is 0.
    int FooterHeightPixels() const;
    // The strip directly below the grid's cells.
    TRect FooterRect() const;
    // The footer part under column ACol; a visible one reaches one pixel beyond the column on every side.
    TRect FooterCellRect(int ACol) const;
    bool IsFooterDefined(const TField* Field) const;
    QString GetFooterText(TField* Field) const;
    // There are two overloads, one looking up by field name and one by field, so callers that hold
    // only a name avoid needing a TField.
    QString GetFooterParams(const QString& FieldName) const;
    QString GetFooterParams(const TField* Field) const;
    // Takes the mask and the parameters separately, so a caller never has to build the
    // FieldName=TextMask;Params line by hand.
    void SetFooterParamsEx(const QString& FieldName, const QString& TextMask, const QString& Params);
    // Applies each token in order: L, R, C set Align, any other goes to the font; later tokens win.
    static void UseFooterParams(const QString& Params, TAlignment& Align, TFont* AFont);

    // From another TFooterRow; any other source is ignored.
    void Assign(const TPersistent* Source) override;

private:
    // The property is exposed as a QStringList and converted both ways, because the stored value
    // is a TStringList owned by this object.
    QStringList FieldFooterDefsList() const { return FFieldFooterDefs->ToStringList(); }
    void SetFieldFooterDefsList(const QStringList& Value) { FFieldFooterDefs->SetStringList(Value); }
    // The trimmed definition of a field; empty when there is none.
    QString Definition(const QString& FieldName) const;
    // Works like Repaint in TOptionsAppearance but asks only for the footer to be repainted. It
    // stores the value first and never compares it with the old one.
    template <typename T>
    void Footer(T& Field, const T& Value)
    {
        Field = Value;
        FOwner->PaintFooter();
    }

    // The strip starts hidden, so FooterHeightPixels returns 0 until it is shown.
    bool FFooterVisible = false;
    // 0 means automatic. For example, with the footer visible and a first data row 18 pixels high,
    // FooterHeightPixels gives 20; SetFooterHeight(5) also stores 0.
    int FFooterHeight = 0;
    bool FBoldText = false;
    TColor FColor = clNone;
    bool FShowCellLines = true;
    TColor FCellLinesColor = clNone;
    QString FFixedColText;
    QString FSimpleText;
    TAlignment FSimpleTextAlign = taLeftJustify;
    // One definition per line. For the line Amount=Total;L;R, UseFooterParams applies L and then
    // R, so the text ends up right-aligned, because later tokens win.
    std::unique_ptr<TStringList> FFieldFooterDefs;
    bool FRecalculateAfterOpen = false;
    bool FRecalculateAfterFilter = false;
};
