/*
 * Checks that a Collection finds a name at the same index as a first-match scan with SameName, and
 * that names added or renamed after a lookup are still found.
 */
#include "platform/dao/DaoObjects.h"

#include <gtest/gtest.h>

using namespace DAO;

namespace {

// Long enough to be searched through its hash, with names that differ only in letter case or beyond ASCII.
Collection<Field> ManyFields()
{
    Collection<Field> C;
    for (int I = 0; I < 40; ++I) {
        Field F;
        F.Name = QStringLiteral("Field_%1").arg(I);
        C.Add(F);
    }
    // These land at 40, 41 and 42; "FIELD_3" repeats item 3's name in other letter case, so
    // lookups must return the earlier index 3.
    for (const QString& Name : {QStringLiteral("ıd"), QStringLiteral("Straße"), QStringLiteral("FIELD_3")}) {
        Field F;
        F.Name = Name;
        C.Add(F);
    }
    return C;
}

struct LookupCase {
    const char* Name;
    int Expected;
};

class CollectionLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(CollectionLookup, FindsAsSameNameCompares)
{
    const Collection<Field> C = ManyFields();
    const QString Name = QString::fromUtf8(GetParam().Name);
    EXPECT_EQ(C.IndexOf(Name), GetParam().Expected);
    // The hash agrees with the comparison item by item.
    int Scanned = -1;
    for (int I = 0; I < C.Count() && Scanned < 0; ++I)
        if (SameName(C.Item(I).Name, Name))
            Scanned = I;
    EXPECT_EQ(Scanned, GetParam().Expected);
}

// The cases expect "ıd" to answer both "ID" and "iD", "Straße" to answer "STRAßE" but not
// "STRASSE", and no match for the empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, CollectionLookup,
    ::testing::Values(LookupCase{"field_0", 0}, LookupCase{"FIELD_39", 39}, LookupCase{"Field_3", 3},
                      LookupCase{"ID", 40}, LookupCase{"iD", 40}, LookupCase{"STRASSE", -1},
                      LookupCase{"STRAßE", 41}, LookupCase{"Field_40", -1}, LookupCase{"", -1}),
    [](const ::testing::TestParamInfo<LookupCase>& Info) { return "Case" + std::to_string(Info.index); });

TEST(Collection, NamesAddedOrChangedAfterALookupAreFound)
{
    Collection<Field> C = ManyFields();
    ASSERT_EQ(C.IndexOf(QStringLiteral("Field_7")), 7);
    Field Late;
    Late.Name = QStringLiteral("Late");
    C.Add(Late);
    EXPECT_EQ(C.IndexOf(QStringLiteral("LATE")), C.Count() - 1);
    // Renaming in place through Items() makes no call on the collection, yet the old name must
    // stop matching and the new one must match.
    C.Items()[7].Name = QStringLiteral("Renamed");
    EXPECT_EQ(C.IndexOf(QStringLiteral("Field_7")), -1);
    EXPECT_EQ(C.IndexOf(QStringLiteral("renamed")), 7);
    EXPECT_EQ(C.Find(QStringLiteral("RENAMED")), &C.Items()[7]);
    EXPECT_THROW(C.Item(QStringLiteral("Field_7")), EDAOError);
}

} // namespace
