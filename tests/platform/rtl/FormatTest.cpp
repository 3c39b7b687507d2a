/*
 * Tests the text formatting routines: FormatFloat with masks (sections, thousands, exponents,
 * literals and the rounding of the decimal expansion), the byte writer FormatFloatFixed, Format's
 * printf-like specifiers and their errors, and the rounding and comparison helpers in Math. Most
 * tests pass their settings explicitly; the one that changes the global FormatSettings saves it
 * first and puts it back at the end. Two tests check that FormatFloatFixed, wherever it answers,
 * writes the same text as FormatFloat.
 */
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

TEST(FormatFloat, MasksAsTheClassLibraryWritesThem)
{
    const TFormatSettings S = TFormatSettings::Invariant();
    struct Case {
        QString Mask;
        double Value;
        QString Text;
    };
    // 0.125 is exact in binary and its half goes away from zero to 0.13, while the stored 2.675
    // lies just below 2.675, so it stays at 2.67. The large cases show 15 significant digits
    // followed by zeros, as 123456789012345680 becomes 123456789012346000.
    const Case Cases[] = {
        // halves of the decimal expansion go away from zero; values just below a half stay below
        {"0.00", 0.125, "0.13"},
        {"0.00", -0.125, "-0.13"},
        {"0.00", 2.675, "2.67"},
        {"0.00", 1.005, "1.00"},
        {"0.0", 0.05, "0.1"},
        {"0", 2.5, "3"},
        {"0", 3.5, "4"},
        {"0", -2.5, "-3"},
        // thousands, optional and forced digits
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0.5, "0.50"},
        {"#,##0", 0, "0"},
        {"#.##", 0.5, ".5"},
        {"0.##", 1, "1"},
        {"0.##", 1.2, "1.2"},
        {".00", 12.5, "12.50"},
        {"00000", 42, "00042"},
        {"#", 0, ""},
        {"#-##", 12345, "123-45"},
        // sections: positive;negative;zero, an empty one falls back to the first
        {"0.00;(0.00);zero", -5, "(5.00)"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.00;(0.00);zero", 5, "5.00"},
        {"0.00;;zero", -5, "-5.00"},
        {"0.00;(0.00);", 0, "0.00"},
        {"\"a;b\"0", 1, "a;b1"},
        // a value that rounds to zero has no minus sign; the section still follows the value's sign
        {"0.00", -0.001, "0.00"},
        {"0", -0.4, "0"},
        {"0.00;(0.00)", -0.001, "(0.00)"},
        // exponents
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E+00", 0.000123, "1.23E-04"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.0E-0", 15000, "1.5E4"},
        {"0.0E+00", 15000000000.0, "1.5E+10"},
        {"00.0E+0", 1234.5, "12.3E+2"},
        {"0.0e-00", 0.5, "5.0e-01"},
        // literals
        {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
        {"\"$\"0.00", -5, "-$5.00"},
        {"0.00 'pcs'", 3, "3.00 pcs"},
        {"0%", 37.4, "37%"},
        // exact binary fractions up to 18 digits, and values beyond them
        {"0.00", -12501.25, "-12501.25"},
        {"0", 123456789012345680.0, "123456789012346000"},
        {"#,##0", 999999999999999872.0, "1E18"},
        {"0.000000000", 4.4703483581542969e-08, "0.000000045"},
        {"0.0000000000000000000000000", 1.4901161193847656e-08, "0.0000000149011611938477000"},
        {"0.0E+00", 4611686018427387904.0, "4.6E+18"},
        // an empty mask or a huge value gives the general form
        {"", 1.5, "1.5"},
        {"", 1.0 / 3, "0.333333333333333"},
        {"0.000", 1e20, "1E20"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FormatFloat(C.Mask, C.Value, S), C.Text) << C.Mask.toStdString() << " " << C.Value;
}

// The calls without settings read the global FormatSettings; %.1f of 2.25 gives "2,3" because its
// half goes away from zero.
TEST(FormatFloat, FollowsTheInjectedSeparators)
{
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'.';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5), "1.234.567,50");
    EXPECT_EQ(FormatFloat("0.0E+00", 1500), "1,5E+03");
    EXPECT_EQ(FormatFloat("0.00", -2.5), "-2,50");
    EXPECT_EQ(FloatToStr(-0.25), "-0,25");
    EXPECT_EQ(Format("%n|%.1f", {1234.5, 2.25}), "1.234,50|2,3");
    FormatSettings = Saved;
}

// Each mask runs under a point and under a comma, and both must round the same way. The stored
// 1.005 stays at 1.00, but 1000.005 goes up to 1000.01 even though it also lies just below the
// half.
TEST(FormatFloat, FixedMasksRoundAsTheExpansionDoesWithEitherSeparators)
{
    TFormatSettings Comma = TFormatSettings::Invariant();
    Comma.DecimalSeparator = u',';
    Comma.ThousandSeparator = u'.';
    struct Case {
        QString Mask;
        double Value;
        QString Point, CommaText;
    };
    const Case Cases[] = {
        {"0.00", 1.005, "1.00", "1,00"},
        {"0.00", -1.005, "-1.00", "-1,00"},
        {"0.00", 0.125, "0.13", "0,13"},
        {"0.00", -0.005, "-0.01", "-0,01"},
        {"0.00", 8.345, "8.35", "8,35"},
        {"0.00", 1.015, "1.01", "1,01"},
        // just below the half, but its 18 digits reach it
        {"0.00", 1000.005, "1000.01", "1000,01"},
        {"0.00", -1000.255, "-1000.26", "-1000,26"},
        {"0.00", 12501.25, "12501.25", "12501,25"},
        {"#,##0.00", -9876543210.125, "-9,876,543,210.13", "-9.876.543.210,13"},
        {"#,##0.000", 99999999999.9995, "99,999,999,999.999", "99.999.999.999,999"},
        {"0.0", 999999999999.96, "1000000000000.0", "1000000000000,0"},
        {"0", 123456789012345.5, "123456789012346", "123456789012346"},
        {"0.000000000", 1.0 / 3, "0.333333333", "0,333333333"},
        {"#.##", -0.004, "", ""},
    };
    for (const Case& C : Cases) {
        // Labels both expectations with the mask and value, since either may fail.
        SCOPED_TRACE(C.Mask.toStdString() + " " + std::to_string(C.Value));
        EXPECT_EQ(FormatFloat(C.Mask, C.Value, TFormatSettings::Invariant()), C.Point);
        EXPECT_EQ(FormatFloat(C.Mask, C.Value, Comma), C.CommaText);
    }
}

TEST(FormatFloat, FixedMasksWriteWhatTheGeneralWriterWrites)
{
    // An empty quoted literal changes nothing in the text but takes a mask off the quick way.
    TFormatSettings Comma = TFormatSettings::Invariant();
    Comma.DecimalSeparator = u',';
    Comma.ThousandSeparator = u'.';
    const QString Masks[] = {"0.00", "0", "0.0", "#,##0.00", "#.00", "000.000", "#,###", ",0.000000000",
                             "0.00;(0.00);zero", "#,##0.00;#,##0.00", "00000000000000000000.0"};
    std::mt19937_64 Random(7);
    std::uniform_real_distribution<double> Mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> Power(-11, 15);
    // Values of a few decimals whose product with a power of ten comes out whole, or just not, or near 2^40.
    std::vector<double> Values = {0.0, -0.0, 0.005, -0.005, 0.004, 1000.005, -1000.255, 2.675, 999.995, 1e15, -1e14,
                                  123456789012.345, 0.1, 12501.25, 12.34, 0.29, -4.35, 1099511627.775, 10995116277.75,
                                  109951162777.6, 5e-324};
    for (int I = 0; I < 5000; ++I)
        Values.push_back(Mantissa(Random) * std::pow(10.0, Power(Random)));
    // Amounts with at most two decimals under 100000, as money values come.
    for (int I = 0; I < 2000; ++I)
        Values.push_back(std::round(Mantissa(Random) * 1e6) / 100);
    for (const QString& Mask : Masks) {
        QString General = Mask;
        // An empty quoted literal goes before each ';' and at the end, so "0.00;(0.00);zero"
        // becomes "0.00'';(0.00)'';zero''", whose text is the same but which FormatFloat writes by
        // the general way.
        General.replace(u';', QStringLiteral("'';")).append(QStringLiteral("''"));
        for (const TFormatSettings& S : {TFormatSettings::Invariant(), Comma})
            for (const double V : Values) {
                const QString Text = FormatFloat(Mask, V, S);
                ASSERT_EQ(Text, FormatFloat(General, V, S)) << Mask.toStdString() << " " << V;
                // The same as bytes, where it is written that way.
                char Bytes[FixedFloatRoom];
                // FormatFloatFixed writes backward so that its text ends at the given end, and
                // returns where the text starts, or null when it declines the mask or value.
                if (const char* Start = FormatFloatFixed(std::end(Bytes), Mask, V, S)) {
                    ASSERT_EQ(QLatin1StringView(Start, std::end(Bytes) - Start), Text) << Mask.toStdString() << " " << V;
                }
            }
    }
}

TEST(FormatFloat, FixedMasksAreWrittenAsBytesWhereTheyCanBe)
{
    TFormatSettings Beyond = TFormatSettings::Invariant();
    // U+066B is above 0xFF, so a point written with it doesn't fit one byte.
    Beyond.DecimalSeparator = QChar(0x066B);
    char Bytes[FixedFloatRoom];
    const auto Fixed = [&Bytes](const QString& Mask, double V, const TFormatSettings& S) {
        const char* Start = FormatFloatFixed(std::end(Bytes), Mask, V, S);
        return Start ? std::string(Start, static_cast<const char*>(std::end(Bytes))) : std::string("(none)");
    };
    const TFormatSettings S = TFormatSettings::Invariant();
    EXPECT_EQ(Fixed("0.00", 12501.25, S), "12501.25");
    EXPECT_EQ(Fixed("#,##0.00", -1234567.5, S), "-1,234,567.50");
    EXPECT_EQ(Fixed("000", 7, S), "007");
    EXPECT_EQ(Fixed("#", 0, S), "");
    EXPECT_EQ(Fixed("0.00;(0.00)", -2.5, S), "(none)"); // a literal in the section the value takes
    EXPECT_EQ(Fixed("0.00", -2.5, S), "-2.50");
    EXPECT_EQ(Fixed("0.0E+00", 1500, S), "(none)");
    EXPECT_EQ(Fixed("", 1.5, S), "(none)");
    EXPECT_EQ(Fixed("0.00", std::nan(""), S), "(none)");
    EXPECT_EQ(Fixed("0.00", 1.5, Beyond), "(none)");
    // The mask shows no decimal point, so the separator that can't be written never comes up, and
    // 1.5 rounds away from zero to "2".
    EXPECT_EQ(Fixed("0", 1.5, Beyond), "2"); // no point shown
}

TEST(Format, SpecifiersWidthPrecisionAndIndex)
{
    const TFormatSettings S = TFormatSettings::Invariant();
    EXPECT_EQ(Format("%d", {42}, S), "42");
    EXPECT_EQ(Format("%5d|%-5d|", {42, 42}, S), "   42|42   |");
    EXPECT_EQ(Format("%.3d", {-5}, S), "-005");
    // Negative values print as 32-bit unsigned: %X of -1 gives FFFFFFFF, %u gives 4294967295. %.3d
    // pads the digits to three, not counting the minus.
    EXPECT_EQ(Format("%x %.4x %X", {255, 255, -1}, S), "FF 00FF FFFFFFFF");
    EXPECT_EQ(Format("%u", {-1}, S), "4294967295");
    EXPECT_EQ(Format("%d", {int64_t(-9000000000)}, S), "-9000000000");
    EXPECT_EQ(Format("[%s] [%5s] [%-5s] [%.2s]", {"abc", "ab", "ab", QStringLiteral("abcdef")}, S),
              "[abc] [   ab] [ab   ] [ab]");
    EXPECT_EQ(Format("%f %.1f %.0f %.0f", {2.5, 0.05, 2.5, -0.4}, S), "2.50 0.1 3 0");
    EXPECT_EQ(Format("%n", {1234567.891}, S), "1,234,567.89");
    // %e writes 15 significant digits by default and a sign with three exponent digits.
    EXPECT_EQ(Format("%e", {1.5}, S), "1.50000000000000E+000");
    EXPECT_EQ(Format("%.3e", {-1234.5}, S), "-1.23E+003");
    EXPECT_EQ(Format("%.2e", {0.0}, S), "0.0E+000");
    // An index resets the position for the next plain specifier: after "%0:s" the bare "%s" takes
    // index 1, so the text is "b a b".
    EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b", "c"}, S), "b a b");
    // A '*' takes its width or precision from the next argument: 5 is the width for 42, 4 for 7,
    // and 1 the precision for 2.25.
    EXPECT_EQ(Format("%*d|%-*d|%.*f", {5, 42, 4, 7, 1, 2.25}, S), "   42|7   |2.3");
    EXPECT_EQ(Format("%d x %d; %s: %d%%", {640, 480, "JPEG", 75}, S), "640 x 480; JPEG: 75%");
    EXPECT_EQ(Format("Item%d", {0}, S), "Item0");
}

TEST(Format, MismatchesRaiseConvertError)
{
    // Each mask is paired with the argument at the same place: %d with a double, %s with an
    // integer, an unknown %q, a lone %, and %f with text.
    const char* Bad[] = {"%d", "%s", "%q", "%", "%f"};
    const TVarRec Args[] = {1.5, 5, 1, 1, "x"};
    for (size_t I = 0; I < std::size(Bad); ++I)
        EXPECT_THROW(Format(Bad[I], {Args[I]}), EConvertError) << Bad[I];
    // Too few arguments, and an index past the end of the list, raise the same error.
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    EXPECT_THROW(Format("%5:d", {1}), EConvertError);
}

TEST(MathRoutines, RoundToHalvesToEvenSimpleRoundToAwayFromZero)
{
    struct Case {
        double Value;
        int Digit;
        double Even;
        double Away;
    };
    // Digit is a power of ten: -2 rounds to hundredths and 2 to hundreds. RoundTo takes halves to
    // even, so 1250 gives 1200, while SimpleRoundTo takes them away from zero and gives 1300.
    const Case Cases[] = {{2.5, 0, 2, 3},          {3.5, 0, 4, 4},          {-2.5, 0, -2, -3},
                          {0.125, -2, 0.12, 0.13}, {0.375, -2, 0.38, 0.38}, {-0.125, -2, -0.12, -0.13},
                          {1250, 2, 1200, 1300},   {1350, 2, 1400, 1400},   {1.2345, -3, 1.234, 1.235}};
    for (const Case& C : Cases) {
        EXPECT_DOUBLE_EQ(RoundTo(C.Value, C.Digit), C.Even) << C.Value << " " << C.Digit;
        EXPECT_DOUBLE_EQ(SimpleRoundTo(C.Value, C.Digit), C.Away) << C.Value << " " << C.Digit;
    }
    EXPECT_EQ(Ceil(1.1), 2);
    EXPECT_EQ(Ceil(-1.1), -1);
    EXPECT_EQ(Floor(-1.1), -2);
    EXPECT_EQ(CompareValue(1.0, 2.0), -1);
    EXPECT_EQ(CompareValue(2.0, 2.0), 0);
    // Without an explicit tolerance, 0.1 + 0.2 counts as equal to 0.3, and 5e20 as equal to 5e20 +
    // 1e5. With 1e-15 given, a difference of 1e-16 counts as equal and one of 1e-9 does not.
    EXPECT_EQ(CompareValue(0.1 + 0.2, 0.3), 0);
    EXPECT_EQ(CompareValue(1.0, 1.0 + 1e-16, 1e-15), 0);
    EXPECT_EQ(CompareValue(1.0, 1.0 + 1e-9, 1e-15), -1);
    EXPECT_EQ(CompareValue(5e20, 5e20 + 1e5), 0);
    EXPECT_FALSE(SameValue(1.0, 1.001));
    EXPECT_EQ(Max(3, 7), 7);
    EXPECT_DOUBLE_EQ(Min(3.5, -1.0), -1.0);
}
