// The library grid against plain code doing the same work. Without an argument it measures paging (paging.cpp);
// "sort" a sort by title click (sort.cpp), "filter" a filter typed into the filter bar (filter.cpp), "aggregates"
// the footer aggregates (aggregates.cpp), "memos" near-miss searches through memos of a megabyte (memolike.cpp).
// Each works on 1,000,000 generated records (1,000 memos) unless NORVANE_BENCH_SIZE says otherwise. The last line
// is the time ratio.

#include "AggregatesBench.h"
#include "FilterBench.h"
#include "GridBench.h"
#include "MemoLikeBench.h"
#include "PagingBench.h"
#include "SortBench.h"

#include "bench/support/BenchApplication.h"
#include "bench/support/BenchOptions.h"
#include "platform/rtl/SysUtils.h"

#include <QTemporaryDir>
#include <cstdio>

namespace {

// A side in a process of its own: "--side MODE SIDE FILE".
int RunSide(const QString& Mode, const QString& Side, const QString& File)
{
    if (Mode == QLatin1String("paging"))
        return RunPagingSide(Side, File);
    if (Mode == QLatin1String("memory"))
        return RunMemorySide(Side, File);
    if (Mode == QLatin1String("sort"))
        return RunSortSide(Side, File);
    if (Mode == QLatin1String("filter"))
        return RunFilterSide(Side, File);
    if (Mode == QLatin1String("aggregates"))
        return RunAggregatesSide(Side, File);
    if (Mode == QLatin1String("memos"))
        return RunMemoLikeSide(Side, File);
    throw Exception(QStringLiteral("no measurement is called %1").arg(Mode));
}

int Run(const QStringList& Args)
{
    if (Args.size() == 5 && Args[1] == QLatin1String("--side"))
        return RunSide(Args[2], Args[3], Args[4]);
    const QString Mode = Args.size() == 2 ? Args[1] : QString();
    const int Rows = BenchSize(1000000);
    if (Args.size() == 1)
        return RunPagingBench(Rows);
    if (Mode == QLatin1String("sort") || Mode == QLatin1String("filter")) {
        QTemporaryDir Dir;
        const QString File = Dir.filePath(QStringLiteral("records.db"));
        std::printf("generating %d records x 5 columns...\n", Rows);
        GenerateBenchTable(File, Rows);
        return Mode == QLatin1String("sort") ? RunSortBench(File, Rows) : RunFilterBench(File, Rows);
    }
    if (Mode == QLatin1String("aggregates"))
        return RunAggregatesBench(Rows);
    if (Mode == QLatin1String("memos")) {
        const int Memos = BenchSize(1000);
        QTemporaryDir Dir;
        const QString File = Dir.filePath(QStringLiteral("memos.db"));
        std::printf("generating %d memos...\n", Memos);
        GenerateMemoTable(File, Memos);
        return RunMemoLikeBench(File, Memos);
    }
    std::fprintf(stderr, "usage: bench_grid [sort | filter | aggregates | memos]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication App(argc, argv);
    return App.Run([&App] { return Run(App.Arguments()); });
}
