// The grid's hosts of its features: what each feature sees of the grid and asks of it (grid/IGrid<Feature>Host.h),
// together; each is handed to its feature when the grid's state is made (vDBGrid_State.h).
#include "grid/vDBGrid_State.h"

#include "base/vtool.h"
#include "grid/CellPresenters.h"

#include <limits>
#include <typeinfo>

// The reads of the grid's view (IGridView.h), written once for every host that shows it.
template <class THost>
class TvDBGrid::TState::TViewOf : public THost {
public:
    // Holds a reference, not ownership. A host must not outlive its grid.
    explicit TViewOf(TvDBGrid& Grid) : FGrid(Grid) {}
    TDBGridColumns* Columns() const override { return FGrid.Columns(); }
    TDataSet* DataSet() const override { return FGrid.GridDataSet(); }
    bool Active() const override { return FGrid.IsActive(); }
    TColumn* SelectedColumn() const override { return FGrid.SelectedColumn(); }
    const TColumnPresentation& Presentation(TColumn* Column) const override
    {
        return FGrid.ColumnPresentation(Column);
    }

protected:
    // ScanDataset for a host whose walk wants nothing but each record in turn.
    void Walk(int Reason, bool FromFirst, int Limit, const std::function<void()>& Record) const
    {
        // Drops ScanDataset's three arguments and passes no object. Reason tells the grid which
        // feature is scanning.
        FGrid.ScanDataset(nullptr, Reason, [&](TObject*, TDataSet*, int) { Record(); }, FromFirst, Limit);
    }

    TvDBGrid& FGrid;
};

class TvDBGrid::TState::THotTrackHost : public IGridHotTrackHost {
public:
    // Needs none of the view reads, so it derives straight from its interface.
    explicit THotTrackHost(TvDBGrid& Grid) : FGrid(Grid) {}
    bool Designing() const override { return FGrid.ComponentState() & csDesigning; }
    // gsNormal means no sizing, moving or other mouse operation is under way.
    bool MouseIdle() const override { return FGrid.GridState() == gsNormal; }
    int TitleRow() const override { return FGrid.TitleRowIndex(); }
    TGridCoord HotCell() const override { return GetHotTrackCoord(&FGrid); }
    void SetHotCell(const TGridCoord& Cell) override { AssignHotTrackCoord(&FGrid, Cell); }
    void RepaintAll() override { FGrid.Invalidate(); }
    void RepaintRow(int Row) override { FGrid.InvalidateRow(Row); }
    void RepaintCell(const TGridCoord& Cell) override { FGrid.InvalidateCell(Cell.X, Cell.Y); }

private:
    TvDBGrid& FGrid;
};

std::unique_ptr<IGridHotTrackHost> TvDBGrid::TState::HotTrackHost(TvDBGrid& Grid)
{
    return std::make_unique<THotTrackHost>(Grid);
}

class TvDBGrid::TState::TClipboardHost : public TViewOf<IGridClipboardHost> {
public:
    using TViewOf::TViewOf;
    int SelectedIndex() const override { return FGrid.SelectedIndex(); }
    bool Editing() const override { return FGrid.DataLink()->Editing(); }
    QString CellText(TColumn* Column) const override { return FGrid.CellText(Column); }
    QString TitleText(TColumn* Column) const override { return FGrid.GetTitleText(Column); }
    bool PastesMultipleCells() const override
    {
        return FGrid.FState->FOptionsEx2->Editors()->AllowPasteMultipleCells();
    }
    bool SelectedCellToggles() const override { return FGrid.SelectedCellClicks(TCellClick::Toggle); }
    void ScanRecords(bool AllRecords, const std::function<void()>& Line) override
    {
        // AllRecords is passed as FromFirst. The limit is one below the int maximum, so only the
        // dataset's end stops the walk.
        Walk(srClipboard, AllRecords, std::numeric_limits<int>::max() - 1, Line);
    }
    void SetSelectedIndex(int Index) override { FGrid.SetSelectedIndex(Index); }
    bool EditSelected() override { return FGrid.CanModifySelectedField(); }
    void ShowEditor() override { FGrid.ShowEditor(); }
    void ClearToggle() override { FGrid.ChangeBooleanValue(true); }
    void Repaint() override { FGrid.Invalidate(); }
};

std::unique_ptr<IGridClipboardHost> TvDBGrid::TState::ClipboardHost(TvDBGrid& Grid)
{
    return std::make_unique<TClipboardHost>(Grid);
}

class TvDBGrid::TState::TFilterBarHost : public TViewOf<IGridFilterBarHost> {
public:
    using TViewOf::TViewOf;
    const TOptionsFilters& FilterOptions() const override { return *FGrid.FState->FOptionsEx2->Filters(); }
    TField* ColumnField(int Idx) const override { return FGrid.GridColumnField(Idx); }
    bool CanFilterColumn(int Idx) const override { return FGrid.CanFilterColumn(Idx, false); }
    bool TitlesShown() const override { return FGrid.TitleRowIndex() >= 0; }
    TRect TitleCellRect(int Idx) const override
    {
        return FGrid.CellRect(FGrid.DataToRawColumn(Idx), FGrid.TitleRowIndex());
    }
    int TitleLineHeight() const override { return FGrid.FState->FTitleLineText->SumHeight; }
    TRect ClientToParentRect(const TRect& R) const override { return FGrid.ClientToParentRect(R); }
    int ScaledValue(int Value) const override { return FGrid.ScaledValue(Value); }
    TGridQuery& Query() override { return FGrid.FState->FQuery; }
    const TGridQuery& Query() const override { return FGrid.FState->FQuery; }

    // True means the application was asked, whether or not it filled Items. False leaves the list
    // to the caller. F must not be null when the event is assigned.
    bool ApplicationFilterList(TField* F, TStrings* Items) override
    {
        if (!FGrid.OnLoadFilterList)
            return false;
        FGrid.OnLoadFilterList(&FGrid, FGrid.GridDataSet(), F->FieldName(), Items);
        return true;
    }
    void ScanRecords(const std::function<void()>& Record) override
    {
        // The walk itself does nothing on a closed dataset.
        if (!FGrid.GridDesigning())
            Walk(srPickLists, true, std::numeric_limits<int>::max() - 1, Record);
    }
    bool ApplyCondition(TField* F, const TGridCondition& Condition, const QString& Typed) override;
    void ResetFilters() override { FGrid.SetFilterForField(nullptr, QString(), true, true, true); }
    void FocusGrid() override { FGrid.SetFocus(); }
    void RepaintTitles() override { FGrid.Invalidate(); }
};

bool TvDBGrid::TState::TFilterBarHost::ApplyCondition(TField* F, const TGridCondition& Condition, const QString& Typed)
{
    // Without the event, the grid sets the condition for the field itself.
    if (!FGrid.OnSetColumnFilter)
        return FGrid.SetConditionForField(F, Condition, Typed, true, true, false);
    // Starts as true, and the application may set it to false to refuse the filter. In that case
    // the marks and the notification are skipped.
    bool Result = true;
    // The application receives the condition only as text, and it receives no stream.
    FGrid.OnSetColumnFilter(&FGrid, FGrid.GridDataSet(), F, Condition.Text(), Typed, nullptr, Result);
    // The application set the dataset's filter itself: the marks, the footer and the event follow it.
    if (Result) {
        FGrid.FState->FQuery.SetTyped(F->FieldName(), Typed);
        FGrid.FilterChangedNotification();
    }
    return Result;
}

std::unique_ptr<IGridFilterBarHost> TvDBGrid::TState::FilterBarHost(TvDBGrid& Grid)
{
    return std::make_unique<TFilterBarHost>(Grid);
}

class TvDBGrid::TState::TFooterHost : public TViewOf<IGridFooterHost> {
public:
    using TViewOf::TViewOf;
    // FooterDBGrid reads this back with qobject_cast to find the grid behind a footer.
    TComponent* Control() const override { return &FGrid; }
    QWidget* View() const override { return FGrid.Viewport(); }
    TFooterRow* FooterRow() const override { return FGrid.FState->FFooterRow.get(); }
    TFixedColText* FixedColText() const override { return FGrid.FState->FFixedColText.get(); }
    TStrings* TitlePopupItems() const override { return FGrid.FState->FTitlePopupItems.get(); }
    bool TitlePopup() const override { return FGrid.FState->FOptionsEx2->FixedCell()->TitlePopup(); }
    bool TitlePopupDistinctValues() const override
    {
        return FGrid.FState->FOptionsEx2->FixedCell()->TitlePopupDistinctValues();
    }
    TCellPaintContext PaintContext() const override { return FGrid.FState->PaintContext(); }
    bool Showing() const override { return FGrid.Visible(); }
    TColor Color() const override { return FGrid.Color(); }
    bool Classic() const override { return FGrid.DrawingStyle() == gdsClassic; }
    int ColCount() const override { return FGrid.ColCount(); }
    int IndicatorCol() const override { return FGrid.IndicatorColIndex(); }
    int DataColumn(int RawCol) const override { return FGrid.RawToDataColumn(RawCol); }
    int LeftCol() const override { return FGrid.LeftCol(); }
    TGridAggregates::TPickedTest PickedTest() const override
    {
        // The library's grid picks the records of SelectedRows: with none there, no record needs asking. A grid
        // derived from it may pick its own way, so it is asked for each record.
        if (typeid(FGrid) == typeid(TvDBGrid) && FGrid.SelectedRows()->Count() == 0)
            return {};
        // Captures the host, so the test must not be called after the host is gone.
        return [this] { return FGrid.IsRowSelected(true, 0); };
    }
    std::function<void(TSummaryResults&)> AggregatesSupplier() const override
    {
        // An empty function tells the footer that the application has no aggregates of its own.
        if (!FGrid.OnRecalculateSummaryResult)
            return {};
        return [this](TSummaryResults& SR) { FGrid.OnRecalculateSummaryResult(&FGrid, SR.Field, SR); };
    }
    TGridAggregates::TTagTextHook TagText(bool ForFooter) const override
    {
        if (!FGrid.OnGetSummaryResult)
            return {};
        // ForFooter is captured, so the event can tell footer tags from other uses of the same
        // tags.
        return [this, ForFooter](TField* F, const TSummaryResults& SR, const QString& Tag, QString& Text) {
            FGrid.OnGetSummaryResult(&FGrid, F, SR, Tag, ForFooter, Text);
        };
    }
    std::optional<QString> Mask(TField* Field) const override { return FGrid.ValueMask(Field); }
    // The scan is announced with its reason, as in the search host.
    void Scan(const std::function<void()>& Walk) override { FGrid.AnnouncedScan(srAggregates, Walk); }
    bool DrawFooterRow(const TRect& Strip, QString& SimpleText) override
    {
        bool DefaultDrawing = true;
        // Mirrors DrawFooter. The event may rewrite SimpleText or take over the drawing by
        // clearing DefaultDrawing.
        if (FGrid.OnDrawFooterRow)
            FGrid.OnDrawFooterRow(&FGrid, Strip, SimpleText, DefaultDrawing);
        return DefaultDrawing;
    }
    bool DrawFooterCell(const TRect& Cell, int DataCol, TField* Field, QString& Text) override
    {
        bool DefaultDrawing = true;
        if (FGrid.OnDrawFooterCell)
            FGrid.OnDrawFooterCell(&FGrid, Cell, DataCol, Field, Text, DefaultDrawing);
        return DefaultDrawing;
    }
    void DrawFixedBackground(const TRect& R, int RawCol) override
    {
        // Row -2 and gdFixed, as in DrawFooterBackgrounds, paint the fixed look.
        FGrid.DrawCellBackground(R, FGrid.FixedColor(), gdFixed, RawCol, -2);
    }
    void RepaintFooter() override { FGrid.PaintFooter(); }
    void FillDefaultTitlePopupItems() override { FGrid.FState->FillDefaultTitlePopupItems(); }
    void SetLeftCol(int Col) override { FGrid.SetLeftCol(Col); }
    void ShowHorzScrollBar(bool Show) override { FGrid.SetHorzScrollBar(Show); }
    // Only dgColumnResize is cleared. The other options stay as they are.
    void LockColumnSizing() override { FGrid.SetOptions(FGrid.Options() & ~TDBGridOptions(dgColumnResize)); }
};

std::unique_ptr<IGridFooterHost> TvDBGrid::TState::FooterHost(TvDBGrid& Grid)
{
    return std::make_unique<TFooterHost>(Grid);
}

class TvDBGrid::TState::TSearchHost : public TViewOf<IGridIncrementalSearchHost> {
public:
    using TViewOf::TViewOf;
    // Read on every call, so a changed option takes effect at the next keystroke.
    int ResetDelay() const override { return FGrid.FState->FOptionsEx2->Appearance()->LookupResetDelay(); }
    bool OnlyPickListValues() const override { return FGrid.FState->FOptionsEx2->Editors()->OnlyPickListValues(); }
    // Null when hints are off. That is how the search knows there is no place to show its hint.
    QWidget* HintView() const override { return FGrid.ShowHint() ? FGrid.Viewport() : nullptr; }
    TRect SelectedCellRect() const override { return FGrid.CellRect(FGrid.Col(), FGrid.Row()); }
    void Scan(const std::function<void()>& Walk) override { FGrid.AnnouncedScan(srIncrementalSearch, Walk); }
    bool EditSelected() override { return FGrid.CanModifySelectedField(); }
    TInplaceEdit* OpenEditor() override
    {
        // Opens the editor only when it is not already shown. Otherwise the open editor is reused.
        if (!FGrid.EditorMode())
            FGrid.ShowEditor();
        return FGrid.InplaceEditor();
    }
    void TypeIntoCell(const QString& Text) override
    {
        // Silently does nothing on a cell that cannot be modified.
        if (!FGrid.CanEditModify())
            return;
        // Sets both the editor's text and the grid's edit text, so the two agree.
        FGrid.InplaceEditor()->SetText(Text);
        FGrid.SetEditText(FGrid.Col(), FGrid.Row(), Text);
    }
};

std::unique_ptr<IGridIncrementalSearchHost> TvDBGrid::TState::SearchHost(TvDBGrid& Grid)
{
    return std::make_unique<TSearchHost>(Grid);
}

class TvDBGrid::TState::TWidthsHost : public TViewOf<IGridColumnWidthsHost> {
public:
    using TViewOf::TViewOf;
    TCanvas* Canvas() const override { return FGrid.Canvas(); }
    int TextWidth(const QString& Text) const override { return FGrid.CanvasTextWidth(Text); }
    double ScaleRatio() const override { return FGrid.FState->FScaleRatio; }
    // Both bounds are scaled, so they follow the screen ratio as the other pixel sizes do.
    int MinWidth() const override { return FGrid.ScaledValue(Appearance()->ColumnMinWidth()); }
    int MaxWidth() const override { return FGrid.ScaledValue(Appearance()->ColumnMaxWidth()); }
    int MaxRecordsMeasured() const override { return Appearance()->ColumnWidthMaxRecordsSearch(); }
    int TitleLines() const override { return FGrid.FState->FTitleLines; }
    int TitleImageWidth(const QString& FieldName) const override
    {
        int Image = -1;
        // The image index is not used. A title with an image reserves the image list's width plus
        // 4 pixels.
        return FGrid.GetTitleImageIndex(FieldName, Image) ? FGrid.FState->FTitleImageList->Width() + 4 : 0;
    }
    bool FixedWidth(const QString& FieldName) const override { return FGrid.IsFixedColumnWidth(FieldName); }
    int GridWidth() const override { return FGrid.Width(); }
    int ColumnsRoom() const override
    {
        // For example, a width of 500 with a 17-pixel scroll bar leaves 481. The indicator and a
        // single border are subtracted below.
        int Room = FGrid.Width() - FGrid.ScrollBarWidth() - 2;
        const TFixedColText* Fixed = FGrid.FState->FFixedColText.get();
        // Without fixed-column text, the base indicator width is used.
        if (FGrid.Options() & dgIndicator)
            Room -= Fixed ? Fixed->FixedColWidth() : TFixedColText::BaseIndicatorWidth;
        // A 3D single border takes 4 pixels, a flat one 2.
        if (FGrid.BorderStyle() == bsSingle)
            Room -= FGrid.Ctl3D() ? 4 : 2;
        return Room;
    }
    bool ColLines() const override { return FGrid.Options() & dgColLines; }
    int IndicatorOffset() const override { return FGrid.IndicatorOffset(); }
    void ScanRecords(int Limit, const std::function<void()>& Record) override
    {
        // Walks from the first record, and stops after Limit records at most.
        Walk(srColumnWidths, true, Limit, Record);
    }
    void HoldUpdates(bool Hold) override { FGrid.StopUpdate(Hold); }

private:
    // The options are read on every call, not cached, so changes apply at the next measurement.
    const TOptionsAppearance* Appearance() const { return FGrid.FState->FOptionsEx2->Appearance(); }
};

std::unique_ptr<IGridColumnWidthsHost> TvDBGrid::TState::WidthsHost(TvDBGrid& Grid)
{
    return std::make_unique<TWidthsHost>(Grid);
}
