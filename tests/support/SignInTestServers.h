#pragma once

#include "fakes/FakeHttpServer.h"
#include "support/TestCertificateAuthority.h"

#include <QHash>
#include <QSet>
#include <QString>

// A portal (HTTPS, certificate of a test CA trusted only through ORVELLE_CA_FILE) and a
// device (HTTP) that know a few accounts and answer the sign-in road: the portal's token,
// the device's token login, the client and server configuration and the user.
class SignInTestServers
{
public:
    static inline const QString SESSION_ID = QStringLiteral("sid-4711");
    static inline const QString RELEASE = QStringLiteral("3.2.1");

    SignInTestServers();
    ~SignInTestServers();

    // Makes the CA, starts both servers and points ORVELLE_CA_FILE at the CA.
    bool start(QString *error = nullptr);

    // An account the portal accepts for that device.
    void addAccount(const QString &marvoss, const QString &username, const QString &password);
    // The portal answers code "2" for this device.
    void setDeviceOffline(const QString &marvoss, bool offline = true);

    // The complete portal sign-in URL and its host part ("127.0.0.1:<port>").
    QString portalURL() const;
    QString portalHost() const;
    QString deviceURL() const { return device.baseUrl(); }
    // The token the portal handed out for that user.
    static QString tokenFor(const QString &username) { return QStringLiteral("token-") + username; }

    // The requests of both servers in arrival order, as "portal", "tokenLogin", "clientConfig",
    // "serverConfig", "user" or the path of anything else.
    QStringList roadLog() const { return m_road; }
    void clearLogs();

    TestCertificateAuthority ca;
    FakeHttpServer portal;
    FakeHttpServer device;

private:
    FakeHttpResponse answerPortal(const FakeHttpRequest &request);
    FakeHttpResponse answerTokenLogin(const FakeHttpRequest &request);

    QHash<QString, QString> m_passwords; // "device\nuser" -> password
    QSet<QString> m_offline;
    QStringList m_road;
    QByteArray m_previousCaFile;
    bool m_hadCaFile = false;
};
