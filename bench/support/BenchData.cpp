#include "BenchData.h"

#include "platform/rtl/SysUtils.h"

#include <sqlite3.h>

void BenchExec(sqlite3* Db, const std::string& Sql)
{
    char* Error = nullptr;
    if (sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, &Error) == SQLITE_OK)
        return;
    const QString Message = QString::fromUtf8(Error ? Error : sqlite3_errmsg(Db));
    sqlite3_free(Error);
    throw Exception(QStringLiteral("%1: %2").arg(QString::fromStdString(Sql), Message));
}

std::string BenchWord(std::mt19937& Rng)
{
    static const char* const Syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "Be", "Do", "Ga", "Po"};
    std::string W;
    const int N = 2 + static_cast<int>(Rng() % 4);
    for (int I = 0; I < N; ++I)
        W += Syllables[Rng() % 12];
    return W;
}
