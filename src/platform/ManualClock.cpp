/*
 * Replaces real time with a number moved by advance(), and keeps the list of timers waiting for
 * it. advance() takes out one due entry at a time, sets the time to its deadline and fires the
 * timer, whose handler may change the list. Clock reads the same number through the source that
 * install() sets.
 */
#include "platform/ManualClock.h"

#include "platform/Clock.h"
#include "platform/Timer.h"

#include <QList>

#include <utility>

namespace {

struct Entry
{
    Timer *timer;
    qint64 due;
    quint64 order; // earlier scheduling first among equal deadlines
};

struct State
{
    bool installed = false;
    qint64 now = 0;
    quint64 nextOrder = 0;
    QList<Entry> entries;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void ManualClock::install(qint64 nowMs)
{
    State &s = state();
    s.installed = true;
    s.now = nowMs;
    Clock::setSource([] { return state().now; });
}

void ManualClock::uninstall()
{
    State &s = state();
    const QList<Entry> entries = std::exchange(s.entries, {});
    s.installed = false;
    Clock::setSource(nullptr);
    for (const Entry &e : entries)
        e.timer->m_manual = false;
}

bool ManualClock::isInstalled()
{
    return state().installed;
}

qint64 ManualClock::now()
{
    return state().now;
}

void ManualClock::advance(qint64 ms)
{
    State &s = state();
    // A negative step counts as 0; entries already due still fire.
    const qint64 target = s.now + qMax<qint64>(0, ms);
    for (;;) {
        // Timers may be started, stopped or destroyed by the handlers: look again each time.
        qsizetype next = -1;
        for (qsizetype i = 0; i < s.entries.size(); ++i) {
            const Entry &e = s.entries[i];
            if (e.due > target)
                continue;
            // From 0, advance(100) with deadlines 50, 30 and 30 fires the two at 30 in the order
            // they were scheduled, then the one at 50, and ends at 100.
            if (next < 0 || e.due < s.entries[next].due
                || (e.due == s.entries[next].due && e.order < s.entries[next].order))
                next = i;
        }
        if (next < 0)
            break;
        // Taken out before firing, so that a handler can schedule the same timer again.
        const Entry due = s.entries.takeAt(next);
        s.now = due.due;
        due.timer->fireManually();
    }
    s.now = target;
}

void ManualClock::schedule(Timer *timer, qint64 dueMs)
{
    // Each timer has at most one entry: a new deadline replaces the old one.
    unschedule(timer);
    State &s = state();
    s.entries.append({timer, dueMs, s.nextOrder++});
}

void ManualClock::unschedule(Timer *timer)
{
    state().entries.removeIf([timer](const Entry &e) { return e.timer == timer; });
}
