#pragma once

#include <QObject>

class QApplication;

// Time marks for the start-up benchmarks. With the environment variable ORVELLE_STARTUP_MARKS
// set, the program prints one line to standard output, once each, after the first screen and
// after the first signed-in home screen have been painted:
//
//     orvelle-mark first-screen <ns> <screen class>
//     orvelle-mark signed-in-home <ns>
//
// and, as main() passes them, the steps before (mark()): main, application, window,
// fonts, shown.
//
// <ns> is CLOCK_MONOTONIC in nanoseconds, the clock a benchmark reads as it starts the
// program. Without the variable nothing is installed.
class StartupMarks : public QObject
{
public:
    static constexpr const char *VARIABLE = "ORVELLE_STARTUP_MARKS";
    static constexpr const char *PREFIX = "orvelle-mark";

    static void installIfAsked(QApplication &app);
    // Prints the mark `name` now, when asked for.
    static void mark(const char *name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit StartupMarks(QObject *parent) : QObject(parent) {}
    // Prints once the paint under way has been flushed: queued behind it.
    void markAfterThisPaint(const QByteArray &name, const QByteArray &detail = {});

    bool m_firstScreen = false;
    bool m_signedInHome = false;
};
