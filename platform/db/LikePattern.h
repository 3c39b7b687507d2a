#pragma once
// LIKE as the dataset filter reads it. In a pattern '*' and '%' stand for any run of characters, none included, and
// [*], [%], [_] and [[] for that character alone; every other character stands for itself ('_' and NUL among them).
// Escape writes any value so that each of its characters stands for itself, as a pattern or as a compared value.
// A prepared pattern holds the runs of characters between its wildcards, folded to upper case, and matches a UTF-8
// text where it lies, each character folded as it is read and nothing copied, in time linear in the text whatever
// the pattern: a run is searched for without going back in the text, and a last run that must end the text is
// looked for in its tail only.

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLikePattern {
public:
    // Stands for a wildcard (any run of characters) in a prepared pattern; no character has this code.
    static constexpr char32_t kAnyRun = 0x110000;
    // Characters a pattern may hold besides its wildcards: a filter text may come from anyone.
    static constexpr qsizetype kMaxLength = 4096;

    TLikePattern() = default;
    // Prepared: the pattern's characters folded to upper case, kAnyRun for each wildcard.
    explicit TLikePattern(const std::u32string& Prepared);
    // Pattern as a filter writes it, prepared; raises EDatabaseError past kMaxLength characters.
    static TLikePattern Parse(const QString& Pattern);
    // Value written so that each of its characters stands for itself: '*', '%', '_' and '[' become [*], [%], [_]
    // and [[].
    static QString Escape(const QString& Value);
    // A compared value as a filter writes it, its escapes read.
    static QString Unescape(const QString& Text);
    // Whether the UTF-8 Text, folded, matches the pattern.
    bool Matches(std::string_view Text) const;

private:
    // A run of characters between wildcards: the bytes at which a search for it from its start stops to look closer
    // (an ASCII byte that folds to its first character, any byte beyond ASCII; first, where the search reads them);
    // its characters; and for each of its first i + 1 characters, the length of the longest run start that also
    // ends them (where a search goes on after a mismatch).
    struct TRun {
        std::array<std::uint8_t, 256> Stops {};
        std::u32string Chars;
        std::vector<std::uint32_t> Border;
    };
    static TRun MakeRun(std::u32string Chars);
    // Where Run ends when it matches at P, else nullptr (a run is never empty: a match never ends at null).
    static const unsigned char* MatchAt(const TRun& Run, const unsigned char* P, const unsigned char* End);
    // Where the first match of Run at P or after it ends, else nullptr.
    static const unsigned char* Find(const TRun& Run, const unsigned char* P, const unsigned char* End);
    // Whether the text from P to End ends with Run; reads no more than the bytes Run can cover.
    static bool EndsWith(const TRun& Run, const unsigned char* P, const unsigned char* End);

    std::vector<TRun> FRuns;  // the runs between wildcards, none empty
    bool FWild = false;       // the pattern holds a wildcard
    bool FAtStart = true;     // the first run must start the text
    bool FAtEnd = true;       // the last run must end it
};
