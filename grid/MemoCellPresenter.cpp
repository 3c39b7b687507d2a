/*
 * Picks the memo presentation while the grid shows memos, for a memo field or an over-long wide
 * text, and draws it as a glyph that tells whether it is empty, or as its text. Its text, for
 * hints and copying, is always the field's whole text.
 */
#include "grid/MemoCellPresenter.h"

#include "controls/vdbtool.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    // With memos off (obtNone) this presentation is never chosen, even for a memo field.
    if (C.Options.Memo == obtNone || !TMemoCellPresenter::IsMemoCell(C.Field, C.Options, false))
        return nullptr;
    return std::make_unique<TMemoCellPresenter>(C.Options.Memo == obtContent);
}

} // namespace

const TCellPresentationKind TMemoCellPresenter::Kind {nullptr, Choose, true};

bool TMemoCellPresenter::IsMemoCell(const TField* F, const TPresentationOptions& Options, bool IncludeStrings)
{
    if (!F)
        return false;
    if (Options.Memo != obtNone && IsMemoField(F))
        return true;
    // IncludeStrings picks the class tested: TStringField for the long-text presentation,
    // TWideStringField otherwise.
    const bool StringField = IncludeStrings ? dynamic_cast<const TStringField*>(F) != nullptr
                                            : dynamic_cast<const TWideStringField*>(F) != nullptr;
    // A memo size of 0 or less turns the length test off; with a memo size of 100, a field of size
    // 120 counts as a memo.
    return StringField && Options.TextAsMemoSize > 0 && F->Size() > Options.TextAsMemoSize;
}

void TMemoCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    // The presenter draws the whole cell, so the grid draws no text of its own.
    DefaultText = false;
    const TRect& R = Cell.Rect;
    QString Text = Cell.Field->AsString();
    if (!FShowContent) {
        // The glyph's index depends only on whether the text is empty and on the look style.
        Cell.DrawCellGlyph(R, GlobalGlyphs.MemoIndex(Text.isEmpty(), Cell.GlyphLookStyle));
        return;
    }
    if (Cell.RowLines == 1) {
        Text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
        // Cut only when it does not fit as it is.
        Text = Cell.ElidedText(Text, R.Right - R.Left - 4);
    }
    Cell.Canvas->Brush()->SetStyle(bsClear);
    Cell.DrawColumnText(R, Text, Cell.RowLines >= 2);
}

bool TMemoCellPresenter::TextOf(const TField* F, QString& Text) const
{
    Text = F->AsString();
    return true;
}
