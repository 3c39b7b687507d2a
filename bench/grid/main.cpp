// Painting speed of the data grid on a dataset of 1,000,000 records against a QTableView on a table model over
// the same values, each showing as many rows and columns of the same sizes: the first page (making the view,
// showing and painting it) and then 1,000 pages by PageDown, each painted at once. Each side runs in a fresh
// process, in alternating rounds; the best round of each side counts. Also the resident memory a view adds once
// its data is loaded, for the grid on 10,000 and on 1,000,000 records: the grid's must not grow with the
// records. The last line is the time ratio (grid / table).
// "bench_grid sort" instead measures a sort by title click against SQLite's ORDER BY (sort.cpp), "bench_grid filter"
// a filter typed into the filter bar against SQLite's WHERE (filter.cpp), "bench_grid aggregates" the footer
// aggregates against SQLite's (aggregates.cpp).

#include "AggregatesBench.h"
#include "FilterBench.h"
#include "GridBench.h"
#include "SortBench.h"

#include "bench/support/BenchChild.h"

#include "platform/db/ADODB.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr int kRounds = 3;
constexpr int kWidth = 760;
constexpr int kHeight = 560;
// Both views show their five columns this wide.
constexpr int kColumnWidths[] = {85, 160, 85, 100, 220};

long ResidentBytes()
{
    QFile F(QStringLiteral("/proc/self/statm"));
    if (!F.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> Parts = F.readAll().split(' ');
    return Parts.size() > 1 ? Parts[1].toLong() * 4096L : 0;
}

void Exec(sqlite3* Db, const char* Sql)
{
    char* Error = nullptr;
    if (sqlite3_exec(Db, Sql, nullptr, nullptr, &Error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", Error);
        std::exit(1);
    }
}

std::string Word(std::mt19937& Rng)
{
    static const char* const Syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "Be", "Do", "Ga", "Po"};
    std::string W;
    const int N = 2 + static_cast<int>(Rng() % 4);
    for (int I = 0; I < N; ++I)
        W += Syllables[Rng() % 12];
    return W;
}

// A table of Rows records: Id, Name, Qty, Price, Note.
void Generate(const QString& File, int Rows)
{
    sqlite3* Db = nullptr;
    sqlite3_open(File.toUtf8().constData(), &Db);
    Exec(Db, "CREATE TABLE T (Id INTEGER PRIMARY KEY, Name VARCHAR(24), Qty INTEGER, Price REAL, Note VARCHAR(30))");
    Exec(Db, "BEGIN");
    sqlite3_stmt* Ins = nullptr;
    sqlite3_prepare_v2(Db, "INSERT INTO T VALUES (?,?,?,?,?)", -1, &Ins, nullptr);
    std::mt19937 Rng(7);
    for (int I = 1; I <= Rows; ++I) {
        const std::string Name = Word(Rng);
        const std::string Note = Word(Rng) + " " + Word(Rng);
        sqlite3_bind_int64(Ins, 1, I);
        sqlite3_bind_text(Ins, 2, Name.c_str(), static_cast<int>(Name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(Ins, 3, Rng() % 1000);
        sqlite3_bind_double(Ins, 4, (Rng() % 1000000) / 100.0);
        sqlite3_bind_text(Ins, 5, Note.c_str(), static_cast<int>(Note.size()), SQLITE_TRANSIENT);
        sqlite3_step(Ins);
        sqlite3_reset(Ins);
    }
    sqlite3_finalize(Ins);
    Exec(Db, "COMMIT");
    sqlite3_close(Db);
}

// The reference's store: the same values, typed as the dataset keeps them.
class TValuesModel : public QAbstractTableModel {
public:
    explicit TValuesModel(const QString& File)
    {
        sqlite3* Db = nullptr;
        sqlite3_open(File.toUtf8().constData(), &Db);
        sqlite3_stmt* S = nullptr;
        sqlite3_prepare_v2(Db, "SELECT Id, Name, Qty, Price, Note FROM T", -1, &S, nullptr);
        while (sqlite3_step(S) == SQLITE_ROW) {
            FId.push_back(sqlite3_column_int64(S, 0));
            FName.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 1))));
            FQty.push_back(sqlite3_column_int(S, 2));
            FPrice.push_back(sqlite3_column_double(S, 3));
            FNote.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 4))));
        }
        sqlite3_finalize(S);
        sqlite3_close(Db);
    }
    int rowCount(const QModelIndex& Parent) const override
    {
        return Parent.isValid() ? 0 : static_cast<int>(FId.size());
    }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        const auto R = static_cast<size_t>(Index.row());
        if (Role == Qt::TextAlignmentRole)
            return Index.column() == 1 || Index.column() == 4 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                              : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (Role != Qt::DisplayRole)
            return {};
        switch (Index.column()) {
        case 0: return FId[R];
        case 1: return FName[R];
        case 2: return FQty[R];
        case 3: return FPrice[R];
        default: return FNote[R];
        }
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override
    {
        static const char* const Titles[] = {"Id", "Name", "Qty", "Price", "Note"};
        if (Role != Qt::DisplayRole)
            return {};
        return O == Qt::Horizontal ? QVariant(QString::fromLatin1(Titles[Section])) : QVariant(Section + 1);
    }

private:
    std::vector<qint64> FId;
    std::vector<QString> FName;
    std::vector<int> FQty;
    std::vector<double> FPrice;
    std::vector<QString> FNote;
};

struct TResult {
    double First = 0;
    double Pages = 0;
    long Extra = 0;
    int LastRecord = 0;
    long Cells = 0;
};

// Shows a window and waits until the desktop has it on screen, so that repaints really paint.
void ShowExposed(QWidget* Window)
{
    Window->show();
    QElapsedTimer Wait;
    Wait.start();
    while ((!Window->windowHandle() || !Window->windowHandle()->isExposed()) && Wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// Counts the cells the table paints, as the grid's OnDrawColumnCell counts its own.
class TCountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        ++Cells;
        QStyledItemDelegate::paint(Painter, Option, Index);
    }
    mutable long Cells = 0;
};

void PageDown(QWidget* Target)
{
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(Target, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(Target, &Release);
}

TResult RunGrid(const QString& File)
{
    TComponent Owner;
    TDataSource* Source = OpenBenchTable(&Owner, File);
    TDataSet* Table = Source->DataSet();
    TResult R;
    const long Before = ResidentBytes();
    QElapsedTimer Clock;
    Clock.start();
    TForm Form;
    Form.SetBounds(0, 0, kWidth + 20, kHeight + 20);
    auto* Grid = new TDBGrid(&Form);
    Grid->SetParent(&Form);
    Grid->SetBounds(0, 0, kWidth, kHeight);
    Grid->SetDataSource(Source);
    for (int C = 0; C < 5; ++C)
        Grid->Columns()->Items(C)->SetWidth(kColumnWidths[C]);
    Grid->OnDrawColumnCell = [&R](TObject*, const TRect&, int, TColumn*, TGridDrawState) { ++R.Cells; };
    ShowExposed(Form.Widget());
    Grid->Viewport()->repaint();
    R.First = Clock.nsecsElapsed() / 1e9;
    Clock.restart();
    for (int I = 0; I < kPages; ++I) {
        PageDown(Grid->Widget());
        Grid->Viewport()->repaint();
    }
    R.Pages = Clock.nsecsElapsed() / 1e9;
    R.Extra = ResidentBytes() - Before;
    R.LastRecord = Table->RecNo();
    return R;
}

// The table shows what the grid shows: its columns as wide, its rows as high, a header row and a row header.
TResult RunTable(const QString& File)
{
    TValuesModel Model(File);
    TResult R;
    const long Before = ResidentBytes();
    QElapsedTimer Clock;
    Clock.start();
    QTableView View;
    View.setFont(TFont().ToQFont());
    View.setModel(&Model);
    View.resize(kWidth, kHeight);
    View.verticalHeader()->setMinimumSectionSize(1);
    View.verticalHeader()->setDefaultSectionSize(QFontMetrics(View.font()).height() + 4);
    View.horizontalHeader()->setFixedHeight(QFontMetrics(View.font()).height() + 4);
    View.verticalHeader()->setFixedWidth(IndicatorWidth);
    for (int C = 0; C < 5; ++C)
        View.setColumnWidth(C, kColumnWidths[C]);
    TCountingDelegate Delegate;
    View.setItemDelegate(&Delegate);
    View.setCurrentIndex(Model.index(0, 1));
    ShowExposed(&View);
    View.viewport()->repaint();
    R.First = Clock.nsecsElapsed() / 1e9;
    Clock.restart();
    for (int I = 0; I < kPages; ++I) {
        PageDown(&View);
        View.viewport()->repaint();
    }
    R.Pages = Clock.nsecsElapsed() / 1e9;
    R.Extra = ResidentBytes() - Before;
    R.LastRecord = View.currentIndex().row() + 1;
    R.Cells = Delegate.Cells;
    return R;
}

int RunSide(const QString& Side, const QString& File)
{
    const TResult R = Side == QLatin1String("grid") ? RunGrid(File) : RunTable(File);
    std::printf("%.6f %.6f %ld %d %ld\n", R.First, R.Pages, R.Extra, R.LastRecord, R.Cells);
    return 0;
}

// Runs one side in a process of its own.
TResult Child(const QString& Side, const QString& File)
{
    const QList<QByteArray> Fields =
        RunBenchChild(QStringLiteral("the %1 side").arg(Side), {QStringLiteral("--side"), Side, File}, 600000)
            .trimmed()
            .split(' ');
    TResult R;
    if (Fields.size() == 5) {
        R.First = Fields[0].toDouble();
        R.Pages = Fields[1].toDouble();
        R.Extra = Fields[2].toLong();
        R.LastRecord = Fields[3].toInt();
        R.Cells = Fields[4].toLong();
    }
    return R;
}

double Mb(long Bytes)
{
    return Bytes / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    TApplication Application;
    const QStringList Args = App.arguments();
    if (Args.size() == 4 && Args[1] == QLatin1String("--side"))
        return RunSide(Args[2], Args[3]);
    if (Args.size() == 4 && Args[1] == QLatin1String("--sort-side"))
        return RunSortSide(Args[2], Args[3]);
    if (Args.size() == 4 && Args[1] == QLatin1String("--filter-side"))
        return RunFilterSide(Args[2], Args[3]);
    // "sort": a sort by title click against SQLite's ORDER BY instead of the paging.
    if (Args.size() == 2 && Args[1] == QLatin1String("sort")) {
        QTemporaryDir Dir;
        const QString File = Dir.filePath(QStringLiteral("sort.db"));
        std::printf("generating 1,000,000 records x 5 columns...\n");
        Generate(File, 1000000);
        return RunSortBench(File);
    }
    if (Args.size() == 4 && Args[1] == QLatin1String("--aggregates-side"))
        return RunAggregatesSide(Args[2], Args[3]);
    if (Args.size() == 2 && Args[1] == QLatin1String("aggregates")) {
        QTemporaryDir Dir;
        const QString File = Dir.filePath(QStringLiteral("aggregates.db"));
        std::printf("generating 1,000,000 records x 8 columns...\n");
        GenerateAggregates(File, 1000000);
        return RunAggregatesBench(File);
    }
    // "filter": a filter typed into the filter bar against SQLite's WHERE.
    if (Args.size() == 2 && Args[1] == QLatin1String("filter")) {
        QTemporaryDir Dir;
        const QString File = Dir.filePath(QStringLiteral("filter.db"));
        std::printf("generating 1,000,000 records x 5 columns...\n");
        Generate(File, 1000000);
        return RunFilterBench(File);
    }

    QTemporaryDir Dir;
    const QString Large = Dir.filePath(QStringLiteral("large.db"));
    const QString Small = Dir.filePath(QStringLiteral("small.db"));
    std::printf("generating 1,000,000 and 10,000 records x 5 columns...\n");
    Generate(Large, 1000000);
    Generate(Small, 10000);

    TResult Grid{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0, 0};
    TResult Table = Grid;
    auto Best = [](TResult& B, const TResult& R) {
        if (R.First + R.Pages < B.First + B.Pages)
            B = R;
    };
    for (int Round = 0; Round < kRounds; ++Round) {
        Best(Grid, Child(QStringLiteral("grid"), Large));
        Best(Table, Child(QStringLiteral("table"), Large));
    }
    const TResult SmallGrid = Child(QStringLiteral("grid"), Small);
    auto Line = [](const char* Side, const TResult& R) {
        std::printf("%s on 1,000,000 records: first page %.3f s, %d pages %.3f s (at record %d, %ld cells painted), "
                    "extra memory %.1f MB\n",
                    Side, R.First, kPages, R.Pages, R.LastRecord, R.Cells, Mb(R.Extra));
    };
    Line("grid ", Grid);
    Line("table", Table);
    std::printf("grid  on    10,000 records: extra memory %.1f MB; on 1,000,000: %.1f MB (growth %.1f MB)\n",
                Mb(SmallGrid.Extra), Mb(Grid.Extra), Mb(Grid.Extra - SmallGrid.Extra));
    std::printf("ratio=%.2f\n", (Grid.First + Grid.Pages) / (Table.First + Table.Pages));
    return 0;
}
