// The grid's face of its footer: the aggregates, their tags and the footer grid are TGridFooter's work, which sees
// the grid through its host; the grid finds the title a popup is asked for and tells the footer when it scrolled
// sideways.
#include "grid/vDBGrid_State.h"

#include "grid/GridFooter.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractScrollArea>
#include <typeinfo>

class TvDBGrid::TFooterHost : public IGridFooterHost {
public:
    explicit TFooterHost(TvDBGrid& Grid) : FGrid(Grid) {}
    TComponent* Control() const override { return &FGrid; }
    QWidget* View() const override { return FGrid.Viewport(); }
    TDBGridColumns* Columns() const override { return FGrid.Columns(); }
    TDataSet* DataSet() const override { return FGrid.IsActive() ? FGrid.GridDataSet() : nullptr; }
    TFooterRow* FooterRow() const override { return FGrid.FState->FFooterRow.get(); }
    TFixedColText* FixedColText() const override { return FGrid.FState->FFixedColText.get(); }
    TStrings* TitlePopupItems() const override { return FGrid.FState->FTitlePopupItems.get(); }
    bool TitlePopup() const override { return FGrid.FState->FOptionsEx2->FixedCell()->TitlePopup(); }
    bool TitlePopupDistinctValues() const override
    {
        return FGrid.FState->FOptionsEx2->FixedCell()->TitlePopupDistinctValues();
    }
    TCellPaintContext PaintContext() const override { return FGrid.PaintContext(); }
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
        return [this] { return FGrid.IsRowSelected(true, 0); };
    }
    std::function<void(TSummaryResults&)> AggregatesSupplier() const override
    {
        if (!FGrid.OnRecalculateSummaryResult)
            return {};
        return [this](TSummaryResults& SR) { FGrid.OnRecalculateSummaryResult(&FGrid, SR.Field, SR); };
    }
    TGridAggregates::TTagTextHook TagText(bool ForFooter) const override
    {
        if (!FGrid.OnGetSummaryResult)
            return {};
        return [this, ForFooter](TField* F, const TSummaryResults& SR, const QString& Tag, QString& Text) {
            FGrid.OnGetSummaryResult(&FGrid, F, SR, Tag, ForFooter, Text);
        };
    }
    std::optional<QString> Mask(TField* Field) const override { return FGrid.ValueMask(Field); }
    void Scan(const std::function<void()>& Walk) override { FGrid.AnnouncedScan(srAggregates, Walk); }
    bool DrawFooterRow(const TRect& Strip, QString& SimpleText) override
    {
        bool DefaultDrawing = true;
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
        FGrid.DrawCellBackground(R, FGrid.FixedColor(), gdFixed, RawCol, -2);
    }
    void RepaintFooter() override { FGrid.PaintFooter(); }
    void FillDefaultTitlePopupItems() override { FGrid.FillDefaultTitlePopupItems(); }
    void SetLeftCol(int Col) override { FGrid.SetLeftCol(Col); }
    void ShowHorzScrollBar(bool Show) override { FGrid.SetHorzScrollBar(Show); }
    void LockColumnSizing() override { FGrid.SetOptions(FGrid.Options() & ~TDBGridOptions(dgColumnResize)); }

private:
    TvDBGrid& FGrid;
};

std::unique_ptr<IGridFooterHost> TvDBGrid::FooterHost()
{
    return std::make_unique<TFooterHost>(*this);
}

// ---- the aggregates

void TvDBGrid::RecalculateSummaryResults(bool UseCalculatedSummaryForPopup)
{
    FState->FFooter->Recalculate(UseCalculatedSummaryForPopup);
}

TSummaryResults TvDBGrid::SummaryResults(const TField* Fld, bool Recalculate)
{
    if (Recalculate)
        RecalculateSummaryResults(false);
    return FState->FFooter->Aggregates().Of(Fld);
}

TSummaryResults TvDBGrid::SummaryResults(const TColumn* Column, bool Recalculate)
{
    return SummaryResults(Column ? Column->Field() : nullptr, Recalculate);
}

QString TvDBGrid::FooterTagsReplaced(TField* Field, const QString& Mask)
{
    return FState->FFooter->TagsReplaced(Field, Mask);
}

// ---- the title popup

void TvDBGrid::DoContextPopup(const TPoint& MousePos, bool& Handled)
{
    const TGridCoord Cell = MouseCoord(MousePos.X, MousePos.Y);
    if (TitleRowIndex() < 0 || Cell.Y != TitleRowIndex() || Cell.X < 0) {
        TDBGrid::DoContextPopup(MousePos, Handled);
        return;
    }
    const QPoint At = Viewport()->mapToGlobal(ToQPoint(MousePos));
    const int DataCol = RawToDataColumn(Cell.X);
    if (DataCol >= 0 && DataCol < Columns()->Count())
        FState->FFooter->PopupTitle(DataCol, At);
    else if (FState->FTitleExPopupMenu) {
        FState->FTitleExPopupMenu->SetPopupComponent(this);
        FState->FTitleExPopupMenu->Popup(At.x(), At.y());
    }
    Handled = true;
    TDBGrid::DoContextPopup(MousePos, Handled);
}

// ---- scrolling and the footer grid

void TvDBGrid::SetLeftCol(int ALeftCol)
{
    TDBGrid::SetLeftCol(ALeftCol);
}

int TvDBGrid::GetFieldNameColumnIndex(const QString& FieldName) const
{
    for (int i = 0; i < Columns()->Count(); ++i)
        if (AnsiSameText(Columns()->Items(i)->FieldName(), FieldName))
            return i;
    return -1;
}

void TvDBGrid::TopLeftChanged()
{
    TDBGrid::TopLeftChanged();
    UpdateFilterBarPos();
    PaintFooter();
    FState->FTitleLineText->PosRight = 0;
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
    FState->FFooter->TopLeftChanged();
}

void TvDBGrid::SetFooterDBGrid(TvDBGrid* FooterDBGrid, const QString& FooterFieldPrefix, bool ShowHSBarMaster,
                               bool ShowHSBarFooter)
{
    TGridFooter* Theirs = FooterDBGrid ? FooterDBGrid->FState->FFooter.get() : nullptr;
    FState->FFooter->SetFooterGrid(Theirs, FooterFieldPrefix, ShowHSBarMaster, ShowHSBarFooter);
}

TvDBGrid* TvDBGrid::FooterDBGrid() const
{
    const TGridFooter* Footer = FState->FFooter->FooterGrid();
    return Footer ? qobject_cast<TvDBGrid*>(Footer->Control()) : nullptr;
}
