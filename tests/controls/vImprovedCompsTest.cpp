/*
 * Checks the strings holder: it starts with its own empty list, keeps order and duplicates, copies
 * lines and their objects on assignment instead of taking the source list, has the Strings
 * property replace its lines, and is registered with and deleted along with its owner.
 */
#include "controls/vImprovedComps.h"

#include <QPointer>
#include <gtest/gtest.h>

TEST(TvStringsHolder, StartsWithAnEmptyListThatKeepsOrderAndDuplicates)
{
    TvStringsHolder Holder;
    ASSERT_NE(Holder.Strings(), nullptr);
    EXPECT_EQ(Holder.Strings()->Count(), 0);
    Holder.Strings()->Add(QStringLiteral("b"));
    Holder.Strings()->Add(QStringLiteral("a"));
    Holder.Strings()->Add(QStringLiteral("b"));
    EXPECT_EQ(Holder.StringsList(), QStringList({"b", "a", "b"}));
}

TEST(TvStringsHolder, AssigningCopiesLinesAndObjects)
{
    TvStringsHolder Holder;
    // Kept to check that assigning replaces the content but not the list object.
    TStrings* const Own = Holder.Strings();
    TObject Tag;
    {
        TStringList Source;
        Source.Add(QStringLiteral("Orders"));
        Source.AddObject(QStringLiteral("Items"), &Tag);
        Holder.SetStrings(&Source);
        // Changes to the source after the assignment must not reach the holder, so it holds copies
        // of the lines; the object pointer is carried over as it was.
        Source.SetStrings(0, QStringLiteral("changed"));
        Source.Add(QStringLiteral("more"));
    }
    EXPECT_EQ(Holder.Strings(), Own);
    EXPECT_EQ(Holder.StringsList(), QStringList({"Orders", "Items"}));
    EXPECT_EQ(Holder.Strings()->Objects(1), &Tag);
}

TEST(TvStringsHolder, DescriptionLinesReplaceTheContent)
{
    TvStringsHolder Holder;
    Holder.Strings()->Add(QStringLiteral("old"));
    // Setting the Qt property Strings replaces the lines rather than adding to them.
    Holder.setProperty("Strings", QStringList({"x", "y"}));
    EXPECT_EQ(Holder.StringsList(), QStringList({"x", "y"}));
    EXPECT_EQ(Holder.property("Strings").toStringList(), QStringList({"x", "y"}));
}

TEST(TvStringsHolder, IsFreedWithItsOwner)
{
    auto* Owner = new TComponent();
    QPointer<TvStringsHolder> Holder = new TvStringsHolder(Owner);
    Holder->SetName(QStringLiteral("ModTList"));
    // The owner finds the holder by name regardless of case.
    EXPECT_EQ(Owner->FindComponent(QStringLiteral("modtlist")), Holder.data());
    delete Owner;
    // The QPointer turns null once the holder is deleted with its owner.
    EXPECT_TRUE(Holder.isNull());
}
