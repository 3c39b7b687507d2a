/*
 * Checks the string, shell, number, scaling, font, menu, cursor and form helpers from
 * base/vtool.h, mostly through case tables whose rows are each fed to one helper and compared with
 * the expected result. Shell and dialog effects are watched through a TRecordingShellService and a
 * TScriptedDialogService that live for one test, so requests and shown dialogs can be counted and
 * dialog answers queued in advance. Global state the helpers read, such as FormatSettings, the
 * pixels-per-inch override, the screen cursor and the program folder, is set inside a test and set
 * back before it ends. The widget tests show real forms and process events.
 */
#include "base/vtool.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Decodes the literals as UTF-8, so the escaped bytes in the case tables become one QChar per
// character; the positions the tests expect are counted in these characters, not in bytes.
QString Q(const char* S)
{
    return QString::fromUtf8(S);
}

} // namespace

TEST(vtool, PosStr)
{
    // Positions are 1-based and 0 means not found. A StartAt of 0 or below searches from the
    // start, a StartAt past the last character yields 0, and an empty Sub never matches. Example:
    // "b" in "abcb" from 4 finds the last character at 4, while from 5 it finds nothing.
    const struct {
        const char* Sub;
        const char* S;
        int StartAt;
        bool CaseSensitive;
        int Expected;
    } Cases[] = {
        {"b", "abcb", 1, true, 2},
        {"B", "abcb", 3, false, 4},
        {"B", "abcb", 1, true, 0},
        {"b", "abcb", 0, true, 2},
        {"b", "abcb", -5, true, 2},
        {"b", "abcb", 4, true, 4},
        {"b", "abcb", 5, true, 0},
        {"b", "abcb", 99, true, 0},
        {"", "abc", 1, true, 0},
        {"", "abc", 1, false, 0},
        {"a", "", 1, false, 0},
        {"abcd", "abc", 1, true, 0},
        {"msys", "MSysObjects", 1, false, 1},
        // One character for one: the sharp s does not widen into "SS", so the position stays that of the original.
        {"X", "\xc3\x9f" "x", 1, false, 2},
        {"\xc3\xa9T\xc3\xa9", "caf\xc3\x89t\xc3\x89", 1, false, 4},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PosStr(Q(C.Sub), Q(C.S), C.StartAt, C.CaseSensitive), C.Expected)
            << C.Sub << " in " << C.S << " from " << C.StartAt;
}

TEST(vtool, GetToken)
{
    // Index counts tokens from 1, 0 and negative values act as 1, and an index past the last token
    // gives an empty string. Tokens keep their spaces, but a string of spaces alone gives no token
    // at all. Case-insensitively "aXXbxxc" splits at both pairs, so token 2 is "b".
    // Case-sensitively only the lower "xx" splits it, leaving "aXXb" and "c". An empty delimiter
    // makes the whole string token 1.
    const struct {
        const char* S;
        const char* Delimiter;
        int Index;
        bool CaseSensitive;
        const char* Expected;
    } Cases[] = {
        {"a;b;c", ";", 0, true, "a"},
        {"a;b;c", ";", 1, true, "a"},
        {"a;b;c", ";", 2, true, "b"},
        {"a;b;c", ";", 3, true, "c"},
        {"a;b;c", ";", 4, true, ""},
        {"a;b;c", ";", -1, true, "a"},
        {"  ", ";", 1, true, ""},
        {"  ", ";", 3, true, ""},
        {"", ";", 1, true, ""},
        {" a ; b ", ";", 2, true, " b "},
        {"a;;c", ";", 2, true, ""},
        {"a;;c", ";", 3, true, "c"},
        {"aXXbxxc", "xx", 2, false, "b"},
        {"aXXbxxc", "xx", 2, true, "c"},
        {"abc", "", 1, true, "abc"},
        {"abc", "", 2, true, ""},
        {"a<>b<>c", "<>", 3, true, "c"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(GetToken(Q(C.S), Q(C.Delimiter), C.Index, C.CaseSensitive), Q(C.Expected))
            << C.S << " [" << C.Index << "]";
}

// Callers walk tokens 1, 2, ... until an empty one; that walk must end also past 255 tokens.
TEST(vtool, GetTokenReachesBeyond255TokensAndEndsAfterTheLast)
{
    // Builds "1;2;...;300", so token N must be the number N and any miscount shows up in the
    // value.
    QStringList Items;
    for (int I = 1; I <= 300; ++I)
        Items << QString::number(I);
    const QString S = Items.join(u';');
    EXPECT_EQ(GetToken(S, Q(";"), 256, true), Q("256"));
    EXPECT_EQ(GetToken(S, Q(";"), 300, true), Q("300"));
    int Count = 0;
    // The Count < 1000 guard stops the loop if GetToken never returns empty, so a failure shows as
    // a wrong count instead of a hang.
    while (!GetToken(S, Q(";"), Count + 1, true).isEmpty() && Count < 1000)
        ++Count;
    EXPECT_EQ(Count, 300);
}

TEST(vtool, CutToken)
{
    // CutToken returns the text before the first delimiter and removes that text and the delimiter
    // from S. Without a delimiter it returns all of S and empties it, except that a string of
    // spaces alone returns empty and is left as it was. A multi-character delimiter such as ", "
    // is removed whole, so "a, b" leaves "b".
    const struct {
        const char* S;
        const char* Delimiter;
        bool CaseSensitive;
        const char* Expected;
        const char* Rest;
    } Cases[] = {
        {"abc", ";", true, "abc", ""},
        {"a;b;c", ";", true, "a", "b;c"},
        {";b", ";", true, "", "b"},
        {"a;", ";", true, "a", ""},
        {"  ", ";", true, "", "  "},
        {"", ";", true, "", ""},
        {"aXbxc", "x", false, "a", "bxc"},
        {"aXbxc", "x", true, "aXb", "c"},
        {"a, b", ", ", true, "a", "b"},
        {"abc", "", true, "abc", ""},
    };
    for (const auto& C : Cases) {
        QString S = Q(C.S);
        EXPECT_EQ(CutToken(S, Q(C.Delimiter), C.CaseSensitive), Q(C.Expected)) << C.S;
        EXPECT_EQ(S, Q(C.Rest)) << C.S;
    }
}

TEST(vtool, GetTextBetween)
{
    // RemoveStart false keeps the Start marker in the result. End is only searched after Start, so
    // in "x>a<y>z" the first ">" is skipped and "y" comes back. A missing or empty marker gives
    // empty. In "aaa" with Start "aa" and End "a", Start covers characters 1 and 2 and End is
    // found at 3, so nothing lies between.
    const struct {
        const char* Start;
        const char* End;
        const char* S;
        bool CaseSensitive;
        bool RemoveStart;
        const char* Expected;
    } Cases[] = {
        {"<", ">", "x<y>z", true, false, "<y"},
        {"<", ">", "x<y>z", true, true, "y"},
        {"<", ">", "x<yz", true, true, ""},
        {"<", ">", "xy>z", true, true, ""},
        {"<", ">", "x>a<y>z", true, true, "y"},
        {"<", ">", "<>", true, true, ""},
        {"<", ">", "<>", true, false, "<"},
        {"", ">", "x<y>z", true, true, ""},
        {"<", "", "x<y>z", true, true, ""},
        {"<", ">", "", true, true, ""},
        {"(", ")", "SUM(Price) x", false, true, "Price"},
        {"[b]", "[/B]", "a[B]bold[/b]c", false, true, "bold"},
        {"[b]", "[/B]", "a[B]bold[/b]c", true, true, ""},
        {"aa", "a", "aaa", true, true, ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(GetTextBetween(Q(C.Start), Q(C.End), Q(C.S), C.CaseSensitive, C.RemoveStart), Q(C.Expected))
            << C.S;
}

TEST(vtool, DeleteAllStr)
{
    // Matches are removed left to right without overlap: "aa" is removed twice from "aaaa",
    // leaving nothing, while "aaa" keeps its last "a". An empty Sub changes nothing.
    const struct {
        const char* Sub;
        const char* S;
        bool CaseSensitive;
        const char* Expected;
    } Cases[] = {
        {"aa", "aaaa", true, ""},
        {"aa", "aaa", true, "a"},
        {"A", "abA", false, "b"},
        {"A", "abA", true, "ab"},
        {"", "abc", false, "abc"},
        {"x", "", false, ""},
        {" ", "1 000 000", false, "1000000"},
        {"+", "+Name+Id", false, "NameId"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(DeleteAllStr(Q(C.Sub), Q(C.S), C.CaseSensitive), Q(C.Expected)) << C.Sub << " in " << C.S;
}

TEST(vtool, StrReplace)
{
    // Replacement text is never searched again. "a" to "aa" in "aaa" gives six characters and
    // stops. "ab" to "ba" in "aabb" rewrites position 2 and resumes after the inserted text at the
    // last "b", giving "abab". All false replaces only the first match, and an empty Old leaves S
    // unchanged.
    const struct {
        const char* Old;
        const char* New;
        const char* S;
        bool All;
        bool CaseSensitive;
        const char* Expected;
    } Cases[] = {
        {"a", "aa", "aaa", true, true, "aaaaaa"},
        {"a", "aa", "aaa", false, true, "aaaa"},
        {"", "x", "abc", true, true, "abc"},
        {"b", "", "abcb", true, true, "ac"},
        {"B", "x", "abcb", true, false, "axcx"},
        {"B", "x", "abcb", true, true, "abcb"},
        {"ab", "ba", "aabb", true, true, "abab"},
        {"x", "y", "", true, true, ""},
        {"abc", "Z", "ab", true, true, "ab"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(StrReplace(Q(C.Old), Q(C.New), Q(C.S), C.All, C.CaseSensitive), Q(C.Expected)) << C.S;
}

TEST(vtool, ReplaceBetween)
{
    // Each span from Start to the next End is replaced by New. With IncludeEnd false the End
    // marker stays, giving "aX>cX>e", and a Start with no End after it is left alone. Quotes pair
    // up in order, so in 'it''s' the spans 'it' and 's' are each removed and the doubled quote
    // gets no special handling. The inserted "<>" is not searched again.
    const struct {
        const char* Start;
        const char* End;
        const char* New;
        const char* S;
        bool IncludeEnd;
        bool All;
        const char* Expected;
    } Cases[] = {
        {"<", ">", "X", "a<b>c<d>e", true, true, "aXcXe"},
        {"<", ">", "X", "a<b>c<d>e", true, false, "aXc<d>e"},
        {"<", ">", "X", "a<b>c<d>e", false, true, "aX>cX>e"},
        {"<", ">", "X", "a<b>c<d", true, true, "aXc<d"},
        {"'", "'", "", "Name = 'x' AND Id = 'it''s'", true, true, "Name =  AND Id = "},
        {"<", ">", "<>", "<a>", true, true, "<>"},
        {"", ">", "X", "a<b>", true, true, "a<b>"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ReplaceBetween(Q(C.Start), Q(C.End), Q(C.New), Q(C.S), C.IncludeEnd, C.All, true), Q(C.Expected))
            << C.S;
}

TEST(vtool, ContainsWholeWord)
{
    // A match needs a delimiter or a string edge on both sides and ignores case. So "CAT" is found
    // in "a cat", but "cat" is not found in "cats" or "concat". AtPos 0 accepts a match anywhere.
    // A positive AtPos accepts only a word starting at that 1-based position, such as "cat" at 1
    // or 9 in "cat dog cat". An empty word or string never matches.
    const struct {
        const char* Word;
        const char* S;
        const char* Delimiters;
        int AtPos;
        bool Expected;
    } Cases[] = {
        {"cat", "concat cat", " ", 0, true},
        {"cat", "concat", " ", 0, false},
        {"cat", "cat dog", " ", 1, true},
        {"cat", "cat dog", " ", 2, false},
        {"CAT", "a cat", " ", 0, true},
        {"cat", "cats", " ", 0, false},
        {"Id", "(Id>5)", "()<>=", 0, true},
        {"Id", "ID;Name", ";", 0, true},
        {"", "abc", " ", 0, false},
        {"cat", "", " ", 0, false},
        {"cat", "x\xc4\x80" "cat", "\xc4\x80", 0, false},
        {"cat", "cat dog cat", " ", 9, true},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ContainsWholeWord(Q(C.Word), Q(C.S), Q(C.Delimiters), C.AtPos), C.Expected) << C.Word << " in "
                                                                                             << C.S;
}

TEST(vtool, ExecuteFileOpensADocumentOrStartsAProgramWithArguments)
{
    // While this recorder lives, the shell requests made by ExecuteFile, PrintFile and the printer
    // calls are kept in its list in call order.
    TRecordingShellService Shell;
    // Results above 32 mean success. Without parameters the target is opened as a document; with
    // parameters it is started as a program.
    EXPECT_GT(ExecuteFile(Q("/tmp/report.rtf"), QString(), QString(), 5, false), 32);
    EXPECT_GT(ExecuteFile(Q("/opt/tool"), Q("\"my file.info\" /autorun"), Q("/opt"), 5, false), 32);
    ASSERT_EQ(Shell.Requests().size(), 2u);
    EXPECT_EQ(Shell.Requests()[0].Action, TRecordingShellService::saOpen);
    EXPECT_EQ(Shell.Requests()[0].Target, Q("/tmp/report.rtf"));
    EXPECT_EQ(Shell.Requests()[1].Action, TRecordingShellService::saStart);
    EXPECT_EQ(Shell.Requests()[1].Target, Q("/opt/tool"));
    // The parameter string is split at spaces outside quotes and the quotes are stripped, so "my
    // file.info" stays one argument.
    EXPECT_EQ(Shell.Requests()[1].Arguments, QStringList({Q("my file.info"), Q("/autorun")}));
    EXPECT_EQ(Shell.Requests()[1].WorkingDir, Q("/opt"));
}

TEST(vtool, ExecuteFileFailureRaisesOrShowsTheMessage)
{
    TRecordingShellService Shell;
    Shell.SetSucceeds(false);
    TScriptedDialogService Dialogs;
    // With the last argument false, a failure raises the message and shows no dialog. With true,
    // the same text appears in an error dialog and the call returns 32 or less.
    try {
        ExecuteFile(Q("x.doc"), QString(), QString(), 5, false);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), Q("Cannot open file \"x.doc\"."));
    }
    EXPECT_TRUE(Dialogs.Shown().empty());

    // The answer is queued before the call because the dialog is shown inside it.
    Dialogs.Answer(mrOk);
    EXPECT_LE(ExecuteFile(Q("x.doc"), QString(), QString(), 5, true), 32);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].DlgType, mtError);
    EXPECT_EQ(Dialogs.Shown()[0].Text, Q("Cannot open file \"x.doc\"."));
}

TEST(vtool, FailedPrintAsksAndOpensOnlyOnYes)
{
    TRecordingShellService Shell;
    Shell.SetSucceeds(false);
    TScriptedDialogService Dialogs;
    // PrintFile tries to print and, on failure, asks whether to open the file instead. Answered
    // No, nothing more reaches the shell, so only the print request is recorded.
    Dialogs.Answer(mrNo);
    EXPECT_LE(PrintFile(Q("a.rtf"), QString(), QString(), 5), 32);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Caption, Q("Print file"));
    EXPECT_EQ(Dialogs.Shown()[0].DlgType, mtError);
    EXPECT_EQ(Dialogs.Shown()[0].Text, Q("Cannot print file \"a.rtf\".\r\nOpen file \"a.rtf\"?"));
    ASSERT_EQ(Shell.Requests().size(), 1u);
    EXPECT_EQ(Shell.Requests()[0].Action, TRecordingShellService::saPrint);

    Shell.SetSucceeds(true);
    // A print that succeeds asks nothing, so the dialog count stays at one.
    ShellPrintFile(Q("b.rtf"));
    EXPECT_EQ(Dialogs.Shown().size(), 1u);

    Shell.SetSucceeds(false);
    // Yes leads to an open request, which also fails while the shell is set to fail, and its error
    // dialog takes the queued Ok.
    Dialogs.Answer(mrYes);
    Dialogs.Answer(mrOk);
    ShellPrintFile(Q("c.rtf"));
    // The requests are now print a, print b, print c, open c.
    ASSERT_EQ(Shell.Requests().size(), 4u);
    EXPECT_EQ(Shell.Requests()[3].Action, TRecordingShellService::saOpen);
    EXPECT_EQ(Shell.Requests()[3].Target, Q("c.rtf"));
}

TEST(vtool, DefaultPrinterGoesThroughTheShellService)
{
    TRecordingShellService Shell;
    Shell.SetPrinter(Q("Office"));
    // Both the getter and the setter go to the recorder's printer name; SetDefaultPrinterName
    // reports true and the next get reads the new name.
    EXPECT_EQ(GetDefaultPrinterName(), Q("Office"));
    EXPECT_TRUE(SetDefaultPrinterName(Q("PDF"), true));
    EXPECT_EQ(GetDefaultPrinterName(), Q("PDF"));
}

TEST(vtool, AppDirAndAddBackslash)
{
    const QString Dir = GetAppDir();
    EXPECT_TRUE(Dir.endsWith(u'/'));
    EXPECT_EQ(Dir, QCoreApplication::applicationDirPath() + u'/');
    // AddBackslash appends "/" only when it is missing and leaves an empty path empty, so "/" and
    // "/a/B/" come back as they were.
    const struct {
        const char* Path;
        const char* Expected;
    } Cases[] = {{"", ""}, {"/a/B", "/a/B/"}, {"/a/B/", "/a/B/"}, {"/", "/"}};
    for (const auto& C : Cases)
        EXPECT_EQ(AddBackslash(Q(C.Path)), Q(C.Expected));
}

namespace {

// Pins the global number conventions for one test and puts the previous ones back.
class TPinnedSeparators {
public:
    // The whole FormatSettings is saved, so the destructor also undoes any other change made while
    // the pin lives.
    TPinnedSeparators(QChar Decimal, QChar Thousand) : FSaved(FormatSettings)
    {
        FormatSettings.DecimalSeparator = Decimal;
        FormatSettings.ThousandSeparator = Thousand;
    }
    ~TPinnedSeparators() { FormatSettings = FSaved; }

private:
    TFormatSettings FSaved;
};

} // namespace

TEST(vtool, NormalizeNumberString)
{
    // The number is rewritten with the pinned separators. When both "," and "." appear, the last
    // one is taken as the decimal point, so "1,234.5" under "," and " " becomes "1 234,5". A
    // single separator is taken as decimal even if it equals the thousand separator, so "1,5"
    // under "." and "," becomes "1.5".
    const struct {
        char Decimal;
        char Thousand;
        const char* S;
        const char* Expected;
    } Cases[] = {
        {',', ' ', "1,234.5", "1 234,5"},
        {',', ' ', "1.5", "1,5"},
        {',', ' ', "1,5", "1,5"},
        {',', '.', "1.234,56", "1.234,56"},
        {'.', ',', "1.234,56", "1,234.56"},
        {'.', ',', "1,5", "1.5"},
        {'.', ',', "12", "12"},
        {'.', ' ', "1,234.5", "1 234.5"},
        {'.', ',', "", ""},
    };
    for (const auto& C : Cases) {
        // Declared inside the loop body, so each case's settings are restored before the next case
        // pins its own.
        TPinnedSeparators Pin(QChar(C.Decimal), QChar(C.Thousand));
        EXPECT_EQ(GetDecimalSeparator(), QChar(C.Decimal));
        EXPECT_EQ(NormalizeNumberString(Q(C.S)), Q(C.Expected)) << C.S << " with " << C.Decimal;
    }
}

TEST(vtool, RemoveThousandSeparators)
{
    TPinnedSeparators Pin(u',', u'.');
    EXPECT_EQ(GetThousandSeparator(), u'.');
    // Besides the pinned thousand separator, inner spaces and surrounding blanks are dropped, as "
    // 1 000 " shows.
    EXPECT_EQ(RemoveThousandSeparators(Q("1.234.567,5")), Q("1234567,5"));
    EXPECT_EQ(RemoveThousandSeparators(Q(" 1 000 ")), Q("1000"));
}

TEST(vtool, CompareAsNumbers)
{
    TPinnedSeparators Pin(u'.', u',');
    // Items are compared by value through the list and two indices, the shape CustomSort expects.
    // "2.50" equals "2.5", inner spaces are ignored so "1 000" beats "999", an empty or blank item
    // sorts before a number, and text that is not a number compares equal to "0".
    const struct {
        const char* A;
        const char* B;
        int Expected;
    } Cases[] = {
        {"10", "9", 1},  {"9", "10", -1}, {"1 000", "999", 1}, {"", "5", -1},     {"5", "", 1},
        {"", "", 0},     {" ", "", 0},    {"abc", "0", 0},     {"-1.5", "-2", 1}, {"2.50", "2.5", 0},
    };
    for (const auto& C : Cases) {
        TStringList List;
        List.Add(Q(C.A));
        List.Add(Q(C.B));
        EXPECT_EQ(CompareAsNumbers(&List, 0, 1), C.Expected) << C.A << " vs " << C.B;
    }
}

// Equal empty items must compare equal, or the sort is handed a comparer that contradicts itself.
TEST(vtool, CompareAsNumbersSortsAListWithManyEmptyItems)
{
    TPinnedSeparators Pin(u'.', u',');
    TStringList List;
    for (int I = 0; I < 40; ++I) {
        List.Add(QString());
        List.Add(QString::number(40 - I));
        List.Add(Q(" "));
    }
    List.CustomSort(CompareAsNumbers);
    ASSERT_EQ(List.Count(), 120);
    for (int I = 0; I < 80; ++I)
        EXPECT_TRUE(List.Strings(I).trimmed().isEmpty()) << I;
    for (int I = 80; I < 120; ++I)
        EXPECT_EQ(List.Strings(I), QString::number(I - 79));
}

TEST(vtool, CompareAsDates)
{
    // Saved by hand because these cases change the date format, which TPinnedSeparators does not
    // cover; it is restored at the end.
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.ShortDateFormat = Q("dd.MM.yyyy");
    FormatSettings.DateSeparator = u'.';
    // Dates are parsed with the set "dd.MM.yyyy", so "5.3.2020" and "05.03.2020" are the same day.
    // An empty item is earlier than any date, and text that does not parse compares equal to
    // 30.12.1899.
    const struct {
        const char* A;
        const char* B;
        int Expected;
    } Cases[] = {{"01.02.2024", "31.01.2024", 1}, {"31.01.2024", "01.02.2024", -1}, {"5.3.2020", "05.03.2020", 0},
                 {"", "01.01.2000", -1},          {"01.01.2000", "", 1},            {"", "", 0},
                 {"no date", "30.12.1899", 0}};
    for (const auto& C : Cases) {
        TStringList List;
        List.Add(Q(C.A));
        List.Add(Q(C.B));
        EXPECT_EQ(CompareAsDates(&List, 0, 1), C.Expected) << C.A << " vs " << C.B;
    }
    FormatSettings = Saved;
}

TEST(vtool, ScalingByPixelsPerInch)
{
    // ScaleByPPI multiplies by PPI/96 and rounds halves to the even neighbour. For example, 11 at
    // 144 is 16.5 and gives 16, 14 at 120 is 17.5 and gives 18, 1 at 144 is 1.5 and gives 2, and
    // -11 at 144 gives -16.
    const struct {
        int PPI, Value, Expected;
    } Cases[] = {{96, 100, 100}, {144, 100, 150}, {144, 11, 16}, {120, 10, 12}, {120, 14, 18}, {120, 2, 2},
                 {144, 3, 4},    {144, 1, 2},     {96, 0, 0},    {144, -11, -16}};
    for (const auto& C : Cases) {
        SetScreenPixelsPerInchOverride(C.PPI);
        EXPECT_EQ(ScaleByPPI(C.Value), C.Expected) << C.Value << " at " << C.PPI;
    }
    const struct {
        int PPI, Height;
    } Fonts[] = {{96, -11}, {120, -14}, {144, -16}, {192, -22}};
    for (const auto& F : Fonts) {
        SetScreenPixelsPerInchOverride(F.PPI);
        TFont Font;
        Font.SetHeight(-30);
        SetDefaultFontHeight(&Font);
        EXPECT_EQ(Font.Height(), F.Height) << F.PPI;
    }
    // Set back to 0 so later tests do not run with the last pinned value.
    SetScreenPixelsPerInchOverride(0);

    const struct {
        int Height, M, D, Expected;
    } Scales[] = {{-11, 144, 96, -17}, {-11, 120, 96, -14}, {-13, 1, 2, -7}, {13, 1, 2, 7}, {-11, 96, 96, -11}};
    for (const auto& S : Scales) {
        TFont Font;
        Font.SetHeight(S.Height);
        ScaleFontHeight(&Font, S.M, S.D);
        EXPECT_EQ(Font.Height(), S.Expected) << S.Height << "*" << S.M << "/" << S.D;
    }
}

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    int Count = 0;

protected:
    // Returns false so every paint still reaches the widget; the filter only counts.
    bool eventFilter(QObject*, QEvent* E) override
    {
        if (E->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

} // namespace

TEST(vtool, UpdateProgressBarShowsTheNewPositionAtOnce)
{
    TForm F;
    auto* Bar = new TProgressBar(&F);
    Bar->SetParent(&F);
    F.Show();
    // Lets the first show and its paints finish before counting starts, so only paints caused by
    // UpdateProgressBar are seen.
    QCoreApplication::processEvents();
    TPaintCounter Paints;
    Bar->Widget()->installEventFilter(&Paints);

    // No event loop runs between the calls, as inside a long operation.
    UpdateProgressBar(Bar, 30, 60);
    EXPECT_EQ(Bar->Max(), 60);
    EXPECT_EQ(Bar->Position(), 30);
    const int AfterFirst = Paints.Count;
    // The new position must be painted at once, with no event loop in between.
    EXPECT_GE(AfterFirst, 1);
    UpdateProgressBar(Bar, 30, 60);
    // Repeating the same values must not repaint.
    EXPECT_EQ(Paints.Count, AfterFirst);
    UpdateProgressBar(Bar, 45, 60);
    EXPECT_GT(Paints.Count, AfterFirst);
    // A null bar is accepted without effect.
    UpdateProgressBar(nullptr, 1, 2);
}

TEST(vtool, HotTrackCoordFollowsTheMouseOverAFixedCell)
{
    TForm F;
    F.SetBounds(0, 0, 400, 200);
    auto* Grid = new TDrawGrid(&F);
    Grid->SetParent(&F);
    Grid->SetBounds(0, 0, 380, 180);
    // The option is added to the grid's existing options rather than replacing them.
    Grid->SetOptions(Grid->Options() | goFixedHotTrack);
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));

    // Before the mouse moves nothing is hot, shown as (-1, -1).
    EXPECT_EQ(GetHotTrackCoord(Grid), (TGridCoord {-1, -1}));
    // Moving to the centre of cell (2, 0) in viewport coordinates makes it the hot cell. Arguments
    // are column then row, so (0, 2) is a different cell.
    QTest::mouseMove(Grid->Viewport(), ToQRect(Grid->CellRect(2, 0)).center());
    EXPECT_EQ(GetHotTrackCoord(Grid), (TGridCoord {2, 0}));
    EXPECT_TRUE(IsHotTrackCoord(Grid, 2, 0));
    EXPECT_FALSE(IsHotTrackCoord(Grid, 0, 2));
    EXPECT_TRUE(SameHotTrackCoord(Grid, TGridCoord {2, 0}));

    // SetHotTrackCoord writes the grid's HotTrackCell directly, and AssignHotTrackCoord takes a
    // TGridCoord; the last check shows the cell is not marked pressed afterwards.
    SetHotTrackCoord(Grid, -1, -1);
    EXPECT_EQ(Grid->HotTrackCell().Coord, (TGridCoord {-1, -1}));
    AssignHotTrackCoord(Grid, TGridCoord {3, 0});
    EXPECT_TRUE(IsHotTrackCoord(Grid, 3, 0));
    EXPECT_FALSE(Grid->HotTrackCell().Pressed);
}

TEST(vtool, ApplyFontToken)
{
    TFont Reference;
    const int Size = Reference.Size();
    // Each token changes one thing on a font that starts italic. A "$" hex value sets the colour,
    // a positive number sets the size, and a colour name in any case sets the colour. Upper-case B
    // and U add bold or underline, and N clears the style. Zero, negative sizes, lower-case
    // letters, unknown words and an empty token leave the font unchanged.
    const struct {
        const char* Token;
        TColor Color;
        int Size;
        TFontStyles Style;
    } Cases[] = {
        {"$FF", 0x0000FF, Size, fsItalic},
        {"12", Reference.Color(), 12, fsItalic},
        {"0", Reference.Color(), Size, fsItalic},
        {"-5", Reference.Color(), Size, fsItalic},
        {"Navy", clNavy, Size, fsItalic},
        {"red", clRed, Size, fsItalic},
        {"B", Reference.Color(), Size, fsItalic | fsBold},
        {"U", Reference.Color(), Size, fsItalic | fsUnderline},
        {"N", Reference.Color(), Size, {}},
        {"b", Reference.Color(), Size, fsItalic},
        {"nonsense", Reference.Color(), Size, fsItalic},
        {"", Reference.Color(), Size, fsItalic},
    };
    for (const auto& C : Cases) {
        TFont Font;
        Font.SetStyle(fsItalic);
        ApplyFontToken(&Font, Q(C.Token));
        EXPECT_EQ(Font.Color(), C.Color) << C.Token;
        EXPECT_EQ(Font.Size(), C.Size) << C.Token;
        EXPECT_EQ(Font.Style(), C.Style) << C.Token;
    }
}

TEST(vtool, WideStringToAnsi)
{
    // Text is composed before conversion, so a letter with a following combining mark becomes the
    // single composed character when the code page has it. A character the code page lacks becomes
    // "?", and a mark with nothing to join is dropped. Code page 0 gives the UTF-8 bytes
    // unchanged, an empty string gives empty bytes, and code page 1 raises.
    const struct {
        const char* S;
        quint16 CodePage;
        QByteArray Expected;
    } Cases[] = {
        {"", 1252, QByteArray()},
        {"abc", 1252, QByteArray("abc")},
        {"caf\xc3\xa9", 1252, QByteArray("caf\xe9")},
        {"cafe\xcc\x81", 1252, QByteArray("caf\xe9")},      // composed first
        {"\xe2\x82\xac", 1252, QByteArray("\x80")},           // euro sign
        {"\xce\xa9", 1252, QByteArray("?")},                  // no omega in the code page
        {"q\xcc\x81", 1252, QByteArray("q")},                 // a mark left over is dropped
        {"\xc5\x99\xc3\xad", 1250, QByteArray("\xf8\xed")},
        {"\xc5\x99", 0, QByteArray("\xc5\x99")},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(WideStringToAnsi(Q(C.S), C.CodePage), C.Expected) << C.S << " in " << C.CodePage;
    EXPECT_THROW(WideStringToAnsi(Q("x"), 1), Exception);
}

TEST(vtool, AnsiEncoderServesManyTexts)
{
    // One converter for all the texts: each comes out as it does alone, nothing carried from the one before.
    const QString Texts[] = {Q("caf\xc3\xa9"), Q("\xe6\x97\xa5x"), Q("cafe\xcc\x81"), Q(""), Q("q\xcc\x81\xe2\x82\xac")};
    // Single-byte, multi-byte and UTF-8 code pages all go through the same comparison, and the
    // texts include an empty one and one ending in a mark followed by another character.
    for (const quint16 CodePage : {1252, 1250, 1258, 932, 65001}) {
        TAnsiEncoder Encoder(CodePage);
        for (const QString& S : Texts)
            EXPECT_EQ(Encoder.Encode(S), WideStringToAnsi(S, CodePage)) << S.toStdString() << " in " << CodePage;
    }
    // TAnsiEncoder rejects code page 1 already in its constructor, as WideStringToAnsi does.
    EXPECT_THROW(TAnsiEncoder(1), Exception);
}

TEST(vtool, MemoPopupItems)
{
    TPopupMenu Menu;
    std::vector<int> Clicked;
    // The handler gets the clicked item as Sender, and its Tag tells which command was chosen, so
    // the lambda only records tags.
    AddMemoPopupItems(&Menu, [&Clicked](TObject* Sender) {
        Clicked.push_back(dynamic_cast<TMenuItem*>(Sender)->Tag());
    });
    // There are sixteen items in this order. Separators have Tag 0. Select all, Find and Find next
    // carry shortcuts and no hint; every other item uses its caption as hint. All items are owned
    // by the menu itself and have no image.
    const struct {
        const char* Caption;
        int Tag;
        const char* ShortCut;
        const char* Hint;
    } Expected[] = {
        {"Undo", 1, "", "Undo"},
        {"-", 0, "", "-"},
        {"Cut", 2, "", "Cut"},
        {"Copy", 3, "", "Copy"},
        {"Paste", 4, "", "Paste"},
        {"Delete", 5, "", "Delete"},
        {"-", 0, "", "-"},
        {"Select all", 10, "Ctrl+A", ""},
        {"-", 0, "", "-"},
        {"Find", 11, "Ctrl+F", ""},
        {"Find next", 12, "Ctrl+R", ""},
        {"Change font", 13, "", "Change font"},
        {"Word wrap", 20, "", "Word wrap"},
        {"-", 0, "", "-"},
        {"Load from file...", 21, "", "Load from file..."},
        {"Save to file...", 22, "", "Save to file..."},
    };
    ASSERT_EQ(Menu.Items()->Count(), 16);
    for (int I = 0; I < 16; ++I) {
        const TMenuItem* Item = Menu.Items()->Items(I);
        EXPECT_EQ(Item->Caption(), Q(Expected[I].Caption)) << I;
        EXPECT_EQ(Item->Tag(), Expected[I].Tag) << I;
        EXPECT_EQ(ShortCutToText(Item->ShortCut()), Q(Expected[I].ShortCut)) << I;
        EXPECT_EQ(Item->Hint(), Q(Expected[I].Hint)) << I;
        EXPECT_EQ(Item->Owner(), &Menu) << I;
        EXPECT_EQ(Item->ImageIndex(), -1) << I;
    }
    // Index 12 is Word wrap: each trigger of its action flips Checked and also calls the handler
    // with tag 20. Find at index 9 calls it with 11 but stays unchecked.
    TMenuItem* WordWrap = Menu.Items()->Items(12);
    EXPECT_FALSE(WordWrap->Checked());
    WordWrap->Action()->trigger();
    EXPECT_TRUE(WordWrap->Checked());
    WordWrap->Action()->trigger();
    EXPECT_FALSE(WordWrap->Checked());
    Menu.Items()->Items(9)->Action()->trigger();
    EXPECT_EQ(Clicked, std::vector<int>({20, 20, 11}));
    EXPECT_FALSE(Menu.Items()->Items(9)->Checked());
}

TEST(vtool, CursorRoutinesReturnThePreviousCursor)
{
    ASSERT_NE(Screen, nullptr);
    // Each setter returns the cursor that was showing before it, so callers can put it back; Start
    // is kept for that purpose at the end.
    const TCursor Start = SetDefaultCursor();
    EXPECT_EQ(SetHourGlass(), crDefault);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EXPECT_EQ(SetSQLWaitCursor(), crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crSQLWait);
    EXPECT_EQ(SetScreenCursor(crHandPoint), crSQLWait);
    EXPECT_EQ(SetDefaultCursor(), crHandPoint);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    SetScreenCursor(Start);
}

TEST(vtool, AppDirFollowsTheProgramFolder)
{
    // A set program folder replaces the executable's folder in GetAppDir and gains a trailing
    // slash; an empty one brings the executable's folder back.
    Application->SetProgramFolder(Q("/opt/Norvane Tools"));
    EXPECT_EQ(GetAppDir(), Q("/opt/Norvane Tools/"));
    Application->SetProgramFolder(QString());
    EXPECT_EQ(GetAppDir(), QCoreApplication::applicationDirPath() + u'/');
}

namespace {

class TOnDemandForm : public TForm {
public:
    // Records the screen cursor seen during construction and throws when Fail is set, so
    // CreateFormOnce can be checked both for the wait cursor and for its cleanup after a failed
    // create.
    explicit TOnDemandForm(TComponent* AOwner) : TForm(AOwner)
    {
        CursorWhileCreating = Screen->Cursor();
        if (Fail)
            throw Exception(Q("cannot create"));
    }
    static inline bool Fail = false;
    static inline TCursor CursorWhileCreating = crDefault;
};

} // namespace

TEST(vtool, CreateFormOnceCreatesOnlyWhenMissing)
{
    TOnDemandForm* Form = nullptr;
    SetScreenCursor(crHandPoint);
    // CreateFormOnce returns true only when it builds a new form. The hourglass shows while the
    // constructor runs, the earlier cursor returns afterwards, and Application owns the form.
    EXPECT_TRUE(CreateFormOnce(Form, true));
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(TOnDemandForm::CursorWhileCreating, crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    EXPECT_EQ(Form->Owner(), Application);
    TOnDemandForm* const First = Form;
    // A second call on a non-null variable returns false and keeps the same form.
    EXPECT_FALSE(CreateFormOnce(Form, true));
    EXPECT_EQ(Form, First);

    // FreeFormOnce frees the form and nulls the variable, and returns false when the variable is
    // already null.
    EXPECT_TRUE(FreeFormOnce(Form));
    EXPECT_EQ(Form, nullptr);
    EXPECT_FALSE(FreeFormOnce(Form));

    TOnDemandForm::Fail = true;
    // A throwing constructor lets the exception through, leaves the variable null and still
    // restores the cursor.
    EXPECT_THROW(CreateFormOnce(Form, true), Exception);
    // Cleared at once so later tests build forms normally.
    TOnDemandForm::Fail = false;
    EXPECT_EQ(Form, nullptr);
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    SetDefaultCursor();
}

// A listed form freed by someone else (closed with free-on-close) must not leave its variable pointing at it,
// or the next CreateFormOnce would hand out the freed form.
TEST(vtool, FormFreedElsewhereEmptiesItsListedVariable)
{
    TOnDemandForm* Form = nullptr;
    ASSERT_TRUE(CreateFormOnce(Form, true));
    // Deleting the form directly still nulls the variable CreateFormOnce filled in, so the next
    // call builds a fresh form instead of returning the deleted one.
    delete Form;
    EXPECT_EQ(Form, nullptr);
    EXPECT_TRUE(CreateFormOnce(Form, true));
    EXPECT_NE(Form, nullptr);

    // The variable now belongs to another form: freeing an older one leaves it alone.
    TOnDemandForm* Older = Form;
    Form = nullptr;
    ASSERT_TRUE(CreateFormOnce(Form, true));
    delete Older;
    EXPECT_NE(Form, nullptr);
    // Frees the newest form so no form outlives the test.
    EXPECT_TRUE(FreeFormOnce(Form));
}
