// Fills a text template and an RTF template, each with a scan over 10,000 records holding a nested scan of three,
// beside a plain program that writes the same bytes by concatenating values it has already taken out of the
// database into vectors. The report gets its datasets open; neither side's reading of the rows is timed.
// Each side runs in a fresh process of its own, the two alternating over several rounds (the median counts); each
// process times its first run (reading the template included) and the best of its next runs. The last line is
// the worst ratio.
#include "bench/support/BenchChild.h"
#include "platform/db/ADODB.h"
#include "platform/rtl/SysUtils.h"
#include "report/RTFReport2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int Records = 10000;
constexpr int Rounds = 5;
constexpr int Repeats = 5;

// Master records and their detail values, taken out of the database.
struct TPlainData {
    std::vector<qint64> N;
    std::vector<QString> Name;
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

void Exec(sqlite3* Db, const QString& Sql)
{
    if (sqlite3_exec(Db, Sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(Db));
        std::exit(1);
    }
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
void Prepare(const QString& Dir)
{
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(DatabaseFile(Dir)).constData(), &Db);
    Exec(Db, QStringLiteral("CREATE TABLE Master (N INTEGER, Name VARCHAR(20), Price DOUBLE)"));
    Exec(Db, QStringLiteral("CREATE TABLE Detail (V INTEGER)"));
    Exec(Db, QStringLiteral("INSERT INTO Detail VALUES (1), (2), (3)"));
    Exec(Db, QStringLiteral("WITH RECURSIVE R(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM R WHERE N < %1) "
                            "INSERT INTO Master SELECT N, 'Näme ' || N, N * 1.25 FROM R")
                 .arg(Records));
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

// ---- The plain side --------------------------------------------------------------------------------------------

TPlainData ReadPlain(const QString& Dir)
{
    TPlainData D;
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(DatabaseFile(Dir)).constData(), &Db);
    sqlite3_stmt* S = nullptr;
    sqlite3_prepare_v2(Db, "SELECT N, Name, Price FROM Master", -1, &S, nullptr);
    while (sqlite3_step(S) == SQLITE_ROW) {
        D.N.push_back(sqlite3_column_int64(S, 0));
        D.Name.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 1))));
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

// RTF text: the three characters RTF reserves escaped, and every character beyond ASCII as \uN with '?' for
// readers that do not know it.
void AppendRtf(QString& Out, const QString& Text)
{
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        if (U == u'\\' || U == u'{' || U == u'}')
            Out += QLatin1Char('\\') + C;
        else if (U < 0x80)
            Out += C;
        else
            Out += QStringLiteral("\\u%1\\'3f").arg(int(qint16(U)));
    }
}

QByteArray Concatenate(const TPlainData& D, bool Rtf)
{
    QString Out;
    if (Rtf)
        Out += QLatin1String(RtfHead);
    for (size_t I = 0; I < D.N.size(); ++I) {
        if (I > 0)
            Out += Rtf ? QStringLiteral("\\par ") : QStringLiteral("\r\n");
        Out += QString::number(D.N[I]) + QLatin1Char(';');
        if (Rtf)
            AppendRtf(Out, D.Name[I]);
        else
            Out += D.Name[I];
        Out += QLatin1Char(';') + QString::number(D.Price[I], 'f', 2) + QStringLiteral(" [");
        for (size_t J = 0; J < D.V.size(); ++J) {
            if (J > 0)
                Out += QLatin1Char(',');
            Out += QString::number(D.V[J]);
        }
        Out += QLatin1Char(']');
    }
    if (Rtf)
        Out += QLatin1Char('}');
    return Rtf ? Out.toLatin1() : Out.toUtf8();
}

std::pair<double, double> RunPlain(const QString& Dir, bool Rtf)
{
    const TPlainData D = ReadPlain(Dir);
    return FirstAndAgain([&] { WriteFile(OutputFile(Dir, QStringLiteral("plain"), Rtf), Concatenate(D, Rtf)); });
}

// ---- The parent ------------------------------------------------------------------------------------------------

std::pair<double, double> RunChild(const QString& Dir, const QString& Side, bool Rtf)
{
    const QString What = QStringLiteral("the %1 side").arg(Side);
    const QList<QByteArray> Out =
        RunBenchChild(What, {QStringLiteral("--child"), Dir, Side, Rtf ? QStringLiteral("rtf") : QStringLiteral("text")})
            .trimmed()
            .split(' ');
    if (Out.size() != 2) {
        std::fprintf(stderr, "%s answered %lld values\n", qPrintable(What), static_cast<long long>(Out.size()));
        std::exit(1);
    }
    return {Out[0].toDouble(), Out[1].toDouble()};
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

QByteArray ReadFile(const QString& Name)
{
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

int Parent()
{
    QTemporaryDir Dir;
    Prepare(Dir.path());
    std::printf("%d records, each with a nested scan of 3; median of %d rounds, each side in a fresh process\n",
                Records, Rounds);
    double Worst = 0;
    bool Same = true;
    for (bool Rtf : {false, true}) {
        std::map<QString, std::vector<double>> First, Again;
        for (int R = 0; R < Rounds; ++R)
            for (int K = 0; K < 2; ++K) {
                const QString Side = (K == 0) == (R % 2 == 0) ? QStringLiteral("report") : QStringLiteral("plain");
                const auto [F, A] = RunChild(Dir.path(), Side, Rtf);
                First[Side].push_back(F);
                Again[Side].push_back(A);
            }
        const bool SameBytes = ReadFile(OutputFile(Dir.path(), QStringLiteral("report"), Rtf))
            == ReadFile(OutputFile(Dir.path(), QStringLiteral("plain"), Rtf));
        Same = Same && SameBytes;
        const char* Kind = Rtf ? "rtf " : "text";
        for (const auto& [Label, Times] : {std::pair{"first", &First}, std::pair{"again", &Again}}) {
            const double Ours = Median((*Times)[QStringLiteral("report")]);
            const double Plain = Median((*Times)[QStringLiteral("plain")]);
            Worst = std::max(Worst, Ours / Plain);
            std::printf("%s %s: report %.1f ms, concatenation %.1f ms, ratio %.2f (target <= 2.0)\n", Kind, Label,
                        Ours * 1e3, Plain * 1e3, Ours / Plain);
        }
        std::printf("%s: same bytes: %s\n", Kind, SameBytes ? "yes" : "no");
    }
    std::printf("ratio=%.2f\n", Worst);
    return Same ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    FormatSettings = TFormatSettings::Invariant();
    const QStringList Args = App.arguments();
    if (Args.size() == 5 && Args[1] == QStringLiteral("--child")) {
        const bool Rtf = Args[4] == QStringLiteral("rtf");
        const auto [First, Again] = Args[3] == QStringLiteral("report") ? RunReport(Args[2], Rtf) : RunPlain(Args[2], Rtf);
        std::printf("%.6f %.6f\n", First, Again);
        return 0;
    }
    return Parent();
}
