/*
 * Tests CodeStr and DecodeStr, which shift each character by an entry of the configured key table.
 * The tests check round trips, the shift at each position, the zero entry and the length-mod-256
 * limit, and the fixture reinitialises the global configuration after each test.
 */
#include "base/VelmoCompGlobalCfg.h"
#include "base/vcodestr.h"

#include <gtest/gtest.h>

namespace {

QString Repeated(const QString& Piece, int Length)
{
    QString S;
    while (S.size() < Length)
        S += Piece;
    return S.left(Length);
}

// Restores the configuration a test changes.
class vcodestr : public ::testing::Test {
protected:
    // Some tests set KeyTable, so TearDown restores the defaults to keep later tests independent.
    void TearDown() override { InitVelmoCompConfig(); }
};

} // namespace

TEST_F(vcodestr, DecodeUndoesCode)
{
    const QString Cases[] = {
        QString(),
        QStringLiteral("secret"),
        QString::fromUtf8("P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88"),
        QString::fromUtf8("\xe5\xaf\x86\xe7\xa0\x81\xf0\x9f\x94\x91"),
        // Codes below the key values wrap below 0 and back.
        QString(QChar(0)) + QChar(1) + QChar(2) + QChar(0xFFFF),
        Repeated(QStringLiteral("abc"), 255),
        Repeated(QStringLiteral("xyz1"), 256),
        Repeated(QString::fromUtf8("\xc3\xa9\xc3\x9f"), 300),
        Repeated(QStringLiteral("q"), 1000),
    };
    for (const QString& S : Cases) {
        const QString Coded = CodeStr(S);
        // Coding keeps the length, and decoding gives back the text for every length up to 1000.
        EXPECT_EQ(Coded.size(), S.size());
        EXPECT_EQ(DecodeStr(Coded), S) << S.size();
    }
}

TEST_F(vcodestr, ShiftsEachPositionByItsKeyEntry)
{
    // Position p, counted from 1, uses entry p mod 10: position 1 uses entry 1 (1), position 10
    // uses entry 0 (10), and position 11 uses entry 1 again. Coding subtracts, decoding adds, and
    // 0 - 1 wraps to 0xFFFF.
    VelmoCompConfig.vCodeStrCfg.KeyTable = {10, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Position 1 uses entry 1, position 10 entry 0, position 11 entry 1 again.
    const QString S = QStringLiteral("kkkkkkkkkkkk");
    const QString Coded = CodeStr(S);
    EXPECT_EQ(Coded.at(0).unicode(), u'k' - 1);
    EXPECT_EQ(Coded.at(8).unicode(), u'k' - 9);
    EXPECT_EQ(Coded.at(9).unicode(), u'k' - 10);
    EXPECT_EQ(Coded.at(10).unicode(), u'k' - 1);
    EXPECT_EQ(DecodeStr(S).at(9).unicode(), u'k' + 10);
    EXPECT_EQ(CodeStr(QString(QChar(0))).at(0).unicode(), 0xFFFF);
}

TEST_F(vcodestr, KeyEntryZeroLeavesItsPositionsAlone)
{
    VelmoCompConfig.vCodeStrCfg.KeyTable = {9, 0, 9, 9, 9, 9, 9, 9, 9, 9};
    const QString Coded = CodeStr(QStringLiteral("abcdefghijklm"));
    EXPECT_EQ(Coded.at(0), u'a');
    EXPECT_EQ(Coded.at(10), u'k');
    EXPECT_NE(Coded.at(1), u'b');
}

TEST_F(vcodestr, OnlyTheFirstLengthMod256CharactersChange)
{
    const QString S256 = Repeated(QStringLiteral("pass"), 256);
    // At length 256, the length mod 256 is 0, so nothing changes; at length 300, only the first 44
    // characters are shifted.
    EXPECT_EQ(CodeStr(S256), S256);
    EXPECT_EQ(DecodeStr(S256), S256);

    const QString S300 = Repeated(QStringLiteral("pass"), 300);
    const QString Coded = CodeStr(S300);
    EXPECT_NE(Coded.left(44), S300.left(44));
    EXPECT_EQ(Coded.mid(44), S300.mid(44));
    for (int I = 0; I < 44; ++I)
        EXPECT_NE(Coded.at(I), S300.at(I)) << I;
}

TEST_F(vcodestr, LeavesTheArgumentUnchanged)
{
    const QString S = QStringLiteral("secret");
    const QString Copy = S;
    (void)CodeStr(S);
    (void)DecodeStr(S);
    EXPECT_EQ(S, Copy);
}
