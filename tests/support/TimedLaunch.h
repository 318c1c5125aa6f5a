#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// Starts a program that prints time marks, lines "<mark> <CLOCK_MONOTONIC nanoseconds> ...",
// and measures from just before its start to one of them. The program takes the time itself,
// so neither the pipe nor this process's scheduling is part of the measure.
class TimedLaunch
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 30000;

    static qint64 monotonicNs();

    // This process's environment, offscreen unless a platform is set.
    static QProcessEnvironment baseEnvironment();
    // For the client program: the base, a home of its own (HOME and the XDG folders below
    // `home`, so that its account store, settings and caches stay there) and its time marks on.
    static QProcessEnvironment clientEnvironment(const QString &home);

    // Milliseconds from the start to the first line that begins with `mark`, then ends the
    // program (SIGTERM, SIGKILL after a while). -1, with the reason and the program's output in
    // *error, when the mark does not come in time or the program ends before it.
    static double toMark(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                         const QByteArray &mark, QString *error, int timeoutMs = DEFAULT_TIMEOUT_MS);
    // The same, and `atMark` runs with the program's process id once the mark has come, before
    // the program is ended.
    static double toMark(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                         const QByteArray &mark, QString *error, const std::function<void(qint64 pid)> &atMark,
                         int timeoutMs = DEFAULT_TIMEOUT_MS);
};
