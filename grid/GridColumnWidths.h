#pragma once
// A grid's column widths: the rules that set them (the default widths, one width for all, the room shared in
// proportion, as wide as the titles or the values, empty columns hidden), the widths and visibility the columns
// had when the grid was loaded, the grid's width the rules last filled, and the column whose width changed last,
// by a rule or by the mouse, for OnColWidthChanged. How the room is shared needs no grid.

#include "grid/IGridColumnWidthsHost.h"
#include "grid/vDBGridTypes.h"

#include <memory>
#include <vector>

// A column as the grid was loaded with it.
struct TColumnStoredProp {
    QString FieldName;
    int Width = 0;
    bool Visible = true;
};
using TColumnStoredProps = std::vector<TColumnStoredProp>;

class TGridColumnWidths {
public:
    explicit TGridColumnWidths(std::unique_ptr<IGridColumnWidthsHost> Host) : FHost(std::move(Host)) {}
    TGridColumnWidths(const TGridColumnWidths&) = delete;
    TGridColumnWidths& operator=(const TGridColumnWidths&) = delete;

    // Sets every column's width by Rule; a column named in FieldsFixedColumnWidth keeps its width.
    void Apply(TColumnWidth Rule, int AdditionalSpace);
    void ApplyOne(TColumnWidth Rule, TColumn* Column, int AdditionalSpace);
    // The width the title of Column needs, with its image and its sort mark, within the allowed widths.
    int LabelWidth(TColumn* Column);
    // W within the allowed column widths.
    int Clamp(int W) const;

    // Remembers the columns as they are now; Restore goes back to them.
    void Store();
    void Restore(bool RestoreVisibility, bool RestorePosition);
    // True when the grid's width is another than at the last call.
    bool Resized(int GridWidth);

    // The grid column whose width changed last; -1 for none.
    int LastChanged() const { return FLastChanged; }
    void SetLastChanged(int GridCol) { FLastChanged = GridCol; }

    // A column as the sharing rules see it.
    struct TShare {
        int Width = 0;
        bool Visible = true;
        bool Fixed = false;
    };
    // The widths cwSameWidth or cwAutoWidth give the columns in Room: the shown columns that are not fixed share
    // what the fixed ones leave, less a line between each two with ColLines; one width for each with
    // cwSameWidth, in proportion to its width with cwAutoWidth. Hidden columns scale alike. With nothing to share
    // or no room left the widths stay.
    static std::vector<int> Shared(TColumnWidth Rule, const std::vector<TShare>& Columns, int Room, bool ColLines);

private:
    // One walk measures every column: the widest value of each.
    void Measure(TColumnWidth Rule, int AdditionalSpace);
    // The text the rules measure for the column in the current record; null for a field without text.
    QString MeasuredText(TColumn* Column) const;
    // The column shows a value in the current record (a text that is not empty, a memo, a picture).
    bool HasValue(TColumn* Column) const;
    void SetWidth(TColumn* Column, int W);

    std::unique_ptr<IGridColumnWidthsHost> FHost;
    TColumnStoredProps FStored;
    int FLastChanged = -1;
    int FGridWidth = 0;
};
