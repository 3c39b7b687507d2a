/*
 * Tests the comparison of two table structures, NEW against OLD, which yields change rows of kind,
 * name and flag. A table in both databases gives a row flagged None, followed by its field and
 * index rows, and only when something inside it changed. A table in one database only gives a
 * single Add or Delete row. Parameterized suites change one property of a field or index record at
 * a time and check that FieldModified or IndexModified and the whole comparison agree. Further
 * tests fix the order of rows, how names pair under each engine's rule, and which table pairs
 * CompareTables reads. TNameIndex lookups are checked against AnsiSameText.
 */
#include "editor/dm_eddata_compare.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

// A row as its kind, name and flag, not its bytes.
void PrintTo(const TChangeRow& R, std::ostream* Os)
{
    *Os << int(R.Kind) << ':' << R.Name.toStdString() << ':' << int(R.Flag);
}

namespace {

using K = TChangeKind;
using F = TChangeFlag;

// Every property except name and size is fixed, so two fields built here differ only where a test
// sets them apart.
TFieldRec TextField(const QString& Name, int Size = 20)
{
    TFieldRec R;
    R.FieldName = Name;
    R.FieldType = 10;
    R.FieldSize = Size;
    R.Attributes = 2;
    R.AllowZeroLength = true;
    R.DefaultValue = QString();
    return R;
}

// Primary, Required and Relation keep the record's defaults; the cases below flip them one at a
// time.
TIndexRec Index(const QString& Name, const QString& Fields, bool Unique = false)
{
    TIndexRec R;
    R.IndexName = Name;
    R.FieldNames = Fields;
    R.Unique = Unique;
    return R;
}

TTableStructure Table(const QString& Name, TFieldRecArray Fields = {}, TIndexRecArray Indexes = {})
{
    return {Name, std::move(Fields), std::move(Indexes)};
}

// Change edits the NEW copy; Modified is the verdict expected for that one change. Property also
// names the generated test.
struct FieldCase {
    const char* Property;
    std::function<void(TFieldRec&)> Change;
    bool Modified;
};

// Test lists name the case, not its bytes.
void PrintTo(const FieldCase& C, std::ostream* Os) { *Os << C.Property; }

class FieldRule : public ::testing::TestWithParam<FieldCase> {};

// Each property on its own: a table in both with one field whose NEW record differs only there.
TEST_P(FieldRule, OnePropertyDecidesModify)
{
    // The validation text and rule start non-empty, so changing only their letter case ("abc" to
    // "ABC") is a real difference to detect.
    TFieldRec Old = TextField(QStringLiteral("City"));
    Old.ValidationText = QStringLiteral("abc");
    Old.ValidationRule = QStringLiteral(">0");
    // A copy, so after Change the two records differ in one property only.
    TFieldRec New = Old;
    GetParam().Change(New);
    EXPECT_EQ(FieldModified(New, Old), GetParam().Modified);

    // The same pair in a full comparison: a modified field yields the table's None row and its
    // Modify row; an unmodified one yields no rows at all, not even the table row.
    const auto Rows = CompareStructures({Table(QStringLiteral("T"), {New})}, {Table(QStringLiteral("T"), {Old})});
    if (GetParam().Modified) {
        const std::vector<TChangeRow> Expected{{K::Table, QStringLiteral("T"), F::None},
                                               {K::Field, New.FieldName, F::Modify}};
        EXPECT_EQ(Rows, Expected);
    } else {
        EXPECT_TRUE(Rows.empty());
    }
}

// DefaultValue starts as a null QString. The text "0" counts as a change, an invalid QVariant
// counts as no default like the null string, and the integer 0 differs from text. A case-only
// rename and ForeignName are not differences.
INSTANTIATE_TEST_SUITE_P(
    Properties, FieldRule,
    ::testing::Values(
        FieldCase{"FieldType", [](TFieldRec& R) { R.FieldType = 12; }, true},
        FieldCase{"FieldSize", [](TFieldRec& R) { R.FieldSize = 40; }, true},
        FieldCase{"Attributes", [](TFieldRec& R) { R.Attributes = 32770; }, true},
        FieldCase{"Required", [](TFieldRec& R) { R.Required = true; }, true},
        FieldCase{"AllowZeroLength", [](TFieldRec& R) { R.AllowZeroLength = false; }, true},
        FieldCase{"DefaultNoneToZero", [](TFieldRec& R) { R.DefaultValue = QStringLiteral("0"); }, true},
        FieldCase{"DefaultNullIsNone", [](TFieldRec& R) { R.DefaultValue = QVariant(); }, false},
        FieldCase{"DefaultTextVersusNumber", [](TFieldRec& R) { R.DefaultValue = 0; }, true},
        FieldCase{"ValidationTextCaseOnly", [](TFieldRec& R) { R.ValidationText = QStringLiteral("ABC"); }, true},
        FieldCase{"ValidationRule", [](TFieldRec& R) { R.ValidationRule = QStringLiteral(">=0"); }, true},
        FieldCase{"NameCaseOnly", [](TFieldRec& R) { R.FieldName = QStringLiteral("CITY"); }, false},
        FieldCase{"ForeignNameIsNotCompared", [](TFieldRec& R) { R.ForeignName = QStringLiteral("X"); }, false}),
    [](const ::testing::TestParamInfo<FieldCase>& Info) { return Info.param.Property; });

struct IndexCase {
    const char* Property;
    std::function<void(TIndexRec&)> Change;
    bool Modified;
};

void PrintTo(const IndexCase& C, std::ostream* Os) { *Os << C.Property; }

class IndexRule : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexRule, OnePropertyDecidesModify)
{
    // The table also holds the field City, so the index names a field that exists on both sides.
    const TIndexRec Old = Index(QStringLiteral("CityIdx"), QStringLiteral("City"));
    TIndexRec New = Old;
    GetParam().Change(New);
    EXPECT_EQ(IndexModified(New, Old), GetParam().Modified);

    const TFieldRec City = TextField(QStringLiteral("City"));
    const auto Rows = CompareStructures({Table(QStringLiteral("T"), {City}, {New})},
                                        {Table(QStringLiteral("T"), {City}, {Old})});
    if (GetParam().Modified) {
        const std::vector<TChangeRow> Expected{{K::Table, QStringLiteral("T"), F::None},
                                               {K::Index, New.IndexName, F::Modify}};
        EXPECT_EQ(Rows, Expected);
    } else {
        EXPECT_TRUE(Rows.empty());
    }
}

// Field lists are compared with their letter case, so "city" differs from "City". The index name's
// case and the Relation flag do not count.
INSTANTIATE_TEST_SUITE_P(
    Properties, IndexRule,
    ::testing::Values(
        IndexCase{"Primary", [](TIndexRec& R) { R.Primary = true; }, true},
        IndexCase{"Unique", [](TIndexRec& R) { R.Unique = true; }, true},
        IndexCase{"Required", [](TIndexRec& R) { R.Required = true; }, true},
        IndexCase{"FieldNamesDescending", [](TIndexRec& R) { R.FieldNames = QStringLiteral("-City"); }, true},
        IndexCase{"FieldNamesCaseOnly", [](TIndexRec& R) { R.FieldNames = QStringLiteral("city"); }, true},
        IndexCase{"NameCaseOnly", [](TIndexRec& R) { R.IndexName = QStringLiteral("CITYIDX"); }, false},
        IndexCase{"RelationFlagIsNotCompared", [](TIndexRec& R) { R.Relation = true; }, false}),
    [](const ::testing::TestParamInfo<IndexCase>& Info) { return Info.param.Property; });

// Comparing a snapshot with itself yields nothing, also for a table without fields or indexes.
TEST(CompareStructures, IdenticalDatabasesGiveNoRows)
{
    const TStructureSnapshot Db{Table(QStringLiteral("A"), {TextField(QStringLiteral("X"))},
                                      {Index(QStringLiteral("XIdx"), QStringLiteral("X"))}),
                                Table(QStringLiteral("B"))};
    EXPECT_TRUE(CompareStructures(Db, Db).empty());
}

// Trace: Customers pairs with CUSTOMERS and only Email is new, giving a None row and an Add.
// Products has no OLD table, so one Add row stands for it, with none for its five fields or its
// index. Same and SAME with fields X and x give no rows. Legacy is deleted, after every NEW table.
TEST(CompareStructures, TableRulesAndTheirOrder)
{
    TFieldRecArray Many;
    for (int I = 0; I < 5; ++I)
        Many.push_back(TextField(QStringLiteral("F%1").arg(I)));
    const TStructureSnapshot New{
        Table(QStringLiteral("Customers"), {TextField(QStringLiteral("Name")), TextField(QStringLiteral("Email"))}),
        Table(QStringLiteral("Products"), Many, {Index(QStringLiteral("F0Idx"), QStringLiteral("F0"))}),
        Table(QStringLiteral("Same"), {TextField(QStringLiteral("X"))}),
    };
    const TStructureSnapshot Old{
        Table(QStringLiteral("Legacy")),
        Table(QStringLiteral("CUSTOMERS"), {TextField(QStringLiteral("Name"))}),
        Table(QStringLiteral("SAME"), {TextField(QStringLiteral("x"))}),
    };
    const std::vector<TChangeRow> Expected{
        {K::Table, QStringLiteral("Customers"), F::None},
        {K::Field, QStringLiteral("Email"), F::Add},
        {K::Table, QStringLiteral("Products"), F::Add},
        {K::Table, QStringLiteral("Legacy"), F::Delete},
    };
    EXPECT_EQ(CompareStructures(New, Old), Expected);
}

// Only tables both databases hold are read, one pair at a time, each under the name its own database gives it.
TEST(CompareStructures, OnlyTablesInBothAreReadEachUnderItsOwnName)
{
    // Only Customers and Same exist in both lists under the folded names, so the callback runs
    // twice, each time with the table's position in its own list.
    const QStringList New{QStringLiteral("Customers"), QStringLiteral("Products"), QStringLiteral("Same")};
    const QStringList Old{QStringLiteral("Legacy"), QStringLiteral("SAME"), QStringLiteral("CUSTOMERS")};
    QStringList Read;
    const auto Rows = CompareTables(
        New, Old,
        [&](int NewPosition, int OldPosition, TTableStructure& NewTable, TTableStructure& OldTable) {
            Read << QStringLiteral("%1=%2 %3=%4").arg(NewTable.Name).arg(NewPosition).arg(OldTable.Name).arg(OldPosition);
            // The callback fills both tables. The OLD field is 20 wide, equal to NEW, except for
            // Same, where it is 10, so only Same gets a Modify row for X.
            NewTable.Fields = {TextField(QStringLiteral("X"))};
            OldTable.Fields = {TextField(QStringLiteral("X"), NewTable.Name == QStringLiteral("Same") ? 10 : 20)};
        },
        TNameRule::Access);
    EXPECT_EQ(Read, QStringList({QStringLiteral("Customers=0 CUSTOMERS=2"), QStringLiteral("Same=2 SAME=1")}));
    const std::vector<TChangeRow> Expected{
        {K::Table, QStringLiteral("Products"), F::Add},
        {K::Table, QStringLiteral("Same"), F::None},
        {K::Field, QStringLiteral("X"), F::Modify},
        {K::Table, QStringLiteral("Legacy"), F::Delete},
    };
    EXPECT_EQ(Rows, Expected);
}

TEST(CompareStructures, RowsOfOneTableComeFieldsThenIndexesAddModifyThenDelete)
{
    // Trace: Email is added, City is widened from 20 to 40, Name is equal and Fax is gone. NAMEIDX
    // pairs with NameIdx and differs in Unique. Field rows come before index rows; within each
    // group, additions and modifications follow NEW order and deletions come last.
    TFieldRec NewCity = TextField(QStringLiteral("City"), 40);
    const TStructureSnapshot New{Table(
        QStringLiteral("T"), {TextField(QStringLiteral("Email")), NewCity, TextField(QStringLiteral("Name"))},
        {Index(QStringLiteral("EmailIdx"), QStringLiteral("Email")), Index(QStringLiteral("NAMEIDX"), QStringLiteral("Name"), true)})};
    const TStructureSnapshot Old{Table(
        QStringLiteral("T"), {TextField(QStringLiteral("Fax")), TextField(QStringLiteral("City")), TextField(QStringLiteral("Name"))},
        {Index(QStringLiteral("FaxIdx"), QStringLiteral("Fax")), Index(QStringLiteral("NameIdx"), QStringLiteral("Name"))})};
    const std::vector<TChangeRow> Expected{
        {K::Table, QStringLiteral("T"), F::None},       {K::Field, QStringLiteral("Email"), F::Add},
        {K::Field, QStringLiteral("City"), F::Modify},  {K::Field, QStringLiteral("Fax"), F::Delete},
        {K::Index, QStringLiteral("EmailIdx"), F::Add}, {K::Index, QStringLiteral("NAMEIDX"), F::Modify},
        {K::Index, QStringLiteral("FaxIdx"), F::Delete},
    };
    EXPECT_EQ(CompareStructures(New, Old), Expected);
}

// An OLD index on a modified field alone is rebuilt with it: one row right after the field's, another when the
// index itself differs too; an index on several fields or one gone from NEW gets none.
TEST(CompareStructures, IndexesOfAModifiedField)
{
    // Qty changes only in its default. Trace: OLD QtyIdx and QtyPlain each cover Qty alone, so
    // each gets a Modify row named as in OLD, right after the field's row. QtyName spans two
    // fields and gets nothing. QtyGone is absent from NEW and gets only its Delete row. QTYIDX
    // gets its own row because its Unique flag differs.
    const TFieldRec OldQty = TextField(QStringLiteral("Qty"));
    TFieldRec NewQty = OldQty;
    NewQty.DefaultValue = QStringLiteral("0");
    const TFieldRec Name = TextField(QStringLiteral("Name"));
    const TStructureSnapshot New{Table(QStringLiteral("T"), {NewQty, Name},
                                       {Index(QStringLiteral("QTYIDX"), QStringLiteral("Qty"), true),
                                        Index(QStringLiteral("QtyName"), QStringLiteral("Qty;Name")),
                                        Index(QStringLiteral("QtyPlain"), QStringLiteral("Qty"))})};
    const TStructureSnapshot Old{Table(QStringLiteral("T"), {OldQty, Name},
                                       {Index(QStringLiteral("QtyIdx"), QStringLiteral("QTY")),
                                        Index(QStringLiteral("QtyName"), QStringLiteral("Qty;Name")),
                                        Index(QStringLiteral("QtyPlain"), QStringLiteral("Qty")),
                                        Index(QStringLiteral("QtyGone"), QStringLiteral("Qty"))})};
    const std::vector<TChangeRow> Expected{
        {K::Table, QStringLiteral("T"), F::None},       {K::Field, QStringLiteral("Qty"), F::Modify},
        {K::Index, QStringLiteral("QtyIdx"), F::Modify}, {K::Index, QStringLiteral("QtyPlain"), F::Modify},
        {K::Index, QStringLiteral("QTYIDX"), F::Modify}, {K::Index, QStringLiteral("QtyGone"), F::Delete},
    };
    EXPECT_EQ(CompareStructures(New, Old), Expected);
}

// Names pair as the engine pairs them. SQLite folds only ASCII letters: "Adı" and "ADI" (dotless i) are two fields,
// one dropped and one added, and an index whose field list differs in ASCII case alone is the same index. Access
// folds every letter: the two are one field, and a changed case of an index's field list counts.
TEST(CompareStructures, NamesPairByTheRuleOfTheEngine)
{
    // A dotless i, so "Adı" and "ADI" differ beyond ASCII case.
    const QString Adi = QString::fromUtf8("Adı");
    const TStructureSnapshot New{
        Table(QStringLiteral("T"), {TextField(QStringLiteral("ADI")), TextField(QStringLiteral("NAME"))},
              {Index(QStringLiteral("AdiIdx"), QStringLiteral("ADI")), Index(QStringLiteral("NameIdx"), QStringLiteral("NAME"))}),
        Table(QString::fromUtf8("ÄRZTE")), Table(QStringLiteral("ORDERS"))};
    const TStructureSnapshot Old{
        Table(QStringLiteral("T"), {TextField(Adi), TextField(QStringLiteral("Name"))},
              {Index(QStringLiteral("ADIIDX"), Adi), Index(QStringLiteral("nameidx"), QStringLiteral("Name"))}),
        Table(QString::fromUtf8("ärzte")), Table(QStringLiteral("Orders"))};
    const struct {
        TNameRule Rule;
        std::vector<TChangeRow> Expected;
    } Cases[] = {
        {TNameRule::SQLite,
         {{K::Table, QStringLiteral("T"), F::None},
          {K::Field, QStringLiteral("ADI"), F::Add},
          {K::Field, Adi, F::Delete},
          {K::Index, QStringLiteral("AdiIdx"), F::Modify},
          {K::Table, QString::fromUtf8("ÄRZTE"), F::Add},
          {K::Table, QString::fromUtf8("ärzte"), F::Delete}}},
        {TNameRule::Access,
         {{K::Table, QStringLiteral("T"), F::None},
          {K::Index, QStringLiteral("AdiIdx"), F::Modify},
          {K::Index, QStringLiteral("NameIdx"), F::Modify}}},
    };
    // Under SQLite: ADI and Adı stay unpaired, so the field is added and deleted. AdiIdx differs
    // in its field list, while NameIdx's "NAME" and "Name" are equal. ÄRZTE and ärzte stay
    // unpaired. Under Access every pair matches, and both indexes differ by case in their field
    // lists.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Rule == TNameRule::SQLite ? "SQLite" : "Access");
        EXPECT_EQ(CompareStructures(New, Old, C.Rule), C.Expected);
    }
}

// Names are found with their letter case folded one character for one, as AnsiSameText compares them; the first
// of equal names wins.
TEST(NameIndex, FindsNamesAsAnsiSameTextCompares)
{
    // ORDERS repeats Orders at position 3, so a match there would show that a later duplicate won.
    const QStringList Names{QStringLiteral("Orders"), QStringLiteral("ıtems"), QStringLiteral("Straße"),
                            QStringLiteral("ORDERS"), QStringLiteral("Ärzte")};
    // The key function takes each name as it is.
    const TNameIndex Index(Names, [](const QString& Name) { return Name; });
    const struct {
        const char* Name;
        int Expected;
    } Cases[] = {{"orders", 0}, {"Orders", 0}, {"ITEMS", 1}, {"items", 1}, {"STRAßE", 2},
                 {"STRASSE", -1}, {"ärzte", 4}, {"Order", -1}, {"", -1}};
    for (const auto& C : Cases) {
        const QString Name = QString::fromUtf8(C.Name);
        EXPECT_EQ(Index.Find(Name), C.Expected) << C.Name;
        // A linear search with AnsiSameText must give the same position, so the index and
        // AnsiSameText cannot drift apart.
        const auto Same = std::find_if(Names.begin(), Names.end(),
                                       [&](const QString& Each) { return AnsiSameText(Each, Name); });
        EXPECT_EQ(Same == Names.end() ? -1 : int(Same - Names.begin()), C.Expected) << C.Name;
    }
}

} // namespace
