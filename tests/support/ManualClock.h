#pragma once

#include "platform/Clock.h"
#include "platform/ClockTimer.h"

#include <memory>

// A clock that only moves when the test says so. While it lives it is Clock's source;
// advance() moves it and fires the timers that are due by then.
class ManualClock
{
public:
    explicit ManualClock(qint64 start = 1700000000000) : m_now(std::make_shared<qint64>(start))
    {
        Clock::setSource([now = m_now] { return *now; });
    }
    ~ManualClock() { Clock::setSource(nullptr); }
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    qint64 now() const { return *m_now; }
    void advance(qint64 milliseconds)
    {
        *m_now += milliseconds;
        ClockTimer::fireDue();
    }

private:
    std::shared_ptr<qint64> m_now;
};
