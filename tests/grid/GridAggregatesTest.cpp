// The aggregates on their own, over a dataset without a grid: what a calculation adds up with and without picked
// records, the most frequent texts, a failed calculation, and the tags with a hook that rewrites them.
#include "grid/GridAggregates.h"

#include "platform/db/ADODB.h"
#include "platform/rtl/Classes.h"
#include "support/MemoryTables.h"

#include <gtest/gtest.h>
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
