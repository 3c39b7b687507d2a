// Sorting 1,000,000 records by a click on a column title of the library grid, against std::stable_sort of the same
// values in memory by the same key and collation: three clicks (ascending, descending, ascending again), each ending
// with the grid painted, against three times taking each text's key (folded to upper case character by character,
// as the dataset compares texts without regard to case) and sorting the row numbers stably by it, so that equal
// texts stay in stored order as in the dataset. Both sides start with their values in memory. The order of the
// records after each step is compared. Each side runs in a fresh process, in alternating rounds; the median
// of each side counts. The last line is the time ratio (grid / std::stable_sort).

#include "GridBench.h"
#include "SortBench.h"

#include "bench/support/BenchData.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <string_view>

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

TBenchTimes SortPlain(const QString& File)
{
    const std::vector<std::string> Names = ReadBenchTexts(File, "Name");
    TBenchTimes T;
    QStringList Orders;
    QElapsedTimer Clock;
    for (int I = 0; I < kClicks; ++I) {
        const bool Descending = I == 1;
        Clock.start();
        std::vector<std::string> Keys(Names.size());
        for (std::size_t Row = 0; Row < Names.size(); ++Row)
            FoldedKey(Names[Row], Keys[Row]);
        std::vector<std::uint32_t> Order(Names.size());
        std::iota(Order.begin(), Order.end(), 0u);
        std::stable_sort(Order.begin(), Order.end(), [&Keys, Descending](std::uint32_t A, std::uint32_t B) {
            return Descending ? Keys[B] < Keys[A] : Keys[A] < Keys[B];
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

int RunSortBench(const QString& File, int Rows)
{
    const std::vector<TBenchSide> Result =
        RunBenchRounds(QStringLiteral("sort"), {QStringLiteral("grid"), QStringLiteral("plain")}, File);
    std::printf("sorting %d records by Name, ascending, descending, ascending; median of %zu rounds (spread); the same "
                "order after each step\n",
                Rows, Result[0].Rounds.size());
    PrintBenchSide("grid title clicks, each painted:", Result[0]);
    PrintBenchSide("keys, then std::stable_sort of the row numbers:", Result[1]);
    PrintBenchRatio(Result[0], Result[1]);
    return 0;
}
