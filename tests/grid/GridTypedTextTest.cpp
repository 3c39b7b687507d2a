// The rules that turn typed text into a column's condition, without a grid: a table of typed texts and what each
// makes, and a differential table that runs the conditions over the same rows through both walks of the dataset (the
// stored column read straight, each row tested on its own), as a term and as filter text, against a plain reference.
#include "grid/GridTypedText.h"

#include "controls/vdbtool.h"
#include "platform/db/ADODB.h"
#include "support/LikeReference.h"
#include "support/MemoryTables.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <random>

namespace {

using namespace Qt::StringLiterals;

// A stored text: its bytes, or none for NULL.
using TCell = std::optional<QByteArray>;

struct TRow {
    TCell Name;
    TCell Memo;
    const char* Qty;    // SQL literal
    const char* Price;  // SQL literal
};

QString Literal(const TCell& Cell)
{
    return Cell ? u"CAST(X'"_s + QString::fromLatin1(Cell->toHex()) + u"' AS TEXT)"_s : u"NULL"_s;
}

// Characters folded to upper case, one for one, as a text is shown (Qt's reading of its UTF-8).
std::vector<char32_t> Folded(const QString& Text)
{
    std::vector<char32_t> r;
    for (const char32_t c : Text.toUcs4())
        r.push_back(QChar::toUpper(c));
    return r;
}

class GridTypedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Owner);
        Conn->Execute(u"CREATE TABLE T (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Memo TEXT, Qty INTEGER, "
                      "Price DOUBLE, Born DATETIME, Active BOOLEAN)"_s);
        // The values the issue names (empty texts beside exact values, LIKE's own characters, NUL, bytes that are no
        // UTF-8, a byte order mark), numbers for the number rules, then generated texts.
        Rows = {
            {"alpha", "alpha beta", "5", "1.5"},
            {"", "", "0", "0"},
            {std::nullopt, std::nullopt, "NULL", "NULL"},
            {"[[]", "%_*[", "12", "12.25"},
            {"%_*[", "[[]", "125", "120"},
            {QByteArray("a\0b", 3), QByteArray("x\0", 2), "129", "130"},
            {"O'Brien", "it's", "13", "2"},
            {"ALPHA", "", "1", "0.5"},
            {"\xFF", "\xE2\x82", "120", "3.75"},
            {"\xEF\xBB\xBF" "alpha", "\xEF\xBB\xBF", "-1", "-0.5"},
            {"\\", "a_c", "NULL", "NULL"},
            {"", QByteArray(100000, 'a'), "NULL", "NULL"},
        };
        std::mt19937 Random(49);
        for (int i = 0; i < 60; ++i)
            Rows.push_back({RandomLikeText(Random, 6), RandomLikeText(Random, 8), "NULL", "NULL"});
        for (std::size_t i = 0; i < Rows.size(); ++i)
            Conn->Execute(u"INSERT INTO T (Id, Name, Memo, Qty, Price) VALUES (%1, %2, %3, %4, %5)"_s.arg(i + 1)
                              .arg(Literal(Rows[i].Name), Literal(Rows[i].Memo), QString::fromLatin1(Rows[i].Qty),
                                   QString::fromLatin1(Rows[i].Price)));
        Table = NewTableOf(Conn, u"T"_s);
        Table->Open();
    }

    TField* Field(const QString& Name) const { return Table->FieldByName(Name); }
    const TCell& Cell(std::size_t Row, const QString& FieldName) const
    {
        return FieldName == u"Name"_s ? Rows[Row].Name : Rows[Row].Memo;
    }

    // The rows (by Id) that pass after Set gives the dataset its filter: the stored columns walked, or with RowByRow
    // each row tested as it is when an OnFilterRecord handler looks on.
    std::vector<int> Passing(const std::function<void()>& Set, bool RowByRow)
    {
        Table->SetFiltered(false);
        Table->OnFilterRecord = nullptr;
        if (RowByRow)
            Table->OnFilterRecord = [](TDataSet*, bool& Accept) { Accept = true; };
        Set();
        Table->SetFiltered(true);
        std::vector<int> Ids;
        for (Table->First(); !Table->Eof(); Table->Next())
            Ids.push_back(Table->FieldByName(u"Id"_s)->AsInteger());
        return Ids;
    }

    // The condition through both walks, as its term and as its text: each must select Expected.
    void ExpectSelects(const TGridCondition& C, const std::vector<int>& Expected)
    {
        ASSERT_FALSE(C.IsEmpty());
        for (const bool RowByRow : {false, true}) {
            SCOPED_TRACE(RowByRow ? "each row tested" : "column walked");
            EXPECT_EQ(Passing([&] { Table->SetFilterTerm(C.Term(), C.Text()); }, RowByRow), Expected) << "term";
            EXPECT_EQ(Passing([&] { Table->SetFilter(C.Text()); }, RowByRow), Expected) << "text";
        }
    }

    // The rows whose text in FieldName passes Pass (NULL never does).
    std::vector<int> RowsWhere(const QString& FieldName, const std::function<bool(const QByteArray&)>& Pass) const
    {
        std::vector<int> Ids;
        for (std::size_t i = 0; i < Rows.size(); ++i)
            if (Cell(i, FieldName) && Pass(*Cell(i, FieldName)))
                Ids.push_back(static_cast<int>(i + 1));
        return Ids;
    }

    TComponent Owner;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    std::vector<TRow> Rows;
};

// A plain reading of the typed value against a shown text: anywhere, at the start or the whole of it, folded.
bool Holds(const QByteArray& Stored, const QString& Value, TOptionTextFilterType Where)
{
    const std::vector<char32_t> T = Folded(QString::fromUtf8(Stored));
    const std::vector<char32_t> V = Folded(Value);
    if (Where == oftExactValue)
        return T == V;
    if (Where == oftStartPos)
        return T.size() >= V.size() && std::equal(V.begin(), V.end(), T.begin());
    return V.empty() || std::search(T.begin(), T.end(), V.begin(), V.end()) != T.end();
}

// Stored bytes against a value as an operator compares them: byte by byte, as texts compare where case matters.
bool Compares(const QByteArray& Stored, const QString& Op, const QString& Value)
{
    const int c = Stored.compare(Value.toUtf8());
    return Op == u"<>"_s ? c != 0 : Op == u">"_s ? c > 0 : Op == u"<"_s ? c < 0 : Op == u">="_s ? c >= 0
                                                                           : Op == u"<="_s ? c <= 0 : c == 0;
}

QString Describe(const TFilterTerm& T)
{
    switch (T.Kind()) {
    case TFilterTerm::tkLike: return u"LIKE "_s + T.Text();
    case TFilterTerm::tkCompare: {
        const char* const Ops[] = {"=", "<>", "<", ">", "<=", ">="};
        return QString::fromLatin1(Ops[T.Op()]) + u' ' + T.Value().toString();
    }
    case TFilterTerm::tkAll: return u"AND %1"_s.arg(T.Terms().size());
    case TFilterTerm::tkNot: return u"NOT "_s + Describe(T.Terms().front());
    default: return u"?"_s;
    }
}

} // namespace

TEST_F(GridTypedTextTest, TypedTextMakesTheConditionItsFieldKindAsksFor)
{
    const QString Y2019 = DateToFilterStr(EncodeDate(2019, 1, 1));
    const QString Y2020 = DateToFilterStr(EncodeDate(2020, 1, 1));
    TGridTypedText::TOptions StartPos, Exact, Percent, NoDateParts;
    StartPos.TextFilterType = oftStartPos;
    Exact.TextFilterType = oftExactValue;
    Percent.LikeChar = u'%';
    NoDateParts.UseDatePartAsRange = false;
    const struct {
        const char* Field;
        QString Typed;
        TGridTypedText::TOptions Options;
        QString Text;
        QString Term;
    } Cases[] = {
        {"Name", u"abc"_s, {}, u"(Name LIKE '*abc*')"_s, u"LIKE *abc*"_s},
        {"Name", u"=abc"_s, {}, u"(Name LIKE '*abc*')"_s, u"LIKE *abc*"_s},
        {"Name", u"<>abc"_s, {}, u"(Name <> 'abc')"_s, u"<> abc"_s},
        {"Name", u"a'b"_s, {}, u"(Name LIKE '*a''b*')"_s, u"LIKE *a'b*"_s},
        {"Name", u"%_*[]"_s, {}, u"(Name LIKE '*[%][_][*][[]]*')"_s, u"LIKE *[%][_][*][[]]*"_s},
        {"Name", u"<>a*"_s, {}, u"(Name <> 'a[*]')"_s, u"<> a*"_s},
        {"Name", u"abc"_s, StartPos, u"(Name LIKE 'abc*')"_s, u"LIKE abc*"_s},
        {"Name", u"[[]"_s, Exact, u"(Name LIKE '[[][[]]')"_s, u"LIKE [[][[]]"_s},
        {"Name", u"x"_s, Percent, u"(Name LIKE '%x%')"_s, u"LIKE %x%"_s},
        {"Memo", u"x y"_s, {}, u"(Memo LIKE '*x y*')"_s, u"LIKE *x y*"_s},
        {"Qty", u"15"_s, {}, u"(Qty = 15)"_s, u"= 15"_s},
        {"Qty", u"<>0"_s, {}, u"(Qty <> 0)"_s, u"<> 0"_s},
        {"Qty", u"12*"_s, {}, u"(Qty >= 120) AND (Qty < 130)"_s, u"AND 2"_s},
        {"Price", u"1.5"_s, {}, u"(Price = 1.5)"_s, u"= 1.5"_s},
        {"Born", u"2019"_s, {}, u"(Born >= '%1') AND (Born < '%2')"_s.arg(Y2019, Y2020), u"AND 2"_s},
        {"Born", u"2019"_s, NoDateParts, QString(), QString()},
        {"Active", u"true"_s, {}, u"(Active = true)"_s, u"= true"_s},
        {"Active", u"0"_s, {}, u"(Active = false)"_s, u"= false"_s},
        // No number: refused, as text that is no value of the column is.
        {"Qty", u"abc"_s, {}, QString(), QString()},
        {"Qty", u"nan"_s, {}, QString(), QString()},
        {"Qty", u"<>nan"_s, {}, QString(), QString()},
        {"Qty", u"= nan"_s, {}, QString(), QString()},
        {"Price", u">=inf"_s, {}, QString(), QString()},
        {"Price", u"<=-Infinity"_s, {}, QString(), QString()},
        {"Price", u"1e999"_s, {}, QString(), QString()},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Field) + " " + C.Typed.toStdString());
        const TGridCondition Made = TGridTypedText(C.Options).BarCondition(Field(QString::fromLatin1(C.Field)), C.Typed);
        EXPECT_EQ(Made.Text(), C.Text);
        EXPECT_EQ(Made.IsEmpty() ? QString() : Describe(Made.Term()), C.Term);
    }
}

TEST_F(GridTypedTextTest, TheDialogsTextPageComparesOrLooksForTheTextAsTyped)
{
    const TGridTypedText Rules({});
    const struct {
        TGridTypedText::TTextComparison Comparison;
        QString Typed;
        QString Text;
        QString Term;
    } Cases[] = {
        {TGridTypedText::tcIsEqual, u"a*b"_s, u"(Name = 'a[*]b')"_s, u"= a*b"_s},
        {TGridTypedText::tcIsNotEqual, u"O'B"_s, u"(Name <> 'O''B')"_s, u"<> O'B"_s},
        {TGridTypedText::tcBegins, u"x_"_s, u"(Name LIKE 'x[_]*')"_s, u"LIKE x[_]*"_s},
        {TGridTypedText::tcContains, u"%"_s, u"(Name LIKE '*[%]*')"_s, u"LIKE *[%]*"_s},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Typed.toStdString());
        const TGridCondition Made = Rules.TextCondition(Field(u"Name"_s), C.Comparison, C.Typed);
        EXPECT_EQ(Made.Text(), C.Text);
        EXPECT_EQ(Describe(Made.Term()), C.Term);
    }
}

// Every typed text over every text column, in each kind of search: the term and the text it makes select, through
// either walk, the rows that plainly hold the typed value. Among them the exact values over empty cells, LIKE's own
// characters, NUL, bytes that are no UTF-8 and a near miss over a text of a megabyte.
TEST_F(GridTypedTextTest, BothWalksSelectWhatThePlainReferenceSelects)
{
    std::vector<QString> Typed = {u"alpha"_s, u"[[]"_s, u"%_*["_s, QString(u"a\0b"_s), u"O'Brien"_s, u"\uFFFD"_s,
                                  u"="_s, u"<>"_s, u"<>alpha"_s, u">a"_s, u"<=["_s, u"=%_*["_s,
                                  QString(1000, u'a') + u'b', QString(1000, u'a')};
    std::mt19937 Random(48);
    const char* const Ops[] = {"", "", "", "=", "<>", ">", "<="};
    while (Typed.size() < 80) {
        const QString T = QString::fromLatin1(Ops[Random() % std::size(Ops)]) + QString::fromUtf8(RandomLikeText(Random, 4));
        // An empty bar is no condition.
        if (!T.isEmpty())
            Typed.push_back(T);
    }
    for (const QString& FieldName : {u"Name"_s, u"Memo"_s})
        for (const TOptionTextFilterType Where : {oftAnyPos, oftStartPos, oftExactValue})
            for (const QString& T : Typed) {
                SCOPED_TRACE(FieldName.toStdString() + " " + QString::number(int(Where)).toStdString() + " "
                             + T.left(40).toStdString());
                TGridTypedText::TOptions Options;
                Options.TextFilterType = Where;
                qsizetype Signs = 0;
                while (Signs < T.size() && QStringLiteral("<>=").contains(T[Signs]))
                    ++Signs;
                const QString Op = T.left(Signs) == u"="_s ? QString() : T.left(Signs);
                const QString Value = T.mid(Signs);
                ExpectSelects(TGridTypedText(Options).BarCondition(Field(FieldName), T),
                              RowsWhere(FieldName, [&](const QByteArray& S) {
                                  return Op.isEmpty() ? Holds(S, Value, Where) : Compares(S, Op, Value);
                              }));
            }
}

TEST_F(GridTypedTextTest, TheDialogsComparisonsSelectAlikeOnBothWalks)
{
    std::mt19937 Random(4949);
    const TGridTypedText Rules({});
    for (int i = 0; i < 40; ++i) {
        const QString T = QString::fromUtf8(RandomLikeText(Random, 3));
        SCOPED_TRACE(T.toStdString());
        const auto Expect = [&](TGridTypedText::TTextComparison Comparison,
                                const std::function<bool(const QByteArray&)>& Pass) {
            SCOPED_TRACE(int(Comparison));
            ExpectSelects(Rules.TextCondition(Field(u"Name"_s), Comparison, T), RowsWhere(u"Name"_s, Pass));
        };
        Expect(TGridTypedText::tcIsEqual, [&](const QByteArray& S) { return Compares(S, u"="_s, T); });
        Expect(TGridTypedText::tcIsNotEqual, [&](const QByteArray& S) { return Compares(S, u"<>"_s, T); });
        Expect(TGridTypedText::tcBegins, [&](const QByteArray& S) { return Holds(S, T, oftStartPos); });
        Expect(TGridTypedText::tcContains, [&](const QByteArray& S) { return Holds(S, T, oftAnyPos); });
    }
}

// Numbers typed over an integer and a float column: both walks agree, and NAN and INF are no numbers on either.
TEST_F(GridTypedTextTest, TypedNumbersSelectAlikeAndNanIsNoNumber)
{
    const TGridTypedText Rules({});
    const struct {
        const char* Field;
        const char* Typed;
        std::vector<int> Ids;
    } Cases[] = {
        {"Qty", "12", {4}},
        {"Qty", ">100", {5, 6, 9}},
        {"Qty", "<>0", {1, 4, 5, 6, 7, 8, 9, 10}},
        {"Qty", "12*", {5, 6, 9}},
        {"Qty", "1*", {4, 7}},
        {"Qty", "<=1", {2, 8, 10}},
        {"Price", "12.25", {4}},
        {"Price", "<=2", {1, 2, 7, 8, 10}},
        {"Price", ">=120", {5, 6}},
        {"Price", "<>0", {1, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Field) + " " + C.Typed);
        ExpectSelects(Rules.BarCondition(Field(QString::fromLatin1(C.Field)), QString::fromLatin1(C.Typed)), C.Ids);
    }
    for (const char* Field : {"Qty", "Price"})
        for (const char* Typed : {"nan", "NaN", "= nan", "<> nan", ">= nan", "<= nan", "inf", "-inf", "<>inf",
                                  "Infinity", ">1e999"}) {
            SCOPED_TRACE(std::string(Field) + " " + Typed);
            EXPECT_TRUE(Rules.BarCondition(this->Field(QString::fromLatin1(Field)), QString::fromLatin1(Typed))
                            .IsEmpty());
        }
}

// Conditions a program writes, over the megabyte memo among the others: a run that ends the text, wildcards by the
// million, a near miss; each walk as the plain reference says.
TEST_F(GridTypedTextTest, WrittenLikesSelectWhatThePlainReferenceSelects)
{
    const QString Patterns[] = {u"*b"_s, u"*a"_s, u"*AAAA"_s, u"a*a"_s, u"%"_s, QString(1000000, u'%'),
                                QString(100000, u'*') + u"a%"_s, u'*' + QString(1000, u'a') + u"b*"_s,
                                u"*[[]*"_s, u"*\uFFFD"_s, QString(u"*\0*"_s), u"*[_]*"_s, u"[%]*"_s};
    for (const QString& P : Patterns) {
        SCOPED_TRACE(P.left(40).toStdString());
        const TGridCondition C = TGridCondition::Of(TFilterTerm::Like(u"Memo"_s, P), Table);
        ExpectSelects(C, RowsWhere(u"Memo"_s, [&](const QByteArray& S) { return LikeReference(P, S); }));
    }
}
