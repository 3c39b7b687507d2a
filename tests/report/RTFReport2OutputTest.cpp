#include "report/RTFReport2_Output.h"
#include "report/RTFReport2_Text.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Well-formed texts in every length of sequence, and what is not well-formed: cut short, overlong, surrogates,
// beyond the last character, stray continuation bytes, and a byte order mark in front.
const std::string Cases[] = {"",
                             "plain ASCII",
                             "N\xC3\xA4me 12",
                             "\xE2\x82\xAC 5",
                             "\xF0\x9F\x98\x80!",
                             "cut \xC3",
                             "cut \xE2\x82",
                             "overlong \xC0\xAF \xE0\x80\xAF",
                             "surrogate \xED\xA0\x80",
                             "beyond \xF4\x90\x80\x80",
                             "stray \x80\xBF",
                             "\xEF\xBB\xBF" "marked",
                             "late \xEF\xBB\xBF mark"};

} // namespace

TEST(RTFReport2Output, DecodesAsTheStringOfTheBytesDoes)
{
    TReportOutput Out, Direct;
    for (const std::string& Bytes : Cases) {
        SCOPED_TRACE(Bytes);
        const QString Expected = QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
        EXPECT_EQ(Out.Decoded(Bytes).toString(), Expected);
        Out.Append(Out.Decoded(Bytes));
        Out.Append(QChar(u'|'));
        Direct.AppendUtf8(Bytes);
        Direct.Append(QChar(u'|'));
    }
    QString All;
    for (const std::string& Bytes : Cases)
        All += QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size())) + u'|';
    EXPECT_EQ(Out.Take(), All);
    EXPECT_EQ(Direct.Take(), All);
}

TEST(RTFReport2Output, WritesNumbersAndGrowsWithoutLosingText)
{
    const qint64 Numbers[] = {0, 7, -7, 10, 999, -1000, std::numeric_limits<qint64>::max(),
                              std::numeric_limits<qint64>::min()};
    TReportOutput Out;
    QString Expected;
    // Far more than the room the output starts with.
    for (int Round = 0; Round < 500; ++Round) {
        for (const qint64 N : Numbers) {
            Out.AppendNumber(N);
            Out.Append(QLatin1StringView(";"));
            Expected += QString::number(N) + u';';
        }
    }
    EXPECT_EQ(Out.Take(), Expected);
    EXPECT_TRUE(Out.Take().isEmpty());
    Out.Append(QStringView(u"again"));
    EXPECT_EQ(Out.Take(), QStringLiteral("again"));
}

TEST(RTFReport2Output, WritesIntoTheRoomItIsGivenAndOnlyThere)
{
    // A string of its own is written over; its old text is gone, and it grows when the text is longer.
    TReportOutput Out(QString(8, u'x'));
    Out.Append(QStringView(u"ab"));
    EXPECT_EQ(Out.Take(), QStringLiteral("ab"));
    TReportOutput Short(QString(2, u'x'));
    Short.Append(QStringView(u"longer than the room"));
    EXPECT_EQ(Short.Take(), QStringLiteral("longer than the room"));
    // A string that is shared stays as it is.
    const QString Kept(8, u'y');
    TReportOutput Beside(Kept);
    Beside.Append(QStringView(u"cd"));
    EXPECT_EQ(Beside.Take(), QStringLiteral("cd"));
    EXPECT_EQ(Kept, QString(8, u'y'));
}

TEST(RTFReport2Output, WritesTheBytesItsTextEncodesTo)
{
    // Made as bytes, the output holds what the same text made as a string gives when encoded for its file.
    TReportOutput Utf8(TReportOutput::Utf8, QByteArray()), Rtf(TReportOutput::RtfAscii, QByteArray(64, 'x'));
    QString All;
    for (const std::string& Bytes : Cases) {
        Utf8.AppendUtf8(Bytes);
        Rtf.AppendUtf8(Bytes);
        All += QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
        for (TReportOutput* Out : {&Utf8, &Rtf}) {
            Out->Append(QLatin1StringView("\xE9|"));
            Out->AppendNumber(-12);
            Out->Append(QChar(u'\u20AC'));
        }
        All += QStringLiteral("\u00E9|-12\u20AC");
    }
    EXPECT_EQ(Utf8.TakeBytes(), All.toUtf8());
    QString Escaped;
    for (const QChar C : All)
        Escaped += C.unicode() < 128 ? QString(C) : QStringLiteral("\\u%1\\'3f").arg(static_cast<short>(C.unicode()));
    EXPECT_EQ(Rtf.TakeBytes(), Escaped.toLatin1());
}

TEST(RTFReport2Output, EscapesStoredBytesForRtfAsTheirTextIsEscaped)
{
    // Escaped straight from the bytes, a stored text gives what escaping its decoded text gives: the characters RTF
    // reserves, line ends of every kind and tabs too, and the texts that are not well-formed.
    std::vector<std::string> Texts(std::begin(Cases), std::end(Cases));
    for (const char* Special : {"{a}\\b\\", "1\r\n2\n3\r4\r\r\n5\n\r6\t7\r", "\xC3\xA4\r\n\xF0\x9F\x98\x80{"})
        Texts.emplace_back(Special);
    TReportOutput Direct(TReportOutput::RtfAscii, QByteArray()), Decoded(TReportOutput::RtfAscii, QByteArray());
    for (const std::string& Bytes : Texts) {
        SCOPED_TRACE(Bytes);
        TReportOutput One(TReportOutput::RtfAscii, QByteArray()), Reference(TReportOutput::RtfAscii, QByteArray());
        AppendRTFTextUtf8(One, Bytes);
        AppendRTFText(Reference, QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
        EXPECT_EQ(One.TakeBytes(), Reference.TakeBytes());
        // Many in a row, through the room the output grows.
        for (TReportOutput* Out : {&Direct, &Decoded})
            Out->AppendAscii("|");
        AppendRTFTextUtf8(Direct, Bytes);
        AppendRTFText(Decoded, QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    }
    EXPECT_EQ(Direct.TakeBytes(), Decoded.TakeBytes());
}

TEST(RTFReport2Output, AsciiGoesInAsItIsInEveryForm)
{
    // Also right after a piece that ended in half a surrogate pair, which then stands alone.
    TReportOutput Text, Utf8(TReportOutput::Utf8, QByteArray()), Rtf(TReportOutput::RtfAscii, QByteArray());
    for (TReportOutput* Out : {&Text, &Utf8, &Rtf}) {
        Out->Append(QStringView(u"a\xD83D"));
        Out->AppendAscii("0123456789abcdefg;");
        Out->AppendAscii("");
        Out->AppendAscii("x");
    }
    const QString All = QStringView(u"a\xD83D" u"0123456789abcdefg;x").toString();
    EXPECT_EQ(Text.Take(), All);
    EXPECT_EQ(Utf8.TakeBytes(), All.toUtf8());
    EXPECT_EQ(Rtf.TakeBytes(), EncodeRTFUnicode(All).toLatin1());
}
