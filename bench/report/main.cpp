// Fills a text template and an RTF template, each with a scan over 10,000 records (NORVANE_BENCH_SIZE) holding a
// nested scan of three, beside a tight writer that produces the same bytes straight from values it has already
// taken out of the database into vectors. The report gets its datasets open; neither side's reading of the rows is
// timed.
// Each side runs in a fresh process of its own, the two alternating over several rounds (the median counts); each
// process times its first run (reading the template included) and the best of its next runs. Beside each figure
// stands the range of the system's load over its rounds: other programs' work slows either side unevenly. The last
// line is the worst ratio. The files lie in memory where the system has a place for that: the report saves its output
// safely (a synced temporary file renamed over the old one), and on a disk shared with other programs the wait for
// that sync, not the writing, would decide the figures.
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchChild.h"
#include "bench/support/BenchData.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchOptions.h"
#include "platform/db/ADODB.h"
#include "platform/rtl/SysUtils.h"
#include "report/RTFReport2.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int Repeats = 5;

// Master records and their detail values, taken out of the database; texts as UTF-8.
struct TPlainData {
    std::vector<qint64> N;
    std::vector<std::string> Name;
    std::vector<double> Price;
    std::vector<qint64> V;
};

const char* const TextTemplate = "\\\\scan(A);newpar\\\\\\\\A.N\\\\;\\\\A.Name\\\\;\\\\A.Price:0.00\\\\ "
                                 "[\\\\scan(B);sep(,)\\\\\\\\B.V\\\\\\\\endscan(B)\\\\]\\\\endscan(A)\\\\";
const char* const RtfHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 ";

QString DatabaseFile(const QString& Dir)
{
    return Dir + QStringLiteral("/bench.db");
}

QString TemplateFile(const QString& Dir, bool Rtf)
{
    return Dir + (Rtf ? QStringLiteral("/bench.rtf") : QStringLiteral("/bench.txt"));
}

QString OutputFile(const QString& Dir, const QString& Side, bool Rtf)
{
    return Dir + QStringLiteral("/") + Side + (Rtf ? QStringLiteral(".rtf") : QStringLiteral(".txt"));
}

void WriteFile(const QString& Name, const QByteArray& Bytes)
{
    QFile F(Name);
    if (!F.open(QIODevice::WriteOnly) || F.write(Bytes) != Bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(Name));
        std::exit(1);
    }
}

// The database and both templates. Names hold a letter beyond ASCII, which the RTF output escapes.
void Prepare(const QString& Dir, int Records)
{
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(DatabaseFile(Dir)).constData(), &Db);
    BenchExec(Db, "CREATE TABLE Master (N INTEGER, Name VARCHAR(20), Price DOUBLE)");
    BenchExec(Db, "CREATE TABLE Detail (V INTEGER)");
    BenchExec(Db, "INSERT INTO Detail VALUES (1), (2), (3)");
    BenchExec(Db, "WITH RECURSIVE R(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM R WHERE N < " + std::to_string(Records)
                      + ") INSERT INTO Master SELECT N, 'Näme ' || N, N * 1.25 FROM R");
    sqlite3_close(Db);
    WriteFile(TemplateFile(Dir, false), TextTemplate);
    WriteFile(TemplateFile(Dir, true), QByteArray(RtfHead) + TextTemplate + '}');
}

// ---- The report's side -----------------------------------------------------------------------------------------

TADOTable* OpenTable(TComponent* Owner, TADOConnection* Connection, const QString& Name)
{
    auto* Table = new TADOTable(Owner);
    Table->SetConnection(Connection);
    Table->SetTableName(Name);
    Table->Open();
    return Table;
}

double Seconds(const std::function<void()>& Action)
{
    QElapsedTimer Timer;
    Timer.start();
    Action();
    return double(Timer.nsecsElapsed()) / 1e9;
}

// The first run and the best of the next ones.
std::pair<double, double> FirstAndAgain(const std::function<void()>& Action)
{
    const double First = Seconds(Action);
    double Again = 1e9;
    for (int R = 0; R < Repeats; ++R)
        Again = std::min(Again, Seconds(Action));
    return {First, Again};
}

std::pair<double, double> RunReport(const QString& Dir, bool Rtf)
{
    TComponent Owner;
    auto* Connection = new TADOConnection(&Owner);
    Connection->SetConnectionString(QStringLiteral("Data Source=") + DatabaseFile(Dir));
    Connection->Open();
    TADOTable* A = OpenTable(&Owner, Connection, QStringLiteral("Master"));
    TADOTable* B = OpenTable(&Owner, Connection, QStringLiteral("Detail"));
    TRTFReport2 Report(&Owner);
    Report.SetReportFile(TemplateFile(Dir, Rtf));
    Report.SetOutputFile(OutputFile(Dir, QStringLiteral("report"), Rtf));
    Report.SetActionAfter(aaNone);
    return FirstAndAgain([&] { Report.Execute({A, B}); });
}

// ---- The tight writer -----------------------------------------------------------------------------------------

TPlainData ReadPlain(const QString& Dir)
{
    TPlainData D;
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(DatabaseFile(Dir)).constData(), &Db);
    sqlite3_stmt* S = nullptr;
    sqlite3_prepare_v2(Db, "SELECT N, Name, Price FROM Master", -1, &S, nullptr);
    while (sqlite3_step(S) == SQLITE_ROW) {
        D.N.push_back(sqlite3_column_int64(S, 0));
        D.Name.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(S, 1)),
                            static_cast<std::size_t>(sqlite3_column_bytes(S, 1)));
        D.Price.push_back(sqlite3_column_double(S, 2));
    }
    sqlite3_finalize(S);
    sqlite3_prepare_v2(Db, "SELECT V FROM Detail", -1, &S, nullptr);
    while (sqlite3_step(S) == SQLITE_ROW)
        D.V.push_back(sqlite3_column_int64(S, 0));
    sqlite3_finalize(S);
    sqlite3_close(Db);
    return D;
}

// Writes bytes into one growing buffer, numbers without a text in between. The buffer is the caller's, kept
// between runs as the report keeps the memory of its last output.
class TTightWriter {
public:
    TTightWriter(std::string& Out, std::size_t Expected) : FOut(Out)
    {
        FOut.clear();
        FOut.reserve(Expected);
    }
    void Add(std::string_view Bytes) { FOut.append(Bytes); }
    void Add(char C) { FOut.push_back(C); }
    void Add(qint64 V) { Put(std::to_chars(FBuffer, FBuffer + sizeof FBuffer, V)); }
    // V with two decimals.
    void AddFixed2(double V) { Put(std::to_chars(FBuffer, FBuffer + sizeof FBuffer, V, std::chars_format::fixed, 2)); }
    // UTF-8 Text as RTF: the three characters RTF reserves escaped, and every UTF-16 unit beyond ASCII as \uN with
    // '?' for readers that do not know it.
    void AddRtf(std::string_view Text)
    {
        const auto* P = reinterpret_cast<const unsigned char*>(Text.data());
        const auto* End = P + Text.size();
        while (P < End) {
            const char32_t C = NextUtf8(P, End);
            if (C < 0x80) {
                if (C == '\\' || C == '{' || C == '}')
                    Add('\\');
                Add(static_cast<char>(C));
            } else if (C > 0xFFFF) {
                AddUnit(static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10)));
                AddUnit(static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF)));
            } else {
                AddUnit(static_cast<char16_t>(C));
            }
        }
    }
private:
    void AddUnit(char16_t U)
    {
        Add("\\u");
        Add(static_cast<qint64>(static_cast<qint16>(U)));
        Add("\\'3f");
    }
    void Put(std::to_chars_result R) { FOut.append(FBuffer, R.ptr); }

    std::string& FOut;
    char FBuffer[32];
};

void WriteTight(const TPlainData& D, bool Rtf, std::string& Out)
{
    TTightWriter W(Out, D.N.size() * 48);
    if (Rtf)
        W.Add(RtfHead);
    for (std::size_t I = 0; I < D.N.size(); ++I) {
        if (I > 0)
            W.Add(Rtf ? std::string_view("\\par ") : std::string_view("\r\n"));
        W.Add(D.N[I]);
        W.Add(';');
        if (Rtf)
            W.AddRtf(D.Name[I]);
        else
            W.Add(D.Name[I]);
        W.Add(';');
        W.AddFixed2(D.Price[I]);
        W.Add(" [");
        for (std::size_t J = 0; J < D.V.size(); ++J) {
            if (J > 0)
                W.Add(',');
            W.Add(D.V[J]);
        }
        W.Add(']');
    }
    if (Rtf)
        W.Add('}');
}

std::pair<double, double> RunPlain(const QString& Dir, bool Rtf)
{
    const TPlainData D = ReadPlain(Dir);
    std::string Bytes;
    return FirstAndAgain([&] {
        WriteTight(D, Rtf, Bytes);
        WriteFile(OutputFile(Dir, QStringLiteral("plain"), Rtf),
                  QByteArray::fromRawData(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    });
}

// ---- The parent ------------------------------------------------------------------------------------------------

std::pair<double, double> RunChild(const QString& Dir, const QString& Side, bool Rtf)
{
    const QString What = QStringLiteral("the %1 side").arg(Side);
    const QStringList Args {QStringLiteral("--child"), Dir, Side, Rtf ? QStringLiteral("rtf") : QStringLiteral("text")};
    const QList<QByteArray> Out = BenchFields(What, RunBenchChild(What, Args), 2);
    return {Out[0].toDouble(), Out[1].toDouble()};
}

QByteArray ReadFile(const QString& Name)
{
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

int Parent()
{
    const int Records = BenchSize(10000);
    const int Rounds = BenchRounds(5);
    const QString InMemory = QStringLiteral("/dev/shm");
    QTemporaryDir Dir = QFileInfo(InMemory).isWritable() ? QTemporaryDir(InMemory + QStringLiteral("/bench_report-XXXXXX"))
                                                          : QTemporaryDir();
    Prepare(Dir.path(), Records);
    std::printf("%d records, each with a nested scan of 3; median of %d rounds, each side in a fresh process\n",
                Records, Rounds);
    double Worst = 0;
    bool Same = true;
    for (bool Rtf : {false, true}) {
        std::map<QString, std::vector<double>> First, Again;
        std::vector<double> Loads {LoadAverage()};
        for (int R = 0; R < Rounds; ++R) {
            for (int K = 0; K < 2; ++K) {
                const QString Side = (K == 0) == (R % 2 == 0) ? QStringLiteral("report") : QStringLiteral("plain");
                const auto [F, A] = RunChild(Dir.path(), Side, Rtf);
                First[Side].push_back(F);
                Again[Side].push_back(A);
            }
            Loads.push_back(LoadAverage());
        }
        const auto [LeastLoad, MostLoad] = std::minmax_element(Loads.begin(), Loads.end());
        const bool SameBytes = ReadFile(OutputFile(Dir.path(), QStringLiteral("report"), Rtf))
            == ReadFile(OutputFile(Dir.path(), QStringLiteral("plain"), Rtf));
        Same = Same && SameBytes;
        const char* Kind = Rtf ? "rtf " : "text";
        for (const auto& [Label, Times] : {std::pair{"first", &First}, std::pair{"again", &Again}}) {
            const double Ours = Median((*Times)[QStringLiteral("report")]);
            const double Plain = Median((*Times)[QStringLiteral("plain")]);
            Worst = std::max(Worst, Ours / Plain);
            std::printf("%s %s: report %.1f ms, tight writer %.1f ms, ratio %.2f (target <= 2.5), load %.1f to %.1f\n",
                        Kind, Label, Ours * 1e3, Plain * 1e3, Ours / Plain, *LeastLoad, *MostLoad);
        }
        std::printf("%s: same bytes: %s\n", Kind, SameBytes ? "yes" : "no");
    }
    std::printf("ratio=%.2f\n", Worst);
    return Same ? 0 : 1;
}

int Run(const QStringList& Args)
{
    // The same bytes on any machine: the report formats its numbers as the tight writer does.
    FormatSettings = TFormatSettings::Invariant();
    if (Args.size() == 5 && Args[1] == QStringLiteral("--child")) {
        const bool Rtf = Args[4] == QStringLiteral("rtf");
        const auto [First, Again] =
            Args[3] == QStringLiteral("report") ? RunReport(Args[2], Rtf) : RunPlain(Args[2], Rtf);
        std::printf("%.6f %.6f\n", First, Again);
        return 0;
    }
    return Parent();
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication App(argc, argv);
    return App.Run([&App] { return Run(App.Arguments()); });
}
