/*
 * Keeps the hot row and the hot title cell through the host: a row change repaints the old row and
 * the new one, and leaving the grid repaints the hot cell before clearing it.
 */
#include "grid/GridHotTrack.h"

void TGridHotTrack::SetColor(TColor Value)
{
    FColor = Value;
    FHost->RepaintAll();
}

void TGridHotTrack::SetRow(int Row)
{
    if (FHost->Designing() || FColor == clNone || Row == FRow)
        return;
    if (FRow >= 0)
        FHost->RepaintRow(FRow);
    FRow = Row;
    // Only data rows are repainted; -1 (none) and -2 (footer) are only recorded.
    if (Row > FHost->TitleRow())
        FHost->RepaintRow(Row);
}

void TGridHotTrack::MouseMoved(const TGridHitInfo& Hit)
{
    if (FHost->Designing())
        return;
    // Inside the title line band a title is no button.
    if (FHost->MouseIdle() && Hit.Part == TGridHitPart::TitleLineBand && FHost->HotCell() == Hit.Cell)
        ResetCell();
    SetRow(Hit.Cell.Y);
}

void TGridHotTrack::MouseLeft()
{
    SetRow(-1);
    // Repainting must come first, since after ResetCell the hot cell is {-1, -1} and nothing would
    // be repainted.
    InvalidateCell();
    ResetCell();
}

void TGridHotTrack::InvalidateCell()
{
    const TGridCoord C = FHost->HotCell();
    if (C.X >= 0 || C.Y >= 0)
        FHost->RepaintCell(C);
}

void TGridHotTrack::ResetCell()
{
    FHost->SetHotCell({-1, -1});
}
