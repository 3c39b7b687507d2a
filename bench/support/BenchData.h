#pragma once
// What the benchmarks make their generated tables with.

#include <QString>
#include <functional>
#include <random>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Runs Sql on Db; an Exception with SQLite's message when it fails.
void BenchExec(sqlite3* Db, const std::string& Sql);
// Makes a table in the SQLite file File by Create and fills it with Rows rows in one transaction: Bind binds the
// values of row I (counted from 1) to Insert.
void GenerateBenchRows(const QString& File, const std::string& Create, const std::string& Insert, int Rows,
                       const std::function<void(sqlite3_stmt* Insert, int I)>& Bind);
// A made-up word of 2 to 5 syllables, some of them capitalised.
std::string BenchWord(std::mt19937& Rng);
// The character of UTF-8 text at P; P moves past it. Inline: the references scan millions of texts with it.
inline char32_t NextUtf8(const unsigned char*& P, const unsigned char* End)
{
    const unsigned char Lead = *P++;
    if (Lead < 0x80)
        return Lead;
    int More = Lead >= 0xF0 ? 3 : Lead >= 0xE0 ? 2 : 1;
    char32_t C = Lead & (0x3F >> More);
    for (; More > 0 && P < End; --More)
        C = (C << 6) | (*P++ & 0x3F);
    return C;
}
