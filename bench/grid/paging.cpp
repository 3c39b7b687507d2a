// Painting speed of the library grid with its default options on a dataset of 1,000,000 records against a
// QTableView on a table model over the same values, each showing as many rows and columns of the same sizes: the
// first page (making the view, showing and painting it) and then 1,000 pages by PageDown, each painted at once.
// The data-aware grid the library grid is built on is measured the same way as a second figure. Each side runs in
// a fresh process, in alternating rounds; the median of each side counts, and all must end on the same record.
// Also the resident memory each view adds once its data is loaded, on no records and on all of them: made, shown
// and painted, after the pages, and a second one beside it; on no records, what the grid's and the table's cost
// consists of (mapped files, heap, the window's backing store). The last line is the time ratio (library grid / table).

#include "PagingBench.h"
#include "GridBench.h"

#include "bench/support/BenchChild.h"
#include "bench/support/BenchMeasure.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 560;
// Every view shows its five columns this wide.
constexpr int kColumnWidths[] = {85, 160, 85, 100, 220};

// A page by PageDown for every thousand records.
int PagesFor(int Records)
{
    return std::max(1, Records / 1000);
}

// The reference's store: the same values, typed as the dataset keeps them.
class TValuesModel : public TBenchTableModel {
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

private:
    std::vector<qint64> FId;
    std::vector<QString> FName;
    std::vector<int> FQty;
    std::vector<double> FPrice;
    std::vector<QString> FNote;
};

void PageDown(QWidget* Target)
{
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(Target, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(Target, &Release);
}

// One view of each kind over the same records, counting the cells it paints: the window it lives in, the widget
// that takes the keys, the one that paints, and the record it stands on.
class TBenchView {
public:
    virtual ~TBenchView() = default;
    virtual QWidget* Window() = 0;
    virtual QWidget* KeyTarget() = 0;
    virtual QWidget* Painted() = 0;
    virtual int Record() const = 0;
    long Cells = 0;
};

// The library grid with its default options, or the data-aware grid it is built on.
class TGridView : public TBenchView {
public:
    TGridView(TDataSource* Source, bool Library)
    {
        TDBGrid* Grid = nullptr;
        if (Library) {
            TvDBGrid* Own = NewBenchGrid(FForm, Source);
            Own->OnDrawColumnCellEnd = [this](TObject*, const TRect&, int, TColumn*, TGridDrawState) { ++Cells; };
            Grid = Own;
        } else {
            FForm.SetBounds(0, 0, kWidth + 20, kHeight + 20);
            Grid = new TDBGrid(&FForm);
            Grid->SetParent(&FForm);
            Grid->SetBounds(0, 0, kWidth, kHeight);
            Grid->SetDataSource(Source);
            Grid->OnDrawColumnCell = [this](TObject*, const TRect&, int, TColumn*, TGridDrawState) { ++Cells; };
        }
        for (int C = 0; C < 5; ++C)
            Grid->Columns()->Items(C)->SetWidth(kColumnWidths[C]);
        FGrid = Grid;
        FDataSet = Source->DataSet();
    }
    QWidget* Window() override { return FForm.Widget(); }
    QWidget* KeyTarget() override { return FGrid->Widget(); }
    QWidget* Painted() override { return FGrid->Viewport(); }
    int Record() const override { return FDataSet->RecNo(); }

private:
    TForm FForm;
    TDBGrid* FGrid = nullptr;
    TDataSet* FDataSet = nullptr;
};

// The table shows what the grids show: their columns as wide, their rows as high, a header row and a row header.
class TTableView : public TBenchView {
public:
    explicit TTableView(TValuesModel& Model) : FDelegate(*this)
    {
        FView.setFont(TFont().ToQFont());
        FView.setModel(&Model);
        FView.resize(kWidth, kHeight);
        FView.verticalHeader()->setMinimumSectionSize(1);
        FView.verticalHeader()->setDefaultSectionSize(QFontMetrics(FView.font()).height() + 4);
        FView.horizontalHeader()->setFixedHeight(QFontMetrics(FView.font()).height() + 4);
        FView.verticalHeader()->setFixedWidth(IndicatorWidth);
        for (int C = 0; C < 5; ++C)
            FView.setColumnWidth(C, kColumnWidths[C]);
        FView.setItemDelegate(&FDelegate);
        FView.setCurrentIndex(Model.index(0, 1));
    }
    QWidget* Window() override { return &FView; }
    QWidget* KeyTarget() override { return &FView; }
    QWidget* Painted() override { return FView.viewport(); }
    int Record() const override { return FView.currentIndex().row() + 1; }

private:
    class TDelegate : public QStyledItemDelegate {
    public:
        explicit TDelegate(TBenchView& Owner) : FOwner(Owner) {}
        void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
        {
            ++FOwner.Cells;
            QStyledItemDelegate::paint(Painter, Option, Index);
        }

    private:
        TBenchView& FOwner;
    };
    TDelegate FDelegate;
    QTableView FView;
};

// The records of File as each view kind needs them loaded: the dataset behind a grid, the model of the table.
class TLoadedRecords {
public:
    TLoadedRecords(const QString& Side, const QString& File)
    {
        if (Side == QLatin1String("table"))
            FModel = std::make_unique<TValuesModel>(File);
        else
            FSource = OpenBenchTable(&FOwner, File);
    }
    std::unique_ptr<TBenchView> NewView(const QString& Side)
    {
        if (FModel)
            return std::make_unique<TTableView>(*FModel);
        return std::make_unique<TGridView>(FSource, Side == QLatin1String("grid"));
    }
    int Count() const { return FModel ? FModel->rowCount({}) : FSource->DataSet()->RecordCount(); }

private:
    TComponent FOwner;
    TDataSource* FSource = nullptr;
    std::unique_ptr<TValuesModel> FModel;
};

void ShowAndPaint(TBenchView& View)
{
    ShowBenchWindow(View.Window());
    View.Painted()->repaint();
}

} // namespace

int RunPagingSide(const QString& Side, const QString& File)
{
    TLoadedRecords Records(Side, File);
    const int Pages = PagesFor(Records.Count());
    TBenchTimes T;
    const long Before = ResidentBytes();
    QElapsedTimer Clock;
    Clock.start();
    std::unique_ptr<TBenchView> View = Records.NewView(Side);
    ShowAndPaint(*View);
    T.Add(0, Clock.nsecsElapsed() / 1e9);
    Clock.restart();
    for (int I = 0; I < Pages; ++I) {
        PageDown(View->KeyTarget());
        View->Painted()->repaint();
    }
    T.Add(1, Clock.nsecsElapsed() / 1e9);
    T.Extra = ResidentBytes() - Before;
    T.Cells = View->Cells;
    T.Check = QString::number(View->Record());
    PrintBenchTimes(T);
    return 0;
}

int RunMemorySide(const QString& Side, const QString& File)
{
    TLoadedRecords Records(Side, File);
    const TMemoryUse Before = MemoryUse();
    std::unique_ptr<TBenchView> First = Records.NewView(Side);
    const long Made = ResidentBytes() - Before.Resident;
    ShowAndPaint(*First);
    const long Shown = ResidentBytes() - Before.Resident;
    for (int I = 0; I < PagesFor(Records.Count()); ++I) {
        PageDown(First->KeyTarget());
        First->Painted()->repaint();
    }
    const TMemoryUse Paged = MemoryUse() - Before;
    std::unique_ptr<TBenchView> Second = Records.NewView(Side);
    ShowAndPaint(*Second);
    const TMemoryUse Beside = MemoryUse() - Before - Paged;
    // The window's pixels as the desktop keeps them for it: four bytes each.
    const QSize Window = First->Window()->size() * First->Window()->devicePixelRatio();
    const long Backing = 4L * Window.width() * Window.height();
    std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", Made, Shown, Paged.Resident, Beside.Resident, Paged.Mapped,
                Paged.Heap, Backing, Beside.Heap);
    return 0;
}

namespace {

const char* ViewName(const QString& Side)
{
    return Side == QLatin1String("grid") ? "TvDBGrid  " : Side == QLatin1String("base") ? "TDBGrid   " : "QTableView";
}

double Mb(double Bytes)
{
    return Bytes / (1024.0 * 1024.0);
}

// What the memory side measured of one view kind on one file, in bytes.
struct TViewMemory {
    long Made = 0, Shown = 0, Paged = 0, Second = 0;
    long Mapped = 0, Heap = 0;  // of Paged
    long Backing = 0;           // the window's pixels
    long SecondHeap = 0;
};

TViewMemory MeasureMemory(const QString& Side, const QString& File)
{
    const QString What = QStringLiteral("the memory of %1").arg(QLatin1String(ViewName(Side)).trimmed());
    const QStringList Args {QStringLiteral("--side"), QStringLiteral("memory"), Side, File};
    const QList<QByteArray> F = BenchFields(What, RunBenchChild(What, Args, 600000), 8);
    return {F[0].toLong(), F[1].toLong(), F[2].toLong(), F[3].toLong(),
            F[4].toLong(), F[5].toLong(), F[6].toLong(), F[7].toLong()};
}

// The four moments of M as one text.
QString MemoryFigures(const TViewMemory& M)
{
    QStringList Figures;
    for (const long Bytes : {M.Made, M.Shown, M.Paged, M.Second})
        Figures << QStringLiteral("%1").arg(Mb(Bytes), 5, 'f', 1);
    return Figures.join(QStringLiteral(" / "));
}

// Where the memory of the first view of M went, and what a second one adds.
void PrintMemorySplit(const char* Label, const TViewMemory& M)
{
    std::printf("%s %.1f MB (%.1f MB code and data of the program, Qt's libraries and the fonts, read in at first "
                "use; %.1f MB heap, %.1f MB of it the window's backing store; %.1f MB other); a second one beside it "
                "%.1f MB (%.1f MB heap)\n",
                Label, Mb(M.Paged), Mb(M.Mapped), Mb(M.Heap), Mb(M.Backing), Mb(M.Paged - M.Mapped - M.Heap),
                Mb(M.Second), Mb(M.SecondHeap));
}

} // namespace

int RunPagingBench(int Rows)
{
    QTemporaryDir Dir;
    const QString Large = Dir.filePath(QStringLiteral("large.db"));
    const QString Empty = Dir.filePath(QStringLiteral("empty.db"));
    std::printf("generating %d records x 5 columns...\n", Rows);
    GenerateBenchTable(Large, Rows);
    GenerateBenchTable(Empty, 0);
    const QStringList Sides {QStringLiteral("grid"), QStringLiteral("base"), QStringLiteral("table")};
    // A page is what a view shows in full: the table counts a row that shows in part, so it may end a row further
    // on for each page.
    const int Pages = PagesFor(Rows);
    const std::vector<TBenchSide> Result =
        RunBenchRounds(QStringLiteral("paging"), Sides, Large, [Pages](const QString& A, const QString& B) {
            return std::abs(A.toInt() - B.toInt()) <= Pages ? QString()
                                                            : QStringLiteral("record %1 against %2").arg(A, B);
        });
    std::printf("on %d records, median of %zu rounds (spread): first page, then %d pages by PageDown, each painted\n",
                Rows, Result[0].Rounds.size(), Pages);
    for (const TBenchSide& Side : Result) {
        const TBenchTimes& Last = Side.Rounds.back();
        std::printf("  %s first %.3f s, all %s, at record %s, %ld cells painted, extra memory %.1f MB\n",
                    ViewName(Side.Name), Side.First(), qPrintable(Side.Figure()), qPrintable(Last.Check), Last.Cells,
                    Mb(Last.Extra));
    }
    std::printf("extra resident memory in MB, once the records are loaded: made / shown and painted / after the pages "
                "/ a second one made and shown beside it\n");
    std::vector<TViewMemory> OnEmpty;
    for (const QString& Side : Sides) {
        OnEmpty.push_back(MeasureMemory(Side, Empty));
        std::printf("  %s on 0 records: %s; on %d: %s\n", ViewName(Side), qPrintable(MemoryFigures(OnEmpty.back())),
                    Rows, qPrintable(MemoryFigures(MeasureMemory(Side, Large))));
    }
    // What a view costs whatever the row count, on no records. The first widget a process shows pays for Qt's own
    // start (its libraries' pages, the font database, the style); the table view pays the same.
    PrintMemorySplit("grid extra memory:", OnEmpty[0]);
    PrintMemorySplit("QTableView measured the same way:", OnEmpty[2]);
    std::printf("  the first view of a process pays for Qt's start (libraries, font database, style); the grid's own "
                "share is what it adds over QTableView: %.1f MB, %.1f MB of it heap\n",
                Mb(OnEmpty[0].Paged - OnEmpty[2].Paged), Mb(OnEmpty[0].Heap - OnEmpty[2].Heap));
    std::printf("TDBGrid against QTableView: %.2f\n", Result[1].Total() / Result[2].Total());
    PrintBenchRatio(Result[0], Result[2]);
    return 0;
}
