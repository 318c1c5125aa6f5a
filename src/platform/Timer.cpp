#include "platform/Timer.h"

#include "platform/ManualClock.h"

Timer::Timer(int intervalMs, QObject *parent) : QObject(parent), m_interval(qMax(0, intervalMs))
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_singleShot)
            m_timer.stop();
        Q_EMIT timeout();
    });
}

Timer::~Timer()
{
    if (m_manual)
        ManualClock::unschedule(this);
}

void Timer::setInterval(int ms)
{
    m_interval = qMax(0, ms);
}

void Timer::start()
{
    stop();
    if (ManualClock::isInstalled()) {
        m_manual = true;
        ManualClock::schedule(this, ManualClock::now() + m_interval);
        return;
    }
    m_timer.start(m_interval);
}

void Timer::stop()
{
    m_timer.stop();
    if (m_manual) {
        m_manual = false;
        ManualClock::unschedule(this);
    }
}

bool Timer::isActive() const
{
    return m_manual || m_timer.isActive();
}

void Timer::fireManually()
{
    // The clock has taken this timer off its list; a repeating one goes back on it first, so
    // that a handler that stops or restarts it has the last word.
    if (m_singleShot)
        m_manual = false;
    else
        ManualClock::schedule(this, ManualClock::now() + qMax(1, m_interval));
    Q_EMIT timeout();
}
