#pragma once

#include "fakes/FakeHttpServer.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class FakeDevice;

// A fake sign-in portal over HTTPS on loopback. It answers POST "/rest/1.0/sessions/marvoss"
// with code "0" and a token for the named device, "1" for unknown credentials and "2" for a
// device marked offline.
class FakePortal : public QObject
{
    Q_OBJECT

public:
    static inline const QString SIGN_IN_PATH = QStringLiteral("/rest/1.0/sessions/marvoss");

    explicit FakePortal(QObject *parent = nullptr);

    bool start(const QList<QSslCertificate> &chain, const QSslKey &key, quint16 port = 0);
    // Plain HTTP, for tests that are not about TLS.
    bool startPlain(quint16 port = 0);
    FakeHttpServer &server() { return m_server; }
    // What a user types as the portal: "127.0.0.1:<port>".
    QString host() const;
    // The whole sign-in URL.
    QString signInUrl() const { return m_server.baseUrl() + SIGN_IN_PATH; }

    void addDevice(const QString &name, FakeDevice *device);
    void setDeviceOffline(const QString &name, bool offline);
    // The device base URL the portal hands out (by default the device's own).
    void setDeviceUrl(const QString &name, const QString &url) { m_urls.insert(name, url); }

private:
    FakeHttpResponse signIn(const FakeHttpRequest &request);

    FakeHttpServer m_server;
    QHash<QString, QPointer<FakeDevice>> m_devices;
    QHash<QString, QString> m_urls;
    QSet<QString> m_offline;
};
