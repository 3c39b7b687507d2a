#pragma once
// How much work a benchmark does, chosen from outside without changing what it measures: NORVANE_BENCH_SIZE the
// number of records (or tables, or keys) of its main measurement, NORVANE_BENCH_ROUNDS how many rounds of fresh
// processes it runs. Its sides, started as children, inherit both. A quick check that a benchmark still runs sets
// a few hundred and one round.

// NORVANE_BENCH_SIZE, else Default; at least Least.
int BenchSize(int Default, int Least = 1);
// NORVANE_BENCH_ROUNDS, else Default; at least 1.
int BenchRounds(int Default);
