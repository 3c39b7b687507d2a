// Sorting 1,000,000 records by a click on a column title of the library grid, against SQLite's ORDER BY of the
// same rows from the same file: three clicks (ascending, descending, ascending again), each ending with the
// grid painted, against the three queries ORDER BY Name COLLATE NOCASE, ... DESC and ... again, each stepped
// through to its last row. The grid compares texts without regard to case, as NOCASE does. Each side runs in a
// fresh process, in alternating rounds; the first click and the first query are timed like the others, and the
// best round of each side counts. The last line is the time ratio (grid / SQLite).

#include "SortBench.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QWindow>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace {

constexpr int kSortRounds = 3;
constexpr int kClicks = 3;

struct TSortTimes {
    double First = 0;
    double Total = 0;
    QString Check;
};

void Click(QWidget* Target, const QPoint& At)
{
    const QPointF P(At);
    QMouseEvent Press(QEvent::MouseButtonPress, P, Target->mapToGlobal(P), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Target, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, P, Target->mapToGlobal(P), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(Target, &Release);
}

TSortTimes SortGrid(const QString& File)
{
    TComponent Owner;
    auto* Conn = new TADOConnection(&Owner);
    Conn->SetConnectionString(QStringLiteral("Data Source=") + File);
    Conn->SetLoginPrompt(false);
    auto* Table = new TADOTable(&Owner);
    Table->SetConnection(Conn);
    Table->SetTableName(QStringLiteral("T"));
    auto* Source = new TDataSource(&Owner);
    Source->SetDataSet(Table);
    Table->Open();
    TForm Form;
    Form.SetBounds(0, 0, 780, 580);
    auto* Grid = new TvDBGrid(&Form);
    Grid->SetParent(&Form);
    Grid->SetBounds(0, 0, 760, 560);
    Grid->SetDataSource(Source);
    TvDBGridDataSetSorter Sorter(&Owner);
    Grid->SetSorter(&Sorter);
    Form.Show();
    QElapsedTimer Wait;
    Wait.start();
    QWindow* Window = Form.Widget()->windowHandle();
    while ((!Window || !Window->isExposed()) && Wait.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Window = Form.Widget()->windowHandle();
    }
    QWidget* View = Grid->Viewport();
    View->repaint();
    const QPoint Title = ToQRect(Grid->CellRect(Grid->DataToRawColumn(1), 0)).center();
    TSortTimes T;
    QElapsedTimer Clock;
    for (int I = 0; I < kClicks; ++I) {
        Clock.start();
        Click(View, Title);
        View->repaint();
        const double S = Clock.nsecsElapsed() / 1e9;
        T.Total += S;
        if (I == 0)
            T.First = S;
    }
    Table->First();
    T.Check = Grid->SortFieldName() + u' ' + Grid->SortDirections() + u' '
        + Table->FieldByName(QStringLiteral("Name"))->AsString();
    return T;
}

TSortTimes SortSqlite(const QString& File)
{
    sqlite3* Db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr);
    // Room for the whole table in the page cache, as the dataset holds it in memory.
    sqlite3_exec(Db, "PRAGMA cache_size=-2000000", nullptr, nullptr, nullptr);
    // Its sorter works in memory too.
    sqlite3_exec(Db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    static const char* const Queries[kClicks] = {
        "SELECT Id, Name, Qty, Price, Note FROM T ORDER BY Name COLLATE NOCASE",
        "SELECT Id, Name, Qty, Price, Note FROM T ORDER BY Name COLLATE NOCASE DESC",
        "SELECT Id, Name, Qty, Price, Note FROM T ORDER BY Name COLLATE NOCASE"};
    TSortTimes T;
    QElapsedTimer Clock;
    QString First;
    for (int I = 0; I < kClicks; ++I) {
        Clock.start();
        sqlite3_stmt* S = nullptr;
        sqlite3_prepare_v2(Db, Queries[I], -1, &S, nullptr);
        bool Top = true;
        while (sqlite3_step(S) == SQLITE_ROW) {
            if (Top)
                First = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 1)));
            Top = false;
        }
        sqlite3_finalize(S);
        const double Sec = Clock.nsecsElapsed() / 1e9;
        T.Total += Sec;
        if (I == 0)
            T.First = Sec;
    }
    sqlite3_close(Db);
    T.Check = QStringLiteral("NAME A ") + First;
    return T;
}

TSortTimes SortChild(const QString& Side, const QString& File)
{
    QProcess P;
    P.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sort-side"), Side, File});
    if (!P.waitForFinished(600000) || P.exitCode() != 0) {
        std::fprintf(stderr, "the %s side failed\n", qPrintable(Side));
        std::exit(1);
    }
    const QString Out = QString::fromUtf8(P.readAllStandardOutput()).trimmed();
    TSortTimes T;
    T.First = Out.section(u' ', 0, 0).toDouble();
    T.Total = Out.section(u' ', 1, 1).toDouble();
    T.Check = Out.section(u' ', 2);
    return T;
}

} // namespace

int RunSortSide(const QString& Side, const QString& File)
{
    const TSortTimes T = Side == QLatin1String("grid") ? SortGrid(File) : SortSqlite(File);
    std::printf("%.6f %.6f %s\n", T.First, T.Total, qPrintable(T.Check));
    return 0;
}

int RunSortBench(const QString& File)
{
    TSortTimes Grid {0, std::numeric_limits<double>::max(), {}};
    TSortTimes Sql = Grid;
    for (int Round = 0; Round < kSortRounds; ++Round) {
        const TSortTimes G = SortChild(QStringLiteral("grid"), File);
        const TSortTimes S = SortChild(QStringLiteral("sqlite"), File);
        if (G.Total < Grid.Total)
            Grid = G;
        if (S.Total < Sql.Total)
            Sql = S;
    }
    std::printf("grid   sort of 1,000,000 records by title clicks: first %.3f s, %d clicks %.3f s (%s)\n", Grid.First,
                kClicks, Grid.Total, qPrintable(Grid.Check));
    std::printf("SQLite ORDER BY of the same rows:                  first %.3f s, %d queries %.3f s (%s)\n",
                Sql.First, kClicks, Sql.Total, qPrintable(Sql.Check));
    std::printf("ratio=%.2f\n", Grid.Total / Sql.Total);
    return 0;
}
