#include "platform/db/LikePattern.h"

#include "platform/db/RowStore.h"

TLikePattern::TRun TLikePattern::MakeRun(std::u32string Chars)
{
    TRun run;
    for (unsigned b = 0; b < 256; ++b)
        run.Stops[b] = b >= 0x80 || (!Chars.empty() && ((b >= 'a' && b <= 'z') ? b - 32u : b) == Chars.front());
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
    if (!run.empty() || !FWild)
        FRuns.push_back(MakeRun(std::move(run)));
    FAtStart = Prepared.empty() || Prepared.front() != kAnyRun;
    FAtEnd = Prepared.empty() || Prepared.back() != kAnyRun;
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
    for (;;) {
        // Only ASCII bytes are passed over, so P stays at the start of a character.
        while (P < End && !Run.Stops[*P])
            ++P;
        if (P == End)
            return nullptr;
        const unsigned char* next = P;
        if (NextFoldedUtf8(next, End) == Run.Chars.front()) {
            const unsigned char* at = next;
            std::size_t i = 1;
            while (i < Run.Chars.size() && at < End && NextFoldedUtf8(at, End) == Run.Chars[i])
                ++i;
            if (i == Run.Chars.size())
                return at;
        }
        P = next;
    }
}

bool TLikePattern::EndsWith(const TRun& Run, const unsigned char* P, const unsigned char* End)
{
    while (P < End) {
        if (MatchAt(Run, P, End) == End)
            return true;
        NextFoldedUtf8(P, End);
    }
    return false;
}

bool TLikePattern::Matches(std::string_view Text) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* const end = p + Text.size();
    if (!FWild)
        return MatchAt(FRuns.front(), p, end) == end;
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
