#pragma once
// A field that holds a colour name: a square of that colour left of its text.

#include "grid/CellPresenter.h"

class TColorCellPresenter : public TCellPresenter {
public:
    // The text starts right of the square's place, also when the name is no colour.
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    // Chosen by FieldsAsColor.
    static const TCellPresentationKind Kind;
    // Edited by choosing from the colour list.
    std::optional<TCellEditor> Editor() const override { return TCellEditor::ColorList; }
};
