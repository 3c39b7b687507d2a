/*
 * Finds the conditional blocks of a template text in one left-to-right scan, keeping a stack of
 * the blocks whose end marker has not yet been seen. Each opening marker adds a block to FBlocks,
 * so the blocks stay sorted by opening position. FirstIn binary-searches that order.
 * MarkerPositions and FirstPositionIn do the same for a plain list of marker positions.
 */
#include "report/RTFReport2_Blocks.h"
#include "report/RTFReport2_Text.h"

#include <algorithm>

TConditionBlocks::TConditionBlocks(const QString& Text, bool Inline)
    : FOpen(Inline ? QStringLiteral("\\\\iif") : QStringLiteral("\\\\if")),
      FElse(Inline ? QStringLiteral("\\\\elseiif\\\\") : QStringLiteral("\\\\elseif\\\\")),
      FEnd(Inline ? QStringLiteral("\\\\endiif\\\\") : QStringLiteral("\\\\endif\\\\"))
{
    const QStringView S(Text);
    std::vector<int> Open; // indexes into FBlocks of the blocks not yet ended, innermost last
    int i = 0;
    // Every marker starts with the delimiter: only there can one stand.
    while ((i = static_cast<int>(Text.indexOf(QLatin1String("\\\\"), i))) >= 0) {
        if (TextAt(FOpen, S, i)) {
            // Open holds only blocks not yet ended, so its size is the current depth; the check
            // comes before the push, which refuses the block one past the limit.
            if (static_cast<int>(Open.size()) >= MaxBlockNesting)
                RaiseNestingError(QStringLiteral("Conditional blocks"), MaxBlockNesting);
            TConditionBlock B;
            B.Open = i;
            // The condition runs from past the two-character delimiter to the next delimiter. The
            // scan resumes at TagEnd, so any marker inside the condition is skipped.
            const int Close = static_cast<int>(Text.indexOf(QLatin1String("\\\\"), i + 2));
            B.TagEnd = Close < 0 ? -1 : Close + 2;
            Open.push_back(static_cast<int>(FBlocks.size()));
            FBlocks.push_back(B);
            // An opening tag that never closes ends the scan, because nothing after it can stand
            // as a marker of its own.
            if (Close < 0)
                break;
            i = B.TagEnd;
        } else if (TextAt(FElse, S, i)) {
            // Only the first else marker of the innermost open block is kept. An else or end
            // marker outside any block is skipped.
            if (!Open.empty() && FBlocks[Open.back()].Else < 0)
                FBlocks[Open.back()].Else = i;
            i += static_cast<int>(FElse.size());
        } else if (TextAt(FEnd, S, i)) {
            if (!Open.empty()) {
                FBlocks[Open.back()].End = i;
                Open.pop_back();
            }
            i += static_cast<int>(FEnd.size());
        } else {
            ++i;
        }
    }
}

const TConditionBlock* TConditionBlocks::FirstIn(int From, int To) const
{
    // Because FBlocks is pushed in scan order, lower_bound finds the first block whose Open is at
    // least From.
    const auto It = std::lower_bound(FBlocks.begin(), FBlocks.end(), From,
                                     [](const TConditionBlock& B, int P) { return B.Open < P; });
    return It != FBlocks.end() && It->Open < To ? &*It : nullptr;
}

std::vector<int> MarkerPositions(const QString& Marker, const QString& Text)
{
    std::vector<int> Positions;
    // Restarting the search past the marker's length keeps the matches from overlapping.
    for (int P = PosText(Marker, Text); P >= 0; P = PosText(Marker, Text, P + static_cast<int>(Marker.size())))
        Positions.push_back(P);
    return Positions;
}

int FirstPositionIn(const std::vector<int>& Positions, int From, int To, int Length)
{
    const auto It = std::lower_bound(Positions.begin(), Positions.end(), From);
    // Example: Positions {5, 20}, From 6, Length 4: with To 25 the result is 20, since 24 <= 25.
    // With To 23 the result is -1.
    return It != Positions.end() && *It + Length <= To ? *It : -1;
}
