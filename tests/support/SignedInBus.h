#pragma once

#include "support/FakeServerFixture.h"

#include <QString>
#include <QStringList>

#include <memory>

class ApplicationFacade;
class FakeHttpServer;
class RecordingMediator;
class UserVO;

// The fake device with the client signed in, the shell on the bus and a recorder of the
// notifications a test listens for: the set-up most tests of the core share.
//
//     SignedInBus m_bus;
//     void init() { QVERIFY(m_bus.start({Constants::FATAL_SYSTEM_ERROR})); }
//     void cleanup() { m_bus.stop(); }
class SignedInBus
{
public:
    static inline const QString KEY = QStringLiteral("orvelle");

    enum class Level {
        Session, // the session's start parameters, as a token login leaves them
        User,    // also the device's user in the shell and the device's release held
    };

    SignedInBus();
    ~SignedInBus();

    // Adds to what the bus holds already (FakeServerFixture::resetClientState() gives a fresh
    // client); false when the device cannot start (the reason is logged).
    bool start(const QStringList &heard = {}, Level level = Level::Session);
    // True once no request of the client is open any more (within 10 s).
    bool settle();
    // Drops the recorder and the device, waits for what is still open to end, and goes back
    // to a fresh client. False when a request was still open after 10 s.
    bool stop();

    ApplicationFacade *facade() const;
    bool started() const { return m_servers != nullptr; }
    FakeServerFixture &servers() const { return *m_servers; }
    FakeDevice &device() const { return m_servers->device(); }
    FakeHttpServer &server() const;
    // What was heard of the names given to start(); null when none was given.
    const std::shared_ptr<RecordingMediator> &recorder() const { return m_heard; }
    // The shell's user with Level::User; null otherwise.
    const std::shared_ptr<UserVO> &user() const { return m_user; }
    const QString &sessionId() const { return m_sessionId; }

private:
    std::unique_ptr<FakeServerFixture> m_servers;
    std::shared_ptr<RecordingMediator> m_heard;
    std::shared_ptr<UserVO> m_user;
    QString m_sessionId;
};
