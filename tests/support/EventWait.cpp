#include "support/EventWait.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace {
constexpr int LOOK_AGAIN_MS = 50;
}

bool EventWait::until(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The dispatcher announces each turn of the loop: when it is about to sleep (what arrived
    // has been handled) and when it has woken up.
    const auto look = [&] {
        if (condition())
            loop.quit();
    };
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, look);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &loop, look);
    // A condition that another thread changes without an event to this one is still seen,
    // late; an event of this thread ends the wait at once, whatever this interval.
    QTimer lookAgain;
    QObject::connect(&lookAgain, &QTimer::timeout, &loop, look);
    lookAgain.start(LOOK_AGAIN_MS);
    deadline.start(timeoutMs);
    loop.exec();
    return condition();
}
