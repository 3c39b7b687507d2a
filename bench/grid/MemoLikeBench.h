#pragma once
// The near-miss LIKE measurement of the grid benchmark: "bench_grid memos" runs it.

#include <QString>

// A table T of Memos memo records in the SQLite file File, each of a thousand times as many bytes as there are
// memos, a megabyte at most: 'a' throughout, every tenth ending in "ab".
void GenerateMemoTable(const QString& File, int Memos);
// One side in a process of its own ("grid" or "plain") over the memos of File; prints its times.
int RunMemoLikeSide(const QString& Side, const QString& File);
// Both sides in alternating rounds over File, made by GenerateMemoTable with Memos memos; prints the figures and
// the ratio last.
int RunMemoLikeBench(const QString& File, int Memos);
