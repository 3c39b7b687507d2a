#pragma once
// The footer aggregates measurement of the grid benchmark: "bench_grid aggregates" runs it.

#include <QString>

// One side in a process of its own ("grid" or "plain") over table A of File; prints its times and results.
int RunAggregatesSide(const QString& Side, const QString& File);
// Both sides in alternating rounds over a generated table of Rows records; prints the figures and the ratio last.
int RunAggregatesBench(int Rows);
