#pragma once
// The grid's hot-tracking: the data row under the mouse, painted in its own colour (none while the colour is
// clNone), and the title button the mouse is over, which lets go when the mouse leaves the grid or enters the
// title line band.

#include "grid/GridHitInfo.h"
#include "grid/IGridHotTrackHost.h"

#include <memory>

class TGridHotTrack {
public:
    explicit TGridHotTrack(std::unique_ptr<IGridHotTrackHost> Host) : FHost(std::move(Host)) {}
    TGridHotTrack(const TGridHotTrack&) = delete;
    TGridHotTrack& operator=(const TGridHotTrack&) = delete;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The row under the mouse; -1 for none. It follows the mouse only while there is a colour to paint it in.
    int Row() const { return FRow; }
    void SetRow(int Row);
    // The raw row ARow is painted in the colour.
    bool IsHotRow(int ARow) const { return FColor != clNone && ARow == FRow; }

    void MouseMoved(const TGridHitInfo& Hit);
    void MouseLeft();
    void InvalidateCell();
    void ResetCell();

private:
    std::unique_ptr<IGridHotTrackHost> FHost;
    TColor FColor = clNone;
    int FRow = -1;
};
