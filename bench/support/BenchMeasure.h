#pragma once
// What the benchmarks measure with: resident memory, and the median of a side's rounds.

#include <QString>
#include <vector>

// The process's resident memory in bytes.
long ResidentBytes();
// The middle value of Values (not empty).
double Median(std::vector<double> Values);
// "median s (lowest to highest)" of Seconds (not empty), with Decimals decimals.
QString MedianAndSpread(std::vector<double> Seconds, int Decimals = 3);
