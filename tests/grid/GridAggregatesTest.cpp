// The aggregates on their own, over a dataset without a grid: what a calculation adds up with and without picked
// records, the most frequent texts, a failed calculation, and the tags with a hook that rewrites them.
#include "grid/GridAggregates.h"

#include "platform/db/ADODB.h"
#include "platform/rtl/Classes.h"
#include "support/MemoryTables.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>

namespace {

class GridAggregatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Owner);
        Conn->Execute(
            QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty INTEGER, Price REAL, Tag VARCHAR(5))"));
        // Texts differing only in case count as one; two texts tie at 2 and come in the order of their text.
        Conn->Execute(QStringLiteral("INSERT INTO T VALUES (1, 5, 1.5, 'b'), (2, NULL, 2.5, 'B'), (3, -2, NULL, 'a'), "
                                     "(4, 7, 4.0, 'c'), (5, 1, NULL, 'A'), (6, NULL, NULL, NULL)"));
        Table = NewTableOf(Conn, QStringLiteral("T"));
        Table->Open();
    }
    TField* Field(const char* Name) const { return Table->FieldByName(QString::fromLatin1(Name)); }
    std::vector<TField*> Fields() const { return {Field("Qty"), nullptr, Field("Price"), Field("Tag")}; }
    // Picks the records with an even Id.
    TGridAggregates::TPickedTest EvenIds() const
    {
        return [this] { return Field("Id")->AsInteger() % 2 == 0; };
    }

    TComponent Owner;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
};

TEST_F(GridAggregatesTest, AllRecordsAndThePickedOnesAddUpWithoutMovingTheCursor)
{
    Table->MoveBy(3);
    int Scrolls = 0;
    Table->AfterScroll = [&Scrolls](TDataSet*) { ++Scrolls; };
    TGridAggregates A;
    A.Calculate(Table, Fields(), false, EvenIds());
    EXPECT_EQ(Table->RecNo(), 4);
    EXPECT_EQ(Scrolls, 0);

    const TSummaryResults Qty = A.Of(Field("Qty"));
    EXPECT_EQ(Qty.Sum, 11);
    EXPECT_EQ(Qty.Min, -2);
    EXPECT_EQ(Qty.Max, 7);
    EXPECT_EQ(Qty.Avg, 2.75);
    EXPECT_EQ(Qty.CountValues, 4);
    EXPECT_EQ(Qty.CountEmpty, 2);
    // Picked: Ids 2, 4 and 6.
    EXPECT_EQ(Qty.SelSum, 7);
    EXPECT_EQ(Qty.SelMin, 7);
    EXPECT_EQ(Qty.SelCountValues, 1);
    EXPECT_EQ(Qty.SelCountEmpty, 2);
    const TSummaryResults Price = A.Of(Field("Price"));
    EXPECT_EQ(Price.Sum, 8);
    EXPECT_EQ(Price.SelSum, 6.5);
    EXPECT_EQ(Price.SelAvg, 3.25);
    // A text only counts.
    const TSummaryResults Tag = A.Of(Field("Tag"));
    EXPECT_EQ(Tag.CountValues, 5);
    EXPECT_EQ(Tag.SelCountValues, 2);
    EXPECT_EQ(Tag.Sum, 0);

    // Without a test nothing is picked, and the sums of all records stay the same.
    A.Calculate(Table, Fields(), false, {});
    EXPECT_EQ(A.Of(Field("Qty")).Sum, 11);
    EXPECT_EQ(A.Of(Field("Qty")).SelCountValues + A.Of(Field("Qty")).SelCountEmpty, 0);
    EXPECT_EQ(A.Of(Field("Tag")).SelCountValues, 0);
    EXPECT_EQ(A.Of(nullptr).Field, nullptr);
}

TEST_F(GridAggregatesTest, EveryRecordInStoredOrderAddsUpAsTheRecordsOneByOne)
{
    // A view of every record in stored order is added up from the columns' arrays, 64 rows at a time; a sorted or
    // filtered view record by record. Both must count each visible record once, whatever was deleted or appended:
    // values in quarters, so that the sums are exact in any order.
    Conn->Execute(QStringLiteral("CREATE TABLE M (Id INTEGER PRIMARY KEY, Qty INTEGER, Price REAL)"));
    QStringList Rows;
    for (int I = 1; I <= 300; ++I)
        Rows << QStringLiteral("(%1, %2, %3)")
                    .arg(I)
                    .arg(I % 7 == 0 ? QStringLiteral("NULL") : QString::number(I * 3 % 101 - 50))
                    .arg(I % 5 == 0 ? QStringLiteral("NULL") : QString::number(I * 7 % 400 / 4.0));
    Conn->Execute(QStringLiteral("INSERT INTO M VALUES ") + Rows.join(u','));
    TADOTable* M = NewTableOf(Conn, QStringLiteral("M"));
    M->Open();
    TField* Qty = M->FieldByName(QStringLiteral("Qty"));
    TField* Price = M->FieldByName(QStringLiteral("Price"));
    for (M->First(); !M->Eof();)
        if (M->FieldByName(QStringLiteral("Id"))->AsInteger() % 11 == 0)
            M->Delete();
        else
            M->Next();
    for (int I = 0; I < 5; ++I) {
        M->Append();
        Qty->SetAsInteger(1000 + I);
        if (I != 2)
            Price->SetAsFloat(-0.25 * I);
        M->Post();
    }
    // The results of the visible records read one by one through their fields.
    auto Expected = [M](TField* F) {
        TSummaryResults R;
        R.Min = 1e300;
        R.Max = -1e300;
        for (M->First(); !M->Eof(); M->Next()) {
            if (F->IsNull()) {
                ++R.CountEmpty;
                continue;
            }
            R.Sum += F->AsFloat();
            R.Min = std::min(R.Min, F->AsFloat());
            R.Max = std::max(R.Max, F->AsFloat());
            ++R.CountValues;
        }
        return R;
    };
    for (const char* Step : {"every record", "sorted", "filtered"}) {
        SCOPED_TRACE(Step);
        if (Step[0] == 's')
            M->SetSort(QStringLiteral("Price DESC"));
        if (Step[0] == 'f') {
            M->SetFilter(QStringLiteral("Qty > 10"));
            M->SetFiltered(true);
        }
        TGridAggregates A;
        A.Calculate(M, {Qty, Price}, false, {});
        for (TField* F : {Qty, Price}) {
            const TSummaryResults Got = A.Of(F), Want = Expected(F);
            EXPECT_EQ(Got.Sum, Want.Sum);
            EXPECT_EQ(Got.Min, Want.Min);
            EXPECT_EQ(Got.Max, Want.Max);
            EXPECT_EQ(Got.CountValues, Want.CountValues);
            EXPECT_EQ(Got.CountEmpty, Want.CountEmpty);
        }
    }
}

TEST_F(GridAggregatesTest, TheMostFrequentTextsComeFirstCountedWithoutRegardToCase)
{
    TGridAggregates A;
    A.Calculate(Table, Fields(), true, {});
    const TSummaryResults Tag = A.Of(Field("Tag"));
    EXPECT_EQ(Tag.DistinctValueCount, 3);
    ASSERT_EQ(Tag.DistinctValues.size(), 3u);
    EXPECT_EQ(Tag.DistinctValues[0].Value, QStringLiteral("a"));
    EXPECT_EQ(Tag.DistinctValues[0].Count, 2);
    EXPECT_EQ(Tag.DistinctValues[1].Value, QStringLiteral("b"));
    EXPECT_EQ(Tag.DistinctValues[2].Value, QStringLiteral("c"));
    EXPECT_EQ(Tag.DistinctValues[2].Count, 1);
}

TEST_F(GridAggregatesTest, AClosedDatasetGivesClearedResultsAndAFailedCalculationKeepsTheLastOnes)
{
    TGridAggregates A;
    A.Calculate(Table, Fields(), false, {});
    EXPECT_THROW(A.Calculate(Table, Fields(), false, [] () -> bool { throw std::runtime_error("picking failed"); }),
                 std::runtime_error);
    EXPECT_EQ(A.Of(Field("Qty")).Sum, 11);

    Table->Close();
    A.Calculate(Table, Fields(), false, EvenIds());
    const TSummaryResults Qty = A.Of(Field("Qty"));
    EXPECT_EQ(Qty.Field, Field("Qty"));
    EXPECT_EQ(Qty.Sum, 0);
    EXPECT_EQ(Qty.CountValues + Qty.CountEmpty, 0);
}

TEST_F(GridAggregatesTest, AHookRewritesEachTagOnceAndItsTextIsNotReadAsATag)
{
    TGridAggregates A;
    A.Calculate(Table, Fields(), false, {});
    QStringList Asked;
    const TGridAggregates::TTagTextHook Hook = [&Asked](TField*, const TSummaryResults&, const QString& Tag,
                                                        QString& Text) {
        Asked << Tag;
        if (Tag == QLatin1String("%MAX"))
            Text = QStringLiteral("%SUM");
    };
    QString Text = QStringLiteral("%max / %Sum / %sum of %countall");
    QString Values;
    TGridAggregates::ReplaceTags(Text, Field("Qty"), A.Of(Field("Qty")), Hook, Values);
    EXPECT_EQ(Text, QStringLiteral("%SUM / 11 / 11 of 6"));
    EXPECT_EQ(Values, QStringLiteral("11; %SUM; 6"));
    EXPECT_EQ(Asked, QStringList({"%SUM", "%MAX", "%COUNTALL"}));
}

} // namespace
