// Cell presentations of the library grid that the showcase of the drawing tests leaves out: data images chosen
// by value, memo and picture glyphs, memo text on one line, and glyphs taking the cell's font colour.
#include "GridFixture.h"

#include "base/vpictool.h"
#include "platform/vcl/ImgList.h"

namespace {

class vDBGrid_PresentTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Stock (Id INTEGER PRIMARY KEY, Qty INTEGER, Note TEXT, Photo BLOB, "
                            "Label VARCHAR(10))"),
             QStringLiteral("INSERT INTO Stock VALUES (1, 5, 'first line' || char(13) || char(10) || 'second line', "
                            "x'00', 'a'), (2, 3, '', NULL, 'b'), (3, 12, NULL, NULL, 'c'), (4, 7, 'x', NULL, 'd')"),
             600, 200);
        Images.SetSize(10, 10);
        TBitmap Bmp;
        Bmp.SetSize(40, 10);
        Images.Add(&Bmp, nullptr);
        Grid->SetDataImageList(&Images);
        for (const char* F : {"Id", "Qty", "Note", "Photo", "Label"})
            Column(QString::fromLatin1(F))->SetWidth(100);
    }
    void TearDown() override { Grid->SetDataImageList(nullptr); }

    TRect Cell(const char* Field, int Row) const { return Grid->CellRect(RawCol(QString::fromLatin1(Field)), Row); }

    TImageList Images;
};

TEST_F(vDBGrid_PresentTest, DataImagesAreChosenByValueThenByComparisonThenByDefault)
{
    TStringList Lines;
    Lines.SetText(QStringLiteral("[Qty]\n5=1\n<5=0\n>~10=2\n<=4=9\n*=3\n"));
    Grid->SetDataImages(&Lines);
    const std::vector<TCanvasRecord> R = Record();
    // Qty 5, 3, 12, 7 by row.
    const int Expected[] = {1, 0, 2, 3};
    for (int Row = 1; Row <= 4; ++Row) {
        const std::vector<TCanvasRecord> Image = In(R, Cell("Qty", Row), "DataImage");
        ASSERT_EQ(Image.size(), 1u) << Row;
        EXPECT_EQ(Image[0].Flags, Expected[Row - 1]) << Row;
        EXPECT_TRUE(Texts(R, Cell("Qty", Row)).isEmpty()) << Row; // centred, no text
    }

    // Texts instead of images, an image beside the value, and the apostrophe and plus forms.
    struct {
        const char* Ini;
        QStringList Texts;
        const char* Align;
    } const Cases[] = {
        {"[Qty]\n5=High\n", {"High"}, nullptr},
        {"[Qty]\n5=-2\n", {"-2"}, nullptr},
        {"[Qty]\n5=1\nCfg_Align=A\n", {"5"}, "L"}, // opposite the number's right-aligned text
        {"[Qty]\n5=1\nCfg_Align=L\n", {"5"}, "L"},
        {"[Qty]\n5='+\n", {"+"}, nullptr},
        {"[Qty]\n5=+\n", {"5"}, nullptr},
    };
    for (const auto& C : Cases) {
        Lines.SetText(QString::fromLatin1(C.Ini));
        Grid->SetDataImages(&Lines);
        const std::vector<TCanvasRecord> P = Record();
        EXPECT_EQ(Texts(P, Cell("Qty", 1)), C.Texts) << C.Ini;
        const std::vector<TCanvasRecord> Image = In(P, Cell("Qty", 1), "DataImage");
        if (C.Align) {
            ASSERT_EQ(Image.size(), 1u) << C.Ini;
            EXPECT_EQ(Image[0].Text, QString::fromLatin1(C.Align)) << C.Ini;
        }
        else
            EXPECT_TRUE(Image.empty()) << C.Ini;
    }
}

TEST_F(vDBGrid_PresentTest, MemoAndPictureCellsShowGlyphsOrTheirContent)
{
    Grid->FieldsAsGraphics()->Add(QStringLiteral("Photo"));
    std::vector<TCanvasRecord> R = Record();
    auto GlyphOf = [&](const char* Field, int Row) {
        const std::vector<TCanvasRecord> G = In(R, Cell(Field, Row), "Glyph");
        return G.size() == 1 ? G[0].Flags : -100;
    };
    const int Style = Grid->GlyphLookStyle();
    EXPECT_EQ(GlyphOf("Note", 1), GlobalGlyphs.MemoIndex(false, Style));
    EXPECT_EQ(GlyphOf("Note", 2), GlobalGlyphs.MemoIndex(true, Style));
    EXPECT_EQ(GlyphOf("Photo", 1), GlobalGlyphs.PictureIndex(false, Style));
    EXPECT_EQ(GlyphOf("Photo", 2), GlobalGlyphs.PictureIndex(true, Style));
    EXPECT_TRUE(Texts(R, Cell("Note", 1)).isEmpty());

    // The memo's text on one line: its lines joined, cut with "..." to the cell less 4 pixels.
    Grid->OptionsEx2()->Editors()->SetMemo(obtContent);
    R = Record();
    // 100 pixels less 4 hold 13 characters of 7 pixels: "first line " and "..." would take 14.
    EXPECT_EQ(Texts(R, Cell("Note", 1)), QStringList {"first line..."});
    Column(QStringLiteral("Note"))->SetWidth(300);
    EXPECT_EQ(Texts(Record(), Cell("Note", 1)), QStringList {"first line | second line"});
    // A text that fits stays whole, even where it and "..." would not fit.
    Column(QStringLiteral("Note"))->SetWidth(20);
    EXPECT_EQ(Texts(Record(), Cell("Note", 4)), QStringList {"x"});
}

TEST_F(vDBGrid_PresentTest, GlyphsTakeTheCellsFontColourUnlessRowsArePicked)
{
    Grid->OnGetCellParams = [](TObject*, TField* F, TFont* Font, TColor&, bool, bool) {
        if (F->FieldName() == QStringLiteral("Note"))
            Font->SetColor(clLime);
    };
    // The memo glyph's black lines come out in the font colour; with picked rows it keeps its own colours.
    auto Lime = [&] {
        const QImage Image = Paint();
        const QRect Q = ToQRect(Cell("Note", 4));
        for (int Y = Q.top(); Y <= Q.bottom(); ++Y)
            for (int X = Q.left(); X <= Q.right(); ++X)
                if (Image.pixelColor(X, Y) == QColor(Qt::green))
                    return true;
        return false;
    };
    EXPECT_TRUE(Lime());
    Grid->SetOptions(Grid->Options() | dgMultiSelect);
    EXPECT_FALSE(Lime());
}

} // namespace
