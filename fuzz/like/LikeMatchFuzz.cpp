// Feeds (pattern, text) pairs to the dataset's LIKE and its text comparison and checks each answer against a plain
// reading of the rules: the text as Qt reads its UTF-8, the pattern's characters ('*' and '%' any run, [*] [%] [_]
// and [[] that character alone, a lone surrogate '?'), both folded to upper case. The first two bytes give the
// pattern's length in UTF-16 code units, which follow; the rest is the text. Any mismatch aborts.
#include "platform/db/DBTypes.h"
#include "platform/db/LikePattern.h"
#include "platform/db/RowStore.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

namespace {

constexpr char32_t Any = 0xFFFFFFFF;

std::vector<char32_t> Shown(const QByteArray& Utf8)
{
    std::vector<char32_t> r;
    for (const char32_t c : QString::fromUtf8(Utf8).toUcs4())
        r.push_back(QChar::toUpper(c));
    return r;
}

std::vector<char32_t> PatternOf(const QString& P)
{
    std::vector<char32_t> r;
    for (qsizetype i = 0; i < P.size(); ++i) {
        const QChar c = P[i];
        if (c == u'[' && i + 2 < P.size() && P[i + 2] == u']' && QStringLiteral("*%_[").contains(P[i + 1])) {
            r.push_back(P[i + 1].unicode());
            i += 2;
        } else if (c == u'*' || c == u'%') {
            r.push_back(Any);
        } else if (c.isHighSurrogate() && i + 1 < P.size() && P[i + 1].isLowSurrogate()) {
            r.push_back(QChar::toUpper(QChar::surrogateToUcs4(c, P[i + 1])));
            ++i;
        } else {
            r.push_back(c.isSurrogate() ? U'?' : QChar::toUpper(char32_t(c.unicode())));
        }
    }
    return r;
}

// Whether P from I matches T from J, trying every length for a wildcard; Seen remembers the answers.
bool Reference(const std::vector<char32_t>& P, std::size_t I, const std::vector<char32_t>& T, std::size_t J,
               std::map<std::pair<std::size_t, std::size_t>, bool>& Seen)
{
    if (I == P.size())
        return J == T.size();
    const auto key = std::make_pair(I, J);
    if (const auto it = Seen.find(key); it != Seen.end())
        return it->second;
    bool r = false;
    if (P[I] == Any)
        r = Reference(P, I + 1, T, J, Seen) || (J < T.size() && Reference(P, I, T, J + 1, Seen));
    else
        r = J < T.size() && T[J] == P[I] && Reference(P, I + 1, T, J + 1, Seen);
    Seen[key] = r;
    return r;
}

bool Matches(const TLikePattern& P, const QByteArray& Text)
{
    return P.Matches(std::string_view(Text.constData(), static_cast<std::size_t>(Text.size())));
}

void Check(bool Holds)
{
    if (!Holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 2)
        return 0;
    const std::size_t units = std::min<std::size_t>((Data[0] | Data[1] << 8) % 256, (Size - 2) / 2);
    const QString pattern(reinterpret_cast<const QChar*>(Data + 2), static_cast<qsizetype>(units));
    const QByteArray text(reinterpret_cast<const char*>(Data + 2 + 2 * units),
                          static_cast<qsizetype>(Size - 2 - 2 * units));

    std::map<std::pair<std::size_t, std::size_t>, bool> seen;
    Check(Matches(TLikePattern::Parse(pattern), text) == Reference(PatternOf(pattern), 0, Shown(text), 0, seen));

    // The pattern's characters as a value: escaped, they find that value alone and read back as they were.
    const QString escaped = TLikePattern::Escape(pattern);
    Check(TLikePattern::Unescape(escaped) == pattern);
    const TLikePattern exact = TLikePattern::Parse(escaped);
    const QByteArray value = pattern.toUtf8();
    // A text that starts with a byte order mark is shown without it.
    if (!value.startsWith("\xEF\xBB\xBF"))
        Check(Matches(exact, value));
    Check(Matches(exact, text) == (Shown(text) == PatternOf(escaped)));

    // Texts compared without regard to case: as their shown characters, folded, compare.
    const QByteArray a = text.left(text.size() / 2);
    const QByteArray b = text.mid(text.size() / 2);
    const int c = CompareUtf8(std::string_view(a.constData(), std::size_t(a.size())),
                              std::string_view(b.constData(), std::size_t(b.size())), true);
    const std::vector<char32_t> sa = Shown(a), sb = Shown(b);
    Check(c == (sa < sb ? -1 : sb < sa ? 1 : 0));
    return 0;
}
