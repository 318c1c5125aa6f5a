/*
 * Feeds Clock from a number the test controls and fires the due ClockTimers as that number is
 * moved on.
 */
#include "support/ManualClock.h"

#include "platform/Clock.h"
#include "platform/ClockTimer.h"

ManualClock::ManualClock(qint64 start) : m_now(std::make_shared<qint64>(start))
{
    // The source shares ownership of the value, so it reads each change that advance() makes.
    Clock::setSource([now = m_now] { return *now; });
}

ManualClock::~ManualClock()
{
    Clock::setSource(nullptr);
}

void ManualClock::advance(qint64 milliseconds)
{
    // A negative amount counts as zero, which still fires what is already due.
    const qint64 target = *m_now + qMax<qint64>(0, milliseconds);
    for (;;) {
        ClockTimer::fireDue();
        const std::optional<qint64> next = ClockTimer::nextDeadline();
        if (!next)
            break;
        // With the time at 100 and a deadline still at 100, the step goes to 101, so the loop
        // always moves towards the target and ends.
        const qint64 step = qMax(*next, *m_now + 1);
        if (step > target)
            break;
        *m_now = step;
    }
    *m_now = target;
}
