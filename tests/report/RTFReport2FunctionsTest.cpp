/*
 * Checks the functions a template tag can call: lists, first values, case choices, variables
 * defined by defvar, amounts in words, and text functions. The fixture builds one table T with a
 * single row whose columns each suit a case: an empty e, a padded Pad, a hyphenated Dash and a
 * braced Brace. Run rewinds T and expands a template through the fixture's Expand, in text or RTF
 * form. Failure cases go through ErrorOf, and each message is compared against the full text
 * TemplateError builds.
 */
#include "RTFReport2TestSupport.h"

#include "platform/rtl/SysUtils.h"

namespace {

class RTFReport2Functions : public TReportFixture {
protected:
    void SetUp() override
    {
        TReportFixture::SetUp();
        // Fixed format settings make "1,000" read as one thousand and 123.45 read the same on
        // every machine.
        FormatSettings = TFormatSettings::Invariant();
        A = MakeTable(QStringLiteral("T"),
                      QStringLiteral("S VARCHAR(20), a VARCHAR(5), e VARCHAR(5), b VARCHAR(5), c VARCHAR(5), Qty INTEGER,"
                                     " Big VARCHAR(5), Small VARCHAR(5), Name VARCHAR(20), Pad VARCHAR(10),"
                                     " Dash VARCHAR(10), Amount DOUBLE, Brace VARCHAR(10)"),
                      {{"abcdef", "a", "", "b", "c", 15, "big", "small", "hello WORLD", " \tx \r\n", "a-b-c", 123.45,
                        "{x}"}});
    }

    QString Run(const QString& Template, bool Rtf = false)
    {
        // Rewinds to the only row so each expansion reads it, whatever an earlier run left.
        A->First();
        return Expand(Template, {A}, Rtf);
    }

    TADOTable* A = nullptr;
};

struct TCase {
    const char* Template;
    const char* Expected;
};

} // namespace

TEST_F(RTFReport2Functions, ListsFirstValuesCasesAndVariables)
{
    const TCase Cases[] = {
        {"\\\\seplist(\", \", A.a, A.e, A.c)\\\\", "a, c"},
        {"\\\\seplist(\"*|par \", A.a, A.c)\\\\", "a\\par c"},
        // A first empty piece is skipped, the next one ends the list.
        {"\\\\seplist(\"-\", A.a, , A.c)\\\\", "a"},
        {"\\\\seplist(\"+\", A.a, str_upper(A.b), A.c)\\\\", "a+B+c"},
        {"\\\\firstvalue(A.e, A.b, A.c)\\\\", "b"},
        {"[\\\\firstvalue(A.e, A.e)\\\\]", "[]"},
        {"\\\\case(A.Qty; > 10, A.Big; #ELSE#, A.Small)\\\\", "big"},
        {"\\\\case(A.Qty; > 100, A.Big; #else#, A.Small)\\\\", "small"},
        {"[\\\\case(A.Qty; > 100, A.Big; < 5, A.Small)\\\\]", "[]"},
        // An empty condition never matches; a value that is no tag stands as written, quotes included.
        {"\\\\case(A.Qty; , A.Big; = 15, \"yes\")\\\\", "\"yes\""},
        {"[\\\\case(A.Qty; = 1, A.Big; ; #ELSE#, A.Small)\\\\]", "[]"},
        {"\\\\defvar(vx, \"1\")\\\\[\\\\vx\\\\]", "[1]"},
        {"\\\\defvar(vx, A.a)\\\\\\\\defvar(vx, \"t\"\"wo\")\\\\[\\\\vx\\\\]", "[two]"},
        {"\\\\defvar(vy, A.Big)\\\\\\\\str_upper(vy)\\\\", "BIG"},
        {"\\\\numtotext(\"123.45\"):short;;EN\\\\", "One Hundred Twenty Three Dollars Forty Five Cents"},
        {"\\\\numtotext(A.Amount):short; ;en\\\\", "One Hundred Twenty Three Dollars Forty Five Cents"},
        {"\\\\numtotext(\"1,000\"):;;EN\\\\", "One Thousand"},
        {"\\\\numtotext(\"5\"):short\\\\", "pět korun"},
        {"\\\\numtotext(\"abc\")\\\\", "?abc?"},
        {"\\\\numtotext(NoSuchValue)\\\\", "?NoSuchValue?"},
        {"[\\\\numtotext(A.e)\\\\]", "[]"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Run(QString::fromUtf8(C.Template)).toStdString(), C.Expected) << C.Template;
}

// Two lines name x. After the run a single line "x=new" remains, and a defvar with no name adds
// nothing.
TEST_F(RTFReport2Functions, DefinedVariablesStayAfterTheRun)
{
    Report->Variables()->Add(QStringLiteral("x=old"));
    Report->Variables()->Add(QStringLiteral("x=older"));
    Run(QStringLiteral("\\\\defvar(x, \"new\")\\\\\\\\defvar(, \"nothing\")\\\\"));
    EXPECT_EQ(Report->Variables()->Text().toStdString(), "x=new\r\n");
}

TEST_F(RTFReport2Functions, TextFunctions)
{
    const TCase Cases[] = {
        {"\\\\str_part(A.S, 2, 3)\\\\", "bcd"},
        {"\\\\str_part(A.S, \"c\", \"e\")\\\\", "cd"},
        {"\\\\str_part(A.S, \"C\", \"E\")\\\\", "cd"},
        {"[\\\\str_partcs(A.S, \"C\", \"e\")\\\\]", "[]"},
        {"\\\\str_partcs(A.S, \"c\", 10)\\\\", "cdef"},
        {"[\\\\str_part(A.S, 0, 3)\\\\]", "[]"},
        {"[\\\\str_part(A.S, \"x\", 3)\\\\]", "[]"},
        {"[\\\\str_part(A.S, \"b\", \"x\")\\\\]", "[]"},
        // The end marker is looked for after the start marker, so the two may be the same.
        {"\\\\str_part(A.Dash, \"-\", \"-\")\\\\", "-b"},
        {"\\\\str_replace(A.S, \"AB\", \"x\", \"f\", \"<TAB>\")\\\\", "xcde\t"},
        {"\\\\str_replacecs(A.S, \"AB\", \"x\", \"cd\", \"\")\\\\", "abef"},
        {"\\\\str_replace(A.S, \"a\", \"'<TAB>'\")\\\\", "<TAB>bcdef"},
        {"\\\\str_replace(A.S, \"b\", A.c, \"\", \"z\")\\\\", "accdef"},
        {"\\\\str_upper(A.Name)\\\\", "HELLO WORLD"},
        {"\\\\str_lower(A.Name)\\\\", "hello world"},
        {"\\\\str_proper(A.Name)\\\\", "Hello World"},
        {"[\\\\str_trim(A.Pad)\\\\]", "[x]"},
        {"[\\\\str_trim(A.Pad):>3\\\\]", "[  x]"},
        {"\\\\str_upper(str_part(A.S, 1, 2))\\\\", "AB"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Run(QString::fromUtf8(C.Template)).toStdString(), C.Expected) << C.Template;
}

TEST_F(RTFReport2Functions, TextFunctionFailuresAreTemplateErrors)
{
    const TCase Cases[] = {
        {"\\\\str_foo(A.S)\\\\", "Calculation error in function \"str_foo(A.S); Incorrect tag \"str_foo\".\"."},
        {"\\\\str_upper(A.S, 1)\\\\", "Calculation error in function \"str_upper(A.S, 1); Incorrect tag \"1\".\"."},
        {"\\\\str_part(A.S, x, 3)\\\\",
         "Calculation error in function \"str_part(A.S, x, 3); Incorrect tag \"\"x\" is not a valid integer value\".\"."},
        {"\\\\str_lower(A.S) x\\\\", "Calculation error in function \"str_lower(A.S) x; Incorrect tag \"x\".\"."},
        {"\\\\case(A.Qty; A.Big, 1)\\\\", "Calculation error in function \"A.Qty A.Big\"."},
        {"\\\\defvar(vx, \"a\" b)\\\\", "Incorrect tag \"defvar(vx, \"a\" b)\"."},
    };
    for (const TCase& C : Cases) {
        const QString Template = QString::fromUtf8(C.Template);
        // ErrorOf runs the template and returns the message, so each case supplies only the inner
        // text.
        EXPECT_EQ(ErrorOf(Template, {A}).toStdString(), TemplateError(QString::fromUtf8(C.Expected)).toStdString())
            << C.Template;
    }
}

TEST_F(RTFReport2Functions, ValuesAreEscapedForRtfAndTheSeparatorIsNot)
{
    // The value's braces are escaped as \{ \}, while the separator's \par stays a control word.
    EXPECT_EQ(Run(QStringLiteral("{\\rtf1 \\\\seplist(\"*|par \", A.Brace, A.a)\\\\}"), true).toStdString(),
              "{\\rtf1 \\{x\\}\\par a}");
    EXPECT_EQ(Run(QStringLiteral("{\\rtf1 \\\\str_upper(A.Brace)\\\\}"), true).toStdString(), "{\\rtf1 \\{X\\}}");
    EXPECT_EQ(Run(QStringLiteral("{\\rtf1 \\\\numtotext(\"2\"):long\\\\}"), true).toStdString(),
              "{\\rtf1 dv\\u283\\'3f koruny \\u269\\'3fesk\\u233\\'3f}");
}
