#include "platform/db/LikePattern.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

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
