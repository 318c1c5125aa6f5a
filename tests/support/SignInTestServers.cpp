/*
 * Plays both ends of the sign-in: the portal checks the password and hands out a token with the
 * device's address, and the device turns that token into a session. The two keep no common list of
 * tokens. The user name travels inside the token, so tokenFor() and answerTokenLogin() must agree
 * on its form. The constructor sets up routes and logging, while start() opens the ports and must
 * run before the portal's address is used. ORVELLE_CA_FILE is changed for the whole process until
 * the destructor puts it back.
 */
#include "support/SignInTestServers.h"

#include "platform/XmlElement.h"

#include <QUrl>

namespace {

// The line break keeps the two parts apart: without it, ab with c and a with bc would share one
// key. The same user name on two devices makes two accounts.
QString accountKey(const QString &marvoss, const QString &username)
{
    return marvoss + u'\n' + username;
}

// The answers are put together as text, so each value from a request passes through here before it
// stands between double quotes.
QByteArray escapeAttribute(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

SignInTestServers::SignInTestServers()
{
    // Whatever the path, a request to the portal is logged as portal.
    QObject::connect(&portal, &FakeHttpServer::requestReceived, [this](const FakeHttpRequest &) {
        m_road << QStringLiteral("portal");
    });
    // Only the user path is matched by its start, because the name follows it. An unexpected
    // request shows up in the log under its own path.
    QObject::connect(&device, &FakeHttpServer::requestReceived, [this](const FakeHttpRequest &r) {
        const QString path = QString::fromUtf8(r.path);
        if (path == u"/api/2.0/rest/sessions")
            m_road << QStringLiteral("tokenLogin");
        else if (path == u"/api/2.0/rest/server/config/vekta")
            m_road << QStringLiteral("clientConfig");
        else if (path == u"/api/2.0/rest/server/config/server")
            m_road << QStringLiteral("serverConfig");
        else if (path.startsWith(u"/api/2.0/rest/accounts/users/"))
            m_road << QStringLiteral("user");
        else
            m_road << path;
    });

    // The lambdas look at the accounts when a request arrives, so accounts added after start()
    // count as well.
    portal.addRoute("POST", "/rest/1.0/sessions/marvoss", [this](const FakeHttpRequest &r) { return answerPortal(r); });
    device.addRoute("POST", "/api/2.0/rest/sessions", [this](const FakeHttpRequest &r) { return answerTokenLogin(r); });
    device.addRoute("GET", "/api/2.0/rest/server/config/vekta", [](const FakeHttpRequest &) {
        return FakeHttpResponse::xml("<clientConfig pollingInterval=\"60\"><modules/><services/><features/></clientConfig>");
    });
    device.addRoute("GET", "/api/2.0/rest/server/config/server", [](const FakeHttpRequest &) {
        return FakeHttpResponse::xml("<serverConfig release=\"" + RELEASE.toUtf8() + "\" version=\"2.0\"/>");
    });
    // The name is decoded from the path and then escaped for XML: a%26b becomes a&b and is written
    // as a&amp;b. Any name gets a user, known or not, since accounts are checked only at the
    // portal.
    device.addRoute("GET", "/api/2.0/rest/accounts/users/([^/]+)", [](const FakeHttpRequest &r) {
        const QByteArray name = escapeAttribute(QUrl::fromPercentEncoding(r.captures.value(0).toUtf8()));
        return FakeHttpResponse::xml("<user username=\"" + name + "\" href=\"/api/2.0/rest/accounts/users/" + name
                                     + "\" displayName=\"" + name + "\" albumsURI=\"/api/2.0/rest/albums\">"
                                       "<preferences><preference name=\"locale\" type=\"string\" value=\"en_US\"/>"
                                       "</preferences></user>");
    });
}

// A variable that was not set before is removed again, which is not the same as setting it to an
// empty value.
SignInTestServers::~SignInTestServers()
{
    if (m_hadCaFile)
        qputenv("ORVELLE_CA_FILE", m_previousCaFile);
    else
        qunsetenv("ORVELLE_CA_FILE");
}

bool SignInTestServers::start(QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The CA comes first because the portal needs its chain and key to listen.
    if (!ca.create())
        return fail(ca.errorString());
    if (!portal.listenTls(ca.serverChain(), ca.serverKey()))
        return fail(QStringLiteral("portal does not listen"));
    if (!device.listen())
        return fail(QStringLiteral("device does not listen"));
    // The old value has to be read before the next call overwrites it.
    m_hadCaFile = qEnvironmentVariableIsSet("ORVELLE_CA_FILE");
    m_previousCaFile = qgetenv("ORVELLE_CA_FILE");
    qputenv("ORVELLE_CA_FILE", ca.caFile().toLocal8Bit());
    return true;
}

// Adding the same device and user again replaces the password.
void SignInTestServers::addAccount(const QString &marvoss, const QString &username, const QString &password)
{
    m_passwords.insert(accountKey(marvoss, username), password);
}

// The accounts of the device stay, so they work again once it is back online.
void SignInTestServers::setDeviceOffline(const QString &marvoss, bool offline)
{
    if (offline)
        m_offline.insert(marvoss);
    else
        m_offline.remove(marvoss);
}

// The port is known only once the portal listens, so call this after start(). The address is one
// the server certificate is made out for.
QString SignInTestServers::portalHost() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(portal.port());
}

QString SignInTestServers::portalURL() const
{
    return QStringLiteral("https://") + portalHost() + QStringLiteral("/rest/1.0/sessions/marvoss");
}

// Accounts and offline devices are kept.
void SignInTestServers::clearLogs()
{
    portal.clearLog();
    device.clearLog();
    m_road.clear();
}

// Code 0 comes with a session. Code 1 stands alike for an unreadable body, an unknown account and
// a wrong password. The offline check comes before the password check, so an offline device
// answers 2 even when the password is wrong.
FakeHttpResponse SignInTestServers::answerPortal(const FakeHttpRequest &request)
{
    const XmlElement::Ptr session = XmlElement::parse(request.body);
    if (!session)
        return FakeHttpResponse::xml("<sessions code=\"1\"/>");
    const QString marvoss = session->attribute(u"marvoss");
    const QString username = session->attribute(u"username");
    const QString password = session->attribute(u"password");
    if (m_offline.contains(marvoss))
        return FakeHttpResponse::xml("<sessions code=\"2\"/>");
    const auto known = m_passwords.constFind(accountKey(marvoss, username));
    if (known == m_passwords.constEnd() || *known != password)
        return FakeHttpResponse::xml("<sessions code=\"1\"/>");
    // The device's address is read for each answer, when its port is known.
    return FakeHttpResponse::xml("<sessions code=\"0\"><session marvoss=\"" + escapeAttribute(marvoss)
                                 + "\" username=\"" + escapeAttribute(username) + "\" auth=\""
                                 + escapeAttribute(tokenFor(username)) + "\" url=\"" + device.baseUrl().toUtf8()
                                 + "\"/></sessions>");
}

// The name is what follows the six characters of the prefix: token-ann leads to the user path
// ending in ann. A refusal is also a session element, but with an error child and no href, so a
// client has to look inside it.
FakeHttpResponse SignInTestServers::answerTokenLogin(const FakeHttpRequest &request)
{
    const XmlElement::Ptr session = XmlElement::parse(request.body);
    const QString code = session ? session->attribute(u"code") : QString();
    if (!code.startsWith(u"token-"))
        return FakeHttpResponse::xml("<session><error code=\"13\" msg=\"Invalid token\"/></session>");
    const QByteArray user = escapeAttribute(code.mid(6));
    return FakeHttpResponse::xml("<session href=\"/api/2.0/rest/sessions/" + SESSION_ID.toUtf8()
                                 + "\" userURI=\"/api/2.0/rest/accounts/users/" + user
                                 + "\" serverConfigURI=\"/api/2.0/rest/server/config/server\""
                                   " supportURL=\"http://support.example/help\" locale=\"en_US\"/>");
}
