#pragma once

#include <QObject>
#include <QTimer>

// A timer measured on Clock's time: it fires once Clock::currentTimeMillis() has reached its
// deadline. On the system clock it simply waits. A test that drives a clock source of its
// own moves that clock and then calls fireDue(), which runs the timers due by then.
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

Q_SIGNALS:
    void timeout();

private:
    void wait();
    void onWaited();
    void fire();

    QTimer m_wait;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_deadline = 0;
    quint64 m_generation = 0;
};
