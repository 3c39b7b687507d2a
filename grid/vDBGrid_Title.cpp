// The content of the title row: the column's caption and, on a sorted column, the mark of its direction. The
// frame of the cell (background, lines, the end event) is the common cell painting's.
#include "grid/vDBGrid.h"

#include "base/vpictool.h"

void TvDBGrid::DrawTitleCellContent(const TRect& R, const TRect&, int, TColumn* Column, TGridDrawState State,
                                    bool& InGroup)
{
    InGroup = false;
    if (!Column)
        return;
    TCanvas* C = Canvas();
    TRect T = TitleCaptionRect(R);
    if (State & gdPressed)
        OffsetRect(T, 1, 1);
    if (const int Pos = PosInSortField(Column->FieldName()); Pos > 0) {
        const int Index = GlobalGlyphs.SortIndex(GetSortDirection(Column->FieldName()));
        if (const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(Index, FScaleRatio, FCustomGlyphs)) {
            const TRect Mark = Rect(T.Right - Glyph->Width() - 2, T.Top, T.Right - 2, T.Bottom);
            DrawBitmap(C, Mark, Glyph);
            T.Right = Mark.Left;
        }
    }
    C->SetFont(Column->Title()->Font());
    C->Brush()->SetStyle(bsClear);
    DrawTextInRect(Rect(T.Left + 2, T.Top, T.Right - 2, T.Bottom), Column->Title()->Caption(),
                   DrawTextFlags(Column->Title()->Alignment(), taVerticalCenter, FTitleLines == 1) | DT_END_ELLIPSIS,
                   taVerticalCenter, QString());
    C->Brush()->SetStyle(bsSolid);
}
