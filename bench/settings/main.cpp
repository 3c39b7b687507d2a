// Speed of the settings store against Qt's QSettings in INI form, on the same work: 10,000 typed values in 20
// sections are written, the file saved, loaded anew and every value read back. The last line is the time
// ratio (ours / QSettings).

#include "base/PropSaveFile.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int kSections = 20;
constexpr int kKeys = 500; // per section
constexpr int kRuns = 5;

double Seconds(const std::function<void()>& Work)
{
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
double Ours(const QString& File)
{
    double Sum = 0;
    {
        TPropSaveFile Store;
        Store.LoadFile(File);
        for (int S = 0; S < kSections; ++S) {
            const QString Sec = Section(S);
            for (int K = 0; K < kKeys; ++K) {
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
        for (int K = 0; K < kKeys; ++K) {
            switch (K % 4) {
            case 0: Sum += Store.ReadString(Sec, Key(K), QString()).size(); break;
            case 1: Sum += Store.ReadInteger(Sec, Key(K), 0); break;
            case 2: Sum += Store.ReadBool(Sec, Key(K), false); break;
            default: Sum += Store.ReadFloat(Sec, Key(K), 0); break;
            }
        }
    }
    return Sum;
}

double Reference(const QString& File)
{
    double Sum = 0;
    {
        QSettings Settings(File, QSettings::IniFormat);
        for (int S = 0; S < kSections; ++S) {
            Settings.beginGroup(Section(S));
            for (int K = 0; K < kKeys; ++K) {
                switch (K % 4) {
                case 0: Settings.setValue(Key(K), Text(S, K)); break;
                case 1: Settings.setValue(Key(K), S * K); break;
                case 2: Settings.setValue(Key(K), K % 3 == 0); break;
                default: Settings.setValue(Key(K), K / 8.0); break;
                }
            }
            Settings.endGroup();
        }
        Settings.sync();
    }
    QSettings Settings(File, QSettings::IniFormat);
    for (int S = 0; S < kSections; ++S) {
        Settings.beginGroup(Section(S));
        for (int K = 0; K < kKeys; ++K) {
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    QTemporaryDir Dir;
    const QString OurFile = Dir.filePath(QStringLiteral("ours.ini"));
    const QString RefFile = Dir.filePath(QStringLiteral("reference.ini"));
    double OurSum = 0, RefSum = 0;
    const double OurTime = Seconds([&] {
        QFile::remove(OurFile);
        OurSum = Ours(OurFile);
    });
    const double RefTime = Seconds([&] {
        QFile::remove(RefFile);
        RefSum = Reference(RefFile);
    });
    if (OurSum != RefSum) {
        std::fprintf(stderr, "the two runs read different values: %.2f / %.2f\n", OurSum, RefSum);
        return 1;
    }
    std::printf("keys=%d ours=%.4fs qsettings=%.4fs\n", kSections * kKeys, OurTime, RefTime);
    std::printf("ratio=%.2f\n", OurTime / RefTime);
    return 0;
}
