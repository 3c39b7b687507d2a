// The data grid's core: options, layout from the columns, rows from the data link's window, the reactions to the
// dataset's changes, the editor's text, and the registration with the form loader. Painting is in
// DBGridsPaint.cpp, mouse, keys and scroll bar in DBGridsInput.cpp.
#include "platform/dbctrls/DBGrids.h"

#include "platform/db/DBFormClasses.h"

#include <QApplication>
#include <algorithm>

namespace {

constexpr TDBGridOptions DefaultOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines
    | dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack;
// The options that change how the grid is laid out.
constexpr TDBGridOptions LayoutOptions = dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColLines
    | dgRowLines | dgRowSelect | dgAlwaysShowSelection;
// The plain grid's options that follow the data grid's; the others stay as they are set.
constexpr TGridOptions MappedGridOptions = goFixedVertLine | goVertLine | goFixedHorzLine | goHorzLine | goColSizing
    | goColMoving | goTabs | goRowSelect | goEditing | goAlwaysShowEditor | goFixedRowClick | goFixedHotTrack
    | goRangeSelect;

// Field types whose values cannot be edited as text.
bool IsNonTextType(TFieldType T)
{
    switch (T) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle:
    case ftDBaseOle: case ftTypedBinary: case ftCursor: case ftADT: case ftArray: case ftReference: case ftDataSet:
    case ftWideMemo:
        return true;
    default:
        return false;
    }
}

} // namespace

TCustomDBGrid::TCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), FDataLink(std::make_unique<TGridDataLink>(this)),
      FColumns(std::make_unique<TDBGridColumns>(this)), FBookmarks(std::make_unique<TBookmarkList>(this)),
      FTitleFont(std::make_unique<TFont>())
{
    // The plain grid paints nothing of its own here: every cell is this grid's.
    TCustomGrid::SetDefaultDrawing(false);
    TCustomGrid::SetOptions({});
    FTitleFont->OnChange = [this](TObject*) { LayoutChanged(); };
    SetOptions(DefaultOptions);
    SetColCount(2);
    SetRowCount(2);
}

TCustomDBGrid::~TCustomDBGrid()
{
    SetComponentState(ComponentState() | csDestroying);
    FDataLink->SetDataSource(nullptr);
}

// ---- properties --------------------------------------------------------------------------------------------------

void TCustomDBGrid::SetDataSource(TDataSource* Value)
{
    if (Value == FDataLink->DataSource())
        return;
    FBookmarks->Clear();
    // Through no source at all, so that the grid hears the old dataset go and the new one come.
    FDataLink->SetDataSource(nullptr);
    FDataLink->SetDataSource(Value);
    if (!FDataLink->Active())
        LayoutChanged();
}

void TCustomDBGrid::SetOptions(TDBGridOptions Value)
{
    if (Value == FOptions)
        return;
    if (Value & dgRowSelect)
        Value &= ~(dgAlwaysShowEditor | dgEditing);
    // What each option of the data grid switches on in the plain grid.
    static const std::pair<TDBGridOption, TGridOptions> Map[] = {
        {dgColLines, goFixedVertLine | goVertLine},   {dgRowLines, goFixedHorzLine | goHorzLine},
        {dgColumnResize, goColSizing | goColMoving}, {dgTabs, goTabs},
        {dgRowSelect, goRowSelect},                   {dgEditing, goEditing},
        {dgAlwaysShowEditor, goAlwaysShowEditor},     {dgTitleClick, goFixedRowClick},
        {dgTitleHotTrack, goFixedHotTrack}};
    TGridOptions Grid = TCustomGrid::Options() & ~MappedGridOptions;
    for (const auto& [Option, GridOptions] : Map)
        if (Value & Option)
            Grid |= GridOptions;
    TCustomGrid::SetOptions(Grid);
    if ((FOptions & dgMultiSelect) && !(Value & dgMultiSelect))
        FBookmarks->Clear();
    const TDBGridOptions Changed = FOptions ^ Value;
    FOptions = Value;
    if (Changed & LayoutOptions)
        LayoutChanged();
}

void TCustomDBGrid::SetDefaultDrawing(bool Value)
{
    FDefaultDrawing = Value;
    Invalidate();
}

void TCustomDBGrid::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    HideEditor();
    Invalidate();
}

void TCustomDBGrid::FontChanged()
{
    TCustomGrid::FontChanged();
    LayoutChanged();
}

// A grid that takes its parent's font takes it for its titles too.
void TCustomDBGrid::ParentFontChanged()
{
    TCustomGrid::ParentFontChanged();
    if (!ParentFont())
        return;
    TNotifyEvent Saved = std::move(FTitleFont->OnChange);
    FTitleFont->OnChange = nullptr;
    FTitleFont->Assign(Font());
    FTitleFont->OnChange = std::move(Saved);
    LayoutChanged();
}

TField* TCustomDBGrid::GetColField(int DataCol) const
{
    if (DataCol < 0 || DataCol >= FColumns->Count())
        return nullptr;
    return FColumns->Items(DataCol)->Field();
}

QString TCustomDBGrid::GetFieldValue(int ACol) const
{
    TField* F = GetColField(ACol);
    return F ? F->DisplayText() : QString();
}

bool TCustomDBGrid::ValidFieldIndex(int FieldIndex) const
{
    return FieldIndex >= 0 && FieldIndex < FieldCount() && Fields(FieldIndex);
}

TField* TCustomDBGrid::SelectedField() const
{
    return GetColField(SelectedIndex());
}

void TCustomDBGrid::SetSelectedField(TField* Value)
{
    if (!Value)
        return;
    for (int I = 0; I < FColumns->Count(); ++I)
        if (FColumns->Items(I)->Field() == Value) {
            MoveCol(DataToRawColumn(I), 0);
            return;
        }
}

void TCustomDBGrid::SetSelectedIndex(int Value)
{
    MoveCol(DataToRawColumn(Value), 0);
}

void TCustomDBGrid::EndUpdate()
{
    if (FUpdateLock > 0)
        --FUpdateLock;
}

// ---- layout ------------------------------------------------------------------------------------------------------

void TCustomDBGrid::BeginLayout()
{
    BeginUpdate();
    if (FLayoutLock == 0)
        FColumns->BeginUpdate();
    ++FLayoutLock;
}

void TCustomDBGrid::EndLayout()
{
    if (FLayoutLock <= 0)
        return;
    struct TRelease {
        TCustomDBGrid* G;
        ~TRelease() { G->ReleaseLayoutLock(); }
    } Release{this};
    if (FLayoutLock == 1)
        InternalLayout();
}

void TCustomDBGrid::ReleaseLayoutLock()
{
    if (FLayoutLock == 1)
        FColumns->EndUpdate();
    --FLayoutLock;
    EndUpdate();
}

// Ends a change of the columns made under the layout lock. The outermost end lays the grid out once through
// LayoutChanged, so that a descendant lays out its own parts as well.
void TCustomDBGrid::EndLayoutChange()
{
    if (FLayoutLock <= 0)
        return;
    const bool Outermost = FLayoutLock == 1;
    ReleaseLayoutLock();
    if (Outermost)
        LayoutChanged();
}

bool TCustomDBGrid::AcquireLayoutLock()
{
    const bool Result = FUpdateLock == 0 && FLayoutLock == 0;
    if (Result)
        BeginLayout();
    return Result;
}

void TCustomDBGrid::LayoutChanged()
{
    if (AcquireLayoutLock())
        EndLayout();
}

void TCustomDBGrid::Loaded()
{
    TCustomGrid::Loaded();
    LayoutChanged();
}

// Default columns follow the dataset's visible fields in their order, keeping what was set on them (a width);
// the grid's own columns find their fields by name.
void TCustomDBGrid::InternalLayout()
{
    if (ComponentState() & (csLoading | csDestroying))
        return;
    TDataSet* DS = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
    auto& Items = FColumns->FItems;
    if (FColumns->State() == csDefault) {
        std::erase_if(Items, [DS](const std::unique_ptr<TColumn>& C) {
            return !DS || !C->FField || C->FField->DataSet() != DS || !C->FField->Visible();
        });
        size_t J = 0;
        for (int I = 0; DS && I < DS->FieldCount(); ++I) {
            TField* F = DS->Fields(I);
            if (!F->Visible())
                continue;
            auto It = std::find_if(Items.begin() + static_cast<std::ptrdiff_t>(J), Items.end(),
                                   [F](const std::unique_ptr<TColumn>& C) { return C->FField == F; });
            std::unique_ptr<TColumn> Column;
            if (It != Items.end()) {
                Column = std::move(*It);
                Items.erase(It);
            }
            else {
                FColumns->AddDefault(F);
                Column = std::move(Items.back());
                Items.pop_back();
            }
            Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(J++), std::move(Column));
        }
        Items.resize(J);
    }
    else
        for (const auto& C : Items)
            C->FField = DS && !C->FieldName().isEmpty() ? DS->FindField(C->FieldName()) : nullptr;
    FIndicatorOffset = (FOptions & dgIndicator) ? 1 : 0;
    FTitleOffset = (FOptions & dgTitles) ? 1 : 0;
    HideEdit();
    SetColCount(std::max(FColumns->Count(), 1) + FIndicatorOffset);
    TCustomGrid::SetFixedCols(FIndicatorOffset);
    // A data row holds one line of the grid's font; the title row the tallest of the title fonts.
    Canvas()->SetFont(Font());
    int K = Canvas()->TextHeight(QStringLiteral("Wg")) + 3;
    if (FOptions & dgRowLines)
        K += GridLineWidth();
    SetDefaultRowHeight(K);
    UpdateRowCount();
    if (FOptions & dgTitles) {
        int H = 0;
        for (const auto& C : FColumns->FItems) {
            Canvas()->SetFont(C->Title()->Font());
            H = std::max(H, Canvas()->TextHeight(QStringLiteral("Wg")) + 4);
        }
        if (H == 0) {
            Canvas()->SetFont(FTitleFont.get());
            H = Canvas()->TextHeight(QStringLiteral("Wg")) + 4;
        }
        SetRowHeights(0, H);
        // The title row took room: fewer data rows may fit.
        UpdateRowCount();
    }
    SetColumnAttributes();
    UpdateActive();
    UpdateScrollBar();
    Invalidate();
}

// Widths of the columns (-1 for a hidden one) and which columns Tab stops at.
void TCustomDBGrid::SetColumnAttributes()
{
    FTabStops.assign(static_cast<size_t>(ColCount()), false);
    for (int I = 0; I < FColumns->Count(); ++I) {
        TColumn* C = FColumns->Items(I);
        TField* F = C->Field();
        FTabStops[static_cast<size_t>(I + FIndicatorOffset)] =
            C->Showing() && FDataLink->Active() && F && F->FieldKind() != fkCalculated;
        SetColWidths(I + FIndicatorOffset, C->Width());
    }
    if (FColumns->Count() == 0 && ColCount() > FIndicatorOffset)
        SetColWidths(FIndicatorOffset, DefaultColWidth());
    if (FOptions & dgIndicator)
        SetColWidths(0, IndicatorWidth);
}

// The rows below the title that show wholly, at the default row height.
int TCustomDBGrid::RowsThatFit() const
{
    const int LW = (TCustomGrid::Options() & (goFixedHorzLine | goHorzLine)) ? GridLineWidth() : 0;
    int Y = 0;
    for (int R = 0; R < FTitleOffset; ++R)
        Y += RowHeights(R) + LW;
    const int Extent = ClientRect().Height();
    int N = 0;
    for (;;) {
        Y += DefaultRowHeight() + LW;
        if (Y > Extent + LW || N >= 10000)
            break;
        ++N;
    }
    return std::max(1, N);
}

// One grid row per record of the link's window, which holds as many records as rows fit.
void TCustomDBGrid::UpdateRowCount()
{
    const int Old = RowCount();
    if (RowCount() <= FTitleOffset)
        SetRowCount(FTitleOffset + 1);
    TCustomGrid::SetFixedRows(FTitleOffset);
    if (!FDataLink->Active() || FDataLink->RecordCount() == 0 || !Widget())
        SetRowCount(1 + FTitleOffset);
    else {
        FDataLink->SetBufferCount(RowsThatFit());
        SetRowCount(std::max(1, FDataLink->RecordCount()) + FTitleOffset);
        if (FOptions & dgRowSelect)
            SetTopRow(FixedRows());
        UpdateActive();
    }
    if (Old != RowCount())
        Invalidate();
}

// The current row is the dataset's current record.
void TCustomDBGrid::UpdateActive()
{
    if (!FDataLink->Active() || !Widget() || (ComponentState() & csLoading))
        return;
    const int NewRow = FDataLink->ActiveRecord() + FTitleOffset;
    if (NewRow >= RowCount())
        return;
    if (Row() != NewRow) {
        if (!(FOptions & dgAlwaysShowEditor))
            HideEditor();
        MoveColRow(Col(), NewRow, false, false);
        InvalidateEditor();
    }
    if (TField* F = SelectedField(); F && F->Text() != FEditText)
        InvalidateEditor();
}

// ---- the data link's news ----------------------------------------------------------------------------------------

void TCustomDBGrid::LinkActive(bool Value)
{
    if (!Value)
        HideEditor();
    FBookmarks->LinkActive(Value);
    LayoutChanged();
    UpdateScrollBar();
    if (Value && (FOptions & dgAlwaysShowEditor))
        ShowEditor();
}

void TCustomDBGrid::DataChanged()
{
    if (!Widget())
        return;
    UpdateRowCount();
    UpdateScrollBar();
    UpdateActive();
    InvalidateEditor();
    Invalidate();
}

void TCustomDBGrid::RecordChanged(TField* Field)
{
    if (!Widget())
        return;
    if (!Field)
        Invalidate();
    else
        for (int I = 0; I < FColumns->Count(); ++I)
            if (FColumns->Items(I)->Field() == Field)
                InvalidateCol(DataToRawColumn(I));
    TField* CField = SelectedField();
    if ((!Field || Field == CField) && CField && CField->Text() != FEditText) {
        InvalidateEditor();
        if (InplaceEditor())
            InplaceEditor()->Deselect();
    }
}

void TCustomDBGrid::EditingChanged()
{
    if (FOptions & dgIndicator)
        InvalidateCell(0, Row());
}

void TCustomDBGrid::UpdateData()
{
    if (TField* F = SelectedField())
        F->SetText(FEditText);
}

// The window moved by Distance records: the rows show other records, the current row may be another.
void TCustomDBGrid::Scroll(int Distance)
{
    if (!Widget())
        return;
    if (FDataLink->ActiveRecord() >= RowCount() - FTitleOffset)
        UpdateRowCount();
    UpdateScrollBar();
    const int OldRow = Row();
    UpdateActive();
    InvalidateRow(OldRow);
    InvalidateRow(Row());
    if (Distance != 0) {
        HideEditor();
        Invalidate();
        if (FOptions & dgAlwaysShowEditor)
            ShowEditor();
    }
}

void TCustomDBGrid::ColEnter()
{
    if (OnColEnter)
        OnColEnter(this);
}

void TCustomDBGrid::ColExit()
{
    if (OnColExit)
        OnColExit(this);
}

void TCustomDBGrid::MoveCol(int RawCol, int Direction)
{
    FDataLink->UpdateData();
    RawCol = std::clamp(RawCol, FIndicatorOffset, std::max(FIndicatorOffset, ColCount() - 1));
    if (Direction != 0) {
        while (RawCol < ColCount() && RawCol >= FIndicatorOffset && ColWidths(RawCol) <= 0)
            RawCol += Direction;
        if (RawCol >= ColCount() || RawCol < FIndicatorOffset)
            return;
    }
    const int OldCol = Col();
    if (RawCol == OldCol)
        return;
    if (!FInColExit) {
        FInColExit = true;
        struct TDone {
            bool& Flag;
            ~TDone() { Flag = false; }
        } Done{FInColExit};
        ColExit();
        if (Col() != OldCol)
            return;
    }
    if (!(FOptions & dgAlwaysShowEditor))
        HideEditor();
    SetCol(RawCol);
    ColEnter();
}

bool TCustomDBGrid::AcquireFocus()
{
    if (!CanFocus() || (ComponentState() & csDesigning))
        return true;
    if (!IsActiveControl())
        SetFocus();
    return IsActiveControl();
}

// ---- the editor --------------------------------------------------------------------------------------------------

bool TCustomDBGrid::CanEditShow()
{
    return FLayoutLock == 0 && TCustomGrid::CanEditShow();
}

bool TCustomDBGrid::CanEditModify()
{
    if (FReadOnly || !FDataLink->Active() || FDataLink->ReadOnly())
        return false;
    const int Index = SelectedIndex();
    if (Index < 0 || Index >= FColumns->Count())
        return false;
    TColumn* C = FColumns->Items(Index);
    TField* F = C->Field();
    if (C->ReadOnly() || !F || !F->CanModify() || (IsNonTextType(F->DataType()) && !F->OnSetText))
        return false;
    FDataLink->Edit();
    const bool Result = FDataLink->Editing();
    if (Result)
        FDataLink->Modified();
    return Result;
}

TInplaceEdit* TCustomDBGrid::CreateEditor()
{
    return new TDBGridInplaceEdit(this);
}

QString TCustomDBGrid::GetEditText(int ACol, int)
{
    QString Result;
    if (FDataLink->Active())
        if (TField* F = GetColField(RawToDataColumn(ACol)))
            Result = F->Text();
    FEditText = Result;
    return Result;
}

void TCustomDBGrid::SetEditText(int, int, const QString& Value)
{
    FEditText = Value;
}

int TCustomDBGrid::GetEditLimit()
{
    TField* F = SelectedField();
    if (F && (F->DataType() == ftString || F->DataType() == ftWideString))
        return F->Size();
    return 0;
}

QString TCustomDBGrid::GetEditMask(int ACol, int)
{
    TField* F = GetColField(RawToDataColumn(ACol));
    return F ? F->EditMask() : QString();
}

// The button a column's cells edit with: its own choice, else a drop-down for a pick list (or, for a lookup
// field whose key may change, a list of the lookup values that a descendant shows).
TEditStyle TCustomDBGrid::GetEditStyle(int ACol, int)
{
    auto* Editor = dynamic_cast<TDBGridInplaceEdit*>(InplaceEditor());
    if (Editor)
        Editor->SetUseDataList(false);
    const int Index = RawToDataColumn(ACol);
    if (Index < 0 || Index >= FColumns->Count())
        return esSimple;
    TColumn* C = FColumns->Items(Index);
    switch (C->ButtonStyle()) {
    case cbsEllipsis: return esEllipsis;
    case cbsNone: return esSimple;
    case cbsAuto: break;
    }
    TField* F = C->Field();
    if (!F)
        return esSimple;
    if (F->Lookup()) {
        TField* Master = F->DataSet() ? F->DataSet()->FindField(F->KeyFields()) : nullptr;
        const bool ColumnReadOnly = (C->AssignedValues() & cvReadOnly) && C->ReadOnly();
        if (Master && Master->CanModify() && !ColumnReadOnly && !FReadOnly && FDataLink->Active()
            && !FDataLink->ReadOnly()) {
            if (Editor)
                Editor->SetUseDataList(true);
            return esPickList;
        }
        return esSimple;
    }
    if (C->PickList()->Count() > 0 && !C->ReadOnly())
        return esPickList;
    if (F->DataType() == ftDataSet || F->DataType() == ftReference)
        return esEllipsis;
    return esSimple;
}

void TCustomDBGrid::EditButtonClick()
{
    if (OnEditButtonClick)
        OnEditButtonClick(this);
}

// ---- registration ------------------------------------------------------------------------------------------------

void RegisterDBGridFormClasses()
{
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    RegisterDBFormClasses();
    RegisterComponentClass<TDBGrid>(QStringLiteral("TDBGrid"));
    RegisterEvent(QStringLiteral("OnCellClick"), &TCustomDBGrid::OnCellClick);
    RegisterEvent(QStringLiteral("OnColEnter"), &TCustomDBGrid::OnColEnter);
    RegisterEvent(QStringLiteral("OnColExit"), &TCustomDBGrid::OnColExit);
    RegisterEvent(QStringLiteral("OnColumnMoved"), &TCustomDBGrid::OnColumnMoved);
    RegisterEvent(QStringLiteral("OnDrawColumnCell"), &TCustomDBGrid::OnDrawColumnCell);
    RegisterEvent(QStringLiteral("OnDrawDataCell"), &TCustomDBGrid::OnDrawDataCell);
    RegisterEvent(QStringLiteral("OnEditButtonClick"), &TCustomDBGrid::OnEditButtonClick);
    RegisterEvent(QStringLiteral("OnTitleClick"), &TCustomDBGrid::OnTitleClick);
}
