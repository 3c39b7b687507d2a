// Reads the whole structure (every table's fields and indexes, and the relations) of the large Access pair, as
// the comparison does, and times it beside `mdb-schema --indexes --relations` on the same two files, the two
// alternating over several rounds (the median counts).
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchOptions.h"
#include "bench/support/PerfPair.h"
#include "editor/vdbtool_MDB.h"
#include "platform/rtl/Classes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Counts each table's fields and indexes plus the relations. The sizes are read right after each
// table's calls, so Fields and Indexes, declared once, may be refilled per table. Two tables, one
// of 5 fields and 2 indexes and one of 3 fields and 1 index, with one relation, give 7 + 4 + 1 =
// 12.
int ReadStructure(const QString& FileName)
{
    DAO::DatabasePtr Db = OpenMDB(FileName, QString(), true);
    TStringList Tables;
    GetTableNames(*Db, &Tables);
    int Count = 0;
    TFieldRecArray Fields;
    TIndexRecArray Indexes;
    for (int I = 0; I < Tables.Count(); ++I) {
        GetTableFields(*Db, Tables.Strings(I), nullptr, Fields);
        GetTableIndexes(*Db, Tables.Strings(I), true, nullptr, Indexes);
        Count += int(Fields.size() + Indexes.size());
    }
    TRelationRecArray Relations;
    GetRelations(*Db, nullptr, false, Relations);
    return Count + int(Relations.size());
}

// The time of Work over both files, in milliseconds.
double Milliseconds(const QStringList& Files, const std::function<void(const QString&)>& Work)
{
    // Both files are read inside one timing, so each round yields a single number per side.
    // Dividing nsecsElapsed by 1e6 keeps the fraction: 12,345,678 ns gives 12.345678 ms.
    QElapsedTimer Timer;
    Timer.start();
    for (const QString& F : Files)
        Work(F);
    return double(Timer.nsecsElapsed()) / 1e6;
}

void Reference(const QString& File)
{
    // A failed run throws instead of returning, so no round is timed on a reference that did not
    // finish. TBenchApplication::Run prints the message and exits with 1.
    if (!RunReference(File))
        throw Exception(QStringLiteral("mdb-schema failed on %1").arg(File));
}

int Run()
{
    // The unpacked copies live in a temporary directory that is removed with them when Dir goes
    // out of scope at the end of Run.
    QTemporaryDir Dir;
    QStringList Files;
    for (const char* Name : {"PerfOld.mdb", "PerfNew.mdb"}) {
        const QString Target = Dir.filePath(QLatin1String(Name));
        if (!Gunzip(QStringLiteral(NORVANE_FIXTURES "/access/perf/") + QLatin1String(Name) + QStringLiteral(".gz"),
                    Target))
            throw Exception(QStringLiteral("cannot unpack %1").arg(QLatin1String(Name)));
        Files << Target;
    }
    // An untimed pass whose total is the count printed below.
    int Items = 0;
    for (const QString& F : Files)
        Items += ReadStructure(F);
    const int Rounds = BenchRounds(5);
    std::vector<double> Ours, References;
    for (int R = 0; R < Rounds; ++R) {
        Ours.push_back(Milliseconds(Files, [](const QString& F) { ReadStructure(F); }));
        References.push_back(Milliseconds(Files, Reference));
    }
    std::printf("structure items read from both files: %d\n", Items);
    std::printf("ours (open, fields, indexes, relations), median of %d: %.1f ms\n", Rounds, Median(Ours));
    std::printf("mdb-schema --indexes --relations, median of %d: %.1f ms\n", Rounds, Median(References));
    std::printf("ratio=%.2f\n", Median(Ours) / Median(References));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication App(argc, argv);
    return App.Run(Run);
}
