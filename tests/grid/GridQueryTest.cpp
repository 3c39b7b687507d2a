// The grid's query state on its own, without a grid or a dataset: conditions per column joined into one filter,
// joining or replacing, the bar's texts that go with their conditions, and the marked fields.
#include "grid/GridQuery.h"

#include <gtest/gtest.h>

namespace {

TGridCondition Cond(const char* Field, int Value)
{
    return TGridCondition::Of(TFilterTerm::Compare(QString::fromLatin1(Field), TFilterTerm::fcEq, Value), nullptr);
}

QStringList FieldsOf(const TFilterTerm& Term)
{
    QStringList L;
    for (const TFilterTerm& T : Term.Terms())
        L << T.FieldName() + u'=' + T.Value().toString();
    return L;
}

} // namespace

TEST(GridQuery, ColumnsJoinInTheOrderTheyCameAndReplaceWhenNotJoined)
{
    TGridQuery Q;
    EXPECT_TRUE(Q.Filter().IsEmpty());
    Q.SetCondition(QStringLiteral("City"), Cond("City", 1), QStringLiteral("o"), true);
    Q.SetCondition(QStringLiteral("Qty"), Cond("Qty", 5), QString(), true);
    EXPECT_EQ(Q.Filter().Text(), QStringLiteral("((City = 1)) AND ((Qty = 5))"));
    EXPECT_EQ(FieldsOf(Q.Filter().Term()), QStringList({"City=1", "Qty=5"}));
    // A column given a new condition keeps its place; the name is matched without regard to case.
    Q.SetCondition(QStringLiteral("city"), Cond("City", 2), QStringLiteral("p"), true);
    EXPECT_EQ(FieldsOf(Q.Filter().Term()), QStringList({"City=2", "Qty=5"}));
    EXPECT_EQ(Q.Typed(QStringLiteral("CITY")), QStringLiteral("p"));
    // A column whose condition goes keeps its place for the next one.
    Q.SetCondition(QStringLiteral("City"), {}, QString(), true);
    EXPECT_EQ(Q.Filter().Text(), QStringLiteral("((Qty = 5))"));
    Q.SetCondition(QStringLiteral("City"), Cond("City", 3), QString(), true);
    EXPECT_EQ(FieldsOf(Q.Filter().Term()), QStringList({"City=3", "Qty=5"}));
    // Not joined: the other columns' conditions and texts go.
    Q.SetTyped(QStringLiteral("Name"), QStringLiteral("x"));
    Q.SetCondition(QStringLiteral("Qty"), Cond("Qty", 7), QString(), false);
    EXPECT_EQ(Q.Filter().Text(), QStringLiteral("((Qty = 7))"));
    EXPECT_FALSE(Q.HasTyped());
}

// A condition made by one producer leaves the others' conditions as they are: the funnel list adding to the bar's
// condition on another column keeps it, and a copy of the query gives back what a refused filter changed.
TEST(GridQuery, TheFunnelAddsToTheBarsConditionAndACopyUndoes)
{
    TGridQuery Q;
    Q.SetCondition(QStringLiteral("City"), Cond("City", 1), QStringLiteral("o"), true);
    const TGridQuery Before = Q;
    Q.SetCondition(QStringLiteral("Qty"), TGridCondition::AnyOf({Cond("Qty", 0), Cond("Qty", 5)}), QString(), true);
    EXPECT_EQ(Q.Filter().Text(), QStringLiteral("((City = 1)) AND ((Qty = 0) OR (Qty = 5))"));
    EXPECT_EQ(Q.Filter().Term().Terms().size(), 2u);
    EXPECT_EQ(Q.Filter().Term().Terms()[1].Kind(), TFilterTerm::tkAny);
    EXPECT_EQ(Q.Typed(QStringLiteral("City")), QStringLiteral("o"));
    Q.MarkConditionFields();
    EXPECT_EQ(Q.FilteredFieldNames(), QStringLiteral("City;Qty;"));
    Q = Before;
    EXPECT_EQ(Q.Filter().Text(), QStringLiteral("((City = 1))"));
    // The funnel's condition on the bar's own column replaces the bar's text with its own (none).
    Q.SetCondition(QStringLiteral("City"), Cond("City", 4), QString(), true);
    EXPECT_EQ(Q.Typed(QStringLiteral("City")), QString());
}

TEST(GridQuery, MarkedFieldsAreWholeNames)
{
    TGridQuery Q;
    Q.SetFilteredFieldNames(QStringLiteral("Qty;Active;"));
    EXPECT_TRUE(Q.IsFieldFiltered(QStringLiteral("qty")));
    EXPECT_TRUE(Q.IsFieldFiltered(QStringLiteral("Active")));
    EXPECT_FALSE(Q.IsFieldFiltered(QStringLiteral("Q")));
    EXPECT_FALSE(Q.IsFieldFiltered(QString()));
    Q.Clear();
    EXPECT_FALSE(Q.IsFieldFiltered(QStringLiteral("Qty")));
    EXPECT_FALSE(Q.HasConditions());
}

TEST(GridQuery, ConditionsJoinTheirTextsAndTerms)
{
    const TGridCondition Both = TGridCondition::Both(Cond("Qty", 1), Cond("Price", 2));
    EXPECT_EQ(Both.Text(), QStringLiteral("(Qty = 1) AND (Price = 2)"));
    EXPECT_EQ(Both.Term().Kind(), TFilterTerm::tkAll);
    EXPECT_EQ(TGridCondition::Both(Cond("Qty", 1), {}).Text(), QStringLiteral("(Qty = 1)"));
    EXPECT_TRUE(TGridCondition::Both({}, Cond("Qty", 1)).IsEmpty());
    EXPECT_EQ(TGridCondition::AnyOf({Both, Cond("City", 3)}).Text(), QStringLiteral("((Qty = 1) AND (Price = 2)) OR (City = 3)"));
    const TGridCondition One = TGridCondition::AnyOf({{}, Cond("Qty", 1), {}});
    EXPECT_EQ(One.Text(), QStringLiteral("(Qty = 1)"));
    EXPECT_EQ(One.Term().Kind(), TFilterTerm::tkCompare);
    EXPECT_TRUE(TGridCondition::AnyOf({}).IsEmpty());
    const TGridCondition Text = TGridCondition::FromText(QStringLiteral("  Qty > 1 "));
    EXPECT_EQ(Text.Text(), QStringLiteral("Qty > 1"));
    EXPECT_EQ(Text.Term().Kind(), TFilterTerm::tkText);
    EXPECT_TRUE(TGridCondition::FromText(QStringLiteral("  ")).IsEmpty());
}
