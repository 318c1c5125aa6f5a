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

Q_DECLARE_LOGGING_CATEGORY(lcToolBox)

namespace {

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
    o.port = parsed.port(o.scheme == u"https" ? 443 : o.scheme == u"http" ? 80 : -1);
    o.valid = true;
    return o;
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
    return a.valid && b.valid && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

bool ToolBox::isDeviceWebAddress(const QString &url)
{
    const QString base = urlContext().baseUrl;
    const qsizetype schemeEnd = url.indexOf(u"://");
    const QString scheme = url.left(schemeEnd).toLower();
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
    const UrlContext context = urlContext();
    QString url = (!context.baseUrl.isEmpty() && path.startsWith(u'/')) ? context.baseUrl + path : path;

    QueryPairs all = pairs;
    if (context.hasSession && scope != SessionScope::None) {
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
        url += all[i].first;
        url += URL_PARAMS_VALUE;
        url += EcmaScript::escape(all[i].second);
    }
    return url;
}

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
        if (!pair.contains(VARODADI_ID)) {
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
    if (const auto config = ModelContext::clientConfig())
        goToURL(config->windowsMediaPlayerDownloadURL(), Constants::_BLANK);
}

void ToolBox::installQTP()
{
    if (const auto config = ModelContext::clientConfig())
        goToURL(config->quicktimeMediaPlayerDownloadURL(), Constants::_BLANK);
}
