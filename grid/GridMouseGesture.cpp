/*
 * Keeps one press-to-release gesture: Press stores the hit and keys and drops the held button,
 * BeginRelease stops row dragging, and EndRelease clears the held button, the double click and the
 * column move.
 */
#include "grid/GridMouseGesture.h"

void TGridMouseGesture::Press(const TGridHitInfo& Hit, TShiftState Shift)
{
    FDown = Hit;
    FShift = Shift;
    FButtonHeld = false;
}

void TGridMouseGesture::HoldButton(bool Button, bool DragScrolls)
{
    FButtonHeld = Button;
    if (DragScrolls)
        FDragsRows = !Button;
}

TGridHitInfo TGridMouseGesture::Hover(const TGridHitInfo& Hit)
{
    const TGridHitInfo Before = FOver;
    FOver = Hit;
    return Before;
}

void TGridMouseGesture::BeginRelease(bool ColumnMoving)
{
    FDragsRows = false;
    FColumnMoved = ColumnMoving;
}

void TGridMouseGesture::EndRelease()
{
    FButtonHeld = false;
    FDoubleClick = false;
    FColumnMoved = false;
}
