#include "shell/ToolBox.h"

#include "model/AlbumVO.h"
#include "model/AssetCache.h"
#include "model/AudioVO.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MediaSourceVO.h"
#include "model/VideoVO.h"
#include "model/ModelContext.h"
#include "model/ModuleVO.h"
#include "platform/EcmaScript.h"
#include "platform/ICollectionView.h"
#include "platform/ResourceManager.h"
#include "shell/Constants.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

Q_LOGGING_CATEGORY(lcToolBox, "common.util.ToolBox", QtCriticalMsg)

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

QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

// ECMAScript Math.round: halves go up.
double jsRound(double x)
{
    return std::floor(x + 0.5);
}

QString twoDigits(double value)
{
    const QString s = EcmaScript::numberToString(value);
    return value < 10 ? u'0' + s : s;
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
    const QString head = url.left(q);
    QStringList kept;
    const QStringList pairs = url.mid(q + 1).split(u'&');
    for (const QString &pair : pairs) {
        if (!pair.contains(VARODADI_ID))
            kept.append(pair);
    }
    return kept.isEmpty() ? head : head + u'?' + kept.join(u'&');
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

QString ToolBox::exportCSV(const QStringList &texts)
{
    return texts.join(CSV_DELIM);
}

QString ToolBox::buildFullURL(const QString &url)
{
    const QUrl relative(url);
    if (!relative.isRelative())
        return url;
    const QUrl page = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/');
    return page.resolved(relative).toString();
}

QString ToolBox::convertSize(const QString &size, bool rounded)
{
    const double n = EcmaScript::parseInt(size);
    struct Unit { double bytes; const char *key; };
    static const Unit units[] = {
        {1024.0 * 1024 * 1024 * 1024, "preferences.admin.diskspace.units.TB"},
        {1024.0 * 1024 * 1024, "preferences.admin.diskspace.units.GB"},
        {1024.0 * 1024, "preferences.admin.diskspace.units.MB"},
        {1024.0, "preferences.admin.diskspace.units.KB"},
    };
    if (!std::isnan(n)) {
        for (const Unit &unit : units) {
            if (n >= unit.bytes) {
                const double value = rounded ? jsRound(n / unit.bytes) : jsRound(n * 100 / unit.bytes) / 100;
                return EcmaScript::numberToString(value) + text(QLatin1String(unit.key));
            }
        }
    }
    return size + text(QStringLiteral("preferences.admin.diskspace.units.Byte"));
}

QString ToolBox::convertDiskSize(const QString &size)
{
    const double n = EcmaScript::parseInt(size);
    const double g = jsRound(n / 1024 / 1024);
    if (std::isnan(g) || g < 1024)
        return EcmaScript::numberToString(g) + text(QStringLiteral("preferences.admin.diskspace.units.GB"));
    return EcmaScript::numberToString(jsRound(g * 10 / 1024) / 10)
        + text(QStringLiteral("preferences.admin.diskspace.units.TB"));
}

QString ToolBox::convertDuration(const QString &seconds)
{
    if (seconds.isEmpty())
        return QStringLiteral("");
    const double n = EcmaScript::parseInt(seconds);
    return std::isnan(n) ? QStringLiteral("") : formatDuration(n);
}

QString ToolBox::formatDuration(double seconds)
{
    double s = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
    if (s == 0)
        return QStringLiteral("00:00:00");
    QString out;
    if (s >= 3600) {
        out += EcmaScript::numberToString(std::floor(s / 3600)) + u':';
        s = std::fmod(s, 3600);
    } else {
        out += u"00:";
    }
    if (s >= 60) {
        out += twoDigits(std::floor(s / 60)) + u':';
        s = std::fmod(s, 60);
    } else {
        out += u"00:";
    }
    out += twoDigits(std::floor(s));
    return out;
}

QString ToolBox::formatDurationShort(double seconds)
{
    double s = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
    if (s == 0)
        return QStringLiteral("0:00");
    QString out;
    if (s >= 3600) {
        out += EcmaScript::numberToString(std::floor(s / 3600)) + u':';
        s = std::fmod(s, 3600);
    }
    if (s >= 60) {
        out += EcmaScript::numberToString(std::floor(s / 60)) + u':';
        s = std::fmod(s, 60);
    } else {
        out += u"0:";
    }
    out += twoDigits(std::floor(s));
    return out;
}

QString ToolBox::convertDateForService(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ToolBox::convertType(const QString &type)
{
    const QString known = text(u"mediaLibrary.listView.mimetype." + type);
    if (!known.isEmpty())
        return known;
    const qsizetype dot = type.lastIndexOf(u'.');
    if (dot >= 0)
        return type.mid(dot + 1).toUpper() + u" File";
    return QStringLiteral("File");
}

bool ToolBox::parseBoolean(const QString &text)
{
    return text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1";
}

QDateTime ToolBox::parseDate(const QString &unixSeconds)
{
    const double seconds = EcmaScript::parseInt(unixSeconds);
    if (std::isnan(seconds) || std::abs(seconds) > 8.64e12)
        return QDateTime(); // no date, like an invalid Date
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

QString ToolBox::serializeDate(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("NaN");
    return EcmaScript::numberToString(double(date.toMSecsSinceEpoch()) / 1000);
}

double ToolBox::firstNullItemIndex(double start, double count, const ICollectionView &view)
{
    if (std::isnan(start) || std::isnan(count) || count <= 0)
        return -1;
    const qsizetype from = start < 0 ? 0 : qsizetype(start);
    const ICollectionView *list = &view;
    qsizetype index = from;
    if (const ICollectionView *source = view.source()) {
        if (from >= view.length())
            return -1;
        index = view.sourceIndexOf(from);
        if (index < 0)
            return -1;
        list = source;
    }
    const double end = std::min(double(index) + count, double(list->length()));
    for (; double(index) < end; ++index) {
        if (list->isEmptyAt(index))
            return double(index);
    }
    return -1;
}

MarvossErrors ToolBox::buildMarvossErrors(const XmlElement::Ptr &reply)
{
    MarvossErrors errors;
    if (!reply)
        return errors;
    for (const XmlElement::Ptr &child : reply->children()) {
        if (!child->hasName(u"error"))
            continue;
        const QString message = child->attribute(u"msg");
        const double code = EcmaScript::parseInt(child->attribute(u"code"));
        errors.append(MarvossError(message.isNull() ? QStringLiteral("") : message,
                                   std::isnan(code) ? 0 : EcmaScript::toInt32(code), child));
    }
    return errors;
}

bool ToolBox::hasErrors(const MarvossErrors &errors, const QList<std::int32_t> &codes)
{
    for (const MarvossError &error : errors) {
        if (codes.contains(error.errorID()))
            return true;
    }
    return false;
}

QList<std::shared_ptr<MediaSourceVO>> ToolBox::buildMediaSources(const std::vector<XmlElement::Ptr> &elements)
{
    QList<std::shared_ptr<MediaSourceVO>> sources;
    for (const XmlElement::Ptr &e : elements) {
        if (!e)
            continue;
        sources.append(std::make_shared<MediaSourceVO>(e->attribute(u"id"), e->attribute(u"href"),
                                                       e->attribute(u"backupHref"), e->attribute(u"name")));
    }
    return sources;
}

QList<std::shared_ptr<ModuleVO>> ToolBox::buildModules(const std::vector<XmlElement::Ptr> &elements)
{
    QList<std::shared_ptr<ModuleVO>> modules;
    const QString base = ModelContext::fullpath();
    for (const XmlElement::Ptr &e : elements) {
        if (!e)
            continue;
        modules.append(std::make_shared<ModuleVO>(
            e->attribute(u"uri"), base + e->attribute(u"root") + u'/' + e->attribute(u"runtime"),
            e->attribute(u"isDefault") == u"true", e->attribute(u"isPublic") == u"true", e->attribute(u"labelKey"),
            e->attribute(u"descriptionKey"), e->attribute(u"state"), e->attribute(u"standaloneURL")));
    }
    return modules;
}

std::shared_ptr<AssetVO> ToolBox::instantiateAssetVO(const XmlElement::Ptr &element, bool caching)
{
    if (!element)
        return nullptr;
    const QByteArrayView type = element->attributeUtf8(u"type");
    if (type == "image")
        return ImageVO::create(element);
    if (type == "audio")
        return AudioVO::create(element);
    if (type == "video")
        return VideoVO::create(element);
    if (type == "document")
        return FileVO::create(element);
    if (type == "folder") {
        if (!element->attributeIsEmpty(u"canDownload"))
            return AlbumVO::create(element, caching);
        return FolderVO::create(element, caching);
    }
    return nullptr;
}

std::shared_ptr<AssetVO> ToolBox::buildAssetVO(const XmlElement::Ptr &element, std::int32_t start, bool useCache)
{
    if (!element)
        return nullptr;
    if (!useCache)
        return instantiateAssetVO(element, false);
    AssetCache &cache = AssetCache::instance();
    const QString href = element->attribute(u"href");
    if (std::shared_ptr<AssetVO> found = cache.getAsset(href)) {
        // Read the reply into a copy built without the cache, then merge the copy into the
        // registered node: its children are looked up one by one as the page is placed.
        const std::shared_ptr<AssetVO> copy = instantiateAssetVO(element, false);
        if (!copy) {
            qCDebug(lcToolBox) << "element of no known kind skipped; the registered node stays as it was";
            return nullptr;
        }
        found->updateVO(*copy, start);
        return found;
    }
    std::shared_ptr<AssetVO> node = instantiateAssetVO(element, true);
    if (!node)
        return nullptr;
    cache.addAsset(node);
    if (std::shared_ptr<AssetVO> parent = cache.getAsset(node->parentHref()); parent && parent != node)
        node->setParent(parent);
    return node;
}

std::shared_ptr<ArrayCollection<AssetVO>> ToolBox::buildAssets(const std::vector<XmlElement::Ptr> &elements)
{
    std::vector<std::shared_ptr<AssetVO>> nodes;
    nodes.reserve(elements.size());
    for (const XmlElement::Ptr &e : elements) {
        if (std::shared_ptr<AssetVO> node = buildAssetVO(e))
            nodes.push_back(std::move(node));
    }
    return std::make_shared<ArrayCollection<AssetVO>>(std::move(nodes));
}
