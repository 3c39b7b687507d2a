#include "platform/db/LikePattern.h"

#include "platform/db/DBTypes.h"
#include "support/LikeReference.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace {

struct TLikeCase {
    const char* Pattern;  // '*' for a wildcard; the other characters as they are folded already
    const char* Text;     // UTF-8
    bool Matches;
};

std::u32string Prepared(const char* Pattern)
{
    std::u32string r;
    for (const char32_t C : QString::fromUtf8(Pattern).toUcs4())
        r.push_back(C == U'*' ? TLikePattern::kAnyRun : C);
    return r;
}

}  // namespace

// A text matches when its characters, each folded to upper case as it is read, can be laid over the runs between
// the wildcards in order: a run may have to be found again further on, and the last one must end the text.
TEST(LikePatternTest, MatchesFoldedTextsAgainstRunsBetweenWildcards)
{
    const TLikeCase cases[] = {
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"**", "anything", true},
        {"ABC", "abc", true},
        {"ABC", "abcd", false},
        {"ABC*", "aBcd", true},
        {"*BCD", "abcd", true},
        {"*BCD", "abcde", false},
        {"*KALO*", "mikaLoru", true},
        {"*KALO*", "kakal", false},
        {"*AB*ABC", "ababc", true},
        {"*AB*ABC", "abcabc", true},
        {"*AB*ABC", "abab", false},
        {"A*A", "a", false},
        {"A*A", "aa", true},
        {"A*B*C", "axxbyyc", true},
        {"A*B*C", "axxcyyb", false},
        {"*AAB", "aaaab", true},
        // Characters beyond ASCII fold as they are read, also into ASCII (dotless i, long s).
        {"*ÄR*", "Ärger", true},
        {"STRASSE", "straße", false},
        {"*SS*", "straße", false},
        {"*ß*", "STRAßE", true},
        {"KI", "kı", true},
        {"*ST*", "ſt", true},
        {"I", "i\xCC\x87", false},
    };
    for (const TLikeCase& c : cases) {
        SCOPED_TRACE(std::string(c.Pattern) + " / " + c.Text);
        EXPECT_EQ(TLikePattern(Prepared(c.Pattern)).Matches(c.Text), c.Matches);
    }
}

namespace {

QByteArray Bytes(const char* Text, std::size_t Size)
{
    return QByteArray(Text, static_cast<qsizetype>(Size));
}

bool Matches(const QString& Pattern, const QByteArray& Text)
{
    return TLikePattern::Parse(Pattern).Matches(std::string_view(Text.constData(), static_cast<std::size_t>(Text.size())));
}

}  // namespace

// A pattern as a filter writes it: '*' and '%' are wildcards, the four escapes one character each, everything else
// (NUL, '_', a lone bracket) itself. A text is read as Qt shows it: a byte that starts no well-formed sequence is one
// U+FFFD, a byte order mark at its start is no character. A value without wildcards matches itself alone, never
// the empty text.
TEST(LikePatternTest, ParsedPatternsMatchTextsAsTheyAreShown)
{
    using namespace Qt::StringLiterals;
    const struct {
        QString Pattern;
        QByteArray Text;
        bool Matches;
    } cases[] = {
        {u""_s, "", true},
        {u"*"_s, "", true},
        {u"%%*"_s, "", true},
        {u"abc"_s, "", false},
        {u"abc"_s, "ABC", true},
        {TLikePattern::Escape(u"[[]"_s), "", false},
        {TLikePattern::Escape(u"[[]"_s), "[[]", true},
        {TLikePattern::Escape(u"%_*["_s), "", false},
        {TLikePattern::Escape(u"%_*["_s), "%_*[", true},
        {TLikePattern::Escape(u"%_*["_s), "%_*[x", false},
        {TLikePattern::Escape(QString(u"a\0b"_s)), Bytes("a\0b", 3), true},
        {TLikePattern::Escape(QString(u"a\0b"_s)), "ab", false},
        {TLikePattern::Escape(QString(u"a\0b"_s)), "", false},
        {QString(u"*\0*"_s), Bytes("x\0", 2), true},
        {u"a_c"_s, "abc", false},
        {u"a_c"_s, "A_C", true},
        {u"[*]"_s, "*", true},
        {u"[*]"_s, "x", false},
        {u"[a]"_s, "[A]", true},
        {u"*[[]*"_s, "x[", true},
        {u"a\\%"_s, "a\\", true},
        {u"\uFFFD"_s, "\xFF", true},
        {u"*\uFFFD*"_s, "a\x80z", true},
        {u"\uFFFD\uFFFD"_s, "\xE2\x82", true},
        {u"\uFFFD"_s, "\xE2\x82", false},
        {u"\uFFFD\uFFFD\uFFFD"_s, "\xED\xA0\x80", true},
        {u"abc"_s, "\xEF\xBB\xBF" "abc", true},
        {u"*\uFEFF"_s, "a\xEF\xBB\xBF", true},
        {u"*€"_s, "x€", true},
        {u"*€"_s, "€\x80", false},
        {u"*\uFFFD"_s, "€\x80", true},
        {u"*\uFFFD\uFFFD\uFFFD"_s, "a\xF0\x9F\x98", true},
        {u"*😀"_s, "\x80\x80\x80\xF0\x9F\x98\x80", true},
        {u"*ı"_s, "x\xC4\xB1", true},
        {u"*I"_s, "x\xC4\xB1", true},
        {u"ab*b"_s, "ab", false},
        {u"ab*b"_s, "abb", true},
        {QString(QChar(0xD800)), "?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pattern.toStdString() + " / " + c.Text.toHex().toStdString());
        EXPECT_EQ(Matches(c.Pattern, c.Text), c.Matches);
        EXPECT_EQ(LikeReference(c.Pattern, c.Text), c.Matches);
    }
}

// Any value, escaped, is a pattern that matches that value alone, and reads back as it was.
TEST(LikePatternTest, AnEscapedValueFindsItselfOnly)
{
    std::mt19937 random(48);
    for (int i = 0; i < 3000; ++i) {
        const QString value = QString::fromUtf8(RandomLikeText(random, 6));
        // A text that starts with a byte order mark is shown without it: no value to look for.
        if (value.startsWith(QChar(0xFEFF)))
            continue;
        const QString pattern = TLikePattern::Escape(value);
        SCOPED_TRACE(pattern.toStdString());
        EXPECT_EQ(TLikePattern::Unescape(pattern), value);
        EXPECT_TRUE(Matches(pattern, value.toUtf8()));
        EXPECT_EQ(Matches(pattern, QByteArray()), value.isEmpty());
        EXPECT_FALSE(Matches(pattern, value.toUtf8() + "x"));
    }
}

// Generated patterns and texts with LIKE's own characters, NUL and bytes that are no UTF-8: the matcher decides as
// the plain reference does.
TEST(LikePatternTest, GeneratedPatternsAndTextsMatchAsThePlainReferenceSays)
{
    std::mt19937 random(4848);
    int matched = 0;
    for (int i = 0; i < 20000; ++i) {
        const QString pattern = QString::fromUtf8(RandomLikeText(random, 5));
        const QByteArray text = RandomLikeText(random, 9);
        const bool expected = LikeReference(pattern, text);
        matched += expected;
        ASSERT_EQ(Matches(pattern, text), expected) << pattern.toStdString() << " / " << text.toHex().toStdString();
    }
    EXPECT_GT(matched, 500);
}

// The texts and patterns that once cost their product, or gigabytes: each is read once. A pattern longer than the
// bound is refused, however many wildcards it has besides.
TEST(LikePatternTest, LongPatternsAndTextsAreReadOnceAndBounded)
{
    const QByteArray mega(1 << 20, 'a');
    const QString nearMiss = u'*' + QString(1000, u'a') + QStringLiteral("b*");
    EXPECT_FALSE(Matches(nearMiss, mega));
    EXPECT_TRUE(Matches(nearMiss, mega + "b"));
    EXPECT_TRUE(Matches(u'*' + QString(1000, u'a'), mega));
    EXPECT_FALSE(Matches(u'*' + QString(1000, u'a') + u'b', mega));
    EXPECT_TRUE(Matches(QString(1000, u'a') + u'*', mega));
    EXPECT_TRUE(Matches(QStringLiteral("*AB*ABAC*"), QByteArray(100000, 'a') + "abababac" + QByteArray(100000, 'b')));

    const QByteArray ten(10 << 20, 'x');
    EXPECT_TRUE(Matches(QString(1000000, u'%'), ten));
    EXPECT_TRUE(Matches(QString(1000000, u'%') + u'x', ten));
    EXPECT_FALSE(Matches(QString(1000000, u'%') + u'y' + QString(1000000, u'*'), ten));

    EXPECT_NO_THROW(TLikePattern::Parse(QString(TLikePattern::kMaxLength, u'a') + QString(100000, u'*')));
    try {
        TLikePattern::Parse(TLikePattern::Escape(QString(TLikePattern::kMaxLength + 1, u'%')));
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& E) {
        EXPECT_TRUE(E.Message().contains(QString::number(TLikePattern::kMaxLength))) << E.Message().toStdString();
    }
}
