// Sorting 1,000,000 records by a click on a column title of the library grid, against a plain program's keyed sort
// of the same values in memory, shown in a QTableView: three clicks (ascending, descending, ascending again), each
// ending with the view painted. The plain program keeps the table's columns in vectors and, for each click, makes
// each text's key once (its first bytes folded to upper case character by character, as the dataset compares texts
// without regard to case, with a rank for its length), sorts the keys by radix, which keeps equal texts in stored
// order as the dataset does, and shows the rows in that order. Both sides start with their values in memory and
// keep their working memory from click to click. The order of the records after each step is compared. Each side
// runs in a fresh process, in alternating rounds; the median of each side counts. The last line is the time ratio
// (grid / keyed sort).

#include "GridBench.h"
#include "SortBench.h"

#include "bench/support/BenchData.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTableView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Text folded to upper case character by character, in UTF-8: the keys' bytes order texts as CompareUtf8 does
// without regard to case.
void FoldedKey(std::string_view Text, std::string& Key)
{
    Key.clear();
    const auto* P = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* End = P + Text.size();
    while (P < End) {
        const char32_t C = FoldUpper(NextUtf8(P, End));
        if (C < 0x80) {
            Key += static_cast<char>(C);
        } else if (C < 0x800) {
            Key += static_cast<char>(0xC0 | (C >> 6));
            Key += static_cast<char>(0x80 | (C & 0x3F));
        } else if (C < 0x10000) {
            Key += static_cast<char>(0xE0 | (C >> 12));
            Key += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
            Key += static_cast<char>(0x80 | (C & 0x3F));
        } else {
            Key += static_cast<char>(0xF0 | (C >> 18));
            Key += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
            Key += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
            Key += static_cast<char>(0x80 | (C & 0x3F));
        }
    }
}

// The table's five columns as a plain program keeps them: numbers as they are, texts in UTF-8 as read.
struct TPlainTable {
    std::vector<qint64> Ids;
    std::vector<std::string> Names;
    std::vector<qint64> Qtys;
    std::vector<double> Prices;
    std::vector<std::string> Notes;
};

TPlainTable ReadPlainTable(const QString& File)
{
    TPlainTable T;
    sqlite3* Db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* S = nullptr;
    sqlite3_prepare_v2(Db, "SELECT Id, Name, Qty, Price, Note FROM T ORDER BY Id", -1, &S, nullptr);
    const auto Text = [S](int Column) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(S, Column)),
                           static_cast<std::size_t>(sqlite3_column_bytes(S, Column)));
    };
    while (sqlite3_step(S) == SQLITE_ROW) {
        T.Ids.push_back(sqlite3_column_int64(S, 0));
        T.Names.push_back(Text(1));
        T.Qtys.push_back(sqlite3_column_int64(S, 2));
        T.Prices.push_back(sqlite3_column_double(S, 3));
        T.Notes.push_back(Text(4));
    }
    sqlite3_finalize(S);
    sqlite3_close(Db);
    return T;
}

// The table's rows in an order, for a QTableView.
class TOrderedModel : public TBenchTableModel {
public:
    explicit TOrderedModel(const TPlainTable& Table) : FTable(Table), FOrder(Table.Ids.size())
    {
        std::iota(FOrder.begin(), FOrder.end(), 0u);
    }
    // Shows the rows in Order (which gets the previous order back).
    void Reorder(std::vector<std::uint32_t>& Order)
    {
        FOrder.swap(Order);
        Q_EMIT dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
    }
    int rowCount(const QModelIndex& Parent) const override
    {
        return Parent.isValid() ? 0 : static_cast<int>(FOrder.size());
    }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (Role != Qt::DisplayRole)
            return {};
        const std::size_t R = FOrder[static_cast<std::size_t>(Index.row())];
        const auto Text = [](const std::string& S) { return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size())); };
        switch (Index.column()) {
        case 0: return FTable.Ids[R];
        case 1: return Text(FTable.Names[R]);
        case 2: return FTable.Qtys[R];
        case 3: return FTable.Prices[R];
        default: return Text(FTable.Notes[R]);
        }
    }

private:
    const TPlainTable& FTable;
    std::vector<std::uint32_t> FOrder;
};

// Orders texts folded to upper case, equal ones in their order, by keys made once a sort: the first 8 folded bytes
// of each text as a number and a rank that tells how many bytes follow them, sorted by radix a byte at a time
// (std::sort of the same keys takes three times as long); texts tied over 8 bytes are ordered by their next 8, made
// with the first ones, and tied over 16 by comparing them whole. The arrays are kept from sort to sort.
class TKeyedSort {
public:
    void Sort(const std::vector<std::string>& Texts, bool Descending, std::vector<std::uint32_t>& Order)
    {
        const std::size_t N = Texts.size();
        FEntries.resize(N);
        FSpread.resize(N);
        FSecondKeys.resize(N);
        FSecondRanks.resize(N);
        std::string Scratch;
        for (std::size_t R = 0; R < N; ++R) {
            const std::string_view Folded = FoldedText(Texts[R], Scratch);
            std::uint32_t Rank = 0;
            FEntries[R] = {KeyOf(Folded, 0, Descending, Rank), (std::uint64_t(Rank) << 32) | R};
            if (Rank == Turn(kMore, Descending)) {
                FSecondKeys[R] = KeyOf(Folded, 8, Descending, Rank);
                FSecondRanks[R] = static_cast<std::uint8_t>(Rank);
            }
        }
        TEntry* Sorted = RadixSort(FEntries.data(), FSpread.data(), N);
        Order.resize(N);
        for (std::size_t I = 0; I < N; ++I)
            Order[I] = Sorted[I].Row();
        ForEachTie(Sorted, N, Descending, [&](std::size_t From, std::size_t To) {
            SortBySecondKeys(Texts, Order, From, To, Descending);
        });
    }

private:
    // A key, and the rank and row: comparing Key, then Tail orders texts by their bytes, equal ones by their rows.
    struct TEntry {
        std::uint64_t Key;
        std::uint64_t Tail;  // the rank in bits 32 to 39, the row below
        std::uint32_t Row() const { return static_cast<std::uint32_t>(Tail); }
        std::uint32_t Rank() const { return static_cast<std::uint32_t>(Tail >> 32); }
        bool operator<(const TEntry& B) const { return Key != B.Key ? Key < B.Key : Tail < B.Tail; }
    };
    static constexpr std::uint32_t kMore = 10;  // the rank of a key that more bytes follow

    static std::uint32_t Turn(std::uint32_t Rank, bool Descending) { return Descending ? 255 - Rank : Rank; }

    // Text folded; without a byte beyond ASCII the key folds its bytes itself.
    static std::string_view FoldedText(const std::string& Text, std::string& Scratch)
    {
        if (std::all_of(Text.begin(), Text.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; }))
            return Text;
        FoldedKey(Text, Scratch);
        return Scratch;
    }

    // The 8 bytes of Folded from From on (ASCII letters folded) as a number, and in Rank 1 and the count of the
    // bytes from there, 9 for more than 8.
    static std::uint64_t KeyOf(std::string_view Folded, std::size_t From, bool Descending, std::uint32_t& Rank)
    {
        const std::size_t Count = Folded.size() > From ? Folded.size() - From : 0;
        std::uint64_t Key = 0;
        for (std::size_t I = 0; I < std::min<std::size_t>(Count, 8); ++I) {
            const auto B = static_cast<unsigned char>(Folded[From + I]);
            Key |= std::uint64_t(B >= 'a' && B <= 'z' ? B - 32 : B) << (56 - 8 * I);
        }
        Rank = Turn(static_cast<std::uint32_t>(std::min<std::size_t>(Count, 9) + 1), Descending);
        return Descending ? ~Key : Key;
    }

    // Sorts by the 8 bytes of the key and the rank, skipping those that all entries share; the sorted entries are
    // in one of the two arrays.
    static TEntry* RadixSort(TEntry* From, TEntry* To, std::size_t N)
    {
        const auto Digit = [](const TEntry& E, int D) {
            return static_cast<std::size_t>(D == 8 ? E.Rank() & 0xFF : (E.Key >> (8 * D)) & 0xFF);
        };
        std::array<std::array<std::uint32_t, 256>, 9> Counts {};
        for (std::size_t I = 0; I < N; ++I)
            for (int D = 0; D < 9; ++D)
                ++Counts[D][Digit(From[I], D)];
        for (const int D : {8, 0, 1, 2, 3, 4, 5, 6, 7}) {
            std::array<std::uint32_t, 256>& Place = Counts[D];
            if (std::count(Place.begin(), Place.end(), N) == 1)
                continue;
            std::uint32_t At = 0;
            for (std::uint32_t& C : Place)
                At += std::exchange(C, At);
            for (std::size_t I = 0; I < N; ++I)
                To[Place[Digit(From[I], D)]++] = From[I];
            std::swap(From, To);
        }
        return From;
    }

    // Runs Tie(From, To) for each run of entries with the same key and rank whose texts go on.
    template <class TTie>
    static void ForEachTie(const TEntry* Sorted, std::size_t N, bool Descending, TTie&& Tie)
    {
        for (std::size_t I = 0; I < N;) {
            std::size_t J = I + 1;
            while (J < N && Sorted[J].Key == Sorted[I].Key && Sorted[J].Rank() == Sorted[I].Rank())
                ++J;
            if (J - I > 1 && Sorted[I].Rank() == Turn(kMore, Descending))
                Tie(I, J);
            I = J;
        }
    }

    void SortBySecondKeys(const std::vector<std::string>& Texts, std::vector<std::uint32_t>& Order, std::size_t From,
                          std::size_t To, bool Descending)
    {
        FRun.clear();
        for (std::size_t I = From; I < To; ++I)
            FRun.push_back({FSecondKeys[Order[I]], (std::uint64_t(FSecondRanks[Order[I]]) << 32) | Order[I]});
        std::sort(FRun.begin(), FRun.end());
        for (std::size_t I = From; I < To; ++I)
            Order[I] = FRun[I - From].Row();
        ForEachTie(FRun.data(), FRun.size(), Descending, [&](std::size_t A, std::size_t B) {
            std::stable_sort(Order.begin() + static_cast<std::ptrdiff_t>(From + A),
                             Order.begin() + static_cast<std::ptrdiff_t>(From + B),
                             [&Texts, Descending](std::uint32_t X, std::uint32_t Y) {
                                 std::string U, V;
                                 FoldedKey(Texts[X], U);
                                 FoldedKey(Texts[Y], V);
                                 return Descending ? V < U : U < V;
                             });
        });
    }

    std::vector<TEntry> FEntries, FSpread, FRun;
    std::vector<std::uint64_t> FSecondKeys;
    std::vector<std::uint8_t> FSecondRanks;
};

TBenchTimes SortPlain(const QString& File)
{
    const TPlainTable Table = ReadPlainTable(File);
    TOrderedModel Model(Table);
    QTableView View;
    View.setModel(&Model);
    View.resize(760, 560);
    ShowBenchWindow(&View);
    View.viewport()->repaint();
    TKeyedSort Sorter;
    std::vector<std::uint32_t> Order;
    TBenchTimes T;
    QStringList Orders;
    QElapsedTimer Clock;
    for (int I = 0; I < kClicks; ++I) {
        const bool Descending = I == 1;
        Clock.start();
        Sorter.Sort(Table.Names, Descending, Order);
        Model.Reorder(Order);
        View.viewport()->repaint();
        T.Add(I, Clock.nsecsElapsed() / 1e9);
        TOrderDigest Digest;
        for (int Row = 0; Row < Model.rowCount({}); ++Row)
            Digest.Add(Model.data(Model.index(Row, 0), Qt::DisplayRole).toLongLong());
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

int RunSortBench(const QString& File, int Rows)
{
    const std::vector<TBenchSide> Result =
        RunBenchRounds(QStringLiteral("sort"), {QStringLiteral("grid"), QStringLiteral("plain")}, File);
    std::printf("sorting %d records by Name, ascending, descending, ascending; median of %zu rounds (spread); the same "
                "order after each step\n",
                Rows, Result[0].Rounds.size());
    PrintBenchSide("grid title clicks, each painted:", Result[0]);
    PrintBenchSide("keyed sort shown in a QTableView:", Result[1]);
    PrintBenchRatio(Result[0], Result[1], 0.9);
    return 0;
}
