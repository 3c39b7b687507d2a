#pragma once
// What lies under a point of the grid: the cell and the part of it. The grid works it out once per mouse event
// and hands it to what handles the event, so that no handler measures the title's strips or the link's text again.

#include "platform/vcl/Grids.h"

class TColumn;

enum class TGridHitPart {
    Outside,       // beside the cells and the footer
    TitleMarker,   // the cell where the titles meet the fixed column
    MarkerStrip,   // the marker's filter strip: clears every filter
    Title,         // a title's caption: the button that sorts
    TitleLineBand, // the title line band above the captions: no button
    FilterStrip,   // a title's filter strip: opens the filter bar
    Funnel,        // a title's funnel button
    GroupButton,   // the collapse button of a group's master title
    FixedColumn,   // the fixed column beside a data row
    DataCell,
    Link,          // the text (or data image) of a link cell
    Footer,        // the footer strip; Cell.X is the footer cell's column, -1 beside them
};

struct TGridHitInfo {
    // The raw grid cell; {-1, -1} outside, Y = -2 over the footer.
    TGridCoord Cell {-1, -1};
    TPoint Point {0, 0};
    TGridHitPart Part = TGridHitPart::Outside;
    // The cell's rectangle; empty over the footer and outside.
    TRect Rect;
    // The column of a title, a data cell or a footer cell; nullptr for the others.
    TColumn* Column = nullptr;

    bool IsMarker() const { return Part == TGridHitPart::TitleMarker || Part == TGridHitPart::MarkerStrip; }
    bool IsTitle() const
    {
        return Part == TGridHitPart::Title || Part == TGridHitPart::TitleLineBand || Part == TGridHitPart::FilterStrip
            || Part == TGridHitPart::Funnel || Part == TGridHitPart::GroupButton;
    }
    bool IsFixedColumn() const { return Part == TGridHitPart::FixedColumn; }
    bool IsData() const { return Part == TGridHitPart::DataCell || Part == TGridHitPart::Link; }
    bool IsFooter() const { return Part == TGridHitPart::Footer; }
    // A part of a title that acts when released on it, never as the title's button.
    bool ActsOnRelease() const
    {
        return Part == TGridHitPart::MarkerStrip || Part == TGridHitPart::TitleLineBand
            || Part == TGridHitPart::FilterStrip || Part == TGridHitPart::Funnel || Part == TGridHitPart::GroupButton;
    }
};
