#pragma once
// The paging measurement of the grid benchmark, its default run, and the memory each view adds and what it is.

#include <QString>

// One side in a process of its own over the records of File: "grid" (the library grid with its default options),
// "base" (the data-aware grid it is built on) or "table" (QTableView over the same values); prints its times.
int RunPagingSide(const QString& Side, const QString& File);
// The resident memory the view Side (as above) adds over the records of File, at four moments: made, shown and
// painted, paged through as the paging measurement does, and a second one made and shown beside it (counted from
// the third); then how much of the third is mapped files and heap, the window's backing store, and the heap of
// the second; prints the eight.
int RunMemorySide(const QString& Side, const QString& File);
// Both measurements over generated tables of Rows records; prints the figures and the ratio last.
int RunPagingBench(int Rows);
