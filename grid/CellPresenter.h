#pragma once
// How one kind of data cell of the library grid shows its field, and what it is for every other use of the cell:
// its text, its hint, its size, a click on it and its editor.

#include "grid/CellPaintContext.h"

#include <memory>
#include <optional>

class TvDBGrid;

// What a click on a data cell does beside selecting it.
enum class TCellClick { None, Toggle, Link };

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
    // The text the cell stands for, which the default text writes and copying, hints, the width rules and the typed
    // search take; false leaves it to the presenters after it, and in the end to the field.
    virtual bool TextOf(const TField*, QString&) const { return false; }
    // The hint of the cell when it is another than its text.
    virtual bool HintOf(const TField*, QString&) const { return false; }
    // True when the hint shows whatever room the cell has.
    virtual bool HintAlways() const { return false; }
    // Whether the width rules size the cell by its text; nullopt leaves it to the field, whose text counts when it
    // is a simple field.
    virtual std::optional<bool> SizedByText() const { return std::nullopt; }
    virtual TCellClick Click() const { return TCellClick::None; }
    // False when the cell's editor never opens.
    virtual bool Editable() const { return true; }
    // True when the field's value never leaves the grid: the presenter's text (TextOf) stands for it wherever
    // something must show, and no total, list or image is made of the value.
    virtual bool Hides() const { return false; }
};

// What a presentation is chosen by: the grid's lists and options, and the column's field.
struct TPresentationChoice {
    const TvDBGrid& Grid;
    TField* Field;
};

// A kind of presentation, as the grid's table of presentations lists it (CellPresenters.cpp).
struct TCellPresentationKind {
    // The name of the per-field list that chooses it (a published list is the grid's property of that name);
    // nullptr for none. The grid makes the list and chooses its
    // columns' presenters anew whenever it changes.
    const char* ListName;
    // The presenter for the choice's field; nullptr when the field is not shown so.
    std::unique_ptr<TCellPresenter> (*Choose)(const TPresentationChoice& Choice);
    // A chosen presenter shows the field alone: no presentation after it is asked.
    bool Alone;
};
