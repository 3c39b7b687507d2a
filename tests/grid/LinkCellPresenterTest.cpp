// A link cell's text style, set without a grid.
#include "CellPresenterFixture.h"

#include "grid/LinkCellPresenter.h"

TEST(LinkCellPresenterTest, TheTextIsUnderlinedAndTakesTheLinkColourUnlessHighlighted)
{
    TBitmap Bitmap;
    Bitmap.SetSize(10, 10);
    TCellPaintContext Cell;
    Cell.Canvas = Bitmap.Canvas();
    const struct {
        bool Highlight;
        TColor LinkColour;
        TColor Expected;
    } Cases[] = {{false, clBlue, clBlue}, {true, clBlue, clRed}, {false, clNone, clRed}};
    for (const auto& C : Cases) {
        TFont* Font = Bitmap.Canvas()->Font();
        Font->SetStyle(fsBold);
        Font->SetColor(clRed);
        Cell.Highlight = C.Highlight;
        Cell.LinkFontColor = C.LinkColour;
        // The link's colour is its own: no read-only colour goes over it.
        EXPECT_TRUE(TLinkCellPresenter().StyleText(Cell));
        EXPECT_EQ(Font->Style(), fsBold | fsUnderline);
        EXPECT_EQ(Font->Color(), C.Expected) << C.Highlight << ' ' << C.LinkColour;
    }
}
