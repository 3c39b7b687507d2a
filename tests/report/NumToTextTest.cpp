/*
 * Checks how amounts are spelled out in words, in English and in Czech. A parameterized table
 * sends each row through NumToTextLang with a single space as separator and no subcurrency word,
 * one suite per language. The plain tests then call NumToTextCZ and NumToTextEN directly. They
 * show that the separator and the currency words come from the caller, that amounts too large for
 * exact cents are spelled in whole units, and that values out of range throw an Exception.
 */
#include "report/NumToText.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// One table row: lang and currency are read as Latin-1, while expected is decoded from UTF-8
// because the Czech words carry accents.
struct Case {
    const char* lang;
    const char* currency;
    double value;
    const char* expected;
};

class NumToTextTable : public ::testing::TestWithParam<Case> {};

TEST_P(NumToTextTable, SpellsTheAmount)
{
    const Case& c = GetParam();
    // The streamed language and value name the failing row, since a parameterized failure
    // otherwise shows only its index.
    EXPECT_EQ(NumToTextLang(QString::fromLatin1(c.lang), QStringLiteral(" "), QString::fromLatin1(c.currency),
                            QString(), c.value),
              QString::fromUtf8(c.expected))
        << c.lang << " " << c.value;
}

// An empty currency spells the bare number, and "short" and "long" add the currency word. Other
// text, such as "EUR", stands as written after the units ("Forty EUR Twenty Cents"). The cents are
// still spelled with "Cents" when no currency is given, as in 12.5 giving "Twelve Fifty Cents".
INSTANTIATE_TEST_SUITE_P(English, NumToTextTable, ::testing::Values(
    Case{"EN", "", 0, "Zero"},
    Case{"EN", "short", 0, "Zero Dollars"},
    Case{"EN", "short", 1, "One Dollar"},
    Case{"EN", "short", 2, "Two Dollars"},
    Case{"EN", "long", 5, "Five Dollars"},
    Case{"EN", "", 11, "Eleven"},
    Case{"EN", "", 21, "Twenty One"},
    Case{"EN", "", 100, "One Hundred"},
    Case{"EN", "short", 101, "One Hundred One Dollar"},
    Case{"EN", "", 1000, "One Thousand"},
    Case{"EN", "", 1000000, "One Million"},
    Case{"EN", "", 3000000000.0, "Three Billion"},
    Case{"EN", "short", 123.45, "One Hundred Twenty Three Dollars Forty Five Cents"},
    Case{"EN", "", 12.5, "Twelve Fifty Cents"},
    Case{"EN", "short", 0.01, "Zero Dollars One Cents"},
    Case{"EN", "", -7, "minus Seven"},
    Case{"EN", "EUR", 40.2, "Forty EUR Twenty Cents"},
    Case{"EN", "", 2000000000000.0, "Two Trillion "},
    // The cents round into the units.
    Case{"EN", "short", 1.999, "Two Dollars"},
    // The largest amount: exact in a double, so no stray cents.
    Case{"EN", "", 999999999999999.0,
         "Nine Hundred Ninety Nine Trillion  Nine Hundred Ninety Nine Billion Nine Hundred Ninety Nine Million "
         "Nine Hundred Ninety Nine Thousand Nine Hundred Ninety Nine"}));

// Czech words follow the count: 1 koruna, 2 to 4 koruny, 5 and up korun, and likewise for tisíc,
// milión and miliarda. The language code is matched in either case ("cz" works). With "long",
// 1234567.89 gives the units with "korun českých" and then 89 as "osmdesát devět haléřů".
INSTANTIATE_TEST_SUITE_P(Czech, NumToTextTable, ::testing::Values(
    Case{"CZ", "", 0, "nula"},
    Case{"CZ", "short", 0, "nula korun"},
    Case{"CZ", "long", 1, "jedna koruna česká"},
    Case{"CZ", "long", 2, "dvě koruny české"},
    Case{"CZ", "long", 5, "pět korun českých"},
    Case{"CZ", "short", 11, "jedenáct korun"},
    Case{"CZ", "short", 21, "dvacet jedna korun"},
    Case{"CZ", "short", 100, "sto korun"},
    Case{"CZ", "short", 101, "sto jedna koruna"},
    Case{"CZ", "", 200, "dvě stě"},
    Case{"CZ", "", 300, "tři sta"},
    Case{"CZ", "", 500, "pět set"},
    Case{"CZ", "", 1000, "jeden tisíc"},
    Case{"CZ", "", 3000, "tři tisíce"},
    Case{"CZ", "", 21000, "dvacet jedna tisíc"},
    Case{"CZ", "", 1000000, "jeden milión"},
    Case{"CZ", "", 2000000, "dva milióny"},
    Case{"CZ", "", 1000001, "jeden milión jedna"},
    Case{"CZ", "", 1000000000, "jedna miliarda"},
    Case{"CZ", "", 2000000000, "dvě miliardy"},
    Case{"CZ", "", 5000000000000.0, "pět biliónů"},
    Case{"CZ", "", 0.99, "nula devadesát devět haléřů"},
    Case{"CZ", "short", 0.99, "nula korun devadesát devět haléřů"},
    Case{"CZ", "long", 1234567.89,
         "jeden milión dvě stě třicet čtyři tisíc pět set šedesát sedm korun českých osmdesát devět haléřů"},
    Case{"CZ", "", -1.5, "mínus jedna padesát haléřů"},
    // Half a hundredth goes to the even hundredth (both values are exact in binary).
    Case{"CZ", "", 0.125, "nula dvanáct haléřů"},
    Case{"CZ", "", 0.375, "nula třicet osm haléřů"},
    // Units and cents are rounded together.
    Case{"CZ", "short", 0.995, "jedna koruna"},
    Case{"CZ", "short", 99.999, "sto korun"},
    // Rounds to nothing: no sign in front of zero.
    Case{"CZ", "", -0.001, "nula"},
    Case{"cz", "", 4, "čtyři"}));

// Arguments are separator, currency, subcurrency and value. For 202.02, every word is joined by
// "-", the given "Kč" follows the units, and "h" follows the spelled cents "dva".
TEST(NumToText, SeparatorAndSubcurrencyAreTheCallers)
{
    EXPECT_EQ(NumToTextCZ(QStringLiteral("-"), QStringLiteral("Kč"), QStringLiteral("h"), 202.02),
              QStringLiteral("dvě-stě-dvě-Kč-dva-h"));
    EXPECT_EQ(NumToTextEN(QString(), QString(), QString(), 15), QStringLiteral("Fifteen"));
}

// Halves of a whole unit round to the even unit: ...000.5 adds no last word, while ...001.5 ends
// in "Two".
TEST(NumToText, AmountsBeyondTheCentsOfADoubleAreSpelledInWholeUnits)
{
    // 90 071 992 547 409.99 × 100 is beyond 2^53: the cents cannot be told apart, so none are written.
    EXPECT_EQ(NumToTextEN(QStringLiteral(" "), QString(), QString(), 123456789012345.0),
              QStringLiteral("One Hundred Twenty Three Trillion  Four Hundred Fifty Six Billion Seven Hundred Eighty "
                             "Nine Million Twelve Thousand Three Hundred Forty Five"));
    EXPECT_EQ(NumToTextEN(QStringLiteral(" "), QString(), QString(), 100000000000000.5),
              QStringLiteral("One Hundred Trillion "));
    EXPECT_EQ(NumToTextEN(QStringLiteral(" "), QString(), QString(), 100000000000001.5),
              QStringLiteral("One Hundred Trillion  Two"));
}

TEST(NumToText, OutOfRange)
{
    // 999999999999999.5 rounds to the even unit 1e15, which is past the largest amount, so it
    // fails like 1e15 itself, infinity and NaN.
    const double bad[] = {1e15, -1e15, 999999999999999.5, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (double v : bad) {
        try {
            NumToTextCZ(QStringLiteral(" "), QString(), QString(), v);
            // Reached only when no exception was thrown; ADD_FAILURE records it and the loop goes
            // on to the next value.
            ADD_FAILURE() << v;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Number out of range")) << v;
        }
    }
}

} // namespace
