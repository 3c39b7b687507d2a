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
