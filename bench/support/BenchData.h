#pragma once
// What the benchmarks make their generated tables with.

#include <random>
#include <string>

struct sqlite3;

// Runs Sql on Db; an Exception with SQLite's message when it fails.
void BenchExec(sqlite3* Db, const std::string& Sql);
// A made-up word of 2 to 5 syllables, some of them capitalised.
std::string BenchWord(std::mt19937& Rng);
// The character of UTF-8 text at P; P moves past it.
char32_t NextUtf8(const unsigned char*& P, const unsigned char* End);
