#include "platform/rtl/FloatDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Shown(const TDecimalDigits& D)
{
    return "0." + std::string(D.Digits, static_cast<std::size_t>(D.Count)) + "e" + std::to_string(D.Exponent);
}

// Where the whole-number way answers, it gives what the general way gives.
void CompareWithGeneralWay(const std::vector<double>& Values, int Decimals)
{
    for (const double Value : Values) {
        for (const double V : {Value, -Value}) {
            TDecimalDigits Fast;
            if (!RoundFixed(V, Decimals, Fast))
                continue;
            const TDecimalDigits General = RoundExpansion(ExpandFloat(V), 15, Decimals);
            EXPECT_EQ(Shown(Fast), Shown(General)) << V << " with " << Decimals << " decimals";
        }
    }
}

} // namespace

TEST(RoundFixed, GivesTheGeneralWaysDigitsForChosenValues)
{
    const std::vector<double> Values = {
        0, 1, 1.25, 0.125, 2.675, 1.005, 1.015, 1.025, 0.005, 0.015, 0.045, 1.0049999999999999, 8.345, 10.005,
        0.05, 0.5, 1.5, 2.5, 999.995, 9.995, 99999.995, 0.0049, 0.0051, 0.006, 0.0004, 12501.25, 1234567.891,
        19.99, 0.1, 0.2, 0.3, 0.7, 1e-5, 1e-9, 5e-10, 4.9e-10, 1e-300, 5e-324, 123456789.125, 99999999999.995,
        999999999999.99, 9999999999999.9, 99999999999999.9, 999999999999999.0, 999999999999999.9, 1e14, 1e15,
        4503599627370495.5, 123456.7890123, 1.0 / 3, 2.0 / 3, 7.0 / 9, 1e15 - 0.5, 0.045000000000000005,
    };
    for (int Decimals = 0; Decimals <= 9; ++Decimals)
        CompareWithGeneralWay(Values, Decimals);
}

TEST(RoundFixed, GivesTheGeneralWaysDigitsForHalvesAndTheirNeighbours)
{
    // Values at and next to the halves of the last decimal, where rounding decides, over many magnitudes.
    for (int Decimals = 0; Decimals <= 9; ++Decimals) {
        std::vector<double> Values;
        for (const double Whole : {0.0, 1.0, 7.0, 42.0, 999.0, 12345.0, 987654321.0, 12345678901.0}) {
            for (int K = 0; K < 200; ++K) {
                const double Half = Whole + (K + 0.5) / std::pow(10.0, Decimals);
                Values.push_back(Half);
                Values.push_back(std::nextafter(Half, 0.0));
                Values.push_back(std::nextafter(Half, 1e300));
                Values.push_back(Whole + K / std::pow(10.0, Decimals));
            }
        }
        CompareWithGeneralWay(Values, Decimals);
    }
}

TEST(RoundFixed, GivesTheGeneralWaysDigitsForRandomValues)
{
    std::mt19937_64 Random(20240611);
    std::uniform_real_distribution<double> Mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> Power(-12, 16);
    std::uniform_int_distribution<std::uint64_t> AnyBits;
    for (int Decimals = 0; Decimals <= 9; ++Decimals) {
        std::vector<double> Values;
        for (int I = 0; I < 20000; ++I) {
            Values.push_back(Mantissa(Random) * std::pow(10.0, Power(Random)));
            // Prices in cents as a program computes them, and any bits at all.
            Values.push_back(static_cast<double>(AnyBits(Random) % 10000000) / 100);
            Values.push_back(std::bit_cast<double>(AnyBits(Random)));
        }
        CompareWithGeneralWay(Values, Decimals);
    }
}

TEST(RoundFixed, AnswersTheCommonCasesAndDeclinesTheRest)
{
    TDecimalDigits D;
    // Prices and amounts in their usual range, exact binary fractions or not.
    for (const double V : {1.25, -1.25, 19.99, 0.1, 1234567.891, 2.675, 0.0, -0.0})
        EXPECT_TRUE(RoundFixed(V, 2, D)) << V;
    EXPECT_TRUE(RoundFixed(123.456, 9, D));
    // Too many decimals, too large for the decimals to decide, not finite, or too close to a half to tell.
    EXPECT_FALSE(RoundFixed(1.5, 10, D));
    EXPECT_FALSE(RoundFixed(1.5, -1, D));
    EXPECT_FALSE(RoundFixed(1e13, 2, D));
    EXPECT_FALSE(RoundFixed(-1e15, 0, D));
    EXPECT_FALSE(RoundFixed(std::numeric_limits<double>::infinity(), 2, D));
    EXPECT_FALSE(RoundFixed(std::numeric_limits<double>::quiet_NaN(), 2, D));
    EXPECT_FALSE(RoundFixed(1000.005, 2, D));
    EXPECT_FALSE(RoundFixed(-1000.255, 2, D));
}
