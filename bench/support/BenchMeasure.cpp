/*
 * Reads the process's memory and the system load from /proc, and computes medians over the rounds'
 * times.
 */
#include "BenchMeasure.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <malloc.h>
#include <unistd.h>

long ResidentBytes()
{
    QFile F(QStringLiteral("/proc/self/statm"));
    if (!F.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> Parts = F.readAll().split(' ');
    // The second field of statm counts resident pages: 2500 pages of 4096 bytes give 10,240,000
    // bytes. No such field gives 0.
    return Parts.size() > 1 ? Parts[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

TMemoryUse MemoryUse()
{
    TMemoryUse M;
    M.Resident = ResidentBytes();
    QFile F(QStringLiteral("/proc/self/status"));
    if (F.open(QIODevice::ReadOnly))
        for (const QByteArray& Line : F.readAll().split('\n'))
            if (Line.startsWith("RssFile:"))
                M.Mapped = Line.mid(8).trimmed().split(' ').value(0).toLong() * 1024;
    const struct mallinfo2 Heap = mallinfo2();
    // Heap adds the bytes malloc has handed out from its arenas to those in blocks it mapped on
    // its own.
    M.Heap = static_cast<long>(Heap.uordblks + Heap.hblkhd);
    return M;
}

double LoadAverage()
{
    QFile F(QStringLiteral("/proc/loadavg"));
    bool Ok = false;
    const double Load = F.open(QIODevice::ReadOnly) ? F.readLine().split(' ').value(0).toDouble(&Ok) : 0;
    return Ok ? Load : -1;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    // Takes the element at size / 2 of the sorted values: for 1, 2, 3, 4 it is 3, the upper of the
    // two middle ones.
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
