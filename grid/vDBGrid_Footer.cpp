// The grid's face of its footer: the aggregates, their tags and the footer grid are TGridFooter's work, which sees
// the grid through its host; the grid finds the title a popup is asked for and tells the footer when it scrolled
// sideways.
#include "grid/vDBGrid_State.h"

#include "grid/GridFooter.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractScrollArea>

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
