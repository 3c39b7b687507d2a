// The grid's life: creation, loading, freeing, the components it refers to, its property setters and copying.
#include "grid/vDBGrid_State.h"

#include "base/PropSaveFile.h"
#include "base/vstring.h"
#include "controls/vImprovedComps_ComboBox.h"
#include "grid/CellPresenters.h"
#include "grid/GridColumnWidths.h"
#include "grid/GridFooter.h"
#include "grid/vDBGrid_CellCond.h"
#include "platform/vcl/ImgList.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>

#include <algorithm>
#include <optional>

namespace {

// The library texts of the default title popup, in order; none is a separator.
constexpr std::optional<TResText> DefaultTitlePopupTexts[] = {
    TResText::AggregateSum,        TResText::AggregateMin,         TResText::AggregateMax,
    TResText::AggregateAvg,        std::nullopt,                   TResText::AggregateCountValues,
    TResText::AggregateCountEmpty, TResText::AggregateCountAll,    TResText::AggregateDistinctValues,
};

// Clears Ref when Component goes; true when it did.
template <class T>
bool ClearIfRemoved(TComponentRef<T>& Ref, TComponent* Component)
{
    // A null reference never matches, so only the reference holding the removed component is
    // cleared.
    if (!Ref || Ref != Component)
        return false;
    Ref = nullptr;
    return true;
}

} // namespace

TvDBGrid::TvDBGrid(TComponent* AOwner)
    : TDBGrid(AOwner), FState(std::make_unique<TState>(*this))
{
    // The measurer, the widths and the condition list come before the option objects.
    FState->FTextMeasurer = std::make_unique<TvGridTextMeasurer>();
    FState->FWidths = std::make_unique<TGridColumnWidths>(TState::WidthsHost(*this));
    FState->FCellParamsCondList = std::make_unique<TCellParamsCondList>();
    FState->FCellParamsCondList->LinkGrid(this);
    // The option objects first: the base grid's layout asks them from now on.
    FState->FOptionsEx2 = std::make_unique<TOptionsEx2>(this);
    FState->FFixedColText = std::make_unique<TFixedColText>(this);
    FState->FTitleLineText = std::make_unique<TTitleLineText>(this);
    FState->FFooterRow = std::make_unique<TFooterRow>(this);
    // Title hot-tracking is on by default, on top of the options the base grid starts with.
    SetOptions(Options() | dgTitleHotTrack);
    const TvDBGridCfg& Cfg = VelmoCompConfig.vDBGridCfg;
    FState->FGlyphLookStyle = Cfg.DefaultGlyphLookStyle;
    SetDrawingStyle(Cfg.DefaultDrawingStyle);
    // The lists and the presenters must exist before the run-time parts and before anything draws,
    // since drawing reads them.
    FState->CreateLists();
    FState->CreateRunTimeParts();
    // A new grid shows the configured colour scheme, not only reports it.
    FState->FGridLookStyle = Cfg.DefaultGridLookStyle;
    if (FState->FGridLookStyle != grs_Default)
        FState->ApplyGridLookStyle();
    // Announced last, once the grid is fully built.
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvDBGrid::~TvDBGrid()
{
    // The option objects call back into the grid; nothing of that may run while it goes.
    SetComponentState(ComponentState() | csDestroying);
    // These handlers capture the state object; clearing them keeps a change fired while the
    // members go from reaching it.
    FState->FDataImages->OnChange = nullptr;
    FState->FColumnGroups.OnChanged = nullptr;
}

void TvDBGrid::TState::CreateLists()
{
    // Each of the ten lists starts empty.
    for (auto* L : {&FHintFieldValues, &FFieldsAsDate, &FFieldsAutoPickList, &FFieldsDrawDropDown,
                    &FFieldsFilterButton, &FFieldsFixedColumnWidth, &FTitleHints, &FTitleImages, &FDataImages,
                    &FTitlePopupItems})
        *L = std::make_unique<TStringList>();
    FDataImagesIni = std::make_unique<TMemIniFile>();
    // Every edit of DataImages re-reads the ini mirror and re-resolves the presenters.
    FDataImages->OnChange = [this](TObject*) { DataImagesChanged(); };
    // A group change re-resolves the presentations, repaints and regroups the columns without
    // turning groups on or restoring the loaded ones.
    FColumnGroups.OnChanged = [this] {
        FPresenters->Changed();
        FGrid.Invalidate();
        FGrid.FixedGroupedCol(false, false);
    };
    // The cell presentations with the lists that choose them.
    FPresenters = std::make_unique<TCellPresenters>(*FDataImagesIni, FDataImageList);
}

// The footer with its title popup, and the filter bar's combo box; the grid owns them.
void TvDBGrid::TState::CreateRunTimeParts()
{
    FGrid.SetDefaultDrawing(false);
    FFooter = std::make_unique<TGridFooter>(FooterHost(FGrid));
    FFilterBar.CreateCombo(&FGrid);
}

void TvDBGrid::TState::DataImagesChanged()
{
    // The ini copy is refreshed first, because the presenters re-resolved next read it.
    FDataImagesIni->SetStrings(FDataImages.get());
    FPresenters->Changed();
    FGrid.Invalidate();
}

void TvDBGrid::Loaded()
{
    TDBGrid::Loaded();
    // The configuration can force the multi-field filter on, whatever the form stored.
    if (VelmoCompConfig.vDBGridCfg.FilterMultiFieldForcedOn)
        FState->FOptionsEx2->Filters()->SetMultiFieldFilter(true);
    // Made here rather than in the constructor: a virtual call from a constructor would not reach
    // a derived class's override.
    FState->FDateTimePicker = CreateDateTimePicker();
    SetDefaultDrawing(false);
    // Only an empty popup list gets the defaults; items a form stored are kept.
    if (FState->FTitlePopupItems->Count() == 0)
        FState->FillDefaultTitlePopupItems();
    // Remembers the widths as loaded.
    FState->FWidths->Store();
    FState->FQuery.Clear();
    // The layout a first paint would make; painting itself waits for the first paint event.
    try {
        RefreshLayout();
    } catch (...) {
    }
    FixedGroupedCol(false, false);
    // Taken after the regrouping, so that FixedGroupedCol with RestoreDefaults later brings back
    // the groups as the form loaded them.
    FState->FColumnGroups.RememberDefaults();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TvDBGrid::TState::FillDefaultTitlePopupItems()
{
    // The nine entries give nine lines, the fifth being "-"; Assign replaces the whole list.
    TStringList Lines;
    for (const std::optional<TResText>& Text : DefaultTitlePopupTexts)
        Lines.Add(Text ? LoadResString(*Text) : QStringLiteral("-"));
    FTitlePopupItems->Assign(&Lines);
}

void TvDBGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TDBGrid::Notification(AComponent, Operation);
    // Only a removal concerns the references kept here.
    if (Operation != opRemove)
        return;
    ClearIfRemoved(FState->FPropSaveFile, AComponent);
    ClearIfRemoved(FState->FTitleExPopupMenu, AComponent);
    ClearIfRemoved(FState->FTitleImageList, AComponent);
    ClearIfRemoved(FState->FDataImageList, AComponent);
    ClearIfRemoved(FState->FSorter, AComponent);
    // Repainted only when it was the custom glyphs that went.
    if (ClearIfRemoved(FState->FCustomGlyphs, AComponent))
        Invalidate();
}

void TvDBGrid::SetParent(TWinControl* AParent)
{
    TDBGrid::SetParent(AParent);
    // With no parent, only the base grid is told.
    if (!AParent)
        return;
    if (FState->FDateTimePicker) {
        // The picker lives inside the grid, with zero bounds until it is shown over a cell.
        FState->FDateTimePicker->SetParent(this);
        FState->FDateTimePicker->SetBounds(0, 0, 0, 0);
    }
    // The filter bar lives in the grid's parent, not in the grid.
    FState->FFilterBar.SetParent(AParent);
}

void TvDBGrid::Invalidate()
{
    // Skipped while the grid is destroyed, since the option objects call back into it.
    if (ComponentState() & csDestroying)
        return;
    // Every repaint evaluates the conditions again.
    if (FState->FCellParamsCondList)
        FState->FCellParamsCondList->ResetCond();
    TDBGrid::Invalidate();
}

void TvDBGrid::RefreshLayout()
{
    // No layout work while the grid is destroyed.
    if (ComponentState() & csDestroying)
        return;
    LayoutChanged();
}

void TvDBGrid::StopUpdate(bool Stop)
{
    // True always enters the lock; False leaves it only while it is held, so a False at lock 0
    // does nothing.
    if (Stop)
        BeginUpdate();
    else if (UpdateLock() > 0)
        EndUpdate();
}

void TvDBGrid::HideInplaceEditor()
{
    HideEditor();
}

bool TvDBGrid::IsDatasetLinked() const
{
    return DataLink() && DataLink()->DataSet();
}

bool TvDBGrid::IsActive() const
{
    return IsDatasetLinked() && DataLink()->Active();
}

bool TvDBGrid::IsFiltered() const
{
    if (!IsActive())
        return false;
    const TDataSet* DS = DataLink()->DataSet();
    // A filter of only blanks counts as unfiltered even when Filtered is set.
    return DS->Filtered() && !DS->Filter().trimmed().isEmpty();
}

bool TvDBGrid::IsEmpty() const
{
    return !IsActive() || DataLink()->DataSet()->IsEmpty();
}

bool TvDBGrid::IsNotEmpty() const
{
    return IsActive() && !DataLink()->DataSet()->IsEmpty();
}

TDataSet* TvDBGrid::GridDataSet() const
{
    return IsDatasetLinked() ? DataLink()->DataSet() : nullptr;
}

TColumn* TvDBGrid::SelectedColumn() const
{
    const int i = SelectedIndex();
    // An index outside the columns, such as -1, gives nullptr.
    return i >= 0 && i < Columns()->Count() ? Columns()->Items(i) : nullptr;
}

// ---- property setters

void TvDBGrid::SetPropSaveFile(TPropSaveFile* Value)
{
    FState->FPropSaveFile = Value;
    // Asks to be told when the component is freed, so Notification can clear the reference.
    if (Value)
        Value->FreeNotification(this);
}

void TvDBGrid::SetCustomGlyphs(TvCustomGlyphs* Value)
{
    FState->FCustomGlyphs = Value;
    if (Value)
        Value->FreeNotification(this);
    Invalidate();
}

void TvDBGrid::SetGlyphLookStyle(TGlyphLookStyles Value)
{
    FState->FGlyphLookStyle = Value;
    Invalidate();
}

void TvDBGrid::SetColorOddRow(TColor Value)
{
    FState->FColorOddRow = Value;
    Invalidate();
}

void TvDBGrid::SetColorActiveRow(TColor Value)
{
    FState->FColorActiveRow = Value;
    Invalidate();
}

void TvDBGrid::SetFontColorFiltered(TColor Value)
{
    FState->FFontColorFiltered = Value;
    Invalidate();
}

void TvDBGrid::SetTitleLines(int Value)
{
    // Out-of-range values, such as 0 or 256, are ignored and the old value stays.
    if (Value < 1 || Value > MaxTextLines)
        return;
    FState->FTitleLines = Value;
    RefreshLayout();
}

void TvDBGrid::SetRowFixHeight(int Value)
{
    // Heights below 5 mean no fixed height: 3 becomes 0, and 5 stays 5.
    if (Value < 5)
        Value = 0;
    Value = std::min(Value, MaxScreenExtent);
    // An unchanged value skips the relayout.
    if (Value == FState->FRowFixHeight)
        return;
    FState->FRowFixHeight = Value;
    RefreshLayout();
}

void TvDBGrid::SetRowLines(int Value)
{
    if (Value < 1 || Value > MaxTextLines)
        return;
    FState->FRowLines = Value;
    RefreshLayout();
}

void TvDBGrid::SetRowVerticalAlign(TVerticalAlignment Value)
{
    if (Value == FState->FRowVerticalAlign)
        return;
    FState->FRowVerticalAlign = Value;
    RefreshLayout();
}

void TvDBGrid::SetFieldsFilterButton(const TStrings* Value)
{
    FState->FFieldsFilterButton->Assign(Value);
    Invalidate();
}

void TvDBGrid::SetFieldsFixedColumnWidth(const TStrings* Value)
{
    FState->FFieldsFixedColumnWidth->Assign(Value);
    Invalidate();
}

void TvDBGrid::SetTitleImages(const TStrings* Value)
{
    FState->FTitleImages->Assign(Value);
    Invalidate();
}

void TvDBGrid::SetTitleExPopupMenu(TPopupMenu* Value)
{
    FState->FTitleExPopupMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TvDBGrid::SetTitleImageList(TImageList* Value)
{
    FState->FTitleImageList = Value;
    if (Value)
        Value->FreeNotification(this);
    Invalidate();
}

void TvDBGrid::SetDataImageList(TImageList* Value)
{
    FState->FDataImageList = Value;
    if (Value)
        Value->FreeNotification(this);
    Invalidate();
}

// ---- virtual operations whose behaviour belongs to the grid's other files

void TvDBGrid::TitleExBtnClick()
{
    // A handler replaces the default record-count hint entirely.
    if (OnTitleExClick) {
        OnTitleExClick(this);
        return;
    }
    // The record-count hint shows at once, without touching the application's hint pause.
    FState->ShowHintRecCount = true;
    const QPoint At = QCursor::pos();
    // A tooltip event at the cursor, in the viewport's coordinates, is sent at once instead of
    // waiting for the hint pause.
    QHelpEvent Help(QEvent::ToolTip, Viewport()->mapFromGlobal(At), At);
    QCoreApplication::sendEvent(Viewport(), &Help);
}

void TvDBGrid::FixColBtnClick()
{
    if (OnFixColClick)
        OnFixColClick(this);
}

// ---- copying

void TvDBGrid::Assign(const TPersistent* Source)
{
    const auto* G = dynamic_cast<const TDBGrid*>(Source);
    // A source that is not a DB grid goes to the base class's Assign.
    if (!G) {
        TDBGrid::Assign(Source);
        return;
    }
    // These properties come from any DB grid source; the rest only from one of this class.
    SetColor(G->Color());
    Columns()->Assign(G->Columns());
    SetDataSource(G->DataSource());
    SetDrawingStyle(G->DrawingStyle());
    SetFixedColor(G->FixedColor());
    SetGradientEndColor(G->GradientEndColor());
    SetGradientStartColor(G->GradientStartColor());
    Font()->Assign(G->Font());
    SetOptions(G->Options());
    TitleFont()->Assign(G->TitleFont());
    const auto* V = dynamic_cast<const TvDBGrid*>(Source);
    if (!V)
        return;
    SetColorActiveRow(V->ColorActiveRow());
    SetColorHotTrackRow(V->ColorHotTrackRow());
    SetColorOddRow(V->ColorOddRow());
    // The width rule is applied to this grid's columns at once.
    SetColumnWidth(V->ColumnWidth());
    SetColumnWidthAfterDblClick(V->ColumnWidthAfterDblClick());
    SetCustomGlyphs(V->CustomGlyphs());
    // The image list is set before the data images, whose change handler re-resolves the
    // presenters that use it.
    SetDataImageList(V->DataImageList());
    SetDataImages(V->DataImages());
    // The presentations' field lists are copied from the source's presenters directly.
    FState->FPresenters->AssignFields(*V->FState->FPresenters);
    SetFieldsAsDate(V->FieldsAsDate());
    SetFieldsFixedColumnWidth(V->FieldsFixedColumnWidth());
    SetFieldsAutoPickList(V->FieldsAutoPickList());
    SetFieldsDrawDropDown(V->FieldsDrawDropDown());
    SetFieldsFilterButton(V->FieldsFilterButton());
    SetFieldsGroups(V->FieldsGroups());
    FState->FFixedColText->Assign(V->FixedColText());
    SetFontColorFiltered(V->FontColorFiltered());
    SetFontColorLink(V->FontColorLink());
    SetFontColorReadOnly(V->FontColorReadOnly());
    FState->FFooterRow->Assign(V->FooterRow());
    SetGlyphLookStyle(V->GlyphLookStyle());
    SetGridLookStyle(V->GridLookStyle());
    SetLookupCondition(V->LookupCondition());
    SetLookupListItemHeight(V->LookupListItemHeight());
    SetLookupListItemIncreaseHeight(V->LookupListItemIncreaseHeight());
    SetLookupListItemIncreaseWidth(V->LookupListItemIncreaseWidth());
    FState->FOptionsEx2->Assign(V->OptionsEx2());
    // The property-save component is shared with the source, not copied, and this grid asks to be
    // told of its freeing too.
    SetPropSaveFile(V->PropSaveFile());
    SetRowFixHeight(V->RowFixHeight());
    SetRowLines(V->RowLines());
    SetRowVerticalAlign(V->RowVerticalAlign());
    SetTitleExPopupMenu(V->TitleExPopupMenu());
    TitleFont()->Assign(V->TitleFont());
    SetTitleHints(V->TitleHints());
    SetTitleImageList(V->TitleImageList());
    SetTitleImages(V->TitleImages());
    SetTitleLines(V->TitleLines());
    FState->FTitleLineText->Assign(V->TitleLineText());
    SetTitlePopupItems(V->TitlePopupItems());
}
