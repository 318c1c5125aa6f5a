#pragma once

#include "fakes/FakeHttpServer.h"
#include "fakes/FakeLibrary.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

// A fake storage device on loopback: the REST service under "/api/2.0/rest/" with sessions,
// configurations, accounts and the demo library's browsing and media routes. Every request
// except the token login must carry a live session id ("VARODADIID"), else the reply holds
// error 401; a "release" that differs from the device's gives error 15.
//
// The route table is data: other features add their routes with addRoute() (later routes win)
// and make requests misbehave with server().script().
class FakeDevice : public QObject
{
    Q_OBJECT

public:
    struct Account
    {
        QString userName;
        QString password;
        QString displayName;
        bool isAdmin = false;
        bool isFamilyMember = true;
    };
    enum class Access { Session, Open };

    static inline const QString API = QStringLiteral("/api/2.0/rest");

    explicit FakeDevice(QObject *parent = nullptr);

    bool start(quint16 port = 0);
    FakeHttpServer &server() { return m_server; }
    QString baseUrl() const { return m_server.baseUrl(); }
    FakeLibrary &library() { return m_library; }
    // Replaces the demo library (built for the first account's name by default).
    void setLibrary(FakeLibrary library) { m_library = std::move(library); }

    void addAccount(const Account &account);
    const Account *account(const QString &userName) const;
    // A one-time code for the token login, as the portal hands it out.
    QString issueToken(const QString &userName);

    // The session ids handed out, newest last; logout and expiry end them.
    QString lastSessionId() const { return m_lastSessionId; }
    bool hasSession(const QString &sessionId) const { return m_sessions.contains(sessionId); }
    int sessionCount() const { return int(m_sessions.size()); }
    void expireSessions() { m_sessions.clear(); }
    // Opens a session without the portal (tests that start signed in).
    QString openSession(const QString &userName);

    QString release() const { return m_release; }
    void setRelease(const QString &release) { m_release = release; }

    void addRoute(const QByteArray &method, const QString &pathPattern, FakeHttpServer::Handler handler,
                  Access access = Access::Session);
    // The user of the request's session; empty when it carries none that is live.
    QString sessionUser(const FakeHttpRequest &request) const;

    // Replies
    static QByteArray toBytes(const XmlElement::Ptr &element);
    static FakeHttpResponse reply(const XmlElement::Ptr &element);
    static FakeHttpResponse errorReply(int code, const QString &message, const QString &rootName = QStringLiteral("response"));

    XmlElement::Ptr userElement(const Account &account) const;

private:
    void installSessionRoutes();
    void installAccountRoutes();
    void installServerRoutes();
    void installLibraryRoutes();
    std::optional<FakeHttpResponse> checkAccess(const FakeHttpRequest &request) const;
    FakeHttpResponse libraryRoute(const FakeHttpRequest &request);

    FakeHttpServer m_server;
    FakeLibrary m_library;
    QList<Account> m_accounts;
    QHash<QString, QString> m_tokens;   // code -> user name
    QHash<QString, QString> m_sessions; // session id -> user name
    QString m_lastSessionId;
    QString m_release = QStringLiteral("3.2.7");
    bool m_libraryBuilt = false;
};
