/*
 * Drives the template expander through table-driven gtest cases: a fixture builds three in-memory
 * tables, and each case expands a template against them and compares the resulting text or error
 * message. The fixture's Run rewinds every open table to its first record, then calls Expand with
 * A, B and C in that order, so each template sees the datasets under those letters by position.
 * ExpectCases passes a list of template/expected pairs through a caller-given expander and names
 * the template in each failure. Tests that change report settings, handlers or field formats put
 * some of them back at the end, and SetClock pins the clock for date functions until it is given
 * an empty function.
 */
#include "RTFReport2TestSupport.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/DialogService.h"


namespace {

// Column list for the Items table; the order here is the order of the values in each row below, so
// in the first row 2.0 is Price and true is Flag.
const QString Columns = QStringLiteral(
    "N INTEGER, Name VARCHAR(20), Qty INTEGER, Price DOUBLE, Flag BOOLEAN, Memo TEXT, D DATE, Path VARCHAR(40)");

// Fixture with three tables: A has four varied rows, B has columns but no rows, and C has two rows
// for each value of G. Tests reach the report through the base fixture's Report member.
class RTFReport2 : public TReportFixture {
protected:
    // The base setup runs first, then FormatSettings is set to the invariant ones. Expected
    // strings such as "2.00" and "31.01.2024" are written against those settings.
    void SetUp() override
    {
        TReportFixture::SetUp();
        FormatSettings = TFormatSettings::Invariant();
        // Row values are picked for the cases. Smith's memo holds a CR LF, jones is lower case so
        // = and == can differ, and jones's memo is null. Qty 5/15/7/20 times Price 2/5/3/0.5 gives
        // totals 10, 75, 21 and 10, which sum to 116.
        A = MakeTable(QStringLiteral("Items"), Columns,
                      {{1, "Smith", 5, 2.0, true, "first\r\nline", QDate(2024, 1, 31), "C:\\data"},
                       {2, "jones", 15, 5.0, false, QVariant(), QDate(2024, 2, 14), "x"},
                       {3, "Brown", 7, 3.0, false, "m", QDate(2024, 3, 1), "y"},
                       {4, "Adams", 20, 0.5, true, "m", QDate(2024, 4, 2), "z"}});
        // Used for the cases where a scan has no records.
        B = MakeTable(QStringLiteral("Empty"), QStringLiteral("N INTEGER, X DOUBLE"), {});
        // C.V is 4 and 1 under G=1 and 7 and 9 under G=2. A scan filtered on G = A.N therefore
        // gives min 1 and max 4 for A's first record, and 7 and 9 for its second.
        C = MakeTable(QStringLiteral("Detail"), QStringLiteral("G INTEGER, V DOUBLE"),
                      {{1, 4.0}, {1, 1.0}, {2, 7.0}, {2, 9.0}});
    }

    // Each run starts with every open dataset on its first record.
    QString Run(const QString& Template)
    {
        // Each TADOTable* is cast so the initializer list has one element type. Only active tables
        // are rewound, because one test closes B.
        for (TDataSet* D : {static_cast<TDataSet*>(A), static_cast<TDataSet*>(B), static_cast<TDataSet*>(C)}) {
            if (D->Active())
                D->First();
        }
        // Position in this list decides the letter, so the first table is A.
        return Expand(Template, {A, B, C});
    }

    // Set once in SetUp from MakeTable; some tests edit A's first record in place with Edit and
    // Post.
    TADOTable* A = nullptr;
    TADOTable* B = nullptr;
    TADOTable* C = nullptr;
};

// One template and the exact text expected from it. Both are UTF-8 literals: the template goes
// through fromUtf8 and the expected text is compared as std::string.
struct TCase {
    const char* Template;
    const char* Expected;
};

// Each case goes through the given Run, which for every caller here is the fixture's Run, so
// datasets are rewound per case. Comparing std::string prints both texts on a mismatch, and the
// template is streamed as the failure note. Test is not used.
void ExpectCases(RTFReport2& Test, const std::vector<TCase>& Cases, const std::function<QString(const QString&)>& Run)
{
    Q_UNUSED(Test);
    for (const TCase& C : Cases)
        EXPECT_EQ(Run(QString::fromUtf8(C.Template)).toStdString(), C.Expected) << C.Template;
}

} // namespace

// Each case scans A's four rows with one option changed. skipif drops the rows with Qty 15 and 20,
// and while stops at row 2, the first with Qty not below 10. minrows(6) pads two empty entries
// after the four rows, and nofirst starts from record 3, reached by the two next tags.
TEST_F(RTFReport2, ScansWithTheirOptions)
{
    // B still yields minrows blank entries, and its header and footer print unless noifempty is
    // given. In the scanentry case, A.N reads 1 in the header and the A.@ condition holds in the
    // footer. The inner C scan restarts for each outer record. scan() without a dataset repeats
    // its body maxrows times, and a CR LF right after a tag is dropped.
    ExpectCases(*this,
                {
                    {R"(\\scan(A);sep(, )\\\\A.N\\\\endscan(A)\\)", "1, 2, 3, 4"},
                    {R"(\\scan(A);skipif(A.Qty > 10);sep(,)\\\\A.N\\\\endscan(A)\\)", "1,3"},
                    {R"(\\scan(A);while(A.Qty < 10)\\\\A.N\\\\endscan(A)\\)", "1"},
                    {R"(\\scan(A);maxrows(2);sep(,)\\\\A.N\\\\endscan(A)\\)", "1,2"},
                    {R"(\\scan(A);newpar;newline\\\\A.N\\\\endscan(A)\\)", "1\r\n2\r\n3\r\n4"},
                    {R"(\\scan(A);newpage\\\\A.N\\\\endscan(A)\\)", "1\f\r2\f\r3\f\r4"},
                    {R"(\\scan(A);minrows(6);sep(,)\\\\A.N\\\\endscan(A)\\)", "1,2,3,4,,"},
                    {R"(\\scan(A);sep(; )\\\\A.N\\\\endscan(A)\\)", "1; 2; 3; 4"},
                    {R"(\\next(A)\\\\next(A)\\\\scan(A);nofirst;sep(,)\\\\A.N\\\\endscan(A)\\)", "3,4"},
                    {R"(\\scan(B);minrows(2);sep(,)\\[\\B.N\\]\\endscan(B)\\)", "[][]"},
                    {R"(\\scan(B);noifempty\\H\\scanentry(B)\\x\\scanfooter(B)\\F\\endscan(B)\\)", ""},
                    {R"(\\scan(B)\\H\\scanentry(B)\\x\\scanfooter(B)\\F\\endscan(B)\\)", "HF"},
                    {R"(\\scan(A)\\H\\A.N\\\\scanentry(A)\\b\\A.N\\\\scanfooter(A)\\F\\iif(A.@)\\eof\\endiif\\\\endscan(A)\\)",
                     "H1b1b2b3b4Feof"},
                    {R"(\\scan(A);maxrows(2)\\<\\A.N\\:\\scan(C);sep(,)\\\\C.V\\\\endscan(C)\\>\\endscan(A)\\)",
                     "<1:4,1,7,9><2:4,1,7,9>"},
                    {R"(\\scan();maxrows(3)\\x\\endscan()\\)", "xxx"},
                    {"\\\\scan(A);sep(,)\\\\\r\n\\\\A.N\\\\\\\\endscan(A)\\\\\r\nend", "1,2,3,4end"},
                },
                [this](const QString& T) { return Run(T); });
}

// After a full scan, A.N prints empty until first moves A back. On the last record A.# is 4, and
// prev then gives A.N = 3.
TEST_F(RTFReport2, ScanSlotsRunOffAndComeBack)
{
    EXPECT_EQ(Run(R"(\\scan(A)\\\\endscan(A)\\[\\A.N\\]\\first(A)\\[\\A.N\\]\\last(A)\\\\A.#\\\\prev(A)\\\\A.N\\)"),
              QStringLiteral("[][1]43"));
    // The bookmark is taken on record 2, so returning to it after last prints 2.
    EXPECT_EQ(Run(R"(\\next(A)\\\\getbookmark(A)\\\\last(A)\\\\gotobookmark(A)\\\\A.N\\)"), QStringLiteral("2"));
}

// if is decided once, so inside a scan every record gets the branch chosen on record 1; iif is
// decided again on each record.
TEST_F(RTFReport2, ConditionsAreDecidedOnceOrPerRecord)
{
    ExpectCases(*this,
                {
                    {R"(\\scan(A)\\\\if(A.N = 1)\\one\\elseif\\other\\endif\\\\endscan(A)\\)", "oneoneoneone"},
                    {R"(\\scan(A)\\\\iif(A.N = 1)\\one\\elseiif\\other\\endiif\\\\endscan(A)\\)", "oneotherotherother"},
                    {R"(\\if("TRUE")\\a\\if("FALSE")\\b\\elseif\\c\\endif\\d\\elseif\\e\\endif\\)", "acd"},
                    {R"(\\iif("FALSE")\\a\\elseiif\\b\\iif("TRUE")\\c\\elseiif\\d\\endiif\\\\endiif\\)", "bc"},
                    {"\\\\if(\"TRUE\")\\\\\r\nyes\\\\endif\\\\", "\r\nyes"},
                },
                [this](const QString& T) { return Run(T); });
    // With ExtractEOLAfterIf on, the CR LF right after the if tag is dropped, where the last case
    // above kept it.
    Report->SetExtractEOLAfterIf(true);
    EXPECT_EQ(Run(QStringLiteral("\\\\if(\"TRUE\")\\\\\r\nyes\\\\endif\\\\")), QStringLiteral("yes"));
}

// = compares text without case (smith matches Smith), while == is case-sensitive, and keywords are
// read in any case. Some mixed rows do not follow the usual and-before-or rule. "FALSE" and "TRUE"
// or "TRUE" is false, and not A.Flag and "FALSE" is true because not turns the rest of its chain.
TEST_F(RTFReport2, ConditionTable)
{
    SetClock([] { return 45322.5; }); // 2024-01-31 12:00
    // Each condition is wrapped in an iif that prints T or F, so each row checks one boolean on
    // A's first record.
    const struct {
        const char* Condition;
        bool Expected;
    } Cases[] = {
        {R"(A.Name = "smith")", true},
        {R"(A.Name == "smith")", false},
        {R"(A.Name == "Smith")", true},
        {"A.Qty > 10", false},
        {"A.Qty > 4", true},
        {"A.Qty*2 = 10", true},
        {"A.Qty >= 5 and A.Price < 3", true},
        {"A.Qty >= 5 AND A.Price > 3", false},
        {"A.Qty > 10 Or A.Flag", true},
        {"A.Qty > 10 or not A.Flag", false},
        {"A.Qty > 10 or not B.0 or A.Flag", false},
        {"A.Qty > 10 or not A.Qty > 10 and (A.Qty = 5)", true},
        {R"(A.Name <> "Jones")", true},
        {R"(A.Name > "jones")", true},
        {R"("FALSE" and "TRUE" or "TRUE")", false},
        {R"(not A.Flag and "FALSE")", true},
        {"(A.Flag) and (not B.0)", false},
        {"B.0", true},
        {"A.0", false},
        {"A.Flag", true},
        {R"(A.Name = "a=b")", false},
        {"#20240131# = Today[]", true},
        {"#20240130# < Today[]", true},
        {"strlen[A.Name] = 5", true},
    };
    for (const auto& C : Cases) {
        const QString T = QStringLiteral("\\\\iif(") + QString::fromUtf8(C.Condition) + QStringLiteral(")\\\\T\\\\elseiif\\\\F\\\\endiif\\\\");
        // The condition is the failure note, so a failing row names itself.
        EXPECT_EQ(Run(T), C.Expected ? QStringLiteral("T") : QStringLiteral("F")) << C.Condition;
    }
    // Clears the pinned clock so the fixed time does not outlive this test.
    SetClock({});
}

// The format after a colon decides how a value prints. :<8 pads on the right to width 8, :>8 pads
// on the left, and :<3 also cuts Smith to Smi. Yes;No picks by Flag, :|* doubles the backslash in
// C:\data, and :label prints the field name.
TEST_F(RTFReport2, ValueFormatsAndAlignment)
{
    // With FieldNotFoundValue empty, a missing field prints the long ?X?...? text seen for C.X.
    Report->SetFieldNotFoundValue(QString());
    // After two next tags A.# is 3. D.X names a letter with no dataset. Unknown tags and the
    // #FF0000 tag are copied back with their delimiters.
    ExpectCases(*this,
                {
                    {R"(\\A.Price:0.00\\)", "2.00"},
                    {R"([\\A.Price:<8:0.00\\])", "[2.00    ]"},
                    {R"([\\A.Price:>8:0.00\\])", "[    2.00]"},
                    {R"([\\A.Name:<3\\])", "[Smi]"},
                    {R"(\\A.Qty:000\\)", "005"},
                    {R"(\\A.Flag:Yes;No\\ \\next(A)\\\\A.Flag:Yes;No\\)", "Yes No"},
                    {R"(\\A.D:dd.mm.yyyy\\)", "31.01.2024"},
                    {R"(\\A.Path:|*\\)", "C:\\\\data"},
                    {R"(\\A.Path\\)", "C:\\data"},
                    {R"(\\A.Name:label\\)", "Name"},
                    {R"(\\next(A)\\[\\A.Memo\\])", "[]"},
                    {R"(\\A.Memo\\)", "first\r\nline"},
                    {R"(\\next(A)\\\\next(A)\\\\A.#\\ \\A.##\\ \\A.#0\\)", "3 4 3"},
                    {R"(\\C.X\\)", "?X?Detail: Field \"X\" not found?"},
                    {R"(\\D.X\\)", "unknown dataset"},
                    {R"(\\#FF0000\\)", "\\\\#FF0000\\\\"},
                    {R"(\\Unknown\\ x)", "\\\\Unknown\\\\ x"},
                },
                [this](const QString& T) { return Run(T); });
    // Once set, this text replaces the whole not-found message.
    Report->SetFieldNotFoundValue(QStringLiteral("n/a"));
    EXPECT_EQ(Run(R"(\\A.Missing\\)"), QStringLiteral("n/a"));
    // Run skips rewinding B once it is closed, and the tag then reports a closed dataset.
    B->Close();
    EXPECT_EQ(Run(R"(\\B.N\\)"), QStringLiteral("closed dataset"));
}

// Nulls in both columns print nothing whether or not the tag has a format, while a value such as
// -2.005 with 0.00 prints -2.00.
TEST_F(RTFReport2, EmptyNumbersShowNothingWithOrWithoutAFormat)
{
    TADOTable* N = MakeTable(QStringLiteral("Numbers"), QStringLiteral("Q INTEGER, P DOUBLE"),
                             {{QVariant(), QVariant()}, {3, 1.5}, {QVariant(), -2.005}, {-4, QVariant()}});
    // The new table is the only dataset passed, so the template reaches it as A.
    EXPECT_EQ(Expand(R"(\\scan(A);sep(,)\\[\\A.Q\\|\\A.P\\|\\A.Q:0.0\\|\\A.P:0.00\\]\\endscan(A)\\)", {N}),
              QStringLiteral("[|||],[3|1.5|3.0|1.50],[|-2.005||-2.00],[-4||-4.0|]"));
}

// A field tag is looked up on its first record and written more directly on the next ones: every record must
// still show what the field's formats, the defaults and the handlers say at that moment.
TEST_F(RTFReport2, FieldValuesFollowFormatsAndHandlersOnEveryRecord)
{
    // Both columns are numeric, which makes SetDisplayFormat available further down.
    auto* Qty = static_cast<TNumericField*>(A->FieldByName(QStringLiteral("Qty")));
    auto* Price = static_cast<TNumericField*>(A->FieldByName(QStringLiteral("Price")));
    const auto Scan = [this](const char* Tags) {
        return Run(QStringLiteral("\\\\scan(A);sep(,)\\\\") + QString::fromUtf8(Tags) + QStringLiteral("\\\\endscan(A)\\\\"));
    };
    // With no formats, a double 2.0 prints as 2 and 0.5 prints as 0.5.
    EXPECT_EQ(Scan(R"(\\A.Qty\\/\\A.Price\\/\\A.Name\\)"), QStringLiteral("5/2/Smith,15/5/jones,7/3/Brown,20/0.5/Adams"));
    // The info line applies DefaultNumericFormat to the integer Qty as well.
    EXPECT_EQ(Run(R"(\\info(DefaultNumericFormat=0.0)\\\\scan(A);sep(,)\\\\A.Qty\\\\endscan(A)\\)"),
              QStringLiteral("5.0,15.0,7.0,20.0"));
    // The info line left the setting on Report, as the DefaultCalcFormat check in a later test
    // also shows, so it is cleared here.
    Report->SetDefaultNumericFormat(QString());
    Qty->SetDisplayFormat(QStringLiteral("000"));
    Price->SetDisplayFormat(QStringLiteral("0.00"));
    // A field's display format applies when the tag has none. A tag format such as :0.0 overrides
    // it, and :label ignores both.
    EXPECT_EQ(Scan(R"(\\A.Qty\\/\\A.Price\\/\\A.Qty:0.0\\/\\A.Qty:label\\)"),
              QStringLiteral("005/2.00/5.0/Qty,015/5.00/15.0/Qty,007/3.00/7.0/Qty,020/0.50/20.0/Qty"));
    // A handler that changes a format or the text while the scan runs is heard from the next value on.
    Qty->SetDisplayFormat(QString());
    // OnUserCalc answers the switch tag, which comes after A.Qty in each record. Record 1's Qty
    // prints 5 before the handler sets #.0, and every later Qty prints 15.0 and so on. Clearing
    // Text with Replace set makes the switch print nothing.
    Report->OnUserCalc = [Qty](TObject*, QString& Text, bool& Replace) {
        Qty->SetDisplayFormat(QStringLiteral("#.0"));
        Text.clear();
        Replace = true;
    };
    // Upper-cases Name each time its text is read, on every record.
    A->FieldByName(QStringLiteral("Name"))->OnGetText = [](TField* Sender, QString& Text, bool) {
        Text = Sender->AsString().toUpper();
    };
    EXPECT_EQ(Scan(R"(\\A.Qty\\\\switch\\ \\A.Name\\)"), QStringLiteral("5 SMITH,15.0 JONES,7.0 BROWN,20.0 ADAMS"));
    // Handlers and formats go back to empty so they do not reach later checks.
    Report->OnUserCalc = nullptr;
    A->FieldByName(QStringLiteral("Name"))->OnGetText = nullptr;
    Qty->SetDisplayFormat(QString());
    Price->SetDisplayFormat(QString());
}

TEST_F(RTFReport2, DefaultFormatsAndInfoLines)
{
    // Two info lines set report defaults and Custom is stored as well, giving three ExtendedInfo
    // entries; 1/3 with 0.00 prints 0.33.
    EXPECT_EQ(Run(R"(\\info(DefaultDateFormat=yyyy-mm-dd)\\\\info(DefaultCalcFormat=0.00)\\\\info(Custom=1)\\\\A.D\\ \\=1/3\\)"),
              QStringLiteral("2024-01-31 0.33"));
    EXPECT_EQ(Report->ExtendedInfo()->Count(), 3);
    EXPECT_EQ(Report->DefaultCalcFormat(), QStringLiteral("0.00"));
    // yes leaves 1.5E+10 as plain text, while 1 turns it into the RTF superscript form.
    EXPECT_EQ(Run(R"(\\info(ConvertScientificFormat=yes)\\\\=15000000000:0.0E+00\\)"), QStringLiteral("1.5E+10"));
    EXPECT_EQ(Run(R"(\\info(ConvertScientificFormat=1)\\\\=15000000000:0.0E+00\\)"),
              QStringLiteral("1.5 x 10\\super 10\\nosupersub "));
    // This run has no info line yet still converts, coming after the run that set the option to 1.
    EXPECT_EQ(Run(R"(\\=0.0000015:0.0E+00\\)"), QStringLiteral("1.5 x 10\\super -6\\nosupersub "));
}

TEST_F(RTFReport2, CalculatorGivesArithmeticsAnswers)
{
    // The fraction .75 of a day pins Now[] to 18:00 on the day Today[] shows as 31.01.2024.
    SetClock([] { return 45322.75; });
    // Cases pin * before +, left-to-right - and /, unary minus, bracketed functions, and both .
    // and , as the decimal mark. Fields take part too: A.Qty*A.Price is 5*2 and A.Flag counts as
    // 1. strpos ignores case, so IT is found at 3 in Smith, while strposcs finds nothing.
    ExpectCases(*this,
                {
                    {R"(\\=2+3*4\\)", "14"},
                    {R"(\\=(2+3)*4\\)", "20"},
                    {R"(\\=-5\\)", "-5"},
                    {R"(\\=abs[-5]\\)", "5"},
                    {R"(\\=2+abs[-5]\\)", "7"},
                    {R"(\\=2*(1-3)\\)", "-4"},
                    {R"(\\=-2-3\\)", "-5"},
                    {R"(\\=10-2-3\\)", "5"},
                    {R"(\\=8/4/2\\)", "1"},
                    {R"(\\=2*-3\\)", "-6"},
                    {R"(\\=10/(2-4)\\)", "-5"},
                    {R"(\\=abs[3-5]\\)", "2"},
                    {R"(\\=1.5E-5*2\\)", "3E-5"},
                    {R"(\\=.5*4 + ,5*2\\)", "3"},
                    {R"(\\=A.Qty*A.Price\\)", "10"},
                    {R"(\\=A.# + 1\\)", "2"},
                    {R"(\\=A.Flag + A.Flag\\)", "2"},
                    {R"(\\=strlen[A.Name]\\)", "5"},
                    {R"(\\=strpos[A.Name, "IT"]\\)", "3"},
                    {R"(\\=strposcs[A.Name, "IT"]\\)", "0"},
                    {R"(\\=1/3:0.000\\)", "0.333"},
                    {R"(\\=Today[]:#dd.mm.yyyy#\\)", "31.01.2024"},
                    {R"(\\=Now[]:#hh:nn#\\)", "18:00"},
                },
                [this](const QString& T) { return Run(T); });
    // Clears the pinned clock.
    SetClock({});
}

TEST_F(RTFReport2, Aggregates)
{
    // calc gathers Price and a computed Total on each record, and names match without case. Sum of
    // Price is 10.5 and Min is 0.5. For Total, Max is 75, Count is 4, Sum is 116 and Avg is 116/4
    // = 29.
    EXPECT_EQ(Run(R"(\\scan(A);calc(Price, Total = A.Price*A.Qty)\\\\endscan(A)\\)"
                  R"(\\=Sum[A.PRICE]\\ \\=Min[A.Price]\\ \\=Max[TOTAL]\\ \\=Count[TOTAL]\\ \\=Avg[TOTAL]\\ \\=Sum[TOTAL]\\)"),
              QStringLiteral("10.5 0.5 75 4 29 116"));
    // With no records, both Count and Avg give 0.
    EXPECT_EQ(Run(R"(\\scan(B);calc(X)\\\\endscan(B)\\\\=Count[B.X]\\ \\=Avg[B.X]\\)"), QStringLiteral("0 0"));
    // The inner calc is defined again for each outer record: its per-scan values restart, the grand ones go on.
    EXPECT_EQ(Run(R"(\\scan(A);maxrows(3)\\\\scan(C);skipif(C.G <> A.N);calc(V)\\\\endscan(C)\\)"
                  R"([\\=Min[C.V]\\/\\=Max[C.V]\\/\\=GrandMin[C.V]\\/\\=GrandSum[C.V]\\/\\=GrandCount[C.V]\\]\\endscan(A)\\)"),
              QStringLiteral("[1/4/1/5/2][7/9/1/21/4][0/0/1/21/4]"));
    // After resetcalc the gathered Qty values are gone, so Sum over them is a field error.
    EXPECT_EQ(ErrorOf(R"(\\scan(A);calc(Qty)\\\\endscan(A)\\\\resetcalc\\\\=Sum[A.QTY]\\)", {A}),
              TemplateError(QStringLiteral("Calculation error in database field \"A.QTY\".")));
    // X is not a field of A, and calc reports it as a function error.
    EXPECT_EQ(ErrorOf(R"(\\scan(A);calc(X)\\\\endscan(A)\\)", {A}),
              TemplateError(QStringLiteral("Calculation error in function \"A.X\".")));
}

TEST_F(RTFReport2, VariablesAndUserValues)
{
    // Variables are Name=Value lines, and a value may hold tags that are expanded in turn, so Who
    // becomes Smith of Acme.
    Report->Variables()->Add(QStringLiteral("Company=Acme"));
    Report->Variables()->Add(QStringLiteral("Who=\\\\A.Name\\\\ of \\\\Company\\\\"));
    EXPECT_EQ(Run(R"(\\Company\\ \\Who\\)"), QStringLiteral("Acme Smith of Acme"));
    QString SeenName;
    QVariantList SeenArgs;
    // OnUserCalcParams receives a name with a parenthesised, ;-separated argument list, with the
    // arguments already evaluated: A.Price arrives as 2.0. Found and Result supply the printed 42.
    Report->OnUserCalcParams = [&](TObject*, const QString& Name, const QVariantList& Args, QVariant& Result, bool& Found) {
        SeenName = Name;
        SeenArgs = Args;
        Result = 42;
        Found = true;
    };
    EXPECT_EQ(Run(R"(\\fn("a";A.Price;3)\\)"), QStringLiteral("42"));
    EXPECT_EQ(SeenName, QStringLiteral("fn"));
    ASSERT_EQ(SeenArgs.size(), 3);
    EXPECT_EQ(SeenArgs[0].toString(), QStringLiteral("a"));
    EXPECT_EQ(SeenArgs[1].toDouble(), 2.0);
    EXPECT_EQ(SeenArgs[2].toDouble(), 3.0);
    Report->OnUserCalcParams = nullptr;
    // OnUserCalc sees unknown names and sets Replace only for Seven. Seven prints 7 and counts as
    // 7 inside a calculation, while Eight is copied back with its delimiters.
    Report->OnUserCalc = [](TObject*, QString& CalcStr, bool& Replace) {
        Replace = CalcStr == QLatin1String("Seven");
        CalcStr = QStringLiteral("7");
    };
    EXPECT_EQ(Run(R"(\\Seven\\ \\=Seven*2\\ \\Eight\\)"), QStringLiteral("7 14 \\\\Eight\\\\"));
}

TEST_F(RTFReport2, ExpansionThatWouldRepeatIsATemplateError)
{
    // Loop refers to itself, and Ping and Pong refer to each other.
    Report->Variables()->Add(QStringLiteral("Loop=x\\\\Loop\\\\"));
    Report->Variables()->Add(QStringLiteral("Ping=\\\\Pong\\\\"));
    Report->Variables()->Add(QStringLiteral("Pong=\\\\Ping\\\\"));
    // A direct cycle and a two-step cycle are both reported as an incorrect tag naming the
    // variable where expansion began.
    EXPECT_EQ(ErrorOf(R"(\\Loop\\)", {A}), TemplateError(QStringLiteral("Incorrect tag \"Loop\".")));
    EXPECT_EQ(ErrorOf(R"(\\Ping\\)", {A}), TemplateError(QStringLiteral("Incorrect tag \"Ping\".")));
    // A scan with no dataset and no maxrows, or one whose while stays true, is refused as an
    // incorrect tag.
    EXPECT_EQ(ErrorOf(R"(\\scan()\\x\\endscan()\\)", {A}), TemplateError(QStringLiteral("Incorrect tag \"scan()\".")));
    EXPECT_EQ(ErrorOf(R"(\\scan();while("TRUE")\\\\endscan()\\)", {A}),
              TemplateError(QStringLiteral("Incorrect tag \"scan();while(\"TRUE\")\".")));
    // A memo that holds its own tag.
    A->Edit();
    // The memo's text holds a tag for the memo itself.
    A->FieldByName(QStringLiteral("Memo"))->SetAsString(QStringLiteral("again \\\\A.Memo\\\\"));
    A->Post();
    // The error names the tag in upper case.
    EXPECT_EQ(ErrorOf(R"(\\A.Memo\\)", {A}), TemplateError(QStringLiteral("Incorrect tag \"A.MEMO\".")));
}

TEST_F(RTFReport2, ErrorTable)
{
    const struct {
        const char* Template;
        const char* Message;
    } Cases[] = {
        {R"(\\=(1\\)", "Bracket error in function: \"=(1\"."},
        {R"(\\=Sum[NOPE]\\)", "Calculation error in database field \"NOPE\"."},
        {R"(\\scan(1)\\x\\endscan(1)\\)", "Incorrect dataset \"scan(1)\", (A..Z allowed)"},
        {R"(\\next()\\)", "Incorrect dataset \"next()\", (A..Z allowed)"},
        {R"(\\scan(A)\\x)", "\"endscan(A)\" not found."},
        {R"(\\if("TRUE")\\x)", "\"if(\"TRUE\")x-endif\" not found."},
        {R"(\\=xyz\\)", "Calculation error in function \"xyz\"."},
        {R"(\\iif(xyz)\\a\\endiif\\)", "Calculation error in function \"xyz\"."},
        {R"(\\=1/0\\)", "Calculation error in function \"1/0\"."},
        {R"(\\=10/(2-2)\\)", "Calculation error in function \"10/(2-2)\"."},
        {R"(\\=2(3)\\)", "Calculation error in function \"2(3)\"."},
        {R"(\\=(2(3))\\)", "Bracket error in function: \"(2(3))\"."},
        {R"(\\=xyz*(2(3))\\)", "Calculation error in function \"xyz\"."},
        {R"(\\scan(A);foo\\x\\endscan(A)\\)", "Incorrect tag \"scan(A);foo\"."},
        {R"(\\scan(A);sep(x)y\\x\\endscan(A)\\)", "Incorrect tag \"scan(A);sep(x)y\"."},
    };
    // Each row's message is wrapped by TemplateError before comparing.
    for (const auto& C : Cases)
        EXPECT_EQ(ErrorOf(QString::fromUtf8(C.Template), {A}), TemplateError(QString::fromUtf8(C.Message))) << C.Template;
    // 27 datasets is one more than the letters A to Z allow. This message is compared bare,
    // without TemplateError.
    std::vector<TDataSet*> TooMany(27, A);
    EXPECT_EQ(ErrorOf(QStringLiteral("x"), TooMany), QStringLiteral("Too many datasets."));
}

TEST_F(RTFReport2, AbortFromTheProcessEvent)
{
    int Calls = 0;
    // Abort becomes true from the fourth call on, so the run ends with the abort message instead
    // of output.
    Report->OnReportProcess = [&Calls](TObject*, int, bool& Abort) { Abort = ++Calls > 3; };
    EXPECT_EQ(ErrorOf(R"(\\scan(A)\\\\A.N\\\\endscan(A)\\)", {A}), QStringLiteral("Action aborted."));
}

TEST_F(RTFReport2, MemoFormats)
{
    A->Edit();
    A->FieldByName(QStringLiteral("Memo"))->SetAsString(
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\viewkind4\\f0 Hello\\par\r\n}\r\n"));
    A->Post();
    // plain keeps only the text. rtf keeps the RTF group but drops \viewkind4 and the trailing CR
    // LF, and rtfline also drops \par.
    EXPECT_EQ(Run(R"(\\A.Memo:plain\\)"), QStringLiteral("Hello"));
    EXPECT_EQ(Run(R"(\\A.Memo:rtf\\)"), QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par }"));
    EXPECT_EQ(Run(R"(\\A.Memo:rtfline\\)"), QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello}"));
    A->Edit();
    A->FieldByName(QStringLiteral("Memo"))->SetAsString(QStringLiteral("a\tb {broken"));
    A->Post();
    // Replace entries are Name=Value pairs; here the memo's tab comes out as ->, and the
    // unbalanced brace passes through as plain text.
    Report->MemoReplaces()->Add(QStringLiteral("<TAB>=->"));
    EXPECT_EQ(Run(R"(\\A.Memo\\)"), QStringLiteral("a->b {broken"));
    // Dialogs is checked afterwards for the message shown when the broken RTF cannot be turned
    // into plain text.
    TScriptedDialogService Dialogs;
    EXPECT_EQ(Run(R"(\\A.Memo:plain\\)"), QStringLiteral("?Memo?Unbalanced opening brace in RTF.?"));
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Text, QStringLiteral("RTF to PlainText error: Unbalanced opening brace in RTF."));
}

TEST_F(RTFReport2, RtfTemplatesEscapeValuesAndKeepFormattingFromTags)
{
    A->Edit();
    // The name holds a non-ASCII letter, braces and a backslash, all of which need escaping in RTF
    // output.
    A->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("S\u00f8n {x} \\y"));
    A->Post();
    EXPECT_EQ(Expand(R"({\\\b A.Name\\} \\{\i A.N\\} \\#FF0000\\ \\=15000000000:0.0E+00\\)", {A}, true),
              QStringLiteral("{S\\u248\\'3fn \\{x\\} \\\\y\\b } 1\\i {} \\\\#FF0000\\\\ 1.5E+10"));
    // Setting the option directly on Report has the same effect as the info line.
    Report->SetConvertScientificFormat(true);
    EXPECT_EQ(Expand(R"(\\=15000000000:0.0E+00\\)", {A}, true), QStringLiteral("1.5 x 10\\super 10\\nosupersub "));
}

TEST_F(RTFReport2, AConditionMayChooseTheScanHeader)
{
    // An iif can choose between two scan headers that share one endscan; the chosen header decides
    // maxrows.
    ExpectCases(*this,
                {
                    {R"(\\iif("TRUE")\\\\scan(A);maxrows(2)\\\\elseiif\\\\scan(A)\\\\endiif\\\\A.N\\\\endscan(A)\\)", "12"},
                    {R"(\\iif("FALSE")\\\\scan(A);maxrows(2)\\\\elseiif\\\\scan(A)\\\\endiif\\\\A.N\\\\endscan(A)\\)", "1234"},
                    // The line break after a scan that ends its chosen part goes with the scan.
                    {"\\\\iif(\"TRUE\")\\\\\\\\scan(A)\\\\\\\\A.N\\\\\\\\endscan(A)\\\\\\\\endiif\\\\\r\nz", "1234z"},
                },
                [this](const QString& T) { return Run(T); });
}

namespace {

// Joins Count copies of S, reserving the buffer once for the 200,000-copy cases; Count 0 gives an
// empty string.
QString Repeated(const QString& S, int Count)
{
    QString Out;
    Out.reserve(S.size() * Count);
    for (int i = 0; i < Count; ++i)
        Out += S;
    return Out;
}

} // namespace

TEST_F(RTFReport2, NestingHasALimitWithAClearError)
{
    // Expected error for if and iif blocks nested past the limit.
    const QString Blocks = TemplateError(QStringLiteral("Conditional blocks nest deeper than 100 levels."));
    // Expected error for parentheses, signs, functions and while conditions nested past the limit.
    const QString Calculations = TemplateError(QStringLiteral("Calculations nest deeper than 100 levels."));
    const QString True = QStringLiteral("\"TRUE\"");
    // FarPast: ten times the depth at which the stack ran out before (for blocks: at which the time did), or 0
    // when a tag's length cuts it short anyway.
    const struct {
        const char* What;
        std::function<QString(int)> Template; // nested Depth levels deep
        const char* AtTheLimit;
        // A reference to Blocks or Calculations, which outlive Cases.
        const QString& PastIt;
        int FarPast;
    } Cases[] = {
        {"if blocks",
         [&](int N) { return Repeated("\\\\if(" + True + ")\\\\", N) + "x" + Repeated("\\\\elseif\\\\b\\\\endif\\\\", N); },
         "x", Blocks, 200000},
        {"inline blocks",
         [&](int N) { return Repeated("\\\\iif(" + True + ")\\\\", N) + "x" + Repeated("\\\\elseiif\\\\b\\\\endiif\\\\", N); },
         "x", Blocks, 200000},
        {"parentheses in a condition",
         [](int N) { return "\\\\iif(" + QString(N, u'(') + "A.N = 1" + QString(N, u')') + ")\\\\T\\\\endiif\\\\"; }, "T",
         Calculations, 400000},
        {"parentheses in a calculation", [](int N) { return "\\\\=" + QString(N, u'(') + "7" + QString(N, u')') + "\\\\"; },
         "7", Calculations, 0},
        {"signs", [](int N) { return "\\\\iif(" + QString(N, u'-') + "1 = 1)\\\\T\\\\endiif\\\\"; }, "T", Calculations,
         800000},
        {"functions of functions",
         [](int N) { return "\\\\iif(" + Repeated("abs[", N) + "1" + QString(N, u']') + " = 1)\\\\T\\\\endiif\\\\"; }, "T",
         Calculations, 200000},
        {"a scan's while",
         [](int N) {
             // Wraps a while condition that holds for records 1 and 2, so the scan prints 12 at
             // depth 100.
             return "\\\\scan(A);while(" + QString(N, u'(') + "A.N < 3" + QString(N, u')') + ")\\\\\\\\A.N\\\\\\\\endscan(A)\\\\";
         },
         "12", Calculations, 400000},
    };
    // Each shape must expand at 100 levels, and must fail with its message at 101 and at FarPast
    // unless FarPast is 0.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        EXPECT_EQ(Run(Case.Template(100)), QString::fromUtf8(Case.AtTheLimit));
        EXPECT_EQ(ErrorOf(Case.Template(101), {A}), Case.PastIt);
        if (Case.FarPast == 0)
            continue;
        EXPECT_EQ(ErrorOf(Case.Template(Case.FarPast), {A}), Case.PastIt);
    }
}

TEST_F(RTFReport2, LongConditionsAndManyBlocksTakeLinearTime)
{
    // A chain of 100,000 parts decides from the left; "not" turns all that follows it in its chain.
    QString Chain = QStringLiteral("A.N = 1");
    // Even i adds a bracketed or and odd i adds a double not; both are true on record 1, so the
    // whole chain holds there.
    for (int i = 0; i < 100000; ++i)
        Chain += i % 2 ? QStringLiteral(" and not not A.N = 1") : QStringLiteral(" and (A.N = 1 or A.N = 2)");
    EXPECT_EQ(Run("\\\\iif(" + Chain + ")\\\\T\\\\elseiif\\\\F\\\\endiif\\\\"), QStringLiteral("T"));
    // Adding and not A.N = 1 at the end turns the result false.
    EXPECT_EQ(Run("\\\\iif(" + Chain + " and not A.N = 1)\\\\T\\\\elseiif\\\\F\\\\endiif\\\\"), QStringLiteral("F"));

    // A calculation of 200,000 terms is read and evaluated without going deeper for each term.
    const QString Terms = Repeated(QStringLiteral("A.N*2-1+"), 200000) + QStringLiteral("0");
    // On record 1 each A.N*2-1 term is 1, so 200,000 terms plus 0 equal 200000.
    EXPECT_EQ(Run("\\\\iif(" + Terms + " = 200000)\\\\T\\\\elseiif\\\\F\\\\endiif\\\\"), QStringLiteral("T"));

    // 20,000 blocks, nested ten deep, one after another: each resolved once.
    const QString Nested = Repeated(R"(\\iif(A.N = 1)\\)", 10) + "x" + Repeated(R"(\\elseiif\\y\\endiif\\)", 10);
    // Each copy prints one x on record 1, so 2000 copies give 2000 x's.
    EXPECT_EQ(Run(Repeated(Nested, 2000)), QString(2000, u'x'));
    EXPECT_EQ(Run(Repeated(QString(Nested).replace("\\\\iif", "\\\\if").replace("iif\\\\", "if\\\\"), 2000)),
              QString(2000, u'x'));
}
