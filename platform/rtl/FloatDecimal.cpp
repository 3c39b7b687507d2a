#include "platform/rtl/FloatDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int ExpansionDigits = 18;

// Adds one unit at the last place of Digits; returns true when it carried out of the first digit.
bool IncrementDigits(QString& Digits)
{
    for (qsizetype I = Digits.size() - 1; I >= 0; --I) {
        if (Digits[I] != u'9') {
            Digits[I] = QChar(Digits[I].unicode() + 1);
            return false;
        }
        Digits[I] = u'0';
    }
    Digits.prepend(u'1');
    return true;
}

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

TFloatRec FloatToDecimal(const TFloatExpansion& Expansion, int Precision, int Decimals)
{
    const double Value = Expansion.Value;
    TFloatRec Rec;
    Rec.Negative = std::signbit(Value);
    if (std::isnan(Value) || std::isinf(Value)) {
        Rec.IsNan = std::isnan(Value);
        Rec.IsInf = !Rec.IsNan;
        return Rec;
    }
    if (Value == 0)
        return Rec;

    Rec.Exponent = Expansion.Exponent;
    const int Keep = std::min(Precision, Rec.Exponent + Decimals);
    if (Keep < 0) {
        Rec.Exponent = 0;
        return Rec;
    }
    QString Digits = QString::fromLatin1(Expansion.Digits, std::min(Keep, ExpansionDigits));
    if (Keep < ExpansionDigits && Expansion.Digits[Keep] >= '5') {
        if (IncrementDigits(Digits))
            ++Rec.Exponent;
    }
    while (Digits.endsWith(u'0'))
        Digits.chop(1);
    if (Digits.isEmpty())
        Rec.Exponent = 0;
    Rec.Digits = Digits;
    return Rec;
}
