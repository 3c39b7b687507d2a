#include "grid/MemoCellPresenter.h"

#include "grid/vDBGrid.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    const TOptionsBlobType Memo = C.Grid.OptionsEx2()->Editors()->Memo();
    if (Memo == obtNone || !C.Grid.IsMemoCell(C.Field, false))
        return nullptr;
    return std::make_unique<TMemoCellPresenter>(Memo == obtContent);
}

} // namespace

const TCellPresentationKind TMemoCellPresenter::Kind {nullptr, Choose, true};

void TMemoCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    DefaultText = false;
    const TRect& R = Cell.Rect;
    QString Text = Cell.Field->AsString();
    if (!FShowContent) {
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
