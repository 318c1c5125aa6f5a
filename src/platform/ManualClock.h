#pragma once

#include <QtGlobal>

class Timer;

// A clock that only moves when told to: once installed, Clock::currentTimeMillis() reads it
// and every Timer started afterwards waits for it. Tests install it, advance it and
// uninstall it; nothing else uses it.
class ManualClock
{
public:
    static void install(qint64 nowMs = 0);
    // The system clock again; timers that followed this clock stop.
    static void uninstall();
    static bool isInstalled();
    static qint64 now();
    // Moves the time on by `ms`, firing each timer that falls due on the way at its own
    // deadline, earliest first, so that a timer's handler reads the time at which it fired.
    static void advance(qint64 ms);

    ManualClock() = delete;

private:
    friend class Timer;
    static void schedule(Timer *timer, qint64 dueMs);
    static void unschedule(Timer *timer);
};
