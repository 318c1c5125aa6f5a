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

// This process's resident set, in bytes (/proc/self/statm); -1 when it cannot be read.
qint64 residentBytes();

} // namespace BenchStats
