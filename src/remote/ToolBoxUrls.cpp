/*
 * Builds, compares and trims the URL text used for requests and browser windows. buildURL takes
 * the session context from an installed provider, encodes the path, puts the device base in front
 * of a path that starts with a slash, and then decides by origin whether the session id may join
 * the query. The same origin test backs the check on addresses meant for a browser. Provider and
 * opener sit in process-wide slots that can be replaced at run time; with neither set, the context
 * is empty and goToURL turns to the desktop's URL handler.
 */
#include "remote/ToolBoxUrls.h"

#include "common/Constants.h"
#include "model/ClientConfigVO.h"
#include "model/ModelContext.h"
#include "platform/EcmaScript.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <string_view>

const QString ToolBox::URL_PARAMS_START = QStringLiteral("?");
const QString ToolBox::URL_PARAMS_DELIM = QStringLiteral("&");
const QString ToolBox::URL_PARAMS_VALUE = QStringLiteral("=");
const QString ToolBox::VARODADI_ID = QStringLiteral("VARODADIID");

Q_DECLARE_LOGGING_CATEGORY(lcToolBox)

namespace {

// A function-local static is built on first use, so installing a provider during another file's
// static initialisation works in any order.
ToolBox::UrlContextProvider &contextProvider()
{
    static ToolBox::UrlContextProvider provider;
    return provider;
}

ToolBox::UrlOpener &urlOpener()
{
    static ToolBox::UrlOpener opener;
    return opener;
}

struct Origin
{
    QString scheme;
    QString host;
    int port = -1;
    bool valid = false;
};

Origin originOf(const QString &url)
{
    // Only the part before the path matters; cut there so no query text is ever parsed.
    const qsizetype schemeEnd = url.indexOf(u"://");
    if (schemeEnd <= 0)
        return {};
    qsizetype authorityEnd = url.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = url.indexOf(stop, schemeEnd + 3);
        if (at >= 0)
            authorityEnd = std::min(authorityEnd, at);
    }
    const QUrl parsed(url.left(authorityEnd), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    Origin o;
    o.scheme = parsed.scheme().toLower();
    o.host = parsed.host().toLower();
    // An omitted port becomes the scheme's default, so that it equals the same port written out;
    // other schemes keep -1.
    o.port = parsed.port(o.scheme == u"https" ? 443 : o.scheme == u"http" ? 80 : -1);
    o.valid = true;
    return o;
}

// Besides letters and digits, what RFC 3986 lets a path carry as it is: the unreserved and
// sub-delimiter characters, ":", "@" and "/".
bool isPathCharacter(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("-._~!$&'()*+,;=:@/").find(c) != std::string_view::npos;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Percent-encodes from UTF-8 every character a path cannot carry as it is, "#" and "?" among
// them: device hrefs are raw names, and a "#" left in would cut the URL short. An escape
// already written (%XX) stays, so an href the device encoded itself is not encoded twice.
QString encodePath(QStringView path)
{
    const QByteArray bytes = path.toUtf8();
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Only a "%" with two hex digits after it counts as an escape; the digits then pass as
        // ordinary characters on the next rounds. So "a%20b" stays as it is, while "50%" becomes
        // "50%25".
        const bool escape = c == '%' && i + 2 < bytes.size() && isHexDigit(bytes[i + 1]) && isHexDigit(bytes[i + 2]);
        if (escape || isPathCharacter(c)) {
            out += c;
        } else {
            out += '%';
            // The cast keeps bytes above 127 from being negative where char is signed, which would
            // index outside the table. The UTF-8 bytes C3 A9 come out as %C3%A9.
            out += hex[uchar(c) >> 4];
            out += hex[uchar(c) & 0xF];
        }
    }
    return QString::fromLatin1(out);
}

// The path of the URL text encoded: all of a path, the part after the authority and before
// any query or fragment of an absolute URL.
QString withEncodedPath(const QString &url)
{
    const qsizetype schemeEnd = url.indexOf(u"://");
    // A raw device name may itself contain "://", so the text counts as absolute only when what
    // stands before it could be a scheme: no leading slash, and just letters, digits, "+", "-" or
    // ".".
    const bool absolute =
        schemeEnd > 0 && !url.startsWith(u'/') && std::all_of(url.begin(), url.begin() + schemeEnd, [](QChar c) {
            return c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.';
        });
    if (!absolute)
        return encodePath(url);
    qsizetype start = schemeEnd + 3;
    while (start < url.size() && url[start] != u'/' && url[start] != u'?' && url[start] != u'#')
        ++start;
    qsizetype end = start;
    while (end < url.size() && url[end] != u'?' && url[end] != u'#')
        ++end;
    return url.left(start) + encodePath(QStringView(url).sliced(start, end - start)) + url.sliced(end);
}

} // namespace

void ToolBox::setUrlContextProvider(UrlContextProvider provider)
{
    contextProvider() = std::move(provider);
}

ToolBox::UrlContext ToolBox::urlContext()
{
    const auto &provider = contextProvider();
    return provider ? provider() : UrlContext{};
}

bool ToolBox::isSameOrigin(const QString &url, const QString &baseUrl)
{
    if (!url.contains(u"://"))
        return true; // relative: it goes wherever its base is
    const Origin a = originOf(url);
    const Origin b = originOf(baseUrl);
    // Both valid flags are needed: two unparsable URLs would otherwise match on their equal
    // default fields.
    return a.valid && b.valid && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

bool ToolBox::isDeviceWebAddress(const QString &url)
{
    const QString base = urlContext().baseUrl;
    const qsizetype schemeEnd = url.indexOf(u"://");
    const QString scheme = url.left(schemeEnd).toLower();
    // Relative text has to be turned down here, because isSameOrigin accepts it. Without a known
    // device base no address qualifies.
    if (base.isEmpty() || schemeEnd <= 0 || (scheme != u"http" && scheme != u"https"))
        return false;
    return isSameOrigin(url, base);
}

QString ToolBox::buildURL(const QString &path, const QueryPairs &pairs, bool addSessionId)
{
    return buildURL(path, pairs, addSessionId ? SessionScope::DeviceOnly : SessionScope::None);
}

QString ToolBox::buildURL(const QString &path, const QueryPairs &pairs, SessionScope scope)
{
    // Read once, so that the base URL and the session id of one URL come from the same answer of
    // the provider.
    const UrlContext context = urlContext();
    const QString encoded = withEncodedPath(path);
    QString url = (!context.baseUrl.isEmpty() && path.startsWith(u'/')) ? context.baseUrl + encoded : encoded;

    QueryPairs all = pairs;
    if (context.hasSession && scope != SessionScope::None) {
        // The test runs on the finished URL, after the base went in front, so a device path passes
        // and an absolute URL on another host does not. A refusal still returns the URL, just
        // without the id.
        const bool allowed = scope == SessionScope::AnyHost || isSameOrigin(url, context.baseUrl);
        if (allowed)
            all.append({VARODADI_ID, context.sessionId});
        else
            qCDebug(lcToolBox) << "session id withheld from a URL outside the device";
    }
    if (all.isEmpty())
        return url;
    url += URL_PARAMS_START;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i > 0)
            url += URL_PARAMS_DELIM;
        // Keys are written as they are; only values are escaped, so a key must already be fit for
        // a query.
        url += all[i].first;
        url += URL_PARAMS_VALUE;
        url += EcmaScript::escape(all[i].second);
    }
    return url;
}

// Drops each query pair that mentions the session key and keeps the others in order, so that the
// text stays the same from one session to the next. /p?a=1&VARODADIID=x&b=2 gives /p?a=1&b=2, and
// /p?VARODADIID=x gives /p.
QString ToolBox::removeVarodadiIDFromURL(const QString &url)
{
    const qsizetype q = url.indexOf(u'?');
    if (q < 0)
        return url;
    // Pair by pair into one string: every picture's cache key goes through here.
    const QStringView query = QStringView(url).mid(q + 1);
    QString out;
    out.reserve(url.size());
    out.append(QStringView(url).left(q));
    bool first = true;
    for (qsizetype start = 0;;) {
        const qsizetype end = query.indexOf(u'&', start);
        const QStringView pair = end < 0 ? query.mid(start) : query.mid(start, end - start);
        // The key is looked for in the whole pair, so a pair with that text in its value is
        // dropped too.
        if (!pair.contains(VARODADI_ID)) {
            // The "?" is written with the first pair kept, not up front, so no lone "?" remains
            // when the session pair was the only one.
            out.append(first ? u'?' : u'&');
            out.append(pair);
            first = false;
        }
        if (end < 0)
            return out;
        start = end + 1;
    }
}

void ToolBox::goToURL(const QString &url, const QString &window)
{
    // An installed opener replaces the desktop handler entirely. The window name reaches only that
    // opener; the desktop handler is given just the URL.
    if (const UrlOpener &opener = urlOpener()) {
        opener(url, window);
        return;
    }
    // The text is already encoded; TolerantMode keeps what it can as written.
    if (!QDesktopServices::openUrl(QUrl::fromEncoded(url.toUtf8(), QUrl::TolerantMode)))
        qCWarning(lcToolBox) << "the system could not open a URL";
}

void ToolBox::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

QString ToolBox::buildQueryParamHref(const QString &url)
{
    if (!url.startsWith(u"http://") && !url.startsWith(u"https://"))
        return url;
    const qsizetype slash = url.indexOf(u'/', url.indexOf(u"://") + 3);
    return slash < 0 ? QStringLiteral("/") : url.mid(slash);
}

QString ToolBox::buildFullURL(const QString &url)
{
    const QUrl relative(url);
    if (!relative.isRelative())
        return url;
    const QUrl page = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/');
    return page.resolved(relative).toString();
}

void ToolBox::installWMP()
{
    // Without a client configuration the call does nothing, and the user gets no message from
    // here.
    if (const auto config = ModelContext::clientConfig())
        goToURL(config->windowsMediaPlayerDownloadURL(), Constants::_BLANK);
}

void ToolBox::installQTP()
{
    if (const auto config = ModelContext::clientConfig())
        goToURL(config->quicktimeMediaPlayerDownloadURL(), Constants::_BLANK);
}
