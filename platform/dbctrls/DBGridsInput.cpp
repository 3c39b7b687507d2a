// The data grid's keys, mouse, wheel and scroll bar: rows move the dataset's cursor, columns the current cell;
// title clicks, column sizing and moving, picked rows, appending at the end and deleting with Ctrl+Del.
#include "platform/dbctrls/DBGrids.h"

#include "platform/vcl/Dialogs.h"

#include <algorithm>

namespace {

// BeginUpdate ... EndUpdate around a block that may fail.
class TUpdateScope {
public:
    explicit TUpdateScope(TCustomDBGrid* Grid) : FGrid(Grid) { FGrid->BeginUpdate(); }
    ~TUpdateScope() { FGrid->EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TCustomDBGrid* FGrid;
};

} // namespace

// ---- keys --------------------------------------------------------------------------------------------------------

bool TCustomDBGrid::CanGridAcceptKey(Word, TShiftState)
{
    return FDataLink->Active() && FColumns->VisibleCount() > 0;
}

void TCustomDBGrid::ClearSelection()
{
    if (FOptions & dgMultiSelect) {
        FBookmarks->Clear();
        FSelecting = false;
    }
}

// Moves by Direction records; with Shift in a multi-select grid the rows passed over are picked (and unpicked
// again when the move turns back toward where it started).
void TCustomDBGrid::DoSelection(bool Select, int Direction, TShiftState Shift)
{
    bool AddAfter = false;
    TUpdateScope Scope(this);
    if ((FOptions & dgMultiSelect) && FDataLink->Active()) {
        if (Select && (Shift & ssShift)) {
            TDataSet* DS = FDataLink->DataSet();
            if (!FSelecting) {
                FSelectionAnchor = DS->GetBookmark();
                FBookmarks->SetCurrentRowSelected(true);
                FSelecting = true;
                AddAfter = true;
            }
            else {
                AddAfter = DS->CompareBookmarks(DS->GetBookmark(), FSelectionAnchor) != -Direction;
                if (!AddAfter)
                    FBookmarks->SetCurrentRowSelected(false);
            }
        }
        else
            ClearSelection();
    }
    FDataLink->MoveBy(Direction);
    if (AddAfter)
        FBookmarks->SetCurrentRowSelected(true);
}

// Down: the next record; past the last one a new record is appended when the grid may edit.
void TCustomDBGrid::NextRow(bool Select, TShiftState Shift)
{
    TDataSet* DS = FDataLink->DataSet();
    if (DS->State() == dsInsert && !DS->Modified() && !FDataLink->IsModified()) {
        if (FDataLink->Eof())
            return;
        DS->Cancel();
        return;
    }
    DoSelection(Select, 1, Shift);
    if (FDataLink->Eof() && DS->CanModify() && !FReadOnly && (FOptions & dgEditing))
        DS->Append();
}

// Up: the record before; an untouched new record at the end is given up instead.
void TCustomDBGrid::PriorRow(bool Select, TShiftState Shift)
{
    TDataSet* DS = FDataLink->DataSet();
    if (DS->State() == dsInsert && !DS->Modified() && FDataLink->Eof() && !FDataLink->IsModified())
        DS->Cancel();
    else
        DoSelection(Select, -1, Shift);
}

// Tab: the next column that takes input, across to the next record at the end of the row.
void TCustomDBGrid::Tab(bool GoForward, TShiftState Shift)
{
    int ACol = Col();
    const int Original = ACol;
    TUpdateScope Scope(this);
    for (;;) {
        ACol += GoForward ? 1 : -1;
        if (ACol >= ColCount()) {
            NextRow(false, Shift);
            ACol = FIndicatorOffset;
        }
        else if (ACol < FIndicatorOffset) {
            PriorRow(false, Shift);
            ACol = ColCount() - 1;
        }
        if (ACol == Original)
            return;
        if (ACol < static_cast<int>(FTabStops.size()) && FTabStops[static_cast<size_t>(ACol)]) {
            MoveCol(ACol, 0);
            return;
        }
    }
}

void TCustomDBGrid::DeleteRecords()
{
    TDataSet* DS = FDataLink->DataSet();
    if (FReadOnly || !DS || DS->IsEmpty() || !DS->CanModify())
        return;
    TMessageRequest Question;
    Question.DlgType = mtConfirmation;
    Question.Caption = QStringLiteral("Delete record");
    Question.Text = FBookmarks->Count() > 1 ? QStringLiteral("Delete all selected records?")
                                            : QStringLiteral("Delete record?");
    Question.Buttons = {mbOK, mbCancel};
    if ((FOptions & dgConfirmDelete) && ShowMessageBox(Question) != mrOk)
        return;
    if (FBookmarks->Count() > 0)
        FBookmarks->Delete();
    else
        DS->Delete();
}

void TCustomDBGrid::KeyDown(Word& Key, TShiftState Shift)
{
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0 || !CanGridAcceptKey(Key, Shift))
        return;
    TDataSet* DS = FDataLink->DataSet();
    const bool RowSel = FOptions & dgRowSelect;
    if (Shift & ssCtrl) {
        switch (Key) {
        case VK_UP:
        case VK_PRIOR:
        case VK_HOME:
            ClearSelection();
            DS->First();
            break;
        case VK_DOWN:
        case VK_NEXT:
        case VK_END:
            ClearSelection();
            DS->Last();
            break;
        case VK_LEFT: MoveCol(FIndicatorOffset, 1); break;
        case VK_RIGHT: MoveCol(ColCount() - 1, -1); break;
        case VK_DELETE: DeleteRecords(); break;
        default: break;
        }
        return;
    }
    switch (Key) {
    case VK_UP: PriorRow(true, Shift); break;
    case VK_DOWN: NextRow(true, Shift); break;
    case VK_LEFT:
        if (RowSel) {
            if (LeftCol() > FIndicatorOffset)
                SetLeftCol(LeftCol() - 1);
        }
        else
            MoveCol(Col() - 1, -1);
        break;
    case VK_RIGHT:
        if (RowSel)
            SetLeftCol(LeftCol() + 1);
        else
            MoveCol(Col() + 1, 1);
        break;
    case VK_HOME:
        if (ColCount() == FIndicatorOffset + 1 || RowSel) {
            ClearSelection();
            DS->First();
        }
        else
            MoveCol(FIndicatorOffset, 1);
        break;
    case VK_END:
        if (ColCount() == FIndicatorOffset + 1 || RowSel) {
            ClearSelection();
            DS->Last();
        }
        else
            MoveCol(ColCount() - 1, -1);
        break;
    case VK_NEXT:
        ClearSelection();
        FDataLink->MoveBy(VisibleRowCount());
        break;
    case VK_PRIOR:
        ClearSelection();
        FDataLink->MoveBy(-VisibleRowCount());
        break;
    case VK_INSERT:
        if (DS->CanModify() && !FReadOnly && (FOptions & dgEditing)) {
            ClearSelection();
            DS->Insert();
        }
        break;
    case VK_TAB:
        if ((FOptions & dgTabs) && !(Shift & ssAlt)) {
            Tab(!(Shift & ssShift), Shift);
            Key = 0;
        }
        break;
    case VK_ESCAPE: {
        // An Escape that takes something back is the grid's: it does not also close the form.
        const bool Used = EditorMode() || DS->State() == dsEdit || DS->State() == dsInsert
            || FBookmarks->Count() > 0;
        FDataLink->Reset();
        ClearSelection();
        if (!(FOptions & dgAlwaysShowEditor))
            HideEditor();
        if (Used)
            Key = 0;
        break;
    }
    case VK_F2: SetEditorMode(true); break;
    default: break;
    }
}

void TCustomDBGrid::KeyPress(QChar& Key)
{
    if (!(FOptions & dgAlwaysShowEditor) && Key == QChar(13))
        FDataLink->UpdateData();
    TCustomGrid::KeyPress(Key);
}

// ---- focus -------------------------------------------------------------------------------------------------------

void TCustomDBGrid::DoEnter()
{
    TCustomGrid::DoEnter();
}

// Leaving the grid writes a pending cell edit; an untouched new record is given up with dgCancelOnExit. When the
// write fails the grid keeps the focus.
void TCustomDBGrid::DoExit()
{
    if (FDataLink->Active()) {
        TDataSet* DS = FDataLink->DataSet();
        try {
            if ((FOptions & dgCancelOnExit) && DS->State() == dsInsert && !DS->Modified() && !FDataLink->IsModified())
                DS->Cancel();
            else
                FDataLink->UpdateData();
        } catch (...) {
            SetFocus();
            throw;
        }
    }
    TCustomGrid::DoExit();
}

void TCustomDBGrid::Resize()
{
    TCustomGrid::Resize();
    if (FUpdateLock == 0)
        UpdateRowCount();
    Invalidate();
}

// ---- mouse -------------------------------------------------------------------------------------------------------

void TCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FTitlePress = false;
    if (!AcquireFocus())
        return;
    if ((Shift & ssDouble) && Button == mbLeft) {
        DblClick();
        return;
    }
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    TGridState State = gsNormal;
    int Index = 0, Pos = 0, Ofs = 0;
    CalcSizingState(X, Y, State, Index, Pos, Ofs, DI);
    const TGridCoord Cell = MouseCoord(X, Y);
    if (State != gsNormal || (Cell.X < 0 && Cell.Y < 0)) {
        if (State != gsNormal)
            FDataLink->UpdateData();
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (Cell.Y < FTitleOffset) {
        // Titles: pressed, dragged to another place or sized by the plain grid.
        FDataLink->UpdateData();
        FTitlePress = Button == mbLeft && Cell.X >= FIndicatorOffset;
        if (FOptions & (dgColumnResize | dgTitleClick)) {
            TCustomGrid::MouseDown(Button, Shift, X, Y);
            return;
        }
    }
    if (FDataLink->Active()) {
        TUpdateScope Scope(this);
        FDataLink->UpdateData();
        HideEditor();
        const int OldCol = Col();
        const int OldRow = Row();
        if (Cell.Y >= FTitleOffset && Cell.Y != Row())
            FDataLink->MoveBy(Cell.Y - Row());
        if (Cell.X >= FIndicatorOffset)
            MoveCol(Cell.X, 0);
        if ((FOptions & dgMultiSelect) && Cell.Y >= FTitleOffset) {
            FSelecting = false;
            if (Shift & ssCtrl)
                FBookmarks->SetCurrentRowSelected(!FBookmarks->CurrentRowSelected());
            else {
                FBookmarks->Clear();
                FBookmarks->SetCurrentRowSelected(true);
            }
        }
        if (Button == mbLeft && Cell.Y >= FTitleOffset
            && ((Cell.X == OldCol && Cell.Y == OldRow) || (FOptions & dgAlwaysShowEditor)))
            ShowEditor();
        else
            InvalidateEditor();
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TGridState SaveState = GridState();
    const bool TitlePressed = FTitlePress;
    FTitlePress = false;
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (SaveState == gsRowSizing || SaveState == gsColSizing)
        return;
    if (TInplaceEdit* E = InplaceEditor(); E && E->Visible() && E->BoundsRect().Contains(Point(X, Y)))
        return;
    const TGridCoord Cell = MouseCoord(X, Y);
    if (Button != mbLeft || Cell.X < FIndicatorOffset || Cell.Y < 0)
        return;
    if (Cell.Y < FTitleOffset) {
        const int DataCol = RawToDataColumn(Cell.X);
        if (TitlePressed && DataCol < FColumns->Count())
            TitleClick(FColumns->Items(DataCol));
    }
    else if (SelectedIndex() >= 0 && SelectedIndex() < FColumns->Count())
        CellClick(FColumns->Items(SelectedIndex()));
}

void TCustomDBGrid::TitleClick(TColumn* Column)
{
    if (OnTitleClick)
        OnTitleClick(Column);
}

void TCustomDBGrid::CellClick(TColumn* Column)
{
    if (OnCellClick)
        OnCellClick(Column);
}

// Column sizing at the title lines; the indicator keeps its width.
void TCustomDBGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                    TGridDrawInfo& FixedInfo)
{
    TCustomGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    if (State == gsRowSizing || (State == gsColSizing && Index < FIndicatorOffset))
        State = gsNormal;
}

// A column's width set by the mouse (or by code on the plain grid) becomes the column's Width.
void TCustomDBGrid::ColWidthsChanged()
{
    TCustomGrid::ColWidthsChanged();
    if (!(FDataLink->Active() || FColumns->State() == csCustomized) || !AcquireLayoutLock())
        return;
    ChangeLayout([this] {
        for (int I = FIndicatorOffset; I < ColCount() && I - FIndicatorOffset < FColumns->Count(); ++I)
            FColumns->Items(I - FIndicatorOffset)->SetWidth(ColWidths(I));
    });
}

bool TCustomDBGrid::BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt)
{
    FDataLink->UpdateData();
    const int DataCol = RawToDataColumn(Origin);
    return TCustomGrid::BeginColumnDrag(Origin, Destination, MousePt) && DataCol >= 0
        && DataCol < FColumns->Count();
}

bool TCustomDBGrid::CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt)
{
    const int DataCol = RawToDataColumn(Destination);
    return TCustomGrid::CheckColumnDrag(Origin, Destination, MousePt) && DataCol >= 0
        && DataCol < FColumns->Count();
}

bool TCustomDBGrid::EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt)
{
    return TCustomGrid::EndColumnDrag(Origin, Destination, MousePt);
}

void TCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    const int From = RawToDataColumn(FromIndex);
    const int To = RawToDataColumn(ToIndex);
    if (From < 0 || From >= FColumns->Count())
        return;
    FColumns->Items(From)->SetIndex(To);
    if (OnColumnMoved)
        OnColumnMoved(this, From, To);
}

void TCustomDBGrid::TopLeftChanged()
{
    if (FOptions & dgRowSelect)
        Invalidate();
    TCustomGrid::TopLeftChanged();
}

// ---- scroll bar and wheel ----------------------------------------------------------------------------------------

// The vertical bar stands for the window of records among all of them: the thumb is as long as the share of the
// records that shows and sits where the window's first record lies. It shows only when not every record fits.
bool TCustomDBGrid::NeedsScrollBar(bool Vertical)
{
    if (!Vertical)
        return TCustomGrid::NeedsScrollBar(false);
    TDataSet* DS = FDataLink->DataSet();
    return FDataLink->Active() && DS && DS->RecordCount() > FDataLink->BufferCount();
}

void TCustomDBGrid::GetScrollRange(bool Vertical, int& Max, int& Page, int& Pos)
{
    TCustomGrid::GetScrollRange(Vertical, Max, Page, Pos);
    if (!Vertical)
        return;
    TDataSet* DS = FDataLink->DataSet();
    if (!FDataLink->Active() || !DS) {
        Max = 0;
        Pos = 0;
        return;
    }
    Page = FDataLink->BufferCount();
    Max = std::max(0, DS->RecordCount() - Page);
    Pos = std::clamp(FDataLink->FirstRecord(), 0, Max);
}

// A thumb let go at Pos brings the window's first record to Pos; the current record moves along into the window
// (to its last row when the window went down, to its first row when it went up).
void TCustomDBGrid::ScrollWindowTo(int Pos)
{
    TDataSet* DS = FDataLink->DataSet();
    const int Page = FDataLink->BufferCount();
    const int Max = std::max(0, DS->RecordCount() - Page);
    if (Pos <= 0)
        DS->First();
    else if (Pos >= Max)
        DS->Last();
    else if (Pos > FDataLink->FirstRecord())
        DS->SetRecNo(Pos + Page);
    else if (Pos < FDataLink->FirstRecord())
        DS->SetRecNo(Pos + 1);
}

void TCustomDBGrid::ModifyScrollBar(bool Vertical, int Code, int Pos)
{
    if (!Vertical) {
        TCustomGrid::ModifyScrollBar(Vertical, Code, Pos);
        return;
    }
    TDataSet* DS = FDataLink->DataSet();
    if (!AcquireFocus() || !FDataLink->Active() || !DS)
        return;
    switch (Code) {
    case SB_LINEUP: FDataLink->MoveBy(-FDataLink->ActiveRecord() - 1); break;
    case SB_LINEDOWN: FDataLink->MoveBy(FDataLink->RecordCount() - FDataLink->ActiveRecord()); break;
    case SB_PAGEUP: FDataLink->MoveBy(-VisibleRowCount()); break;
    case SB_PAGEDOWN: FDataLink->MoveBy(VisibleRowCount()); break;
    case SB_THUMBPOSITION: ScrollWindowTo(Pos); break;
    case SB_TOP: DS->First(); break;
    case SB_BOTTOM: DS->Last(); break;
    default: break;
    }
}

bool TCustomDBGrid::DoMouseWheelDown(TShiftState, const TPoint&)
{
    if (AcquireFocus() && FDataLink->Active())
        FDataLink->MoveBy(1);
    return true;
}

bool TCustomDBGrid::DoMouseWheelUp(TShiftState, const TPoint&)
{
    if (AcquireFocus() && FDataLink->Active())
        FDataLink->MoveBy(-1);
    return true;
}
