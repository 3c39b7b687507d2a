#include "platform/rtl/FloatDecimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int ExpansionDigits = 18;
constexpr std::uint64_t Limit = 1000000000000000000ULL;  // 10^18: numbers below it have at most 18 digits

// A finite value of at least zero as M * 2^Exp2 exactly, M a whole number of at most 53 bits, read from its bits.
struct TBinary {
    std::uint64_t M;
    int Exp2;
};

TBinary BinaryOf(double Abs)
{
    const std::uint64_t Bits = std::bit_cast<std::uint64_t>(Abs);
    const int Biased = static_cast<int>(Bits >> 52);
    const std::uint64_t Fraction = Bits & ((std::uint64_t(1) << 52) - 1);
    if (Biased == 0)
        return {Fraction, -1074};
    return {Fraction | (std::uint64_t(1) << 52), Biased - 1075};
}

// The expansion of a value that is a whole number of halves, quarters, ... with at most 18 digits in all (whole
// numbers, prices in quarters): it is exact, so its digits come from integer arithmetic, with the same result as
// the correctly rounded conversion and many times quicker. False for any other value.
bool ExpandExact(double Abs, TFloatExpansion& E)
{
    // Abs = M * 2^Exp2 with M made odd.
    auto [M, Exp2] = BinaryOf(Abs);
    const int Zeros = std::countr_zero(M);
    M >>= Zeros;
    Exp2 += Zeros;
    // Abs = N / 10^K: M * 2^Exp2 for a whole number, else M * 5^K / 10^K with K = -Exp2.
    unsigned __int128 N = M;
    int K = 0;
    if (Exp2 >= 0) {
        if (Exp2 > 63)
            return false;
        N <<= Exp2;
    } else {
        K = -Exp2;
        if (K > 26)
            return false;
        static constexpr auto Powers = [] {
            std::array<std::uint64_t, 27> P{};
            P[0] = 1;
            for (std::size_t I = 1; I < P.size(); ++I)
                P[I] = P[I - 1] * 5;
            return P;
        }();
        N *= Powers[static_cast<std::size_t>(K)];
    }
    if (N >= Limit)
        return false;
    // Below 10^18: at most 18 digits, written where the expansion keeps them.
    const int Length = static_cast<int>(
        std::to_chars(E.Digits, E.Digits + ExpansionDigits, static_cast<std::uint64_t>(N)).ptr - E.Digits);
    std::memset(E.Digits + Length, '0', static_cast<std::size_t>(ExpansionDigits - Length));
    E.Exponent = Length - K;
    return true;
}

constexpr std::uint64_t PowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
                                    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
                                    1000000000000000};

// Whether a value whose scaled whole part is Whole (below 10^15) and which lies Gap / 2^Shift below the half could
// have an expansion that reaches the half: correctly rounded to 18 digits, it lies within half a unit of its last
// digit, 18 - Length places below the whole part's Length digits. Twice that is taken, to be safe.
bool NearHalf(std::uint64_t Whole, unsigned __int128 Gap, int Shift)
{
    static constexpr double Units[] = {1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
                                       1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3};
    const auto* Above = std::upper_bound(std::begin(PowersOfTen), std::end(PowersOfTen), Whole);
    const auto Length = Above - std::begin(PowersOfTen);
    return std::ldexp(static_cast<double>(Gap), -Shift) <= Units[Length];
}

} // namespace

TFloatExpansion ExpandFloat(double Value)
{
    TFloatExpansion E;
    E.Value = Value;
    if (std::isnan(Value) || std::isinf(Value) || Value == 0)
        return E;
    if (ExpandExact(std::fabs(Value), E))
        return E;
    // Correctly rounded like printf's "%.17e", and several times quicker.
    char Buffer[64];
    const std::to_chars_result R = std::to_chars(Buffer, Buffer + sizeof Buffer - 1, std::fabs(Value),
                                                 std::chars_format::scientific, ExpansionDigits - 1);
    *R.ptr = 0;
    // Buffer holds "d.ddd...e[+-]xx".
    E.Digits[0] = Buffer[0];
    std::memcpy(E.Digits + 1, Buffer + 2, ExpansionDigits - 1);
    E.Exponent = std::atoi(Buffer + ExpansionDigits + 2) + 1;
    return E;
}

TFloatRec FloatToDecimal(double Value, int Precision, int Decimals)
{
    return FloatToDecimal(ExpandFloat(Value), Precision, Decimals);
}

TDecimalDigits RoundExpansion(const TFloatExpansion& Expansion, int Precision, int Decimals)
{
    TDecimalDigits D;
    const double Value = Expansion.Value;
    if (std::isnan(Value) || std::isinf(Value) || Value == 0)
        return D;
    D.Exponent = Expansion.Exponent;
    const int Keep = std::min(Precision, D.Exponent + Decimals);
    if (Keep < 0) {
        D.Exponent = 0;
        return D;
    }
    D.Count = std::min(Keep, ExpansionDigits);
    std::memcpy(D.Digits, Expansion.Digits, static_cast<std::size_t>(D.Count));
    if (Keep < ExpansionDigits && Expansion.Digits[Keep] >= '5') {
        // One unit at the last place; a carry out of the first digit leaves "1" a place higher.
        int I = D.Count - 1;
        while (I >= 0 && D.Digits[I] == '9')
            D.Digits[I--] = '0';
        if (I >= 0) {
            ++D.Digits[I];
        } else {
            D.Digits[0] = '1';
            D.Count = std::max(D.Count, 1);
            ++D.Exponent;
            std::fill(D.Digits + 1, D.Digits + D.Count, '0');
        }
    }
    while (D.Count > 0 && D.Digits[D.Count - 1] == '0')
        --D.Count;
    if (D.Count == 0)
        D.Exponent = 0;
    return D;
}

bool ScaleFixed(double Value, int Decimals, std::uint64_t& Scaled)
{
    if (Decimals < 0 || Decimals > 9 || !std::isfinite(Value))
        return false;
    // Below 10^(15 - Decimals) the 15 significant digits reach past the decimals, so the decimals decide.
    const double Abs = std::fabs(Value);
    if (!(Abs < static_cast<double>(PowersOfTen[15 - Decimals])))
        return false;
    // Most values of a few decimals come out whole when multiplied: the product, rounded to a whole number below
    // 2^40, is then within 2^-14 of the exact one, far from a half, so its rounding is that whole number.
    const double Product = Abs * static_cast<double>(PowersOfTen[Decimals]);
    if (Product < 0x1p40) {
        const auto Whole = static_cast<std::int64_t>(Product);
        if (static_cast<double>(Whole) == Product) {
            Scaled = static_cast<std::uint64_t>(Whole);
            return true;
        }
    }
    // Abs * 10^Decimals = M * 10^Decimals * 2^Exp2 exactly: its whole part Q and the fraction left over.
    const auto [M, Exp2] = BinaryOf(Abs);
    const unsigned __int128 Exact = static_cast<unsigned __int128>(M) * PowersOfTen[Decimals];
    std::uint64_t Q = 0;
    if (Abs == 0) {
        Q = 0;
    } else if (Exp2 >= 0) {
        Q = static_cast<std::uint64_t>(Exact << Exp2);
    } else {
        const int Shift = -Exp2;
        // Far below the last decimal: left to the general way, which makes it zero.
        if (Shift > 120)
            return false;
        const unsigned __int128 One = 1;
        const unsigned __int128 Fraction = Exact & ((One << Shift) - 1);
        const unsigned __int128 Half = One << (Shift - 1);
        Q = static_cast<std::uint64_t>(Exact >> Shift);
        if (Fraction >= Half) {
            ++Q;
        } else if (Half - Fraction <= (One << Shift) >> 10 && NearHalf(Q, Half - Fraction, Shift)) {
            return false;
        }
    }
    Scaled = Q;
    return true;
}

bool RoundFixed(double Value, int Decimals, TDecimalDigits& D)
{
    std::uint64_t Q = 0;
    if (!ScaleFixed(Value, Decimals, Q))
        return false;
    D = TDecimalDigits();
    if (Q == 0)
        return true;
    const int Length = static_cast<int>(std::to_chars(D.Digits, D.Digits + ExpansionDigits, Q).ptr - D.Digits);
    D.Count = Length;
    D.Exponent = Length - Decimals;
    while (D.Digits[D.Count - 1] == '0')
        --D.Count;
    return true;
}

TFloatRec FloatToDecimal(const TFloatExpansion& Expansion, int Precision, int Decimals)
{
    const double Value = Expansion.Value;
    TFloatRec Rec;
    Rec.Negative = std::signbit(Value);
    Rec.IsNan = std::isnan(Value);
    Rec.IsInf = std::isinf(Value);
    const TDecimalDigits D = RoundExpansion(Expansion, Precision, Decimals);
    Rec.Exponent = D.Exponent;
    Rec.Digits = QString::fromLatin1(D.Digits, D.Count);
    return Rec;
}
