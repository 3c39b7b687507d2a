// Compares the large Access pair into a fresh project, as the editor's compare command does (reading both
// structures and writing every change row), and times it beside `mdb-schema --indexes --relations` of both files.
#include "bench/support/PerfPair.h"
#include "editor/dm_eddata.h"
#include "platform/shell/DialogService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Rounds = 3;

class TSilentView : public TEdDataView {
public:
    void SetStatusLabel(const QString&) override {}
    void SetPickList(TPickList, const QStringList&) override {}
    void ReSortTables() override {}
    void SetButtonEnabled(TButton, bool) override {}
    bool UseRelativePath() const override { return false; }
    void ShowStatus(const QString&) override {}
    bool InputPassword(const QString&, QString&) override { return false; }
};

// A fresh project made from the template's schema script.
bool MakeProject(const QString& FileName)
{
    QFile Script(QStringLiteral(NORVANE_FIXTURES "/../../editor/empty_prj.sql"));
    if (!Script.open(QIODevice::ReadOnly))
        return false;
    QFile::remove(FileName);
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(FileName).constData(), &Db);
    const bool Ok = sqlite3_exec(Db, Script.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(Db);
    return Ok;
}

// One comparison into a fresh project; the number of change rows written, -1 on failure. Milliseconds gets the
// time of the comparison itself: opening and reading both databases and writing every change row.
int CompareOnce(const QString& Dir, double& Milliseconds)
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
    Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QStringLiteral("PerfNew.mdb"));
    Data.ProjectField(QStringLiteral("OldDBName"))->SetAsString(QStringLiteral("PerfOld.mdb"));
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

double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    TScriptedDialogService Dialogs;  // no dialog may wait for a user here
    QTemporaryDir Dir;
    for (const char* Name : {"PerfOld.mdb", "PerfNew.mdb"}) {
        const QString File = QString::fromLatin1(Name);
        if (!Gunzip(QStringLiteral(NORVANE_FIXTURES "/access/perf/") + File + QStringLiteral(".gz"),
                    Dir.path() + u'/' + File)) {
            std::fprintf(stderr, "cannot unpack %s\n", Name);
            return 1;
        }
    }
    std::vector<double> Ours, Reference;
    int Rows = 0;
    for (int R = 0; R < Rounds; ++R) {
        double Milliseconds = 0;
        Rows = CompareOnce(Dir.path(), Milliseconds);
        Ours.push_back(Milliseconds);
        if (Rows < 0) {
            for (const auto& S : Dialogs.Shown())
                std::fprintf(stderr, "%s\n", qPrintable(S.Text));
            std::fprintf(stderr, "the comparison failed\n");
            return 1;
        }
        QElapsedTimer Timer;
        Timer.start();
        for (const char* Name : {"PerfOld.mdb", "PerfNew.mdb"})
            if (!RunReference(Dir.path() + u'/' + QString::fromLatin1(Name))) {
                std::fprintf(stderr, "mdb-schema failed\n");
                return 1;
            }
        Reference.push_back(double(Timer.nsecsElapsed()) / 1e6);
    }
    const double Our = Median(Ours);
    const double Ref = Median(Reference);
    std::printf("change rows written: %d\n", Rows);
    std::printf("compare into a fresh project: %.1f ms (median of %d)\n", Our, Rounds);
    std::printf("mdb-schema --indexes --relations, both files: %.1f ms (median of %d)\n", Ref, Rounds);
    std::printf("ratio=%.2f\n", Our / Ref);
    return 0;
}
