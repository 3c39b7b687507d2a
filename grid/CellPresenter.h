#pragma once
// How one kind of data cell of the library grid shows its field.

#include "grid/CellPaintContext.h"

// The grid picks the presenters of each column once per layout and asks them, in their order, for every cell of it.
class TCellPresenter {
public:
    virtual ~TCellPresenter() = default;
    TCellPresenter() = default;
    TCellPresenter(const TCellPresenter&) = delete;
    TCellPresenter& operator=(const TCellPresenter&) = delete;

    // Draws the content of the cell Cell.Rect through Cell.Canvas. Content is where the field's text goes and may
    // lose room to the presenter; clearing DefaultText keeps the field's text from being written.
    virtual void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const = 0;
    // Styles the canvas font of the cell before it is filled; true when the text colour is the presenter's own,
    // which no read-only colour overrides.
    virtual bool StyleText(const TCellPaintContext&) const { return false; }
    // The text written for the field when the default text is written; false leaves it the field's display text.
    virtual bool DefaultTextOf(const TField*, QString&) const { return false; }
};
