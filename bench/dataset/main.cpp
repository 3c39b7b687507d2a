// Speed of the in-memory dataset against SQLite doing the same work, on generated tables of 8 columns at two
// sizes (a tenth of the row count and the row count; 1,000,000 unless NORVANE_BENCH_SIZE says otherwise):
//   open       all rows into memory: the first time in a fresh process, and again after closing;
//              SQLite steps the same query into a vector of plain rows
//   sort       on one text column, then on a second one; SQLite: ORDER BY ... COLLATE NOCASE
//   filter     a condition that keeps 10% of the rows; SQLite: the same WHERE; and a plain scan applying the same
//              condition to the column's values in memory, as the rows SQLite read hold them
//   aggregate  one pass of sum/min/max over a float column
//   edit       Append+Post+GotoBookmark on the dataset alone, at a hundredth of the row count and the row count
// Sort, filter and aggregate run over rows in memory on both sides: SQLite over an in-memory copy of the table.
// Each side runs in a fresh process of its own, the two sides alternating over several rounds (the median
// counts), so that neither leaves its allocator's pages to the other. Memory is the resident growth of the
// first open against the size of the raw values. The dataset's sort is also timed alone at four times the row
// count, to show how its cost per row grows. The last line is the worst time ratio at the larger size.

#include "bench/support/BenchApplication.h"
#include "bench/support/BenchChild.h"
#include "bench/support/BenchData.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchOptions.h"
#include "platform/db/ADODB.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using TFigures = std::map<std::string, double>;

double Seconds(const std::function<void()>& Work)
{
    auto start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double BestOf(int Runs, const std::function<void()>& Work)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < Runs; ++i)
        best = std::min(best, Seconds(Work));
    return best;
}

// Writes the table; returns the size of the raw values: 8 bytes a number, the UTF-8 length of a text.
double Generate(const QString& File, int Rows)
{
    QFile::remove(File);
    std::mt19937 rng(42);
    double raw = 0;
    GenerateBenchRows(File,
                      "CREATE TABLE T (Id INTEGER PRIMARY KEY, A INTEGER, B INTEGER, C REAL, D REAL, E INTEGER,"
                      " S1 VARCHAR(20), S2 VARCHAR(20))",
                      "INSERT INTO T VALUES (?,?,?,?,?,?,?,?)", Rows, [&rng, &raw, Rows](sqlite3_stmt* ins, int i) {
                          std::string s1 = BenchWord(rng);
                          std::string s2 = BenchWord(rng);
                          sqlite3_bind_int64(ins, 1, i);
                          sqlite3_bind_int64(ins, 2, rng() % static_cast<unsigned>(Rows));
                          sqlite3_bind_int64(ins, 3, rng() % 1000);
                          sqlite3_bind_double(ins, 4, (rng() % 1000000) / 100.0);
                          sqlite3_bind_double(ins, 5, (rng() % 1000) / 7.0);
                          sqlite3_bind_int64(ins, 6, rng() % 2);
                          sqlite3_bind_text(ins, 7, s1.c_str(), static_cast<int>(s1.size()), SQLITE_TRANSIENT);
                          sqlite3_bind_text(ins, 8, s2.c_str(), static_cast<int>(s2.size()), SQLITE_TRANSIENT);
                          raw += 6 * 8 + static_cast<double>(s1.size() + s2.size());
                      });
    return raw;
}

void Print(const TFigures& Figures)
{
    for (const auto& [key, value] : Figures)
        std::printf("%s %.9g\n", key.c_str(), value);
}

// ---- The dataset's side --------------------------------------------------------------------------------------

// Table T of File, not open yet, with its connection, owned by Owner.
TADOTable* NewTable(TComponent& Owner, const QString& File)
{
    auto* conn = new TADOConnection(&Owner);
    conn->SetConnectionString(QStringLiteral("Data Source=") + File);
    auto* t = new TADOTable(&Owner);
    t->SetConnection(conn);
    t->SetTableName(QStringLiteral("T"));
    return t;
}

// Sorts T on one text column, then on a second one.
void TimeSorts(TADOTable* t, TFigures& f)
{
    f["sort"] = Seconds([t] { t->SetSort(QStringLiteral("S1")); });
    f["sort_second"] = Seconds([t] { t->SetSort(QStringLiteral("S2")); });
}

TFigures RunOurs(const QString& File, int Rows)
{
    TFigures f;
    TComponent owner;
    TADOTable* t = NewTable(owner, File);
    long before = ResidentBytes();
    f["open_first"] = Seconds([t] { t->Open(); });
    f["memory"] = static_cast<double>(ResidentBytes() - before);
    f["open_again"] = BestOf(2, [t] {
        t->Close();
        t->Open();
    });
    TimeSorts(t, f);
    t->SetSort(QString());
    t->SetFilter(QStringLiteral("A < %1").arg(Rows / 10));
    f["filter"] = Seconds([t] { t->SetFiltered(true); });
    f["filter_rows"] = t->RecordCount();
    t->SetFiltered(false);
    double sum = 0;
    f["aggregate"] = Seconds([t, &sum] {
        TField* c = t->FieldByName(QStringLiteral("C"));
        double lo = std::numeric_limits<double>::max();
        double hi = std::numeric_limits<double>::lowest();
        t->DisableControls();
        for (t->First(); !t->Eof(); t->Next()) {
            double v = c->AsFloat();
            sum += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        t->EnableControls();
    });
    f["sum"] = sum;
    return f;
}

// The two sorts alone, for the growth of their cost with the row count.
TFigures RunSorts(const QString& File)
{
    TFigures f;
    TComponent owner;
    TADOTable* t = NewTable(owner, File);
    t->Open();
    TimeSorts(t, f);
    return f;
}

// Append+Post+GotoBookmark, in one transaction that is rolled back so that the file stays as generated; the
// first edit (which builds the bookmark lookup) is timed apart from the rest.
TFigures RunEdits(const QString& File)
{
    constexpr int kEdits = 200;
    TFigures f;
    TComponent owner;
    TADOTable* t = NewTable(owner, File);
    TADOConnection* conn = t->Connection();
    t->Open();
    t->MoveBy(t->RecordCount() / 2);
    const TBookmark middle = t->GetBookmark();
    conn->BeginTrans();
    auto edit = [t, &middle](int I) {
        t->Append();
        t->FieldByName(QStringLiteral("A"))->SetAsInteger(I);
        t->FieldByName(QStringLiteral("S1"))->SetAsString(QStringLiteral("new"));
        t->Post();
        t->GotoBookmark(middle);
    };
    f["edit_first"] = Seconds([&edit] { edit(0); });
    f["edit"] = Seconds([&edit] {
                    for (int i = 1; i <= kEdits; ++i)
                        edit(i);
                }) / kEdits;
    conn->RollbackTrans();
    return f;
}

// ---- SQLite's side -------------------------------------------------------------------------------------------

struct TRefRow {
    sqlite3_int64 Id, A, B;
    double C, D;
    sqlite3_int64 E;
    std::string S1, S2;
};

std::string Text(sqlite3_stmt* S, int I)
{
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(S, I)),
                       static_cast<std::size_t>(sqlite3_column_bytes(S, I)));
}

void Step(sqlite3* Db, const QString& Sql, const std::function<void(sqlite3_stmt*)>& Take)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        Take(s);
    sqlite3_finalize(s);
}

std::vector<sqlite3_int64> Ids(sqlite3* Db, const QString& Sql)
{
    std::vector<sqlite3_int64> ids;
    Step(Db, Sql, [&ids](sqlite3_stmt* s) { ids.push_back(sqlite3_column_int64(s, 0)); });
    return ids;
}

TFigures RunSqlite(const QString& File, int Rows)
{
    TFigures f;
    sqlite3* db = nullptr;
    std::vector<TRefRow> rows;
    auto read = [&db, &rows, &File] {
        // The first read opens the connection, as the dataset's first open does; it then stays open.
        if (!db)
            sqlite3_open(File.toUtf8().constData(), &db);
        Step(db, QStringLiteral("SELECT * FROM T"), [&rows](sqlite3_stmt* s) {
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
    };
    f["open_first"] = Seconds(read);
    f["open_again"] = BestOf(2, [&db, &rows, &read] {
        // Closing gives the rows back, as closing the dataset does.
        std::vector<TRefRow>().swap(rows);
        read();
    });
    // A plain program filters the values it holds in memory, column by column as the dataset holds them: the same
    // condition over column A, the Ids of the rows kept collected.
    std::vector<sqlite3_int64> a, id, kept;
    for (const TRefRow& r : rows) {
        a.push_back(r.A);
        id.push_back(r.Id);
    }
    f["filter_plain"] = Seconds([&a, &id, &kept, Rows] {
        kept.clear();
        for (std::size_t r = 0; r < a.size(); ++r)
            if (a[r] < Rows / 10)
                kept.push_back(id[r]);
    });
    f["filter_plain_rows"] = static_cast<double>(kept.size());

    sqlite3* mem = nullptr;
    sqlite3_open(":memory:", &mem);
    sqlite3_backup* copy = sqlite3_backup_init(mem, "main", db, "main");
    sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    sqlite3_close(db);
    f["sort"] = Seconds([mem] { Ids(mem, QStringLiteral("SELECT Id FROM T ORDER BY S1 COLLATE NOCASE")); });
    f["sort_second"] = Seconds([mem] { Ids(mem, QStringLiteral("SELECT Id FROM T ORDER BY S2 COLLATE NOCASE")); });
    std::size_t where = 0;
    f["filter"] = Seconds([mem, Rows, &where] {
        where = Ids(mem, QStringLiteral("SELECT Id FROM T WHERE A < %1").arg(Rows / 10)).size();
    });
    f["filter_rows"] = static_cast<double>(where);
    double sum = 0;
    f["aggregate"] = Seconds([mem, &sum] {
        Step(mem, QStringLiteral("SELECT sum(C), min(C), max(C) FROM T"),
             [&sum](sqlite3_stmt* s) { sum = sqlite3_column_double(s, 0); });
    });
    f["sum"] = sum;
    sqlite3_close(mem);
    return f;
}

// ---- The parent: fresh processes, alternating rounds -----------------------------------------------------------

TFigures RunChild(const QString& Side, const QString& File, int Rows)
{
    const QByteArray out = RunBenchChild(QStringLiteral("the %1 side").arg(Side),
                                         {QStringLiteral("--child"), Side, File, QString::number(Rows)});
    TFigures f;
    for (const QByteArray& line : out.split('\n')) {
        QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            f[parts[0].toStdString()] = parts[1].toDouble();
    }
    return f;
}

// The median of each figure over the rounds; the two sides alternate which goes first.
std::pair<TFigures, TFigures> Compare(const QString& File, int Rows, int Rounds)
{
    std::map<std::string, std::vector<double>> ours, theirs;
    for (int round = 0; round < Rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            bool oursNow = (side == 0) == (round % 2 == 0);
            TFigures f = RunChild(oursNow ? QStringLiteral("ours") : QStringLiteral("sqlite"), File, Rows);
            for (const auto& [key, value] : f)
                (oursNow ? ours : theirs)[key].push_back(value);
        }
    }
    std::pair<TFigures, TFigures> result;
    for (const auto& [key, values] : ours)
        result.first[key] = Median(values);
    for (const auto& [key, values] : theirs)
        result.second[key] = Median(values);
    return result;
}

// The median of each figure of the side Side over Rounds rounds.
TFigures SideFigures(const QString& Side, const QString& File, int Rows, int Rounds)
{
    std::map<std::string, std::vector<double>> all;
    for (int round = 0; round < Rounds; ++round)
        for (const auto& [key, value] : RunChild(Side, File, Rows))
            all[key].push_back(value);
    TFigures f;
    for (const auto& [key, values] : all)
        f[key] = Median(values);
    return f;
}

int Parent(int Rows)
{
    QTemporaryDir dir;
    const int Rounds = BenchRounds(3);
    const int small = Rows / 10;
    const int tiny = Rows / 100;
    const int huge = Rows * 4;
    std::printf("generating tables of %d, %d, %d and %d rows x 8 columns...\n", tiny, small, Rows, huge);
    const QString tinyFile = dir.filePath(QStringLiteral("tiny.db"));
    const QString smallFile = dir.filePath(QStringLiteral("small.db"));
    const QString largeFile = dir.filePath(QStringLiteral("large.db"));
    const QString hugeFile = dir.filePath(QStringLiteral("huge.db"));
    Generate(tinyFile, tiny);
    Generate(smallFile, small);
    const double raw = Generate(largeFile, Rows);
    Generate(hugeFile, huge);

    auto [oursSmall, sqliteSmall] = Compare(smallFile, small, Rounds);
    auto [oursLarge, sqliteLarge] = Compare(largeFile, Rows, Rounds);
    if (oursLarge["filter_rows"] != sqliteLarge["filter_rows"]
        || oursLarge["filter_rows"] != sqliteLarge["filter_plain_rows"]
        || std::fabs(oursLarge["sum"] - sqliteLarge["sum"]) > 1e-6 * std::fabs(sqliteLarge["sum"]))
        throw Exception(QStringLiteral("the two sides disagree on the results"));
    std::printf("\nper row, in nanoseconds (median of %d rounds, each side in a fresh process)\n", Rounds);
    std::printf("%-12s %10s %10s %10s %10s %7s   target\n", "step", "ours", "sqlite", "ours", "sqlite", "ratio");
    std::printf("%-12s %21d %21d rows\n", "", small, Rows);
    auto perRow = [](double Seconds, int N) { return Seconds * 1e9 / N; };
    double worst = 0;
    const std::pair<const char*, const char*> steps[] = {
        {"open_first", "open first"}, {"open_again", "open again"}, {"sort", "sort"},
        {"sort_second", "sort again"}, {"filter", "filter"},         {"aggregate", "aggregate"},
    };
    for (const auto& [key, label] : steps) {
        double ratio = oursLarge[key] / sqliteLarge[key];
        worst = std::max(worst, ratio);
        std::printf("%-12s %10.1f %10.1f %10.1f %10.1f %7.2f   <= 1.0\n", label, perRow(oursSmall[key], small),
                    perRow(sqliteSmall[key], small), perRow(oursLarge[key], Rows), perRow(sqliteLarge[key], Rows),
                    ratio);
    }
    std::printf("%-12s %10.1f %10.1f %10.1f %10.1f %7.2f   <= 2.0 (against a plain scan of the column in memory)\n",
                "filter", perRow(oursSmall["filter"], small), perRow(sqliteSmall["filter_plain"], small),
                perRow(oursLarge["filter"], Rows), perRow(sqliteLarge["filter_plain"], Rows),
                oursLarge["filter"] / sqliteLarge["filter_plain"]);
    double sortGrowth = (oursLarge["sort"] / Rows) / (oursSmall["sort"] / small);
    double sqliteSortGrowth = (sqliteLarge["sort"] / Rows) / (sqliteSmall["sort"] / small);
    std::printf("sort cost per row grows %.2fx from %d to %d rows (sqlite %.2fx)\n", sortGrowth, small, Rows,
                sqliteSortGrowth);
    TFigures sortsLarge = SideFigures(QStringLiteral("sorts"), largeFile, Rows, Rounds);
    TFigures sortsHuge = SideFigures(QStringLiteral("sorts"), hugeFile, huge, Rounds);
    for (const char* key : {"sort", "sort_second"})
        std::printf("%s alone: %.1f ns a row at %d rows, %.1f at %d, growth %.2fx (target <= 1.15)\n", key,
                    perRow(sortsLarge[key], Rows), Rows, perRow(sortsHuge[key], huge), huge,
                    (sortsHuge[key] / huge) / (sortsLarge[key] / Rows));
    std::printf("memory: resident %.1f MB for raw values of %.1f MB, ratio %.2f (target <= 2.0)\n",
                oursLarge["memory"] / 1e6, raw / 1e6, oursLarge["memory"] / raw);

    TFigures editTiny = SideFigures(QStringLiteral("edits"), tinyFile, tiny, Rounds);
    TFigures editLarge = SideFigures(QStringLiteral("edits"), largeFile, Rows, Rounds);
    std::printf("Append+Post+GotoBookmark: %.1f us at %d rows, %.1f us at %d rows, ratio %.2f (target <= 2.0);"
                " first edit %.1f ms and %.1f ms\n",
                editTiny["edit"] * 1e6, tiny, editLarge["edit"] * 1e6, Rows, editLarge["edit"] / editTiny["edit"],
                editTiny["edit_first"] * 1e3, editLarge["edit_first"] * 1e3);
    std::printf("ratio=%.2f\n", worst);
    return 0;
}

int Run(const QStringList& args)
{
    if (args.size() == 5 && args[1] == QStringLiteral("--child")) {
        const int rows = args[4].toInt();
        if (args[2] == QStringLiteral("ours"))
            Print(RunOurs(args[3], rows));
        else if (args[2] == QStringLiteral("sqlite"))
            Print(RunSqlite(args[3], rows));
        else if (args[2] == QStringLiteral("sorts"))
            Print(RunSorts(args[3]));
        else
            Print(RunEdits(args[3]));
        return 0;
    }
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: bench_dataset (NORVANE_BENCH_SIZE: the rows, at least 100)\n");
        return 2;
    }
    return Parent(BenchSize(1000000, 100));
}

}  // namespace

int main(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    return app.Run([&app] { return Run(app.Arguments()); });
}
