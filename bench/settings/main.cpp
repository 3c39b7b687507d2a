// Speed of the settings store against Qt's QSettings in INI form, on the same work: 10,000 typed values
// (NORVANE_BENCH_SIZE) in 20 sections are written, the file saved, loaded anew and every value read back. Each side
// runs in a fresh process, the two alternating over several rounds; a process counts the best of its runs, and the
// median of the rounds counts. The values read back are compared. The last line is the time ratio (ours / QSettings).

#include "base/PropSaveFile.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchChild.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchOptions.h"

#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

// The keys are spread evenly over this many sections.
constexpr int kSections = 20;
// Each process does the whole write, save, load and read this many times and keeps its fastest
// time.
constexpr int kRuns = 5;

// Keys per section.
int KeysPerSection()
{
    // With the default size of 20 * 500 = 10,000 keys, each section gets 10,000 / 20 = 500; a size
    // below 20 would give 0, so at least one key per section is kept.
    return std::max(1, BenchSize(kSections * 500) / kSections);
}

double Seconds(const std::function<void()>& Work)
{
    // Starting at the largest double lets the first run's time always replace it.
    double Best = std::numeric_limits<double>::max();
    for (int I = 0; I < kRuns; ++I) {
        const auto Start = std::chrono::steady_clock::now();
        Work();
        Best = std::min(Best, std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
    }
    return Best;
}

QString Section(int S)
{
    // Section(3) gives "Form3.Grid21"; each S yields a distinct name.
    return QStringLiteral("Form%1.Grid%2").arg(S).arg(S * 7);
}

QString Key(int K)
{
    return QStringLiteral("Column%1Width").arg(K);
}

QString Text(int S, int K)
{
    return QStringLiteral("value %1 of section %2").arg(K).arg(S);
}

// Every fourth key of each kind: text, integer, Boolean, float.
double Ours(const QString& File, int Keys)
{
    // The values read back are folded into one number so both sides can be compared: texts by
    // length, integers and floats by value, Booleans as 0 or 1.
    double Sum = 0;
    {
        // Kept in its own block so the writing store is destroyed before a second store loads the
        // saved file anew.
        TPropSaveFile Store;
        Store.LoadFile(File);
        for (int S = 0; S < kSections; ++S) {
            const QString Sec = Section(S);
            for (int K = 0; K < Keys; ++K) {
                switch (K % 4) {
                case 0: Store.WriteString(Sec, Key(K), Text(S, K)); break;
                case 1: Store.WriteInteger(Sec, Key(K), S * K); break;
                case 2: Store.WriteBool(Sec, Key(K), K % 3 == 0); break;
                default: Store.WriteFloat(Sec, Key(K), K / 8.0); break;
                }
            }
        }
        Store.SaveFile();
        Store.SetDisableAll(true);
    }
    TPropSaveFile Store;
    Store.SetDisableAll(true);
    Store.LoadFile(File);
    for (int S = 0; S < kSections; ++S) {
        const QString Sec = Section(S);
        for (int K = 0; K < Keys; ++K) {
            switch (K % 4) {
            // For S = 2, K = 0 the text is "value 0 of section 2", adding 20.
            case 0: Sum += Store.ReadString(Sec, Key(K), QString()).size(); break;
            case 1: Sum += Store.ReadInteger(Sec, Key(K), 0); break;
            case 2: Sum += Store.ReadBool(Sec, Key(K), false); break;
            // K / 8.0 is a multiple of 0.125, exact in binary, so both sides sum the same floats.
            default: Sum += Store.ReadFloat(Sec, Key(K), 0); break;
            }
        }
    }
    return Sum;
}

double Reference(const QString& File, int Keys)
{
    double Sum = 0;
    {
        // This block ends the writing QSettings before the file is reopened for reading.
        QSettings Settings(File, QSettings::IniFormat);
        for (int S = 0; S < kSections; ++S) {
            Settings.beginGroup(Section(S));
            for (int K = 0; K < Keys; ++K) {
                switch (K % 4) {
                case 0: Settings.setValue(Key(K), Text(S, K)); break;
                case 1: Settings.setValue(Key(K), S * K); break;
                case 2: Settings.setValue(Key(K), K % 3 == 0); break;
                default: Settings.setValue(Key(K), K / 8.0); break;
                }
            }
            Settings.endGroup();
        }
        // sync() makes the file write happen here, inside the timed work.
        Settings.sync();
    }
    QSettings Settings(File, QSettings::IniFormat);
    for (int S = 0; S < kSections; ++S) {
        Settings.beginGroup(Section(S));
        for (int K = 0; K < Keys; ++K) {
            switch (K % 4) {
            case 0: Sum += Settings.value(Key(K), QString()).toString().size(); break;
            case 1: Sum += Settings.value(Key(K), 0).toInt(); break;
            case 2: Sum += Settings.value(Key(K), false).toBool(); break;
            default: Sum += Settings.value(Key(K), 0.0).toDouble(); break;
            }
        }
        Settings.endGroup();
    }
    return Sum;
}

// One side in this process: its best time of kRuns and the sum of the values it read back.
int RunSide(const QString& Side, const QString& File)
{
    double Sum = 0;
    const double Time = Seconds([&] {
        // Removing the file makes every run start empty; otherwise the next run's load would read
        // the values the previous run saved.
        QFile::remove(File);
        Sum = Side == QLatin1String("ours") ? Ours(File, KeysPerSection()) : Reference(File, KeysPerSection());
    });
    // %.17g prints enough digits to round-trip the double, so the parent can compare the two sums
    // as text.
    std::printf("%.9f %.17g\n", Time, Sum);
    return 0;
}

int Run(const QStringList& Args)
{
    // The parent starts this program again as a child with "--side", the side's name and its file.
    if (Args.size() == 4 && Args[1] == QLatin1String("--side"))
        return RunSide(Args[2], Args[3]);
    QTemporaryDir Dir;
    const QStringList Sides {QStringLiteral("ours"), QStringLiteral("qsettings")};
    std::vector<double> Times[2];
    QString Sums[2];
    const int Rounds = BenchRounds(5);
    for (int R = 0; R < Rounds; ++R)
        for (int K = 0; K < 2; ++K) {
            // The side that goes first alternates by round: round 0 runs ours then qsettings,
            // round 1 qsettings then ours.
            const int Side = (K + R) % 2;
            const QString What = QStringLiteral("the %1 side").arg(Sides[Side]);
            const QString File = Dir.filePath(Sides[Side] + QStringLiteral(".ini"));
            const QList<QByteArray> Answer =
                BenchFields(What, RunBenchChild(What, {QStringLiteral("--side"), Sides[Side], File}), 2);
            Times[Side].push_back(Answer[0].toDouble());
            // Each side keeps only its latest sum; the two are compared once all rounds have run.
            Sums[Side] = QString::fromUtf8(Answer[1]);
        }
    if (Sums[0] != Sums[1])
        throw Exception(QStringLiteral("the two sides read different values: %1 / %2").arg(Sums[0], Sums[1]));
    std::printf("keys=%d, median of %d rounds, each side in a fresh process: ours %s, qsettings %s\n",
                kSections * KeysPerSection(), Rounds, qPrintable(MedianAndSpread(Times[0], 4)),
                qPrintable(MedianAndSpread(Times[1], 4)));
    // Above 1 means the settings store took longer than QSettings.
    std::printf("ratio=%.2f\n", Median(Times[0]) / Median(Times[1]));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication App(argc, argv);
    return App.Run([&App] { return Run(App.Arguments()); });
}
