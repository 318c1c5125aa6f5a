#pragma once

#include <QList>

// The statistics the benchmarks report.
namespace BenchStats {

// The value at `p` (0 to 1) of the sorted values, the nearest rank; 0 for none.
double percentile(QList<double> values, double p);
// The middle value (the upper one of an even count); 0 for none.
double median(QList<double> values);
double minimum(const QList<double> &values);
double maximum(const QList<double> &values);

// The resident set of this process, or of the process `pid`, in bytes (/proc/<pid>/statm); -1
// when it cannot be read (the process is gone).
qint64 residentBytes(qint64 pid = 0);

} // namespace BenchStats
