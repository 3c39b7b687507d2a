#pragma once
// What the benchmarks measure with: resident memory and what it is made of, and the median of a side's rounds.

#include <QString>
#include <vector>

// The process's resident memory in bytes.
long ResidentBytes();
// The process's resident memory in bytes, split by where it comes from.
struct TMemoryUse {
    long Resident = 0;  // all of it
    long Mapped = 0;    // pages of files: the code and data of the libraries, the fonts
    long Heap = 0;      // what malloc has handed out and not been given back
    TMemoryUse operator-(const TMemoryUse& B) const
    {
        return {Resident - B.Resident, Mapped - B.Mapped, Heap - B.Heap};
    }
};
TMemoryUse MemoryUse();
// The system's load average over the last minute; -1 where the system does not tell it.
double LoadAverage();
// The middle value of Values (not empty).
double Median(std::vector<double> Values);
// "median s (lowest to highest)" of Seconds (not empty), with Decimals decimals.
QString MedianAndSpread(std::vector<double> Seconds, int Decimals = 3);
