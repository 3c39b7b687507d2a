// The footer aggregates of the library grid over 8 columns of 1,000,000 records against plain loops over the same
// values in memory, one loop a column: sum, minimum, maximum, average and the count of values. Each side loads its
// rows untimed, then times its first calculation and three more; each runs in a fresh process, in alternating
// rounds, and the median of each side counts. All 40 values of the two sides are compared. The last line is the
// time ratio (grid / loops).

#include "AggregatesBench.h"
#include "GridBench.h"

#include "bench/support/BenchData.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

// Each side's first calculation and the three after it are timed one by one, and Total sums all
// four.
constexpr int kCalculations = 4;  // the first and three more
// Listed in the same order as the CREATE TABLE and the SELECT in ReadColumns. AggregatesDiffer
// names columns by their index into this list, so all three must stay in step.
const char* const kColumns[] = {"Id", "Qty", "Price", "Amount", "Discount", "Made", "Weight", "Score"};
// Must equal the number of entries in kColumns. Together with kKinds it gives the 40 values
// compared.
constexpr int kColumnCount = 8;
// The order of the five kinds in each column's array. Aggregate, AggregatesGrid and the Kinds
// names in AggregatesDiffer all keep this order.
constexpr int kKinds = 5;  // sum, min, max, avg, count
using TAggregates = std::array<std::array<double, kKinds>, kColumnCount>;

// Integers, floats, currency, dates (as day numbers) and two columns with nulls.
void GenerateAggregates(const QString& File, int Rows)
{
    // A fixed seed gives the same table every run. A null skips its value draw, so the number of
    // draws per record varies, and any change here shifts every later record.
    std::mt19937 Rng(11);
    GenerateBenchRows(File,
                      "CREATE TABLE A (Id INTEGER PRIMARY KEY, Qty INTEGER, Price REAL, Amount CURRENCY, "
                      "Discount REAL, Made DATETIME, Weight REAL, Score INTEGER)",
                      "INSERT INTO A VALUES (?,?,?,?,?,?,?,?)", Rows, [&Rng](sqlite3_stmt* Ins, int I) {
                          sqlite3_bind_int64(Ins, 1, I);
                          // Casting to int before subtracting keeps Qty signed, from -1000 to
                          // 1000; with the unsigned draw the subtraction would wrap.
                          sqlite3_bind_int64(Ins, 2, static_cast<int>(Rng() % 2001) - 1000);
                          sqlite3_bind_double(Ins, 3, (Rng() % 10000000) / 100.0);
                          sqlite3_bind_double(Ins, 4, (Rng() % 100000000) / 100.0);
                          // About one Discount in four is null, and the rest are 0 to 0.4999.
                          if (Rng() % 4 == 0)
                              sqlite3_bind_null(Ins, 5);
                          else
                              sqlite3_bind_double(Ins, 5, (Rng() % 5000) / 10000.0);
                          // Made is 40000 plus up to 7999 whole days, plus a fraction in 1440ths
                          // of a day.
                          sqlite3_bind_double(Ins, 6, 40000 + (Rng() % 8000) + (Rng() % 1440) / 1440.0);
                          sqlite3_bind_double(Ins, 7, (Rng() % 1000000) / 1000.0);
                          // About one Score in ten is null, and the rest are 0 to 100.
                          if (Rng() % 10 == 0)
                              sqlite3_bind_null(Ins, 8);
                          else
                              sqlite3_bind_int64(Ins, 8, Rng() % 101);
                      });
}

QString AggregatesText(const TAggregates& A)
{
    QStringList Values;
    for (const auto& Column : A)
        for (double V : Column)
            Values << QString::number(V, 'g', 17);
    return Values.join(u',');
}

TBenchTimes AggregatesGrid(const QString& File)
{
    TComponent Owner;
    TDataSource* Source = OpenBenchTable(&Owner, File, QStringLiteral("A"));
    TDataSet* Table = Source->DataSet();
    TForm Form;
    TvDBGrid* Grid = NewBenchGrid(Form, Source);
    TBenchTimes T;
    QElapsedTimer Clock;
    for (int I = 0; I < kCalculations; ++I) {
        Clock.start();
        Grid->RecalculateSummaryResults(false);
        T.Add(I, Clock.nsecsElapsed() / 1e9);
    }
    TAggregates A {};
    // Results are read after the clock stops, from the last calculation, by field name in kColumns
    // order.
    for (int C = 0; C < kColumnCount; ++C) {
        const TSummaryResults S = Grid->SummaryResults(Table->FieldByName(QString::fromLatin1(kColumns[C])), false);
        A[C] = {S.Sum, S.Min, S.Max, S.Avg, static_cast<double>(S.CountValues)};
    }
    T.Check = AggregatesText(A);
    return T;
}

// One column's values as a plain program keeps them, with a flag for each value that is there.
struct TPlainColumn {
    std::vector<double> Values;
    std::vector<unsigned char> Present;
};

std::vector<TPlainColumn> ReadColumns(const QString& File)
{
    std::vector<TPlainColumn> Columns(kColumnCount);
    sqlite3* Db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* S = nullptr;
    sqlite3_prepare_v2(Db, "SELECT Id, Qty, Price, Amount, Discount, Made, Weight, Score FROM A ORDER BY Id", -1, &S,
                       nullptr);
    while (sqlite3_step(S) == SQLITE_ROW)
        for (int C = 0; C < kColumnCount; ++C) {
            // A null is stored as 0 with its flag cleared, so Values and Present stay the same
            // length and in Id order. sqlite3_column_double turns integer columns into doubles.
            const bool Null = sqlite3_column_type(S, C) == SQLITE_NULL;
            Columns[C].Values.push_back(Null ? 0 : sqlite3_column_double(S, C));
            Columns[C].Present.push_back(Null ? 0 : 1);
        }
    sqlite3_finalize(S);
    sqlite3_close(Db);
    return Columns;
}

std::array<double, kKinds> Aggregate(const TPlainColumn& Column)
{
    // Min and Max start at the extremes of double, so the first present value replaces both.
    double Sum = 0, Min = std::numeric_limits<double>::max(), Max = std::numeric_limits<double>::lowest();
    std::size_t Count = 0;
    for (std::size_t R = 0; R < Column.Values.size(); ++R)
        if (Column.Present[R]) {
            const double V = Column.Values[R];
            Sum += V;
            Min = std::min(Min, V);
            Max = std::max(Max, V);
            ++Count;
        }
    // A column with no present values yields all zeros instead of the starting extremes, and no
    // division by zero happens. For example, 3, null, 5 gives sum 8, min 3, max 5, avg 4 and count
    // 2.
    if (Count == 0)
        return {0, 0, 0, 0, 0};
    return {Sum, Min, Max, Sum / static_cast<double>(Count), static_cast<double>(Count)};
}

TBenchTimes AggregatesPlain(const QString& File)
{
    // The values are loaded before the clock starts, just as the grid's table is opened untimed.
    const std::vector<TPlainColumn> Columns = ReadColumns(File);
    TBenchTimes T;
    TAggregates A {};
    QElapsedTimer Clock;
    for (int I = 0; I < kCalculations; ++I) {
        Clock.start();
        for (int C = 0; C < kColumnCount; ++C)
            A[C] = Aggregate(Columns[C]);
        T.Add(I, Clock.nsecsElapsed() / 1e9);
    }
    T.Check = AggregatesText(A);
    return T;
}

// The two sides' values agree: sums to rounding, extremes and counts exactly, averages to six digits.
QString AggregatesDiffer(const QString& A, const QString& B)
{
    const QStringList X = A.split(u','), Y = B.split(u',');
    if (X.size() != Y.size())
        return QStringLiteral("%1 values against %2").arg(X.size()).arg(Y.size());
    static const char* const Kinds[] = {"sum", "min", "max", "avg", "count"};
    QStringList Differences;
    for (qsizetype I = 0; I < X.size(); ++I) {
        const double U = X[I].toDouble(), V = Y[I].toDouble();
        const int Kind = static_cast<int>(I % kKinds);
        // Tolerances are relative to the larger magnitude: 1e-12 for sums, 1e-5 for averages, and
        // exact for the rest. Averages of 1000 and 1000.005 differ by 0.005, which is under 1e-5 ×
        // 1000.005, so they agree. Two zeros always agree.
        const double Tolerance = Kind == 0 ? 1e-12 : Kind == 3 ? 1e-5 : 0;
        if (std::fabs(U - V) > Tolerance * std::max(std::fabs(U), std::fabs(V)))
            Differences << QStringLiteral("%1 %2: %3 against %4")
                               .arg(QLatin1String(kColumns[I / kKinds]), QLatin1String(Kinds[Kind]), X[I], Y[I]);
    }
    // Returns an empty text when every value agrees, which RunBenchRounds takes as agreement.
    return Differences.join(QStringLiteral("; "));
}

} // namespace

int RunAggregatesSide(const QString& Side, const QString& File)
{
    // Any side other than "grid" runs the plain loops.
    PrintBenchTimes(Side == QLatin1String("grid") ? AggregatesGrid(File) : AggregatesPlain(File));
    return 0;
}

int RunAggregatesBench(int Rows)
{
    // The temporary directory and the file in it are removed when Dir is destroyed, after all
    // rounds.
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("aggregates.db"));
    std::printf("generating %d records x 8 columns...\n", Rows);
    GenerateAggregates(File, Rows);
    // The grid goes first, so the loops' checks are compared with the grid's. It also makes
    // Result[0] the grid and Result[1] the loops.
    const std::vector<TBenchSide> Result = RunBenchRounds(
        QStringLiteral("aggregates"), {QStringLiteral("grid"), QStringLiteral("plain")}, File, AggregatesDiffer);
    std::printf("aggregates of 8 columns on %d records, a first calculation and %d more; median of %zu rounds "
                "(spread); all 40 values agree\n",
                Rows, kCalculations - 1, Result[0].Rounds.size());
    for (const TBenchSide& Side : Result)
        std::printf("  %s first %.3f s, then %.3f s each; all %s, %s\n",
                    Side.Name == QLatin1String("grid") ? "grid footer:" : "plain loops:", Side.First(),
                    (Side.Total() - Side.First()) / (kCalculations - 1), qPrintable(Side.Figure()),
                    qPrintable(Side.LoadRange()));
    // 1.2 is printed as the target for the grid's ratio.
    PrintBenchRatio(Result[0], Result[1], 1.2);
    return 0;
}
