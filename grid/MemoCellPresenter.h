#pragma once
// A memo (or a long text) shown as a glyph that tells whether it is empty, or as its text; either way it stands
// for its whole text, which its hint shows.

#include "grid/CellPresenter.h"

class TMemoCellPresenter : public TCellPresenter {
public:
    explicit TMemoCellPresenter(bool ShowContent) : FShowContent(ShowContent) {}
    // The text on one line has its lines joined by " | " and is cut with "..." to the cell less 4 pixels; on more
    // lines it keeps its line breaks.
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    bool TextOf(const TField* F, QString& Text) const override;
    bool HintAlways() const override { return true; }
    // Shown as its text it is as wide as that; a glyph leaves its width to the field.
    std::optional<bool> SizedByText() const override { return FShowContent ? std::optional(true) : std::nullopt; }
    // Only its text is edited in the cell; a glyph is edited in the memo dialog, and a double click on the text
    // opens the dialog too.
    bool Editable() const override { return FShowContent; }
    std::optional<TCellEditor> Editor() const override
    {
        return FShowContent ? TCellEditor::MemoText : TCellEditor::MemoDialog;
    }
    // Chosen by the grid's memo and long-text options; alone.
    static const TCellPresentationKind Kind;
    // F holds a memo, or a text longer than the options' memo size (a wide text, with IncludeStrings any text).
    static bool IsMemoCell(const TField* F, const TPresentationOptions& Options, bool IncludeStrings);

private:
    bool FShowContent;
};
