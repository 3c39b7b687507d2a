#pragma once
// The sort measurement of the grid benchmark: "bench_grid sort" runs it.

#include <QString>

// One side in a process of its own ("grid" or "plain") over the records of File; prints its times.
int RunSortSide(const QString& Side, const QString& File);
// Both sides in alternating rounds over File, a generated table of Rows records; prints the figures and the ratio
// last.
int RunSortBench(const QString& File, int Rows);
