#pragma once
// One mouse gesture over the grid, from the press to the release: what was pressed and with which keys, whether a
// button (a title, the title marker, the fixed column) is held down, whether a drag scrolls the rows, whether a
// column was moved or the press was a double click; and what lies under the mouse now.

#include "grid/GridHitInfo.h"

#include "platform/vcl/Controls.h"

class TGridMouseGesture {
public:
    // A press on Hit with Shift held; no button is held down yet.
    void Press(const TGridHitInfo& Hit, TShiftState Shift);
    // The press holds a button down (Button) or, where a drag scrolls the rows (DragScrolls), drags the rows.
    void HoldButton(bool Button, bool DragScrolls);
    // The mouse is over Hit now; returns where it was before.
    TGridHitInfo Hover(const TGridHitInfo& Hit);
    // The press turned into a double click: its release acts on nothing.
    void DoubleClicked() { FDoubleClick = true; }
    void ColumnMoved() { FColumnMoved = true; }
    // The release begins; ColumnMoving: a column is being dragged, so that no title's button acts.
    void BeginRelease(bool ColumnMoving);
    void EndRelease();

    const TGridHitInfo& Down() const { return FDown; }
    const TGridHitInfo& Over() const { return FOver; }
    TShiftState Shift() const { return FShift; }
    bool ButtonHeld() const { return FButtonHeld; }
    bool DragsRows() const { return FDragsRows; }
    // A release on Up clicks what was pressed: the same cell, and not the end of a double click.
    bool Clicks(const TGridHitInfo& Up) const { return !FDoubleClick && Up.Cell == FDown.Cell; }
    // A title's button pressed and released without a column moved in between.
    bool ClicksTitleButton() const { return FButtonHeld && !FColumnMoved; }

private:
    TGridHitInfo FDown;
    TGridHitInfo FOver;
    TShiftState FShift = 0;
    bool FButtonHeld = false;
    bool FDragsRows = false;
    bool FDoubleClick = false;
    bool FColumnMoved = false;
};
