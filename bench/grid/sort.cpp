// Sorting 1,000,000 records by a click on a column title of the library grid, against std::stable_sort of the same
// values in memory by the same collation: three clicks (ascending, descending, ascending again), each ending with
// the grid painted, against three stable sorts of the row numbers comparing their texts as the dataset does
// (without regard to case, equal texts in stored order). Both sides start with their values in memory. The order
// of the records after each step is compared. Each side runs in a fresh process, in alternating rounds; the median
// of each side counts. The last line is the time ratio (grid / std::stable_sort).

#include "GridBench.h"
#include "SortBench.h"

#include "bench/support/BenchOptions.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/db/RowStore.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>

namespace {

constexpr int kClicks = 3;

// A digest of record numbers in the order they come.
class TOrderDigest {
public:
    void Add(qint64 Id)
    {
        for (int I = 0; I < 8; ++I)
            FHash = (FHash ^ ((static_cast<std::uint64_t>(Id) >> (8 * I)) & 0xFF)) * 1099511628211ULL;
    }
    QString Text() const { return QString::number(FHash, 16); }

private:
    std::uint64_t FHash = 14695981039346656037ULL;
};

// The Ids of Table in the order the grid shows them; the current record stays.
QString ShownOrder(TDataSet* Table)
{
    TOrderDigest Digest;
    Table->DisableControls();
    const TBookmark Current = Table->GetBookmark();
    TField* Id = Table->FieldByName(QStringLiteral("Id"));
    for (Table->First(); !Table->Eof(); Table->Next())
        Digest.Add(Id->AsLargeInt());
    Table->GotoBookmark(Current);
    Table->EnableControls();
    return Digest.Text();
}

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
    ShowBenchWindow(Form.Widget());
    QWidget* View = Grid->Viewport();
    View->repaint();
    const QPoint Title = ToQRect(Grid->CellRect(Grid->DataToRawColumn(1), 0)).center();
    TBenchTimes T;
    QStringList Orders;
    QElapsedTimer Clock;
    for (int I = 0; I < kClicks; ++I) {
        Clock.start();
        Click(View, Title);
        View->repaint();
        T.Add(I, Clock.nsecsElapsed() / 1e9);
        Orders << ShownOrder(Table);
    }
    T.Check = Orders.join(u',');
    return T;
}

TBenchTimes SortPlain(const QString& File)
{
    const std::vector<std::string> Names = ReadBenchTexts(File, "Name");
    TBenchTimes T;
    QStringList Orders;
    QElapsedTimer Clock;
    for (int I = 0; I < kClicks; ++I) {
        const bool Descending = I == 1;
        Clock.start();
        std::vector<std::uint32_t> Order(Names.size());
        std::iota(Order.begin(), Order.end(), 0u);
        std::stable_sort(Order.begin(), Order.end(), [&Names, Descending](std::uint32_t A, std::uint32_t B) {
            const int C = CompareUtf8(Names[A], Names[B], true);
            return Descending ? C > 0 : C < 0;
        });
        T.Add(I, Clock.nsecsElapsed() / 1e9);
        TOrderDigest Digest;
        // Ids count the rows in stored order from 1.
        for (std::uint32_t Row : Order)
            Digest.Add(Row + 1);
        Orders << Digest.Text();
    }
    T.Check = Orders.join(u',');
    return T;
}

} // namespace

int RunSortSide(const QString& Side, const QString& File)
{
    PrintBenchTimes(Side == QLatin1String("grid") ? SortGrid(File) : SortPlain(File));
    return 0;
}

int RunSortBench(int Rows)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("sort.db"));
    std::printf("generating %d records x 5 columns...\n", Rows);
    GenerateBenchTable(File, Rows);
    const int Rounds = BenchRounds(3);
    const std::vector<TBenchSide> Result =
        RunBenchRounds(QStringLiteral("sort"), {QStringLiteral("grid"), QStringLiteral("plain")}, File, Rounds);
    std::printf("sorting %d records by Name, ascending, descending, ascending; median of %d rounds (spread); the same "
                "order after each step\n",
                Rows, Rounds);
    std::printf("  grid title clicks, each painted: first %.3f s, all %s\n", Result[0].First(),
                qPrintable(Result[0].Figure()));
    std::printf("  std::stable_sort of the row numbers: first %.3f s, all %s\n", Result[1].First(),
                qPrintable(Result[1].Figure()));
    PrintBenchRatio(Result[0], Result[1]);
    return 0;
}
