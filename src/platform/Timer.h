#pragma once

#include <QObject>
#include <QTimer>

// A repeating or one-shot timer of the UI thread. While a ManualClock is installed, a timer
// started from then on fires only when that clock is advanced, so that timer rules are tested
// without waiting.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(int intervalMs = 0, QObject *parent = nullptr);
    ~Timer() override;

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

    // (Re)starts: the first timeout comes one interval from now.
    void start();
    void stop();
    bool isActive() const;

Q_SIGNALS:
    void timeout();

private:
    friend class ManualClock;
    // Called by the manual clock at the deadline.
    void fireManually();

    QTimer m_timer;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_manual = false; // the running timer follows the manual clock
};
