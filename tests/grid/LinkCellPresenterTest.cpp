// A link cell's text style and what a click on it opens, without a grid.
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
        EXPECT_TRUE(TLinkCellPresenter(QStringLiteral("http://")).StyleText(Cell));
        EXPECT_EQ(Font->Style(), fsBold | fsUnderline);
        EXPECT_EQ(Font->Color(), C.Expected) << C.Highlight << ' ' << C.LinkColour;
    }
}

namespace {

class LinkCellPresenterOpens : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Sites (Id INTEGER PRIMARY KEY, Site VARCHAR(40))"),
             QStringLiteral("INSERT INTO Sites VALUES (1, ' www.a.example '), (2, 'ann@d.example'), (3, '')"));
    }
};

// What a click opens is the answer of the link its line chose: the address the text makes with the line's scheme
// (put in front, spaces around either taken away), the program's own link, or nothing for a line without a kind.
TEST_F(LinkCellPresenterOpens, TheLineThatChoseTheLinkTellsWhatAClickOpens)
{
    const TPresentationOptions None;
    const struct {
        const char* Line;
        int RecNo;
        bool Chosen;
        TCellLink Opens;
    } Cases[] = {
        {"Site=http://", 1, true, {false, "http://www.a.example"}},
        {"Site= mailto: ", 2, true, {false, "mailto:ann@d.example"}},
        {"Site=MAILTO:", 3, true, {false, ""}},
        {"Site=user_defined", 1, true, {true, ""}},
        {"Site=  ", 1, false, {}},
        {"Site", 1, false, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Line);
        TStringList List;
        List.SetText(QString::fromLatin1(C.Line));
        Cell("Site", C.RecNo);
        const std::unique_ptr<TCellPresenter> P = TLinkCellPresenter::Kind.Choose({Column.Field(), &List, None, {}, {}});
        ASSERT_EQ(P != nullptr, C.Chosen);
        if (!P)
            continue;
        EXPECT_EQ(P->Click(), TCellClick::Link);
        const std::optional<TCellLink> Opens = P->LinkOf(Column.Field());
        ASSERT_TRUE(Opens);
        EXPECT_EQ(Opens->Own, C.Opens.Own);
        EXPECT_EQ(Opens->Address, C.Opens.Address);
    }
}

} // namespace
