#include "DbFixture.h"

#include "platform/db/FilterTerm.h"

namespace {

using T = TFilterTerm;

struct TTermCase {
    const char* What;
    TFilterTerm Term;
    QStringList Names;  // the rows that pass, by Name
};

}  // namespace

// A term's values are compared as they stand: no text is written or parsed, so quotes, wildcards and the words of
// the filter language in a value are that value, and a date keeps its time of day.
TEST_F(DbTest, FilterTermsFilterByTheirValues)
{
    const std::vector<TTermCase> cases = {
        {"number", T::Compare(QStringLiteral("Qty"), T::fcGt, 4), {"Apple", "banana"}},
        {"number as text", T::Compare(QStringLiteral("Qty"), T::fcEq, QStringLiteral("12")), {"banana"}},
        {"text with a quote", T::Compare(QStringLiteral("Notes"), T::fcEq, QStringLiteral("O'Brien")), {"Cherry"}},
        {"text with a star", T::Compare(QStringLiteral("Name"), T::fcEq, QStringLiteral("Ch*")), {}},
        {"words of the language", T::Compare(QStringLiteral("Name"), T::fcEq, QStringLiteral("x' OR 'a'='a")), {}},
        {"like", T::Like(QStringLiteral("Name"), QStringLiteral("*A*")), {"Apple", "banana", "date"}},
        {"like an escaped star", T::Like(QStringLiteral("Name"), QStringLiteral("[*]*")), {}},
        {"null", T::IsNull(QStringLiteral("Qty")), {"Cherry"}},
        {"compare with null", T::Compare(QStringLiteral("Qty"), T::fcNe, QVariant()), {"Apple", "banana", "date"}},
        {"boolean", T::Compare(QStringLiteral("Active"), T::fcEq, true), {"Apple", "Cherry"}},
        {"boolean as text", T::Compare(QStringLiteral("Active"), T::fcEq, QStringLiteral("0")), {"banana", "date"}},
        // 2024-02-15 10:30:00: the second before it and the second after it
        {"date and time",
         T::All({T::Compare(QStringLiteral("D"), T::fcGe, 45337.4375 - 1.0 / 86400),
                 T::Compare(QStringLiteral("D"), T::fcLt, 45337.4375 + 1.0 / 86400)}),
         {"banana"}},
        {"date as text", T::Compare(QStringLiteral("D"), T::fcLt, QStringLiteral("2024-01-01")), {"date"}},
        {"any", T::Any({T::Compare(QStringLiteral("Qty"), T::fcEq, 3), T::IsNull(QStringLiteral("Qty"))}),
         {"Cherry", "date"}},
        {"not", T::Not(T::Like(QStringLiteral("Name"), QStringLiteral("%a%"))), {"Cherry"}},
        {"all of nothing", T::All({}), {"Apple", "banana", "Cherry", "date"}},
        {"any of nothing", T::All({T::Any({})}), {}},
        {"text among terms", T::All({T::Text(QStringLiteral("Qty > 1")), T::Like(QStringLiteral("Name"), "a*")}),
         {"Apple"}},
    };
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    t->SetFiltered(true);
    for (const TTermCase& c : cases) {
        SCOPED_TRACE(c.What);
        t->SetFilterTerm(c.Term, QString::fromLatin1(c.What));
        EXPECT_EQ(Column(t, QStringLiteral("Name")), c.Names);
        EXPECT_EQ(t->Filter(), QString::fromLatin1(c.What));
    }
}

TEST_F(DbTest, AFilterTermTheDatasetCannotEvaluateKeepsTheFilterInForce)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    t->SetFilterTerm(T::Compare(QStringLiteral("Qty"), T::fcGt, 4), QStringLiteral("Qty > 4"));
    t->SetFiltered(true);
    const TFilterTerm Refused[] = {
        T::Compare(QStringLiteral("Missing"), T::fcEq, 1),
        T::Compare(QStringLiteral("Qty"), T::fcEq, QStringLiteral("abc")),
        T::Compare(QStringLiteral("D"), T::fcEq, QStringLiteral("someday")),
        T::Compare(QStringLiteral("Qty"), T::fcLt, QVariant()),
        T::All({T::Text(QStringLiteral("Name LIKE"))}),
    };
    for (const TFilterTerm& Term : Refused) {
        EXPECT_THROW(t->SetFilterTerm(Term, QStringLiteral("refused")), EDatabaseError);
        EXPECT_EQ(t->Filter(), QStringLiteral("Qty > 4"));
        EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple", "banana"}));
    }
    // A term nested past the limit is refused with the limit named, not followed down.
    TFilterTerm Deep = T::IsNull(QStringLiteral("Qty"));
    for (int i = 0; i < 200; ++i)
        Deep = T::Not(std::move(Deep));
    try {
        t->SetFilterTerm(Deep, QStringLiteral("deep"));
        ADD_FAILURE();
    } catch (const EDatabaseError& E) {
        EXPECT_TRUE(QString::fromUtf8(E.what()).contains(QStringLiteral("levels deep")));
    }
}

// The term stays the filter: options that change, a filter switched off and on, a dataset reopened evaluate the
// term again, never its shown text.
TEST_F(DbTest, AFilterTermOutlivesOptionsAndReopening)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    t->SetFilterTerm(T::Compare(QStringLiteral("Name"), T::fcEq, QStringLiteral("apple")), QStringLiteral("shown only"));
    t->SetFiltered(true);
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList());
    t->SetFilterOptions(foCaseInsensitive);
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple"}));
    t->SetFiltered(false);
    t->SetFiltered(true);
    t->Close();
    t->Open();
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple"}));
    // Text set afterwards is parsed as text again.
    t->SetFilter(QStringLiteral("Qty = 3"));
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"date"}));
}

// Each comparison is written as the text it is read back from; "!=" is read but never written.
TEST(FilterTermText, EachComparisonReadsBackFromTheTextWrittenForIt)
{
    const std::vector<std::pair<T::TCompare, const char*>> cases = {
        {T::fcEq, "="}, {T::fcNe, "<>"}, {T::fcLt, "<"}, {T::fcGt, ">"}, {T::fcLe, "<="}, {T::fcGe, ">="}};
    for (const auto& [Op, Text] : cases) {
        EXPECT_EQ(T::CompareText(Op), QLatin1String(Text));
        T::TCompare Read = T::fcEq;
        EXPECT_TRUE(T::CompareOf(T::CompareText(Op), Read)) << Text;
        EXPECT_EQ(Read, Op) << Text;
    }
}
