/*
 * Tests the popup lookup list over a five-row Cities table. The fixture binds the list through a
 * data source, with Code as key and Label as the shown field, and Show places and exposes it.
 * PaintedCells records the canvas while the widget is grabbed and keeps each "Draw" rectangle, one
 * per row and column, so row heights and column widths can be read from a paint. Other tests cover
 * VarEquals, measuring column widths without disturbing the dataset, key selection through the
 * item event, mouse and key navigation, and loading a lookup list box from a form description.
 */
#include "controls/vDBLookupList.h"
#include "platform/vcl/FormLoader.h"

#include "DBControlsFixture.h"
#include "support/SaveShot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A popup lookup list over a table of five cities, shown under the form's top-left corner.
class LookupListTest : public DBControlsFixture {
public:
    void SetUp() override
    {
        DBControlsFixture::SetUp();
        Conn->Execute(QStringLiteral("CREATE TABLE Cities (Code INTEGER PRIMARY KEY, Label VARCHAR(20), "
                                     "Region VARCHAR(30))"));
        Conn->Execute(QStringLiteral("INSERT INTO Cities VALUES (1, 'Brno', 'South Moravia'), (2, 'Ostrava', "
                                     "'Moravia-Silesia'), (3, 'Plzen', 'West'), (4, 'Liberec', 'North'), "
                                     "(5, 'Olomouc', 'Central Moravia')"));
        Cities = new TADOTable(&Form);
        Cities->SetConnection(Conn);
        Cities->SetTableName(QStringLiteral("Cities"));
        CitySource = new TDataSource(&Form);
        CitySource->SetDataSet(Cities);
        Cities->Open();
        List = new TvPopupDataList(&Form);
        List->SetListSource(CitySource);
        List->SetKeyField(QStringLiteral("Code"));
        List->SetListField(QStringLiteral("Label"));
        // Four rows for five records, so one city is always out of view.
        List->SetRowCount(4);
        List->SetWidth(260);
    }

    void Show()
    {
        Start();
        // Only the position is new; the size is what the list already has after SetRowCount and
        // SetWidth.
        List->SetBoundsRect(Bounds(40, 40, List->Width(), List->Height()));
        List->SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(List->Widget()));
    }

    // The drawn cells of one paint, row by row: each column's buffer is drawn as one piece.
    std::vector<TRect> PaintedCells()
    {
        TCanvas* C = List->Canvas();
        C->ClearRecords();
        C->StartRecording();
        List->Widget()->grab();
        C->StopRecording();
        std::vector<TRect> Cells;
        for (const TCanvasRecord& R : C->Records())
            if (R.Op == QStringLiteral("Draw"))
                Cells.push_back(R.Rect);
        return Cells;
    }

    // Expected sizes are computed from the widget's font.
    int TextHeight() const { return QFontMetrics(List->Widget()->font()).height(); }
    int TextWidth(const QString& S) const { return QFontMetrics(List->Widget()->font()).horizontalAdvance(S); }
    // The middle of row Row in the list's widget.
    QPoint RowPoint(int Row) const { return QPoint(20, 1 + Row * List->GetTextHeight() + List->GetTextHeight() / 2); }

    TADOTable* Cities = nullptr;
    TDataSource* CitySource = nullptr;
    TvPopupDataList* List = nullptr;
};

} // namespace

TEST(LookupListRoutines, VarEqualsComparesAcrossTypesAndNeverFails)
{
    // Null equals only null, and numbers and numeric strings compare by value. A non-numeric
    // string against a number is just unequal, and strings compare case-sensitively.
    struct Case {
        QVariant A, B;
        bool Equal;
    } Cases[] = {
        {QVariant(), QVariant(), true},
        {QVariant(), 0, false},
        {1, 1.0, true},
        {1, QStringLiteral("1"), true},
        {QStringLiteral("abc"), 1, false},
        {QStringLiteral("abc"), QStringLiteral("abc"), true},
        {QStringLiteral("abc"), QStringLiteral("ABC"), false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(VarEquals(C.A, C.B), C.Equal) << C.A.toString().toStdString() << " / " << C.B.toString().toStdString();
}

TEST_F(LookupListTest, RowsAreAsHighAsTheItemHeightOrTheTextWithItsIncrease)
{
    struct Case {
        int ItemHeight, Increase, Expected;
    } Cases[] = {{0, 2, TextHeight() + 2}, {20, 2, 20}, {0, 5, TextHeight() + 5}};
    Show();
    for (const Case& C : Cases) {
        List->SetItemHeight(C.ItemHeight);
        List->SetItemIncreaseHeight(C.Increase);
        // RowCount is set again before checking, and the list's height then follows the new row
        // height.
        List->SetRowCount(4);
        const std::vector<TRect> Cells = PaintedCells();
        ASSERT_EQ(Cells.size(), 4u);
        for (int I = 0; I < 4; ++I) {
            EXPECT_EQ(Cells[I].Top, I * C.Expected);
            EXPECT_EQ(Cells[I].Height(), C.Expected);
        }
        EXPECT_EQ(List->Height(), 4 * C.Expected + 2) << "the list is sized to its rows";
    }
}

TEST_F(LookupListTest, ColumnsTakeTheirMeasuredOrDisplayWidthAndTheLastTheRest)
{
    Show();
    const int Client = List->ClientRect().Width();
    EXPECT_EQ(PaintedCells().front().Width(), Client) << "a single list field fills the list";

    List->SetListField(QStringLiteral("Label;Region"));
    // Label gets a display width of 6 characters, and the second column takes the rest.
    Cities->FieldByName(QStringLiteral("Label"))->SetDisplayWidth(6);
    std::vector<TRect> Cells = PaintedCells();
    ASSERT_EQ(Cells.size(), 8u);
    // A display width is characters times the width of "0" plus 8. With a 7-pixel "0" that is 6 *
    // 7 + 8 = 50.
    const int Display = 6 * TextWidth(QStringLiteral("0")) + 8;
    EXPECT_EQ(Cells[0].Width(), Display) << "unmeasured: display width";
    EXPECT_EQ(Cells[1].Left, Display);
    EXPECT_EQ(Cells[1].Right, Client);

    List->SetItemIncreaseWidth(3);
    // Measuring fills ColWidths with each column's widest text plus the width increase and 8. The
    // painted first column then takes the measured width instead of the display width.
    const int Needed = List->GetMaxItemWidth();
    int Label = 0;
    for (const char* City : {"Brno", "Ostrava", "Plzen", "Liberec", "Olomouc"})
        Label = std::max(Label, TextWidth(QString::fromLatin1(City)) + 3 + 8);
    const int Region = TextWidth(QStringLiteral("Moravia-Silesia")) + 3 + 8;
    EXPECT_EQ(List->ColWidths(), (std::vector<int>{Label, Region}));
    // The needed width adds 2 per column and room for a vertical scroll bar.
    EXPECT_EQ(Needed, Label + 2 + Region + 2 + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    Cells = PaintedCells();
    EXPECT_EQ(Cells[0].Width(), Label) << "measured";
    EXPECT_EQ(Cells[1].Right, Client);
}

TEST_F(LookupListTest, MeasuringWalksTheListQuietlyAndStaysOnItsRecord)
{
    Show();
    // Record 3 is Plzen, and measuring must leave the dataset there.
    Cities->SetRecNo(3);
    std::vector<int> Seen;
    TDataSource Other;
    Other.SetDataSet(Cities);
    // A second data source on the same dataset counts the record changes that other controls would
    // see.
    Other.OnDataChange = [&](TObject*, TField*) { Seen.push_back(Cities->RecNo()); };
    EXPECT_GT(List->GetMaxItemWidth(), 0);
    EXPECT_EQ(Cities->RecNo(), 3);
    EXPECT_LE(Seen.size(), 1u) << "other controls of the list dataset do not scroll along";
    for (int RecNo : Seen)
        EXPECT_EQ(RecNo, 3);
    Cities->Close();
    // A closed dataset measures as 0.
    EXPECT_EQ(List->GetMaxItemWidth(), 0) << "no open list dataset";
}

TEST_F(LookupListTest, TheRowOfTheKeyValueIsSelectedAndANullKeySelectsNone)
{
    std::vector<std::pair<int, bool>> Seen; // row, selected
    // The item event runs for each painted row and gets the row, whether it is selected, and the
    // key field.
    List->GetListItemProps = [&](TObject*, TCanvas*, int Row, int, bool Selected, TField* Key, TField*, int&, int,
                                 QString&, TBitmap*, bool&, bool&) {
        Seen.emplace_back(Row, Selected);
        EXPECT_EQ(Key, Cities->FieldByName(QStringLiteral("Code")));
    };
    Show();
    // Key 2 is Ostrava, and setting it also moves the dataset to that record, as the Label check
    // shows.
    List->SetKeyValue(2);
    EXPECT_EQ(GetLookupKeyField(List), Cities->FieldByName(QStringLiteral("Code")));
    Seen.clear();
    PaintedCells();
    ASSERT_FALSE(Seen.empty());
    // Row is the selected record's place among the shown rows, and only that row may be painted as
    // selected.
    const int Row = GetLookupRecordIndex(List);
    EXPECT_EQ(Cities->FieldByName(QStringLiteral("Label"))->AsString(), QStringLiteral("Ostrava"));
    for (const auto& [R, Selected] : Seen)
        EXPECT_EQ(Selected, R == Row) << R;
    EXPECT_EQ(GetLookupRowCount(List), 4);
    // Both counts are 4, the row count set in SetUp, not the table's five records.
    EXPECT_EQ(GetLookupRecordCount(List), 4);

    Seen.clear();
    // A null key matches no record, so no row is drawn selected.
    List->SetKeyValue(QVariant());
    PaintedCells();
    ASSERT_FALSE(Seen.empty());
    for (const auto& [R, Selected] : Seen)
        EXPECT_FALSE(Selected) << R;
}

TEST_F(LookupListTest, AnEmptyTextFromTheEventStillDrawsThePictureAndTheSeparators)
{
    List->GetListItemProps = [](TObject*, TCanvas*, int Row, int, bool, TField*, TField*, int&, int Height,
                                QString& Text, TBitmap* Bmp, bool& Top, bool&) {
        // Only row 1 changes: its text is cleared, it gets a red picture 8 pixels wide and 4
        // pixels lower than the row, and it asks for a top separator.
        if (Row != 1)
            return;
        Text.clear();
        Bmp->SetSize(8, Height - 4);
        Bmp->Canvas()->Brush()->SetColor(clRed);
        Bmp->Canvas()->FillRect(Rect(0, 0, 8, Height - 4));
        Top = true;
    };
    Show();
    const QImage Image = List->Widget()->grab().toImage();
    SaveShot(Image, QStringLiteral("lookup-list-event"));
    // Row 1 starts below the 1-pixel border and row 0.
    const int RowTop = 1 + List->GetTextHeight();
    EXPECT_EQ(Image.pixelColor(5, RowTop + List->GetTextHeight() / 2), QColor(Qt::red)) << "the picture";
    // The separator runs along the row's top edge in mid gray.
    EXPECT_EQ(Image.pixelColor(40, RowTop), QColor(0x80, 0x80, 0x80)) << "the top separator";
    int Dark = 0;
    // The text area right of the picture must hold no dark pixel, so no text was drawn.
    for (int X = 14; X < 200; ++X)
        for (int Y = RowTop + 2; Y < RowTop + List->GetTextHeight() - 1; ++Y)
            Dark += Image.pixelColor(X, Y).lightness() < 128;
    EXPECT_EQ(Dark, 0) << "no text";
}

TEST_F(LookupListTest, ClicksAndKeysChooseARecordAndAReleaseInsideAccepts)
{
    std::vector<bool> Releases;
    // OnMouseRelease reports whether the button went up inside the list.
    List->OnMouseRelease = [&](bool Inside) { Releases.push_back(Inside); };
    Show();
    List->SetKeyValue(1);
    // Row 2 holds Plzen, Code 3, since the list shows records from Code 1 on.
    QTest::mouseClick(List->Widget(), Qt::LeftButton, {}, RowPoint(2));
    EXPECT_EQ(List->KeyValue().toInt(), 3);
    EXPECT_EQ(Releases, std::vector<bool>{true});
    QTest::keyClick(List->Widget(), Qt::Key_Down);
    EXPECT_EQ(List->KeyValue().toInt(), 4);
    QTest::keyClick(List->Widget(), Qt::Key_End);
    EXPECT_EQ(List->KeyValue().toInt(), 5);
    QTest::keyClick(List->Widget(), Qt::Key_Home);
    EXPECT_EQ(List->KeyValue().toInt(), 1);
    // Typing searches by the shown text without regard to case, so "li" reaches Liberec.
    QTest::keyClicks(List->Widget(), QStringLiteral("li"));
    EXPECT_EQ(List->KeyValue().toInt(), 4) << "typing finds Liberec";
    // A key that turns the search into one with no match keeps the current record.
    QTest::keyClick(List->Widget(), Qt::Key_X);
    EXPECT_EQ(List->KeyValue().toInt(), 4) << "no city begins with \"lix\"";
}

TEST_F(LookupListTest, AFormDescriptionHoldsALookupListBoundToItsList)
{
    TForm Root;
    // The form text declares a data source and a lookup list box that names it as its ListSource.
    ReadFormText(&Root, QStringLiteral("object F: TForm\n  object Cities: TDataSource\n  end\n"
                                       "  object L: TDBLookupListBox\n    ListSource = Cities\n"
                                       "    KeyField = 'Code'\n    ListField = 'Label;Region'\n    RowCount = 6\n"
                                       "  end\nend\n"),
                 QStringLiteral("lookup.form"), TFormBindings());
    auto* L = qobject_cast<TDBLookupListBox*>(Root.FindComponent(QStringLiteral("L")));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->ListSource(), Root.FindComponent(QStringLiteral("Cities")));
    EXPECT_EQ(L->KeyField(), QStringLiteral("Code"));
    EXPECT_EQ(L->ListField(), QStringLiteral("Label;Region"));
    EXPECT_EQ(L->RowCount(), 6);
}

TEST_F(LookupListTest, ShowsSeveralColumnsAsADropDown)
{
    List->SetListField(QStringLiteral("Label;Region"));
    // The width comes from measuring before the list is shown, so both columns fit beside a scroll
    // bar.
    List->SetWidth(List->GetMaxItemWidth());
    List->SetRowCount(4);
    Show();
    List->SetKeyValue(3);
    SaveShot(List->Widget()->grab().toImage(), QStringLiteral("lookup-list"));
    EXPECT_TRUE(List->Widget()->isVisible());
}
