// Searching 1,000 memos of a megabyte each for texts that nearly match everywhere: text typed for the memo column,
// made into its condition by the filter bar's rules and handed to the dataset as its term, against a plain scan
// of the same memos in memory with Horspool's search, both without regard to case. The texts are a
// thousand 'a' followed by "b" (found where a memo ends), by "c" (found nowhere) and "aab": each reads every
// memo to its end, and a search that went back in the text would cost a thousand times as much. Both sides start
// with their memos in memory and their counts of memos found are compared. Each side runs in a fresh process, in
// alternating rounds; the median counts. The last line is the time ratio (grid's rules and dataset / scan).

#include "GridBench.h"
#include "MemoLikeBench.h"

#include "bench/support/BenchData.h"

#include "controls/vdbtool.h"
#include "grid/GridTypedText.h"
#include "platform/db/ADODB.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kSearches = 3;

std::string Typed(int I)
{
    static const char* const Ends[kSearches] = {"b", "c", "aab"};
    return I == 2 ? Ends[2] : std::string(1000, 'a') + Ends[I];
}

TBenchTimes SearchGrid(const QString& File)
{
    TComponent Owner;
    TDataSet* Table = OpenBenchTable(&Owner, File)->DataSet();
    TField* Memo = Table->FieldByName(QStringLiteral("Memo"));
    const TGridTypedText Rules({});
    TBenchTimes T;
    QStringList Counts;
    QElapsedTimer Clock;
    for (int I = 0; I < kSearches; ++I) {
        Clock.start();
        const TGridCondition C = Rules.BarCondition(Memo, QString::fromStdString(Typed(I)));
        SetDataSetFilter(Table, C.Term(), C.Text(), false);
        Counts << QString::number(Table->RecordCount());
        T.Add(I, Clock.nsecsElapsed() / 1e9);
    }
    T.Check = Counts.join(u',');
    return T;
}

unsigned char FoldAscii(unsigned char C)
{
    return C >= 'a' && C <= 'z' ? C - 32 : C;
}

// Whether Text holds Needle (folded already), without regard to case: Horspool's search, each window compared from
// its end and moved on by the table of its last byte.
bool HoldsFolded(const std::string& Text, const std::string& Needle, const std::array<std::size_t, 256>& Shift)
{
    const std::size_t m = Needle.size();
    for (std::size_t i = 0; i + m <= Text.size();) {
        const unsigned char Last = FoldAscii(static_cast<unsigned char>(Text[i + m - 1]));
        std::size_t j = m;
        while (j > 0 && FoldAscii(static_cast<unsigned char>(Text[i + j - 1])) == static_cast<unsigned char>(Needle[j - 1]))
            --j;
        if (j == 0)
            return true;
        i += Shift[Last];
    }
    return false;
}

TBenchTimes SearchPlain(const QString& File)
{
    const std::vector<std::string> Memos = ReadBenchTexts(File, "Memo");
    TBenchTimes T;
    QStringList Counts;
    QElapsedTimer Clock;
    for (int I = 0; I < kSearches; ++I) {
        Clock.start();
        std::string Needle = Typed(I);
        for (char& C : Needle)
            C = static_cast<char>(FoldAscii(static_cast<unsigned char>(C)));
        std::array<std::size_t, 256> Shift;
        Shift.fill(Needle.size());
        for (std::size_t K = 0; K + 1 < Needle.size(); ++K)
            Shift[static_cast<unsigned char>(Needle[K])] = Needle.size() - 1 - K;
        int Found = 0;
        for (const std::string& M : Memos)
            Found += HoldsFolded(M, Needle, Shift);
        Counts << QString::number(Found);
        T.Add(I, Clock.nsecsElapsed() / 1e9);
    }
    T.Check = Counts.join(u',');
    return T;
}

} // namespace

void GenerateMemoTable(const QString& File, int Memos)
{
    const std::size_t Bytes = static_cast<std::size_t>(std::min(Memos, 1000)) * 1000;
    const std::string Plain(Bytes, 'a');
    const std::string Ending = std::string(Bytes - 1, 'a') + 'b';
    GenerateBenchRows(File, "CREATE TABLE T (Id INTEGER PRIMARY KEY, Memo TEXT)", "INSERT INTO T VALUES (?,?)", Memos,
                      [&](sqlite3_stmt* Ins, int I) {
                          const std::string& M = I % 10 == 0 ? Ending : Plain;
                          sqlite3_bind_int64(Ins, 1, I);
                          sqlite3_bind_text(Ins, 2, M.data(), static_cast<int>(M.size()), SQLITE_STATIC);
                      });
}

int RunMemoLikeSide(const QString& Side, const QString& File)
{
    PrintBenchTimes(Side == QLatin1String("grid") ? SearchGrid(File) : SearchPlain(File));
    return 0;
}

int RunMemoLikeBench(const QString& File, int Memos)
{
    const std::vector<TBenchSide> Result =
        RunBenchRounds(QStringLiteral("memos"), {QStringLiteral("grid"), QStringLiteral("plain")}, File);
    std::printf("searching %d memos of %d KB for 1000 x 'a' + \"b\", + \"c\" and \"aab\"; median of %zu rounds "
                "(spread); memos found by each: %s\n",
                Memos, std::min(Memos, 1000), Result[0].Rounds.size(), qPrintable(Result[0].Rounds[0].Check));
    PrintBenchSide("typed text, the bar's rules and the dataset:", Result[0]);
    std::printf("  the first search (1000 x 'a' + \"b\") alone: %.3f s\n", Result[0].First());
    PrintBenchSide("Horspool's search through the memos in memory:", Result[1]);
    PrintBenchRatio(Result[0], Result[1]);
    return 0;
}
