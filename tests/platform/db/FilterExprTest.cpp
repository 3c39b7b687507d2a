/*
 * Tests the text filter of a table against Items and extra tables. Accepted texts are checked by
 * the rows they pass. Rejected texts must leave the previous filter and the cursor as they were.
 * Other tests cover the OnFilterRecord event, LIKE and '*' wildcards with their bracket escapes,
 * the nesting limit against long flat chains, and filters over stored columns with deleted rows
 * and Unicode case folding. FilterWalkTest reads the same filter two ways, walking the stored
 * column or testing row by row, which it forces by installing an OnFilterRecord that accepts every
 * row.
 */
#include "DbFixture.h"

#include "platform/db/FilterExpr.h"
#include "platform/db/FilterTerm.h"
#include "platform/db/LikePattern.h"

#include <limits>

namespace {

// Names are listed in the order Column reads them, the stored order of the table.
struct TFilterCase {
    const char* Text;
    QStringList Names;  // the rows that pass, by Name
};

}  // namespace

TEST_F(DbTest, FilterTextsAccepted)
{
    // By default, values compare with case kept, so 'cherry' finds nothing although the field name
    // is found. A trailing '*' after = matches a start. LIKE ignores case and takes '%' and '*' as
    // any run, while '_' is a literal character, so '_ate' misses "date". "Qty = NULL" acts as IS
    // NULL. "Active" alone is a condition, and a quoted '5' converts to the field's number.
    const std::vector<TFilterCase> cases = {
        {"Qty > 4", {"Apple", "banana"}},
        {"Qty >= 5 AND Qty <= 12", {"Apple", "banana"}},
        {"(Qty = 3) OR (Name = 'Apple')", {"Apple", "date"}},
        {"NOT (Qty > 4)", {"date"}},
        {"Qty <> 5", {"banana", "date"}},
        {"Qty != 5", {"banana", "date"}},
        {"[Name] = 'Cherry'", {"Cherry"}},
        {"name = 'cherry'", {}},
        {"Notes = 'O''Brien'", {"Cherry"}},
        {"Name = 'Ch*'", {"Cherry"}},
        {"Name LIKE 'b%'", {"banana"}},
        {"Name LIKE '*A*'", {"Apple", "banana", "date"}},
        {"Name LIKE '_ate'", {}},
        {"Name NOT LIKE '%a%'", {"Cherry"}},
        {"Qty IS NULL", {"Cherry"}},
        {"Qty IS NOT NULL AND Notes IS NULL", {"banana"}},
        {"Qty = NULL", {"Cherry"}},
        {"Qty <> NULL", {"Apple", "banana", "date"}},
        {"Qty IN (3, 12)", {"banana", "date"}},
        {"Name NOT IN ('Apple', 'date')", {"banana", "Cherry"}},
        {"Active = true", {"Apple", "Cherry"}},
        {"Active", {"Apple", "Cherry"}},
        {"NOT Active", {"banana", "date"}},
        {"Active = 'False'", {"banana", "date"}},
        {"Price < 1.75", {"Apple", "banana"}},
        {"Price > -1 AND Price < .5", {"banana"}},
        {"D >= '2024-01-01'", {"Apple", "banana"}},
        {"D < '2024-02-15 10:30:00'", {"Apple", "date"}},
        {"Qty = '5'", {"Apple"}},
        {"Name = 5", {}},
        {"((Qty > 1) AND ((Name LIKE 'a*') OR (Name LIKE 'd*')))", {"Apple", "date"}},
        // Texts that look like SQL stay values: nothing here reaches the database engine.
        {"Name = 'x'' OR ''1''=''1'", {}},
        {"Name = 'Apple''; DROP TABLE Items; --'", {}},
        {"Notes LIKE '%'' OR 1=1 --'", {}},
    };
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    // Filtering is on before the first text, so each SetFilter applies at once.
    t->SetFiltered(true);
    for (const TFilterCase& c : cases) {
        SCOPED_TRACE(c.Text);
        t->SetFilter(QString::fromUtf8(c.Text));
        EXPECT_EQ(Column(t, QStringLiteral("Name")), c.Names);
        // While filtered, RecordCount counts only the passing rows.
        EXPECT_EQ(t->RecordCount(), c.Names.size());
    }
    t->SetFilterOptions(foCaseInsensitive);
    t->SetFilter(QStringLiteral("name = 'cherry'"));
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Cherry"}));
    // With foNoPartialCompare the trailing '*' is taken literally, so no row matches.
    t->SetFilterOptions(foNoPartialCompare);
    t->SetFilter(QStringLiteral("Name = 'Ch*'"));
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_TRUE(t->Eof());
    t->SetFiltered(false);
    // Unfiltered, all four rows count again.
    EXPECT_EQ(t->RecordCount(), 4);
}

TEST_F(DbTest, FilterTextsRejectedKeepThePreviousFilter)
{
    // These include an unknown field, constants that do not convert to the field's type, double
    // quotes, which do not delimit text, ';' and '--', and NULL used anywhere other than =, <> or
    // IS NULL.
    const std::vector<const char*> rejected = {
        "Qty >",
        "Qty > 4 AND",
        "(Qty > 4",
        "Qty > 4)",
        "Name = 'open",
        "[Name = 'x'",
        "Missing = 1",
        "Qty = 'abc'",
        "D = 'not a date'",
        "Active = 'maybe'",
        "Qty 4",
        "Name LIKE Qty",
        "Qty IN 3",
        "NOT",
        "Qty > 4; DELETE FROM Items",
        "Qty > 4 -- comment",
        "Name = \"Apple\"",
        "Qty IS 4",
        "NULL = NULL",
        "Qty > NULL",
    };
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    t->SetFilter(QStringLiteral("Qty > 4"));
    t->SetFiltered(true);
    // The cursor sits on the last passing row, banana, so each refusal can be checked against the
    // current record too.
    t->Last();
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_THROW(t->SetFilter(QString::fromUtf8(text)), EDatabaseError);
        EXPECT_EQ(t->Filter(), QStringLiteral("Qty > 4"));
        EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple", "banana"}));
        EXPECT_EQ(t->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("banana"));
    }
    t->SetFiltered(false);
    t->Close();
    // Reopening reads all four rows from the file, so no refused text reached the stored data.
    t->Open();
    EXPECT_EQ(t->RecordCount(), 4);
}

TEST_F(DbTest, OnFilterRecordSeesEachRow)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->OnFilterRecord = [](TDataSet* d, bool& Accept) {
        // The handler runs with the dataset in dsFilter. Only names longer than five characters
        // pass: banana and Cherry (6 each), while Apple (5) and date (4) fail.
        EXPECT_EQ(d->State(), dsFilter);
        Accept = d->FieldByName(QStringLiteral("Name"))->AsString().size() > 5;
    };
    t->Open();
    // The handler only applies while Filtered is on, so all four rows count here.
    EXPECT_EQ(t->RecordCount(), 4);
    t->SetFiltered(true);
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"banana", "Cherry"}));
    EXPECT_EQ(t->State(), dsBrowse);
}

TEST_F(DbTest, FilterWildcardsAndTheirEscapes)
{
    // The rows hold literal wildcard and bracket characters, and A_C differs from a_c only in
    // case.
    Exec({"CREATE TABLE W (Id INTEGER PRIMARY KEY, S VARCHAR(20))",
          "INSERT INTO W (S) VALUES ('a_c'), ('abc'), ('a*c'), ('a%c'), ('50%'), ('50 and more'), ('x[*]'),"
          " ('[a]'), ('A_C')"});
    // '[x]' stands for a literal '*', '%' or '_', and '[[]' for '['. A bracket around an ordinary
    // character, or a lone '[', is taken literally. Equality and IN keep case, unlike LIKE, so
    // 'a*' misses A_C. Ordered comparisons unescape too: above 'a*c' and below 'b' leaves a_c and
    // abc, since '%' sorts before '*'.
    const std::vector<TFilterCase> cases = {
        {"S LIKE 'a_c'", {"a_c", "A_C"}},
        {"S LIKE '_bc'", {}},
        {"S LIKE 'a*c'", {"a_c", "abc", "a*c", "a%c", "A_C"}},
        {"S LIKE 'a%c'", {"a_c", "abc", "a*c", "a%c", "A_C"}},
        {"S LIKE 'a[*]c'", {"a*c"}},
        {"S LIKE 'a[%]c'", {"a%c"}},
        {"S LIKE 'a[_]c'", {"a_c", "A_C"}},
        {"S LIKE '*[%]'", {"50%"}},
        {"S LIKE '50*'", {"50%", "50 and more"}},
        {"S LIKE '*[[][*]]'", {"x[*]"}},
        {"S LIKE '[a]'", {"[a]"}},
        {"S LIKE '*[*'", {"x[*]", "[a]"}},
        {"S = 'a*'", {"a_c", "abc", "a*c", "a%c"}},
        {"S = 'a[*]c'", {"a*c"}},
        {"S = 'a[*]'", {}},
        {"S <> 'a[*]c'", {"a_c", "abc", "a%c", "50%", "50 and more", "x[*]", "[a]", "A_C"}},
        {"S = '[[]a]'", {"[a]"}},
        {"S IN ('a[%]c', 'a_c')", {"a_c", "a%c"}},
        {"S > 'a[*]c' AND S < 'b'", {"a_c", "abc"}},
    };
    TADOTable* t = Table(QStringLiteral("W"));
    t->Open();
    t->SetFiltered(true);
    for (const TFilterCase& c : cases) {
        SCOPED_TRACE(c.Text);
        t->SetFilter(QString::fromUtf8(c.Text));
        EXPECT_EQ(Column(t, QStringLiteral("S")), c.Names);
    }
}

TEST_F(DbTest, FilterNestingHasALimitNamedInItsError)
{
    // NOT and brackets count toward the same depth, so "NOT " plus limit brackets is one level too
    // many.
    const int limit = kMaxFilterNesting;
    auto brackets = [](int Depth) {
        return QString(Depth, u'(') + QStringLiteral("Qty > 4") + QString(Depth, u')');
    };
    auto nots = [](int Depth) {
        QString t;
        for (int i = 0; i < Depth; ++i)
            t += QStringLiteral("NOT ");
        return t + QStringLiteral("Active");
    };
    const struct {
        const char* Name;
        QString Text;
        bool Accepted;
        QStringList Names;
    } cases[] = {
        {"brackets at the limit", brackets(limit), true, {"Apple", "banana"}},
        {"brackets past the limit", brackets(limit + 1), false, {}},
        {"NOT at the limit", nots(limit), true, {"Apple", "Cherry"}},
        {"NOT past the limit", nots(limit + 1), false, {}},
        {"NOT and brackets past the limit", QStringLiteral("NOT ") + brackets(limit), false, {}},
        // Ten times the depth that once overflowed the stack, and unbalanced.
        {"brackets far past the limit", QString(200000, u'('), false, {}},
        {"NOT far past the limit", nots(200000), false, {}},
    };
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    t->SetFiltered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Accepted) {
            t->SetFilter(c.Text);
            EXPECT_EQ(Column(t, QStringLiteral("Name")), c.Names);
            continue;
        }
        try {
            t->SetFilter(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            // The message names the limit and stays under 400 characters even for a
            // 200000-character text, so the text itself is not repeated whole.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("nested more than %1 levels deep").arg(limit)))
                << e.Message().left(300).toStdString();
            EXPECT_LT(e.Message().size(), 400);
        }
    }
}

TEST_F(DbTest, LongChainsOfConditionsAreNoNesting)
{
    // A chain of a hundred thousand terms is one level deep: parsed, evaluated and freed without deep recursion.
    QStringList terms;
    for (int i = 0; i < 100000; ++i)
        terms << QStringLiteral("Qty <> %1").arg(i + 100);
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    t->SetFiltered(true);
    // Every Qty <> term holds for 3, 5 and 12, so Qty > 4 decides: Apple and banana.
    t->SetFilter(terms.join(QStringLiteral(" AND ")) + QStringLiteral(" AND Qty > 4"));
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple", "banana"}));
    // Any non-null Qty passes some term of the OR chain, and Cherry passes through IS NULL.
    t->SetFilter(terms.join(QStringLiteral(" OR ")) + QStringLiteral(" OR Qty IS NULL"));
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple", "banana", "Cherry", "date"}));
    // AND binds tighter than OR. Apple passes on Qty = 5, banana on 12 AND 'b*', and Cherry fails
    // because its Active is 1.
    t->SetFilter(QStringLiteral("Qty = 5 OR Qty = 12 AND Name LIKE 'b*' OR Qty IS NULL AND NOT Active"));
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple", "banana"}));
}

// A condition on one stored column is read straight from the column: deleted rows, nulls and a number of the
// other kind (a fraction against whole numbers) count as they do row by row; a LIKE folds every character, also
// beyond ASCII, one for one.
TEST_F(DbTest, FiltersOverStoredColumnsSkipDeletedRowsAndFoldEveryCharacter)
{
    // Ärger has a null Price and straße a Price of 1.5, giving both a null and a match in the
    // Price cases.
    Exec({QStringLiteral("INSERT INTO Items (Name, Qty, Price) VALUES ('Ärger', 4, NULL), ('straße', 40, 1.5)")});
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    // Apple is deleted before filtering, so the column walk must skip its slot.
    ASSERT_TRUE(t->Locate(QStringLiteral("Name"), QStringLiteral("Apple"), {}));
    t->Delete();
    t->SetFiltered(true);
    // "Qty < 4.5" keeps 3 and 4 and compares the fraction numerically. Nulls fail every
    // comparison. 'ß' matches neither 'SS' nor 'ẞ', since each character folds on its own.
    const std::vector<TFilterCase> cases = {
        {"Qty > 4", {"banana", "straße"}},
        {"Qty < 4.5", {"date", "Ärger"}},
        {"Qty <> 3", {"banana", "Ärger", "straße"}},
        {"Price >= 1.5", {"Cherry", "date", "straße"}},
        {"Price = 1.5", {"straße"}},
        {"Name LIKE '*ä*'", {"Ärger"}},
        {"Name LIKE 'äRG*'", {"Ärger"}},
        {"Name LIKE '*SS*'", {}},
        {"Name LIKE '*ASSE'", {}},
        {"Name LIKE '*ẞ*'", {}},
        {"Name LIKE '*a*e'", {"date", "straße"}},
        {"Name LIKE '*ß*'", {"straße"}},
    };
    for (const TFilterCase& c : cases) {
        SCOPED_TRACE(c.Text);
        t->SetFilter(QString::fromUtf8(c.Text));
        EXPECT_EQ(Column(t, QStringLiteral("Name")), c.Names);
    }
}

namespace {

class FilterWalkTest : public DbTest {
protected:
    // The rows that pass the filter in force, by Name: with RowByRow each row is tested on its own, as it is when an
    // OnFilterRecord handler looks on; else the stored column is walked.
    static QStringList Passing(TDataSet* DataSet, bool RowByRow)
    {
        // Filtering is switched off while the handler changes and on again after, so the rows are
        // filtered anew the chosen way.
        DataSet->SetFiltered(false);
        DataSet->OnFilterRecord = nullptr;
        if (RowByRow)
            DataSet->OnFilterRecord = [](TDataSet*, bool& Accept) { Accept = true; };
        DataSet->SetFiltered(true);
        return Column(DataSet, QStringLiteral("Name"));
    }
};

}  // namespace

// INF and NAN are no numbers of a filter, written or given as a term: the walk of a number column and the test of
// each row would read them apart.
TEST_F(FilterWalkTest, NanAndInfinityAreNoValuesOfAFilter)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e999 overflows to infinity, so it is refused like the written names.
    for (const char* text : {"Qty = 'nan'", "Qty <> 'NaN'", "Price >= 'inf'", "Price <= '-Infinity'",
                             "Price IN (1.5, 'nan')", "Price = 1e999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(t->SetFilter(QString::fromLatin1(text)), EDatabaseError);
    }
    for (const QVariant& value : {QVariant(nan), QVariant(QStringLiteral("nan")), QVariant(QStringLiteral("inf"))})
        for (const char* field : {"Qty", "Price", "D"}) {
            SCOPED_TRACE(std::string(field) + " " + value.toString().toStdString());
            // A term built directly gets the same check for number and date fields as a parsed
            // text.
            EXPECT_THROW(t->SetFilterTerm(TFilterTerm::Compare(QString::fromLatin1(field), TFilterTerm::fcNe, value),
                                          QString()),
                         EDatabaseError);
        }

    // A field takes no NaN either: none is ever stored.
    ASSERT_TRUE(t->Locate(QStringLiteral("Name"), QStringLiteral("Apple"), {}));
    t->Edit();
    // Setting NaN through the field throws as well.
    EXPECT_THROW(t->FieldByName(QStringLiteral("Price"))->SetAsFloat(nan), Exception);
    t->Cancel();
}

// A LIKE pattern longer than the bound is refused with a message that names it, as a text and as a term.
TEST_F(FilterWalkTest, ALikePatternHasABoundOfItsLength)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    // One character over the bound is refused either way the condition is given.
    const QString pattern = QString(TLikePattern::kMaxLength + 1, u'a');
    EXPECT_THROW(t->SetFilter(QStringLiteral("Name LIKE '%1'").arg(pattern)), EDatabaseError);
    EXPECT_THROW(t->SetFilterTerm(TFilterTerm::Like(QStringLiteral("Name"), pattern), QString()), EDatabaseError);
    t->SetFilterTerm(TFilterTerm::Like(QStringLiteral("Name"), QString(1000000, u'%') + QStringLiteral("an%")),
                     QString());
    // Both ways of reading must agree: only banana contains 'an'.
    EXPECT_EQ(Passing(t, false), QStringList({"banana"}));
    EXPECT_EQ(Passing(t, true), QStringList({"banana"}));
}

// A text compared for equality with a trailing '*' begins with it in the sense its equality has: ignoring case, "ıx"
// equals "IX" and so begins with "I", though the folded characters differ in their number of bytes. Case kept, the
// bytes decide.
TEST_F(FilterWalkTest, ATextBeginsWithWhatItsStartEquals)
{
    // 'ı' and 'ſ' have the upper-case partners 'I' and 'S' in a different number of bytes. The
    // empty name tests a start against nothing.
    Exec({QStringLiteral("DELETE FROM Items"),
          QStringLiteral("INSERT INTO Items (Name) VALUES ('ıx'), ('Ix'), ('ſun'), ('Sun'), ('Ärger'), ('A'), ('')")});
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    struct TCase {
        const char* Text;
        TFilterOptions Options;
        QStringList Names;
    };
    // With case ignored, 'Ab*' misses "A", which is shorter than the start. With case kept, 'I*'
    // and 'ı*' split the two rows, and '*' alone passes every row, the empty one too.
    const std::vector<TCase> cases = {
        {"Name = 'I*'", foCaseInsensitive, {"ıx", "Ix"}},
        {"Name = 'ıX*'", foCaseInsensitive, {"ıx", "Ix"}},
        {"Name = 's*'", foCaseInsensitive, {"ſun", "Sun"}},
        {"Name = 'ä*'", foCaseInsensitive, {"Ärger"}},
        {"Name = 'Ab*'", foCaseInsensitive, {}},
        {"Name <> 'I*'", foCaseInsensitive, {"ſun", "Sun", "Ärger", "A", ""}},
        {"Name = 'I*'", {}, {"Ix"}},
        {"Name = 'ı*'", {}, {"ıx"}},
        {"Name = '*'", {}, {"ıx", "Ix", "ſun", "Sun", "Ärger", "A", ""}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        t->SetFilterOptions(c.Options);
        t->SetFilter(QString::fromUtf8(c.Text));
        // The column walk and the row-by-row test must pass the same rows in the same order.
        EXPECT_EQ(Passing(t, false), c.Names);
        EXPECT_EQ(Passing(t, true), c.Names);
    }
}
