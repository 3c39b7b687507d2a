// Sorting 1,000,000 records by a click on a column title of the library grid, against SQLite's ORDER BY of the
// same rows from the same file: three clicks (ascending, descending, ascending again), each ending with the
// grid painted, against the three queries ORDER BY Name COLLATE NOCASE, ... DESC and ... again, each stepped
// through to its last row. The grid compares texts without regard to case, as NOCASE does. Each side runs in a
// fresh process, in alternating rounds; the first click and the first query are timed like the others, and the
// best round of each side counts. The last line is the time ratio (grid / SQLite).

#include "GridBench.h"
#include "SortBench.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kSortRounds = 3;
constexpr int kClicks = 3;

void Click(QWidget* Target, const QPoint& At)
{
    const QPointF P(At);
    QMouseEvent Press(QEvent::MouseButtonPress, P, Target->mapToGlobal(P), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Target, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, P, Target->mapToGlobal(P), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(Target, &Release);
}

TBenchTimes SortGrid(const QString& File)
{
    TComponent Owner;
    TDataSource* Source = OpenBenchTable(&Owner, File);
    TDataSet* Table = Source->DataSet();
    TForm Form;
    TvDBGrid* Grid = NewBenchGrid(Form, Source);
    TvDBGridDataSetSorter Sorter(&Owner);
    Grid->SetSorter(&Sorter);
    ShowBenchForm(Form);
    QWidget* View = Grid->Viewport();
    View->repaint();
    const QPoint Title = ToQRect(Grid->CellRect(Grid->DataToRawColumn(1), 0)).center();
    TBenchTimes T;
    QElapsedTimer Clock;
    for (int I = 0; I < kClicks; ++I) {
        Clock.start();
        Click(View, Title);
        View->repaint();
        T.Add(I, Clock.nsecsElapsed() / 1e9);
    }
    Table->First();
    T.Check = Grid->SortFieldName() + u' ' + Grid->SortDirections() + u' '
        + Table->FieldByName(QStringLiteral("Name"))->AsString();
    return T;
}

TBenchTimes SortSqlite(const QString& File)
{
    sqlite3* Db = OpenBenchSqlite(File);
    // Its sorter works in memory too.
    sqlite3_exec(Db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    static const char* const Queries[kClicks] = {
        "SELECT Id, Name, Qty, Price, Note FROM T ORDER BY Name COLLATE NOCASE",
        "SELECT Id, Name, Qty, Price, Note FROM T ORDER BY Name COLLATE NOCASE DESC",
        "SELECT Id, Name, Qty, Price, Note FROM T ORDER BY Name COLLATE NOCASE"};
    TBenchTimes T;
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
        T.Add(I, Clock.nsecsElapsed() / 1e9);
    }
    sqlite3_close(Db);
    T.Check = QStringLiteral("NAME A ") + First;
    return T;
}

} // namespace

int RunSortSide(const QString& Side, const QString& File)
{
    const TBenchTimes T = Side == QLatin1String("grid") ? SortGrid(File) : SortSqlite(File);
    PrintBenchTimes(T);
    return 0;
}

int RunSortBench(const QString& File)
{
    TBenchTimes Grid, Sql;
    RunBenchRounds(QStringLiteral("--sort-side"), File, kSortRounds, Grid, Sql);
    std::printf("grid   sort of 1,000,000 records by title clicks: first %.3f s, %d clicks %.3f s (%s)\n", Grid.First,
                kClicks, Grid.Total, qPrintable(Grid.Check));
    std::printf("SQLite ORDER BY of the same rows:                  first %.3f s, %d queries %.3f s (%s)\n",
                Sql.First, kClicks, Sql.Total, qPrintable(Sql.Check));
    std::printf("ratio=%.2f\n", Grid.Total / Sql.Total);
    return 0;
}
