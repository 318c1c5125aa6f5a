#pragma once

#include <QEventLoop>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>

// Waits in a real event loop, as the program's own loop runs. Each ends when what it waits for
// happens; only pause() runs the loop for a set time, where the time itself is what is wanted.
namespace BenchWait {

constexpr int DEFAULT_TIMEOUT_MS = 60000;

// Until `condition` holds, looked at whenever one of the watched signals is raised (and, with
// a poll interval, that often for what raises none). Nothing else is done per turn of the
// loop, so a benchmark that counts its thread's CPU time counts no waiting of its own.
//
//     SignalWait shown([&] { return ended == count; });
//     shown.on(handle, &ImageLoadHandle::completed);
//     shown.wait();
class SignalWait
{
public:
    explicit SignalWait(std::function<bool()> condition, int pollMs = 0)
        : m_condition(std::move(condition)), m_pollMs(pollMs)
    {
    }
    ~SignalWait();
    SignalWait(const SignalWait &) = delete;
    SignalWait &operator=(const SignalWait &) = delete;

    template<class Sender, class Signal>
    SignalWait &on(Sender *sender, Signal signal)
    {
        m_connections.append(QObject::connect(sender, signal, &m_loop, [this] { check(); }));
        return *this;
    }
    // For a signal that is not a Qt one: call it where the condition may have become true.
    void check();
    // False when the time ran out first.
    bool wait(int timeoutMs = DEFAULT_TIMEOUT_MS);

private:
    std::function<bool()> m_condition;
    int m_pollMs;
    QEventLoop m_loop;
    QList<QMetaObject::Connection> m_connections;
};

// Until `signal` of `sender` is raised; false when the time ran out first.
template<class Sender, class Signal>
bool forSignal(Sender *sender, Signal signal, int timeoutMs = DEFAULT_TIMEOUT_MS)
{
    bool came = false;
    SignalWait wait([&] { return came; });
    const auto connection = QObject::connect(sender, signal, [&] {
        came = true;
        wait.check();
    });
    wait.wait(timeoutMs);
    QObject::disconnect(connection);
    return came;
}

// Runs the event loop for `ms`: what arrives meanwhile is handled.
void pause(int ms);

} // namespace BenchWait
