#pragma once
// The class library's plain grid: a scroll area that paints every cell itself through the virtual DrawCell, with
// its own model of columns, rows and the fixed area, a current cell and a selection, keyboard and wheel
// navigation, column sizing and moving by mouse, hot-tracked and pressed fixed cells, and an in-place editor
// (a line edit with an optional ellipsis or drop-down button and a pick list). Descendants change it through
// the same virtual hooks as in the class library.

#include "platform/core/ComponentRef.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/FixedCellPalettes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>
#include <vector>

class QAbstractScrollArea;
class QScrollBar;
class QWheelEvent;
class TCustomGrid;
class TGridEditButton;

namespace Grids {
Q_NAMESPACE

enum TGridOption : unsigned {
    goFixedVertLine = 0x1, goFixedHorzLine = 0x2, goVertLine = 0x4, goHorzLine = 0x8, goRangeSelect = 0x10,
    goDrawFocusSelected = 0x20, goRowSizing = 0x40, goColSizing = 0x80, goRowMoving = 0x100,
    goColMoving = 0x200, goEditing = 0x400, goTabs = 0x800, goRowSelect = 0x1000, goAlwaysShowEditor = 0x2000,
    goThumbTracking = 0x4000, goFixedColClick = 0x8000, goFixedRowClick = 0x10000, goFixedHotTrack = 0x20000
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_FLAG_NS(TGridOptions)
enum TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };
Q_ENUM_NS(TGridDrawingStyle)

} // namespace Grids

using Grids::TGridOption;
using Grids::TGridOptions;
using enum Grids::TGridOption;
using Grids::TGridDrawingStyle;
using enum Grids::TGridDrawingStyle;
Q_DECLARE_OPERATORS_FOR_FLAGS(Grids::TGridOptions)

// The state a cell is drawn in; a set of these bits.
enum TGridDrawStateItem { gdSelected = 1, gdFocused = 2, gdFixed = 4, gdRowSelected = 8, gdHotTrack = 16, gdPressed = 32 };
using TGridDrawState = int;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
enum TEditStyle { esSimple, esEllipsis, esPickList };
using TBorderStyle = TFormBorderStyle;

struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// A block of cells, by column (Left, Right) and row (Top, Bottom), both ends included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

// The fixed cell under the mouse, and whether a button holds it down.
struct THotTrackCellInfo {
    TGridCoord Coord{-1, -1};
    bool Pressed = false;
    TMouseButton Button = mbLeft;
};

// Where the cells of one axis lie in the client area: the fixed cells from 0 to FixedBoundary, then the scrolling
// cells from FirstGridCell, up to GridBoundary (at most GridExtent, the client's size along the axis).
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0;
    int FixedBoundary = 0;
    int GridBoundary = 0;
    int GridExtent = 0;
    int LastFullVisibleCell = 0;
    int FullVisBoundary = 0;
    int FixedCellCount = 0;
    int FirstGridCell = 0;
    int GridCellCount = 0;
    const std::vector<int>* Extents = nullptr; // sized cells; empty: every cell has DefaultExtent
    int DefaultExtent = 0;
    int GetExtent(int Index) const
    {
        return Extents && Index >= 0 && Index < static_cast<int>(Extents->size()) ? (*Extents)[static_cast<size_t>(Index)]
                                                                                    : DefaultExtent;
    }
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TFixedCellClickEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
// How the items of a list are drawn: by the list, or by the application in OnDrawItem (all as high as
// ItemHeight, or each as high as OnMeasureItem says).
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
using TDrawItemEvent = std::function<void(TObject* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TObject* Control, int Index, int& Height)>;
using TContextPopupEvent = std::function<void(TObject* Sender, const TPoint& MousePos, bool& Handled)>;

// What the in-place editor hears from a list it dropped down: a release of the mouse button (Inside: over the
// list's items), Enter or Escape pressed in the list, and the list closing itself (a click elsewhere). Every
// drop-down list (the pick list, a lookup list) passes its widget's events through PopupEvent.
class TPopupListEvents {
public:
    virtual ~TPopupListEvents() = default;

    std::function<void(bool Inside)> OnMouseRelease;
    std::function<void(bool Accept)> OnCloseKey;
    TNotifyEvent OnClosed;

protected:
    // Enter and Escape go to OnCloseKey (true: consumed); Inherited handles the rest, after which a list that
    // Qt hid (a click elsewhere) tells OnClosed.
    bool PopupEvent(TControl* List, QEvent* Event, const std::function<bool()>& Inherited);
    void PopupMouseUp(TControl* List, TMouseButton Button, int X, int Y);
};

// Makes List a window of its own that opens over everything else and closes on a click elsewhere.
void MakePopupWindow(TWinControl* List);

// The drop-down list of an in-place editor: a window of its own that opens under the editor and closes when a
// choice is made, Escape is pressed or the user clicks elsewhere. Its items may be drawn by the application.
class TPopupListbox : public TListBox, public TPopupListEvents {
    Q_OBJECT
public:
    explicit TPopupListbox(TComponent* AOwner = nullptr);

    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    // The height of an item: the one set, else what the font needs.
    int ItemHeight() const;
    void SetItemHeight(int Value);
    // Shows the list at Bounds, in screen coordinates, over everything else.
    void Popup(const TRect& Bounds);
    void Close();
    bool IsOpen() const;

    // Draw an item on Canvas (already filled and set for the item's state) and measure it.
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    bool WidgetEvent(QEvent* Event) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 0;
};

// The editor the grid shows over its current cell. Keys for moving between cells go to the grid; every key
// typed reaches the grid's KeyPress first; each change of the text goes to the grid's SetEditText.
class TInplaceEdit : public TEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TComponent* AOwner = nullptr);
    ~TInplaceEdit() override;

    TCustomGrid* Grid() const { return FGrid; }
    void SetGrid(TCustomGrid* Value);
    QString EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value) { FEditMask = Value; }
    // Selects the whole text, or puts the caret at the end when it already is.
    void Deselect();
    // Loads the text, mask and length limit of the grid's current cell.
    virtual void UpdateContents();
    // Places the editor over Loc (client coordinates of the grid), shows it and gives it the focus when the grid
    // has it.
    void Move(const TRect& Loc);
    void UpdateLoc(const TRect& Loc);
    void Hide();
    void Invalidate();
    bool PosEqual(const TRect& Rect) const;
    // Types Key as if it had been pressed in the editor: the grid's KeyPress sees it first.
    void TypeChar(QChar Key);

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void DblClick() override;
    void Change() override;
    bool KeyEvent(QEvent* Event, bool& Handled) override;
    bool WantsKey(Word Key) const override { return Key == VK_RETURN || Key == VK_ESCAPE; }
    virtual void BoundsChanged();
    virtual bool EditCanModify();
    // The key went to the grid and is consumed.
    void SendToParent(Word& Key, TShiftState Shift);

private:
    TComponentRef<TCustomGrid> FGrid;
    QString FEditMask;
    bool FLoading = false;
};

// The editor with a button at its right: an ellipsis button that calls the grid's EditButtonClick, or a
// drop-down button that opens the pick list.
class TInplaceEditList : public TInplaceEdit {
    Q_OBJECT
public:
    explicit TInplaceEditList(TComponent* AOwner = nullptr);
    ~TInplaceEditList() override;

    TEditStyle EditStyle() const { return FEditStyle; }
    void SetEditStyle(TEditStyle Value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { FDropDownRows = Value; }
    // The list of the pick-list style, made when first needed.
    TPopupListbox* PickList();
    // The list the drop-down shows: the pick list, a list of a descendant, or nullptr.
    TWinControl* ActiveList() const { return FActiveList; }
    void SetActiveList(TWinControl* Value) { FActiveList = Value; }
    bool ListVisible() const { return FListVisible; }
    void SetListVisible(bool Value) { FListVisible = Value; }
    bool Pressed() const { return FPressed; }
    // The button's rectangle in the editor's coordinates; empty for esSimple.
    TRect ButtonRect() const;
    bool OverButton(const TPoint& P) const;

    virtual void DropDown();
    virtual void CloseUp(bool Accept);
    void UpdateContents() override;
    // Paints the button in ButtonRect; Canvas draws in the editor's coordinates.
    virtual void PaintWindow(TCanvas* Canvas);

    TNotifyEvent OnEditButtonClick;
    std::function<void(int ACol, int ARow, TStrings* Items)> OnGetPickListItems;

protected:
    virtual void DoEditButtonClick();
    virtual void DoDropDownKeys(Word& Key, TShiftState Shift);
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void DblClick() override;
    void BoundsChanged() override;
    void DoExit() override;
    virtual void ListMouseUp(bool Inside);

private:
    friend class TGridEditButton;
    void ButtonPress();
    void ButtonRelease(bool Inside);
    void PlaceButton();

    TEditStyle FEditStyle = esSimple;
    int FButtonWidth = 0;
    int FDropDownRows = 7;
    TPopupListbox* FPickList = nullptr;
    TWinControl* FActiveList = nullptr;
    bool FListVisible = false;
    bool FPressed = false;
    TGridEditButton* FButton = nullptr;
};

class TCustomGrid : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(int GridLineWidth READ GridLineWidth WRITE SetGridLineWidth)
    Q_PROPERTY(int FixedColor READ FixedColor WRITE SetFixedColor)
    Q_PROPERTY(TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(TGridDrawingStyle DrawingStyle READ DrawingStyle WRITE SetDrawingStyle)
    Q_PROPERTY(int GradientStartColor READ GradientStartColor WRITE SetGradientStartColor)
    Q_PROPERTY(int GradientEndColor READ GradientEndColor WRITE SetGradientEndColor)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
public:
    explicit TCustomGrid(TComponent* AOwner = nullptr);
    ~TCustomGrid() override;

    // --- the model ---
    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    // Raises EInvalidGridOperation unless below ColCount (RowCount); the current cell leaves the fixed area.
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    // -1 hides a column (row): it takes no space and CellRect gives an empty rectangle for it.
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);

    // --- the view ---
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    // Scrolling columns (rows) wholly visible from LeftCol (TopRow).
    int VisibleColCount() const;
    int VisibleRowCount() const;
    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    // The cell's rectangle in client coordinates, cut at the client's edge; empty when the cell is hidden or
    // scrolled out of view.
    TRect CellRect(int ACol, int ARow) const;
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    // The cell at a client point; -1 for a coordinate beyond the cells.
    TGridCoord MouseCoord(int X, int Y) const;
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    TRect ClientRect() const override;
    void CalcDrawInfo(TGridDrawInfo& DrawInfo) const;

    // --- the look ---
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value) { SetLook(FFixedColor, Value); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { SetLook(FDefaultDrawing, Value); }
    TGridDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TGridDrawingStyle Value) { SetLook(FDrawingStyle, Value); }
    TColor GradientStartColor() const { return FGradientStartColor; }
    void SetGradientStartColor(TColor Value) { SetLook(FGradientStartColor, Value); }
    TColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(TColor Value) { SetLook(FGradientEndColor, Value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value) { FCtl3D = Value; }
    bool UseRightToLeftAlignment() const { return false; }

    // --- state ---
    TGridState GridState() const { return FGridState; }
    const THotTrackCellInfo& HotTrackCell() const { return FHotTrackCell; }
    void SetHotTrackCell(const THotTrackCellInfo& Value) { FHotTrackCell = Value; }
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
    void ShowEditor();
    void HideEditor();
    // Forgets which cell the editor holds, so that it loads the current cell again.
    void InvalidateEditor();

    // Every repaint of the whole grid goes through this one.
    virtual void Invalidate();
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateRect(const TGridRect& ARect);
    void SetFocus() override;
    // The widget the cells are painted on (inside the border and scroll bars).
    QWidget* Viewport() const;

    TContextPopupEvent OnContextPopup;

    // --- entry points of the widget ---
    bool WidgetEvent(QEvent* Event) override;
    // Paints the cells that meet Dirty (client coordinates); an exception is reported after the paint.
    void PaintViewport(const TRect& Dirty);

protected:
    // --- painting ---
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
    virtual void DrawCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int ACol, int ARow);
    virtual void DrawCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow);
    void Paint() override;
    bool PaintsItself() const override { return true; }

    // --- hooks ---
    virtual bool SelectCell(int ACol, int ARow);
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual bool BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt);
    virtual bool CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt);
    virtual bool EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt);
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                 TGridDrawInfo& FixedInfo);
    virtual void FixedCellClick(int ACol, int ARow);
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    // Shows the scroll bars that are needed and sets their range and position.
    virtual void UpdateScrollBar();
    // Whether the grid needs a bar along the axis, and its range: the thumb's Pos in 0..Max, Page positions
    // to a page. By default the bars stand for LeftCol and TopRow.
    virtual bool NeedsScrollBar(bool Vertical);
    virtual void GetScrollRange(bool Vertical, int& Max, int& Page, int& Pos);
    // Shows or hides a bar whatever the grid needs (until the next UpdateScrollBar).
    void ShowScrollBar(bool Vertical, bool Show);
    // Where the bar's thumb is now.
    int ScrollBarPos(bool Vertical) const;
    // A scroll bar action of the user: Code is one of the SB_ codes, Pos the thumb's position.
    virtual void ModifyScrollBar(bool Vertical, int Code, int Pos);
    virtual bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos);
    virtual bool CanGridAcceptKey(Word Key, TShiftState Shift);
    // A right click (or the menu key) asks for a menu at MousePos: Handled keeps the grid's popup menu away.
    virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);

    // --- the editor ---
    virtual bool CanEditShow();
    virtual bool CanEditModify();
    virtual bool CanEditAcceptKey(QChar Key);
    virtual TInplaceEdit* CreateEditor();
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    virtual int GetEditLimit();
    virtual QString GetEditMask(int ACol, int ARow);
    virtual TEditStyle GetEditStyle(int ACol, int ARow);
    virtual void EditButtonClick() {}
    // Shows the editor and types Ch into it.
    void ShowEditorChar(QChar Ch);
    void UpdateEdit();
    void UpdateText();
    void HideEdit();

    // --- moving ---
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveAnchor(const TGridCoord& NewAnchor);
    void MoveTopLeft(int ALeft, int ATop);
    void MoveColumn(int FromIndex, int ToIndex);
    void ClampInView(const TGridCoord& Coord);
    TGridCoord CalcMaxTopLeft(const TGridCoord& Coord, const TGridDrawInfo& DrawInfo) const;
    TGridCoord CalcCoordFromPoint(int X, int Y, const TGridDrawInfo& DrawInfo) const;
    bool IsActiveControl() const;

    // --- events of the control ---
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    bool KeyEvent(QEvent* Event, bool& Handled) override;
    bool WantsKey(Word Key) const override;
    void DoExit() override;
    void DoEnter() override;
    void Resize() override;
    void FontChanged() override;
    void ColorChanged() override;
    bool ClicksOnRelease() const override { return false; }
    QWidget* ClientWidget() const override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    // The extent of the fixed area and what lies under the grid lines, for descendants that paint around cells.
    TColor GridLineColor(bool Fixed) const;
    // The column being moved and its destination while the state is gsColMoving.
    int MoveIndex() const { return FMoveIndex; }
    int MovePos() const { return FMovePos; }
    TGridCoord CurrentCoord() const { return FCurrent; }

private:
    friend class TInplaceEdit;
    friend class TInplaceEditList;
    friend class TGridScrollArea;

    // A setting of the look: stored, then the grid repaints.
    template <class T>
    void SetLook(T& Field, T Value)
    {
        Field = Value;
        Invalidate();
    }

    QAbstractScrollArea* Area() const;
    void CalcFixedInfo(TGridDrawInfo& DrawInfo) const;
    void CalcAxis(TGridAxisDrawInfo& Axis, int UseExtent) const;
    TRect GridRectToScreenRect(const TGridRect& GridRect, bool IncludeLine) const;
    void ChangeSize(int NewColCount, int NewRowCount);
    void ResizeExtents(std::vector<int>& Extents, int Count);
    void SetExtent(std::vector<int>& Extents, int Count, int Index, int Value, int Default);
    int ScrollBarExtent() const;
    void ApplyScrollBars(bool Vertical, bool Horizontal);
    void SetBarRange(QScrollBar* Bar, int Max, int Page, int Value);
    void ScrollBarAction(bool Vertical, int Action);
    void ScrollBarReleased(bool Vertical);
    void DrawCells(int ACol, int ARow, int StartX, int StartY, int StopX, int StopY, bool IncludeDrawState,
                   const TGridDrawInfo& DrawInfo);
    void DrawLines(const TGridDrawInfo& DrawInfo);
    void DrawMoveAndSizing(const TGridDrawInfo& DrawInfo);
    TGridDrawState CellState(int ACol, int ARow, bool IncludeDrawState) const;
    void ViewportMouse(QEvent* Event);
    void WheelEvent(QWheelEvent* Event);
    void UpdateHotTrack(int X, int Y);
    void ResetHotTrack();
    void SetSizingCursor(bool Sizing);
    void StartColumnMove(int X, int Y);
    void UpdateColumnMove(int X, int Y);
    void EndColumnMove(int X, int Y);
    void EndSizing(int X);
    bool TabStopCol(int ACol) const { return ColWidths(ACol) > 0; }

    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    std::vector<int> FColWidths;  // empty while every column has the default width
    std::vector<int> FRowHeights; // empty while every row has the default height
    TGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TGridCoord FTopLeft{1, 1};
    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TColor FFixedColor = clBtnFace;
    TScrollStyle FScrollBars = ssBoth;
    bool FDefaultDrawing = true;
    TGridDrawingStyle FDrawingStyle = gdsThemed;
    TColor FGradientStartColor = clWhite;
    TColor FGradientEndColor = 0xD6D6D6;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCtl3D = true;
    TGridState FGridState = gsNormal;
    THotTrackCellInfo FHotTrackCell;
    int FSizingIndex = -1;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    // A press on a fixed-row cell that may become a column move once the mouse travels.
    int FMoveIndex = -1;
    int FMovePos = -1;
    TPoint FMoveStart;
    bool FEditorMode = false;
    TInplaceEdit* FInplaceEdit = nullptr;
    int FInplaceCol = -1;
    int FInplaceRow = -1;
    bool FUpdatingBars = false;
    bool FSizingCursor = false;
    bool FFocusInGrid = false;
    TRect FDirty;
    TFixedCellPalettes FFixedCellPalettes;
};

// A grid whose cells the application draws in OnDrawCell.
class TDrawGrid : public TCustomGrid {
    Q_OBJECT
    Q_PROPERTY(Grids::TGridOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool DefaultDrawing READ DefaultDrawing WRITE SetDefaultDrawing)
public:
    explicit TDrawGrid(TComponent* AOwner = nullptr) : TCustomGrid(AOwner) {}

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TFixedCellClickEvent OnFixedCellClick;
    TNotifyEvent OnTopLeftChanged;
    std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)> OnGetEditText;
    std::function<void(TObject* Sender, int ACol, int ARow, const QString& Value)> OnSetEditText;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void FixedCellClick(int ACol, int ARow) override;
    void TopLeftChanged() override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
};

class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

// Scroll bar codes, as ModifyScrollBar receives them.
constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
              SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7;
