#pragma once

#include "fakes/FakeAdminRoutes.h"
#include "fakes/FakeDevice.h"
#include "fakes/FakePortal.h"
#include "support/TestCertificateAuthority.h"

#include <QString>

#include <memory>

// The demo: a fake device with the demo library (two media sources, albums of two owners) and
// its HTTPS portal, with a CA made at start, on 127.0.0.1. The orvelle-fake-device program
// and the screenshot driver both run it.
//
//     FakeDemoServers demo;
//     if (!demo.start(options)) ... demo.errorString()
//     // the client: ORVELLE_CA_FILE=demo.caFile(), signs in at demo.signInUrl()
class FakeDemoServers
{
public:
    struct Options
    {
        quint16 devicePort = 0;
        quint16 portalPort = 0;
        QString deviceName = QStringLiteral("demobox");
        QString userName = QStringLiteral("demo");
        QString password = QStringLiteral("demo");
    };
    // The owner of the demo's second group of albums.
    static inline const QString SECOND_OWNER = QStringLiteral("alex");

    FakeDemoServers();
    ~FakeDemoServers();

    bool start(const Options &options);
    QString errorString() const { return m_error; }

    FakeDevice &device() { return m_device; }
    FakePortal &portal() { return m_portal; }
    const Options &options() const { return m_options; }
    QString caFile() const { return m_ca.caFile(); }
    QString signInUrl() const { return m_portal.signInUrl(); }

    // Writes the account store `file` (created when missing, with the client's pass phrase)
    // holding the demo account, so that the client starts with a silent sign-in.
    bool writeAccountStore(const QString &file);

private:
    Options m_options;
    FakeDevice m_device;
    std::unique_ptr<FakeAdminRoutes> m_adminRoutes;
    TestCertificateAuthority m_ca;
    FakePortal m_portal;
    QString m_error;
};
