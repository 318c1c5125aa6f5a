#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class FakeDevice;
class UserVO;

// A fake server on a thread of its own, so that what a benchmark times shares no thread with
// what answers it. The fakes' sockets send without Nagle's delay (TCP_NODELAY, set by
// FakeHttpServer on every connection), as a real device's answers arrive.
//
// Whatever the work run on the thread makes lives there; the teardown given to it runs there
// too, when the thread stops: at stop() or in the destructor, so that a benchmark that gives
// up half-way still ends its thread.
class ServerThread
{
public:
    ServerThread();
    virtual ~ServerThread();
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    // Runs `work` on the thread and returns when it is done.
    void onThread(const std::function<void()> &work);
    // What stop() runs on the thread before it ends.
    void setTeardown(std::function<void()> teardown) { m_teardown = std::move(teardown); }
    void stop();

private:
    QThread m_thread;
    QObject m_context; // lives on the thread
    std::function<void()> m_teardown;
};

// The fake device on its own thread, with one account and a session of it open.
//
//     DeviceThread device([](FakeDevice &d) { d.library().addPhotoFolder(...); });
//     device.signInClient();   // the client's shell now holds the device's session
class DeviceThread : public ServerThread
{
public:
    static inline const QString USER = QStringLiteral("demo");
    static inline const QString PASSWORD = QStringLiteral("bench");

    // `prepare` runs on the thread before the device listens.
    explicit DeviceThread(const std::function<void(FakeDevice &)> &prepare = {});
    ~DeviceThread() override;

    // To be used on the thread only (inside onThread).
    FakeDevice &device() { return *m_device; }
    QString baseUrl() const { return m_baseUrl; }
    QString session() const { return m_session; }
    QString release() const { return m_release; }

    // The client signed in to the device: the shell's start parameters and session record.
    void signInClient() const;
    // A new record of the device's user as the device lists it (with its media sources).
    std::shared_ptr<UserVO> user();

private:
    FakeDevice *m_device = nullptr;
    QString m_baseUrl;
    QString m_session;
    QString m_release;
};
