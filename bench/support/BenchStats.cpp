/*
 * Picks order statistics out of lists of figures and reads a process's resident memory from
 * Linux's /proc. The functions that sort take their list by value, so the caller's order stays as
 * it was.
 */
#include "support/BenchStats.h"

#include <QFile>

#include <unistd.h>

#include <algorithm>

namespace BenchStats {

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cut rounds to the nearest index: ten values at p = 0.9 give 8.6, so
    // index 8.
    const qsizetype i = std::clamp(qsizetype(p * double(values.size() - 1) + 0.5), qsizetype(0), values.size() - 1);
    return values[i];
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double minimum(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

double maximum(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

qint64 residentBytes(qint64 pid)
{
    QFile statm(pid > 0 ? QStringLiteral("/proc/%1/statm").arg(pid) : QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts pages, hence the page size.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace BenchStats
