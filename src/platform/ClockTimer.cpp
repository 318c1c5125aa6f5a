#include "platform/ClockTimer.h"

#include "platform/Clock.h"

#include <QList>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {
QList<ClockTimer *> &activeTimers()
{
    static QList<ClockTimer *> timers;
    return timers;
}

quint64 nextSequence()
{
    static quint64 sequence = 0;
    return ++sequence;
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
    schedule(Clock::currentTimeMillis() + m_interval);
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

void ClockTimer::schedule(qint64 deadline)
{
    m_deadline = deadline;
    m_sequence = nextSequence();
    if (!m_active) {
        m_active = true;
        activeTimers().append(this);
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
    // Set before the signal, so that a handler that stops or restarts the timer has the last word.
    if (m_singleShot) {
        stop();
    } else {
        // The next period; past the present one when the event loop woke the timer late.
        const qint64 period = qMax(1, m_interval);
        const qint64 now = Clock::currentTimeMillis();
        qint64 next = m_deadline + period;
        if (next <= now)
            next += (now - next) / period * period + period;
        schedule(next);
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
        quint64 sequence;
    };
    QList<Due> due;
    for (ClockTimer *timer : std::as_const(activeTimers())) {
        if (timer->m_deadline <= now)
            due.append({timer, timer->m_deadline, timer->m_sequence});
    }
    std::sort(due.begin(), due.end(), [](const Due &a, const Due &b) {
        return std::tie(a.deadline, a.sequence) < std::tie(b.deadline, b.sequence);
    });
    for (const Due &d : std::as_const(due)) {
        // Skipped when an earlier handler stopped, restarted or deleted it.
        if (d.timer && d.timer->m_active && d.timer->m_sequence == d.sequence)
            d.timer->fire();
    }
}

std::optional<qint64> ClockTimer::nextDeadline()
{
    std::optional<qint64> earliest;
    for (const ClockTimer *timer : std::as_const(activeTimers())) {
        if (!earliest || timer->m_deadline < *earliest)
            earliest = timer->m_deadline;
    }
    return earliest;
}
