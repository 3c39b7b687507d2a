#pragma once
// A long text shown as its text, which the memo dialog edits too: a double click opens it, and Enter while the grid
// shows memos as glyphs. A memo the grid draws as a memo is the memo presentation's.

#include "grid/CellPresenter.h"

class TLongTextCellPresenter : public TCellPresenter {
public:
    explicit TLongTextCellPresenter(bool MemoGlyphs) : FMemoGlyphs(MemoGlyphs) {}
    // The text is the field's own.
    void Draw(const TCellPaintContext&, TRect&, bool&) const override {}
    std::optional<TCellEditor> Editor() const override
    {
        return FMemoGlyphs ? TCellEditor::MemoDialog : TCellEditor::MemoText;
    }
    // Chosen by the grid's memo and long-text options, for a long text of any kind and for a memo they do not draw;
    // after every other presentation, whose editor comes first.
    static const TCellPresentationKind Kind;

private:
    bool FMemoGlyphs;
};
