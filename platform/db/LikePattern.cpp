#include "platform/db/LikePattern.h"

#include "platform/db/DBTypes.h"
#include "platform/db/RowStore.h"

#include <algorithm>

namespace {

bool IsWildcard(QChar C)
{
    return C == u'*' || C == u'%';
}

bool NeedsEscape(QChar C)
{
    return IsWildcard(C) || C == u'_' || C == u'[';
}

// Whether [x] stands at I, x being a character that would otherwise be read as a wildcard or an escape.
bool IsEscapeAt(const QString& T, qsizetype I)
{
    return I + 2 < T.size() && T[I] == u'[' && T[I + 2] == u']' && NeedsEscape(T[I + 1]);
}

// The character of T at I, I moving to its last code unit. A lone surrogate is '?', as the text's UTF-8 holds it.
char32_t CharacterAt(const QString& T, qsizetype& I)
{
    const QChar c = T[I];
    if (c.isHighSurrogate() && I + 1 < T.size() && T[I + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, T[++I]);
    return c.isSurrogate() ? U'?' : c.unicode();
}

bool IsContinuation(unsigned char B)
{
    return (B & 0xC0) == 0x80;
}

// The start of the character that holds byte Q, looking back no further than From, where one starts. A character
// of more than one byte starts at the byte before its continuation bytes, and has at most three of them.
const unsigned char* CharacterStart(const unsigned char* Q, const unsigned char* From, const unsigned char* End)
{
    if (!IsContinuation(*Q))
        return Q;
    for (std::ptrdiff_t back = 1; back <= 3 && Q - back >= From; ++back) {
        const unsigned char* lead = Q - back;
        if (!IsContinuation(*lead))
            return Utf8SequenceLength(lead, End) > back ? lead : Q;
    }
    return Q;
}

}  // namespace

TLikePattern::TRun TLikePattern::MakeRun(std::u32string Chars)
{
    TRun run;
    for (unsigned b = 0; b < 256; ++b)
        run.Stops[b] = b >= 0x80 || FoldToUpper(b) == Chars.front();
    run.Border.assign(Chars.size(), 0);
    for (std::size_t i = 1, k = 0; i < Chars.size(); ++i) {
        while (k > 0 && Chars[i] != Chars[k])
            k = run.Border[k - 1];
        if (Chars[i] == Chars[k])
            ++k;
        run.Border[i] = static_cast<std::uint32_t>(k);
    }
    run.Chars = std::move(Chars);
    return run;
}

TLikePattern::TLikePattern(const std::u32string& Prepared)
{
    std::u32string run;
    for (const char32_t C : Prepared) {
        if (C != kAnyRun) {
            run.push_back(C);
            continue;
        }
        FWild = true;
        if (!run.empty())
            FRuns.push_back(MakeRun(std::move(run)));
        run.clear();
    }
    if (!run.empty())
        FRuns.push_back(MakeRun(std::move(run)));
    FAtStart = Prepared.empty() || Prepared.front() != kAnyRun;
    FAtEnd = Prepared.empty() || Prepared.back() != kAnyRun;
}

TLikePattern TLikePattern::Parse(const QString& Pattern)
{
    std::u32string prepared;
    qsizetype chars = 0;
    for (qsizetype i = 0; i < Pattern.size(); ++i) {
        char32_t c = 0;
        if (IsEscapeAt(Pattern, i)) {
            c = Pattern[i + 1].unicode();
            i += 2;
        } else if (IsWildcard(Pattern[i])) {
            // A row of wildcards is one.
            if (prepared.empty() || prepared.back() != kAnyRun)
                prepared.push_back(kAnyRun);
            continue;
        } else {
            c = CharacterAt(Pattern, i);
        }
        if (++chars > kMaxLength)
            throw EDatabaseError(QStringLiteral("A LIKE pattern may hold at most %1 characters besides its wildcards")
                                     .arg(kMaxLength));
        prepared.push_back(FoldToUpper(c));
    }
    return TLikePattern(prepared);
}

QString TLikePattern::Escape(const QString& Value)
{
    QString r;
    r.reserve(Value.size());
    for (const QChar c : Value) {
        if (NeedsEscape(c))
            r += u'[' + QString(c) + u']';
        else
            r += c;
    }
    return r;
}

QString TLikePattern::Unescape(const QString& Text)
{
    if (!Text.contains(u'['))
        return Text;
    QString r;
    r.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (IsEscapeAt(Text, i)) {
            r += Text[i + 1];
            i += 2;
        } else {
            r += Text[i];
        }
    }
    return r;
}

const unsigned char* TLikePattern::MatchAt(const TRun& Run, const unsigned char* P, const unsigned char* End)
{
    for (const char32_t C : Run.Chars) {
        if (P == End || NextFoldedUtf8(P, End) != C)
            return nullptr;
    }
    return P;
}

const unsigned char* TLikePattern::Find(const TRun& Run, const unsigned char* P, const unsigned char* End)
{
    const std::size_t n = Run.Chars.size();
    for (;;) {
        // Only ASCII bytes are passed over, each a character of its own, so P stays at the start of one. They are
        // counted on a pointer whose address is never taken, which the loop can keep in a register.
        const unsigned char* q = P;
        while (q < End && !Run.Stops[*q])
            ++q;
        P = q;
        if (P == End)
            return nullptr;
        if (NextFoldedUtf8(P, End) != Run.Chars.front())
            continue;
        // After a mismatch the longest run start that the characters read so far end with goes on, so the text
        // is read once; bytes are passed over again when there is none.
        std::size_t matched = 1;
        while (matched < n) {
            if (P == End)
                return nullptr;
            const char32_t c = NextFoldedUtf8(P, End);
            while (matched > 0 && c != Run.Chars[matched])
                matched = Run.Border[matched - 1];
            if (c != Run.Chars[matched])
                break;
            ++matched;
        }
        if (matched == n)
            return P;
    }
}

bool TLikePattern::EndsWith(const TRun& Run, const unsigned char* P, const unsigned char* End)
{
    // A character takes at most four bytes: the run can only cover the last 4n.
    const std::size_t n = Run.Chars.size();
    if (static_cast<std::size_t>(End - P) > 4 * n)
        P = CharacterStart(End - 4 * n, P, End);
    std::size_t count = 0;
    for (const unsigned char* q = P; q < End; ++count)
        NextFoldedUtf8(q, End);
    if (count < n)
        return false;
    for (; count > n; --count)
        NextFoldedUtf8(P, End);
    const unsigned char* q = MatchAt(Run, P, End);
    return q && q == End;
}

bool TLikePattern::Matches(std::string_view Text) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* const end = p + Text.size();
    SkipByteOrderMark(p, end);
    if (!FWild) {
        if (FRuns.empty())
            return p == end;
        // No match is null, which the end of an empty text may be too.
        const unsigned char* q = MatchAt(FRuns.front(), p, end);
        return q && q == end;
    }
    std::size_t first = 0;
    std::size_t last = FRuns.size();
    if (FAtStart) {
        p = MatchAt(FRuns.front(), p, end);
        if (!p)
            return false;
        first = 1;
    }
    if (FAtEnd)
        --last;
    // A run between wildcards may be found anywhere after the one before it; its first match leaves the most room.
    for (std::size_t i = first; i < last; ++i) {
        p = Find(FRuns[i], p, end);
        if (!p)
            return false;
    }
    return !FAtEnd || EndsWith(FRuns.back(), p, end);
}
