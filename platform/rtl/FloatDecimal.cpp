#include "platform/rtl/FloatDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

TFloatRec FloatToDecimal(double Value, int Precision, int Decimals)
{
    TFloatRec Rec;
    Rec.Negative = std::signbit(Value);
    if (std::isnan(Value) || std::isinf(Value)) {
        Rec.IsNan = std::isnan(Value);
        Rec.IsInf = !Rec.IsNan;
        return Rec;
    }
    if (Value == 0)
        return Rec;

    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.*e", ExpansionDigits - 1, std::fabs(Value));
    // Buffer holds "d.ddd...e[+-]xx".
    QString All = QString::fromLatin1(Buffer, 1) + QString::fromLatin1(Buffer + 2, ExpansionDigits - 1);
    Rec.Exponent = std::atoi(Buffer + ExpansionDigits + 2) + 1;

    const int Keep = std::min(Precision, Rec.Exponent + Decimals);
    if (Keep < 0) {
        Rec.Exponent = 0;
        return Rec;
    }
    QString Digits = All.left(Keep);
    if (Keep < ExpansionDigits && All[Keep] >= u'5') {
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
