/*
 * Tests the text helpers of the RTF report: escaping field values into RTF, reading a document
 * back as plain text, splitting template tags, functions and arguments, moving formatting out of
 * tags, dropping line breaks outside pictures, and keeping file names from data inside an output
 * folder. Error cases compare exact messages through ReportErrorOf, or only check that an
 * Exception is thrown.
 */
#include "report/RTFReport2_PlainText.h"
#include "report/RTFReport2_Text.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Turns a TReportException from Action into its message so a test can compare the exact text;
// other exception types are not caught. "<no error>" stands for a run that threw nothing.
QString ReportErrorOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const TReportException& E) {
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(RTFReport2Text, EscapesValuesSoTheyCannotChangeTheDocument)
{
    const struct {
        QString Value, Rtf;
    } Cases[] = {
        {QStringLiteral("C:\\temp\\new"), QStringLiteral("C:\\\\temp\\\\new")},
        {QStringLiteral("Smith {Ltd}"), QStringLiteral("Smith \\{Ltd\\}")},
        {QStringLiteral("}"), QStringLiteral("\\}")},
        {QStringLiteral("a\r\nb\nc\rd"), QStringLiteral("a\\par b\\par c\\par d")},
        {QStringLiteral("x\ty"), QStringLiteral("x\\tab y")},
        {QStringLiteral("\u0160roub \u00e9"), QStringLiteral("\\u352\\'3froub \\u233\\'3f")},
        // Beyond U+7FFF RTF readers expect the signed 16-bit form.
        {QStringLiteral("\u20ac\uFFFD"), QStringLiteral("\\u8364\\'3f\\u-3\\'3f")},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(EscapeRTFText(C.Value), C.Rtf) << C.Value.toStdString();
        // Round trip: the escaped value, wrapped in a minimal document, must read back as the
        // value itself, so escaping cannot open groups or start control words.
        const QString Doc = QStringLiteral("{\\rtf1\\ansi ") + EscapeRTFText(C.Value) + QStringLiteral("}");
        QString Expected = C.Value;
        // Every break form is folded to "\n" first and then widened to CRLF, because \par reads
        // back as CRLF: "a\r\nb\nc\rd" becomes "a\r\nb\r\nc\r\nd". Replacing lone "\r" before
        // "\r\n" would turn each CRLF into two breaks.
        Expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        Expected.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        EXPECT_EQ(RTFToPlainText(Doc), Expected) << C.Value.toStdString();
    }
}

TEST(RTFReport2Text, EncodeRTFUnicodeLeavesAsciiAlone)
{
    EXPECT_EQ(EncodeRTFUnicode(QStringLiteral("\u010caj \\b {x}")), QStringLiteral("\\u268\\'3faj \\b {x}"));
}

TEST(RTFReport2Text, DecodesHexEscapesInTheAnsiCodePage)
{
    // Expected: \'e9 and \'80 become é and €, \'00 is dropped, and the invalid \'zz stays as
    // written.
    EXPECT_EQ(DecodeHexEscapes(QStringLiteral("caf\\'e9 \\'80 a\\'00b \\'zz")), QStringLiteral("caf\u00e9 \u20ac ab \\'zz"));
}

TEST(RTFReport2Text, SplitBracketsHonoursQuotesAndNesting)
{
    // Neither the quoted "(" nor the nested g(b) ends the argument list; only the bracket matching
    // the first one does.
    const TBrackets B = SplitBrackets(QStringLiteral("f(a, \"(\", g(b)) rest"));
    EXPECT_TRUE(B.Found);
    EXPECT_EQ(B.Before, QStringLiteral("f"));
    EXPECT_EQ(B.Inner, QStringLiteral("a, \"(\", g(b)"));
    EXPECT_EQ(B.After, QStringLiteral(" rest"));
    EXPECT_FALSE(SplitBrackets(QStringLiteral("plain")).Found);
    const QString Message = ReportErrorOf([] { SplitBrackets(QStringLiteral("f(a")); });
    EXPECT_EQ(Message, QStringLiteral("Bracket error in function: \"f(a\".\rBad format of template file."));
    // A ")" inside quotes does not count, so this call still lacks a closing bracket and must
    // fail.
    EXPECT_NE(ReportErrorOf([] { SplitBrackets(QStringLiteral("f(\")\"")); }), QStringLiteral("<no error>"));
}

TEST(RTFReport2Text, FindTagTakesTheParameterAndCanDeleteTheTag)
{
    // The text holds the tag in upper case and the search uses lower case, so the match ignores
    // case.
    QString Text = QStringLiteral("ab\\\\INFO(x=1)\\\\cd");
    int Pos = 0;
    EXPECT_EQ(FindTag(QStringLiteral("\\\\info("), QStringLiteral(")\\\\"), Text, Pos, true), QStringLiteral("x=1"));
    EXPECT_EQ(Pos, 2);
    EXPECT_EQ(Text, QStringLiteral("abcd"));
    // The tag was deleted, so searching again from position 2 finds nothing: the result is empty
    // and Pos becomes -1.
    EXPECT_TRUE(FindTag(QStringLiteral("\\\\info("), QStringLiteral(")\\\\"), Text, Pos, true).isEmpty());
    EXPECT_EQ(Pos, -1);
}

TEST(RTFReport2Text, CutArgumentTakesQuotedTextsFunctionsAndPlainArguments)
{
    // Doubled quotes inside quoted text collapse to one, the outer quotes stay, commas inside
    // brackets do not split, and surrounding spaces are trimmed.
    QString S = QStringLiteral(" \"a,\"\"b\" , str_upper(x, y), A.Name , 3 ");
    EXPECT_EQ(CutArgument(S, QLatin1Char(',')), QStringLiteral("\"a,\"b\""));
    EXPECT_EQ(CutArgument(S, QLatin1Char(',')), QStringLiteral("str_upper(x, y)"));
    EXPECT_EQ(CutArgument(S, QLatin1Char(',')), QStringLiteral("A.Name"));
    EXPECT_EQ(CutArgument(S, QLatin1Char(',')), QStringLiteral("3"));
    EXPECT_TRUE(S.isEmpty());
    QString Bad = QStringLiteral("\"open");
    EXPECT_THROW(CutArgument(Bad, QLatin1Char(',')), Exception);
}

TEST(RTFReport2Text, PosOutsideSkipsQuotesAndBrackets)
{
    // 14 is the only comma that is outside the round brackets, the square brackets and the quotes.
    EXPECT_EQ(PosOutside(QLatin1Char(','), QStringLiteral("f(a,b)[c,d]\",\",x")), 14);
    EXPECT_EQ(PosOutside(QLatin1Char(','), QStringLiteral("none")), -1);
}

TEST(RTFReport2Text, ExtractControlWordsMovesFormattingBehindTheTag)
{
    const struct {
        QString Tag, Left, Ctrl;
    } Cases[] = {
        {QStringLiteral("\\b A.Name"), QStringLiteral("A.Name"), QStringLiteral("\\b ")},
        {QStringLiteral("{\\b A.Name"), QStringLiteral("A.Name"), QStringLiteral("\\b {")},
        {QStringLiteral("A.N\\'e1zev"), QStringLiteral("A.N\\'e1zev"), QString()},
        {QStringLiteral("A.Name}"), QStringLiteral("A.Name"), QStringLiteral("}")},
    };
    for (const auto& C : Cases) {
        QString Tag = C.Tag;
        // The removed formatting comes back in its original order; \'e1 is part of the name, not a
        // control word.
        EXPECT_EQ(ExtractControlWords(Tag), C.Ctrl);
        EXPECT_EQ(Tag, C.Left);
    }
}

TEST(RTFReport2Text, SkipLeadingBreakByTemplateKind)
{
    QString Rtf = QStringLiteral("  \\par x");
    // The second argument strips spaces and \par from RTF; the third strips only a leading CRLF
    // from text.
    SkipLeadingBreak(Rtf, true, false);
    EXPECT_EQ(Rtf, QStringLiteral("x"));
    QString Kept = QStringLiteral("  \\par x");
    SkipLeadingBreak(Kept, false, false);
    EXPECT_EQ(Kept, QStringLiteral("  \\par x"));
    QString Txt = QStringLiteral("\r\nline\r\n");
    SkipLeadingBreak(Txt, false, true);
    EXPECT_EQ(Txt, QStringLiteral("line\r\n"));
}

TEST(RTFReport2Text, DeleteCRLFKeepsControlWordsEnded)
{
    // A break after a control word becomes a space so the word stays ended. After an escaped
    // backslash, "par" is plain text and the break simply goes. A control word that already ends
    // in a space just loses the break.
    QString S = QStringLiteral("a\\par\r\nWorld\\fs20\r\n1\\\\par\r\nx\\par \r\ny\r\n\\b\r\n");
    DeleteCRLF(S);
    EXPECT_EQ(S, QStringLiteral("a\\par World\\fs20 1\\\\parx\\par y\\b "));
}

TEST(RTFReport2Text, PictureGroupsAreLeftAlone)
{
    QString S = QStringLiteral("ab\r\nc{\\pict{\\x}\r\n0A}d\r\n");
    // DeleteCRLF runs only outside {\pict …} groups, nested braces included, so picture data keeps
    // its line breaks.
    ProcessOutsidePictures(S, DeleteCRLF);
    EXPECT_EQ(S, QStringLiteral("abc{\\pict{\\x}\r\n0A}d"));
    QString Open = QStringLiteral("x{\\pict 0A");
    EXPECT_EQ(ReportErrorOf([&] { ProcessOutsidePictures(Open, DeleteCRLF); }),
              QStringLiteral("Incorrect tag \"{pict\".\rBad format of template file."));
}

TEST(RTFReport2PlainText, ReadsTheBodyTextOfADocument)
{
    const QString Rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\generator x;}{\\info{\\title T}}\\viewkind4\\uc1\\pard\\f0 Hello \\b world\\b0\\par\r\n"
        "caf\\'e9 \\u268?aj\\tab{\\pict\\pngblip 89504E}end\\line x\\{y\\}\\\\z"
        "{\\field{\\*\\fldinst { INCLUDEPICTURE \"a.png\" }}{\\fldrslt {shown}}}\\par }");
    EXPECT_EQ(RTFToPlainText(Rtf),
              QStringLiteral("Hello world\r\ncaf\u00e9 \u010caj\tend\r\nx{y}\\zshown\r\n"));
}

TEST(RTFReport2PlainText, RejectsUnbalancedGroupsAndTextAfterTheDocument)
{
    EXPECT_THROW(RTFToPlainText(QStringLiteral("{\\rtf1 a")), Exception);
    EXPECT_THROW(RTFToPlainText(QStringLiteral("{\\rtf1 a}}")), Exception);
    EXPECT_THROW(RTFToPlainText(QStringLiteral("{\\rtf1 a} lost")), Exception);
    // A trailing CRLF after the closing brace is allowed; any other text, or an unbalanced brace,
    // throws.
    EXPECT_EQ(RTFToPlainText(QStringLiteral("{\\rtf1 a}\r\n")), QStringLiteral("a"));
}

TEST(RTFReport2Text, FileNamesFromDataStayInTheFolder)
{
    // Slashes, backslashes, colons and question marks become underscores, so a name cannot leave
    // the folder; ".." and an empty name both become "_".
    const struct {
        QString Name, Path;
    } Cases[] = {
        {QStringLiteral("A3_Photo.png"), QStringLiteral("/out/A3_Photo.png")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("/out/.._.._etc_passwd")},
        {QStringLiteral("..\\x.png"), QStringLiteral("/out/.._x.png")},
        {QStringLiteral("/abs.png"), QStringLiteral("/out/_abs.png")},
        {QStringLiteral("C:pic?.png"), QStringLiteral("/out/C_pic_.png")},
        {QStringLiteral(".."), QStringLiteral("/out/_")},
        {QString(), QStringLiteral("/out/_")},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FileInFolder(QStringLiteral("/out/"), C.Name), C.Path) << C.Name.toStdString();
    // A folder given without a trailing slash still gets one before the name.
    EXPECT_EQ(FileInFolder(QStringLiteral("/out"), QStringLiteral("a")), QStringLiteral("/out/a"));
}
