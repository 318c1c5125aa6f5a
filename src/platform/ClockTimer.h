#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

// A timer measured on Clock's time: it fires once Clock::currentTimeMillis() has reached its
// deadline. On the system clock it simply waits, and a repeating timer that the event loop
// kept waiting drops the periods it missed, as QTimer does. A clock that a test moves by hand
// sets its time to each nextDeadline() in turn and calls fireDue() there, so that every
// period passed fires and each handler reads the time at which it fired.
//
// User-interface thread only.
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit ClockTimer(QObject *parent = nullptr);
    ~ClockTimer() override;

    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool isSingleShot() const { return m_singleShot; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }

    // (Re)starts: the deadline becomes now + interval.
    void start();
    void stop();
    bool isActive() const { return m_active; }
    // In Clock's milliseconds; meaningful while active.
    qint64 deadline() const { return m_deadline; }

    // Fires, once each and earliest deadline first, every active timer whose deadline has
    // been reached by Clock's time now. A timer that a handler restarts waits for its new
    // deadline, even when that is due already.
    static void fireDue();
    // The earliest deadline of the active timers; none while no timer runs.
    static std::optional<qint64> nextDeadline();

Q_SIGNALS:
    void timeout();

private:
    void schedule(qint64 deadline);
    void wait();
    void onWaited();
    void fire();

    QTimer m_wait;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_deadline = 0;
    // Of the last (re)scheduling, from one count for all timers: equal deadlines fire in the
    // order they were set, and fireDue() knows a timer a handler has restarted.
    quint64 m_sequence = 0;
};
