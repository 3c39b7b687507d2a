#pragma once
// The palettes a grid paints its themed fixed cells with: the widget's palette with a cell's colour as its button
// and window colour. One is kept for each colour while the widget's palette stays the same, so that the style finds
// the header sections it drew before instead of caching each cell anew under a new palette.

#include "platform/vcl/Graphics.h"

#include <QPalette>
#include <utility>
#include <vector>

class TFixedCellPalettes {
public:
    // Base with Color as its button and window colour.
    const QPalette& For(const QPalette& Base, TColor Color);

private:
    qint64 FBaseKey = 0;
    std::vector<std::pair<TColor, QPalette>> FKept;
};
