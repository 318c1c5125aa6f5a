#include "platform/ClockTimer.h"

#include "platform/Clock.h"

#include <QList>
#include <QPointer>

#include <algorithm>
#include <limits>

namespace {
QList<ClockTimer *> &activeTimers()
{
    static QList<ClockTimer *> timers;
    return timers;
}
} // namespace

ClockTimer::ClockTimer(QObject *parent) : QObject(parent)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &ClockTimer::onWaited);
}

ClockTimer::~ClockTimer()
{
    activeTimers().removeAll(this);
}

void ClockTimer::setInterval(int milliseconds)
{
    m_interval = qMax(0, milliseconds);
}

void ClockTimer::start()
{
    m_deadline = Clock::currentTimeMillis() + m_interval;
    ++m_generation;
    if (!m_active) {
        m_active = true;
        activeTimers().append(this);
    }
    wait();
}

void ClockTimer::stop()
{
    m_wait.stop();
    if (m_active) {
        m_active = false;
        activeTimers().removeAll(this);
    }
}

void ClockTimer::wait()
{
    const qint64 remaining = m_deadline - Clock::currentTimeMillis();
    m_wait.start(int(qBound(qint64(0), remaining, qint64(std::numeric_limits<int>::max()))));
}

void ClockTimer::onWaited()
{
    if (!m_active)
        return;
    // The system timer and the clock may disagree (a test clock stands still): the clock decides.
    if (Clock::currentTimeMillis() < m_deadline) {
        wait();
        return;
    }
    fire();
}

void ClockTimer::fire()
{
    if (m_singleShot) {
        stop();
    } else {
        m_deadline += qMax(1, m_interval);
        ++m_generation;
        wait();
    }
    Q_EMIT timeout();
}

void ClockTimer::fireDue()
{
    const qint64 now = Clock::currentTimeMillis();
    struct Due
    {
        QPointer<ClockTimer> timer;
        qint64 deadline;
        quint64 generation;
    };
    QList<Due> due;
    for (ClockTimer *timer : std::as_const(activeTimers())) {
        if (timer->m_deadline <= now)
            due.append({timer, timer->m_deadline, timer->m_generation});
    }
    std::stable_sort(due.begin(), due.end(), [](const Due &a, const Due &b) { return a.deadline < b.deadline; });
    for (const Due &d : std::as_const(due)) {
        // Skipped when an earlier handler stopped or restarted it.
        if (d.timer && d.timer->m_active && d.timer->m_generation == d.generation)
            d.timer->fire();
    }
}
