#include "GridBench.h"

#include "bench/support/BenchChild.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

TDataSource* OpenBenchTable(TComponent* Owner, const QString& File, const QString& TableName)
{
    auto* Conn = new TADOConnection(Owner);
    Conn->SetConnectionString(QStringLiteral("Data Source=") + File);
    Conn->SetLoginPrompt(false);
    auto* Table = new TADOTable(Owner);
    Table->SetConnection(Conn);
    Table->SetTableName(TableName);
    auto* Source = new TDataSource(Owner);
    Source->SetDataSet(Table);
    Table->Open();
    return Source;
}

TvDBGrid* NewBenchGrid(TForm& Form, TDataSource* Source)
{
    Form.SetBounds(0, 0, 780, 580);
    auto* Grid = new TvDBGrid(&Form);
    Grid->SetParent(&Form);
    Grid->SetBounds(0, 0, 760, 560);
    Grid->SetDataSource(Source);
    return Grid;
}

sqlite3* OpenBenchSqlite(const QString& File)
{
    sqlite3* Db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(Db, "PRAGMA cache_size=-2000000", nullptr, nullptr, nullptr);
    return Db;
}

void ShowBenchForm(TForm& Form)
{
    Form.Show();
    QElapsedTimer Wait;
    Wait.start();
    QWindow* Window = Form.Widget()->windowHandle();
    while ((!Window || !Window->isExposed()) && Wait.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Window = Form.Widget()->windowHandle();
    }
}

void PrintBenchTimes(const TBenchTimes& T)
{
    std::printf("%.6f %.6f %s\n", T.First, T.Total, qPrintable(T.Check));
}

namespace {

TBenchTimes Child(const QString& SideFlag, const QString& Side, const QString& File)
{
    const QString Out =
        QString::fromUtf8(RunBenchChild(QStringLiteral("the %1 side").arg(Side), {SideFlag, Side, File}, 600000))
            .trimmed();
    TBenchTimes T;
    T.First = Out.section(u' ', 0, 0).toDouble();
    T.Total = Out.section(u' ', 1, 1).toDouble();
    T.Check = Out.section(u' ', 2);
    return T;
}

} // namespace

void RunBenchRounds(const QString& SideFlag, const QString& File, int Rounds, TBenchTimes& Grid, TBenchTimes& Sql)
{
    Grid = Sql = TBenchTimes {0, std::numeric_limits<double>::max(), {}};
    for (int Round = 0; Round < Rounds; ++Round) {
        const TBenchTimes G = Child(SideFlag, QStringLiteral("grid"), File);
        const TBenchTimes S = Child(SideFlag, QStringLiteral("sqlite"), File);
        if (G.Total < Grid.Total)
            Grid = G;
        if (S.Total < Sql.Total)
            Sql = S;
    }
}
