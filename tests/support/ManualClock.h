#pragma once

#include <QtGlobal>

#include <memory>

// A clock that only moves when the test says so. While it lives it is Clock's source, so the
// ClockTimers keep its time. Make it before the timers it drives: a deadline set on the
// system clock lies far from its time.
class ManualClock
{
public:
    explicit ManualClock(qint64 start = 1700000000000);
    // The system clock again.
    ~ManualClock();
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    qint64 now() const { return *m_now; }
    // Moves the time on by `milliseconds`, stopping at each timer's deadline on the way,
    // earliest first: a repeating timer fires once per period passed and a handler reads the
    // time at which its timer fired. A timer that is due again at once fires a millisecond
    // later, so that no handler can hold the time still.
    void advance(qint64 milliseconds);

private:
    std::shared_ptr<qint64> m_now;
};
