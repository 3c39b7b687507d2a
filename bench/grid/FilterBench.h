#pragma once
// The filter measurement of the grid benchmark: "bench_grid filter" runs it.

#include <QString>

// One side in a process of its own ("grid" or "plain") over the records of File; prints its times.
int RunFilterSide(const QString& Side, const QString& File);
// Both sides in alternating rounds over File, a generated table of Rows records; prints the figures and the ratio
// last.
int RunFilterBench(const QString& File, int Rows);
