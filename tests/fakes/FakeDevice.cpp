#include "fakes/FakeDevice.h"

#include "fakes/FakeBrowsingRoutes.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// Two hex digits come from each byte, so 16 bytes give a 32-character login code and 12 bytes a
// 24-character session id. Hex digits need no escaping in a URL, which is why sessionUser() can
// look up the raw query value.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, '\0');
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// Finishes the decoding that routedPath() leaves half done: captures arrive with "%2F" and "%25"
// still escaped, so that a slash inside a name cannot split the path. A user "a/b" is requested as
// "a%2Fb", matches "[^/]+" as one segment, and becomes "a/b" here.
QString decodeSegment(const QString &segment)
{
    return QUrl::fromPercentEncoding(segment.toLatin1());
}

// Gives a null pointer when the body cannot be parsed, so handlers test the result before they
// read attributes from it.
XmlElement::Ptr parseBody(const FakeHttpRequest &request)
{
    return XmlElement::parse(request.body);
}

XmlElement::Ptr make(QStringView name, std::initializer_list<std::pair<QStringView, QString>> attributes)
{
    XmlElement::Ptr e = XmlElement::create(name);
    for (const auto &[k, v] : attributes)
        e->setAttribute(k, v);
    return e;
}

// Anything but "true" in any case or "1" counts as false, empty text included.
bool isTrue(const QString &text)
{
    return text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1";
}

} // namespace

// The order matters where patterns overlap, because the server searches its routes from the newest
// back. The browsing routes go in last and so win over the ones installed before them.
FakeDevice::FakeDevice(QObject *parent) : QObject(parent)
{
    installSessionRoutes();
    installServerRoutes();
    installAccountRoutes();
    installLibraryRoutes();
    FakeBrowsingRoutes::install(*this);
}

bool FakeDevice::start(quint16 port)
{
    return m_server.listen(port);
}

// The prologue names UTF-8, so it has to stay in step with the toUtf8() call.
QByteArray FakeDevice::toBytes(const XmlElement::Ptr &element)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + element->toXmlString().toUtf8();
}

FakeHttpResponse FakeDevice::reply(const XmlElement::Ptr &element)
{
    return FakeHttpResponse::xml(toBytes(element));
}

// No HTTP status is passed on, so an error reply goes out with the same status as a successful
// one. A client has to look for the error element inside the root to see that the request failed.
FakeHttpResponse FakeDevice::errorReply(int code, const QString &message, const QString &rootName)
{
    XmlElement::Ptr root = XmlElement::create(rootName);
    root->appendChild(make(u"error", {{u"code", QString::number(code)}, {u"msg", message}}));
    return reply(root);
}

// An account with the same user name is overwritten in place, so names stay unique and account()
// has at most one match. The library is built on the first append and not again. Since
// setLibrary() does not set m_libraryBuilt, a library set before the first account is replaced by
// the demo one; call it afterwards.
void FakeDevice::addAccount(const Account &account)
{
    for (Account &a : m_accounts) {
        if (a.userName == account.userName) {
            a = account;
            return;
        }
    }
    m_accounts.append(account);
    if (!m_libraryBuilt) {
        m_library = FakeLibrary::demo(account.userName);
        m_libraryBuilt = true;
    }
}

// The result points into m_accounts and is good until that list changes. Copy the account, or look
// it up again, around addAccount() or a removal. An unknown name gives null.
const FakeDevice::Account *FakeDevice::account(const QString &userName) const
{
    for (const Account &a : m_accounts) {
        if (a.userName == userName)
            return &a;
    }
    return nullptr;
}

QString FakeDevice::issueToken(const QString &userName)
{
    const QString code = randomHex(16);
    m_tokens.insert(code, userName);
    return code;
}

// The name is not checked against the accounts. Earlier sessions stay open, so one user can hold
// several at once, while m_lastSessionId follows the newest.
QString FakeDevice::openSession(const QString &userName)
{
    const QString id = randomHex(12);
    m_sessions.insert(id, userName);
    m_lastSessionId = id;
    return id;
}

// A missing, unknown or ended id makes value() return an empty string, which checkAccess() takes
// as having no session.
QString FakeDevice::sessionUser(const FakeHttpRequest &request) const
{
    return m_sessions.value(QString::fromLatin1(request.rawQueryValue(QStringLiteral("VARODADIID"))));
}

// An empty optional means the request may go on. The session is checked first, so a request with
// neither a live session nor the right release gets 401. The release counts when it is sent at
// all: with the device at "3.2.7", "release=3.2.6" gives error 15, while leaving the key out
// passes.
std::optional<FakeHttpResponse> FakeDevice::checkAccess(const FakeHttpRequest &request) const
{
    if (sessionUser(request).isEmpty())
        return errorReply(401, QStringLiteral("Session has expired"));
    if (request.hasQueryKey(QStringLiteral("release")) && request.queryValue(QStringLiteral("release")) != m_release)
        return errorReply(15, QStringLiteral("Release version mismatch"));
    return std::nullopt;
}

// The check is wrapped around the handler and runs for each request, so expireSessions() and
// setRelease() take effect on routes that are already installed. A denial is the final answer: the
// server has picked its route by then and does not fall back to an older one.
void FakeDevice::addRoute(const QByteArray &method, const QString &pathPattern, FakeHttpServer::Handler handler, Access access)
{
    m_server.addRoute(method, pathPattern, [this, handler = std::move(handler), access](const FakeHttpRequest &request) {
        if (access == Access::Session) {
            if (std::optional<FakeHttpResponse> denied = checkAccess(request))
                return *denied;
        }
        return handler(request);
    });
}

// The name is percent-encoded in the href so that it stays one path segment: "a b" gives
// ".../users/a%20b". The login reply and the mediaSources route take their parts from this
// element, so a change here shows up there too.
XmlElement::Ptr FakeDevice::userElement(const Account &account) const
{
    const QString href = API + QStringLiteral("/accounts/users/") + QString::fromLatin1(QUrl::toPercentEncoding(account.userName));
    XmlElement::Ptr user = make(u"user", {{u"username", account.userName},
                                          {u"href", href},
                                          {u"displayName", account.displayName},
                                          {u"isAdmin", account.isAdmin ? QStringLiteral("true") : QStringLiteral("false")},
                                          {u"isGuest", QStringLiteral("false")},
                                          {u"isMarvossUser", QStringLiteral("true")},
                                          {u"isFamilyMember", account.isFamilyMember ? QStringLiteral("true") : QStringLiteral("false")},
                                          {u"albumsURI", API + QStringLiteral("/albums")},
                                          {u"themesURI", API + QStringLiteral("/albums/themes")},
                                          {u"contactsURI", href + QStringLiteral("/contacts")}});
    XmlElement::Ptr sources = XmlElement::create(u"mediaSources");
    // The sources come from the device's single library, so all accounts list the same roots.
    for (const FakeAsset *root : m_library.mediaSourceRoots()) {
        sources->appendChild(make(u"mediaSource", {{u"id", root->mediaSourceId},
                                                   {u"href", root->href},
                                                   {u"backupHref", QString()},
                                                   {u"name", root->name}}));
    }
    user->appendChild(sources);
    XmlElement::Ptr prefs = XmlElement::create(u"preferences");
    prefs->appendChild(make(u"preference", {{u"name", QStringLiteral("locale")}, {u"value", QStringLiteral("en_US")},
                                            {u"type", QStringLiteral("string")}}));
    user->appendChild(prefs);
    return user;
}

void FakeDevice::installSessionRoutes()
{
    const QString sessions = API + QStringLiteral("/sessions");
    // Token login, and the device's own name/password check.
    addRoute("POST", sessions, [this](const FakeHttpRequest &request) {
        XmlElement::Ptr body = parseBody(request);
        if (!body || !body->hasName(u"session"))
            return errorReply(3, QStringLiteral("Cannot parse XML"));
        // A "code" attribute selects the token login. Without it the body is treated as a name and
        // password check.
        if (body->hasAttribute(u"code")) {
            // take() removes the code as it reads it, which makes it work once. A second login
            // with the same code finds an empty user and gets error 13.
            const QString user = m_tokens.take(body->attribute(u"code"));
            if (user.isEmpty())
                return errorReply(13, QStringLiteral("Invalid login"), QStringLiteral("session"));
            const QString id = openSession(user);
            const Account *a = account(user);
            // The new session id reaches the client as the last segment of this href.
            return reply(make(u"session", {{u"href", API + QStringLiteral("/sessions/") + id},
                                           {u"supportURL", baseUrl() + QStringLiteral("/support")},
                                           {u"userURI", userElement(*a)->attribute(u"href")},
                                           {u"serverConfigURI", API + QStringLiteral("/server/config")},
                                           {u"locale", QStringLiteral("en_US")}}));
        }
        const Account *a = account(body->attribute(u"user"));
        // An unknown user and a wrong password get the same reply. Success returns the user
        // element but opens no session; that happens in the token branch alone.
        if (!a || a->password != body->attribute(u"password"))
            return errorReply(13, QStringLiteral("Invalid login"), QStringLiteral("session"));
        return reply(userElement(*a));
    }, Access::Open);

    // This route is not open, so a logout must itself carry a live session id in its query. The
    // session that ends is the one named in the path, and it is gone even if its account no longer
    // exists and the reply is 404.
    addRoute("DELETE", sessions + QStringLiteral("/([^/]+)"), [this](const FakeHttpRequest &request) {
        const QString user = m_sessions.take(decodeSegment(request.captures.value(0)));
        const Account *a = account(user);
        return a ? reply(userElement(*a)) : errorReply(404, QStringLiteral("No such session"));
    });
}

void FakeDevice::installServerRoutes()
{
    const QString server = API + QStringLiteral("/server");
    // Patterns must match the whole path, so this route and the plain "/config" one below do not
    // compete, whichever is added first.
    addRoute("GET", server + QStringLiteral("/config/vekta"), [](const FakeHttpRequest &) {
        XmlElement::Ptr config = make(u"clientConfig", {{u"version", QStringLiteral("1.0")},
                                                        {u"pollingInterval", QStringLiteral("-1")},
                                                        {u"localeRootPath", QStringLiteral("/locale")}});
        XmlElement::Ptr modules = XmlElement::create(u"modules");
        modules->appendChild(make(u"module", {{u"uri", QStringLiteral("mediaLibrary")},
                                              {u"root", QStringLiteral("modules")},
                                              {u"runtime", QStringLiteral("mediaLibrary")},
                                              {u"isDefault", QStringLiteral("true")},
                                              {u"state", QStringLiteral("enabled")}}));
        config->appendChild(modules);
        config->appendChild(XmlElement::create(u"services"));
        config->appendChild(XmlElement::create(u"features"));
        return reply(config);
    });
    // m_release is read when the request arrives, so setRelease() shows in the next reply. It is
    // the value checkAccess() compares with a request's "release".
    addRoute("GET", server + QStringLiteral("/config"), [this](const FakeHttpRequest &) {
        return reply(make(u"serverConfig", {{u"version", QStringLiteral("3.2")},
                                            {u"release", m_release},
                                            {u"portal", QStringLiteral("Orvelle demo portal")},
                                            {u"supportURL", baseUrl() + QStringLiteral("/support")},
                                            {u"productName", QStringLiteral("Demo Storage")}}));
    });
    // The command's name is echoed with status "ok" and nothing is carried out, so no device state
    // changes.
    addRoute("PUT", server + QStringLiteral("/config/admin"), [](const FakeHttpRequest &request) {
        XmlElement::Ptr body = parseBody(request);
        if (!body || !body->hasName(u"command"))
            return errorReply(3, QStringLiteral("Cannot parse XML"));
        return reply(make(u"command", {{u"name", body->attribute(u"name")}, {u"status", QStringLiteral("ok")}}));
    });
    addRoute("GET", server + QStringLiteral("/notices"), [](const FakeHttpRequest &) {
        return reply(XmlElement::create(u"notices"));
    });
    addRoute("POST", server + QStringLiteral("/debug"), [](const FakeHttpRequest &) {
        return reply(XmlElement::create(u"debug"));
    });
}

void FakeDevice::installAccountRoutes()
{
    const QString users = API + QStringLiteral("/accounts/users");
    addRoute("GET", users, [this](const FakeHttpRequest &) {
        XmlElement::Ptr list = XmlElement::create(u"users");
        for (const Account &a : std::as_const(m_accounts))
            list->appendChild(userElement(a));
        return reply(list);
    });
    // Lays the body's attributes over a copy of the given account. An empty display name or
    // password keeps the old value, but both flags are set from the body each time. An update that
    // carries just a display name therefore leaves isAdmin and isFamilyMember false, whatever they
    // were.
    auto accountFromBody = [](const XmlElement::Ptr &body, Account a) {
        if (!body->attribute(u"displayName").isEmpty())
            a.displayName = body->attribute(u"displayName");
        if (!body->attribute(u"password").isEmpty())
            a.password = body->attribute(u"password");
        a.isAdmin = isTrue(body->attribute(u"isAdmin"));
        a.isFamilyMember = isTrue(body->attribute(u"isFamilyMember"));
        return a;
    };
    addRoute("POST", users, [this, accountFromBody](const FakeHttpRequest &request) {
        XmlElement::Ptr body = parseBody(request);
        if (!body || body->attribute(u"username").isEmpty())
            return errorReply(5, QStringLiteral("Invalid parameter"));
        // Duplicates have to be refused here, because addAccount() would silently overwrite the
        // existing account.
        if (account(body->attribute(u"username")))
            return errorReply(-10009, QStringLiteral("User name exists"));
        Account a;
        a.userName = body->attribute(u"username");
        addAccount(accountFromBody(body, a));
        // Looked up again because the local account holds just the user name; the stored copy has
        // the body's values.
        return reply(userElement(*account(a.userName)));
    });
    addRoute("GET", users + QStringLiteral("/([^/]+)"), [this](const FakeHttpRequest &request) {
        const Account *a = account(decodeSegment(request.captures.value(0)));
        return a ? reply(userElement(*a)) : errorReply(404, QStringLiteral("No such user"));
    });
    addRoute("PUT", users + QStringLiteral("/([^/]+)"), [this, accountFromBody](const FakeHttpRequest &request) {
        const Account *a = account(decodeSegment(request.captures.value(0)));
        XmlElement::Ptr body = parseBody(request);
        // A missing user is reported before a bad body, so a request with both faults gets 404.
        if (!a)
            return errorReply(404, QStringLiteral("No such user"));
        if (!body)
            return errorReply(3, QStringLiteral("Cannot parse XML"));
        // The account is passed by value, so the edit works on a copy until addAccount() stores
        // it. Its user name comes from the account found by path, so a "username" in the body
        // cannot rename it.
        addAccount(accountFromBody(body, *a));
        return reply(userElement(*account(decodeSegment(request.captures.value(0)))));
    });
    addRoute("DELETE", users + QStringLiteral("/([^/]+)"), [this](const FakeHttpRequest &request) {
        const QString name = decodeSegment(request.captures.value(0));
        for (qsizetype i = 0; i < m_accounts.size(); ++i) {
            if (m_accounts[i].userName == name) {
                m_accounts.removeAt(i);
                // Returning at once matters, since removeAt() has shifted the later entries under
                // the loop's index.
                return reply(make(u"user", {{u"username", name}}));
            }
        }
        return errorReply(404, QStringLiteral("No such user"));
    });
    // "[^/]+" cannot cross a slash, so the plain user route above does not catch
    // "/users/bob/password". Unlike the general update, this one stores the new password even when
    // it is empty.
    addRoute("PUT", users + QStringLiteral("/([^/]+)/password"), [this](const FakeHttpRequest &request) {
        const Account *a = account(decodeSegment(request.captures.value(0)));
        XmlElement::Ptr body = parseBody(request);
        if (!a || !body)
            return errorReply(5, QStringLiteral("Invalid parameter"));
        Account changed = *a;
        changed.password = body->attribute(u"password");
        addAccount(changed);
        return reply(XmlElement::create(u"user"));
    });
    addRoute("GET", users + QStringLiteral("/([^/]+)/mediaSources"), [this](const FakeHttpRequest &request) {
        const Account *a = account(decodeSegment(request.captures.value(0)));
        if (!a)
            return errorReply(404, QStringLiteral("No such user"));
        return reply(userElement(*a)->firstChild(u"mediaSources"));
    });
    // The user name in the path is not looked at; the albums of the shared library are returned
    // for any name.
    addRoute("GET", users + QStringLiteral("/([^/]+)/gallery"), [this](const FakeHttpRequest &request) {
        XmlElement::Ptr gallery = XmlElement::create(u"files");
        for (const FakeAsset *album : m_library.albums())
            gallery->appendChild(m_library.element(*album));
        return reply(gallery);
    });
    // Nothing is stored: the address from the path is echoed as a guest user, and the body just
    // has to parse.
    addRoute("PUT", API + QStringLiteral("/accounts/guests/([^/]+)"), [](const FakeHttpRequest &request) {
        XmlElement::Ptr body = parseBody(request);
        if (!body)
            return errorReply(3, QStringLiteral("Cannot parse XML"));
        return reply(make(u"user", {{u"email", decodeSegment(request.captures.value(0))}, {u"isGuest", QStringLiteral("true")}}));
    });
}

void FakeDevice::installLibraryRoutes()
{
    // The empty method matches any verb, which leaves libraryRoute() to sort them out by itself.
    addRoute("", QStringLiteral("/api/2.0/rest/(?:files|albums)/.+"),
             [this](const FakeHttpRequest &request) { return libraryRoute(request); });
    // "/files/search" also fits the catch-all pattern above, so this route must be added after it
    // to win. A search path with a verb other than GET still falls through to libraryRoute().
    addRoute("GET", API + QStringLiteral("/files/search"), [this](const FakeHttpRequest &request) {
        const QString keywords = request.queryValue(QStringLiteral("kw"));
        XmlElement::Ptr results = make(u"files", {{u"href", API + QStringLiteral("/files/search")}, {u"keywords", keywords}});
        for (const FakeAsset *a : m_library.search(keywords)) {
            XmlElement::Ptr e = m_library.element(*a);
            e->setAttribute(u"matchedFields", QStringLiteral("name"));
            results->appendChild(e);
        }
        return reply(results);
    });
}

FakeHttpResponse FakeDevice::libraryRoute(const FakeHttpRequest &request)
{
    static const QStringList suffixes{QStringLiteral("thumbnail"), QStringLiteral("webview"), QStringLiteral("src"),
                                      QStringLiteral("download"), QStringLiteral("details"), QStringLiteral("mtime"),
                                      QStringLiteral("savedPosition")};
    // The routed path keeps "%25" for the segment decoders; a name holds the "%" itself.
    QString href = request.routedPath().replace(QStringLiteral("%25"), QStringLiteral("%"));
    QString suffix;
    const qsizetype slash = href.lastIndexOf(u'/');
    if (suffixes.contains(href.mid(slash + 1))) {
        suffix = href.mid(slash + 1);
        href.truncate(slash);
    }
    FakeAsset *asset = m_library.find(href);
    if (!asset)
        return errorReply(18, QStringLiteral("Could not retrieve resource"));
    const QByteArray verb = request.logicalMethod();

    if (suffix == u"thumbnail")
        return FakeHttpResponse::bytes(m_library.thumbnail(href), "image/jpeg");
    if (suffix == u"webview")
        return FakeHttpResponse::bytes(m_library.webview(href), "image/jpeg");
    if (suffix == u"src" || suffix == u"download") {
        const QByteArray bytes = m_library.content(href);
        if (bytes.isEmpty())
            return FakeHttpResponse::notFound();
        FakeHttpResponse r = FakeHttpResponse::bytes(bytes, asset->mimeType.toLatin1());
        if (suffix == u"download")
            r.headers.append({QByteArrayLiteral("Content-Disposition"),
                              "attachment; filename=\"" + asset->name.toUtf8().replace('"', '_') + '"'});
        return r;
    }
    if (suffix == u"mtime")
        return reply(make(u"file", {{u"href", href}, {u"mtime", QString::number(asset->mtime)}}));
    if (suffix == u"details")
        return reply(m_library.element(*asset));
    if (suffix == u"savedPosition") {
        if (verb == "DELETE") {
            asset->savedPosition = 0;
        } else if (verb == "PUT") {
            XmlElement::Ptr body = parseBody(request);
            asset->savedPosition = body ? body->attribute(u"savedPosition").toDouble() : 0;
        }
        return reply(m_library.element(*asset));
    }
    if (verb != "GET")
        return errorReply(5, QStringLiteral("Operation not supported by the fake device"));
    if (asset->type != u"folder")
        return reply(m_library.element(*asset));

    bool ok = false;
    const int offset = request.hasQueryKey(QStringLiteral("offset")) ? request.queryValue(QStringLiteral("offset")).toInt(&ok) : -1;
    const int length = request.hasQueryKey(QStringLiteral("length")) ? request.queryValue(QStringLiteral("length")).toInt() : -1;
    const bool withFolders = !request.hasQueryKey(QStringLiteral("folderfilter"))
        || isTrue(request.queryValue(QStringLiteral("folderfilter")));
    return reply(m_library.page(*asset, offset, request.queryValue(QStringLiteral("startHref")), length, withFolders,
                                request.queryValue(QStringLiteral("mediafilter")),
                                request.hasQueryKey(QStringLiteral("sort")) ? request.queryValue(QStringLiteral("sort"))
                                                                            : QStringLiteral("name")));
}
