/*
 * Builds what every grid measurement shares and runs the rounds. It generates the SQLite table T,
 * opens a dataset over it and puts a grid on a form of fixed size. It also waits for a window to
 * be on screen and reads a column's texts straight from SQLite for the plain references. Each side
 * runs in a child process and prints one line through PrintBenchTimes, which Child reads back into
 * a TBenchTimes. RunBenchRounds collects these for each side, checks every round's Check against
 * the first, and hands the sides to TBenchSide's medians and the print functions.
 */
#include "GridBench.h"

#include "bench/support/BenchChild.h"
#include "bench/support/BenchData.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchOptions.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

void GenerateBenchTable(const QString& File, int Rows)
{
    // The fixed seed makes every run generate the same table. Each record draws its values in the
    // order of the calls below, so reordering them changes every later record.
    std::mt19937 Rng(7);
    GenerateBenchRows(File,
                      "CREATE TABLE T (Id INTEGER PRIMARY KEY, Name VARCHAR(24), Qty INTEGER, Price REAL, "
                      "Note VARCHAR(30))",
                      "INSERT INTO T VALUES (?,?,?,?,?)", Rows, [&Rng](sqlite3_stmt* Ins, int I) {
                          const std::string Name = BenchWord(Rng);
                          const std::string Note = BenchWord(Rng) + " " + BenchWord(Rng);
                          sqlite3_bind_int64(Ins, 1, I);
                          // SQLITE_TRANSIENT makes SQLite copy the text before the call returns,
                          // so the binding does not depend on Name and Note outliving the lambda.
                          sqlite3_bind_text(Ins, 2, Name.c_str(), static_cast<int>(Name.size()), SQLITE_TRANSIENT);
                          // Qty is 0 to 999, and Price is 0.00 to 9999.99 in hundredths.
                          sqlite3_bind_int64(Ins, 3, Rng() % 1000);
                          sqlite3_bind_double(Ins, 4, (Rng() % 1000000) / 100.0);
                          sqlite3_bind_text(Ins, 5, Note.c_str(), static_cast<int>(Note.size()), SQLITE_TRANSIENT);
                      });
}

TDataSource* OpenBenchTable(TComponent* Owner, const QString& File, const QString& TableName)
{
    // Connection, table and source are all given to Owner. The table is opened only after its
    // connection and name are set.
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
    // The form is 780 by 580 and the grid is 760 by 560 at its corner, so every measurement paints
    // the same area.
    Form.SetBounds(0, 0, 780, 580);
    auto* Grid = new TvDBGrid(&Form);
    Grid->SetParent(&Form);
    Grid->SetBounds(0, 0, 760, 560);
    Grid->SetDataSource(Source);
    return Grid;
}

void ShowBenchWindow(QWidget* Window)
{
    Window->show();
    QElapsedTimer Wait;
    Wait.start();
    // Waits at most 5000 ms for the native window to exist and be exposed, handling events for up
    // to 10 ms at a time. After that limit it goes on anyway, and the last processEvents handles
    // whatever showing queued.
    while ((!Window->windowHandle() || !Window->windowHandle()->isExposed()) && Wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

std::vector<std::string> ReadBenchTexts(const QString& File, const char* Column)
{
    sqlite3* Db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* S = nullptr;
    // Column is put into the SQL text as it stands. ORDER BY Id returns the texts in the order the
    // records were stored.
    sqlite3_prepare_v2(Db, (std::string("SELECT ") + Column + " FROM T ORDER BY Id").c_str(), -1, &S, nullptr);
    std::vector<std::string> Texts;
    while (sqlite3_step(S) == SQLITE_ROW)
        Texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(S, 0)),
                           static_cast<std::size_t>(sqlite3_column_bytes(S, 0)));
    sqlite3_finalize(S);
    sqlite3_close(Db);
    return Texts;
}

int TBenchTableModel::columnCount(const QModelIndex& Parent) const
{
    // Items have no children, so only the root has the five columns of T.
    return Parent.isValid() ? 0 : 5;
}

QVariant TBenchTableModel::headerData(int Section, Qt::Orientation O, int Role) const
{
    static const char* const Titles[] = {"Id", "Name", "Qty", "Price", "Note"};
    if (Role != Qt::DisplayRole)
        return {};
    // Horizontal titles follow the column order of T, and vertical headers number rows from 1.
    return O == Qt::Horizontal ? QVariant(QString::fromLatin1(Titles[Section])) : QVariant(Section + 1);
}

void PrintBenchTimes(const TBenchTimes& T)
{
    // Five blank-separated fields in the order Child reads them back, with Check last.
    std::printf("%.6f %.6f %ld %ld %s\n", T.First, T.Total, T.Cells, T.Extra, qPrintable(T.Check));
}

namespace {

// Gathers one figure from every round through a pointer to member, such as &TBenchTimes::Total,
// for the medians below.
std::vector<double> Each(const std::vector<TBenchTimes>& Rounds, double TBenchTimes::*Figure)
{
    std::vector<double> Values;
    for (const TBenchTimes& T : Rounds)
        Values.push_back(T.*Figure);
    return Values;
}

TBenchTimes Child(const QString& Mode, const QString& Side, const QString& File)
{
    const QString What = QStringLiteral("the %1 side of %2").arg(Side, Mode);
    const QList<QByteArray> Fields =
        BenchFields(What, RunBenchChild(What, {QStringLiteral("--side"), Mode, Side, File}, 600000), 5);
    TBenchTimes T;
    T.First = Fields[0].toDouble();
    T.Total = Fields[1].toDouble();
    T.Cells = Fields[2].toLong();
    T.Extra = Fields[3].toLong();
    T.Check = QString::fromUtf8(Fields[4]);
    return T;
}

} // namespace

double TBenchSide::First() const
{
    // First and Total take their medians separately, so the two can come from different rounds.
    return Median(Each(Rounds, &TBenchTimes::First));
}

double TBenchSide::Total() const
{
    return Median(Each(Rounds, &TBenchTimes::Total));
}

QString TBenchSide::Figure() const
{
    return MedianAndSpread(Each(Rounds, &TBenchTimes::Total));
}

std::vector<TBenchSide> RunBenchRounds(const QString& Mode, const QStringList& Sides, const QString& File,
                                       const TCheckDiffer& Differ)
{
    const int Rounds = BenchRounds(5);
    std::vector<TBenchSide> Result;
    for (const QString& Side : Sides)
        Result.push_back({Side, {}, {}});
    const auto Count = static_cast<int>(Result.size());
    for (int Round = 0; Round < Rounds; ++Round)
        for (int K = 0; K < Count; ++K) {
            // (Round + K) % Count rotates which side goes first. With two sides, round 0 runs the
            // first side and then the second, and round 1 runs the second and then the first.
            TBenchSide& Side = Result[static_cast<std::size_t>((Round + K) % Count)];
            // The load is read just before and just after each child, giving two entries per
            // round.
            Side.Loads.push_back(LoadAverage());
            Side.Rounds.push_back(Child(Mode, Side.Name, File));
            Side.Loads.push_back(LoadAverage());
        }
    // Every check of every side is compared with the first side's first round, including that
    // side's own later rounds. Differ returns a reason when given; without it the texts must match
    // exactly.
    const QString& Expected = Result.front().Rounds.front().Check;
    for (const TBenchSide& Side : Result)
        for (const TBenchTimes& T : Side.Rounds) {
            const QString Why = Differ ? Differ(Expected, T.Check)
                                       : T.Check == Expected ? QString()
                                                             : QStringLiteral("%1 against %2").arg(T.Check, Expected);
            if (!Why.isEmpty())
                throw Exception(QStringLiteral("the %1 side of %2 did other work than the %3 side: %4")
                                    .arg(Side.Name, Mode, Result.front().Name, Why));
        }
    return Result;
}

QString TBenchSide::LoadRange() const
{
    if (Loads.empty())
        return QStringLiteral("load unknown");
    const auto [Least, Most] = std::minmax_element(Loads.begin(), Loads.end());
    // Loads are shown to one decimal: 0.42 and 1.37 give "load 0.4 to 1.4".
    return QStringLiteral("load %1 to %2").arg(*Least, 0, 'f', 1).arg(*Most, 0, 'f', 1);
}

void PrintBenchSide(const char* Label, const TBenchSide& Side)
{
    std::printf("  %s first %.3f s, all %s, %s\n", Label, Side.First(), qPrintable(Side.Figure()),
                qPrintable(Side.LoadRange()));
}

void PrintBenchRatio(const TBenchSide& Ours, const TBenchSide& Reference, double Target)
{
    // This copy of Ours holds the loads of both sides, so LoadRange spans every round of the two.
    TBenchSide Both = Ours;
    Both.Loads.insert(Both.Loads.end(), Reference.Loads.begin(), Reference.Loads.end());
    // The ratio of the medians of Total: 1.5 s against 1.0 s gives 1.50, and a ratio above 1 means
    // Ours took longer.
    const double Ratio = Ours.Total() / Reference.Total();
    const QString Goal = Target > 0 ? QStringLiteral(" (target <= %1)").arg(Target, 0, 'f', 1) : QString();
    std::printf("%s / %s: ratio %.2f%s, %s\n", qPrintable(Ours.Name), qPrintable(Reference.Name), Ratio,
                qPrintable(Goal), qPrintable(Both.LoadRange()));
    std::printf("ratio=%.2f\n", Ratio);
}
