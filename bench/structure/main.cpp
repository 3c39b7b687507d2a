// Reads the whole structure (every table's fields and indexes, and the relations) of the large Access pair, as
// the comparison does, and times it beside `mdb-schema --indexes --relations` on the same two files.
#include "bench/support/PerfPair.h"
#include "editor/vdbtool_MDB.h"
#include "platform/rtl/Classes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Rounds = 5;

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

// The median time of Rounds runs of Work over both files, in milliseconds.
double Median(const QStringList& Files, const std::function<void(const QString&)>& Work)
{
    std::vector<double> Times;
    for (int R = 0; R < Rounds; ++R) {
        QElapsedTimer Timer;
        Timer.start();
        for (const QString& F : Files)
            Work(F);
        Times.push_back(double(Timer.nsecsElapsed()) / 1e6);
    }
    std::sort(Times.begin(), Times.end());
    return Times[Rounds / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    QTemporaryDir Dir;
    QStringList Files;
    for (const char* Name : {"PerfOld.mdb", "PerfNew.mdb"}) {
        const QString Target = Dir.filePath(QLatin1String(Name));
        if (!Gunzip(QStringLiteral(NORVANE_FIXTURES "/access/perf/") + QLatin1String(Name) + QStringLiteral(".gz"),
                    Target)) {
            std::fprintf(stderr, "cannot unpack %s\n", Name);
            return 1;
        }
        Files << Target;
    }
    int Items = 0;
    for (const QString& F : Files)
        Items += ReadStructure(F);
    for (const QString& F : Files)
        if (!RunReference(F)) {
            std::fprintf(stderr, "mdb-schema failed on %s\n", qPrintable(F));
            return 1;
        }
    const double Ours = Median(Files, [](const QString& F) { ReadStructure(F); });
    const double Reference = Median(Files, [](const QString& F) { RunReference(F); });
    std::printf("structure items read from both files: %d\n", Items);
    std::printf("ours (open, fields, indexes, relations), median of %d: %.1f ms\n", Rounds, Ours);
    std::printf("mdb-schema --indexes --relations, median of %d: %.1f ms\n", Rounds, Reference);
    std::printf("ratio=%.2f\n", Ours / Reference);
    return 0;
}
