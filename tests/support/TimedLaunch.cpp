/*
 * Measures a start-up as the difference of two readings of one system-wide clock: the first taken
 * here before the launch, the second printed by the launched program. While toMark() waits in the
 * event loop, a handler gathers the output and looks for the mark. The program is ended before the
 * result is returned, whether the mark came or not.
 */
#include "support/TimedLaunch.h"

#include "support/EventWait.h"

#include <QProcess>

#include <ctime>

namespace {
constexpr int END_TIMEOUT_MS = 10000;
}

qint64 TimedLaunch::monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast comes before the multiplication, so the seconds are scaled in 64 bits.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QProcessEnvironment TimedLaunch::baseEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QProcessEnvironment TimedLaunch::clientEnvironment(const QString &home)
{
    QProcessEnvironment env = baseEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("ORVELLE_STARTUP_MARKS"), QStringLiteral("1"));
    // A passphrase set in the tester's own environment would otherwise be inherited by the client.
    env.remove(QStringLiteral("ORVELLE_DB_PASSPHRASE"));
    return env;
}

double TimedLaunch::toMark(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                           const QByteArray &mark, QString *error, int timeoutMs)
{
    return toMark(program, arguments, environment, mark, error, {}, timeoutMs);
}

double TimedLaunch::toMark(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                           const QByteArray &mark, QString *error, const std::function<void(qint64 pid)> &atMark,
                           int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    qint64 markedNs = -1;
    // Output arrives in pieces of any size, so it is kept whole and searched again from the start
    // each time.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        output += process.readAllStandardOutput();
        const QByteArray prefix = mark + ' ';
        for (qsizetype at = output.indexOf(prefix); markedNs < 0 && at >= 0; at = output.indexOf(prefix, at + 1)) {
            // The mark counts at the start of a line; the same text further along a line is passed
            // over.
            if (at > 0 && output.at(at - 1) != '\n')
                continue;
            const qsizetype start = at + prefix.size();
            qsizetype end = start;
            while (end < output.size() && output.at(end) >= '0' && output.at(end) <= '9')
                ++end;
            // With the mark "ready", output ending in "ready 123" is not taken yet, since more
            // digits may follow. Once "456\n" arrives, the next search yields 123456.
            if (end < output.size()) // the whole number is in
                markedNs = output.mid(start, end - start).toLongLong();
        }
    });

    const qint64 startNs = monotonicNs();
    process.start(program, arguments);
    // The wait also ends when the program stops or fails to start, so the mark is tested once more
    // to tell the cases apart.
    const bool marked = EventWait::until([&] { return markedNs >= 0 || process.state() == QProcess::NotRunning; }, timeoutMs)
                        && markedNs >= 0;
    if (marked && atMark && process.state() != QProcess::NotRunning)
        atMark(process.processId());

    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!EventWait::until([&] { return process.state() == QProcess::NotRunning; }, END_TIMEOUT_MS)) {
            process.kill();
            process.waitForFinished(END_TIMEOUT_MS);
        }
    }
    if (!marked) {
        if (error)
            *error = QStringLiteral("%1: no \"%2\" line (%3)\n%4")
                         .arg(program, QString::fromLatin1(mark), process.errorString(), QString::fromLocal8Bit(output));
        return -1;
    }
    // Nanoseconds to milliseconds: a difference of 2500000 gives 2.5.
    return double(markedNs - startNs) / 1e6;
}
