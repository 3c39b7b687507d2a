// One source for a condition: every kind of text the filter bar accepts becomes a term, the term writes the filter
// text, and the text parsed by the dataset selects the same rows as the term; the term is also written back as the
// text the bar shows under the title, which typed again makes the same rows. The values of the funnel list do the
// same as conditions of their own. No grid: the rules and a table of each kind of column.
#include "grid/GridCondition.h"
#include "grid/GridTypedText.h"

#include "controls/vdbtool.h"
#include "platform/db/ADODB.h"
#include "platform/rtl/SysUtils.h"
#include "support/MemoryTables.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

class GridConditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Owner);
        Conn->Execute(u"CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(30), Memo TEXT, Qty INTEGER, "
                      "Price DOUBLE, Born DATETIME, Active BOOLEAN)"_s);
        Conn->Execute(u"INSERT INTO Items VALUES "
                      "(1, 'alpha', 'first memo', 5, 1.5, '2019-03-15 10:30:00', 1), "
                      "(2, 'O''Brien', 'it''s', 12, 12.25, '2019-12-31', 0), "
                      "(3, '50% off', '%_*[', 125, 120.0, '2020-01-01', 1), "
                      "(4, 'a*b', '', 0, 3.75, '2019-12-01', 0), "
                      "(5, '[x] AND y', NULL, 129, 130, '2018-06-30', 1), "
                      "(6, '', 'x OR 1=1', -13, NULL, NULL, NULL), "
                      "(7, 'ALPHA beta', 'Alpha', 1, 0.5, '2019-12-15 23:59:59', 0), "
                      "(8, NULL, 'a_b', 120, -2, '2021-02-03', 1)"_s);
        Table = NewTableOf(Conn, u"Items"_s);
        Table->Open();
    }

    TField* Field(const QString& Name) const { return Table->FieldByName(Name); }

    // The Ids of the rows that pass once Set gave the dataset its filter.
    QString Passing(const std::function<void()>& Set)
    {
        Table->SetFiltered(false);
        Set();
        Table->SetFiltered(true);
        QStringList Ids;
        for (Table->First(); !Table->Eof(); Table->Next())
            Ids << Table->FieldByName(u"Id"_s)->AsString();
        return Ids.join(u',');
    }
    QString ByTerm(const TGridCondition& C)
    {
        return Passing([&] { Table->SetFilterTerm(C.Term(), C.Text()); });
    }
    QString ByText(const TGridCondition& C)
    {
        return Passing([&] { Table->SetFilter(C.Text()); });
    }

    // The condition's term selects Ids; its text is the term's own, and read by the dataset it selects them too.
    void ExpectRoundTrip(const TGridCondition& C, const QString& Ids)
    {
        ASSERT_FALSE(C.IsEmpty());
        EXPECT_EQ(C.Text(), FilterTermText(C.Term(), Table));
        EXPECT_EQ(ByTerm(C), Ids) << C.Text().toStdString();
        EXPECT_EQ(ByText(C), Ids) << C.Text().toStdString();
    }

    TComponent Owner;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
};

struct TTypedCase {
    const char* Field;
    QString Typed;
    const char* Ids;
    TOptionTextFilterType Where = oftAnyPos;
};

} // namespace

TEST_F(GridConditionTest, EveryKindOfTypedTextRoundTrips)
{
    const QString Mar15 = DateToStr(EncodeDate(2019, 3, 15));
    const QString Dec31 = DateToStr(EncodeDate(2019, 12, 31));
    const TTypedCase Cases[] = {
        // text: anywhere, at the start or whole, without regard to case; an operator compares the whole value
        {"Name", u"alpha"_s, "1,7"},
        {"Name", u"=alpha"_s, "1,7"},
        {"Name", u"a"_s, "1,4,7", oftStartPos},
        {"Name", u"alpha"_s, "1", oftExactValue},
        {"Name", u"<>alpha"_s, "2,3,4,5,6,7"},
        {"Name", u">a"_s, "1,4"},
        {"Name", u"<=["_s, "2,3,6,7"},
        {"Name", u">=O'Brien"_s, "1,2,4,5"},
        {"Name", u"<"_s, ""},
        {"Name", u"<="_s, "6"},
        // LIKE's own characters, quotes and brackets stand for themselves
        {"Name", u"%"_s, "3"},
        {"Name", u"*"_s, "4"},
        {"Name", u"[x]"_s, "5"},
        {"Name", u"'"_s, "2"},
        {"Name", u"x] AND"_s, "5"},
        {"Memo", u"MEMO"_s, "1"},
        {"Memo", u"%_*["_s, "3"},
        {"Memo", u"_"_s, "3,8"},
        {"Memo", u"x or 1"_s, "6"},
        {"Memo", u"it's"_s, "2", oftExactValue},
        // numbers, with a sign, a wild character or a decimal point
        {"Qty", u"12"_s, "2"},
        {"Qty", u"=12"_s, "2"},
        {"Qty", u">100"_s, "3,5,8"},
        {"Qty", u"<>0"_s, "1,2,3,5,6,7,8"},
        {"Qty", u"<=1"_s, "4,6,7"},
        {"Qty", u"-13"_s, "6"},
        {"Qty", u"12*"_s, "3,5,8"},
        {"Qty", u"1*"_s, "2"},
        {"Qty", u"1**"_s, "3,5,8"},
        {"Qty", u">=1.5"_s, "1,2,3,5,8"},
        {"Qty", u"1e1"_s, ""},
        {"Price", u"1.5"_s, "1"},
        {"Price", u"<=2"_s, "1,7,8"},
        {"Price", u">=120"_s, "3,5"},
        {"Price", u"3.*"_s, "4"},
        {"Price", u"<>130"_s, "1,2,3,4,7,8"},
        {"Price", u"0.1"_s, ""},
        // dates: a day, a month, a year, with a sign
        {"Born", Mar15, "1"},
        {"Born", u">"_s + Dec31, "3,8"},
        {"Born", u"<="_s + Dec31, "1,2,4,5,7"},
        {"Born", u"2019"_s, "1,2,4,7"},
        {"Born", u"12.2019"_s, "2,4,7"},
        {"Born", u"12/2019"_s, "2,4,7"},
        {"Born", u"2019-12"_s, "2,4,7"},
        {"Born", u"2019,12"_s, "2,4,7"},
        {"Born", u">2019"_s, "3,8"},
        {"Born", u"<=12.2019"_s, "1,2,4,5,7"},
        {"Born", u"<2019"_s, "5"},
        {"Born", u">=3.2020"_s, "8"},
        // Booleans by their words or digits
        {"Active", u"true"_s, "1,3,5,8"},
        {"Active", u"1"_s, "1,3,5,8"},
        {"Active", u"False"_s, "2,4,7"},
        {"Active", u"0"_s, "2,4,7"},
        {"Active", u"<>1"_s, "2,4,7"},
    };
    for (const TTypedCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Field) + " " + C.Typed.toStdString() + " " + std::to_string(int(C.Where)));
        TGridTypedText::TOptions Options;
        Options.TextFilterType = C.Where;
        const TGridTypedText Rules(Options);
        TField* F = Field(QString::fromLatin1(C.Field));
        const TGridCondition Made = Rules.BarCondition(F, C.Typed);
        ExpectRoundTrip(Made, QString::fromLatin1(C.Ids));
        // The strip's text for the condition, typed again, makes the same rows.
        const QString Shown = Rules.BarText(F, Made.Term());
        ASSERT_FALSE(Shown.isEmpty());
        EXPECT_EQ(ByTerm(Rules.BarCondition(F, Shown)), QString::fromLatin1(C.Ids)) << Shown.toStdString();
    }
}

// In a locale whose decimal separator is a comma, numbers are typed with it and filter texts still read a point.
TEST_F(GridConditionTest, NumbersTypedWithADecimalCommaRoundTrip)
{
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    const TGridTypedText Rules({});
    const TTypedCase Cases[] = {
        {"Price", u"1,5"_s, "1"}, {"Price", u"<=0,5"_s, "7,8"}, {"Price", u"3,*"_s, "4"}, {"Qty", u">=1,5"_s, "1,2,3,5,8"},
    };
    for (const TTypedCase& C : Cases) {
        SCOPED_TRACE(C.Typed.toStdString());
        TField* F = Field(QString::fromLatin1(C.Field));
        const TGridCondition Made = Rules.BarCondition(F, C.Typed);
        ExpectRoundTrip(Made, QString::fromLatin1(C.Ids));
        EXPECT_FALSE(Made.Text().contains(u','));
        EXPECT_EQ(Rules.BarText(F, Made.Term()), C.Typed);
    }
    FormatSettings = Saved;
}

// Each value the funnel list offers, NULL among them, as the column's condition: its term selects the rows that hold
// the value, and so does its text. A value with a time of day holds its second.
TEST_F(GridConditionTest, EveryListedValueRoundTrips)
{
    for (const QString& Name : {u"Name"_s, u"Memo"_s, u"Qty"_s, u"Price"_s, u"Born"_s, u"Active"_s}) {
        TField* F = Field(Name);
        std::vector<std::pair<TGridCondition, QStringList>> Values;
        Table->SetFiltered(false);
        for (Table->First(); !Table->Eof(); Table->Next()) {
            const QString Id = Table->FieldByName(u"Id"_s)->AsString();
            TGridCondition C;
            if (F->IsNull())
                C = TGridCondition::ForField(F, QString(), true, QString());
            else if (IsDateTimeField(F))
                C = TGridCondition::Both(
                    TGridCondition::ForField(F, QString(), false, u">="_s, F->AsDateTime()),
                    TGridCondition::ForField(F, QString(), false, u"<"_s, F->AsDateTime() + 1.0 / 86400));
            else
                C = TGridCondition::ForField(F, F->AsString(), false, QString());
            Values.push_back({C, {Id}});
        }
        for (auto& [C, Ids] : Values) {
            SCOPED_TRACE(Name.toStdString() + " " + C.Text().toStdString());
            // The rows that hold the same value (the empty texts of a text column are one value).
            QStringList Same;
            for (const auto& [Other, OtherIds] : Values)
                if (Other.Text() == C.Text())
                    Same << OtherIds;
            ExpectRoundTrip(C, Same.join(u','));
        }
    }
}

// The text of a term is written by one set of rules, whoever made the term: names in brackets where they are no plain
// names, a value as its field reads it, a range as the condition dialog writes it, and an operator as it was given.
TEST_F(GridConditionTest, ATermWritesItsOwnText)
{
    const TFilterTerm Lo = TFilterTerm::Compare(u"Qty"_s, TFilterTerm::fcGe, 1.0);
    const TFilterTerm Hi = TFilterTerm::Compare(u"Qty"_s, TFilterTerm::fcLe, 5.0);
    const struct {
        TFilterTerm Term;
        QString Text;
    } Cases[] = {
        {TFilterTerm::All({Lo, Hi}), u"(Qty>=1) AND (Qty<=5)"_s},
        {TFilterTerm::All({Hi, Lo}), u"(Qty <= 5) AND (Qty >= 1)"_s},
        {TFilterTerm::Any({Lo, TFilterTerm::All({Hi, TFilterTerm::IsNull(u"Name"_s)})}),
         u"(Qty >= 1) OR ((Qty <= 5) AND (Name =  NULL ))"_s},
        {TFilterTerm::Compare(u"Price"_s, TFilterTerm::fcLt, 0.1 + 0.2), u"(Price < 0.30000000000000004)"_s},
        {TFilterTerm::Compare(u"Price"_s, TFilterTerm::fcGt, 1e20), u"(Price > 1e+20)"_s},
        {TFilterTerm::Compare(u"Name"_s, TFilterTerm::fcEq, u"it's 100%"_s), u"(Name = 'it''s 100[%]')"_s},
        {TFilterTerm::Compare(u"Born"_s, TFilterTerm::fcGe, EncodeDate(2019, 3, 15) + 0.5),
         u"(Born >= '"_s + DateToFilterStr(EncodeDate(2019, 3, 15)) + u" 12:00:00')"_s},
        {TFilterTerm::Compare(u"Active"_s, TFilterTerm::fcNe, true), u"(Active <> true)"_s},
        {TFilterTerm::Not(TFilterTerm::Like(u"Memo"_s, u"*it's*"_s)), u"(NOT Memo LIKE '*it''s*')"_s},
        {TFilterTerm::Text(u"Qty > 1"_s), u"Qty > 1"_s},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(FilterTermText(C.Term, Table), C.Text);
        // Each text reads back as the same rows.
        const TGridCondition Made = TGridCondition::Of(C.Term, Table);
        EXPECT_EQ(ByText(Made), ByTerm(Made)) << C.Text.toStdString();
    }
    EXPECT_EQ(FilterTermText(TFilterTerm::Compare(u"Qty"_s, TFilterTerm::fcNe, 5.0), Table, u"!="_s), u"(Qty != 5)"_s);
}

namespace {

// Joined conditions, nested and mixed with conditions known only as text: the joined text is the term's, and it
// selects the rows the term selects.
TEST_F(GridConditionTest, AJoinedConditionWritesItsTextFromItsTerm)
{
    const auto Cond = [this](const char* Name, const char* Op, const char* Value) {
        return TGridCondition::ForField(Field(QString::fromLatin1(Name)), QString::fromLatin1(Value), false,
                                        QString::fromLatin1(Op));
    };
    const TGridCondition Outside = TGridCondition::FromText(u"Qty > 100 OR Qty < 0"_s);
    const struct {
        const char* Why;
        TGridCondition Made;
        const char* Ids;
    } Cases[] = {
        {"a text with an OR and a comparison", TGridCondition::Both(Outside, Cond("Price", ">", "100")), "3,5"},
        {"an AND inside an OR",
         TGridCondition::AnyOf({TGridCondition::Both(Cond("Qty", ">=", "1"), Cond("Qty", "<=", "5")),
                                Cond("Name", "=", "a*b")}),
         "1,4,7"},
        {"an OR of comparisons and a text with an OR, both",
         TGridCondition::Both(TGridCondition::AnyOf({Cond("Qty", "=", "0"), Cond("Qty", "=", "1"),
                                                     Cond("Qty", "=", "120")}),
                              TGridCondition::FromText(u"Price < 1 OR Price > 100"_s)),
         "7,8"},
        {"a text two levels down",
         TGridCondition::AnyOf({TGridCondition::Both(Outside, Cond("Price", ">", "100")), Cond("Name", "=", "alpha")}),
         "1,3,5"},
        {"an OR of a text and a comparison inside an AND",
         TGridCondition::Both(Cond("Qty", ">", "0"), TGridCondition::AnyOf({TGridCondition::FromText(u"Qty = 12"_s),
                                                                             Cond("Price", "<", "1")})),
         "2,7,8"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Why);
        ExpectRoundTrip(C.Made, QString::fromLatin1(C.Ids));
    }
}

} // namespace
