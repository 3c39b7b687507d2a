#pragma once
// The decimal digits of a floating-point value, rounded as the run-time's number formatting rounds them.

#include <QString>

struct TFloatRec {
    // The value is 0.Digits x 10^Exponent; Digits has no trailing zeros and is empty for zero.
    int Exponent = 0;
    bool Negative = false;
    QString Digits;
    bool IsNan = false;
    bool IsInf = false;
};

// Rounds the 18-digit decimal expansion of Value to at most Precision significant digits and at most Decimals
// digits after the decimal point, halves away from zero.
TFloatRec FloatToDecimal(double Value, int Precision, int Decimals);
