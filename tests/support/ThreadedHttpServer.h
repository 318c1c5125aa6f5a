#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <thread>

// An HTTP server on a thread of its own, for a test that keeps its own thread busy (handling
// no event) to see what goes out meanwhile: it takes one connection and answers `answers`
// requests on it, each with the body "ok", then closes it.
class ThreadedHttpServer
{
public:
    explicit ThreadedHttpServer(int answers);
    // Waits for the thread; a server that got nothing gives up after its wait of 10 s.
    ~ThreadedHttpServer();
    ThreadedHttpServer(const ThreadedHttpServer &) = delete;
    ThreadedHttpServer &operator=(const ThreadedHttpServer &) = delete;

    // 0 when it could not listen.
    quint16 port() const { return m_port; }
    QByteArray baseUrl() const;
    // Requests read so far, and answers written.
    int seen() const { return m_seen; }
    int answered() const { return m_answered; }

private:
    std::atomic<int> m_seen = 0;
    std::atomic<int> m_answered = 0;
    quint16 m_port = 0;
    std::thread m_thread;
};
