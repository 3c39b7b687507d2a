// The keys a text column sorts by: texts in ASCII and texts beyond it fold alike, at every depth.
#include "platform/db/RowStore.h"

#include <gtest/gtest.h>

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
