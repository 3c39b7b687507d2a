#include "platform/rtl/FloatDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int ExpansionDigits = 18;

} // namespace

TFloatExpansion ExpandFloat(double Value)
{
    TFloatExpansion E;
    E.Value = Value;
    if (std::isnan(Value) || std::isinf(Value) || Value == 0)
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
