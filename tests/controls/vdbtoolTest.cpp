/*
 * Tests the filter-building, field-kind, tag-expansion and record-walking helpers against a small
 * SQLite table. Each fixture test writes a five-row People table into a temporary directory with
 * RunSQL, then opens a TADOTable over that file through a connection, with both owned by one
 * TComponent. Filter tests build a condition as text and as a TFilterTerm, apply each with
 * SetDataSetFilter and compare the records left visible. Later tests walk, fill and expand from
 * the same open table, moving the current record with GoTo where a case depends on it.
 */
#include "controls/vdbtool.h"
#include "platform/db/FilterTerm.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/db/ADODB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/StdCtrls.h"

#include <QTemporaryDir>
#include "support/SQLiteFiles.h"

#include <gtest/gtest.h>

// A dataset known by its class's name: a client dataset compares its memos by LIKE.
class TClientDataset : public TADOTable {
public:
    using TADOTable::TADOTable;
};

namespace {

class vdbtoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database file lives in Dir, so an invalid temporary directory would leave every
        // later path meaningless; the assertion stops the test there.
        ASSERT_TRUE(Dir.isValid());
        // The seed rows are chosen for later cases: Anna has NULL Notes, and the third row holds
        // tag text in Name and Notes so tag expansion can show that values are not expanded again.
        Exec("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name VARCHAR(30), [First Name] VARCHAR(20),"
             " Qty INTEGER, Active BOOLEAN NOT NULL DEFAULT 0, Notes TEXT, Photo BLOB);"
             "INSERT INTO People (Name, [First Name], Qty, Active, Notes) VALUES"
             " ('Johnson', 'Ann', 5, 1, 'n1'), ('Anna', 'Bo', 3, 0, NULL), ('<<Name>>', 'Cy', 7, 1, '<<Notes>>'),"
             " ('Dora', 'Di', 1, 0, 'x'), ('Eve', 'Ed', 9, 1, 'y');");
        // Conn and T are owned by Owner, so the raw pointers stay valid until the fixture is
        // destroyed and need no delete.
        Conn = new TADOConnection(Owner.get());
        // This points at the same file that Exec wrote, so the table created above is the one
        // opened here.
        Conn->SetConnectionString(QStringLiteral("Data Source=") + Dir.filePath(QStringLiteral("t.db")));
        Conn->SetLoginPrompt(false);
        T = new TADOTable(Owner.get());
        T->SetConnection(Conn);
        T->SetTableName(QStringLiteral("People"));
        // The connection and table name must be set before Open, which loads the rows and creates
        // the fields that F looks up.
        T->Open();
    }

    // RunSQL returns error text, and an empty string means success; an ASSERT inside this helper
    // ends only the helper, not the calling test.
    void Exec(const char* Sql)
    {
        ASSERT_EQ(RunSQL(Dir.filePath(QStringLiteral("t.db")), QString::fromUtf8(Sql)).toStdString(), "");
    }

    TField* F(const char* Name) { return T->FieldByName(QString::fromLatin1(Name)); }
    // Locate matches on Name with no options, and the seed names are unique, so each call lands on
    // exactly one record.
    void GoTo(const char* Name) { ASSERT_TRUE(T->Locate(QStringLiteral("Name"), QString::fromLatin1(Name), 0)); }

    QTemporaryDir Dir;
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>();
    TADOConnection* Conn = nullptr;
    TADOTable* T = nullptr;
};

}  // namespace

TEST_F(vdbtoolTest, FieldConditionsAreValuesNeverExpressionText)
{
    // An empty Expected means the helper must produce no condition at all, and its term must then
    // be empty too.
    struct Case {
        const char* Field;
        const char* Value;
        bool IsNull;
        const char* Operator;
        const char* Expected;
    } cases[] = {
        {"Name", "O'Brien", false, "", "(Name = 'O''Brien')"},
        {"First Name", "Ann", false, "", "([First Name] = 'Ann')"},
        {"Active", "1", false, "", "(Active = true)"},
        {"Active", "TRUE", false, "", "(Active = true)"},
        {"Active", "no", false, "", "(Active = false)"},
        {"Qty", "5", false, ">", "(Qty > 5)"},
        {"Name", "", true, "", "(Name =  NULL )"},
        // A plain blob counts as a memo while the configuration says so.
        {"Photo", "x", false, "", "(Photo = 'x')"},
        // A typed value that is no number must not become part of the filter expression.
        {"Qty", "5) OR (1=1", false, "", ""},
        // Values are compared as they stand: wildcard characters in them are escaped, unless the caller built
        // a LIKE pattern.
        {"Name", "a*", false, "", "(Name = 'a[*]')"},
        {"Name", "50%_[x]'", false, "<>", "(Name <> '50[%][_][[]x]''')"},
        {"Notes", "*", false, ">=", "(Notes >= '[*]')"},
        {"Name", "*a_b*", false, "LIKE", "(Name LIKE '*a_b*')"},
        {"Name", "*a_b*", false, "not like", "(Name not like '*a_b*')"},
    };
    // First pass: only the condition text is compared; the streamed field and value label any
    // failing case.
    for (const Case& c : cases)
        EXPECT_EQ(GetFieldCondition(F(c.Field), QString::fromLatin1(c.Value), c.IsNull, QString::fromLatin1(c.Operator)),
                  QString::fromLatin1(c.Expected))
            << c.Field << " " << c.Value;
    // The term of each condition keeps the same records as its text.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Operator + " " + c.Value);
        const QString Value = QString::fromLatin1(c.Value);
        const QString Op = QString::fromLatin1(c.Operator);
        // Second pass: the term for the same inputs must be empty exactly when the text is empty.
        const TFilterTerm Term = GetFieldConditionTerm(F(c.Field), Value, c.IsNull, Op);
        EXPECT_EQ(Term.IsEmpty(), QString::fromLatin1(c.Expected).isEmpty());
        if (Term.IsEmpty())
            continue;
        // Passing false applies the text without an error dialog; the visible count and names
        // become the reference for the term.
        ASSERT_TRUE(SetDataSetFilter(T, GetFieldCondition(F(c.Field), Value, c.IsNull, Op), false));
        const int ByText = T->RecordCount();
        QStringList Names;
        for (T->First(); !T->Eof(); T->Next())
            Names << F("Name")->AsString();
        // The term is applied with "shown" as its display text, and the dataset reports that text
        // as its Filter rather than the term's own expression.
        ASSERT_TRUE(SetDataSetFilter(T, Term, QStringLiteral("shown"), false));
        EXPECT_EQ(T->RecordCount(), ByText);
        QStringList ByTerm;
        for (T->First(); !T->Eof(); T->Next())
            ByTerm << F("Name")->AsString();
        EXPECT_EQ(ByTerm, Names);
        EXPECT_EQ(T->Filter(), QStringLiteral("shown"));
    }
    // An empty term with empty text turns filtering off altogether.
    ASSERT_TRUE(SetDataSetFilter(T, TFilterTerm(), QString(), false));
    EXPECT_FALSE(T->Filtered());

    // Once the table is closed the same call yields an empty condition.
    T->Close();
    EXPECT_EQ(GetFieldCondition(T->FindField(QStringLiteral("Name")), QStringLiteral("x"), false, QString()), QString());
}

// A client dataset's memo is compared by LIKE, yet a value still finds itself only: the term the dataset evaluates as
// well as the text it shows.
TEST_F(vdbtoolTest, AClientDatasetsMemoValueFindsItselfOnly)
{
    // Gus's 'n2' and Johnson's 'n1' would also match 'n*' if the star stayed a wildcard, so only
    // Fay proves the value is taken literally.
    Exec("INSERT INTO People (Name, Qty, Notes) VALUES ('Fay', 2, 'n*'), ('Gus', 4, 'n2');");
    // The subclass exists only for its class name, which is what switches memo comparison to LIKE;
    // the table is owned by Owner.
    auto* Client = new TClientDataset(Owner.get());
    Client->SetConnection(Conn);
    Client->SetTableName(QStringLiteral("People"));
    Client->Open();
    TField* Notes = Client->FieldByName(QStringLiteral("Notes"));
    const auto Names = [&] {
        QStringList L;
        for (Client->First(); !Client->Eof(); Client->Next())
            L << Client->FieldByName(QStringLiteral("Name"))->AsString();
        return L;
    };
    // The star is bracketed, so LIKE 'n[*]' matches the two characters n* and nothing else.
    EXPECT_EQ(GetFieldCondition(Notes, QStringLiteral("n*"), false, QString()), QStringLiteral("(Notes LIKE 'n[*]')"));
    ASSERT_TRUE(SetDataSetFilter(Client, GetFieldConditionTerm(Notes, QStringLiteral("n*"), false, QString()),
                                 QString(), false));
    EXPECT_EQ(Names(), QStringList({"Fay"}));
    ASSERT_TRUE(SetDataSetFilter(Client, GetFieldCondition(Notes, QStringLiteral("n*"), false, QString()), false));
    EXPECT_EQ(Names(), QStringList({"Fay"}));
    // A null memo becomes IS NULL, not = NULL.
    EXPECT_EQ(GetFieldCondition(Notes, QString(), true, QString()), QStringLiteral("(Notes IS  NULL )"));
}

TEST_F(vdbtoolTest, TypedWildcardCharactersFilterAsThemselves)
{
    // Rows pair literal wildcards with rows they would match unescaped: 'AB1' fits A_1 when
    // underscore is a wildcard, and '1000' fits *0%* when percent is one.
    Exec("CREATE TABLE Codes (Id INTEGER PRIMARY KEY, Code VARCHAR(20));"
         "INSERT INTO Codes (Code) VALUES ('A_1'), ('AB1'), ('A*1'), ('A%1'), ('100%'), ('1000'), ('[A]'), ('A');");
    auto* codes = new TADOTable(Owner.get());
    codes->SetConnection(Conn);
    codes->SetTableName(QStringLiteral("Codes"));
    codes->Open();
    TField* code = codes->FieldByName(QStringLiteral("Code"));
    const struct {
        const char* Typed;
        QStringList Contains;  // rows whose code holds the typed text
        QStringList Equals;    // rows whose code is the typed text
    } cases[] = {
        {"_", {"A_1"}, {}},
        {"*", {"A*1"}, {}},
        {"%", {"A%1", "100%"}, {}},
        {"A*", {"A*1"}, {}},
        {"0%", {"100%"}, {}},
        {"[A]", {"[A]"}, {"[A]"}},
        {"A_1", {"A_1"}, {"A_1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        const QString typed = QString::fromLatin1(c.Typed);
        // Only the wrapping stars are wildcards, because the typed text is escaped before they are
        // added; this gives a contains search.
        const QString pattern = u'*' + EscapeFilterWildCards(typed) + u'*';
        ASSERT_TRUE(SetDataSetFilter(codes, GetFieldCondition(code, pattern, false, QStringLiteral("LIKE")), false));
        QStringList shown;
        for (codes->First(); !codes->Eof(); codes->Next())
            shown << code->AsString();
        EXPECT_EQ(shown, c.Contains);
        // With no operator the typed text is compared for equality, so only exact codes remain.
        ASSERT_TRUE(SetDataSetFilter(codes, GetFieldCondition(code, typed, false, QString()), false));
        shown.clear();
        for (codes->First(); !codes->Eof(); codes->Next())
            shown << code->AsString();
        EXPECT_EQ(shown, c.Equals);
    }
}

TEST_F(vdbtoolTest, NumbersTypedWithTheLocaleSeparatorBecomeFilterNumbers)
{
    // FormatSettings is global, so it is saved and restored and other tests still see the original
    // separator; EXPECT failures do not return early.
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    // With a comma separator, "1,5" is read as one and a half and written back with a period,
    // since filter text always uses a period.
    EXPECT_EQ(GetFieldCondition(F("Qty"), QStringLiteral("1,5"), false, QStringLiteral(">")), QStringLiteral("(Qty > 1.5)"));
    EXPECT_EQ(FloatToFilterStr(1.5), QStringLiteral("1.5"));
    FormatSettings = saved;
}

// No fixture is used here: these helpers only build text.
TEST(vdbtool, QuoteFieldNameAndConditionTexts)
{
    const struct {
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"Order_Date", "[Order_Date]"}, {"First Name", "[First Name]"}, {"SELECT", "[SELECT]"},
        {"select", "[select]"},         {"Amount", "Amount"},           {"Qty-2", "[Qty-2]"},
    };
    // Underscore, space, hyphen and reserved words in either case cause bracketing, while a plain
    // name like Amount stays bare.
    for (const auto& c : cases)
        EXPECT_EQ(QuoteFieldName(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Expected)) << c.Name;
    // An empty quote argument leaves the bounds unquoted, as numbers.
    EXPECT_EQ(MakeRangeCondition(QStringLiteral("Qty"), QStringLiteral("1"), QStringLiteral("5"), QString()),
              QStringLiteral("(Qty>=1) AND (Qty<=5)"));
    // The quote argument wraps the value, and the LIKE pattern passes through unescaped.
    EXPECT_EQ(MakeCondition(QStringLiteral("A"), QStringLiteral("LIKE"), QStringLiteral("x*"), QStringLiteral("'")),
              QStringLiteral("(A LIKE 'x*')"));
}

TEST_F(vdbtoolTest, BooleanTexts)
{
    auto* active = dynamic_cast<TBooleanField*>(F("Active"));
    ASSERT_NE(active, nullptr);
    // Without display values the text is True.
    EXPECT_EQ(GetBooleanFieldText(active, true), QStringLiteral("True"));
    // DisplayValues holds "true;false" texts, and the true text is then matched without regard to
    // case.
    active->SetDisplayValues(QStringLiteral("Yes;No"));
    EXPECT_EQ(GetBooleanFieldText(active, true), QStringLiteral("Yes"));
    EXPECT_EQ(GetBooleanFieldText(active, false), QStringLiteral("No"));
    EXPECT_TRUE(IsBooleanTrueText(active, QStringLiteral("yes")));
    // With only one display value, the false text comes out empty.
    active->SetDisplayValues(QStringLiteral("Yes"));
    EXPECT_EQ(GetBooleanFieldText(active, false), QString());
    // A field that is not boolean, given empty text, counts as true.
    EXPECT_TRUE(IsBooleanTrueText(F("Name"), QString()));
}

TEST_F(vdbtoolTest, FieldKinds)
{
    EXPECT_TRUE(IsSimpleField(F("Name")));
    EXPECT_TRUE(IsMemoField(F("Notes")));
    EXPECT_FALSE(IsSimpleField(F("Notes")));
    EXPECT_FALSE(IsMemoField(F("Qty")));
    EXPECT_TRUE(IsQuotedTypeField(F("Name")));
    EXPECT_FALSE(IsQuotedTypeField(F("Qty")));
    EXPECT_FALSE(IsSimpleField(nullptr));
    // GetComponentDataSet returns a dataset itself, follows a data source to its dataset, and
    // gives null for any other component.
    EXPECT_EQ(GetComponentDataSet(T), T);
    TDataSource src(Owner.get());
    src.SetDataSet(T);
    EXPECT_EQ(GetComponentDataSet(&src), T);
    EXPECT_EQ(GetComponentDataSet(Owner.get()), nullptr);
    // Editing state is read through the data source, so it follows T; Cancel returns T to
    // browsing.
    EXPECT_FALSE(IsDataSetEditing(&src));
    T->Edit();
    EXPECT_TRUE(IsDataSetEditing(&src));
    T->Cancel();
}

TEST_F(vdbtoolTest, ExpandFieldTags)
{
    struct Case {
        const char* Record;
        const char* Template;
        bool Keep;
        const char* Expected;
    } cases[] = {
        {"Johnson", "Name: <<Name:T5>>|", false, "Name: Johns|"},
        {"Anna", "<<Name:R10>>", false, "      Anna"},
        {"Anna", "<<Name:C8>>", false, "  Anna  "},
        {"Anna", "<<name:l6>>|", false, "Anna  |"},
        {"Johnson", "<<Missing>>", false, "?Missing?"},
        {"Johnson", "<<Missing>>", true, "<<Missing>>"},
        {"Johnson", "<<#65>>", false, "A"},
        {"Johnson", "a<<#CRLF>>b", false, "a\r\nb"},
        {"Johnson", "<<#StrPart(Name,2,3)>>", false, "ohn"},
        {"Johnson", "<<#StrPart(Name,h,3)>>", false, "hns"},
        {"Johnson", "<<#99999999>>", false, "?#99999999?"},
        {"Johnson", "<<#what>>", false, "?#what?"},
        // A value holding a tag is text: it neither loops nor expands.
        {"<<Name>>", "[<<Name>>] <<Notes>>", false, "[<<Name>>] <<Notes>>"},
        // An empty tag stays, and later tags are still expanded.
        {"Anna", "<<>> <<Name>>", false, "<<>> Anna"},
    };
    for (const Case& c : cases) {
        // Each case sets its record first, since the values come from the current record.
        GoTo(c.Record);
        EXPECT_EQ(ExpandFieldTags(QString::fromLatin1(c.Template), T, QStringLiteral("<<"), QStringLiteral(">>"),
                                  QString(), c.Keep),
                  QString::fromLatin1(c.Expected))
            << c.Template;
    }
    // Anna's Notes are NULL, so the fifth argument "-" is used in their place.
    GoTo("Anna");
    EXPECT_EQ(ExpandFieldTags(QStringLiteral("<<Notes>>"), T, QStringLiteral("<<"), QStringLiteral(">>"),
                              QStringLiteral("-"), false),
              QStringLiteral("-"));
    // With no dataset the result is empty, even for text that has no tags.
    EXPECT_EQ(ExpandFieldTags(QStringLiteral("x"), nullptr, QStringLiteral("<<"), QStringLiteral(">>"), QString(), false),
              QString());
}

TEST_F(vdbtoolTest, SetDataSetFilterKeepsTheRecordAndRejectsBadText)
{
    // The scripted service records dialogs instead of showing them, so Shown() lists each error
    // message.
    TScriptedDialogService dialogs;
    GoTo("Dora");
    // Dora has Qty 1 and Anna Qty 3, so two records remain and Dora stays current.
    EXPECT_TRUE(SetDataSetFilter(T, QStringLiteral("Qty < 4"), false));
    EXPECT_TRUE(T->Filtered());
    EXPECT_EQ(T->RecordCount(), 2);
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Dora"));

    // Passing false means invalid text shows no dialog; the previous filter, the record and the
    // enabled controls all stay.
    EXPECT_FALSE(SetDataSetFilter(T, QStringLiteral("Qty <"), false));
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(T->Filter(), QStringLiteral("Qty < 4"));
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Dora"));
    EXPECT_FALSE(T->ControlsDisabled());

    // Passing true reports the same kind of failure in one error dialog captioned Filter.
    EXPECT_FALSE(SetDataSetFilter(T, QStringLiteral("((("), true));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Caption, QStringLiteral("Filter"));
    EXPECT_EQ(dialogs.Shown()[0].DlgType, mtError);
    EXPECT_TRUE(dialogs.Shown()[0].Text.startsWith(QStringLiteral("Error in expression.\r\nError description:\r")));

    // A filter that hides the current record moves to the first one.
    EXPECT_TRUE(SetDataSetFilter(T, QStringLiteral("Qty > 4"), false));
    // Dora's Qty of 1 is hidden, so the cursor moves to Johnson, the first row with Qty 5.
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Johnson"));

    // Text that is only whitespace clears the filter, so all five rows are back.
    EXPECT_TRUE(SetDataSetFilter(T, QStringLiteral("   "), false));
    EXPECT_FALSE(T->Filtered());
    EXPECT_EQ(T->RecordCount(), 5);
}

TEST_F(vdbtoolTest, ScanDataSetRecords)
{
    int calls = 0;
    bool scrolled = false;
    T->AfterScroll = [&](TDataSet*) { scrolled = true; };
    GoTo("Anna");
    // The flag is reset after GoTo so that only scrolls during the walk count.
    scrolled = false;
    EXPECT_FALSE(ScanDataSetRecords(
        T, true, true,
        [&](TDataSet*, int N, bool& Abort) {
            ++calls;
            // Setting Abort on the third call stops the walk, and the call returns false because
            // it was aborted.
            Abort = N == 3;
        },
        true));
    EXPECT_EQ(calls, 3);
    // During the walk no AfterScroll fires; the handler is back afterwards, the cursor is on Anna
    // again and controls are enabled.
    EXPECT_FALSE(scrolled);
    EXPECT_TRUE(T->AfterScroll != nullptr);
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Anna"));
    EXPECT_FALSE(T->ControlsDisabled());

    // A failing callback passes its exception after the handlers and controls are back.
    EXPECT_THROW(ScanDataSetRecords(
                     T, true, true, [](TDataSet*, int, bool&) { throw Exception(QStringLiteral("boom")); }, true),
                 Exception);
    EXPECT_TRUE(T->AfterScroll != nullptr);
    EXPECT_FALSE(T->ControlsDisabled());

    // When the filter hides every row, the callback is never called and the walk returns true.
    T->SetFilter(QStringLiteral("Qty > 100"));
    T->SetFiltered(true);
    calls = 0;
    EXPECT_TRUE(ScanDataSetRecords(T, true, true, [&](TDataSet*, int, bool&) { ++calls; }, true));
    EXPECT_EQ(calls, 0);
}

// The walk reads each record where it is; only a walk that keeps no position ends where it stopped.
TEST_F(vdbtoolTest, ScanDataSetRecordsReadsInPlace)
{
    GoTo("Anna");
    const int Start = T->RecNo();
    int moves = 0;
    T->AfterScroll = [&](TDataSet*) { ++moves; };
    QList<int> RecNos;
    QStringList Names;
    // Even with false for both flags and true last, the walk starts at record 1, fires no scroll
    // events and ends back on Start.
    ScanDataSetRecords(
        T, false, false,
        [&](TDataSet* D, int N, bool& Abort) {
            RecNos << D->RecNo();
            Names << F("Name")->AsString();
            Abort = N == 2;
        },
        true);
    EXPECT_EQ(RecNos, QList<int>({1, 2}));
    EXPECT_EQ(T->RecNo(), Start);
    EXPECT_EQ(moves, 0);
    // With false last, the cursor stays on record 2, where the abort happened, and it matches the
    // last name read.
    EXPECT_FALSE(ScanDataSetRecords(T, true, true, [](TDataSet*, int N, bool& Abort) { Abort = N == 2; }, false));
    EXPECT_EQ(T->RecNo(), 2);
    EXPECT_EQ(F("Name")->AsString(), Names.last());
    // A null callback walks every record and leaves the table at Eof.
    EXPECT_TRUE(ScanDataSetRecords(T, true, true, nullptr, false));
    EXPECT_TRUE(T->Eof());
}

TEST_F(vdbtoolTest, FillStringsAndFieldNameLists)
{
    TStringList list;
    // Each Name goes into the list with its Qty in Objects as an integer, so Johnson carries 5.
    EXPECT_EQ(FillStringsFromDataSet(F("Name"), F("Qty"), &list), 5);
    EXPECT_EQ(list.Strings(0), QStringLiteral("Johnson"));
    EXPECT_EQ(reinterpret_cast<intptr_t>(list.Objects(0)), 5);

    F("Qty")->SetVisible(false);
    F("First Name")->SetDisplayLabel(QStringLiteral("Given name"));
    // These options leave out the hidden Qty and the memo and blob fields, and names are used
    // instead of display labels, giving 4 entries.
    EXPECT_EQ(FillFieldNameList(T, &list, MakeFieldListOptions(false, true, true, false, false, false, false)), 4);
    EXPECT_EQ(list.Text(), QStringLiteral("Id\r\nName\r\nFirst Name\r\nActive\r\n"));
    // These options list only the memo and blob fields.
    FillFieldNameList(T, &list, MakeFieldListOptions(true, false, false, true, false, false, false));
    EXPECT_EQ(list.Text(), QStringLiteral("Notes\r\nPhoto\r\n"));
    // floAllTypes | floCaptions lists all 7 fields, including the hidden Qty, and uses labels such
    // as Given name.
    FillFieldNameList(T, &list, floCaptions | floAllTypes);
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(list.Strings(2), QStringLiteral("Given name"));
    // A component without a dataset yields an empty list and 0.
    EXPECT_EQ(FillFieldNameList(Owner.get(), &list, floAllTypes), 0);
}
