// The grid's width methods, handed on to its column widths (GridColumnWidths.h); the text measuring, the layout
// of rows and titles, whether and how a cell may be edited (with the date picker for date cells), and the visible
// place of the current record kept across a refresh, a re-sort or a filter change.
#include "grid/vDBGrid_State.h"

#include "grid/CellPresenters.h"
#include "grid/GridColumnWidths.h"
#include "grid/Quietly.h"
#include "grid/vDBGrid_InplaceEdit.h"

#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/vcl/ComCtrls.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

bool FieldEditsAsText(const TField* F)
{
    switch (F->DataType()) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle:
    case ftDBaseOle: case ftTypedBinary: case ftCursor: case ftADT: case ftArray: case ftReference:
    case ftDataSet: case ftWideMemo:
        return false;
    default:
        return true;
    }
}

// The layout waits for a parent and for the end of loading, and stops when the grid goes.
bool LayoutAllowed(const TvDBGrid& Grid)
{
    return Grid.Parent() && !(Grid.ComponentState() & (csLoading | csDestroying));
}

} // namespace

// ---- measuring text

void TvDBGrid::SetTextMeasurer(std::unique_ptr<TvGridTextMeasurer> Value)
{
    FState->FTextMeasurer = Value ? std::move(Value) : std::make_unique<TvGridTextMeasurer>();
    RefreshLayout();
}

int TvDBGrid::CanvasTextWidth(const QString& S)
{
    const int W = FState->FTextMeasurer->TextWidth(Canvas(), S);
    return UseRightToLeftAlignment() ? W + 2 : W;
}

int TvDBGrid::CanvasTextHeight(const QString& S)
{
    return FState->FTextMeasurer->TextHeight(Canvas(), S);
}

int TvDBGrid::ScrollBarWidth() const
{
    const int Pinned = FState->FScrollBarWidth;
    return Pinned >= 0 ? Pinned : QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// ---- the width rules (GridColumnWidths.h)

int TvDBGrid::ClampWidth(int W) const
{
    return FState->FWidths->Clamp(W);
}

int TvDBGrid::LabelWidth(TColumn* Column)
{
    return FState->FWidths->LabelWidth(Column);
}

void TvDBGrid::SetOneColumnWidth(TColumnWidth Rule, TColumn* Column, int AdditionalSpace)
{
    FState->FWidths->ApplyOne(Rule, Column, AdditionalSpace);
}

void TvDBGrid::SetColumnWidth(TColumnWidth Rule, int AdditionalSpace)
{
    FState->FWidths->Apply(Rule, AdditionalSpace);
}

void TvDBGrid::SetColumnWidth(TColumnWidth Value)
{
    SetColumnWidth(Value, 0);
    const bool Once = Value == cwDefaultWidth || Value == cwDataWidth || Value == cwDataLabelWidth;
    FState->FColumnWidth = Once ? cwNone : Value;
}

void TvDBGrid::RestoreColumnsWidth(bool RestoreVisibility, bool RestorePosition)
{
    FState->FWidths->Restore(RestoreVisibility, RestorePosition);
}

// ---- layout

void TvDBGrid::TState::KeepColOutsideFixed()
{
    if (FGrid.IsActive() && FGrid.Col() < FGrid.FixedCols() && FGrid.FixedCols() < FGrid.ColCount())
        FGrid.SetCol(FGrid.FixedCols());
}

void TvDBGrid::LayoutChanged()
{
    // The columns or their fields may be others now; the grid's construction lays out before it has presenters.
    if (FState->FPresenters)
        FState->FPresenters->Changed();
    TDBGrid::LayoutChanged();
    if (!LayoutAllowed(*this) || !FState->FTextMeasurer || LayoutLock() > 0)
        return;
    FState->KeepColOutsideFixed();
    FState->LayoutRowHeights();
    // The window of records follows the new heights.
    DataChanged();
    FState->FTitleLineText->PosRight = 0;
    TOptionsEditors* E = FState->FOptionsEx2->Editors();
    E->SetDateTimePicker(E->DateTimePicker());
}

// The base's own layout of the rows knows nothing of title lines, filter bars and row lines.
bool TvDBGrid::TState::LayoutRowHeights()
{
    TvDBGrid& G = FGrid;
    TCanvas* C = G.Canvas();
    C->SetFont(G.Font());
    const auto TextHeight = [&G] { return G.CanvasTextHeight(QStringLiteral("Wg")); };
    // Heights add up in 64 bits and are held to what a screen shows, whatever fonts and texts they come from.
    const auto Extent = [](int64_t H) { return static_cast<int>(std::min<int64_t>(H, MaxScreenExtent)); };
    int DataRowHeight = FRowFixHeight;
    if (DataRowHeight < 1)
        DataRowHeight = Extent(int64_t(TextHeight()) * FRowLines + 3
                               + ((G.Options() & dgRowLines) ? G.GridLineWidth() : 1));
    int TitleHeight = DataRowHeight;
    if (G.Options() & dgTitles) {
        C->SetFont(G.TitleFont());
        int H = TextHeight();
        for (int i = 0; i < G.Columns()->Count(); ++i) {
            C->SetFont(G.Columns()->Items(i)->Title()->Font());
            H = std::max(H, TextHeight());
        }
        TTitleLineText* T = FTitleLineText.get();
        C->SetFont(T->Font());
        T->LineHeight = TextHeight();
        T->SumHeight = T->FixHeight() >= 1 ? T->FixHeight()
            : T->Text().isEmpty()           ? 0
                                            : Extent(int64_t(T->LineCount()) * T->LineHeight + 1);
        const TOptionsFilters* F = FOptionsEx2->Filters();
        const int Band = FOptionsEx2->Groups()->GroupBandHeight();
        TitleHeight = Extent(int64_t(FTitleLines) * H + T->SumHeight + 4 + Band
                             + F->TopTextBarHeight() + F->BottomTextBarHeight());
    }
    C->SetFont(G.Font());
    const bool Titles = G.Options() & dgTitles;
    if (DataRowHeight == G.DefaultRowHeight() && (!Titles || G.RowHeights(0) == TitleHeight))
        return false;
    G.BeginUpdate();
    G.SetDefaultRowHeight(DataRowHeight);
    if (Titles)
        G.SetRowHeights(0, TitleHeight);
    G.EndUpdate();
    return true;
}

void TvDBGrid::LinkActive(bool Value)
{
    HideEditor();
    TDBGrid::LinkActive(Value);
    if (Value) {
        SetColumnWidth(FState->FColumnWidth, 0);
        LoadAutoPickList();
        LoadColorPickLists();
        // The columns a dataset brings are grouped as the loaded groups say.
        FixedGroupedCol(false, false);
        if (FState->FFooterRow->FooterVisible() && FState->FFooterRow->RecalculateAfterOpen())
            RecalculateSummaryResults(true);
    }
}

void TvDBGrid::Resize()
{
    TDBGrid::Resize();
    UpdateFilterBarPos();
    if (FState->FWidths->Resized(Width()))
        SetColumnWidth(FState->FColumnWidth, 0);
}

// The vertical bar stays in view even when every record fits; it is disabled then.
bool TvDBGrid::NeedsScrollBar(bool Vertical)
{
    return (Vertical && LayoutAllowed(*this)) || TDBGrid::NeedsScrollBar(Vertical);
}

void TvDBGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                               TGridDrawInfo& FixedInfo)
{
    TDBGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    if (State == gsColSizing)
        FState->FWidths->SetLastChanged(Index);
}

void TvDBGrid::ColWidthsChanged()
{
    TDBGrid::ColWidthsChanged();
    UpdateFilterBarPos();
    if (OnColWidthChanged && FState->FWidths->LastChanged() >= 0) {
        const int DataCol = RawToDataColumn(FState->FWidths->LastChanged());
        if (DataCol >= 0 && DataCol < Columns()->Count() && Columns()->Items(DataCol)->Visible())
            OnColWidthChanged(this, Columns()->Items(DataCol), GridState() == gsColSizing);
    }
    FState->FWidths->SetLastChanged(-1);
}

void TvDBGrid::Scroll(int Distance)
{
    if (!Widget())
        return;
    FState->FPrevActiveBookmark = FState->FActiveBookmark;
    if (IsActive())
        FState->FActiveBookmark = GridDataSet()->GetBookmark();
    StopUpdate(true);
    struct TEnd {
        TvDBGrid* G;
        ~TEnd() { G->StopUpdate(false); }
    } End {this};
    TDBGrid::Scroll(Distance);
    // A move to another record ends a typed search; the search's own moves do not arrive here.
    if (!(ComponentState() & csDesigning))
        FState->FSearch.Reset();
    if (OnDataScrolled)
        OnDataScrolled(this);
}

void TvDBGrid::DoEnter()
{
    TDBGrid::DoEnter();
    FState->FFilterDlgLastColIdx = -1;
}

void TvDBGrid::DoExit()
{
    TDBGrid::DoExit();
    FState->FFilterDlgLastColIdx = -1;
}

// A search typed in one column does not go on in the next.
void TvDBGrid::ColExit()
{
    TDBGrid::ColExit();
    FState->FSearch.Reset();
}

// ---- may a cell be edited, and how

bool TvDBGrid::ColumnCanModify(const TColumn* Column) const
{
    // A dataset that cannot be changed makes every cell read-only: keys that change a cell then do nothing.
    if (ReadOnly() || !IsActive() || DataLink()->ReadOnly() || !GridDataSet()->CanModify() || !Column
        || Column->ReadOnly())
        return false;
    const TField* F = Column->Field();
    return F && !F->ReadOnly();
}

bool TvDBGrid::CanModifySelectedField()
{
    TColumn* Column = SelectedColumn();
    if (!ColumnCanModify(Column) || !(Options() & dgEditing))
        return false;
    bool R = true;
    if (OnCanEdit)
        OnCanEdit(this, Column->Field(), Column, R);
    if (!R)
        return false;
    DataLink()->Edit();
    return DataLink()->Editing();
}

bool TvDBGrid::CanEditModify()
{
    TColumn* Column = SelectedColumn();
    if (!Column)
        return false;
    TField* F = Column->Field();
    if (!ColumnCanModify(Column) || !F->CanModify())
        return false;
    if (!FieldEditsAsText(F) && !F->OnSetText && SelectedCellEditor() != TCellEditor::MemoText)
        return false;
    DataLink()->Edit();
    if (!DataLink()->Editing())
        return false;
    DataLink()->Modified();
    return true;
}

bool TvDBGrid::CanEditShow()
{
    bool R = false;
    try {
        R = TDBGrid::CanEditShow();
        TField* F = SelectedField();
        TColumn* Column = SelectedColumn();
        if (!F || !IsActive() || !Column)
            return R;
        if (OnCanEdit)
            OnCanEdit(this, F, Column, R);
        if (FState->FOptionsEx2->Editors()->AllowReadOnlyButton() && Column->ButtonStyle() == cbsEllipsis)
            return R;
        const TDataSet* DS = GridDataSet();
        if (ReadOnly() || F->ReadOnly() || Column->ReadOnly() || !DS->CanModify()
            || !ColumnPresentation(Column).Editable()) {
            SetEditorMode(false);
            R = false;
        }
    } catch (...) {
    }
    return R;
}

QString TvDBGrid::GetEditText(int ACol, int ARow)
{
    if (IsActive()) {
        const TField* F = SelectedField();
        // A masked cell is edited without its stored text in the editor; the editor shows the cell's mask instead.
        const TCellEditor Editor = F ? SelectedCellEditor() : TCellEditor::Text;
        if (Editor == TCellEditor::Masked)
            return QString();
        if (Editor == TCellEditor::MemoText)
            return F->AsString();
    }
    return TDBGrid::GetEditText(ACol, ARow);
}

void TvDBGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    const int Limit = GetEditLimit();
    TDBGrid::SetEditText(ACol, ARow, Limit > 0 ? Value.left(Limit) : Value);
}

TEditStyle TvDBGrid::GetEditStyle(int ACol, int ARow)
{
    if (UsesDatePicker(SelectedField()))
        return esEllipsis;
    if (TColumn* Column = SelectedColumn())
        LoadColorPickList(Column);
    return TDBGrid::GetEditStyle(ACol, ARow);
}

// ---- the date picker

void TvDBGrid::EditButtonClick()
{
    TField* F = SelectedField();
    if (IsActive() && DataLink()->Editing())
        DataLink()->UpdateData();
    if (!UsesDatePicker(F)) {
        TDBGrid::EditButtonClick();
        return;
    }
    if (!CanModifySelectedField())
        return;
    // A hidden value opens the picker on today, as an empty one does: the picker would show it.
    TDateTime Value = Date();
    Quietly([&] {
        if (F->IsNull() || ValueMask(F))
            return;
        const TDateTime V = IsFieldAsDate(F) ? F->AsFloat() : F->AsDateTime();
        if (V != 0)
            Value = V;
    });
    // A grid made by code, not loaded from a description, makes its picker when first needed.
    if (!FState->FDateTimePicker)
        FState->FDateTimePicker = CreateDateTimePicker();
    SetDateTimePickerValue(Value);
    FState->FPickerField = F;
    FState->FPickerBefore = F->Value();
    ShowDateTimePicker(CellRect(Col(), Row()));
}

TWinControl* TvDBGrid::CreateDateTimePicker()
{
    TWinControl* Picker = nullptr;
    if (DateTimePickerCreate)
        DateTimePickerCreate(this, Picker, [this](TObject*) { FState->DateTimePickerChange(); },
                             [this](TObject*) { FState->DateTimePickerClose(); });
    else {
        auto* P = new TDateTimePicker(this);
        P->OnChange = [this](TObject*) { FState->DateTimePickerChange(); };
        P->OnCloseUp = [this](TObject*) { FState->DateTimePickerClose(); };
        Picker = P;
    }
    if (Picker) {
        Picker->SetVisible(false);
        if (Parent())
            Picker->SetParent(this);
        Picker->SetBounds(0, 0, 0, 0);
    }
    return Picker;
}

void TvDBGrid::SetDateTimePickerValue(TDateTime Value)
{
    bool Done = false;
    if (DateTimePickerEvent)
        DateTimePickerEvent(this, FState->FDateTimePicker, dpaSetDate, Value, Done);
    if (auto* P = qobject_cast<TDateTimePicker*>(FState->FDateTimePicker.data()); P && !Done)
        P->SetDate(Value == 0 ? Date() : Value);
}

TDateTime TvDBGrid::GetDateTimePickerValue()
{
    TDateTime Result = Date();
    bool Done = false;
    if (DateTimePickerEvent)
        DateTimePickerEvent(this, FState->FDateTimePicker, dpaGetDate, Result, Done);
    if (auto* P = qobject_cast<TDateTimePicker*>(FState->FDateTimePicker.data()); P && !Done)
        Result = P->Date();
    return Result;
}

void TvDBGrid::ShowDateTimePicker(const TRect& Rect)
{
    if (!FState->FDateTimePicker)
        return;
    TRect R = Rect;
    const int MinWidth = ScaledValue(FState->FOptionsEx2->Editors()->DateTimePickerMinWidth);
    if (MinWidth > R.Width())
        R.Right = R.Left + MinWidth;
    FState->FDateTimePicker->SetBoundsRect(R);
    TDateTime Today = Date();
    bool Done = false;
    if (DateTimePickerEvent)
        DateTimePickerEvent(this, FState->FDateTimePicker, dpaShow, Today, Done);
    if (Done)
        return;
    FState->FDateTimePicker->SetVisible(true);
    FState->FDateTimePicker->SetFocus();
    if (auto* P = qobject_cast<TDateTimePicker*>(FState->FDateTimePicker.data()))
        P->DropDown();
}

void TvDBGrid::TState::DateTimePickerChange()
{
    Quietly([this] {
        TvDBGrid& G = FGrid;
        TField* F = G.SelectedField();
        if (!F)
            return;
        const TDateTime Day = std::floor(G.GetDateTimePickerValue());
        if (G.IsFieldAsDate(F))
            F->SetAsFloat(Day);
        else {
            // A date with a time of day keeps its time: the picker chooses the day only.
            const TDateTime Old = F->IsNull() ? 0 : F->AsDateTime();
            F->SetAsDateTime(Day + (Old - std::floor(Old)));
        }
        if (TInplaceEdit* E = G.InplaceEditor())
            E->SetText(G.GetEditText(G.Col(), G.Row()));
    });
}

void TvDBGrid::TState::DateTimePickerClose()
{
    TvDBGrid& G = FGrid;
    // Days only passed over in a calendar closed without a choice are not kept.
    TField* F = FPickerField;
    FPickerField = nullptr;
    if (auto* P = qobject_cast<TDateTimePicker*>(FDateTimePicker.data());
        P && F && !P->Picked() && G.DataLink()->Editing() && F->Value() != FPickerBefore)
        Quietly([&] {
            F->SetValue(FPickerBefore);
            if (TInplaceEdit* E = G.InplaceEditor())
                E->SetText(G.GetEditText(G.Col(), G.Row()));
        });
    TDateTime Value = 0;
    bool Done = false;
    if (G.DateTimePickerEvent)
        G.DateTimePickerEvent(&G, FDateTimePicker, dpaHide, Value, Done);
    if (!Done && FDateTimePicker)
        FDateTimePicker->SetVisible(false);
    G.SetFocus();
    if (TInplaceEdit* E = G.InplaceEditor(); E && E->Visible()) {
        E->SetFocus();
        E->SelectAll();
    }
}

// ---- the place of the current record among the rows

void TvDBGrid::SaveRowPos(bool SetExUpdateLock)
{
    if (IsActive() && Widget()) {
        FState->oldRowPos = DataLink()->ActiveRecord();
        FState->oldRecNo = GridDataSet()->RecNo();
        FState->FRowPosBookmark = GridDataSet()->GetBookmark();
    }
    if (SetExUpdateLock)
        FState->ExUpdateLock = true;
}

void TvDBGrid::RestoreRowPos()
{
    FState->ExUpdateLock = false;
    TDataSet* DS = GridDataSet();
    // The same record, found by its bookmark: its number may have changed with a new order or filter.
    const TBookmark Saved = std::exchange(FState->FRowPosBookmark, TBookmark());
    if (!IsActive() || !Widget() || Saved.isEmpty() || DS->GetBookmark() != Saved) {
        Invalidate();
        return;
    }
    StopUpdate(true);
    struct TEnd {
        TvDBGrid* G;
        ~TEnd() { G->StopUpdate(false); }
    } End {this};
    const int D = DataLink()->ActiveRecord() - FState->oldRowPos;
    if (D != 0) {
        // Moving past the window's edge and back brings the record to its old row; the move back is by the
        // distance really moved, so that the same record ends up current near the ends too. The grid's window
        // follows the moves, so the controls stay enabled; the update lock keeps the grid from painting.
        const int Move = D < 0 ? D - DataLink()->ActiveRecord()
                               : D + DataLink()->BufferCount() - DataLink()->ActiveRecord() - 1;
        const int Moved = DS->MoveBy(Move);
        DS->MoveBy(-Moved);
    }
    Invalidate();
}

void TvDBGrid::KeepRowPosition(const std::function<void()>& Change)
{
    TDataSet* DS = GridDataSet();
    const TBookmark Bookmark = IsActive() ? DS->GetBookmark() : TBookmark();
    SaveRowPos(false);
    try {
        Change();
    } catch (...) {
        RestoreRowPos();
        throw;
    }
    if (IsActive() && !Bookmark.isEmpty() && DS->GetBookmark() != Bookmark && DS->BookmarkValid(Bookmark))
        DS->GotoBookmark(Bookmark);
    RestoreRowPos();
}

int TvDBGrid::ScrollData(int ScrollBy)
{
    if (ScrollBy == 0 || !IsActive())
        return 0;
    TDataSet* DS = GridDataSet();
    const int Offset = ScrollBy >= 0 ? DataLink()->ActiveRecord() - DataLink()->BufferCount() + 1
                                     : DataLink()->ActiveRecord();
    const int FirstBefore = DS->RecNo() - DataLink()->ActiveRecord();
    StopUpdate(true);
    const int M = DS->MoveBy(ScrollBy - Offset);
    if (M != 0)
        DS->MoveBy(-M);
    StopUpdate(false);
    // The rows really scrolled: how far the first shown record moved.
    return DS->RecNo() - DataLink()->ActiveRecord() - FirstBefore;
}

TRect TvDBGrid::GetActiveCellRect() const
{
    return CellRect(Col(), Row());
}

bool TvDBGrid::IsRowSelected(bool Current, int Row)
{
    // Nothing picked: nothing to look up, for each record a walk asks about.
    if (SelectedRows()->Count() == 0 || !IsActive())
        return false;
    if (Current)
        return SelectedRows()->CurrentRowSelected();
    if (Row < 0 || !(Options() & dgMultiSelect) || Row >= DataLink()->RecordCount())
        return false;
    const int Old = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(Row);
    const bool Result = SelectedRows()->CurrentRowSelected();
    DataLink()->SetActiveRecord(Old);
    return Result;
}

TInplaceEdit* TvDBGrid::CreateEditor()
{
    return new TvDBGridInplaceEditEx(this);
}
