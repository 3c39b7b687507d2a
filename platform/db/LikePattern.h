#pragma once
// A LIKE pattern made ready for matching many texts: the runs of characters between its wildcards, folded to
// upper case. A text is matched where it lies, each character folded as it is read; nothing is copied.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLikePattern {
public:
    // Stands for a wildcard (any run of characters) in a prepared pattern; no character has this code.
    static constexpr char32_t kAnyRun = 0x110000;

    TLikePattern() = default;
    // Prepared: the pattern's characters folded to upper case, kAnyRun for each wildcard.
    explicit TLikePattern(const std::u32string& Prepared);
    // Whether the UTF-8 Text, folded, matches the pattern.
    bool Matches(std::string_view Text) const;

private:
    // A run of characters between wildcards, and the bytes at which a search for it stops to look closer: an ASCII
    // byte that folds to its first character, and any byte of a character beyond ASCII.
    struct TRun {
        std::u32string Chars;
        std::array<std::uint8_t, 256> Stops {};
    };
    static TRun MakeRun(std::u32string Chars);
    // Where Run ends when it matches at P, else nullptr.
    static const unsigned char* MatchAt(const TRun& Run, const unsigned char* P, const unsigned char* End);
    // Where the first match of Run at P or after it ends, else nullptr.
    static const unsigned char* Find(const TRun& Run, const unsigned char* P, const unsigned char* End);
    // Whether Run matches at P or after it, ending at End.
    static bool EndsWith(const TRun& Run, const unsigned char* P, const unsigned char* End);

    std::vector<TRun> FRuns;  // the runs between wildcards, none empty
    bool FWild = false;       // the pattern holds a wildcard
    bool FAtStart = true;     // the first run must start the text
    bool FAtEnd = true;       // the last run must end it
};
