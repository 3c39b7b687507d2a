#pragma once
// LIKE as the tests read its rules, written apart from the dataset's matcher and as plainly as it goes: the text is
// what Qt reads of its UTF-8 bytes (the text a field shows), the pattern is read character by character ('*' and
// '%' any run, [*] [%] [_] and [[] that character alone, a lone surrogate '?' as UTF-8 holds it), both folded to
// upper case one character for one, and a table of every pattern start against every text start decides. Slow on
// purpose: it is the yardstick, not a matcher.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <iterator>
#include <vector>

// A random byte text for a differential test: ASCII letters and LIKE's own characters, NUL, characters beyond ASCII,
// and bytes that are no UTF-8 (a stray continuation byte, a cut sequence, an encoded surrogate, a byte order mark).
template <class TRandom>
QByteArray RandomLikeText(TRandom& Random, int MaxPieces)
{
    static const QByteArray Pieces[] = {
        "a", "A", "b", "B", "z", "%", "_", "*", "[", "]", "\\", "'", QByteArray(1, '\0'), "\xC3\xA4", "\xC3\x84",
        "\xC3\x9F", "\xC4\xB1", "\xC5\xBF", "\xF0\x9F\x98\x80", "\xFF", "\x80", "\xE2\x82", "\xED\xA0\x80",
        "\xEF\xBB\xBF", "\xEF\xBF\xBD"};
    QByteArray T;
    const int n = static_cast<int>(Random() % static_cast<unsigned>(MaxPieces + 1));
    for (int i = 0; i < n; ++i)
        T += Pieces[Random() % std::size(Pieces)];
    return T;
}

inline bool LikeReference(const QString& Pattern, const QByteArray& Text)
{
    constexpr char32_t Any = 0xFFFFFFFF;
    std::vector<char32_t> P;
    for (qsizetype i = 0; i < Pattern.size(); ++i) {
        const QChar c = Pattern[i];
        if (c == u'[' && i + 2 < Pattern.size() && Pattern[i + 2] == u']'
            && QStringLiteral("*%_[").contains(Pattern[i + 1])) {
            P.push_back(Pattern[i + 1].unicode());
            i += 2;
        } else if (c == u'*' || c == u'%') {
            if (P.empty() || P.back() != Any)
                P.push_back(Any);
        } else if (c.isHighSurrogate() && i + 1 < Pattern.size() && Pattern[i + 1].isLowSurrogate()) {
            P.push_back(QChar::toUpper(QChar::surrogateToUcs4(c, Pattern[i + 1])));
            ++i;
        } else {
            P.push_back(c.isSurrogate() ? U'?' : QChar::toUpper(char32_t(c.unicode())));
        }
    }
    std::vector<char32_t> T;
    for (const char32_t c : QString::fromUtf8(Text).toUcs4())
        T.push_back(QChar::toUpper(c));
    // Matched[j]: the pattern read so far matches the first j characters of the text.
    std::vector<char> Matched(T.size() + 1, 0), Next;
    Matched[0] = 1;
    for (const char32_t p : P) {
        Next.assign(T.size() + 1, 0);
        bool any = false;
        for (std::size_t j = 0; j <= T.size(); ++j) {
            any = any || Matched[j];
            Next[j] = p == Any ? any : j > 0 && Matched[j - 1] && T[j - 1] == p;
        }
        Matched.swap(Next);
    }
    return Matched[T.size()];
}
