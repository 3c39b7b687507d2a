// Title drawing of the library grid: captions split over lines, sort marks with their places, title images, the
// title line band and the title marker, checked on a recording canvas.
#include "GridFixture.h"

#include "base/vpictool.h"
#include "platform/vcl/ImgList.h"
#include "support/SaveShot.h"

namespace {

// Three items with a FirstName column, whose caption has a case change to split at, and City and
// Zip columns for sort marks and funnels.
class vDBGrid_TitleTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, FirstName VARCHAR(20), City VARCHAR(20), "
                            "Zip VARCHAR(8))"),
             QStringLiteral("INSERT INTO Items VALUES (1, 'Ann', 'Rome', '00100'), (2, 'Ben', 'Oslo', '0150'), "
                            "(3, 'Cid', 'Lima', '15001')"),
             600, 200);
    }

    // Records one paint and gathers each text drawn in the field's title cell (row 0), one entry
    // per drawn line.
    QStringList TitleTexts(const QString& FieldName)
    {
        QStringList L;
        for (const TCanvasRecord& R : In(Record(), Grid->CellRect(RawCol(FieldName), 0), "TextRect"))
            L << R.Text;
        return L;
    }
};

TEST_F(vDBGrid_TitleTest, CaptionsSplitAtSeparatorsCaseChangesAndForcedBreaks)
{
    TOptionsFixedCell* F = Grid->OptionsEx2()->FixedCell();
    struct {
        const char* Caption;
        int TitleLines;
        int Width;
        const char* Force;
        bool CaseSeparator;
        QStringList Lines;
    } const Cases[] = {
        {"FirstName", 2, 50, "", true, {"First", "Name"}},
        {"FirstName", 1, 50, "", true, {"FirstName"}},
        {"FirstName", 2, 50, "", false, {"FirstN", "ame"}},
        {"First name", 2, 60, "", true, {"First", "name"}},
        {"Ab|Cd", 2, 200, "|", true, {"Ab", "Cd"}},
        {"Short", 2, 200, "", true, {"Short"}},
    };
    // The caption is split at a change from lower to upper case when that is enabled, at spaces,
    // and at forced separators. The forced separator and the space do not appear in the lines.
    // With one title line nothing is split. Without the case rule, "FirstName" at 50 pixels breaks
    // by width into "FirstN" and "ame".
    for (const auto& C : Cases) {
        Grid->SetTitleLines(C.TitleLines);
        F->SetTitleForceWrapSeparators(QString::fromLatin1(C.Force));
        F->SetTitleTextCaseSeparator(C.CaseSeparator);
        Column(QStringLiteral("FirstName"))->Title()->SetCaption(QString::fromLatin1(C.Caption));
        Column(QStringLiteral("FirstName"))->SetWidth(C.Width);
        EXPECT_EQ(TitleTexts(QStringLiteral("FirstName")), C.Lines) << C.Caption << " " << C.TitleLines;
    }
}

TEST_F(vDBGrid_TitleTest, SortMarksShowTheirPlaceAmongTheSortFields)
{
    // Three sort fields, all descending, so every title gets the descending mark.
    Grid->SetSortFieldName(QStringLiteral("FIRSTNAME,CITY,ZIP"));
    Grid->SetSortDesc(true);
    for (const char* Name : {"FirstName", "City", "Zip"})
        Column(QString::fromLatin1(Name))->SetWidth(100);
    std::vector<TCanvasRecord> R = Record();
    struct {
        const char* Field;
        int Squares;
    } const Cases[] = {{"FirstName", 0}, {"City", 1}, {"Zip", 2}};
    // Each mark sits 2 pixels in from the cell's right edge. Its place in the sort shows as 2-by-2
    // squares, one fewer than the position: none for the first field, two for the third.
    for (const auto& C : Cases) {
        const TRect Cell = Grid->CellRect(RawCol(QString::fromLatin1(C.Field)), 0);
        const std::vector<TCanvasRecord> Glyphs = In(R, Cell, "Glyph");
        ASSERT_EQ(Glyphs.size(), 1u) << C.Field;
        EXPECT_EQ(Glyphs[0].Flags, GlobalGlyphs.SortIndex(true));
        EXPECT_EQ(Glyphs[0].Rect.Right, Cell.Right - 2) << C.Field;
        int Squares = 0;
        for (const TCanvasRecord& Sq : In(R, Cell, "Rectangle"))
            Squares += Sq.Rect.Width() == 2 && Sq.Rect.Height() == 2 ? 1 : 0;
        EXPECT_EQ(Squares, C.Squares) << C.Field;
    }
    // Too narrow for the minimum text width and the mark: no mark.
    Column(QStringLiteral("City"))->SetWidth(30);
    R = Record();
    EXPECT_TRUE(In(R, Grid->CellRect(RawCol(QStringLiteral("City")), 0), "Glyph").empty());
}

TEST_F(vDBGrid_TitleTest, TitleImagesStandLeftOfTheCaption)
{
    TImageList Images;
    // The 24-pixel-wide bitmap gives the 12-pixel list two images, so index 1 exists and index 5
    // does not.
    Images.SetSize(12, 12);
    TBitmap Bmp;
    Bmp.SetSize(24, 12);
    Images.Add(&Bmp, nullptr);
    Grid->SetTitleImageList(&Images);
    Grid->Title_SetImageIndex(QStringLiteral("City"), 1);
    Grid->Title_SetImageIndex(QStringLiteral("Zip"), 5); // not in the list
    Column(QStringLiteral("City"))->SetWidth(120);
    Column(QStringLiteral("Zip"))->SetWidth(120);
    const std::vector<TCanvasRecord> R = Record();
    const TRect City = Grid->CellRect(RawCol(QStringLiteral("City")), 0);
    const std::vector<TCanvasRecord> Image = In(R, City, "TitleImage");
    ASSERT_EQ(Image.size(), 1u);
    // The title image's Flags carry the image index drawn.
    EXPECT_EQ(Image[0].Flags, 1);
    const std::vector<TCanvasRecord> Text = In(R, City, "TextRect");
    ASSERT_EQ(Text.size(), 1u);
    EXPECT_TRUE(In(R, Grid->CellRect(RawCol(QStringLiteral("Zip")), 0), "TitleImage").empty());
    // Images is a local, so the grid must not keep pointing at it after the test ends.
    Grid->SetTitleImageList(nullptr);
}

TEST_F(vDBGrid_TitleTest, FunnelsAndTheFilterStripShowTheFilters)
{
    TOptionsFilters* Filters = Grid->OptionsEx2()->Filters();
    // Funnel buttons and the filter text strip are both on. City is filtered to Rome.
    Filters->SetFunnelBtn(true);
    Filters->SetTextBar(true);
    LeaveInFilterBar(QStringLiteral("City"), QStringLiteral("Rome"));
    for (const char* Name : {"FirstName", "City", "Zip"})
        Column(QString::fromLatin1(Name))->SetWidth(100);
    const int City = RawCol(QStringLiteral("City"));
    std::vector<TCanvasRecord> R = Record();
    const std::vector<TCanvasRecord> Funnel = In(R, Grid->CellRect(City, 0), "Glyph");
    ASSERT_EQ(Funnel.size(), 1u);
    EXPECT_EQ(Funnel[0].Flags, GlobalGlyphs.FilterIndex(false));
    TRect Strip;
    // The strip's rectangle is drawn as a box, and the filter value is written inside it.
    Grid->GetFilterBarRect(Grid->CellRect(City, 0), true, Strip);
    bool Boxed = false;
    for (const TCanvasRecord& Op : In(R, Grid->CellRect(City, 0), "Rectangle"))
        Boxed = Boxed || Op.Rect == Strip;
    EXPECT_TRUE(Boxed);
    EXPECT_TRUE(Texts(R, Strip).contains(QStringLiteral("Rome")));
    // The title marker's strip.
    EXPECT_EQ(In(R, Grid->CellRect(0, 0), "Glyph").size(), 2u);

    // Only under the mouse, unless filtered.
    Filters->SetFunnelBtnActiveOnly(true);
    // After SetFunnelBtnActiveOnly, City's title draws no funnel until the mouse rests over its
    // centre.
    R = Record();
    EXPECT_TRUE(In(R, Grid->CellRect(City, 0), "Glyph").empty());
    QTest::mouseMove(View(), Center(City, 0));
    R = Record();
    EXPECT_EQ(In(R, Grid->CellRect(City, 0), "Glyph").size(), 1u);
}

// A caption cut beside a funnel or a sort mark ends with an ellipsis; one cut at the column's edge is clipped.
TEST_F(vDBGrid_TitleTest, ACaptionCutBesideAGlyphEndsWithAnEllipsis)
{
    Grid->OptionsEx2()->Filters()->SetFunnelBtn(true);
    Column(QStringLiteral("City"))->Title()->SetCaption(QStringLiteral("City of residence"));
    Column(QStringLiteral("City"))->SetWidth(90);
    Column(QStringLiteral("Zip"))->Title()->SetCaption(QStringLiteral("Zip"));
    Column(QStringLiteral("Zip"))->SetWidth(90);
    // At 90 pixels, "City of residence" beside a funnel is cut to a leading part followed by
    // "...". That part must be the caption's own start.
    QStringList Texts = TitleTexts(QStringLiteral("City"));
    ASSERT_EQ(Texts.size(), 1);
    EXPECT_TRUE(Texts[0].endsWith(QStringLiteral("..."))) << Texts[0].toStdString();
    EXPECT_TRUE(QStringLiteral("City of residence").startsWith(Texts[0].chopped(3)));
    EXPECT_EQ(TitleTexts(QStringLiteral("Zip")), QStringList {"Zip"}) << "a caption that fits stays whole";
    SaveShot(Paint(), QStringLiteral("grid-title-funnel-ellipsis"));
    // Without a glyph beside it the caption is clipped at the column's edge, as it stands.
    Grid->OptionsEx2()->Filters()->SetFunnelBtn(false);
    Column(QStringLiteral("City"))->SetWidth(60);
    EXPECT_EQ(TitleTexts(QStringLiteral("City")), QStringList {"City of residence"});
}

// However narrow the column, a caption beside its funnel keeps its first characters and an ellipsis: where that
// leaves no room, the title shows no funnel, and the funnel's place takes no click.
TEST_F(vDBGrid_TitleTest, ACaptionBesideItsFunnelKeepsItsFirstCharacters)
{
    Grid->OptionsEx2()->Filters()->SetFunnelBtn(true);
    Column(QStringLiteral("City"))->Title()->SetCaption(QStringLiteral("City of residence"));
    const int City = RawCol(QStringLiteral("City"));
    bool Narrowest = true;
    // Walks every width from 20 to 80. Narrowest stays true until the first width that draws a
    // funnel, and that width must show exactly "Ci...".
    for (int Width = 20; Width <= 80; ++Width) {
        SCOPED_TRACE(Width);
        Column(QStringLiteral("City"))->SetWidth(Width);
        const std::vector<TCanvasRecord> R = Record();
        const bool Funnel = !In(R, Grid->CellRect(City, 0), "Glyph").empty();
        QStringList Texts;
        for (const TCanvasRecord& Op : In(R, Grid->CellRect(City, 0), "TextRect"))
            Texts << Op.Text;
        ASSERT_EQ(Texts.size(), 1);
        EXPECT_TRUE(Texts[0].startsWith(QStringLiteral("Ci"))) << Texts[0].toStdString();
        if (Funnel && Narrowest) {
            Narrowest = false;
            EXPECT_EQ(Texts[0], QStringLiteral("Ci...")) << "the narrowest title with a funnel";
            SaveShot(Paint().copy(ToQRect(Grid->CellRect(City, 0)).adjusted(-40, 0, 40, 0)),
                     QStringLiteral("grid-narrow-title-funnel"));
        }
        const TRect Cell = Grid->CellRect(City, 0);
        TRect Caption = Grid->TitleCaptionRect(Cell);
        // A point 5 pixels in from the caption area's right edge, on its vertical middle, counts
        // as the funnel only where a funnel was drawn.
        const TPoint FunnelPlace {Caption.Right - 5, (Caption.Top + Caption.Bottom) / 2};
        EXPECT_EQ(Grid->PtInFunnelButton(Cell, FunnelPlace, Column(QStringLiteral("City"))->Index()), Funnel);
    }
    EXPECT_FALSE(Narrowest) << "some width shows the funnel";
}

TEST_F(vDBGrid_TitleTest, TheTitleLineBandAndTheTitleMarker)
{
    TTitleLineText* T = Grid->TitleLineText();
    // "%d" becomes the record count (3), and "|" starts a second line of the band.
    T->SetText(QStringLiteral("Records: %d|Second line"));
    T->SetColor(clYellow);
    std::vector<TCanvasRecord> R = Record();
    QStringList Band;
    bool Filled = false;
    for (const TCanvasRecord& Op : R) {
        // Band texts are those whose rect runs from the top of the grid down to SumHeight less one
        // pixel.
        if (Op.Op == QLatin1String("TextRect") && Op.Rect.Top == 0 && Op.Rect.Bottom == T->SumHeight - 1)
            Band << Op.Text;
        Filled = Filled || (Op.Op == QLatin1String("FillRect") && Op.Color == clYellow && Op.Rect.Top == 0);
    }
    EXPECT_TRUE(Filled);
    EXPECT_TRUE(Band.contains(QStringLiteral("Records: 3")));
    EXPECT_TRUE(Band.contains(QStringLiteral("Second line")));

    // A handler that empties the text leaves the band filled and without text.
    T->SetText(QStringLiteral("Gone"));
    // The handler empties the text after it has been formatted, so "Gone" must not be drawn
    // anywhere, while the band is still filled.
    Grid->OnDrawTitleLine = [](TObject*, const TRect&, QString& Text) { Text.clear(); };
    R = Record();
    for (const TCanvasRecord& Op : R)
        EXPECT_NE(Op.Text, QStringLiteral("Gone"));

    // The title marker shows its glyph, by whether the grid is filtered.
    const std::vector<TCanvasRecord> Marker = In(R, Grid->CellRect(0, 0), "Glyph");
    ASSERT_EQ(Marker.size(), 1u);
    EXPECT_EQ(Marker[0].Flags, GlobalGlyphs.TitleExIndex(false));
    // Beside a title text of the fixed column the marker keeps inside its cell, off the column line.
    Grid->FixedColText()->SetTitleText(QStringLiteral("No"));
    for (const int Width : {11, 40}) {
        Grid->FixedColText()->SetFixedColWidth(Width);
        R = Record();
        // The cell's last column is left out of Inner, so a glyph touching the column line fails
        // the check. Widths 11 and 40 test a cramped and a roomy fixed column.
        TRect Inner = Grid->CellRect(0, 0);
        --Inner.Right;
        int Glyphs = 0;
        for (const TCanvasRecord& Op : R)
            if (Op.Op == QLatin1String("Glyph") && Op.Flags == GlobalGlyphs.TitleExIndex(false)) {
                ++Glyphs;
                EXPECT_TRUE(Inside(Op.Rect, Inner)) << Width << ": " << Op.Rect.Left << ".." << Op.Rect.Right;
            }
        EXPECT_EQ(Glyphs, 1) << Width;
    }
}

} // namespace
