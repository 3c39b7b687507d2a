// The footer aggregates of the library grid over 8 columns of 1,000,000 records against SQLite's SUM, MIN, MAX, AVG
// and COUNT of the same columns in an in-memory database holding the same rows. Each side loads its rows untimed,
// then times its first calculation and three more; each runs in a fresh process, in alternating rounds, and the
// best round of each side counts. The two sides' results are compared. The last line is the time ratio
// (grid / SQLite).

#include "AggregatesBench.h"
#include "GridBench.h"

#include "bench/support/BenchChild.h"

#include "base/LibraryInit.h"
#include "controls/ControlsInit.h"
#include "grid/GridInit.h"
#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kAggRounds = 3;

void Exec(sqlite3* Db, const char* Sql)
{
    char* Error = nullptr;
    if (sqlite3_exec(Db, Sql, nullptr, nullptr, &Error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", Error);
        std::exit(1);
    }
}

constexpr int kAggRepeats = 3;
const char* const kAggColumns[] = {"Id", "Qty", "Price", "Amount", "Discount", "Made", "Weight", "Score"};
constexpr int kAggColumnCount = 8;

} // namespace

// Integers, floats, currency, dates (as day numbers) and two columns with nulls.
void GenerateAggregates(const QString& File, int Rows)
{
    sqlite3* Db = nullptr;
    sqlite3_open(File.toUtf8().constData(), &Db);
    Exec(Db, "CREATE TABLE A (Id INTEGER PRIMARY KEY, Qty INTEGER, Price REAL, Amount CURRENCY, Discount REAL, "
             "Made DATETIME, Weight REAL, Score INTEGER)");
    Exec(Db, "BEGIN");
    sqlite3_stmt* Ins = nullptr;
    sqlite3_prepare_v2(Db, "INSERT INTO A VALUES (?,?,?,?,?,?,?,?)", -1, &Ins, nullptr);
    std::mt19937 Rng(11);
    for (int I = 1; I <= Rows; ++I) {
        sqlite3_bind_int64(Ins, 1, I);
        sqlite3_bind_int64(Ins, 2, static_cast<int>(Rng() % 2001) - 1000);
        sqlite3_bind_double(Ins, 3, (Rng() % 10000000) / 100.0);
        sqlite3_bind_double(Ins, 4, (Rng() % 100000000) / 100.0);
        if (Rng() % 4 == 0)
            sqlite3_bind_null(Ins, 5);
        else
            sqlite3_bind_double(Ins, 5, (Rng() % 5000) / 10000.0);
        sqlite3_bind_double(Ins, 6, 40000 + (Rng() % 8000) + (Rng() % 1440) / 1440.0);
        sqlite3_bind_double(Ins, 7, (Rng() % 1000000) / 1000.0);
        if (Rng() % 10 == 0)
            sqlite3_bind_null(Ins, 8);
        else
            sqlite3_bind_int64(Ins, 8, Rng() % 101);
        sqlite3_step(Ins);
        sqlite3_reset(Ins);
    }
    sqlite3_finalize(Ins);
    Exec(Db, "COMMIT");
    sqlite3_close(Db);
}

namespace {

// Per column: sum, minimum, maximum, average and the count of values.
struct TAggResult {
    double First = 0;
    double Repeat = 0;  // mean of the repeated calculations
    double Values[kAggColumnCount][5] = {};
};

void PrintAgg(const TAggResult& R)
{
    std::printf("%.6f %.6f", R.First, R.Repeat);
    for (const auto& C : R.Values)
        for (double V : C)
            std::printf(" %.17g", V);
    std::printf("\n");
}

TAggResult RunAggGrid(const QString& File)
{
    InitializeLibraryBase();
    InitializeLibraryControls();
    InitializeLibraryGrid();
    TAggResult R;
    {
        TComponent Owner;
        TDataSource* Source = OpenBenchTable(&Owner, File, QStringLiteral("A"));
        TDataSet* Table = Source->DataSet();
        TForm Form;
        TvDBGrid* Grid = NewBenchGrid(Form, Source);
        QElapsedTimer Clock;
        Clock.start();
        Grid->RecalculateSummaryResults(false);
        R.First = Clock.nsecsElapsed() / 1e9;
        Clock.restart();
        for (int I = 0; I < kAggRepeats; ++I)
            Grid->RecalculateSummaryResults(false);
        R.Repeat = Clock.nsecsElapsed() / 1e9 / kAggRepeats;
        for (int C = 0; C < kAggColumnCount; ++C) {
            const TSummaryResults S = Grid->SummaryResults(Table->FieldByName(QString::fromLatin1(kAggColumns[C])),
                                                           false);
            const double V[5] = {S.Sum, S.Min, S.Max, S.Avg, static_cast<double>(S.CountValues)};
            std::copy(std::begin(V), std::end(V), R.Values[C]);
        }
    }
    FinalizeLibraryBase();
    return R;
}

TAggResult RunAggSqlite(const QString& File)
{
    sqlite3* Db = nullptr;
    sqlite3_open(":memory:", &Db);
    Exec(Db, "CREATE TABLE A (Id INTEGER PRIMARY KEY, Qty INTEGER, Price REAL, Amount CURRENCY, Discount REAL, "
             "Made DATETIME, Weight REAL, Score INTEGER)");
    const std::string Attach = "ATTACH DATABASE '" + File.toStdString() + "' AS src";
    Exec(Db, Attach.c_str());
    Exec(Db, "INSERT INTO A SELECT * FROM src.A");
    Exec(Db, "DETACH DATABASE src");
    std::string Sql = "SELECT ";
    for (int C = 0; C < kAggColumnCount; ++C) {
        const std::string N = kAggColumns[C];
        Sql += (C ? ", " : "") + ("SUM(" + N + "), MIN(" + N + "), MAX(" + N + "), AVG(" + N + "), COUNT(" + N + ")");
    }
    Sql += " FROM A";
    TAggResult R;
    auto Query = [&] {
        sqlite3_stmt* S = nullptr;
        sqlite3_prepare_v2(Db, Sql.c_str(), -1, &S, nullptr);
        if (sqlite3_step(S) == SQLITE_ROW)
            for (int C = 0; C < kAggColumnCount; ++C)
                for (int K = 0; K < 5; ++K)
                    R.Values[C][K] = sqlite3_column_double(S, C * 5 + K);
        sqlite3_finalize(S);
    };
    QElapsedTimer Clock;
    Clock.start();
    Query();
    R.First = Clock.nsecsElapsed() / 1e9;
    Clock.restart();
    for (int I = 0; I < kAggRepeats; ++I)
        Query();
    R.Repeat = Clock.nsecsElapsed() / 1e9 / kAggRepeats;
    sqlite3_close(Db);
    return R;
}

TAggResult AggChild(const QString& Side, const QString& File)
{
    const QList<QByteArray> Fields = RunBenchChild(QStringLiteral("the %1 side").arg(Side),
                                                   {QStringLiteral("--aggregates-side"), Side, File}, 600000)
                                         .trimmed()
                                         .split(' ');
    TAggResult R;
    if (Fields.size() != 2 + kAggColumnCount * 5) {
        std::fprintf(stderr, "the %s side answered %lld values\n", qPrintable(Side), static_cast<long long>(Fields.size()));
        std::exit(1);
    }
    R.First = Fields[0].toDouble();
    R.Repeat = Fields[1].toDouble();
    for (int C = 0; C < kAggColumnCount; ++C)
        for (int K = 0; K < 5; ++K)
            R.Values[C][K] = Fields[2 + C * 5 + K].toDouble();
    return R;
}

// The two sides' values agree: sums to rounding, extremes and counts exactly, averages to six digits.
bool SameAggregates(const TAggResult& A, const TAggResult& B)
{
    bool Same = true;
    for (int C = 0; C < kAggColumnCount; ++C)
        for (int K = 0; K < 5; ++K) {
            const double X = A.Values[C][K], Y = B.Values[C][K];
            const double Tolerance = K == 0 ? 1e-12 : K == 3 ? 1e-5 : 0;
            if (std::fabs(X - Y) > Tolerance * std::max(std::fabs(X), std::fabs(Y))) {
                static const char* const Kinds[] = {"sum", "min", "max", "avg", "count"};
                std::printf("  %s: %s %.17g against %.17g\n", kAggColumns[C], Kinds[K], X, Y);
                Same = false;
            }
        }
    return Same;
}

} // namespace

int RunAggregatesSide(const QString& Side, const QString& File)
{
    PrintAgg(Side == QLatin1String("grid") ? RunAggGrid(File) : RunAggSqlite(File));
    return 0;
}

int RunAggregatesBench(const QString& File)
{
    TAggResult Grid, Ref;
    double GridBest = std::numeric_limits<double>::max(), RefBest = GridBest;
    for (int Round = 0; Round < kAggRounds; ++Round) {
        const TAggResult G = AggChild(QStringLiteral("grid"), File);
        const TAggResult S = AggChild(QStringLiteral("sqlite"), File);
        if (G.First + G.Repeat < GridBest) {
            GridBest = G.First + G.Repeat;
            Grid = G;
        }
        if (S.First + S.Repeat < RefBest) {
            RefBest = S.First + S.Repeat;
            Ref = S;
        }
    }
    std::printf("footer aggregates of 8 columns on 1,000,000 records: grid first %.3f s, then %.3f s each; "
                "SQLite first %.3f s, then %.3f s each\n",
                Grid.First, Grid.Repeat, Ref.First, Ref.Repeat);
    std::printf("the two sides' results %s\n", SameAggregates(Grid, Ref) ? "agree" : "DIFFER");
    const double Ratio = GridBest / RefBest;
    std::printf("ratio=%.2f\n", Ratio);
    return 0;
}

