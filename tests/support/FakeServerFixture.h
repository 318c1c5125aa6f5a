#pragma once

#include "fakes/FakeDevice.h"
#include "fakes/FakePortal.h"
#include "support/TestCertificateAuthority.h"

#include <QString>

#include <memory>

// A fake device (plain HTTP) and a fake portal (HTTPS with a CA made for the test) on
// loopback, with one account, and the client state that requests read: the shell's start
// parameters and session record, the server release.
//
//     FakeServerFixture f;
//     QVERIFY2(f.start(), qPrintable(f.errorString()));
//     f.signIn();   // the shell now holds a session of the device
class FakeServerFixture
{
public:
    static inline const QString DEVICE_NAME = QStringLiteral("demobox");
    static inline const QString USER_NAME = QStringLiteral("demo");
    static inline const QString PASSWORD = QStringLiteral("s3cret-Pa55");

    FakeServerFixture();
    ~FakeServerFixture();

    // Starts the device and, with `portal`, the HTTPS portal; ORVELLE_CA_FILE is pointed at
    // the test CA unless `trustPortal` is false.
    bool start(bool portal = true, bool trustPortal = true);
    QString errorString() const { return m_error; }

    FakeDevice &device() { return *m_device; }
    FakePortal &portal() { return *m_portal; }
    TestCertificateAuthority &ca() { return *m_ca; }

    // Opens a device session and gives the shell its start parameters and session record,
    // as a token login would. Returns the session id.
    QString signIn();
    // Forgets the client's session (start parameters and session record).
    void clearClientSession();

    // A fake device alone, started, with the client signed in to it; null when it cannot
    // start (the reason in *error).
    static std::unique_ptr<FakeServerFixture> signedInDevice(QString *error = nullptr);

    // Back to a fresh client: no shell instance, no bus, no release, default time-out, the
    // server stub as the server API, no extra CA file.
    static void resetClientState();

private:
    std::unique_ptr<FakeDevice> m_device;
    std::unique_ptr<FakePortal> m_portal;
    std::unique_ptr<TestCertificateAuthority> m_ca;
    QString m_error;
};
