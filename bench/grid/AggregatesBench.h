#pragma once
// The footer aggregates measurement of the grid benchmark: "bench_grid aggregates" runs it.

#include <QString>

// A table A of Rows records with the eight columns the measurement sums, in the SQLite file File.
void GenerateAggregates(const QString& File, int Rows);
// One side in a process of its own ("grid" or "sqlite") over table A of File; prints its times and results.
int RunAggregatesSide(const QString& Side, const QString& File);
// Both sides in alternating rounds over File; prints the figures and the ratio last.
int RunAggregatesBench(const QString& File);
