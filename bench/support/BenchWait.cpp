/*
 * Blocks the caller in a nested event loop until a condition holds or a deadline passes.
 */
#include "support/BenchWait.h"

#include <QTimer>

namespace BenchWait {

SignalWait::~SignalWait()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
}

void SignalWait::check()
{
    if (m_condition())
        m_loop.quit();
}

bool SignalWait::wait(int timeoutMs)
{
    // Tested before the loop starts: if the awaited signal has already been raised, nothing might
    // end the loop before the deadline.
    if (m_condition())
        return true;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    QTimer poll;
    if (m_pollMs > 0) {
        QObject::connect(&poll, &QTimer::timeout, &m_loop, [this] { check(); });
        poll.start(m_pollMs);
    }
    m_loop.exec();
    // Asks the condition again, as the deadline quits the same loop.
    return m_condition();
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace BenchWait
