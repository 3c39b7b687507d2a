// The comparison as the editor's compare command runs it (reading both structures and writing every change
// row into a fresh project), each run in a fresh process of its own:
//   - on generated SQLite pairs of a tenth of the table count and the table count (5,000 unless
//     NORVANE_BENCH_SIZE says otherwise),
//     printing the cost per table at both sizes: it must not grow with the number of tables;
//   - on the large Access pair, beside `mdb-schema --indexes --relations` reading both files.
// The last line is the Access pair's ratio.
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchChild.h"
#include "bench/support/BenchData.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchOptions.h"
#include "bench/support/BenchProject.h"
#include "bench/support/PerfPair.h"
#include "editor/dm_eddata.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// One comparison of NewDb and OldDb (files in Dir) into a fresh project; the number of change rows written,
// -1 on failure. Milliseconds gets the time of the comparison itself: opening and reading both databases and
// writing every change row.
int CompareOnce(const QString& Dir, const QString& NewDb, const QString& OldDb, double& Milliseconds)
{
    const QString Project = Dir + QStringLiteral("/bench.prj");
    if (!MakeProject(Project))
        return -1;
    TSilentView View;
    TEdData Data(View);
    Data.SetAppDir(Dir + u'/');
    if (!Data.OpenProject(Project))
        return -1;
    Data.tProjectInfo->Edit();
    Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(NewDb);
    Data.ProjectField(QStringLiteral("OldDBName"))->SetAsString(OldDb);
    Data.tProjectInfo->Post();
    QElapsedTimer Timer;
    Timer.start();
    if (!Data.CompareVer())
        return -1;
    Milliseconds = double(Timer.nsecsElapsed()) / 1e6;
    const int Rows = Data.tTables->RecordCount();
    Data.CloseDBs();
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(Project).constData(), &Db);
    sqlite3_stmt* Stmt = nullptr;
    sqlite3_prepare_v2(Db, "SELECT (SELECT count(*) FROM \"_Fields\") + (SELECT count(*) FROM \"_Indexes\")", -1,
                       &Stmt, nullptr);
    const int Details = sqlite3_step(Stmt) == SQLITE_ROW ? sqlite3_column_int(Stmt, 0) : -1;
    sqlite3_finalize(Stmt);
    sqlite3_close(Db);
    return Rows + Details;
}

// A pair of SQLite databases of Tables tables of six fields and two indexes each. Every tenth table is only in
// NEW, and three in ten differ (a field more in OLD, a field of another size, an index fewer); one in twenty
// OLD tables is not in NEW. OLD writes the names in capitals and makes its tables in the reverse order.
void GeneratePair(const QString& NewFile, const QString& OldFile, int Tables)
{
    for (bool Old : {false, true}) {
        const QString File = Old ? OldFile : NewFile;
        QFile::remove(File);
        sqlite3* Db = nullptr;
        sqlite3_open(QFile::encodeName(File).constData(), &Db);
        BenchExec(Db, "BEGIN");
        for (int K = 0; K < Tables; ++K) {
            const int I = Old ? Tables - 1 - K : K;
            if (Old && I % 10 == 1)
                continue;
            const QString Name = (Old ? QStringLiteral("TABLE_%1") : QStringLiteral("Table_%1")).arg(I);
            const QString NameSize = Old && I % 10 == 3 ? QStringLiteral("40") : QStringLiteral("50");
            const QString Extra = Old && I % 10 == 2 ? QStringLiteral(", Removed INTEGER") : QString();
            auto Run = [Db](const QString& Sql) { BenchExec(Db, Sql.toStdString()); };
            Run(QStringLiteral("CREATE TABLE \"%1\" (Id INTEGER PRIMARY KEY, Name VARCHAR(%2) NOT NULL, Qty INTEGER,"
                               " Price REAL, Note TEXT, Made DATETIME%3)")
                    .arg(Name, NameSize, Extra));
            Run(QStringLiteral("CREATE INDEX \"%1_Name\" ON \"%1\" (Name)").arg(Name));
            if (!(Old && I % 10 == 4))
                Run(QStringLiteral("CREATE UNIQUE INDEX \"%1_QtyPrice\" ON \"%1\" (Qty, Price)").arg(Name));
            if (Old && I % 20 == 0)
                Run(QStringLiteral("CREATE TABLE \"Gone_%1\" (Id INTEGER PRIMARY KEY, Value TEXT)").arg(I));
        }
        BenchExec(Db, "COMMIT");
        sqlite3_close(Db);
    }
}

// One comparison in a fresh process: its time in milliseconds; Rows gets the change rows written.
double RunChild(const QString& Dir, const QString& NewDb, const QString& OldDb, int& Rows)
{
    const QString What = QStringLiteral("the comparison of %1 and %2").arg(NewDb, OldDb);
    const QList<QByteArray> Out =
        BenchFields(What, RunBenchChild(What, {QStringLiteral("--child"), Dir, NewDb, OldDb}), 2);
    Rows = Out[1].toInt();
    return Out[0].toDouble();
}

// A message the comparison shows on failure ends the child through the benchmark's dialog service.
int Child(const QStringList& Args)
{
    double Milliseconds = 0;
    const int Rows = CompareOnce(Args[2], Args[3], Args[4], Milliseconds);
    if (Rows < 0)
        throw Exception(QStringLiteral("the comparison of %1 and %2 failed").arg(Args[3], Args[4]));
    std::printf("%.3f %d\n", Milliseconds, Rows);
    return 0;
}

int Run(const QStringList& Args)
{
    if (Args.size() == 5 && Args[1] == QStringLiteral("--child"))
        return Child(Args);
    if (Args.size() > 1) {
        std::fprintf(stderr, "usage: bench_compare (NORVANE_BENCH_SIZE: the tables, at least 100)\n");
        return 2;
    }
    const int Tables = BenchSize(5000, 100);
    const int Rounds = BenchRounds(5);
    QTemporaryDir Dir;

    // Generated SQLite pairs at two sizes, run in alternating rounds so that a busy machine slows both alike:
    // the cost per table.
    std::printf("per table, median of %d runs, each in a fresh process:\n", Rounds);
    const int Sizes[2] = {Tables / 10, Tables};
    QString NewDb[2], OldDb[2];
    for (int S = 0; S < 2; ++S) {
        NewDb[S] = QStringLiteral("new%1.db").arg(Sizes[S]);
        OldDb[S] = QStringLiteral("old%1.db").arg(Sizes[S]);
        GeneratePair(Dir.filePath(NewDb[S]), Dir.filePath(OldDb[S]), Sizes[S]);
    }
    std::vector<double> Times[2];
    int ChangeRows[2] = {0, 0};
    for (int R = 0; R < Rounds; ++R)
        for (int S = 0; S < 2; ++S)
            Times[S].push_back(RunChild(Dir.path(), NewDb[S], OldDb[S], ChangeRows[S]));
    double PerTable[2] = {0, 0};
    for (int S = 0; S < 2; ++S) {
        PerTable[S] = Median(Times[S]) / Sizes[S];
        std::printf("  %5d tables: %8.1f ms, %.3f ms a table (%d change rows)\n", Sizes[S], Median(Times[S]),
                    PerTable[S], ChangeRows[S]);
    }
    std::printf("cost per table at %d tables against %d: %.2f (target <= 1.2)\n", Sizes[1], Sizes[0],
                PerTable[1] / PerTable[0]);

    // The large Access pair beside mdb-schema, alternating.
    for (const char* Name : {"PerfOld.mdb", "PerfNew.mdb"}) {
        const QString File = QString::fromLatin1(Name);
        if (!Gunzip(QStringLiteral(NORVANE_FIXTURES "/access/perf/") + File + QStringLiteral(".gz"),
                    Dir.path() + u'/' + File))
            throw Exception(QStringLiteral("cannot unpack %1").arg(File));
    }
    std::vector<double> Ours, Reference;
    int Rows = 0;
    for (int R = 0; R < Rounds; ++R) {
        Ours.push_back(RunChild(Dir.path(), QStringLiteral("PerfNew.mdb"), QStringLiteral("PerfOld.mdb"), Rows));
        QElapsedTimer Timer;
        Timer.start();
        for (const char* Name : {"PerfOld.mdb", "PerfNew.mdb"})
            if (!RunReference(Dir.path() + u'/' + QString::fromLatin1(Name)))
                throw Exception(QStringLiteral("mdb-schema failed on %1").arg(QLatin1String(Name)));
        Reference.push_back(double(Timer.nsecsElapsed()) / 1e6);
    }
    const double Our = Median(Ours);
    const double Ref = Median(Reference);
    std::printf("Access pair: change rows written: %d\n", Rows);
    std::printf("Access pair: compare into a fresh project: %.1f ms (median of %d)\n", Our, Rounds);
    std::printf("Access pair: mdb-schema --indexes --relations, both files: %.1f ms (median of %d)\n", Ref, Rounds);
    std::printf("ratio=%.2f\n", Our / Ref);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication App(argc, argv);
    return App.Run([&App] { return Run(App.Arguments()); });
}
