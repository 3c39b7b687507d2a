// Footer aggregates of the library grid: the values of a walk over the records against sums made here from the
// same data, the tag texts, the title popup with its copies, and a second grid kept under the columns.
#include "grid/vDBGrid.h"

#include "platform/db/ADODB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "support/MemoryTables.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// A grid whose picked records are those with an even Id, so that the selection side of the sums has something
// to add.
class TPickingGrid : public TvDBGrid {
public:
    using TvDBGrid::TvDBGrid;
    // Off by default, so the grid answers selection questions exactly as TvDBGrid does until a
    // test sets it.
    bool PickEven = false;
    // Only the Current form of the question is answered here, and from the record the dataset is
    // positioned on rather than from Row, so the answer follows whichever record a walk has
    // reached: Id 42 counts as picked, Id 41 does not.
    bool IsRowSelected(bool Current, int Row) override
    {
        // With PickEven off, or for a question about a row index rather than the current record,
        // the base grid's own selection decides.
        if (!PickEven || !Current)
            return TvDBGrid::IsRowSelected(Current, Row);
        // Ids are positive here, so the remainder is 0 or 1 and never negative.
        return DataLink()->DataSet()->FieldByName(QStringLiteral("Id"))->AsInteger() % 2 == 0;
    }
};

// Each test calls Open once with its own table; Form owns the connection, table, source and grid,
// so they go when the fixture goes.
class vDBGrid_FooterTest : public ::testing::Test {
protected:
    // The order matters: the grid is bound to the source before the table opens, and the form is
    // shown last so cell rectangles and popups have real geometry.
    void Open(const QString& CreateSql, const QString& InsertSql)
    {
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(CreateSql);
        // An empty InsertSql leaves the table empty, which the test of an empty dataset relies on.
        if (!InsertSql.isEmpty())
            Conn->Execute(InsertSql);
        // The table name is the third space-separated word of the CREATE statement: "CREATE TABLE
        // Mix (Id ..." gives "Mix".
        Table = NewTableOf(Conn, CreateSql.section(u' ', 2, 2));
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 700, 320);
        Grid = new TPickingGrid(&Form);
        Grid->SetParent(&Form);
        Grid->SetBounds(10, 10, 660, 260);
        Grid->SetDataSource(Source);
        Table->Open();
        Form.Show();
        // Mouse and context-menu events below are sent to positions computed from cell rectangles,
        // which are only meaningful once the window is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
    }
    // Throws nothing itself; a wrong name is left to FieldByName.
    TField* Field(const char* Name) const { return Table->FieldByName(QString::fromLatin1(Name)); }
    // The footer text of a field for Mask.
    QString Footer(const char* Name, const QString& Mask)
    {
        // Setting the mask only changes how stored results are written out; the results themselves
        // come from the last RecalculateSummaryResults, which each test calls before asking for a
        // footer.
        Grid->FooterRow()->FieldFooterDefs()->SetValues(QString::fromLatin1(Name), Mask);
        return Grid->FooterRow()->GetFooterText(Field(Name));
    }
    // Opens the title popup of the column as a right click does and gives the menu that shows.
    QMenu* OpenTitlePopup(int DataCol)
    {
        // Row 0 is the title row; the data column is first mapped to the grid's raw column so the
        // click lands on that column's title.
        const QPoint At = ToQRect(Grid->CellRect(Grid->DataToRawColumn(DataCol), 0)).center();
        QContextMenuEvent Event(QContextMenuEvent::Mouse, At, Grid->Viewport()->mapToGlobal(At));
        QApplication::sendEvent(Grid->Viewport(), &Event);
        // Gives nullptr when no popup opened, which the last check of the popup test expects when
        // the title popup is switched off.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QStringList Captions(const QMenu* Menu)
    {
        QStringList L;
        for (const QAction* A : Menu->actions())
            L << (A->isSeparator() ? QStringLiteral("-") : A->text());
        return L;
    }
    static QAction* Action(const QMenu* Menu, const QString& Caption)
    {
        for (QAction* A : Menu->actions())
            if (A->text() == Caption)
                return A;
        // The callers assert on the result, so a missing caption fails the test instead of
        // crashing in ClickAction.
        return nullptr;
    }
    static void ClickAction(QMenu* Menu, QAction* A)
    {
        // Clicking the centre of the action's geometry goes through the menu's own mouse handling
        // rather than calling trigger directly.
        QTest::mouseClick(Menu, Qt::LeftButton, Qt::NoModifier, Menu->actionGeometry(A).center());
    }
    void TearDown() override
    {
        // A popup still open would hold the mouse grab into the next test; the loop repeats
        // because closing a submenu can leave its parent menu active.
        while (QWidget* P = QApplication::activePopupWidget())
            P->close();
    }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    // Declared as TPickingGrid so tests can switch on PickEven without a cast.
    TPickingGrid* Grid = nullptr;
};

// One column of generated values, and its aggregates made here without the grid.
struct TExpected {
    double Sum = 0, Min = 0, Max = 0;
    int Values = 0, Nulls = 0;
    // A null only raises Nulls; it never touches Sum, Min, Max or Values.
    void Add(const std::optional<double>& V)
    {
        if (!V) {
            ++Nulls;
            return;
        }
        // The first value seeds both extremes, so Min and Max stay 0 when a column has no values
        // at all, as the all-null column N expects.
        Min = Values == 0 ? *V : std::min(Min, *V);
        Max = Values == 0 ? *V : std::max(Max, *V);
        Sum += *V;
        ++Values;
    }
    // No values gives an average of 0 instead of a division by zero.
    double Avg() const { return Values ? Sum / Values : 0; }
};

// The tolerance is relative, 2e-6 of the wanted value, with a floor of 1e-9 for values near zero:
// a wanted 1000 allows 0.002, a wanted 0 allows 1e-9.
void ExpectNear(double Actual, double Wanted, const char* What)
{
    EXPECT_NEAR(Actual, Wanted, std::max(1e-9, std::fabs(Wanted) * 2e-6)) << What;
}

TEST_F(vDBGrid_FooterTest, AggregatesOfEveryKindOfColumnMatchSumsMadeFromTheSameRows)
{
    // Integers, floats, currency, dates with times, texts, booleans and a column of nulls only, with nulls
    // scattered over the others.
    constexpr int Rows = 97;
    std::vector<std::optional<double>> I, F, C, D, B;
    std::vector<std::optional<QString>> T;
    QStringList Inserts;
    // A fixed seed gives the same 97 rows on every run, so a failure can be repeated.
    unsigned Seed = 12345;
    // A linear congruential step in unsigned arithmetic, wrapping modulo 2^32; the shift drops the
    // low bits before the caller takes a remainder.
    const auto Next = [&Seed] { return (Seed = Seed * 1103515245u + 12345u) >> 8; };
    // The value argument is computed before Maybe draws its own number, so every row consumes
    // draws in a fixed order; one draw in seven, those divisible by 7, turns the value into a
    // null.
    const auto Maybe = [&](auto Value) -> std::optional<decltype(Value)> {
        if (Next() % 7 == 0)
            return std::nullopt;
        return Value;
    };
    // Writes a null as the SQL word NULL and any other value through the column's own formatter.
    const auto Sql = [](const auto& V, auto Text) { return V ? Text(*V) : QStringLiteral("NULL"); };
    for (int Id = 1; Id <= Rows; ++Id) {
        // Integers from -10000 to 10000 inclusive.
        I.push_back(Maybe(static_cast<double>(static_cast<int>(Next() % 20001) - 10000)));
        // Multiples of 1/1024, which doubles hold exactly, written with 17 significant digits so
        // the stored value is the one kept here.
        F.push_back(Maybe((static_cast<double>(Next() % 2000001) - 1000000) / 1024.0));
        // Amounts from 0.00 to 9999.99 in whole cents, written with two decimals.
        C.push_back(Maybe(static_cast<double>(Next() % 1000000) / 100.0));
        const int Day = static_cast<int>(Next() % 3000), Minute = static_cast<int>(Next() % 1440);
        // Up to 2999 days after 2015-01-01 plus a minute of the day from 0 to 1439, so averages of
        // dates have times of day to check.
        const TDateTime When = EncodeDate(2015, 1, 1) + Day + EncodeTime(Minute / 60, Minute % 60, 0, 0);
        D.push_back(Maybe(When));
        T.push_back(Maybe(QStringLiteral("t%1").arg(Next() % 9)));
        // True, stored as 1, when the draw is divisible by 3; false as 0.
        B.push_back(Maybe(static_cast<double>(Next() % 3 == 0)));
        // The last column, N, is NULL in every row.
        Inserts << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, NULL)")
                       .arg(Id)
                       .arg(Sql(I.back(), [](double V) { return QString::number(V, 'f', 0); }))
                       .arg(Sql(F.back(), [](double V) { return QString::number(V, 'g', 17); }))
                       .arg(Sql(C.back(), [](double V) { return QString::number(V, 'f', 2); }))
                       .arg(Sql(D.back(), [](double V) {
                           // The text form matches the DATETIME literals used elsewhere in these
                           // tests, with seconds always zero.
                           return u'\'' + FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), V) + u'\'';
                       }))
                       .arg(Sql(T.back(), [](const QString& V) { return u'\'' + V + u'\''; }))
                       .arg(Sql(B.back(), [](double V) { return QString::number(V, 'f', 0); }));
    }
    Open(QStringLiteral("CREATE TABLE Mix (Id INTEGER PRIMARY KEY, I INTEGER, F REAL, C CURRENCY, D DATETIME, "
                        "T VARCHAR(10), B BOOLEAN, N INTEGER)"),
         QStringLiteral("INSERT INTO Mix VALUES ") + Inserts.join(u','));
    // Moving off the first record lets the check below see that the walk puts the user back where
    // they were.
    Table->MoveBy(40);
    const int RecNo = Table->RecNo();
    int Scrolls = 0;
    // Set after the move, so only scrolls made during the recalculation are counted.
    Table->AfterScroll = [&Scrolls](TDataSet*) { ++Scrolls; };
    Grid->PickEven = true;
    // With PickEven on, the selection side of each result takes the records with an even Id.
    Grid->RecalculateSummaryResults(false);
    EXPECT_EQ(Table->RecNo(), RecNo) << "the user's record stays current";
    EXPECT_EQ(Scrolls, 0) << "the walk parks the scroll events";

    struct TCase {
        const char* Name;
        std::vector<std::optional<double>>* Values;
        bool Sums;  // numbers and booleans add up; dates and texts only count
    };
    // Texts are compared only by presence: each present text becomes 0 and each null stays null;
    // Nothing holds Rows nulls.
    std::vector<std::optional<double>> TextPresence, Nothing(Rows);
    for (const auto& V : T)
        TextPresence.push_back(V ? std::optional<double>(0) : std::nullopt);
    const TCase Cases[] = {{"I", &I, true},  {"F", &F, true},  {"C", &C, true},  {"D", &D, false},
                           {"T", &TextPresence, false}, {"B", &B, true}, {"N", &Nothing, true}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TExpected All, Picked;
        for (int Row = 0; Row < Rows; ++Row) {
            All.Add((*Case.Values)[static_cast<size_t>(Row)]);
            // Row is 0-based and the Ids run 1 to Rows, so this picks the rows whose Id, Row+1, is
            // even, the same records TPickingGrid picks.
            if ((Row + 1) % 2 == 0)
                Picked.Add((*Case.Values)[static_cast<size_t>(Row)]);
        }
        const TSummaryResults SR = Grid->SummaryResults(Field(Case.Name), false);
        EXPECT_EQ(SR.CountValues, All.Values);
        EXPECT_EQ(SR.CountEmpty, All.Nulls);
        EXPECT_EQ(SR.SelCountValues, Picked.Values);
        EXPECT_EQ(SR.SelCountEmpty, Picked.Nulls);
        // Sums, extremes and averages of texts are not compared; only their counts above.
        if (Case.Values == &TextPresence)
            continue;
        // Dates only count, so their sum is not compared; N takes part and expects 0 for every
        // value.
        if (Case.Sums) {
            ExpectNear(SR.Sum, All.Sum, "Sum");
            ExpectNear(SR.SelSum, Picked.Sum, "SelSum");
        }
        ExpectNear(SR.Min, All.Min, "Min");
        ExpectNear(SR.Max, All.Max, "Max");
        ExpectNear(SR.Avg, All.Avg(), "Avg");
        ExpectNear(SR.SelMin, Picked.Min, "SelMin");
        ExpectNear(SR.SelMax, Picked.Max, "SelMax");
        ExpectNear(SR.SelAvg, Picked.Avg(), "SelAvg");
    }
    // The average of dates keeps its time of day to the second.
    TExpected Dates;
    for (const auto& V : D)
        Dates.Add(V);
    // The tolerance is one second expressed in days.
    EXPECT_NEAR(Grid->SummaryResults(Field("D"), false).Avg, Dates.Avg(), 1.0 / 86400);
}

TEST_F(vDBGrid_FooterTest, FooterTextsFollowTheFieldsDisplayFormatAndShowNothingWithoutValues)
{
    Open(QStringLiteral("CREATE TABLE Sales (Id INTEGER PRIMARY KEY, Amount REAL, Made DATETIME, Note VARCHAR(10), "
                        "Paid BOOLEAN, Empty REAL)"),
         QStringLiteral("INSERT INTO Sales VALUES (1, 1234.5, '2024-03-05 10:00:00', 'a', 1, NULL), "
                        "(2, 20.25, '2023-12-31 00:00:00', NULL, 1, NULL), (3, NULL, NULL, 'b', 0, NULL), "
                        "(4, -3.125, '2024-07-01 00:00:00', 'c', 1, NULL), (5, 0.5, NULL, NULL, 0, NULL), "
                        "(6, NULL, NULL, NULL, NULL, NULL), (7, NULL, NULL, NULL, NULL, NULL)"));
    // The casts rely on Amount being REAL and Made DATETIME in the table above.
    static_cast<TNumericField*>(Field("Amount"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    static_cast<TDateTimeField*>(Field("Made"))->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    Grid->RecalculateSummaryResults(false);
    struct TCase {
        const char* Name;
        const char* Mask;
        const char* Text;
    };
    // Amount holds 1234.5, 20.25, -3.125 and 0.5: the sum 1252.125 shows as 1,252.13, the average
    // 313.03125 as 313.03, with 3 nulls in 7 rows; tags match in any case, as %MIN and %Max show.
    const TCase Cases[] = {
        {"Amount", "Sum = %sum, Min = %MIN, Max = %Max", "Sum = 1,252.13, Min = -3.13, Max = 1,234.50"},
        {"Amount", "%avg / %sum again %SUM", "313.03 / 1,252.13 again 1,252.13"},
        {"Amount", "%countval + %countnull = %countall", "4 + 3 = 7"},
        // A date has no sum; its extremes take its display format.
        {"Made", "Sum = %sum", "Sum = "},
        {"Made", "%min .. %max", "31.12.2023 .. 01.07.2024"},
        // Texts only count.
        {"Note", "%sum%min%max%avg|%countval|%DistinctValues", "|3|0"},
        // A boolean sums its true values; the average is their share.
        {"Paid", "%sum of %countval: %avg, %min..%max", "3 of 5: 0.600, 0..1.000"},
        // Nulls only: nothing to show for the extremes and the average, and the sum is 0.
        {"Empty", "[%sum] [%min] [%max] [%avg] [%countval] [%countnull]", "[0] [] [] [] [0] [7]"},
        {"Amount", "no tags, 100% plain", "no tags, 100% plain"},
        {"Amount", "%selsum %selmin %selavg %selcountall", "0.00   0"},
    };
    // Each mask replaces the previous one for its field before the text is read.
    for (const TCase& C : Cases)
        EXPECT_EQ(Footer(C.Name, QString::fromLatin1(C.Mask)), QString::fromLatin1(C.Text)) << C.Mask;
}

TEST_F(vDBGrid_FooterTest, AnEmptyDatasetAndHugeValuesGiveNoDivisionByZeroAndNoOverflow)
{
    Open(QStringLiteral("CREATE TABLE Big (Id INTEGER PRIMARY KEY, R REAL, L BIGINT)"), QString());
    Grid->RecalculateSummaryResults(false);
    // On no records the sum reads 0, the extremes and the average stay empty and the count is 0.
    EXPECT_EQ(Footer("R", QStringLiteral("%sum|%min|%max|%avg|%countall")), QStringLiteral("0||||0"));

    // Half the largest double: two of them still fit, three do not.
    const double Huge = std::numeric_limits<double>::max() / 2;
    Conn->Execute(QStringLiteral("INSERT INTO Big VALUES (1, %1, 9000000000000000000), (2, %1, 9000000000000000000), "
                                 "(3, %1, 9000000000000000000), (4, NULL, NULL)")
                      .arg(QString::number(Huge, 'g', 17)));
    // The rows were inserted through the connection, so the table is reopened to read them.
    Table->Close();
    Table->Open();
    Grid->RecalculateSummaryResults(false);
    const TSummaryResults R = Grid->SummaryResults(Field("R"), false);
    // The sum of three halves of the largest double is beyond any double, but the average is not.
    EXPECT_TRUE(std::isinf(R.Sum));
    EXPECT_NEAR(R.Avg / Huge, 1.0, 1e-5);
    EXPECT_EQ(R.CountValues, 3);
    // Three integers near the largest 64-bit one add up beyond it, as floats do.
    const TSummaryResults L = Grid->SummaryResults(Field("L"), false);
    // 3 × 9e18 is 2.7e19, beyond the largest 64-bit integer of about 9.22e18, yet the sum is still
    // near its true value.
    EXPECT_NEAR(L.Sum / 2.7e19, 1.0, 1e-12);
    EXPECT_NEAR(L.Avg / 9e18, 1.0, 1e-12);
    EXPECT_EQ(L.CountEmpty, 1);
}

// A column without a field (a spacer, or one whose field went) adds nothing, and the columns after it still count.
TEST_F(vDBGrid_FooterTest, AColumnWithoutAFieldLeavesTheColumnsAfterItTheirSums)
{
    Open(QStringLiteral("CREATE TABLE Sales (Id INTEGER PRIMARY KEY, A INTEGER, B INTEGER)"),
         QStringLiteral("INSERT INTO Sales VALUES (1, 1, 10), (2, 2, 20), (3, 3, 30)"));
    TDBGridColumns* Cols = Grid->Columns();
    Cols->Add()->SetFieldName(QStringLiteral("A"));
    // One column with no field at all and one naming a field the table lacks, between two real
    // ones.
    Cols->Add();
    Cols->Add()->SetFieldName(QStringLiteral("Gone"));
    Cols->Add()->SetFieldName(QStringLiteral("B"));
    ASSERT_EQ(Cols->Count(), 4);
    Grid->RecalculateSummaryResults(false);
    // A sums 1 + 2 + 3 = 6 and B sums 10 + 20 + 30 = 60 over 3 rows, though columns without a
    // usable field sit before B.
    EXPECT_EQ(Footer("A", QStringLiteral("%sum")), QStringLiteral("6"));
    EXPECT_EQ(Footer("B", QStringLiteral("%sum|%countall")), QStringLiteral("60|3"));
}

// Six significant digits: 2/3 gives 0.666667; a tie goes to the even neighbour, so 123456.5 stays
// 123456 and 123457.5 becomes 123458; 1e-20 comes out as 0.
TEST(RoundSignificant, KeepsSixSignificantDigitsAndHalvesToEven)
{
    const struct {
        double Value, Rounded;
    } Cases[] = {{2.0 / 3, 0.666667}, {1234567.0 / 3, 411522}, {123456.5, 123456}, {123457.5, 123458},
                 {12345.678, 12345.7}, {-0.000123456789, -0.000123457}, {0, 0}, {1e-20, 0}};
    for (const auto& C : Cases)
        EXPECT_DOUBLE_EQ(RoundSignificant(C.Value), C.Rounded) << C.Value;
}

TEST_F(vDBGrid_FooterTest, TheApplicationMaySupplyOrRewriteTheResults)
{
    Open(QStringLiteral("CREATE TABLE Q (Id INTEGER PRIMARY KEY, Qty INTEGER)"),
         QStringLiteral("INSERT INTO Q VALUES (1, 1), (2, 2), (3, NULL), (4, 4)"));
    // A handler of its own: no record is read.
    int Walks = 0;
    // Counts the walks over the dataset, which shows whether any record was read.
    Grid->BeforeScanDataset = [&Walks](TObject*, TDataSet*, int) { ++Walks; };
    // Only Sum and Max are set for Qty; Min is left as it was, so its tag shows nothing.
    Grid->OnRecalculateSummaryResult = [](TObject*, TField* F, TSummaryResults& SR) {
        if (F && F->FieldName() == u"Qty") {
            SR.Sum = 1000;
            SR.Max = 7;
        }
    };
    Grid->RecalculateSummaryResults(false);
    // The handler supplied the results, so no walk happened.
    EXPECT_EQ(Walks, 0);
    EXPECT_EQ(Footer("Qty", QStringLiteral("%sum %max %min")), QStringLiteral("1000 7 "));

    // A rewritten text that holds a tag stays as it is; the handler sees each tag once, in upper case.
    Grid->OnRecalculateSummaryResult = nullptr;
    QStringList Seen;
    // Each call is recorded as the tag followed by F for a footer text or P otherwise.
    Grid->OnGetSummaryResult = [&Seen](TObject*, TField*, const TSummaryResults&, const QString& Tag, bool ForFooter,
                                       QString& Text) {
        Seen << Tag + (ForFooter ? QStringLiteral("F") : QStringLiteral("P"));
        // The replacement holds a tag of its own, which the expected footer text shows is not
        // expanded again.
        if (Tag == u"%SUM")
            Text = QStringLiteral("<%MAX>");
    };
    Grid->RecalculateSummaryResults(false);
    // With the handler gone the grid walks the records once.
    EXPECT_EQ(Walks, 1);
    EXPECT_EQ(Footer("Qty", QStringLiteral("%max %Sum %sum")), QStringLiteral("4 <%MAX> <%MAX>"));
    // Both %Sum and %sum appear in the mask, yet %SUM is seen once, and before %MAX although %max
    // comes first in the mask.
    EXPECT_EQ(Seen, QStringList({QStringLiteral("%SUMF"), QStringLiteral("%MAXF")}));
}

TEST_F(vDBGrid_FooterTest, TheTitlePopupShowsTheAggregatesAndCopiesTheOneClicked)
{
    // Cities 0 to 29 get 40 - City rows each and cities 30 to 39 one row each, so City 0 has 40,
    // City01 39 and City24 16; Qty is NULL when the row count so far is a multiple of 5 and
    // otherwise its last digit, which is then 1 to 9.
    QStringList Rows;
    // 40 distinct cities, the first ones most frequent; one holds an ampersand.
    for (int City = 0; City < 40; ++City)
        for (int K = 0; K < (City < 30 ? 40 - City : 1); ++K)
            Rows << QStringLiteral("(%1, '%2', %3)")
                        .arg(Rows.size() + 1)
                        .arg(City == 0 ? QStringLiteral("Smith & Co") : QStringLiteral("City%1").arg(City, 2, 10,
                                                                                                        QChar(u'0')))
                        .arg(Rows.size() % 5 == 0 ? QStringLiteral("NULL") : QString::number(Rows.size() % 10));
    Open(QStringLiteral("CREATE TABLE Places (Id INTEGER PRIMARY KEY, City VARCHAR(20), Qty INTEGER)"),
         QStringLiteral("INSERT INTO Places VALUES ") + Rows.join(u','));
    // Column 2 is Qty; its caption heads the popup as "Amount:".
    Grid->Columns()->Items(2)->Title()->SetCaption(QStringLiteral("Amount"));

    QMenu* Menu = OpenTitlePopup(2);
    ASSERT_TRUE(Menu);
    TSummaryResults SR = Grid->SummaryResults(Field("Qty"), false);
    const QString Sum = QString::number(SR.Sum, 'f', 0);
    EXPECT_EQ(Captions(Menu),
              QStringList({QStringLiteral("Amount:"), QStringLiteral("-"), QStringLiteral("Sum = ") + Sum, QStringLiteral("Min = 1"),
                           QStringLiteral("Max = 9"), QStringLiteral("Avg = ") + FloatToStr(SR.Avg), QStringLiteral("-"),
                           QStringLiteral("Count of values = %1").arg(SR.CountValues),
                           QStringLiteral("Count of empty = %1").arg(SR.CountEmpty),
                           QStringLiteral("Count of all = %1").arg(SR.CountValues + SR.CountEmpty)}));
    // The heading only names the column and cannot be clicked.
    EXPECT_FALSE(Menu->actions().at(0)->isEnabled());
    // A known text beforehand shows that the click below really copied something.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ClickAction(Menu, Action(Menu, QStringLiteral("Sum = ") + Sum));
    // Only the number goes to the clipboard, without the "Sum = " before it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Sum);

    // With distinct values allowed the line lists the 25 most frequent, each copying its text.
    Grid->OptionsEx2()->FixedCell()->SetTitlePopupDistinctValues(true);
    Menu = OpenTitlePopup(1);
    ASSERT_TRUE(Menu);
    // Counts the 40 cities built above.
    QAction* Distinct = Action(Menu, QStringLiteral("Distinct values = 40"));
    ASSERT_TRUE(Distinct && Distinct->menu());
    const QStringList Top = Captions(Distinct->menu());
    // Only the 25 most frequent values are listed, not all 40.
    ASSERT_EQ(Top.size(), 25);
    // The menu shows a literal ampersand doubled, while the copied text below keeps it single.
    EXPECT_EQ(Top.first(), QStringLiteral("Smith && Co (40)"));
    EXPECT_EQ(Top.at(1), QStringLiteral("City01 (39)"));
    // The 25th entry is City24, with 40 - 24 = 16 rows.
    EXPECT_EQ(Top.last(), QStringLiteral("City24 (16)"));
    Distinct->menu()->actions().first()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Smith & Co"));
    // The disabled caption and the distinct line itself copy nothing.
    Menu->actions().first()->trigger();
    // Neither trigger may change the clipboard left by the last copy.
    Distinct->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Smith & Co"));

    Grid->OptionsEx2()->FixedCell()->SetTitlePopupDistinctValues(false);
    Menu = OpenTitlePopup(1);
    ASSERT_TRUE(Menu);
    // With distinct values off, the popup has no line for them.
    EXPECT_FALSE(Captions(Menu).join(u'\n').contains(QStringLiteral("Distinct")));
    Menu->close();
    // Off: no popup at all.
    Grid->OptionsEx2()->FixedCell()->SetTitlePopup(false);
    // No popup becomes active, so OpenTitlePopup gives nullptr.
    EXPECT_EQ(OpenTitlePopup(1), nullptr);
}

TEST_F(vDBGrid_FooterTest, AFooterGridFollowsTheColumnsAndTheScrollingOfItsMaster)
{
    Open(QStringLiteral("CREATE TABLE W (Id INTEGER PRIMARY KEY, A REAL, B REAL, C REAL, D REAL, E REAL, F REAL, "
                        "G REAL, H REAL)"),
         QStringLiteral("INSERT INTO W VALUES (1, 1, 2, 3, 4, 5, 6, 7, 8)"));
    // The totals come in a different order from the grid's columns, SUM_B before SUM_A, so the
    // check below shows the footer columns are matched by name, prefix plus field name, and not by
    // position.
    auto* Totals = new TADOQuery(&Form);
    Totals->SetConnection(Conn);
    Totals->SQL()->SetText(QStringLiteral("SELECT 0 AS X, SUM(B) AS SUM_B, SUM(A) AS SUM_A, SUM(C) AS SUM_C FROM W"));
    auto* TotalsSource = new TDataSource(&Form);
    TotalsSource->SetDataSet(Totals);
    Totals->Open();
    auto* FooterGrid = new TvDBGrid(&Form);
    FooterGrid->SetParent(&Form);
    FooterGrid->SetBounds(10, 272, 660, 40);
    FooterGrid->SetDataSource(TotalsSource);
    // Distinct widths, 100 + i, let each footer column be checked against its own master column.
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        Grid->Columns()->Items(i)->SetWidth(100 + i);
    Grid->SetFooterDBGrid(FooterGrid, QStringLiteral("SUM_"), true, false);
    TDBGridColumns* F = FooterGrid->Columns();
    ASSERT_GE(F->Count(), Grid->Columns()->Count());
    EXPECT_EQ(F->Items(1)->FieldName(), QStringLiteral("SUM_A"));
    EXPECT_EQ(F->Items(2)->FieldName(), QStringLiteral("SUM_B"));
    EXPECT_EQ(F->Items(3)->FieldName(), QStringLiteral("SUM_C"));
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        EXPECT_EQ(F->Items(i)->Width(), 100 + i) << i;
    // Widths follow the master, so the footer grid's own column resizing is off.
    EXPECT_FALSE(FooterGrid->Options() & dgColumnResize);

    // Scrolling either grid sideways scrolls the other.
    Grid->SetLeftCol(4);
    EXPECT_EQ(FooterGrid->LeftCol(), Grid->LeftCol());
    FooterGrid->SetLeftCol(2);
    EXPECT_EQ(Grid->LeftCol(), 2);
    // Either may go first.
    delete FooterGrid;
    // With the footer grid deleted, scrolling the master must no longer reach it, and the master
    // forgets it.
    Grid->SetLeftCol(3);
    EXPECT_EQ(Grid->FooterDBGrid(), nullptr);
}

// The library's own grid picks the records of its selection: rows picked by Ctrl+clicks on the indicator count on
// the selection side, and with the selection cleared nothing does.
TEST_F(vDBGrid_FooterTest, RowsPickedWithTheMouseMakeTheSelectionSums)
{
    Open(QStringLiteral("CREATE TABLE S (Id INTEGER PRIMARY KEY, Qty INTEGER, Note VARCHAR(5))"),
         QStringLiteral(
             "INSERT INTO S VALUES (1, 10, 'a'), (2, 20, NULL), (3, 30, 'c'), (4, 40, 'd'), (5, NULL, 'e')"));
    // A plain TvDBGrid with multi-select on the same source; the picking grid is hidden so clicks
    // reach this one.
    auto* Plain = new TvDBGrid(&Form);
    Plain->SetParent(&Form);
    Plain->SetBounds(10, 10, 660, 260);
    Plain->SetOptions(Plain->Options() | dgMultiSelect);
    Plain->SetDataSource(Source);
    Grid->SetVisible(false);
    QApplication::processEvents();
    // Clicks column 0 of a data row below the title with Ctrl held, then waits longer than a
    // double-click interval so the next click is not taken as a double click.
    const auto PickRow = [Plain](int DataRow) {
        const QPoint At = ToQRect(Plain->CellRect(0, Plain->TitleRowIndex() + 1 + DataRow)).center();
        QTest::mouseClick(Plain->Viewport(), Qt::LeftButton, Qt::ControlModifier, At);
        QTest::qWait(QApplication::doubleClickInterval() + 20);
    };
    // Data rows 1, 2 and 4 are Ids 2, 3 and 5: Qty 20, 30 and NULL give a selection sum of 50 from
    // 2 values and 1 empty, and Note has one NULL among them.
    PickRow(1);
    PickRow(2);
    PickRow(4);
    ASSERT_EQ(Plain->SelectedRows()->Count(), 3);
    Plain->RecalculateSummaryResults(false);
    const TSummaryResults Qty = Plain->SummaryResults(Field("Qty"), false);
    // The whole-column sum is 10 + 20 + 30 + 40, whatever is picked.
    EXPECT_EQ(Qty.Sum, 100);
    EXPECT_EQ(Qty.SelSum, 50);
    EXPECT_EQ(Qty.SelCountValues, 2);
    EXPECT_EQ(Qty.SelCountEmpty, 1);
    EXPECT_EQ(Plain->SummaryResults(Field("Note"), false).SelCountEmpty, 1);

    // After clearing the picks the whole-column sum is unchanged and the selection side counts
    // nothing.
    Plain->SelectedRows()->Clear();
    const TSummaryResults None = Plain->SummaryResults(Field("Qty"), true);
    EXPECT_EQ(None.Sum, 100);
    EXPECT_EQ(None.SelCountValues + None.SelCountEmpty, 0);
}

// A footer grid that outlives its master scrolls on its own.
TEST_F(vDBGrid_FooterTest, AFooterGridOutlivesItsMaster)
{
    Open(QStringLiteral("CREATE TABLE W (Id INTEGER PRIMARY KEY, A REAL, B REAL, C REAL, D REAL, E REAL, F REAL)"),
         QStringLiteral("INSERT INTO W VALUES (1, 1, 2, 3, 4, 5, 6)"));
    auto* FooterGrid = new TvDBGrid(&Form);
    FooterGrid->SetParent(&Form);
    FooterGrid->SetBounds(10, 272, 660, 40);
    FooterGrid->SetDataSource(Source);
    // At 150 pixels each the seven columns are wider than the grid, so it can scroll to column 3.
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        Grid->Columns()->Items(i)->SetWidth(150);
    Grid->SetFooterDBGrid(FooterGrid, QString(), true, false);
    Grid->SetLeftCol(3);
    ASSERT_EQ(Grid->LeftCol(), 3);
    EXPECT_EQ(FooterGrid->LeftCol(), 3);
    // The master goes first; the pointer is cleared so nothing later in the test uses the deleted
    // grid.
    delete Grid;
    Grid = nullptr;
    FooterGrid->SetLeftCol(2);
    // The footer grid still scrolls after its master is gone.
    EXPECT_EQ(FooterGrid->LeftCol(), 2);
}

} // namespace
