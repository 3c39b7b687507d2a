#pragma once
// A picture field shown as a glyph that tells whether it is empty, or as the picture shrunk to the cell.

#include "grid/CellPresenter.h"

class TPictureCellPresenter : public TCellPresenter {
public:
    explicit TPictureCellPresenter(bool ShowContent) : FShowContent(ShowContent) {}
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;

private:
    bool FShowContent;
};
