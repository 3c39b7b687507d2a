// Speed of the in-memory dataset against the same work done by SQLite directly, on a generated table of
// 1,000,000 rows x 8 columns: open (all rows into memory), sort on a text column, a filter matching 10% of
// the rows, and one pass of sum/min/max over a float column; and the resident memory of the loaded rows
// against the size of their raw values. The last line is the worst time ratio.

#include "platform/db/ADODB.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kRuns = 3;

double Seconds(const std::function<void()>& Work)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < kRuns; ++i) {
        auto start = std::chrono::steady_clock::now();
        Work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

long ResidentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4096L : 0;
}

void Exec(sqlite3* Db, const char* Sql)
{
    char* error = nullptr;
    if (sqlite3_exec(Db, Sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(1);
    }
}

std::string Word(std::mt19937& Rng)
{
    static const char* const syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "Be", "Do", "Ga", "Po"};
    std::string w;
    int n = 2 + static_cast<int>(Rng() % 4);
    for (int i = 0; i < n; ++i)
        w += syllables[Rng() % 12];
    return w;
}

// Returns the size of the raw values: 8 bytes a number, the UTF-8 length of a text.
double Generate(const QString& File)
{
    sqlite3* db = nullptr;
    sqlite3_open(File.toUtf8().constData(), &db);
    Exec(db, "CREATE TABLE T (Id INTEGER PRIMARY KEY, A INTEGER, B INTEGER, C REAL, D REAL, E INTEGER,"
             " S1 VARCHAR(20), S2 VARCHAR(20))");
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO T VALUES (?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
    std::mt19937 rng(42);
    double raw = 0;
    for (int i = 1; i <= kRows; ++i) {
        std::string s1 = Word(rng);
        std::string s2 = Word(rng);
        sqlite3_bind_int64(ins, 1, i);
        sqlite3_bind_int64(ins, 2, rng() % kRows);
        sqlite3_bind_int64(ins, 3, rng() % 1000);
        sqlite3_bind_double(ins, 4, (rng() % 1000000) / 100.0);
        sqlite3_bind_double(ins, 5, (rng() % 1000) / 7.0);
        sqlite3_bind_int64(ins, 6, rng() % 2);
        sqlite3_bind_text(ins, 7, s1.c_str(), static_cast<int>(s1.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 8, s2.c_str(), static_cast<int>(s2.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        raw += 6 * 8 + static_cast<double>(s1.size() + s2.size());
    }
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return raw;
}

struct TRefRow {
    sqlite3_int64 Id, A, B;
    double C, D;
    sqlite3_int64 E;
    std::string S1, S2;
};

std::string Text(sqlite3_stmt* S, int I)
{
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(S, I)), static_cast<std::size_t>(sqlite3_column_bytes(S, I)));
}

// Steps a query, handing each row to Take.
void Step(sqlite3* Db, const char* Sql, const std::function<void(sqlite3_stmt*)>& Take)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Db, Sql, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        Take(s);
    sqlite3_finalize(s);
}

void Report(const char* What, double Ours, double Reference, double Target, double& Worst)
{
    double ratio = Ours / Reference;
    Worst = std::max(Worst, ratio);
    std::printf("%-10s ours %8.3f s   sqlite %8.3f s   ratio %5.2f (target <= %.1f)\n", What, Ours, Reference, ratio,
                Target);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    std::printf("generating %d rows x 8 columns...\n", kRows);
    const double raw = Generate(file);

    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    double worst = 0;

    // Open: all rows into memory.
    // The vector keeps its memory between runs, as the dataset's allocator does: page faults are not timed.
    std::vector<TRefRow> rows;
    double refOpen = Seconds([db, &rows] {
        rows.clear();
        Step(db, "SELECT * FROM T", [&rows](sqlite3_stmt* s) {
            TRefRow& r = rows.emplace_back();
            r.Id = sqlite3_column_int64(s, 0);
            r.A = sqlite3_column_int64(s, 1);
            r.B = sqlite3_column_int64(s, 2);
            r.C = sqlite3_column_double(s, 3);
            r.D = sqlite3_column_double(s, 4);
            r.E = sqlite3_column_int64(s, 5);
            r.S1 = Text(s, 6);
            r.S2 = Text(s, 7);
        });
    });
    rows = std::vector<TRefRow>();
    TComponent owner;
    auto* conn = new TADOConnection(&owner);
    conn->SetConnectionString(QStringLiteral("Data Source=") + file);
    auto* t = new TADOTable(&owner);
    t->SetConnection(conn);
    t->SetTableName(QStringLiteral("T"));
    long before = ResidentBytes();
    t->Open();
    long resident = ResidentBytes() - before;
    double oursOpen = Seconds([t] {
        t->Close();
        t->Open();
    });
    Report("open", oursOpen, refOpen, 1.5, worst);

    // Sort on a text column.
    double refSort = Seconds([db] {
        std::vector<sqlite3_int64> ids;
        Step(db, "SELECT Id FROM T ORDER BY S1 COLLATE NOCASE", [&ids](sqlite3_stmt* s) { ids.push_back(sqlite3_column_int64(s, 0)); });
    });
    double oursSort = Seconds([t] {
        t->SetSort(QString());
        t->SetSort(QStringLiteral("S1"));
    });
    Report("sort", oursSort, refSort, 1.5, worst);
    t->SetSort(QString());

    // A filter matching 10% of the rows.
    double refFilter = Seconds([db] {
        std::vector<sqlite3_int64> ids;
        Step(db, "SELECT Id FROM T WHERE A < 100000", [&ids](sqlite3_stmt* s) { ids.push_back(sqlite3_column_int64(s, 0)); });
    });
    t->SetFilter(QStringLiteral("A < 100000"));
    double oursFilter = Seconds([t] {
        t->SetFiltered(false);
        t->SetFiltered(true);
    });
    std::printf("filter keeps %d rows\n", t->RecordCount());
    Report("filter", oursFilter, refFilter, 2.0, worst);
    t->SetFiltered(false);

    // One pass of sum/min/max over a float column.
    double refSum = 0;
    double refAggregate = Seconds([db, &refSum] {
        Step(db, "SELECT sum(C), min(C), max(C) FROM T", [&refSum](sqlite3_stmt* s) { refSum = sqlite3_column_double(s, 0); });
    });
    double sum = 0;
    double oursAggregate = Seconds([t, &sum] {
        TField* c = t->FieldByName(QStringLiteral("C"));
        double lo = std::numeric_limits<double>::max();
        double hi = std::numeric_limits<double>::lowest();
        sum = 0;
        t->DisableControls();
        for (t->First(); !t->Eof(); t->Next()) {
            double v = c->AsFloat();
            sum += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        t->EnableControls();
    });
    std::printf("sum ours %.2f, sqlite %.2f\n", sum, refSum);
    Report("aggregate", oursAggregate, refAggregate, 2.0, worst);

    std::printf("memory     resident %.1f MB   raw values %.1f MB   ratio %5.2f (target <= 2.0)\n", resident / 1e6,
                raw / 1e6, resident / raw);
    sqlite3_close(db);
    std::printf("ratio=%.2f\n", worst);
    return 0;
}
