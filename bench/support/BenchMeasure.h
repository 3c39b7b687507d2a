#pragma once
// What the benchmarks measure with: resident memory, and the median of a side's rounds.

#include <vector>

// The process's resident memory in bytes.
long ResidentBytes();
// The middle value of Values (not empty).
double Median(std::vector<double> Values);
