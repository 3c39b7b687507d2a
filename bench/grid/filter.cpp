// Filtering 1,000,000 records by text typed into the library grid's filter bar, against SQLite's WHERE with the
// same condition over the same rows from the same file: three texts typed one after the other into the bar of the
// Name column, each applied with Enter and ending with the grid painted, against the three queries
// WHERE Name LIKE '%text%', each stepped through to its last row. Both compare without regard to case. Each side
// runs in a fresh process, in alternating rounds; the first filter and the first query are timed like the others,
// and the best round of each side counts. The last line is the time ratio (grid / SQLite).

#include "FilterBench.h"
#include "GridBench.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kFilterRounds = 3;
const char* const kTexts[] = {"kalo", "miru", "Be"};
constexpr int kFilters = 3;

void Key(QWidget* Target, int K, const QString& Text)
{
    QKeyEvent Press(QEvent::KeyPress, K, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &Press);
    QKeyEvent Release(QEvent::KeyRelease, K, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &Release);
}

// Replaces the bar's text by Text, typed key by key, and applies it with Enter.
void Type(QLineEdit* Edit, const QString& Text)
{
    Edit->selectAll();
    Key(Edit, Qt::Key_Delete, QString());
    for (QChar C : Text)
        Key(Edit, C.unicode() >= 'a' ? Qt::Key_A + (C.toLower().unicode() - 'a') : Qt::Key_Space, QString(C));
    Key(Edit, Qt::Key_Return, QStringLiteral("\r"));
}

TBenchTimes FilterGrid(const QString& File)
{
    TComponent Owner;
    TDataSource* Source = OpenBenchTable(&Owner, File);
    TDataSet* Table = Source->DataSet();
    TForm Form;
    TvDBGrid* Grid = NewBenchGrid(Form, Source);
    Grid->OptionsEx2()->Filters()->SetTextBar(true);
    Grid->OptionsEx2()->Filters()->SetSetFilterDelay(600000);
    ShowBenchForm(Form);
    QWidget* View = Grid->Viewport();
    View->repaint();
    TBenchTimes T;
    QElapsedTimer Clock;
    for (int I = 0; I < kFilters; ++I) {
        Grid->ShowTextFilter(Grid->Columns()->Items(1));
        auto* Edit = Grid->FilterCombo()->Widget()->findChild<QLineEdit*>();
        Clock.start();
        Type(Edit, QString::fromLatin1(kTexts[I]));
        View->repaint();
        T.Add(I, Clock.nsecsElapsed() / 1e9);
    }
    T.Check = QString::number(Table->RecordCount());
    return T;
}

TBenchTimes FilterSqlite(const QString& File)
{
    sqlite3* Db = OpenBenchSqlite(File);
    TBenchTimes T;
    QElapsedTimer Clock;
    int Count = 0;
    for (int I = 0; I < kFilters; ++I) {
        Clock.start();
        sqlite3_stmt* S = nullptr;
        sqlite3_prepare_v2(Db, "SELECT Id, Name, Qty, Price, Note FROM T WHERE Name LIKE ?", -1, &S, nullptr);
        const QByteArray Pattern = QByteArray("%") + kTexts[I] + "%";
        sqlite3_bind_text(S, 1, Pattern.constData(), static_cast<int>(Pattern.size()), SQLITE_TRANSIENT);
        Count = 0;
        while (sqlite3_step(S) == SQLITE_ROW)
            ++Count;
        sqlite3_finalize(S);
        T.Add(I, Clock.nsecsElapsed() / 1e9);
    }
    sqlite3_close(Db);
    T.Check = QString::number(Count);
    return T;
}

} // namespace

int RunFilterSide(const QString& Side, const QString& File)
{
    const TBenchTimes T = Side == QLatin1String("grid") ? FilterGrid(File) : FilterSqlite(File);
    PrintBenchTimes(T);
    return 0;
}

int RunFilterBench(const QString& File)
{
    TBenchTimes Grid, Sql;
    RunBenchRounds(QStringLiteral("--filter-side"), File, kFilterRounds, Grid, Sql);
    std::printf("grid   filter bar on 1,000,000 records, %d typed texts: first %.3f s, all %.3f s (%s rows left)\n",
                kFilters, Grid.First, Grid.Total, qPrintable(Grid.Check));
    std::printf("SQLite WHERE ... LIKE of the same rows, %d queries:   first %.3f s, all %.3f s (%s rows)\n", kFilters,
                Sql.First, Sql.Total, qPrintable(Sql.Check));
    std::printf("ratio=%.2f\n", Grid.Total / Sql.Total);
    return 0;
}
