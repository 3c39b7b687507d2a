// What the grid finds under a point: the cell and its part, for points over each part of a small grid with a title
// line band, filter strips, funnels, a column group, a link column and a footer.
#include "GridFixture.h"

#include "base/VelmoCompGlobalCfg.h"

namespace {

// Uses the enum value as index, so the array must list the parts in the order TGridHitPart
// declares them; failures then print a name rather than a number.
const char* PartName(TGridHitPart Part)
{
    static const char* const Names[] = {"Outside",     "TitleMarker", "MarkerStrip", "Title",    "TitleLineBand",
                                        "FilterStrip", "Funnel",      "GroupButton", "FixedColumn", "DataCell",
                                        "Link",        "Footer"};
    return Names[static_cast<int>(Part)];
}

class GridHitInfoTest : public TGridFixture {
protected:
    void SetUp() override
    {
        // Two records of four fields; row 0 holds the titles and rows 1 and 2 the data.
        Open(QStringLiteral("CREATE TABLE Places (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Web VARCHAR(40), "
                            "City VARCHAR(20))"),
             QStringLiteral("INSERT INTO Places VALUES (1, 'Harbour', 'www.a.example', 'Kiel'), "
                            "(2, 'Mill', 'www.b.example', 'Ulm')"),
             560, 240);
        // A filter text strip and a funnel button in each title give those parts a place to be
        // hit.
        TOptionsFilters* Filters = Grid->OptionsEx2()->Filters();
        Filters->SetTextBar(true);
        Filters->SetFunnelBtn(true);
        Grid->TitleLineText()->SetText(QStringLiteral("Places"));
        TStringList Groups;
        // Name is master and City member of group 1, so the Name title carries the group button
        // and City stands beside Name.
        Groups.SetText(QStringLiteral("[1::Place::::::::0]\nName=M\nCity=0\n"));
        Grid->SetFieldsGroups(&Groups);
        Grid->OptionsEx2()->Groups()->SetActive(true);
        Grid->FooterRow()->SetFooterVisible(true);
        TStringList Links;
        // Web cells are shown as links, giving their text a Link part.
        Links.Add(QStringLiteral("Web=http://"));
        Grid->SetFieldsAsLink(&Links);
        // Equal widths keep every column on screen so each case point lies within the grid.
        for (const char* Name : {"Id", "Name", "Web", "City"})
            Column(QString::fromLatin1(Name))->SetWidth(110);
        // Layout is recomputed after these changes; rectangles read before it would not reflect
        // them.
        Grid->RefreshLayout();
    }
    // Converts a field name to the grid's column index; row 0 is the title row.
    TRect Cell(const char* FieldName, int Row) const { return Grid->CellRect(RawCol(QString::fromLatin1(FieldName)), Row); }
    static TPoint Middle(const TRect& R) { return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
};

TEST_F(GridHitInfoTest, EachPartOfTheGridIsFoundUnderItsPoints)
{
    // Without a title line band the band case below would land on the caption instead.
    ASSERT_GT(Grid->TitleLineText()->SumHeight, 0);
    const TRect NameTitle = Cell("Name", 0);
    const TRect CityTitle = Cell("City", 0);
    const TRect Caption = Grid->TitleCaptionRect(CityTitle);
    TRect Strip, MarkerStrip;
    Grid->GetFilterBarRect(CityTitle, true, Strip);
    // The same strip over the marker column's title, asked for with false.
    Grid->GetFilterBarRect(Grid->CellRect(0, 0), false, MarkerStrip);
    TRect Button = NameTitle;
    TPoint BandMiddle;
    // Narrows Button from the whole Name title to the group button's rectangle and sets
    // BandMiddle.
    Grid->CollapseButtonRect(Button, BandMiddle);
    const TRect Web = Cell("Web", 1);
    const TRect Footer = Grid->FooterRow()->FooterCellRect(RawCol(QStringLiteral("City")));
    // The funnel point below sits at the glyph's centre, 3 pixels in from the caption's right, at
    // any scale.
    const int FunnelWidth = GlobalGlyphs.FilterWidth(Grid->ScaleRatio());
    // The grouped columns stand together: Web is the last one.
    const TRect Last = Cell("Web", 1);

    // Footer cells report row -2, and points off the cells report cell -1,-1 with no column.
    const struct {
        const char* Where;
        TPoint At;
        TGridHitPart Part;
        TGridCoord Cell;
        const char* Column; // nullptr: none
    } Cases[] = {
        {"the title's caption", Point(Caption.Left + 4, Caption.Bottom - 3), TGridHitPart::Title,
         {RawCol(QStringLiteral("City")), 0}, "City"},
        {"the title line band", Point(CityTitle.Left + 4, CityTitle.Top + 1), TGridHitPart::TitleLineBand,
         {RawCol(QStringLiteral("City")), 0}, "City"},
        {"the filter strip", Middle(Strip), TGridHitPart::FilterStrip, {RawCol(QStringLiteral("City")), 0}, "City"},
        {"the funnel", Point(Caption.Right - 3 - FunnelWidth / 2, (Caption.Top + Caption.Bottom) / 2),
         TGridHitPart::Funnel, {RawCol(QStringLiteral("City")), 0}, "City"},
        {"the group button", Middle(Button), TGridHitPart::GroupButton, {RawCol(QStringLiteral("Name")), 0}, "Name"},
        {"the title marker", Point(2, Grid->CellRect(0, 0).Top + Grid->TitleLineText()->SumHeight + 2),
         TGridHitPart::TitleMarker, {0, 0}, nullptr},
        {"the marker's strip", Middle(MarkerStrip), TGridHitPart::MarkerStrip, {0, 0}, nullptr},
        {"the fixed column", Middle(Grid->CellRect(0, 2)), TGridHitPart::FixedColumn, {0, 2}, nullptr},
        {"a data cell", Middle(Cell("Name", 2)), TGridHitPart::DataCell, {RawCol(QStringLiteral("Name")), 2},
         "Name"},
        {"a link's text", Point(Web.Left + 6, Middle(Web).Y + 1), TGridHitPart::Link,
         {RawCol(QStringLiteral("Web")), 1}, "Web"},
        {"a link cell beside its text", Point(Web.Right - 6, Middle(Web).Y), TGridHitPart::DataCell,
         {RawCol(QStringLiteral("Web")), 1}, "Web"},
        {"a footer cell", Middle(Footer), TGridHitPart::Footer, {RawCol(QStringLiteral("City")), -2}, "City"},
        {"beside the columns", Point(Last.Right + 20, Middle(Last).Y), TGridHitPart::Outside, {-1, -1}, nullptr},
        {"below the rows", Point(Middle(Last).X, Cell("Web", 2).Bottom + 20), TGridHitPart::Outside, {-1, -1},
         nullptr},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Where);
        const TGridHitInfo Hit = Grid->HitTest(C.At.X, C.At.Y);
        // Compared by name so a mismatch shows both parts readably.
        EXPECT_STREQ(PartName(Hit.Part), PartName(C.Part));
        EXPECT_EQ(Hit.Cell.X, C.Cell.X);
        EXPECT_EQ(Hit.Cell.Y, C.Cell.Y);
        // Marker, fixed column and outside points have no column.
        EXPECT_EQ(Hit.Column, C.Column ? Column(QString::fromLatin1(C.Column)) : nullptr);
    }
}

// A part of a title acts on its own and never as the title's button; a part switched off is the caption's again.
TEST_F(GridHitInfoTest, APartOfATitleActsOnItsOwnUntilSwitchedOff)
{
    TRect Strip;
    Grid->GetFilterBarRect(Cell("City", 0), true, Strip);
    const TRect Caption = Grid->TitleCaptionRect(Cell("City", 0));
    const TGridHitInfo OnStrip = Grid->HitTest(Middle(Strip).X, Middle(Strip).Y);
    const TGridHitInfo OnCaption = Grid->HitTest(Caption.Left + 4, Caption.Bottom - 3);
    EXPECT_TRUE(OnStrip.IsTitle());
    // A hit on the filter strip acts when the button is released; a hit on the caption does not.
    EXPECT_TRUE(OnStrip.ActsOnRelease());
    EXPECT_TRUE(OnCaption.IsTitle());
    EXPECT_FALSE(OnCaption.ActsOnRelease());
    // The hit's rectangle is the whole title cell even when the point is on its strip.
    EXPECT_EQ(OnStrip.Rect, Cell("City", 0));
    // Without the funnel its place is the caption's.
    const TPoint Funnel(Caption.Right - 3 - GlobalGlyphs.FilterWidth(Grid->ScaleRatio()) / 2,
                        (Caption.Top + Caption.Bottom) / 2);
    EXPECT_EQ(Grid->HitTest(Funnel.X, Funnel.Y).Part, TGridHitPart::Funnel);
    // Switching the funnel off changes the part at the same point at once, without RefreshLayout.
    Grid->OptionsEx2()->Filters()->SetFunnelBtn(false);
    EXPECT_EQ(Grid->HitTest(Funnel.X, Funnel.Y).Part, TGridHitPart::Title);
}

} // namespace
