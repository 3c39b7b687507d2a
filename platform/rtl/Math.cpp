#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>

namespace {

// Scales so that the wanted digit is the units digit, rounds with Rounder, and scales back. Negative digits
// multiply by an exact power of ten rather than divide by an inexact one.
template <typename F>
double RoundAt(double Value, int Digit, F Rounder)
{
    if (Digit < 0) {
        const double Factor = std::pow(10.0, -Digit);
        return Rounder(Value * Factor) / Factor;
    }
    const double Factor = std::pow(10.0, Digit);
    return Rounder(Value / Factor) * Factor;
}

} // namespace

double RoundTo(double Value, int Digit)
{
    return RoundAt(Value, Digit, [](double X) { return std::nearbyint(X); });
}

double SimpleRoundTo(double Value, int Digit)
{
    return RoundAt(Value, Digit, [](double X) { return X < 0 ? std::trunc(X - 0.5) : std::trunc(X + 0.5); });
}

int64_t Ceil(double X)
{
    return static_cast<int64_t>(std::ceil(X));
}

int64_t Floor(double X)
{
    return static_cast<int64_t>(std::floor(X));
}

bool SameValue(double A, double B, double Epsilon)
{
    constexpr double Resolution = 1E-12;
    if (Epsilon == 0)
        Epsilon = std::max(std::min(std::fabs(A), std::fabs(B)) * Resolution, Resolution);
    return std::fabs(A - B) <= Epsilon;
}

int CompareValue(double A, double B, double Epsilon)
{
    if (SameValue(A, B, Epsilon))
        return 0;
    return A < B ? -1 : 1;
}
