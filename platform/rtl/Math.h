#pragma once
// Numeric routines of the run-time beyond Round/Trunc/MulDiv (platform/rtl/System.h).

#include "platform/rtl/System.h"

#include <cstdint>

// Rounds to a multiple of 10^Digit (Digit -2 gives hundredths), halves to the even neighbour.
double RoundTo(double Value, int Digit);
// As RoundTo, but halves away from zero.
double SimpleRoundTo(double Value, int Digit = -2);
int64_t Ceil(double X);
int64_t Floor(double X);
// True when A and B differ by at most Epsilon; Epsilon 0 stands for a tolerance relative to the smaller magnitude
// (1E-12 of it, at least 1E-12).
bool SameValue(double A, double B, double Epsilon = 0);
// 0 when SameValue(A, B, Epsilon), else -1 or 1 as A is less or greater than B.
int CompareValue(double A, double B, double Epsilon = 0);

inline int Min(int A, int B) { return A < B ? A : B; }
inline int Max(int A, int B) { return A > B ? A : B; }
inline int64_t Min(int64_t A, int64_t B) { return A < B ? A : B; }
inline int64_t Max(int64_t A, int64_t B) { return A > B ? A : B; }
inline double Min(double A, double B) { return A < B ? A : B; }
inline double Max(double A, double B) { return A > B ? A : B; }
