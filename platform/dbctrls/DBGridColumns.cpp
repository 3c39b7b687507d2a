// The data grid's parts: column titles, columns and their collection, the grid's data link, the picked records
// and the grid's in-place editor.
#include "platform/dbctrls/DBGrids.h"

#include <algorithm>

namespace {

// The title's bits in the column's assigned-values mask; the title's RestoreDefaults clears only
// these and leaves the column's own bits, such as cvWidth, as they are.
constexpr TColumnValues TitleValues = cvTitleColor | cvTitleCaption | cvTitleAlignment | cvTitleFont;

// Copies Source into Dest without Dest reporting a change: a font that follows its parent is not made its own.
void CopySilently(TFont* Dest, const TFont* Source)
{
    // The handler is moved out before Assign so that copying the default font does not run
    // FontChanged. That would set the assigned bit, and the font would stop following the grid.
    // The handler is put back afterwards.
    TNotifyEvent Saved = std::move(Dest->OnChange);
    Dest->OnChange = nullptr;
    Dest->Assign(Source);
    Dest->OnChange = std::move(Saved);
}

} // namespace

// ---- TColumnTitle ------------------------------------------------------------------------------------------------

TColumnTitle::TColumnTitle(TColumn* Column)
    : FColumn(Column), FFont(std::make_unique<TFont>())
{
    // A change made through Font() marks the title font as the title's own and lays out every
    // column, because the title row's height comes from all the title fonts.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TColumnTitle::~TColumnTitle() = default;

QString TColumnTitle::DefaultCaption() const
{
    // The caption defaults to the field's display name once the field is found, and otherwise to
    // the bare field name, which may be empty.
    if (TField* F = FColumn->Field())
        return F->DisplayName();
    return FColumn->FieldName();
}

QString TColumnTitle::Caption() const
{
    // The title keeps its assigned bits in the column's FAssignedValues. With the bit clear, the
    // default is worked out on each call, so it follows later changes to the field or the grid.
    return (FColumn->FAssignedValues & cvTitleCaption) ? FCaption : DefaultCaption();
}

void TColumnTitle::SetCaption(const QString& Value)
{
    FColumn->SetOwn(FCaption, Value, cvTitleCaption);
}

TAlignment TColumnTitle::Alignment() const
{
    return (FColumn->FAssignedValues & cvTitleAlignment) ? FAlignment : taLeftJustify;
}

void TColumnTitle::SetAlignment(TAlignment Value)
{
    FColumn->SetOwn(FAlignment, Value, cvTitleAlignment);
}

TColor TColumnTitle::DefaultColor() const
{
    // A title with no colour of its own takes the grid's FixedColor, so it matches the fixed
    // cells; a column outside a grid uses clBtnFace.
    if (TCustomDBGrid* G = FColumn->Grid())
        return G->FixedColor();
    return clBtnFace;
}

TColor TColumnTitle::Color() const
{
    return (FColumn->FAssignedValues & cvTitleColor) ? FColor : DefaultColor();
}

void TColumnTitle::SetColor(TColor Value)
{
    FColumn->SetOwn(FColor, Value, cvTitleColor);
}

TFont* TColumnTitle::DefaultFont() const
{
    if (TCustomDBGrid* G = FColumn->Grid())
        return G->TitleFont();
    return nullptr;
}

TFont* TColumnTitle::Font() const
{
    // While the font is not assigned, each read copies the grid's TitleFont into FFont silently,
    // so the object returned tracks the grid. A caller who then changes it fires OnChange, which
    // makes it the title's own. Without a grid, FFont keeps what it last held.
    if (!(FColumn->FAssignedValues & cvTitleFont))
        if (const TFont* D = DefaultFont())
            CopySilently(FFont.get(), D);
    return FFont.get();
}

void TColumnTitle::FontChanged()
{
    FColumn->FAssignedValues |= cvTitleFont;
    // Changed(true) lays out the whole grid rather than one column, since the title row height
    // depends on every title font.
    FColumn->Changed(true);
}

bool TColumnTitle::IsCaptionStored() const
{
    // A caption is stored only when it is assigned and differs from the default, so a caption set
    // equal to the field's display name is not written out.
    return (FColumn->FAssignedValues & cvTitleCaption) && FCaption != DefaultCaption();
}

void TColumnTitle::RestoreDefaults()
{
    // This is read before the bits are cleared, so the whole grid is laid out again only when an
    // own font is dropped; otherwise only this column is updated.
    const bool FontAssigned = FColumn->FAssignedValues & cvTitleFont;
    FColumn->FAssignedValues &= ~TitleValues;
    // FAlignment and FColor keep their old values, but the getters ignore them once the bits are
    // clear.
    FCaption.clear();
    FColumn->Changed(FontAssigned);
}

void TColumnTitle::Assign(const TPersistent* Source)
{
    const auto* T = dynamic_cast<const TColumnTitle*>(Source);
    if (!T) {
        TPersistent::Assign(Source);
        return;
    }
    // Only what the source has assigned is copied, through the setters, so the same bits get set
    // here. Values the source leaves at default do not clear this title's own values.
    const TColumnValues V = T->FColumn->FAssignedValues;
    if (V & cvTitleCaption)
        SetCaption(T->FCaption);
    if (V & cvTitleAlignment)
        SetAlignment(T->FAlignment);
    if (V & cvTitleColor)
        SetColor(T->FColor);
    if (V & cvTitleFont)
        Font()->Assign(T->FFont.get());
}

// ---- TColumn -----------------------------------------------------------------------------------------------------

TColumn::TColumn(TDBGridColumns* Collection)
    : FCollection(Collection), FTitle(std::make_unique<TColumnTitle>(this)), FFont(std::make_unique<TFont>()),
      FPickList(std::make_unique<TStringList>())
{
    // A change to the cell font makes it the column's own but updates only this column (width and
    // repaint), not the whole layout.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TColumn::~TColumn() = default;

TCustomDBGrid* TColumn::Grid() const
{
    // A column outside a collection has no grid, and its defaults fall back to fixed values: width
    // 64, clWindow, no font.
    return FCollection ? FCollection->Grid() : nullptr;
}

int TColumn::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

// A column made for a field moves its field along, so that it keeps its place when the grid lays out again.
void TColumn::SetIndex(int Value)
{
    if (!FCollection || FCollection->Count() == 0)
        return;
    // Clamping example: with 5 columns, SetIndex(9) becomes 4.
    Value = std::clamp(Value, 0, FCollection->Count() - 1);
    TCustomDBGrid* G = Grid();
    TField* Mine = Field();
    TField* Target = FCollection->Items(Value)->Field();
    // For a column made for a field, with an active link, the field itself is moved in the
    // dataset. InternalLayout orders default columns by field order, so the new place survives the
    // next layout. When the layout lock cannot be taken, only the column moves.
    if (!FStored && G && G->DataLink()->Active() && Mine && Target && Mine != Target && G->AcquireLayoutLock()) {
        G->ChangeLayout([&] {
            Mine->SetIndex(Target->Index());
            FCollection->Move(this, Value);
        });
        return;
    }
    FCollection->Move(this, Value);
}

QString TColumn::DisplayName() const
{
    // A column with no field name shows the fixed name "TColumn".
    return FFieldName.isEmpty() ? QStringLiteral("TColumn") : FFieldName;
}

void TColumn::SetFieldName(const QString& Value)
{
    // This returns early only when the name is unchanged and its field is already resolved. The
    // same name with no field still clears it and lays out again, which forces a fresh look-up.
    if (Value == FFieldName && FField)
        return;
    FFieldName = Value;
    FField = nullptr;
    Changed(true);
}

TField* TColumn::Field() const
{
    // The field is found by name lazily and cached in FField, but only while the grid's dataset is
    // active. A name that is not found gives null and is looked up again on the next call.
    if (!FField && !FFieldName.isEmpty())
        if (TCustomDBGrid* G = Grid())
            if (TDataSet* DS = G->DataLink()->DataSet(); DS && DS->Active())
                FField = DS->FindField(FFieldName);
    return FField;
}

void TColumn::SetField(TField* Value)
{
    // Setting null keeps FFieldName, so a later Field() may find the field again by that name.
    // Only this column is updated.
    if (Value == FField && (!Value || Value->FieldName() == FFieldName))
        return;
    FField = Value;
    if (Value)
        FFieldName = Value->FieldName();
    Changed(false);
}

int TColumn::DefaultWidth() const
{
    TCustomDBGrid* G = Grid();
    if (!G)
        return 64;
    TField* F = Field();
    if (!F)
        return G->DefaultColWidth();
    TCanvas* C = G->Canvas();
    TFont Saved;
    Saved.Assign(C->Font());
    C->SetFont(Font());
    // Example: DisplayWidth 10 and a "0" 7 pixels wide give 74. A 90-pixel caption with titles
    // shown raises this to 94. The product is taken in 64 bits so it cannot overflow an int.
    int64_t W = int64_t(F->DisplayWidth()) * C->TextWidth(QStringLiteral("0")) + 4;
    if (G->Options() & dgTitles) {
        C->SetFont(FTitle->Font());
        W = std::max<int64_t>(W, C->TextWidth(FTitle->Caption()) + int64_t(4));
    }
    // The canvas font is restored so that measuring leaves the grid's drawing font as it was.
    C->SetFont(&Saved);
    return static_cast<int>(std::clamp<int64_t>(W, 0, MaxScreenExtent));
}

int TColumn::Width() const
{
    // -1 marks a hidden column. SetColumnAttributes passes it to SetColWidths, and the grid's
    // MoveCol skips columns of width 0 or less.
    if (!Showing())
        return -1;
    return (FAssignedValues & cvWidth) ? FWidth : DefaultWidth();
}

// A column is hidden by Visible, not by a width: a negative width is no width to keep, nor one wider than a screen.
void TColumn::SetWidth(int Value)
{
    // A width out of range is ignored, and the cvWidth bit stays as it was.
    if (Value < 0 || Value > MaxScreenExtent)
        return;
    SetOwn(FWidth, Value, cvWidth);
}

void TColumn::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    // Changed(true) is needed because showing or hiding a column changes the layout of the raw
    // columns.
    Changed(true);
}

bool TColumn::DefaultReadOnly() const
{
    const TCustomDBGrid* G = Grid();
    TField* F = Field();
    // A column is read-only by default when either the grid or its field is.
    return (G && G->ReadOnly()) || (F && F->ReadOnly());
}

bool TColumn::ReadOnly() const
{
    return (FAssignedValues & cvReadOnly) ? FReadOnly : DefaultReadOnly();
}

void TColumn::SetReadOnly(bool Value)
{
    SetOwn(FReadOnly, Value, cvReadOnly);
}

TAlignment TColumn::DefaultAlignment() const
{
    if (TField* F = Field())
        return F->Alignment();
    return taLeftJustify;
}

TAlignment TColumn::Alignment() const
{
    return (FAssignedValues & cvAlignment) ? FAlignment : DefaultAlignment();
}

void TColumn::SetAlignment(TAlignment Value)
{
    SetOwn(FAlignment, Value, cvAlignment);
}

TColor TColumn::DefaultColor() const
{
    if (TCustomDBGrid* G = Grid())
        return G->Color();
    return clWindow;
}

TColor TColumn::Color() const
{
    return (FAssignedValues & cvColor) ? FColor : DefaultColor();
}

void TColumn::SetColor(TColor Value)
{
    SetOwn(FColor, Value, cvColor);
}

TFont* TColumn::DefaultFont() const
{
    if (TCustomDBGrid* G = Grid())
        return G->Font();
    return nullptr;
}

TFont* TColumn::Font() const
{
    if (!(FAssignedValues & cvFont))
        if (const TFont* D = DefaultFont())
            CopySilently(FFont.get(), D);
    return FFont.get();
}

void TColumn::FontChanged()
{
    FAssignedValues |= cvFont;
    Changed(false);
}

void TColumn::SetButtonStyle(TColumnButtonStyle Value)
{
    if (Value == FButtonStyle)
        return;
    FButtonStyle = Value;
    Changed(false);
}

void TColumn::RestoreDefaults()
{
    // The title font's bit counts as well. It is read before FTitle->RestoreDefaults clears it;
    // that call already updates the grid once on its own.
    const bool FontAssigned = FAssignedValues & (cvFont | cvTitleFont);
    FTitle->RestoreDefaults();
    // Every assigned value goes back to default, width included; the field name and visibility
    // stay.
    FAssignedValues = 0;
    FPickList->Clear();
    FButtonStyle = cbsAuto;
    Changed(FontAssigned);
}

void TColumn::Assign(const TPersistent* Source)
{
    const auto* C = dynamic_cast<const TColumn*>(Source);
    if (!C) {
        TPersistent::Assign(Source);
        return;
    }
    // Each setter below calls Changed; inside the update they only mark the change pending, and
    // the closing EndUpdate sends a single update.
    if (FCollection)
        FCollection->BeginUpdate();
    FFieldName = C->FFieldName;
    // FField is cleared so that the field is found by name in this grid's dataset. FStored is not
    // copied here, and bits already set on this column stay.
    FField = nullptr;
    FVisible = C->FVisible;
    FExpanded = C->FExpanded;
    FImeMode = C->FImeMode;
    FImeName = C->FImeName;
    FButtonStyle = C->FButtonStyle;
    FDropDownRows = C->FDropDownRows;
    FPickList->Assign(C->FPickList.get());
    const TColumnValues V = C->FAssignedValues;
    if (V & cvWidth)
        SetWidth(C->FWidth);
    if (V & cvReadOnly)
        SetReadOnly(C->FReadOnly);
    if (V & cvAlignment)
        SetAlignment(C->FAlignment);
    if (V & cvColor)
        SetColor(C->FColor);
    if (V & cvFont)
        Font()->Assign(C->FFont.get());
    FTitle->Assign(C->FTitle.get());
    Changed(true);
    if (FCollection)
        FCollection->EndUpdate();
}

void TColumn::Changed(bool AllItems)
{
    // A null item asks the collection to lay out the whole grid; a column asks for its own width
    // and repaint.
    if (FCollection)
        FCollection->Update(AllItems ? nullptr : this);
}

// ---- TDBGridColumns ----------------------------------------------------------------------------------------------

TDBGridColumns::TDBGridColumns(TCustomDBGrid* Grid)
    : FGrid(Grid)
{
}

TDBGridColumns::~TDBGridColumns()
{
    // The grid is going: its columns tell it nothing more.
    FGrid = nullptr;
    FItems.clear();
}

TColumn* TDBGridColumns::Items(int Index) const
{
    // Delete relies on this throw to refuse a bad index before erasing.
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[static_cast<size_t>(Index)].get();
}

int TDBGridColumns::VisibleCount() const
{
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& C) { return C->Visible(); }));
}

int TDBGridColumns::IndexOf(const TColumn* Column) const
{
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I].get() == Column)
            return static_cast<int>(I);
    return -1;
}

// A column added by code or by a description makes the set the grid's own: the columns made for the fields go.
TColumn* TDBGridColumns::Add()
{
    BeginUpdate();
    // In default state, the columns made for fields are dropped before the new column is added.
    // EndUpdate, with FPendingChange set, sends one Update(nullptr).
    if (State() == csDefault)
        FItems.clear();
    FItems.push_back(std::make_unique<TColumn>(this));
    TColumn* C = FItems.back().get();
    FPendingChange = true;
    EndUpdate();
    return C;
}

TColumn* TDBGridColumns::AddDefault(TField* Field)
{
    // No update is sent here; InternalLayout and RebuildColumns lay out on their own. Field is
    // dereferenced, so it must not be null. FStored false marks a column made for a field.
    FItems.push_back(std::make_unique<TColumn>(this));
    TColumn* C = FItems.back().get();
    C->FStored = false;
    C->FFieldName = Field->FieldName();
    C->FField = Field;
    return C;
}

void TDBGridColumns::Insert(int Index, TColumn* Column)
{
    Index = std::clamp(Index, 0, Count());
    // The collection takes ownership of Column, so it must be heap-allocated and not owned
    // anywhere else.
    FItems.insert(FItems.begin() + Index, std::unique_ptr<TColumn>(Column));
    Column->FCollection = this;
    Update(nullptr);
}

void TDBGridColumns::Delete(int Index)
{
    // Called only for its bounds check.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
    Update(nullptr);
}

void TDBGridColumns::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    Update(nullptr);
}

void TDBGridColumns::Move(TColumn* Column, int NewIndex)
{
    const int Old = IndexOf(Column);
    if (Old < 0)
        return;
    // Example: with 3 columns, moving index 0 to 7 clamps to 2; the erase and insert then put the
    // column last.
    NewIndex = std::clamp(NewIndex, 0, Count() - 1);
    if (NewIndex == Old)
        return;
    auto Item = std::move(FItems[static_cast<size_t>(Old)]);
    FItems.erase(FItems.begin() + Old);
    FItems.insert(FItems.begin() + NewIndex, std::move(Item));
    Update(nullptr);
}

TDBGridColumnsState TDBGridColumns::State() const
{
    // Only the first column decides the state: the set counts as customized when that column is
    // stored.
    return !FItems.empty() && FItems.front()->IsStored() ? csCustomized : csDefault;
}

void TDBGridColumns::SetState(TDBGridColumnsState Value)
{
    if (Value == State())
        return;
    // Clear lays the grid out again, and InternalLayout then builds default columns from the
    // fields.
    if (Value == csDefault)
        Clear();
    else {
        // Customizing keeps the current columns and marks each one stored.
        for (const auto& C : FItems)
            C->FStored = true;
        Update(nullptr);
    }
}

void TDBGridColumns::RebuildColumns()
{
    TDataSet* DS = FGrid ? FGrid->DataLink()->DataSet() : nullptr;
    BeginUpdate();
    FItems.clear();
    if (DS)
        for (int I = 0; I < DS->FieldCount(); ++I)
            if (TField* F = DS->Fields(I); F->Visible()) {
                TColumn* C = AddDefault(F);
                // Each column is marked stored, so the rebuilt set is customized: one column per
                // visible field, in field order. With no dataset the set ends up empty.
                C->FStored = true;
            }
    FPendingChange = true;
    EndUpdate();
}

void TDBGridColumns::RestoreDefaults()
{
    BeginUpdate();
    for (const auto& C : FItems)
        C->RestoreDefaults();
    EndUpdate();
}

void TDBGridColumns::Assign(const TPersistent* Source)
{
    const auto* S = dynamic_cast<const TDBGridColumns*>(Source);
    if (!S) {
        TPersistent::Assign(Source);
        return;
    }
    BeginUpdate();
    FItems.clear();
    for (const auto& From : S->FItems) {
        FItems.push_back(std::make_unique<TColumn>(this));
        FItems.back()->Assign(From.get());
        // FStored is copied after Assign because TColumn::Assign leaves it alone.
        FItems.back()->FStored = From->FStored;
    }
    FPendingChange = true;
    EndUpdate();
}

void TDBGridColumns::EndUpdate()
{
    // An EndUpdate with no update open does nothing. Any change during the batch ends in one
    // whole-grid Update, even if only single columns changed.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FPendingChange) {
        FPendingChange = false;
        Update(nullptr);
    }
}

// A change of one column sets its width and repaints it; any other change lays the grid out again.
void TDBGridColumns::Update(TColumn* Item)
{
    // While an update is open, even a single-column change is recorded as a full layout.
    if (FUpdateCount > 0) {
        FPendingChange = true;
        return;
    }
    // While the grid is loading, changes are dropped; the grid's Loaded lays it out afterwards.
    if (!FGrid || (FGrid->ComponentState() & (csLoading | csDestroying)))
        return;
    if (!Item) {
        FGrid->LayoutChanged();
        return;
    }
    // The data index is mapped past the indicator column. A column outside the grid's current
    // columns is skipped.
    const int Raw = FGrid->DataToRawColumn(Item->Index());
    if (Raw < 0 || Raw >= FGrid->ColCount())
        return;
    FGrid->InvalidateCol(Raw);
    FGrid->SetColWidths(Raw, Item->Width());
}

// ---- TGridDataLink -----------------------------------------------------------------------------------------------

void TGridDataLink::ActiveChanged()
{
    FGrid->LinkActive(Active());
    // The modified flag is cleared after the grid reacts, so editor text from before is not
    // written later.
    ResetModified();
}

void TGridDataLink::DataSetChanged()
{
    FGrid->DataChanged();
    ResetModified();
}

void TGridDataLink::DataSetScrolled(int Distance)
{
    FGrid->Scroll(Distance);
}

void TGridDataLink::FocusControl(TField** Field)
{
    if (!Field || !*Field)
        return;
    FGrid->SetSelectedField(*Field);
    // *Field is cleared only when the grid selected that very field and got the focus.
    // AcquireFocus also returns true when the grid cannot focus or is being designed.
    if (FGrid->SelectedField() == *Field && FGrid->AcquireFocus()) {
        *Field = nullptr;
        FGrid->ShowEditor();
    }
}

void TGridDataLink::EditingChanged()
{
    FGrid->EditingChanged();
}

void TGridDataLink::LayoutChanged()
{
    FGrid->LayoutChanged();
    TDataLink::LayoutChanged();
}

void TGridDataLink::RecordChanged(TField* Field)
{
    FGrid->RecordChanged(Field);
    ResetModified();
}

// A failing write keeps the edit pending.
void TGridDataLink::UpdateData()
{
    // The selected field gets the editor's text through the grid's UpdateData. If that throws,
    // ResetModified is not reached.
    if (IsModified())
        FGrid->UpdateData();
    ResetModified();
}

void TGridDataLink::Reset()
{
    // Pending editor text is discarded by re-reading the record. With nothing pending, the
    // dataset's edit is cancelled.
    if (IsModified())
        RecordChanged(nullptr);
    else if (TDataSet* DS = DataSet())
        DS->Cancel();
}

int TGridDataLink::FieldCount() const
{
    // The link's fields are the grid's columns, by index; there are none while the link is
    // inactive, and a column with no field gives null.
    return Active() ? FGrid->Columns()->Count() : 0;
}

TField* TGridDataLink::Fields(int Index) const
{
    if (Index < 0 || Index >= FieldCount())
        return nullptr;
    return FGrid->Columns()->Items(Index)->Field();
}

bool TGridDataLink::DefaultFields() const
{
    return FGrid->Columns()->State() == csDefault;
}

// ---- TBookmarkList -----------------------------------------------------------------------------------------------

TBookmark TBookmarkList::CurrentRow() const
{
    TDataSet* DS = FGrid->DataLink()->DataSet();
    // An empty bookmark means no current row: there is no dataset, or the link is inactive.
    return DS && FGrid->DataLink()->Active() ? DS->GetBookmark() : TBookmark();
}

bool TBookmarkList::Find(const TBookmark& Item, int& Index) const
{
    // FList must stay sorted. Index is the insertion point even on a miss: with {A, C}, finding B
    // gives Index 1 and false.
    const auto It = std::lower_bound(FList.begin(), FList.end(), Item);
    Index = static_cast<int>(It - FList.begin());
    return It != FList.end() && *It == Item;
}

int TBookmarkList::IndexOf(const TBookmark& Item) const
{
    int Index = 0;
    return Find(Item, Index) ? Index : -1;
}

bool TBookmarkList::CurrentRowSelected() const
{
    // Nothing picked: no bookmark to make for the question.
    if (FList.empty())
        return false;
    const TBookmark B = CurrentRow();
    int Index = 0;
    return !B.isEmpty() && Find(B, Index);
}

void TBookmarkList::SetCurrentRowSelected(bool Value)
{
    const TBookmark B = CurrentRow();
    if (B.isEmpty())
        return;
    int Index = 0;
    const bool Found = Find(B, Index);
    if (Found == Value)
        return;
    if (Value)
        FList.insert(FList.begin() + Index, B);
    else
        FList.erase(FList.begin() + Index);
    // Only the current row is repainted.
    FGrid->InvalidateRow(FGrid->Row());
}

void TBookmarkList::Clear()
{
    if (FList.empty())
        return;
    FList.clear();
    FGrid->Invalidate();
}

void TBookmarkList::Delete()
{
    TDataSet* DS = FGrid->DataLink()->DataSet();
    if (!DS)
        return;
    // Controls are disabled so the grid is not redrawn for each deletion; TEnable enables them
    // again even if a Delete throws.
    DS->DisableControls();
    struct TEnable {
        TDataSet* DS;
        ~TEnable() { DS->EnableControls(); }
    } Enable{DS};
    while (!FList.empty()) {
        // Bookmarks that are no longer valid are dropped without deleting anything. A Delete that
        // throws leaves its bookmark in the list.
        if (DS->BookmarkValid(FList.back())) {
            DS->GotoBookmark(FList.back());
            DS->Delete();
        }
        FList.pop_back();
    }
}

bool TBookmarkList::Refresh()
{
    TDataSet* DS = FGrid->DataLink()->DataSet();
    const size_t Before = FList.size();
    // Without a dataset every bookmark is dropped. The result tells whether any went.
    FList.erase(std::remove_if(FList.begin(), FList.end(),
                               [DS](const TBookmark& B) { return !DS || !DS->BookmarkValid(B); }),
                FList.end());
    const bool Changed = FList.size() != Before;
    if (Changed)
        FGrid->Invalidate();
    return Changed;
}

void TBookmarkList::LinkActive(bool Value)
{
    // Picks are kept only while the link stays active.
    if (!Value)
        Clear();
}

// ---- TDBGridInplaceEdit ------------------------------------------------------------------------------------------

void TDBGridInplaceEdit::UpdateContents()
{
    TInplaceEditList::UpdateContents();
    auto* G = dynamic_cast<TCustomDBGrid*>(Grid());
    if (!G)
        return;
    const int Index = G->SelectedIndex();
    if (Index < 0 || Index >= G->Columns()->Count())
        return;
    // The editor takes the selected column's font; with no valid selection it keeps the base font.
    SetFont(G->Columns()->Items(Index)->Font());
    // A lookup column with an editable key (see GetEditStyle) does not use the pick list as its
    // list.
    if (FUseDataList)
        SetActiveList(nullptr);
}

void TDBGridInplaceEdit::DropDown()
{
    auto* G = dynamic_cast<TCustomDBGrid*>(Grid());
    // The pick list is filled from the selected column each time just before it drops, and only
    // when it is the active list and not already shown.
    if (!ListVisible() && G && ActiveList() && ActiveList() == PickList()) {
        const int Index = G->SelectedIndex();
        if (Index >= 0 && Index < G->Columns()->Count()) {
            TColumn* C = G->Columns()->Items(Index);
            PickList()->Items()->Assign(C->PickList());
            SetDropDownRows(C->DropDownRows());
        }
    }
    TInplaceEditList::DropDown();
}
