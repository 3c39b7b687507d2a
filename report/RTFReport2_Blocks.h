#pragma once
// The conditional blocks of a template text, found in one pass so that resolving them costs time linear in the
// text however deep they nest. Positions are 0-based.

#include <QString>
#include <vector>

// Conditional blocks nest at most this deep.
constexpr int MaxBlockNesting = 100;

struct TConditionBlock {
    int Open = 0;    // the opening marker
    int TagEnd = -1; // just after the opening tag's closing delimiter; -1 when the tag is not closed
    int Else = -1;   // the else marker at the block's own level; -1 when none
    int End = -1;    // the end marker; -1 when missing
};

class TConditionBlocks {
public:
    // The blocks of Text with the markers "\\if", "\\elseif\\", "\\endif\\", or their inline forms "\\iif",
    // "\\elseiif\\", "\\endiif\\" (ignoring case). An opening tag runs to the next delimiter; markers inside it are
    // part of its condition. Blocks nesting deeper than MaxBlockNesting are a template error.
    TConditionBlocks(const QString& Text, bool Inline);

    bool IsEmpty() const { return FBlocks.empty(); }
    // The first block that opens in [From, To); nullptr when none.
    const TConditionBlock* FirstIn(int From, int To) const;
    const QString& ElseMarker() const { return FElse; }
    const QString& EndMarker() const { return FEnd; }

private:
    QString FOpen, FElse, FEnd;
    std::vector<TConditionBlock> FBlocks; // in the order of their opening markers
};

// The positions of Marker in Text (ignoring case), left to right without overlapping.
std::vector<int> MarkerPositions(const QString& Marker, const QString& Text);
// The first of Positions (ascending) in [From, To - Length]; -1 when none.
int FirstPositionIn(const std::vector<int>& Positions, int From, int To, int Length);
