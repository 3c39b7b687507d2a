#pragma once
// A memo (or a long text) shown as a glyph that tells whether it is empty, or as its text.

#include "grid/CellPresenter.h"

class TMemoCellPresenter : public TCellPresenter {
public:
    explicit TMemoCellPresenter(bool ShowContent) : FShowContent(ShowContent) {}
    // The text on one line has its lines joined by " | " and is cut with "..." to the cell less 4 pixels; on more
    // lines it keeps its line breaks.
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;

private:
    bool FShowContent;
};
