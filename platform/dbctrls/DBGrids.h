#pragma once
// The class library's data-aware grid: columns bound to fields, a title row and an indicator column over the
// plain grid, one grid row per record of its data link's window. The rows are painted by switching the link's
// ActiveRecord, so painting never moves the dataset's cursor; the vertical scroll bar stands for the link's window
// among all records. Descendants change it through the same virtual hooks as in the class library.

#include "platform/core/FormRegistry.h"
#include "platform/core/ComponentRef.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Grids.h"

#include <memory>
#include <vector>

class TColumn;
class TDBGridColumns;
class TCustomDBGrid;

namespace DBGrids {
Q_NAMESPACE

enum TDBGridOption : unsigned {
    dgEditing = 0x1, dgAlwaysShowEditor = 0x2, dgTitles = 0x4, dgIndicator = 0x8, dgColumnResize = 0x10,
    dgColLines = 0x20, dgRowLines = 0x40, dgTabs = 0x80, dgRowSelect = 0x100, dgAlwaysShowSelection = 0x200,
    dgConfirmDelete = 0x400, dgCancelOnExit = 0x800, dgMultiSelect = 0x1000, dgTitleClick = 0x2000,
    dgTitleHotTrack = 0x4000
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_FLAG_NS(TDBGridOptions)
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
Q_ENUM_NS(TColumnButtonStyle)
// The input-method mode a column asks for; kept and copied for the descriptions that set it, without effect here.
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
                imSHanguel, imHanguel };
Q_ENUM_NS(TImeMode)

} // namespace DBGrids

using DBGrids::TDBGridOption;
using DBGrids::TDBGridOptions;
using enum DBGrids::TDBGridOption;
using DBGrids::TColumnButtonStyle;
using enum DBGrids::TColumnButtonStyle;
using DBGrids::TImeMode;
using enum DBGrids::TImeMode;
Q_DECLARE_OPERATORS_FOR_FLAGS(DBGrids::TDBGridOptions)

// Which of a column's values are its own rather than taken from its field or grid; a set of these bits.
enum TColumnValue {
    cvColor = 1, cvWidth = 2, cvFont = 4, cvAlignment = 8, cvReadOnly = 16, cvTitleColor = 32, cvTitleCaption = 64,
    cvTitleAlignment = 128, cvTitleFont = 256, cvImeMode = 512, cvImeName = 1024
};
using TColumnValues = int;
enum TDBGridColumnsState { csDefault, csCustomized };

// The width of the indicator column.
constexpr int IndicatorWidth = 11;

using TDrawColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>;
using TDrawDataCellEvent = std::function<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TDBGridClickEvent = std::function<void(TColumn* Column)>;

// The title cell of a column: caption, alignment, colour and font, each its own or taken from the field and grid.
class TColumnTitle : public QObject, public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font)
public:
    explicit TColumnTitle(TColumn* Column);
    ~TColumnTitle() override;

    TColumn* Column() const { return FColumn; }
    // The field's display label (or the field name) until one is set.
    QString Caption() const;
    void SetCaption(const QString& Value);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    // The grid's fixed colour until one is set.
    TColor Color() const;
    void SetColor(TColor Value);
    // The grid's title font until the font is changed.
    TFont* Font() const;
    void SetFont(const TFont* Value) { Font()->Assign(Value); }

    QString DefaultCaption() const;
    TColor DefaultColor() const;
    TFont* DefaultFont() const;
    bool IsCaptionStored() const;
    void RestoreDefaults();
    void Assign(const TPersistent* Source) override;

private:
    friend class TColumn;
    void FontChanged();

    TColumn* FColumn;
    QString FCaption;
    TAlignment FAlignment = taLeftJustify;
    TColor FColor = clBtnFace;
    std::unique_ptr<TFont> FFont;
};

// One column of the grid: a field by name, its width, whether it shows, and how its cells look and edit.
class TColumn : public QObject, public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(TColumnTitle* Title READ Title)
    Q_PROPERTY(QStringList PickList READ PickListLines WRITE SetPickListLines)
    Q_PROPERTY(TColumnButtonStyle ButtonStyle READ ButtonStyle WRITE SetButtonStyle)
    Q_PROPERTY(int DropDownRows READ DropDownRows WRITE SetDropDownRows)
    Q_PROPERTY(bool Expanded READ Expanded WRITE SetExpanded)
    Q_PROPERTY(TImeMode ImeMode READ ImeMode WRITE SetImeMode)
    Q_PROPERTY(QString ImeName READ ImeName WRITE SetImeName)
public:
    explicit TColumn(TDBGridColumns* Collection);
    ~TColumn() override;

    TDBGridColumns* Collection() const { return FCollection; }
    TCustomDBGrid* Grid() const;
    // The place among the columns; setting it moves the column there.
    int Index() const;
    void SetIndex(int Value);
    QString DisplayName() const;

    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    // The field of the grid's dataset named FieldName; nullptr while there is none (or the dataset is closed).
    TField* Field() const;
    void SetField(TField* Value);
    // -1 while the column does not show; its own width once set, else one that fits the field and the title.
    int Width() const;
    void SetWidth(int Value);
    int DefaultWidth() const;
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Showing() const { return FVisible; }
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    TColor Color() const;
    void SetColor(TColor Value);
    // The grid's font until the font is changed.
    TFont* Font() const;
    void SetFont(const TFont* Value) { Font()->Assign(Value); }
    TColumnTitle* Title() const { return FTitle.get(); }
    TStrings* PickList() const { return FPickList.get(); }
    QStringList PickListLines() const { return FPickList->ToStringList(); }
    void SetPickListLines(const QStringList& Value) { FPickList->SetStringList(Value); }
    TColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TColumnButtonStyle Value);
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { FDropDownRows = Value; }
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value) { FExpanded = Value; }
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value) { FImeMode = Value; }
    QString ImeName() const { return FImeName; }
    void SetImeName(const QString& Value) { FImeName = Value; }

    TColumnValues AssignedValues() const { return FAssignedValues; }
    TAlignment DefaultAlignment() const;
    TColor DefaultColor() const;
    TFont* DefaultFont() const;
    bool DefaultReadOnly() const;
    void RestoreDefaults();
    // A column of the description (or added by code) rather than one made for a field.
    bool IsStored() const { return FStored; }
    void SetStored(bool Value) { FStored = Value; }
    void Assign(const TPersistent* Source) override;

protected:
    // Tells the grid: AllItems re-lays every column out, else only this column's width and cells change.
    void Changed(bool AllItems);
    // Makes Value (of a column or its title) the column's own, flagged in AssignedValues.
    template <class T, class V>
    void SetOwn(T& Field, const V& Value, TColumnValue Flag)
    {
        if ((FAssignedValues & Flag) && Field == Value)
            return;
        Field = Value;
        FAssignedValues |= Flag;
        Changed(false);
    }

private:
    friend class TColumnTitle;
    friend class TDBGridColumns;
    friend class TCustomDBGrid;
    void FontChanged();

    TDBGridColumns* FCollection;
    QString FFieldName;
    mutable TComponentRef<TField> FField;
    std::unique_ptr<TColumnTitle> FTitle;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TStringList> FPickList;
    int FWidth = 64;
    bool FVisible = true;
    bool FReadOnly = false;
    TAlignment FAlignment = taLeftJustify;
    TColor FColor = clWindow;
    TColumnButtonStyle FButtonStyle = cbsAuto;
    int FDropDownRows = 7;
    bool FExpanded = true;
    TImeMode FImeMode = imDontCare;
    QString FImeName;
    TColumnValues FAssignedValues = 0;
    bool FStored = true;
    bool FSilent = false;
};

// The grid's columns, in order. While none was set by the description or by code (State csDefault) the grid
// makes one for each visible field of its dataset.
class TDBGridColumns : public QObject, public TPersistent, public TLoadableCollection {
    Q_OBJECT
public:
    explicit TDBGridColumns(TCustomDBGrid* Grid);
    ~TDBGridColumns() override;

    TCustomDBGrid* Grid() const { return FGrid; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TColumn* Items(int Index) const;
    TColumn* operator[](int Index) const { return Items(Index); }
    TColumn* Add();
    void Insert(int Index, TColumn* Column);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TColumn* Column) const;
    // Rebuilds the columns for the dataset's fields (csDefault) or makes the present ones the grid's own.
    TDBGridColumnsState State() const;
    void SetState(TDBGridColumnsState Value);
    void RebuildColumns();
    void RestoreDefaults();
    void Assign(const TPersistent* Source) override;
    QObject* AddItem() override { return Add(); }
    int VisibleCount() const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

private:
    friend class TColumn;
    friend class TCustomDBGrid;
    void Move(TColumn* Column, int NewIndex);
    void Update(TColumn* Item);
    TColumn* AddDefault(TField* Field);

    TCustomDBGrid* FGrid;
    std::vector<std::unique_ptr<TColumn>> FItems;
    int FUpdateCount = 0;
    bool FPendingChange = false;
};

using TColumns = TDBGridColumns;

// The grid's link to its data source. Its window holds the grid's visible rows; the grid switches ActiveRecord
// to paint a row and hears through it of the dataset's changes.
class TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TCustomDBGrid* Grid) : FGrid(Grid) {}

    TCustomDBGrid* Grid() const { return FGrid; }
    // The grid's cell edit is pending (written to the field by UpdateData).
    void Modified() { TDataLink::Modified(); }
    // Writes a pending cell edit into its field.
    void UpdateData() override;
    // The dataset changed: the grid loads its rows again.
    void DataSetChanged() override;
    // Drops the pending cell edit; with none pending, cancels the dataset's edit.
    void Reset();
    // One field per column (nullptr for a column without a field).
    int FieldCount() const;
    TField* Fields(int Index) const;
    bool DefaultFields() const;

protected:
    void ActiveChanged() override;
    void DataSetScrolled(int Distance) override;
    void FocusControl(TField** Field) override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;

private:
    TCustomDBGrid* FGrid;
};

// The records the user picked in a grid with dgMultiSelect, by bookmark.
class TBookmarkList : public TPersistent {
public:
    explicit TBookmarkList(TCustomDBGrid* Grid) : FGrid(Grid) {}

    int Count() const { return static_cast<int>(FList.size()); }
    TBookmark Items(int Index) const { return FList.at(static_cast<size_t>(Index)); }
    // Whether the record the grid's link reads now is picked.
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool Value);
    void Clear();
    // Deletes every picked record from the dataset.
    void Delete();
    bool Find(const TBookmark& Item, int& Index) const;
    int IndexOf(const TBookmark& Item) const;
    // Drops the bookmarks of records that no longer exist; true when any went.
    bool Refresh();
    void LinkActive(bool Value);

private:
    TBookmark CurrentRow() const;

    TCustomDBGrid* FGrid;
    std::vector<TBookmark> FList; // sorted, for a binary search
};

// The in-place editor of the data grid: the list style with the column's pick list.
class TDBGridInplaceEdit : public TInplaceEditList {
    Q_OBJECT
public:
    explicit TDBGridInplaceEdit(TComponent* AOwner = nullptr) : TInplaceEditList(AOwner) {}

    // The grid's edit-style query sets it for a lookup column; a descendant then shows its own list.
    bool UseDataList() const { return FUseDataList; }
    void SetUseDataList(bool Value) { FUseDataList = Value; }
    void DropDown() override;
    void UpdateContents() override;

private:
    bool FUseDataList = false;
};

class TCustomDBGrid : public TCustomGrid {
    Q_OBJECT
public:
    explicit TCustomDBGrid(TComponent* AOwner = nullptr);
    ~TCustomDBGrid() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    TGridDataLink* DataLink() const { return FDataLink.get(); }
    TDBGridColumns* Columns() const { return FColumns.get(); }
    void SetColumns(const TDBGridColumns* Value) { FColumns->Assign(Value); }
    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TFont* TitleFont() const { return FTitleFont.get(); }
    void SetTitleFont(const TFont* Value) { FTitleFont->Assign(Value); }

    int FieldCount() const { return FDataLink->FieldCount(); }
    TField* Fields(int Index) const { return FDataLink->Fields(Index); }
    TField* SelectedField() const;
    void SetSelectedField(TField* Value);
    // The data column of the current cell.
    int SelectedIndex() const { return RawToDataColumn(Col()); }
    void SetSelectedIndex(int Value);
    TBookmarkList* SelectedRows() const { return FBookmarks.get(); }
    // The field of data column DataCol, and its display text in the record the link reads now.
    TField* GetColField(int DataCol) const;
    QString GetFieldValue(int ACol) const;
    bool ValidFieldIndex(int FieldIndex) const;

    int DataToRawColumn(int ACol) const { return ACol + FIndicatorOffset; }
    int RawToDataColumn(int ACol) const { return ACol - FIndicatorOffset; }
    int IndicatorOffset() const { return FIndicatorOffset; }
    int TitleOffset() const { return FTitleOffset; }

    void BeginUpdate() { ++FUpdateLock; }
    void EndUpdate();
    int UpdateLock() const { return FUpdateLock; }
    void BeginLayout();
    void EndLayout();
    int LayoutLock() const { return FLayoutLock; }

    // The field's display text written as the grid writes a cell, in Rect with Column's alignment.
    void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
    void Loaded() override;

    TDBGridClickEvent OnCellClick;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;
    TMovedEvent OnColumnMoved;
    TDrawColumnCellEvent OnDrawColumnCell;
    TDrawDataCellEvent OnDrawDataCell;
    TNotifyEvent OnEditButtonClick;
    TDBGridClickEvent OnTitleClick;

protected:
    friend class TGridDataLink;
    friend class TDBGridColumns;
    friend class TColumn;
    friend class TColumnTitle;
    friend class TBookmarkList;
    friend class TDBGridInplaceEdit;

    // --- layout and data ---
    virtual void LayoutChanged();
    virtual void SetColumnAttributes();
    virtual void LinkActive(bool Value);
    virtual void DataChanged();
    virtual void RecordChanged(TField* Field);
    virtual void EditingChanged();
    virtual void UpdateData();
    virtual void Scroll(int Distance);
    virtual void ColEnter();
    virtual void ColExit();
    bool AcquireLayoutLock();
    // Makes Change to the columns under the layout lock AcquireLayoutLock took, then ends the lock: through
    // EndLayoutChange, or through EndLayout when Change raises.
    template <class F>
    void ChangeLayout(F&& Change)
    {
        try {
            Change();
        } catch (...) {
            EndLayout();
            throw;
        }
        EndLayoutChange();
    }
    bool AcquireFocus();
    // Moves to grid column RawCol (Direction steps over hidden columns), writing a pending edit first.
    void MoveCol(int RawCol, int Direction);
    void ClearSelection();

    // --- painting ---
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    virtual void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    virtual void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
    virtual bool HighlightCell(int DataCol, int DataRow, const QString& Value, TGridDrawState AState);
    virtual void DrawTitleCell(const TRect& ARect, int ACol, int ARow, TColumn* Column, TGridDrawState AState);
    virtual void DrawIndicator(const TRect& ARect, int Row);
    // Writes Text into ARect at DX, DY from its edge by Alignment, filling ARect first while the brush is solid.
    void WriteText(const TRect& ARect, int DX, int DY, const QString& Text, TAlignment Alignment);

    // --- hooks of the plain grid ---
    void ColWidthsChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    bool BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    bool CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    bool EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         TGridDrawInfo& FixedInfo) override;
    void TopLeftChanged() override;
    bool NeedsScrollBar(bool Vertical) override;
    void GetScrollRange(bool Vertical, int& Max, int& Page, int& Pos) override;
    void ModifyScrollBar(bool Vertical, int Code, int Pos) override;
    void ScrollWindowTo(int Pos);
    bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
    void FontChanged() override;
    void ParentFontChanged() override;

    // --- the editor ---
    bool CanEditShow() override;
    bool CanEditModify() override;
    TInplaceEdit* CreateEditor() override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    int GetEditLimit() override;
    QString GetEditMask(int ACol, int ARow) override;
    TEditStyle GetEditStyle(int ACol, int ARow) override;
    void EditButtonClick() override;

    // --- clicks and keys ---
    virtual void TitleClick(TColumn* Column);
    virtual void CellClick(TColumn* Column);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    bool CanGridAcceptKey(Word Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;

private:
    void InternalLayout();
    void ReleaseLayoutLock();
    void EndLayoutChange();
    void DrawDataRowCell(const TRect& ARect, int DataCol, int DataRow, TColumn* Column, TGridDrawState AState);
    void UpdateRowCount();
    void UpdateActive();
    int RowsThatFit() const;
    bool IsMultiSelectRow() const;
    void NextRow(bool Select, TShiftState Shift);
    void PriorRow(bool Select, TShiftState Shift);
    void DoSelection(bool Select, int Direction, TShiftState Shift);
    void Tab(bool GoForward, TShiftState Shift);
    void DeleteRecords();
    bool TitlePressedAt(int X, int Y) const;

    std::unique_ptr<TGridDataLink> FDataLink;
    std::unique_ptr<TDBGridColumns> FColumns;
    std::unique_ptr<TBookmarkList> FBookmarks;
    std::unique_ptr<TFont> FTitleFont;
    std::vector<bool> FTabStops;
    TDBGridOptions FOptions;
    QString FEditText;
    int FIndicatorOffset = 1;
    int FTitleOffset = 1;
    int FUpdateLock = 0;
    int FLayoutLock = 0;
    bool FDefaultDrawing = true;
    bool FReadOnly = false;
    bool FInColExit = false;
    bool FTitlePress = false;
    bool FSelecting = false;
    TBookmark FSelectionAnchor;
};

// The grid as form descriptions hold it.
class TDBGrid : public TCustomDBGrid {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(TDBGridColumns* Columns READ Columns)
    Q_PROPERTY(DBGrids::TDBGridOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool DefaultDrawing READ DefaultDrawing WRITE SetDefaultDrawing)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TFont* TitleFont READ TitleFont)
public:
    explicit TDBGrid(TComponent* AOwner = nullptr) : TCustomDBGrid(AOwner) {}
};

// Registers the grid, its columns collection, its option and style names and its events with the form loader.
void RegisterDBGridFormClasses();
