#pragma once
// The decimal digits of a floating-point value, rounded as the run-time's number formatting rounds them.

#include <QString>
#include <cstdint>

struct TFloatRec {
    // The value is 0.Digits x 10^Exponent; Digits has no trailing zeros and is empty for zero.
    int Exponent = 0;
    bool Negative = false;
    QString Digits;
    bool IsNan = false;
    bool IsInf = false;
};

// The 18-digit decimal expansion of a value, made once and rounded as often as needed.
struct TFloatExpansion {
    double Value = 0;
    char Digits[18] = {};
    int Exponent = 0;  // the value is 0.Digits x 10^Exponent
};
TFloatExpansion ExpandFloat(double Value);

// The rounded digits of an expansion in a plain buffer: 0.Digits[0..Count) x 10^Exponent, no trailing zeros, none
// for zero. What FloatToDecimal gives, for callers that format many values and need no string for the digits.
struct TDecimalDigits {
    char Digits[18] = {};
    int Count = 0;
    int Exponent = 0;
};
TDecimalDigits RoundExpansion(const TFloatExpansion& Expansion, int Precision, int Decimals);

// RoundExpansion(ExpandFloat(Value), 15, Decimals) by whole-number arithmetic on the value's bits, for the common
// case of a fixed number of decimals (at most 9) and a value that keeps fewer than 15 digits before them. False,
// leaving D as it was, for any other case and for a value so close to a half that the expansion's last digits
// would decide its rounding: the caller then takes the general way.
bool RoundFixed(double Value, int Decimals, TDecimalDigits& D);
// The same rounded digits as one whole number: |Value| * 10^Decimals rounded, below 10^15 + 1.
bool ScaleFixed(double Value, int Decimals, std::uint64_t& Scaled);

// Rounds the 18-digit decimal expansion of Value to at most Precision significant digits and at most Decimals
// digits after the decimal point, halves away from zero.
TFloatRec FloatToDecimal(double Value, int Precision, int Decimals);
TFloatRec FloatToDecimal(const TFloatExpansion& Expansion, int Precision, int Decimals);
