/*
 * Separates the short-run flag from the positional arguments, and turns a run's outcome into its
 * closing line and exit status. The object must be made before the application, which reads
 * QT_QPA_PLATFORM when constructed.
 */
#include "support/BenchRun.h"

#include <cstdio>
#include <cstring>

BenchRun::BenchRun(int &argc, char **argv, Display display)
{
    if (display == Display::Offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_short = qEnvironmentVariableIntValue(SHORT_VARIABLE) != 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], SHORT_FLAG) == 0) {
            m_short = true;
            continue;
        }
        m_arguments.append(QString::fromLocal8Bit(argv[i]));
        // Closes the gap a removed flag leaves: "prog --short 40 1" becomes "prog 40 1" with argc
        // 3, and number(1, ...) reads 40.
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

int BenchRun::number(int index, int full, int brief) const
{
    bool ok = false;
    // Text that is no integer leaves `ok` false and falls back to the default, while a given 0 or
    // negative number becomes 1.
    const int given = index >= 1 && index <= m_arguments.size() ? m_arguments.at(index - 1).toInt(&ok) : 0;
    if (ok)
        return qMax(1, given);
    return pick(full, brief);
}

int BenchRun::finish(bool targetsMet, bool checksPassed) const
{
    if (!checksPassed)
        std::printf("%s: CHECKS FAILED (the figures are wrong, whatever their timings)\n", END_LINE);
    else if (m_short)
        std::printf("%s (short run: timings not judged)\n", END_LINE);
    else
        std::printf("%s: %s\n", END_LINE, targetsMet ? "targets met" : "TARGETS MISSED");
    std::fflush(stdout);
    if (!checksPassed)
        return 2;
    return m_short || targetsMet ? 0 : 1;
}
