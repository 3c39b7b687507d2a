/*
 * Writes generated rows into SQLite files through one prepared insert statement, and makes random
 * words for their text.
 */
#include "BenchData.h"

#include "platform/rtl/SysUtils.h"

#include <sqlite3.h>

void BenchExec(sqlite3* Db, const std::string& Sql)
{
    char* Error = nullptr;
    if (sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, &Error) == SQLITE_OK)
        return;
    // The message comes from sqlite3_exec's own text when it gave one, else from the connection.
    // It is copied into Message before sqlite3_free releases it.
    const QString Message = QString::fromUtf8(Error ? Error : sqlite3_errmsg(Db));
    sqlite3_free(Error);
    throw Exception(QStringLiteral("%1: %2").arg(QString::fromStdString(Sql), Message));
}

void GenerateBenchRows(const QString& File, const std::string& Create, const std::string& Insert, int Rows,
                       const std::function<void(sqlite3_stmt* Insert, int I)>& Bind)
{
    sqlite3* Db = nullptr;
    sqlite3_open(File.toUtf8().constData(), &Db);
    BenchExec(Db, Create);
    BenchExec(Db, "BEGIN");
    sqlite3_stmt* Ins = nullptr;
    sqlite3_prepare_v2(Db, Insert.c_str(), -1, &Ins, nullptr);
    for (int I = 1; I <= Rows; ++I) {
        Bind(Ins, I);
        // Resetting lets the same prepared statement run again for the next row.
        sqlite3_step(Ins);
        sqlite3_reset(Ins);
    }
    sqlite3_finalize(Ins);
    BenchExec(Db, "COMMIT");
    sqlite3_close(Db);
}

std::string BenchWord(std::mt19937& Rng)
{
    static const char* const Syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "Be", "Do", "Ga", "Po"};
    std::string W;
    // 2 + Rng() % 4 gives 2 to 5 syllables; a draw of 7 gives 5.
    const int N = 2 + static_cast<int>(Rng() % 4);
    for (int I = 0; I < N; ++I)
        W += Syllables[Rng() % 12];
    return W;
}
