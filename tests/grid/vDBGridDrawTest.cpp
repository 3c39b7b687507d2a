// Cell painting of the library grid, checked on the operations of a recording canvas and on pixels.
#include "GridFixture.h"

#include "base/vpictool.h"
#include "platform/vcl/ImgList.h"
#include "support/SaveShot.h"
#include "support/TextContrast.h"

#include <algorithm>

namespace {

class vDBGridDrawTest : public TGridFixture {
protected:
    // The grid is 640 x 200 with five records, one column per field. In each test the first record
    // is the current one, unless a test moves it.
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Web VARCHAR(40), "
                            "Active VARCHAR(1), Colour VARCHAR(12), Progress INTEGER, Pass VARCHAR(12))"),
             QStringLiteral("INSERT INTO People VALUES (1, 'Alice Brown', 'www.alice.example', 'Y', 'Red', 80, "
                            "'secret1'), (2, 'Bob Stone', 'www.bob.example', 'N', 'Lime', 35, 'hunter2'), "
                            "(3, 'Carol White', 'www.carol.example', 'Y', 'Blue', 60, 'letmein'), "
                            "(4, 'Dan Green', 'www.dan.example', 'N', 'Yellow', 10, 'qwerty12'), "
                            "(5, 'Eve Black', 'www.eve.example', 'Y', '$00808000', 95, 'pa55word')"),
             640, 200);
    }

    // Sets the per-field lists of the showcase grid.
    void Present()
    {
        // Each call marks a single field for a presentation: Web as an HTTP link, Active as a
        // check with Y and N as its values, Colour as a swatch, Progress as a data bar from 0 to
        // 100 showing its value, and Pass as a password.
        Grid->Fields_SetLinkType(QStringLiteral("Web"), ltHTTP);
        Grid->Fields_SetBoolValues(QStringLiteral("Active"), QStringLiteral("Y;N"));
        Grid->FieldsAsColor()->Add(QStringLiteral("Colour"));
        Grid->Fields_SetDataBarSettings(QStringLiteral("Progress"), 0, 100, dbtValue, 0xF0CAA6, clNone);
        Grid->FieldsAsPassword()->Add(QStringLiteral("Pass"));
    }
};

} // namespace

TEST_F(vDBGridDrawTest, AShowcaseGridLooksFinished)
{
    // The showcase turns on most appearance options at once and saves the picture with SaveShot.
    // The only assertion is that painting gave an image.
    Present();
    Grid->OptionsEx2()->Appearance()->SetDrawColoredRow(true);
    Grid->SetColorOddRow(0xF4EEE5);
    Grid->SetDrawingStyle(gdsGradient);
    Grid->SetSortFieldName(QStringLiteral("NAME"));
    Grid->SetSortDesc(false);
    Column(QStringLiteral("Id"))->SetWidth(36);
    Column(QStringLiteral("Name"))->SetWidth(110);
    Column(QStringLiteral("Web"))->SetWidth(140);
    Column(QStringLiteral("Active"))->SetWidth(52);
    Column(QStringLiteral("Colour"))->SetWidth(90);
    Column(QStringLiteral("Progress"))->SetWidth(90);
    Column(QStringLiteral("Pass"))->SetWidth(80);
    const QImage Image = Paint();
    SaveShot(Image, QStringLiteral("grid_showcase"));
    EXPECT_FALSE(Image.isNull());
}

TEST_F(vDBGridDrawTest, AGroupedShowcaseWithTitleBandAndFooterLooksFinished)
{
    Present();
    TStringList Groups;
    Groups.SetText(QStringLiteral("[1::Person::Navy::Gray::::0]\nName=M\nWeb=0\n"
                                  "[2::State::Maroon::Gray::::0]\nActive=M\nColour=0\nProgress=0\n"));
    Grid->SetFieldsGroups(&Groups);
    Grid->OptionsEx2()->Groups()->SetActive(true);
    Grid->OptionsEx2()->Filters()->SetFunnelBtn(true);
    Grid->OptionsEx2()->Filters()->SetTextBar(true);
    LeaveInFilterBar(QStringLiteral("Colour"), QStringLiteral("Red"));
    Grid->TitleLineText()->SetText(QStringLiteral("People: %d records"));
    Grid->TitleLineText()->SetTextAlign(taCenter);
    Grid->SetSortFieldName(QStringLiteral("NAME,PROGRESS"));
    TFooterRow* Footer = Grid->FooterRow();
    Footer->SetFooterVisible(true);
    Footer->SetFixedColText(QStringLiteral("\u03a3"));
    Footer->FieldFooterDefs()->SetValues(QStringLiteral("Name"), QStringLiteral("%CountAll people"));
    Footer->FieldFooterDefs()->SetValues(QStringLiteral("Progress"), QStringLiteral("avg %AVG;R;B"));
    // The footer values are computed before painting, so the count and the average appear in the
    // saved picture.
    Grid->RecalculateSummaryResults(false);
    TImageList Images;
    Images.SetSize(12, 12);
    for (const TColor C : {clGreen, clRed}) {
        TBitmap Bmp;
        Bmp.SetSize(12, 12);
        Bmp.Canvas()->Brush()->SetColor(C);
        Bmp.Canvas()->Ellipse(1, 1, 11, 11);
        // Each 12 x 12 bitmap is a circle on white, added with white as its mask. The image list
        // then holds two round images, green first.
        Images.AddMasked(&Bmp, clWhite);
    }
    Grid->SetDataImageList(&Images);
    TStringList DataImages;
    DataImages.SetText(QStringLiteral("[Id]\n<3=0\n*=1\nCfg_Align=A\n"));
    Grid->SetDataImages(&DataImages);
    Column(QStringLiteral("Id"))->SetWidth(44);
    Column(QStringLiteral("Name"))->SetWidth(110);
    Column(QStringLiteral("Web"))->SetWidth(130);
    Column(QStringLiteral("Active"))->SetWidth(56);
    Column(QStringLiteral("Colour"))->SetWidth(96);
    Column(QStringLiteral("Progress"))->SetWidth(100);
    Column(QStringLiteral("Pass"))->SetWidth(70);
    const QImage Image = Paint();
    SaveShot(Image, QStringLiteral("grid_groups_footer"));
    // Images is local to this test, and the grid keeps a pointer to it. Clearing that pointer
    // before the list is destroyed keeps the grid from referring to a list that no longer exists.
    Grid->SetDataImageList(nullptr);
    EXPECT_FALSE(Image.isNull());
}

TEST_F(vDBGridDrawTest, TheFooterStripShowsTheTextsAndRunsOnOverColumnsWithoutTheirOwn)
{
    // Every column is 80 pixels wide, so a footer text longer than 80 pixels has to run over the
    // columns to its right.
    for (const char* F : {"Id", "Name", "Web", "Active", "Colour", "Progress", "Pass"})
        Column(QString::fromLatin1(F))->SetWidth(80);
    TFooterRow* Footer = Grid->FooterRow();
    Footer->SetFooterVisible(true);
    Footer->FieldFooterDefs()->SetValues(QStringLiteral("Name"), QStringLiteral("%CountAll people in the list"));
    Footer->FieldFooterDefs()->SetValues(QStringLiteral("Colour"), QStringLiteral("x"));
    Footer->FieldFooterDefs()->SetValues(QStringLiteral("Progress"), QStringLiteral("%SUM;R;B"));
    // The summaries are recalculated before recording. The count becomes 5 and the sum of Progress
    // becomes 80 + 35 + 60 + 10 + 95 = 280.
    Grid->RecalculateSummaryResults(false);
    const std::vector<TCanvasRecord> R = Record();
    // DrawText calls with DT_CALCRECT only measure, so they are skipped. A text that is never
    // drawn gives an empty record, and its Op check then fails.
    auto Drawn = [&](const QString& Text) {
        for (const TCanvasRecord& Op : R)
            if (Op.Op == QLatin1String("DrawText") && Op.Text == Text && !(Op.Flags & DT_CALCRECT))
                return Op;
        return TCanvasRecord();
    };
    const TRect Strip = Footer->FooterRect();
    // 24 characters of 7 pixels run over Web and Active (no footer of their own) and stop 2 pixels after the text.
    const TCanvasRecord Long = Drawn(QStringLiteral("5 people in the list"));
    ASSERT_EQ(Long.Op, QStringLiteral("DrawText"));
    EXPECT_GE(Long.Rect.Top, Strip.Top);
    const TRect Name = Footer->FooterCellRect(RawCol(QStringLiteral("Name")));
    // The text begins 3 pixels into the Name column's footer cell.
    EXPECT_EQ(Long.Rect.Left, Name.Left + 3);
    EXPECT_EQ(Long.Rect.Right, Name.Left + 3 + 20 * 7 + 2);
    // The sum, right-aligned by its parameters.
    const TCanvasRecord Sum = Drawn(QStringLiteral("280"));
    ASSERT_EQ(Sum.Op, QStringLiteral("DrawText"));
    // The ;R in the definition is what makes the sum right-aligned. A plain text such as "x" is
    // drawn as it stands.
    EXPECT_TRUE(Sum.Flags & DT_RIGHT);
    EXPECT_EQ(Drawn(QStringLiteral("x")).Op, QStringLiteral("DrawText"));

    // A handler draws the strip itself.
    Grid->OnDrawFooterRow = [](TObject*, const TRect&, QString&, bool& Default) { Default = false; };
    const std::vector<TCanvasRecord> None = Record();
    for (const TCanvasRecord& Op : None)
        EXPECT_NE(Op.Text, QStringLiteral("280"));
}

TEST_F(vDBGridDrawTest, RowColoursFollowTheirOrder)
{
    Grid->OptionsEx2()->Appearance()->SetDrawColoredRow(true);
    Grid->SetColorOddRow(clAqua);
    Grid->SetColorActiveRow(clInfoBk);
    const int Name = RawCol(QStringLiteral("Name"));
    // A handler colours the name of the fourth record: no row colour paints over it.
    Grid->OnGetCellParams = [&](TObject*, TField* F, TFont*, TColor& Background, bool, bool) {
        if (F->FieldName() == QStringLiteral("Name") && Table->RecNo() == 4)
            Background = clYellow;
    };
    std::vector<TCanvasRecord> R = Record();
    // Row 1 is the current record, so it takes the active-row colour. Rows 2 and 4 take the
    // odd-row colour and row 3 keeps the window colour. Column Name + 1 shows row 4's colour where
    // the handler did not set one.
    EXPECT_EQ(Fill(R, Grid->CellRect(Name, 1)), clInfoBk);  // the current record
    EXPECT_EQ(Fill(R, Grid->CellRect(Name, 2)), clAqua);    // RecNo 2
    EXPECT_EQ(Fill(R, Grid->CellRect(Name, 3)), clWindow);  // RecNo 3
    EXPECT_EQ(Fill(R, Grid->CellRect(Name, 4)), clYellow);  // the handler's colour stays
    EXPECT_EQ(Fill(R, Grid->CellRect(Name + 1, 4)), clAqua);

    // The row under the mouse takes the hot-track colour, the current one too.
    Grid->SetColorHotTrackRow(clLime);
    // Moving the mouse over row 2 turns it lime. Moving it back to row 1 shows that the hot-track
    // colour wins over the active-row colour too.
    QTest::mouseMove(View(), Center(Name, 2));
    R = Record();
    EXPECT_EQ(Fill(R, Grid->CellRect(Name, 2)), clLime);
    QTest::mouseMove(View(), Center(Name, 1));
    EXPECT_EQ(Fill(Record(), Grid->CellRect(Name + 1, 1)), clLime);
    // Hot tracking is turned off here, so the steps below are not coloured by where the mouse was
    // last left.
    Grid->SetColorHotTrackRow(clNone);

    // A handler's clHighlight highlights the cell; with SkipCellHighlight nothing is highlighted.
    Grid->OnGetCellParams = [&](TObject*, TField* F, TFont*, TColor& Background, bool, bool) {
        if (F->FieldName() == QStringLiteral("Name") && Table->RecNo() == 3)
            Background = clHighlight;
    };
    R = Record();
    EXPECT_EQ(Fill(R, Grid->CellRect(Name, 3)), clHighlight);
    // When a handler sets clHighlight, the text colour is switched to clHighlightText as well.
    // With SkipCellHighlight on, the text colour is not switched and no focus frame is drawn on
    // the current Id cell.
    EXPECT_EQ(TextColor(R, Grid->CellRect(Name, 3)), clHighlightText);
    Grid->OptionsEx2()->Appearance()->SetSkipCellHighlight(true);
    R = Record();
    EXPECT_NE(TextColor(R, Grid->CellRect(Name, 3)), clHighlightText);
    EXPECT_TRUE(In(R, Grid->CellRect(RawCol(QStringLiteral("Id")), 1), "DrawFocusRect").empty());
}

TEST_F(vDBGridDrawTest, TextColoursTellLinksReadOnlyAndFilteredCells)
{
    Present();
    Grid->SetFontColorLink(clBlue);
    Grid->SetFontColorReadOnly(clGray);
    Grid->SetFontColorFiltered(clNavy);
    const int Web = RawCol(QStringLiteral("Web"));
    const int Name = RawCol(QStringLiteral("Name"));
    std::vector<TCanvasRecord> R = Record();
    EXPECT_EQ(TextColor(R, Grid->CellRect(Web, 2)), clBlue);
    // Only Web is a link, so Name in the same row keeps the normal window text colour.
    EXPECT_EQ(TextColor(R, Grid->CellRect(Name, 2)), clWindowText);

    // Read-only cells of the record being edited.
    Column(QStringLiteral("Name"))->SetReadOnly(true);
    Table->Edit();
    R = Record();
    // Only row 1, the record in edit, shows the read-only colour, and row 2 of the same read-only
    // column does not. The link in the edited row keeps the link colour over the read-only one.
    EXPECT_EQ(TextColor(R, Grid->CellRect(Name, 1)), clGray);
    EXPECT_EQ(TextColor(R, Grid->CellRect(Name, 2)), clWindowText);
    EXPECT_EQ(TextColor(R, Grid->CellRect(Web, 1)), clBlue);
    // The edit is ended before filtering, so the filtered state is recorded with no record in
    // edit.
    Table->Cancel();

    // A filtered grid: every text nothing else coloured, the links keep theirs.
    Table->SetFilter(QStringLiteral("Id < 4"));
    Table->SetFiltered(true);
    R = Record();
    // Record 2 passes the filter Id < 4. Its plain text takes the filtered colour, while the link
    // keeps the link colour.
    EXPECT_EQ(TextColor(R, Grid->CellRect(Name, 2)), clNavy);
    EXPECT_EQ(TextColor(R, Grid->CellRect(Web, 2)), clBlue);
}

TEST_F(vDBGridDrawTest, FocusFramesAndBackgroundHandlers)
{
    const int Name = RawCol(QStringLiteral("Name"));
    struct {
        bool RowFocus;
        bool RowSelect;
        int Frames;
    } const Cases[] = {{false, false, 1}, {true, false, -1}, {false, true, 0}};
    int Shown = 0;
    // Shown counts the columns whose cell in row 1 is as wide as the column, meaning the cell is
    // not cut by the grid's edge. A row focus frame is expected on each of them.
    for (int Col = 1; Col < Grid->ColCount(); ++Col)
        Shown += Grid->CellRect(Col, 1).Width() == Grid->ColWidths(Col) ? 1 : 0;
    for (const auto& C : Cases) {
        Grid->OptionsEx2()->Appearance()->SetDrawRowFocus(C.RowFocus);
        // Row select is switched on or off inside the existing options, so the grid's other
        // options stay as they are for each case.
        Grid->SetOptions(C.RowSelect ? Grid->Options() | dgRowSelect : Grid->Options() & ~TDBGridOptions(dgRowSelect));
        Grid->SetFocus();
        const std::vector<TCanvasRecord> R = Record();
        int Frames = 0;
        for (int Col = 1; Col < Grid->ColCount(); ++Col)
            Frames += static_cast<int>(In(R, Grid->CellRect(Col, 1), "DrawFocusRect").size());
        // Every shown cell of the current row, or only the selected one.
        EXPECT_EQ(Frames, C.Frames < 0 ? Shown : C.Frames) << C.RowFocus << C.RowSelect;
        // Row 2 is never the current row, so it never gets a focus frame in any case.
        EXPECT_TRUE(In(R, Grid->CellRect(Name, 2), "DrawFocusRect").empty());
    }

    // The background handler is told the cell it paints.
    std::vector<std::pair<int, int>> Cells;
    // The handler writes down each cell it is called for. The checks look for Name in rows 3 and
    // 5, which are rows away from the current one.
    Grid->OnDrawCellBackground = [&](TObject*, int ACol, int ARow, const TRect&, TGridDrawState) {
        Cells.emplace_back(ACol, ARow);
    };
    Record();
    EXPECT_NE(std::find(Cells.begin(), Cells.end(), std::make_pair(Name, 3)), Cells.end());
    EXPECT_NE(std::find(Cells.begin(), Cells.end(), std::make_pair(Name, 5)), Cells.end());
}

TEST_F(vDBGridDrawTest, EachPresentationIsDrawnOnce)
{
    Present();
    Column(QStringLiteral("Id"))->SetWidth(40);
    Column(QStringLiteral("Name"))->SetWidth(60);
    for (const char* F : {"Web", "Active", "Colour", "Progress", "Pass"})
        Column(QString::fromLatin1(F))->SetWidth(100);
    // Record 3 becomes current, so row 1 is drawn as an ordinary row with Alice's values.
    Table->SetRecNo(3);
    const std::vector<TCanvasRecord> R = Record();
    auto Cell = [&](const char* F, int Row) { return Grid->CellRect(RawCol(QString::fromLatin1(F)), Row); };
    // Row 1 holds Alice: Y, Red, 80, a password.
    EXPECT_EQ(Texts(R, Cell("Web", 1)), QStringList {"www.alice.example"});
    // Check glyphs: checked for "Y", not for "N".
    const std::vector<TCanvasRecord> Checked = In(R, Cell("Active", 1), "Glyph");
    ASSERT_EQ(Checked.size(), 1u);
    EXPECT_EQ(Checked[0].Flags, GlobalGlyphs.CheckIndex(true));
    EXPECT_EQ(In(R, Cell("Active", 2), "Glyph")[0].Flags, GlobalGlyphs.CheckIndex(false));
    EXPECT_TRUE(Texts(R, Cell("Active", 1)).isEmpty());
    EXPECT_EQ(Texts(R, Cell("Pass", 1)), QStringList {"***"});
    // The swatch: a square as high as the cell less 2 pixels each side, the text right of it.
    const TRect Colour = Cell("Colour", 1);
    int Swatches = 0;
    for (const TCanvasRecord& F : In(R, Colour, "FillRect"))
        if (F.Color == 0x0000FF) {
            ++Swatches;
            EXPECT_EQ(F.Rect.Left, Colour.Left + 2);
            // The swatch starts 2 pixels in, and its side is the cell height less 4, which is 2
            // pixels on each side.
            EXPECT_EQ(F.Rect.Width(), Colour.Height() - 4);
        }
    EXPECT_EQ(Swatches, 1);
    EXPECT_EQ(Texts(R, Colour), QStringList {"Red"});
    // The bar: 80 of 100 filled, the value written over it.
    const TRect Bar = Cell("Progress", 1);
    const std::vector<TCanvasRecord> Fills = In(R, Bar, "GradientFill");
    ASSERT_EQ(Fills.size(), 1u);
    // The bar fills the cell less 2 pixels, times 80 / 100, and may be off by at most one pixel
    // from rounding.
    EXPECT_NEAR(Fills[0].Rect.Width(), (Bar.Width() - 2) * 0.8, 1);
    EXPECT_EQ(Texts(R, Bar), QStringList {"80"});

    // A percentage over the bar, and a status bar instead of the text.
    Grid->Fields_SetDataBarSettings(QStringLiteral("Progress"), 0, 160, dbtPercent, clNone, clNone);
    Grid->Fields_SetStatusBarSettings(QStringLiteral("Id"), 5, sbtProgressBar, clNone, clNone);
    Grid->FieldsAsStatusBar()->Add(QStringLiteral("Id"));
    const std::vector<TCanvasRecord> P = Record();
    // The status bar on Id takes the place of the Id text and draws its steps with fills instead.
    EXPECT_EQ(Texts(P, Cell("Progress", 1)), QStringList {"50%"});
    EXPECT_TRUE(Texts(P, Cell("Id", 1)).isEmpty());
    EXPECT_FALSE(In(P, Cell("Id", 1), "FillRect").empty());
}

TEST_F(vDBGridDrawTest, IndicatorTextsAndCellTexts)
{
    Grid->FixedColText()->SetFixedColWidth(70);
    Grid->FixedColText()->SetTextMask(QStringLiteral("No <<#>>: <<Name>>"));
    std::vector<TCanvasRecord> R = Record();
    // In the mask, <<#>> is replaced by the row's record number and <<Name>> by that record's
    // Name. Row 3 therefore reads "No 3: Carol White", and the fixed column is widened to 70
    // pixels to hold it.
    EXPECT_EQ(Texts(R, Grid->CellRect(0, 3)), QStringList {"No 3: Carol White"});

    // Line breaks on a one-line row become the separator; more lines keep them.
    Grid->FixedColText()->SetTextMask(QString());
    Conn->Execute(QStringLiteral("UPDATE People SET Name = 'two' || char(13) || char(10) || 'lines' WHERE Id = 2"));
    // The update runs through the connection, so the table is refreshed to see the new value.
    Table->Refresh();
    Grid->SetRowVerticalAlign(taVerticalCenter);
    R = Record();
    EXPECT_EQ(Texts(R, Grid->CellRect(RawCol(QStringLiteral("Name")), 2)), QStringList {"two | lines"});

    struct {
        TAlignment A;
        TVerticalAlignment V;
        bool Single;
        int Flags;
    } const Flags[] = {{taRightJustify, taVerticalCenter, true, 0x866},
                       {taLeftJustify, taAlignTop, false, 0x850},
                       {taCenter, taAlignBottom, true, 0x869}};
    for (const auto& F : Flags)
        EXPECT_EQ(TvDBGrid::DrawTextFlags(F.A, F.V, F.Single), F.Flags);
}

TEST_F(vDBGridDrawTest, HiddenColumnsWithoutColumnLines)
{
    // Without column lines, and with two columns hidden, the Name cell of row 2 is checked to be
    // filled with the window colour.
    Grid->SetOptions(Grid->Options() & ~TDBGridOptions(dgColLines));
    Column(QStringLiteral("Web"))->SetVisible(false);
    Column(QStringLiteral("Active"))->SetVisible(false);
    const TRect Name = Grid->CellRect(RawCol(QStringLiteral("Name")), 2);
    const std::vector<TCanvasRecord> R = Record();
    EXPECT_EQ(Fill(R, Rect(Name.Left, Name.Top, Name.Right - 2, Name.Bottom)), clWindow);
}

namespace {

// A grid that shows all its kinds of ground at once, under the scheme its parameter names.
class vDBGridReadableTextTest : public ::testing::WithParamInterface<const char*>, public TColourScheme,
                                public TGridFixture {
protected:
    // The bases are built in the order they are declared. So the scheme named by the parameter is
    // set up before TGridFixture creates its form and grid.
    vDBGridReadableTextTest() : TColourScheme(GetParam()) {}
};

} // namespace

// On a light and on a dark scheme every text stands out from its ground: titles on their gradient, a frozen column,
// the rows of the grid's own colour for every other row, the active row, group titles on their band, the filter
// texts under the titles, the open filter bar and the footer.
TEST_P(vDBGridReadableTextTest, EveryTextStandsOutFromItsGround)
{
    Open(QStringLiteral("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Town VARCHAR(20), "
                        "Colour VARCHAR(12), Progress INTEGER)"),
         QStringLiteral("INSERT INTO People VALUES (1, 'Alice Brown', 'Leeds', 'Red', 80), "
                        "(2, 'Bob Stone', 'York', 'Lime', 35), (3, 'Carol White', 'Hull', 'Red', 60), "
                        "(4, 'Dan Green', 'Bath', 'Blue', 10)"),
         560, 220);
    Grid->SetDrawingStyle(gdsGradient);
    Grid->OptionsEx2()->Appearance()->SetDrawColoredRow(true);
    Grid->OptionsEx2()->FixedCell()->SetFixedCols(1);
    Grid->FixedColText()->SetTextMask(QStringLiteral("<<#>>"));
    TStringList Groups;
    Groups.SetText(QStringLiteral("[1::Person::Navy::Gray::::0]\nName=M\nTown=0\n"));
    Grid->SetFieldsGroups(&Groups);
    Grid->OptionsEx2()->Groups()->SetActive(true);
    Grid->OptionsEx2()->Filters()->SetTextBar(true);
    // The long filter delay keeps the Town text left in the filter bar from being applied while
    // the test runs. All four records stay, which is why Bob Stone and "4 people" must be seen.
    Grid->OptionsEx2()->Filters()->SetSetFilterDelay(60000);
    LeaveInFilterBar(QStringLiteral("Town"), QStringLiteral("Leeds"));
    TFooterRow* Footer = Grid->FooterRow();
    Footer->SetFooterVisible(true);
    Footer->FieldFooterDefs()->SetValues(QStringLiteral("Name"), QStringLiteral("%CountAll people"));
    Grid->RecalculateSummaryResults(false);
    for (const auto& [Field, Width] : {std::pair {"Id", 40}, {"Name", 110}, {"Town", 90}, {"Colour", 90},
                                       {"Progress", 80}})
        Column(QLatin1String(Field))->SetWidth(Width);
    // The text filter is opened on Colour, and events are processed so the bar and every other
    // widget are shown before the grab and the text scan.
    Grid->ShowTextFilter(Column(QStringLiteral("Colour")));
    QApplication::processEvents();

    SaveShot(Form.Widget()->grab().toImage(), QStringLiteral("grid_readable_%1").arg(QLatin1String(GetParam())));
    QStringList Seen;
    for (const TTextSeen& T : TextsOf(Form.Widget()))
        Seen << T.Text.trimmed();
    for (const char* Text : {"Id", "Name", "Alice Brown", "Bob Stone", "Person", "Leeds", "4 people", "2"})
        EXPECT_TRUE(Seen.contains(QLatin1String(Text))) << Text << " was not seen";
    // Every text found on the form is checked against the ground it sits on. The names of the ones
    // that do not stand out are printed.
    const QStringList Unreadable = UnreadableTexts(Form.Widget());
    EXPECT_TRUE(Unreadable.isEmpty()) << Unreadable.join(u'\n').toStdString();
}

// The test runs once under the light scheme and once under the dark scheme.
INSTANTIATE_TEST_SUITE_P(Schemes, vDBGridReadableTextTest, ::testing::Values("light", "dark"));
