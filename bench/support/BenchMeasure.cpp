#include "BenchMeasure.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <unistd.h>

long ResidentBytes()
{
    QFile F(QStringLiteral("/proc/self/statm"));
    if (!F.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> Parts = F.readAll().split(' ');
    return Parts.size() > 1 ? Parts[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

QString MedianAndSpread(std::vector<double> Seconds, int Decimals)
{
    std::sort(Seconds.begin(), Seconds.end());
    return QStringLiteral("%1 s (%2 to %3)")
        .arg(Seconds[Seconds.size() / 2], 0, 'f', Decimals)
        .arg(Seconds.front(), 0, 'f', Decimals)
        .arg(Seconds.back(), 0, 'f', Decimals);
}
