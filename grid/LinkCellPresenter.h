#pragma once
// A field whose text is a link: underlined, in the grid's link colour unless the cell is highlighted.

#include "grid/CellPresenter.h"

class TLinkCellPresenter : public TCellPresenter {
public:
    // The text is the field's own.
    void Draw(const TCellPaintContext&, TRect&, bool&) const override {}
    bool StyleText(const TCellPaintContext& Cell) const override;
    TCellClick Click() const override { return TCellClick::Link; }
    // Chosen by FieldsAsLink.
    static const TCellPresentationKind Kind;
};
