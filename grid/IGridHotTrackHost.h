#pragma once
// What the hot-tracking (GridHotTrack.h) sees of its grid, and what it asks the grid to do: repaint a row or a cell,
// and let go of the title button under the mouse.

#include "platform/vcl/Grids.h"

class IGridHotTrackHost {
public:
    virtual ~IGridHotTrackHost() = default;

    // ---- the view
    virtual bool Designing() const = 0;
    // No column or row is being sized or moved.
    virtual bool MouseIdle() const = 0;
    // The raw row of the titles; -1 without titles.
    virtual int TitleRow() const = 0;
    // The title cell that shows as a button under the mouse; {-1, -1} for none.
    virtual TGridCoord HotCell() const = 0;

    // ---- what it asks
    virtual void SetHotCell(const TGridCoord& Cell) = 0;
    virtual void RepaintAll() = 0;
    virtual void RepaintRow(int Row) = 0;
    virtual void RepaintCell(const TGridCoord& Cell) = 0;
};
