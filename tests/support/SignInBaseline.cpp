/*
 * Each measurement stands only when its work succeeded: a failure gives -1 or an empty list, never
 * a partial figure. The five requests form a chain and so run one after another. The portal's
 * reply gives the device's address and a token, the login reply gives the session id and two
 * further paths, and the server configuration gives the release that the user request carries.
 * curl() hides the process handling and hands back parsed XML with a time, and the road stops at
 * the first reply that lacks what the next step needs.
 */
#include "support/SignInBaseline.h"

#include "platform/XmlElement.h"
#include "support/EventWait.h"
#include "support/FakeDeviceProcess.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

// The limit for one request, not for the whole road.
constexpr int CURL_TIMEOUT_MS = 30000;

// A failed request leaves root null and ms at -1. The two are set separately, so callers test
// both.
struct CurlReply
{
    XmlElement::Ptr root;
    double ms = -1;
};

// One request with the curl program; the reply's root element and curl's transfer time.
CurlReply curl(const QString &url, const QByteArray &body, const QString &caFile)
{
    // The reply, then curl's transfer time on a line of its own.
    QStringList args{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("-w"),
                     QStringLiteral("\n%{time_total}"), QStringLiteral("-H"), QStringLiteral("Accept: application/xml")};
    // Without a file curl keeps its default trust store. Only the portal request passes one.
    if (!caFile.isEmpty())
        args << QStringLiteral("--cacert") << caFile;
    // A body turns the request into a POST, sent byte for byte. The empty Expect header stops curl
    // from asking for a 100 Continue first, a wait that would count in the measured time.
    if (!body.isEmpty())
        args << QStringLiteral("-H") << QStringLiteral("Content-Type: application/xml") << QStringLiteral("-H")
             << QStringLiteral("Expect:") << QStringLiteral("--data-binary") << QString::fromUtf8(body);
    args << url;
    QProcess process;
    process.start(QStringLiteral("curl"), args);
    // curl also exits with 0 when the server answers with an HTTP error status, so this catches
    // transport failures only and callers judge the reply by its content.
    if (!EventWait::until([&] { return process.state() == QProcess::NotRunning; }, CURL_TIMEOUT_MS)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Reached after a timeout and after a failed exit alike. Only in the first case is there
        // still a process to end.
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    const QByteArray out = process.readAllStandardOutput();
    // The time holds no line break, so the last one is the one written by -w, and breaks inside
    // the reply stay with it. A last line of 0.0125 becomes 12.5 ms. Empty output gives -1 here,
    // the number does not parse and ms stays -1.
    const qsizetype split = out.lastIndexOf('\n');
    bool ok = false;
    const double seconds = out.mid(split + 1).trimmed().toDouble(&ok);
    CurlReply reply;
    reply.root = XmlElement::parse(out.left(split));
    reply.ms = ok ? seconds * 1000 : -1;
    return reply;
}

// The leading space lets calls be strung together behind an element name. The value is escaped for
// double quotes, so a&b is written as a&amp;b.
QByteArray xmlAttribute(const char *name, const QString &value)
{
    return QByteArray(" ") + name + "=\"" + value.toHtmlEscaped().toUtf8() + '"';
}

} // namespace

// A failed road has an empty list and sums to 0, so ask ok() before using the figure.
double SignInBaseline::RoundTrips::sum() const
{
    double total = 0;
    for (double t : ms)
        total += t;
    return total;
}

// The order of the calls matters: the key comes first, then the page size, which must be that of
// the file, and then the first read. SQLCipher derives the key only when a page is needed, so the
// SELECT is what brings the cost into the measure, and it is also where a wrong key shows. Without
// the create flag a missing file is an error, not a new empty database.
double SignInBaseline::keyDerivationMs(const QString &file, const QByteArray &key)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK
              && sqlite3_exec(db, "PRAGMA cipher_page_size = 1024", nullptr, nullptr, nullptr) == SQLITE_OK
              && sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed on failure too, since a failed open can still leave a handle; a null one is ignored.
    // The close is part of the measured time.
    sqlite3_close(db);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

SignInBaseline::RoundTrips SignInBaseline::curlRoundTrips(const FakeDeviceProcess &fake)
{
    RoundTrips trips;
    // Drops the times gathered so far, so that ok() is false and nobody sums half a road.
    const auto fail = [&trips](const char *step) {
        trips.ms.clear();
        trips.error = QStringLiteral("curl: no usable reply to the %1 request").arg(QLatin1String(step));
        return trips;
    };
    const CurlReply portal = curl(fake.signInUrl() + QStringLiteral("?method=POST"),
                                  "<session" + xmlAttribute("marvoss", FakeDeviceProcess::DEVICE_NAME)
                                      + xmlAttribute("username", FakeDeviceProcess::USER_NAME)
                                      + xmlAttribute("password", FakeDeviceProcess::PASSWORD) + "/>",
                                  fake.caFile());
    // The token and the device's address are attributes of this child; without it there is nowhere
    // to go on to.
    const XmlElement::Ptr token = portal.root ? portal.root->firstChild(u"session") : nullptr;
    if (portal.ms < 0 || !token)
        return fail("portal");
    trips.ms << portal.ms;

    const QString device = token->attribute(u"url");
    const CurlReply login = curl(device + QStringLiteral("/api/2.0/rest/sessions?method=POST"),
                                 "<session" + xmlAttribute("code", token->attribute(u"auth")) + "/>", {});
    // The session id comes from href, so a reply that parses but has none is no login.
    if (login.ms < 0 || !login.root || login.root->attribute(u"href").isEmpty())
        return fail("token login");
    trips.ms << login.ms;

    // The last path segment is the id: /api/2.0/rest/sessions/sid-4711 gives sid-4711. The text
    // starts with an ampersand, so it can only follow a URL that already has a query.
    const QString session = QStringLiteral("&VARODADIID=") + login.root->attribute(u"href").section(u'/', -1);
    const QString noCache = QString::number(QDateTime::currentMSecsSinceEpoch());
    const CurlReply client = curl(device + QStringLiteral("/api/2.0/rest/server/config/vekta?noCache=") + noCache
                                      + QStringLiteral("&method=GET") + session,
                                  {}, {});
    if (client.ms < 0 || !client.root)
        return fail("client configuration");
    trips.ms << client.ms;

    // This path and the user's come from the login reply and are relative to the device's address.
    const CurlReply server =
        curl(device + login.root->attribute(u"serverConfigURI") + QStringLiteral("?method=GET") + session, {}, {});
    if (server.ms < 0 || !server.root)
        return fail("server configuration");
    trips.ms << server.ms;

    const CurlReply user = curl(device + login.root->attribute(u"userURI") + QStringLiteral("?method=GET&release=")
                                    + server.root->attribute(u"release") + session,
                                {}, {});
    // The element's name is checked as well, so that some other XML document does not pass for the
    // user.
    if (user.ms < 0 || !user.root || !user.root->hasName(u"user"))
        return fail("user");
    trips.ms << user.ms;
    return trips;
}
