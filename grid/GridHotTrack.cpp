#include "grid/GridHotTrack.h"

#include "base/vtool.h"
#include "grid/vDBGrid.h"

bool TGridHotTrack::Designing() const
{
    return FGrid.ComponentState() & csDesigning;
}

void TGridHotTrack::SetColor(TColor Value)
{
    FColor = Value;
    FGrid.Invalidate();
}

void TGridHotTrack::SetRow(int Row)
{
    if (Designing() || FColor == clNone || Row == FRow)
        return;
    if (FRow >= 0)
        FGrid.InvalidateRow(FRow);
    FRow = Row;
    if (Row > FGrid.TitleRowIndex())
        FGrid.InvalidateRow(Row);
}

void TGridHotTrack::MouseMoved(const TGridHitInfo& Hit)
{
    if (Designing())
        return;
    // Inside the title line band a title is no button.
    if (FGrid.GridState() == gsNormal && Hit.Part == TGridHitPart::TitleLineBand
        && GetHotTrackCoord(&FGrid) == Hit.Cell)
        ResetCell();
    SetRow(Hit.Cell.Y);
}

void TGridHotTrack::MouseLeft()
{
    SetRow(-1);
    InvalidateCell();
    ResetCell();
}

void TGridHotTrack::InvalidateCell()
{
    const TGridCoord C = GetHotTrackCoord(&FGrid);
    if (C.X >= 0 || C.Y >= 0)
        FGrid.InvalidateCell(C.X, C.Y);
}

void TGridHotTrack::ResetCell()
{
    SetHotTrackCoord(&FGrid, -1, -1);
}
