#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The fake device and portal as a process of their own (the orvelle-fake-device program), so
// that what a benchmark times shares no thread with the fake that answers it.
//
//     FakeDeviceProcess fake;
//     if (!fake.start(&error)) ...
//     fake.portalHost();   // "127.0.0.1:<port>", HTTPS with fake.caFile() as its CA
class FakeDeviceProcess
{
public:
    static inline const QString DEVICE_NAME = QStringLiteral("demobox");
    static inline const QString USER_NAME = QStringLiteral("demo");
    static inline const QString PASSWORD = QStringLiteral("s3cret-Pa55");

    FakeDeviceProcess();
    ~FakeDeviceProcess();

    // Starts the program and waits until it has printed where it listens.
    bool start(QString *error);

    QString deviceUrl() const { return m_deviceUrl; }
    QString portalHost() const { return m_portalHost; }
    // The portal's sign-in URL, as the client stores it with an account.
    QString signInUrl() const;
    // The CA of the portal's certificate, for ORVELLE_CA_FILE and curl --cacert.
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }

    // The program next to the tests: <build>/tests/orvelle-fake-device.
    static QString programPath();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_deviceUrl;
    QString m_portalHost;
};
