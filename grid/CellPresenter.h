#pragma once
// How one kind of data cell of the library grid shows its field, and what it is for every other use of the cell:
// its text, its hint, its size, a click on it and its editor.

#include "controls/vdbtool.h"
#include "grid/CellPaintContext.h"
#include "grid/FieldLists.h"
#include "grid/vDBGridOptions.h"

#include <memory>
#include <optional>

// What a click on a data cell does beside selecting it.
enum class TCellClick { None, Toggle, Link };

// How a data cell is edited: over its text; masked, the stored text never coming into the editor; by choosing from
// the colour list; in the picture dialog; in the memo dialog, which Enter and a double click open; over its whole
// text, a double click opening the memo dialog.
enum class TCellEditor { Text, Masked, ColorList, PictureDialog, MemoDialog, MemoText };

// What a click on a link cell opens.
struct TCellLink {
    // A link of the program's own kind, which the grid's link event handles.
    bool Own = false;
    // The web or mail address the cell's text makes; empty when it makes none that may be opened.
    QString Address;
};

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
    // The value a toggle writes into F (with Clear the one that clears it); nullopt where a click toggles nothing.
    virtual std::optional<QVariant> Toggled(const TField*, bool /*Clear*/) const { return std::nullopt; }
    // What a click on the link of F opens; nullopt where a click opens nothing.
    virtual std::optional<TCellLink> LinkOf(const TField*) const { return std::nullopt; }
    // False when the cell's editor never opens.
    virtual bool Editable() const { return true; }
    // How the cell is edited; nullopt leaves it to the presenters after it, and in the end to the text.
    virtual std::optional<TCellEditor> Editor() const { return std::nullopt; }
    // True when the field's value never leaves the grid: the presenter's text (TextOf) stands for it wherever
    // something must show, and no total, list or image is made of the value.
    virtual bool Hides() const { return false; }
};

// The grid's options the choice of presenters follows; they change without a new layout.
struct TPresentationOptions {
    bool BoolGlyphs = false;
    TOptionsBlobType Memo = obtNone;
    TOptionsBlobType Graphic = obtNone;
    int TextAsMemoSize = 0;
    bool GroupsActive = false;
    bool operator==(const TPresentationOptions&) const = default;
};

// What a presentation is chosen by: the column's field, the presentation's own per-field list and the grid's options.
struct TPresentationChoice {
    TField* Field;
    // The presentation's list; nullptr for one without a list.
    const TStrings* List;
    const TPresentationOptions& Options;
    // The text a collapsed group's master shows in place of the field's value; empty when it shows its own.
    QString GroupTemplate;
    // What stands for a field whose value the grid hides, where a presenter writes other fields' texts.
    TFieldValueMask Mask;

    // The field has a line in the list, and the value of that line.
    bool Listed() const { return FieldListed(List, Field); }
    QString ListValue() const { return Field ? FieldListValue(List, Field->FieldName()) : QString(); }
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
