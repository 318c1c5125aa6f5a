/*
 * Gathers stateless helpers around the device's service: building and opening URLs, formatting
 * sizes, durations and dates, and turning XML replies into model objects. The XML builders follow
 * one pattern: a null element is skipped or gives an empty result, and the rest keep document
 * order. Asset nodes are the exception to statelessness, because they pass through the shared
 * AssetCache, so that one href stays one object across replies. The URL context and the opener are
 * replaceable hooks held in function-local statics; numbers are parsed and printed by ECMAScript
 * rules.
 */
#include "shell/ToolBox.h"

#include "model/AdVO.h"
#include "model/AlbumTheme.h"
#include "model/AlbumVO.h"
#include "model/BackupAssetVO.h"
#include "model/ClientConfigVO.h"
#include "model/ContactVO.h"
#include "model/JobVO.h"
#include "model/LogVO.h"
#include "model/StorageDeviceVO.h"
#include "model/UserVO.h"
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
#include <unordered_set>

Q_LOGGING_CATEGORY(lcToolBox, "common.util.ToolBox", QtCriticalMsg)

namespace {

// Built on first use, so a provider can be installed even from another static initialiser. It is a
// plain variable with no lock around reads and writes.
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

double jsRound(double x)
{
    return EcmaScript::round(x);
}

// Expects a whole number that is not negative: 7 gives "07", 12 stays "12".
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

// Reduces a URL to scheme, host and port for comparison. Anything without a scheme, a host or a
// strictly valid form comes back with valid false, and isSameOrigin() then refuses it.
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

// Asks the provider on each call, so a new session or base address takes effect with the next URL.
// With no provider the context is a default-constructed one.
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
    // Two invalid origins are not the same origin: both sides must have parsed before their parts
    // are compared.
    return a.valid && b.valid && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

QString ToolBox::buildURL(const QString &path, const QueryPairs &pairs, bool addSessionId)
{
    return buildURL(path, pairs, addSessionId ? SessionScope::DeviceOnly : SessionScope::None);
}

// Puts the base address before a path that starts with a slash, then appends the pairs and, if the
// scope allows, the session id as the last pair. Names are written as given and only values are
// escaped, so names must already be fit for a URL. The start mark is added whenever there are
// pairs, so the path should bring no query of its own.
QString ToolBox::buildURL(const QString &path, const QueryPairs &pairs, SessionScope scope)
{
    const UrlContext context = urlContext();
    QString url = (!context.baseUrl.isEmpty() && path.startsWith(u'/')) ? context.baseUrl + path : path;

    QueryPairs all = pairs;
    if (context.hasSession && scope != SessionScope::None) {
        // Checked after the base has been added, so a device path is compared in its full form.
        // With DeviceOnly, a URL of another origin is still built, just without the session id.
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

// Undoes what buildURL() adds. Pairs are dropped when they contain the id's name, the others keep
// their order, and the question mark goes too when no pair is left.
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
    // An installed opener takes over completely: the system is not asked as well, and no failure
    // is logged here.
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
    // The trailing slash matters: without it, resolving would replace the last directory name
    // instead of looking inside that directory.
    const QUrl page = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/');
    return page.resolved(relative).toString();
}

// Picks the largest unit that fits, so the table must run from large to small. "1536" gives 1536 *
// 100 / 1024 = 150, then 1.5 with the KB label; rounded, 1.5 becomes 2. Sizes under 1024, and text
// that is no number, keep their original text and get the byte label.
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

// Takes kilobytes, not bytes: two divisions by 1024 lead to gigabytes. "1610612736" gives 1536,
// which is at least 1024, so it becomes 1536 * 10 / 1024 = 15, then 1.5 with the TB label. Text
// that is no number takes the GB branch.
QString ToolBox::convertDiskSize(const QString &size)
{
    const double n = EcmaScript::parseInt(size);
    const double g = jsRound(n / 1024 / 1024);
    if (std::isnan(g) || g < 1024)
        return EcmaScript::numberToString(g) + text(QStringLiteral("preferences.admin.diskspace.units.GB"));
    return EcmaScript::numberToString(jsRound(g * 10 / 1024) / 10)
        + text(QStringLiteral("preferences.admin.diskspace.units.TB"));
}

// Missing or unreadable input gives an empty text, so an unknown length is not shown as zero;
// formatDuration() itself would turn NaN into "00:00:00".
QString ToolBox::convertDuration(const QString &seconds)
{
    if (seconds.isEmpty())
        return QStringLiteral("");
    const double n = EcmaScript::parseInt(seconds);
    return std::isnan(n) ? QStringLiteral("") : formatDuration(n);
}

// Peels off hours, then minutes, then seconds, each time keeping the remainder. 3725 gives "1:",
// leaves 125, gives "02:", leaves 5 and ends as "1:02:05". Hours are padded only when there are
// none: 65 gives "00:01:05". Fractions of a second are cut off, and negative or NaN input counts
// as zero.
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

// Leaves the hours out when there are none and does not pad the minutes: 65 gives "1:05", 5 gives
// "0:05".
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

// An empty lookup result means there is no label for the type. The text after the last dot then
// serves instead, so an unlabelled "x.abc" reads "ABC File"; without a dot it is just "File".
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

// True for "true" in any letter case and for "1"; everything else, the empty text included, is
// false.
bool ToolBox::parseBoolean(const QString &text)
{
    return text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1";
}

QDateTime ToolBox::parseDate(const QString &unixSeconds)
{
    const double seconds = EcmaScript::parseInt(unixSeconds);
    // 8.64e12 seconds is the widest range an ECMAScript date can hold. The bound also keeps the
    // later conversion to 64-bit milliseconds from overflowing.
    if (std::isnan(seconds) || std::abs(seconds) > 8.64e12)
        return QDateTime(); // no date, like an invalid Date
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

// Writes seconds since the epoch and keeps milliseconds as a fraction: 1500 ms gives "1.5".
// parseDate() reads whole seconds only, so a round trip loses that fraction.
QString ToolBox::serializeDate(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("NaN");
    return EcmaScript::numberToString(double(date.toMSecsSinceEpoch()) / 1000);
}

// Finds the first unfilled place among count items from start, or gives -1. For a view over a
// source the search runs in the source's order and the result is a source index, not a view index:
// if view position 2 maps to source index 5 and count is 3, places 5, 6 and 7 are examined.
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
    // Clamped to the list, so a count that reaches past the end is harmless. The sum is done in
    // double because count may be larger than an index can hold.
    const double end = std::min(double(index) + count, double(list->length()));
    for (; double(index) < end; ++index) {
        if (list->isEmptyAt(index))
            return double(index);
    }
    return -1;
}

// Collects the reply's direct "error" children. A missing message becomes an empty text and an
// unreadable code becomes 0, so each error element yields an entry; the element itself goes along
// for details. An empty list means that no error was reported.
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

// True when at least one error carries one of the codes. With an empty code list the answer is
// false, even if there are errors.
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
        // The module's address is put together from the application path, root and runtime: base
        // "b/", root "r" and runtime "m" give "b/r/m". The two flags are true only for the exact
        // text "true".
        modules.append(std::make_shared<ModuleVO>(
            e->attribute(u"uri"), base + e->attribute(u"root") + u'/' + e->attribute(u"runtime"),
            e->attribute(u"isDefault") == u"true", e->attribute(u"isPublic") == u"true", e->attribute(u"labelKey"),
            e->attribute(u"descriptionKey"), e->attribute(u"state"), e->attribute(u"standaloneURL")));
    }
    return modules;
}

// Chooses the class by the element's type and gives null for an unknown one, which callers must
// expect. The caching flag reaches only folders and albums, the kinds that build children.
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
        // Albums arrive with type "folder" as well; a non-empty canDownload attribute is what
        // tells them apart.
        if (!element->attributeIsEmpty(u"canDownload"))
            return AlbumVO::create(element, caching);
        return FolderVO::create(element, caching);
    }
    return nullptr;
}

// Gives the one shared node for an element's href. A known node is updated in place, so views that
// hold it see the new data; a new one is created, registered and linked to its parent. Without the
// cache the result is a separate object, neither registered nor linked.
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
        // The start offset matters only here: it tells the update where the reply's page begins
        // within the children already held.
        found->updateVO(*copy, start);
        return found;
    }
    std::shared_ptr<AssetVO> node = instantiateAssetVO(element, true);
    if (!node)
        return nullptr;
    // Registered before the parent lookup, so a node that names itself as parent finds itself
    // there. The comparison below then keeps it from becoming its own parent.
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
        // Elements of unknown type give no node, so the result may be shorter than the input and
        // positions need not match.
        if (std::shared_ptr<AssetVO> node = buildAssetVO(e))
            nodes.push_back(std::move(node));
    }
    return std::make_shared<ArrayCollection<AssetVO>>(std::move(nodes));
}

QList<std::shared_ptr<ContactVO>> ToolBox::buildContacts(const std::vector<XmlElement::Ptr> &elements)
{
    QList<std::shared_ptr<ContactVO>> contacts;
    for (const XmlElement::Ptr &e : elements) {
        if (e)
            contacts.append(std::make_shared<ContactVO>(e->attribute(u"DisplayName"), e->attribute(u"email"),
                                                        e->attribute(u"href")));
    }
    return contacts;
}

QList<std::shared_ptr<JobVO>> ToolBox::buildJobs(const std::vector<XmlElement::Ptr> &elements)
{
    QList<std::shared_ptr<JobVO>> jobs;
    for (const XmlElement::Ptr &e : elements) {
        if (e)
            jobs.append(std::make_shared<JobVO>(e));
    }
    return jobs;
}

QList<std::shared_ptr<LogVO>> ToolBox::buildLogs(const std::vector<XmlElement::Ptr> &elements)
{
    QList<std::shared_ptr<LogVO>> logs;
    for (const XmlElement::Ptr &e : elements) {
        if (e)
            logs.append(std::make_shared<LogVO>(e));
    }
    return logs;
}

namespace {

// The theme's name and locale in the given locale: from its names/name children.
std::shared_ptr<AlbumTheme> themeHead(const XmlElement::Ptr &theme, const QString &locale)
{
    QString name, nameLocale;
    bool found = false;
    for (const XmlElement::Ptr &names : theme->childrenNamed(u"names")) {
        for (const XmlElement::Ptr &n : names->childrenNamed(u"name")) {
            if (n->attribute(u"locale") == locale) {
                name = n->attribute(u"value");
                nameLocale = n->attribute(u"locale");
                found = true;
                break;
            }
        }
        // The inner break leaves only one group, so the flag ends the outer loop. Testing the name
        // instead would fail for a match whose value is empty. With no match the theme is still
        // made, with null name and locale.
        if (found)
            break;
    }
    return std::make_shared<AlbumTheme>(theme->attribute(u"id"), theme->attribute(u"href"), name, nameLocale);
}

// Every element below the root (not the root itself) in document order.
template<class Visit>
void forEachDescendant(const XmlElement::Ptr &root, Visit visit)
{
    // Each entry holds an element and the index of its next child, which replaces recursion, so
    // deep documents do not use up the call stack. A root with children a and c, where a holds b,
    // is visited as a, b, c.
    std::vector<std::pair<const XmlElement *, size_t>> stack{{root.get(), 0}};
    while (!stack.empty()) {
        auto &[element, next] = stack.back();
        if (next >= element->children().size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before emplace_back, because growing the vector can move the pair
        // that element and next refer to; neither may be used after that.
        const XmlElement::Ptr &child = element->children()[next++];
        visit(child);
        stack.emplace_back(child.get(), 0);
    }
}

// The first matching style in document order wins; a theme without the property gives an empty
// text.
QString styleValue(const XmlElement::Ptr &theme, QStringView property)
{
    for (const XmlElement::Ptr &styles : theme->childrenNamed(u"styles")) {
        for (const XmlElement::Ptr &style : styles->childrenNamed(u"style")) {
            if (style->attribute(u"property") == property)
                return style->attribute(u"value");
        }
    }
    return QStringLiteral("");
}

double childNumber(const XmlElement::Ptr &element, QStringView child)
{
    const XmlElement::Ptr c = element->firstChild(child);
    return EcmaScript::toNumber(c ? c->text() : QString());
}

QString childText(const XmlElement::Ptr &element, QStringView child)
{
    const XmlElement::Ptr c = element->firstChild(child);
    return c ? c->text() : QStringLiteral("");
}

} // namespace

QList<std::shared_ptr<AlbumTheme>> ToolBox::buildThemes(const XmlElement::Ptr &element, const QString &locale)
{
    QList<std::shared_ptr<AlbumTheme>> themes;
    if (!element)
        return themes;
    // Takes themes at any depth but reads just the two background styles, enough for a list;
    // buildTheme() reads all of them. A style the theme lacks is stored as empty text.
    forEachDescendant(element, [&](const XmlElement::Ptr &e) {
        if (!e->hasName(u"theme"))
            return;
        std::shared_ptr<AlbumTheme> theme = themeHead(e, locale);
        theme->setStyle(AlbumTheme::BACKGROUND_IMAGE_TILE, styleValue(e, AlbumTheme::BACKGROUND_IMAGE_TILE));
        theme->setStyle(AlbumTheme::BACKGROUND_COLOR, styleValue(e, AlbumTheme::BACKGROUND_COLOR));
        themes.append(theme);
    });
    return themes;
}

// Here the element is the theme itself, not a container of themes, and style elements are picked
// up at any depth below it.
std::shared_ptr<AlbumTheme> ToolBox::buildTheme(const XmlElement::Ptr &element, const QString &locale)
{
    if (!element)
        return nullptr;
    std::shared_ptr<AlbumTheme> theme = themeHead(element, locale);
    forEachDescendant(element, [&](const XmlElement::Ptr &e) {
        if (e->hasName(u"style"))
            theme->setStyle(e->attribute(u"property"), e->attribute(u"value"));
    });
    return theme;
}

std::shared_ptr<AdVO> ToolBox::buildAd(const XmlElement::Ptr &element)
{
    if (!element)
        return nullptr;
    // Only an explicit "no" gives the hidden ad, which needs no further data; a missing attribute
    // counts as shown.
    if (element->attribute(u"display") == u"no")
        return std::make_shared<AdVO>(false);
    const XmlElement::Ptr content = element->firstChild(u"content");
    const XmlElement::Ptr link = element->firstChild(u"link");
    auto number = [](const XmlElement::Ptr &e, QStringView name) {
        return EcmaScript::toNumber(e ? e->attribute(name) : QString());
    };
    // Hides the file's label lookup of the same name for the rest of this method. Both helpers
    // accept a null element, so an ad without content or link is still built.
    auto text = [](const XmlElement::Ptr &e, QStringView name) { return e ? e->attribute(name) : QStringLiteral(""); };
    return std::make_shared<AdVO>(true, EcmaScript::toNumber(element->attribute(u"id")), text(content, u"href"),
                                  text(link, u"href"), number(content, u"width"), number(content, u"height"),
                                  text(content, u"type"), number(content, u"duration"));
}

// Lists permanent devices first, then USB ones. Permanent devices always count as main storage and
// take their name and port from the label texts, while a USB device reports its own.
QList<std::shared_ptr<StorageDeviceVO>> ToolBox::buildStorageDevices(const XmlElement::Ptr &report)
{
    QList<std::shared_ptr<StorageDeviceVO>> devices;
    if (!report)
        return devices;
    const QString permanentName = text(QStringLiteral("diskSpaceAlertDialog.permanentDevice.name"));
    const QString permanentPort = text(QStringLiteral("diskSpaceAlertDialog.permanentDevice.port"));
    for (const XmlElement::Ptr &d : report->childrenNamed(u"permanent_device")) {
        devices.append(std::make_shared<StorageDeviceVO>(permanentName, permanentPort, childNumber(d, u"capacity"),
                                                         childNumber(d, u"freespace"), true,
                                                         getMainStorageMediaSourcesNamesCSV(),
                                                         childText(d, u"space_warning")));
    }
    for (const XmlElement::Ptr &d : report->childrenNamed(u"usb_device")) {
        // Main storage is described by the names of the user's media sources, any other device by
        // its mount points.
        const bool main = childText(d, u"isMainStorage") == u"true";
        devices.append(std::make_shared<StorageDeviceVO>(
            childText(d, u"vendor"), childText(d, u"bustype"), childNumber(d, u"capacity"),
            childNumber(d, u"freespace"), main,
            main ? getMainStorageMediaSourcesNamesCSV() : getExternalStorageMountsCSV(d),
            childText(d, u"space_warning")));
    }
    return devices;
}

// Joins the names of the signed-in user's sources, leaving out the external storage entry. No user
// and no names both give a null string.
QString ToolBox::getMainStorageMediaSourcesNamesCSV()
{
    const std::shared_ptr<UserVO> user = ModelContext::user();
    if (!user)
        return QString();
    QStringList names;
    for (const auto &source : user->mediaSources()) {
        if (source && source->id() != MediaSourceVO::EXTERNAL_STORAGE)
            names.append(source->name());
    }
    return names.isEmpty() ? QString() : names.join(QStringLiteral(", "));
}

QString ToolBox::getExternalStorageMountsCSV(const XmlElement::Ptr &device)
{
    if (!device)
        return QString();
    QStringList mounts;
    if (const XmlElement::Ptr partitions = device->firstChild(u"partitions")) {
        for (const XmlElement::Ptr &p : partitions->childrenNamed(u"partition"))
            mounts.append(p->attribute(u"mountpoint"));
    }
    return mounts.isEmpty() ? QString() : mounts.join(QStringLiteral(", "));
}

std::shared_ptr<MediaSourceVO> ToolBox::getMediaSourceByID(const QList<std::shared_ptr<MediaSourceVO>> &sources,
                                                           const QString &id)
{
    for (const auto &source : sources) {
        if (source && source->id() == id)
            return source;
    }
    return nullptr;
}

// Mirrors an XML tree as folders below the given one, recursing as deep as the elements nest. Each
// child becomes a folder node whatever its own type says, and none goes through the cache.
void ToolBox::convertXMLToFolderVOList(const XmlElement::Ptr &element, const std::shared_ptr<AssetVO> &folder)
{
    if (!element || !folder)
        return;
    // Runs over a copy of the child list, so the loop stays valid even if the element's children
    // change while nodes are built.
    for (const XmlElement::Ptr &child : std::vector<XmlElement::Ptr>(element->children())) {
        std::shared_ptr<FolderVO> node = FolderVO::create(child, false);
        node->setType(AssetVO::FOLDER_TYPE);
        folder->addChild(node);
        if (child->childCount() > 0)
            convertXMLToFolderVOList(child, node);
    }
}

QString ToolBox::buildContentsLabel(const AssetVO &asset, bool enclosed)
{
    const auto *backup = dynamic_cast<const BackupAssetVO *>(&asset);
    // A backup entry has its own class, so its type field decides whether it is labelled as a
    // folder.
    if (dynamic_cast<const FolderVO *>(&asset) || (backup && backup->type() == AssetVO::FOLDER_TYPE)) {
        // The numbers fill the text's placeholders by position: files first, then folders. Album
        // texts take the file count alone, and any other asset gets a null string.
        return ResourceManager::instance().getString(
            Constants::BUNDLE_NAME,
            enclosed ? QStringLiteral("folder.contents.childCount") : QStringLiteral("folder.contents.childCount.notEnclosed"),
            {QString::number(asset.numberFiles()), QString::number(asset.numberFolders())});
    }
    if (dynamic_cast<const AlbumVO *>(&asset)) {
        return ResourceManager::instance().getString(
            Constants::BUNDLE_NAME,
            enclosed ? QStringLiteral("album.contents.childCount") : QStringLiteral("album.contents.childCount.notEnclosed"),
            {QString::number(asset.numberFiles())});
    }
    return QString();
}

void ToolBox::installWMP()
{
    // Before the client configuration is known there is no address to open, so the call does
    // nothing.
    if (const auto config = ModelContext::clientConfig())
        goToURL(config->windowsMediaPlayerDownloadURL(), Constants::_BLANK);
}

void ToolBox::installQTP()
{
    if (const auto config = ModelContext::clientConfig())
        goToURL(config->quicktimeMediaPlayerDownloadURL(), Constants::_BLANK);
}

bool ToolBox::hasMediaSource(const std::vector<std::shared_ptr<AssetVO>> &assets)
{
    return std::any_of(assets.begin(), assets.end(), [](const auto &a) { return a && a->mediaSourceRoot(); });
}

bool ToolBox::hasExternalDrive(const std::vector<std::shared_ptr<AssetVO>> &assets)
{
    return std::any_of(assets.begin(), assets.end(), [](const auto &a) {
        // The cast gives null for a null entry as well as for an asset that is no folder, so
        // neither needs its own test.
        const auto *folder = dynamic_cast<const FolderVO *>(a.get());
        return folder && folder->isExternalDrive();
    });
}

// Climbs from the asset through its parents to the first external drive and returns that drive's
// href. The search starts at the asset itself, so a drive counts as its own child.
std::pair<bool, QString> ToolBox::isExternalStorageChild(const AssetVO &asset)
{
    std::unordered_set<const AssetVO *> seen;
    std::shared_ptr<AssetVO> keep; // holds each parent while it is looked at
    // The insert fails on a node already visited, which ends the loop if the parent links form a
    // circle.
    for (const AssetVO *node = &asset; node && seen.insert(node).second; node = keep.get()) {
        if (const auto *folder = dynamic_cast<const FolderVO *>(node); folder && folder->isExternalDrive())
            return {true, folder->href()};
        // node is a raw pointer, so the shared pointer must hold the parent until the next step
        // has read that parent's own parent.
        keep = node->parent();
    }
    return {false, QString()};
}
