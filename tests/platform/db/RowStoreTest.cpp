// The keys a text column sorts by: texts in ASCII and texts beyond it fold alike, at every depth.
#include "platform/db/RowStore.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <vector>

TEST(RowStoreTest, TextKeysFoldAsciiAndOtherTextsAlike)
{
    TRowStore S;
    S.Reset({TStorage::Text});
    const char* const Texts[] = {"abcdefghijklmnopq", "ABCDEFGHIJKLMNOPQ", "abcdefghÄbcdefgh", "ABCDEFGHäBCDEFGH",
                                 "straße", "STRASSE", "abc", "ABC", ""};
    for (const char* T : Texts)
        S.SetText(S.AddRow(S.RowCount()), 0, T);
    for (int Depth = 0; Depth < 3; ++Depth) {
        for (TRowStore::Row R = 0; R + 1 < 8; R += 2) {
            SCOPED_TRACE(std::string(Texts[R]) + " depth " + std::to_string(Depth));
            std::uint8_t RestA = 0, RestB = 0;
            const std::uint64_t A = S.SortKey(R, 0, true, Depth, RestA);
            const std::uint64_t B = S.SortKey(R + 1, 0, true, Depth, RestB);
            if (R == 4 && Depth == 0) {
                // ß has no single upper-case letter: it stays itself and sorts after SS.
                EXPECT_GT(A, B);
                continue;
            }
            EXPECT_EQ(A, B);
            EXPECT_EQ(RestA, RestB);
        }
    }
    std::uint8_t Rest = 0;
    EXPECT_EQ(S.SortKey(6, 0, true, 0, Rest), std::uint64_t(0x4142430000000000));
    EXPECT_EQ(Rest, 3);
    EXPECT_EQ(S.SortKey(0, 0, true, 1, Rest), std::uint64_t(0x494A4B4C4D4E4F50));
    EXPECT_EQ(Rest, 9);
    EXPECT_EQ(S.SortKey(0, 0, true, 2, Rest), std::uint64_t(0x5100000000000000));
    EXPECT_EQ(Rest, 1);
    EXPECT_EQ(S.SortKey(8, 0, true, 0, Rest), 0u);
    EXPECT_EQ(Rest, 0);
}

// The keys of many rows at once are the keys of each row: 16 bytes from 16 * Depth on, as SortKey gives them at
// depths 2 * Depth and 2 * Depth + 1, with the rank telling the bytes that follow. Texts of every length up to 40,
// in ASCII of both cases, beyond it at various places, with bytes that are no UTF-8, a byte order mark, texts too
// long for the blocks, and enough of them that texts end right at the end of a block.
TEST(RowStoreTest, KeysOfManyRowsAreTheKeysOfEachRow)
{
    TRowStore S;
    S.Reset({TStorage::Text, TStorage::Bytes, TStorage::Int, TStorage::Float});
    const std::string Pieces[] = {"a", "Z", "q", "é", "Ä", "ß", "ı", "€", "\xFF", "\xC3", " ", "0", "~"};
    std::mt19937 Rng(5);
    std::vector<std::string> Texts = {"", "\xEF\xBB\xBF" "abc", std::string(5000, 'x') + "y", std::string(5000, 'X')};
    while (Texts.size() < 12000) {
        std::string T;
        const std::size_t Length = Rng() % 41;
        const bool Ascii = Rng() % 3 != 0;
        while (T.size() < Length)
            T += Ascii ? std::string(1, static_cast<char>('A' + Rng() % 58)) : Pieces[Rng() % std::size(Pieces)];
        Texts.push_back(T);
    }
    for (std::size_t I = 0; I < Texts.size(); ++I) {
        const TRowStore::Row R = S.AddRow(static_cast<qint64>(I));
        if (I % 17 == 5)
            continue;  // null in every column
        S.SetText(R, 0, Texts[I]);
        S.SetText(R, 1, Texts[I]);
        S.SetInt(R, 2, static_cast<qint64>(Rng()) * (I % 2 ? -1 : 1));
        S.SetFloat(R, 3, (static_cast<double>(Rng()) - 2e9) / 7);
    }
    std::vector<TRowStore::Row> Rows(S.RowCount());
    std::iota(Rows.begin(), Rows.end(), 0u);
    std::vector<std::uint64_t> Highs(Rows.size()), Lows(Rows.size());
    std::vector<std::uint8_t> Ranks(Rows.size());
    for (int Col = 0; Col < S.ColumnCount(); ++Col)
        for (const bool CaseInsensitive : {true, false})
            for (int Depth = 0; Depth < 3; ++Depth) {
                SCOPED_TRACE("column " + std::to_string(Col) + " depth " + std::to_string(Depth)
                             + (CaseInsensitive ? " folded" : ""));
                S.SortKeys(Col, CaseInsensitive, Depth, Rows.data(), Rows.size(), Highs.data(), Lows.data(),
                           Ranks.data());
                for (const TRowStore::Row R : Rows) {
                    std::uint8_t Rest = 0, More = 0;
                    std::uint64_t High = 0, Low = 0;
                    int Rank = 0;
                    if (!S.IsNull(R, Col)) {
                        High = S.SortKey(R, Col, CaseInsensitive, 2 * Depth, Rest);
                        if (Rest > 8)
                            Low = S.SortKey(R, Col, CaseInsensitive, 2 * Depth + 1, More);
                        Rank = (Rest > 8 ? 8 + More : Rest) + 1;
                    }
                    ASSERT_EQ(Highs[R], High) << R;
                    ASSERT_EQ(Lows[R], Low) << R;
                    ASSERT_EQ(Ranks[R], Rank) << R;
                }
            }
}
