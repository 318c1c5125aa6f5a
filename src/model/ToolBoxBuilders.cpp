/*
 * Turns reply elements into model records and answers questions about those records. Asset
 * elements take the longest path: the type attribute picks the class, and with the cache on, the
 * href decides between merging into the registered node and registering a new one, so that one
 * href stays one object. The other builders create fresh records at each call and skip null
 * elements. Storage devices also draw on the signed-in user's media sources and on localized
 * texts, so these have to be in place before the devices are built.
 */
#include "model/ToolBoxBuilders.h"

#include "common/Constants.h"
#include "model/AdVO.h"
#include "model/AlbumTheme.h"
#include "model/AlbumVO.h"
#include "model/ArrayCollection.h"
#include "model/AssetCache.h"
#include "model/AudioVO.h"
#include "model/BackupAssetVO.h"
#include "model/ContactVO.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/JobVO.h"
#include "model/LogVO.h"
#include "model/MediaSourceVO.h"
#include "model/ModelContext.h"
#include "model/ModuleVO.h"
#include "model/StorageDeviceVO.h"
#include "model/UserVO.h"
#include "model/VideoVO.h"
#include "platform/EcmaScript.h"
#include "platform/ResourceManager.h"

#include <QLoggingCategory>

#include <algorithm>
#include <unordered_set>

Q_DECLARE_LOGGING_CATEGORY(lcToolBox)

namespace {

QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

// Picks the record class from the type attribute, matched exactly. The caching flag matters only
// to folders and albums, which receive it along with the element. A null element and an unknown
// type both give null, which callers treat as "skip this one".
std::shared_ptr<AssetVO> instantiateAssetVO(const XmlElement::Ptr &element, bool caching)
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
        // Albums arrive as folders too and are told apart by canDownload having any text at all:
        // canDownload="false" still makes an album.
        if (!element->attributeIsEmpty(u"canDownload"))
            return AlbumVO::create(element, caching);
        return FolderVO::create(element, caching);
    }
    return nullptr;
}

} // namespace

QList<std::shared_ptr<MediaSourceVO>> ToolBox::buildMediaSources(const std::vector<XmlElement::Ptr> &elements)
{
    QList<std::shared_ptr<MediaSourceVO>> sources;
    for (const XmlElement::Ptr &e : elements) {
        // Skipped elements leave no gap, so positions in the result need not match positions in
        // the input.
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
        // The address is base, root, a slash and runtime: root "mods/a" with runtime "b.js" adds
        // "mods/a/b.js" to the base. Nothing is put between base and root, so one of them has to
        // bring the separator. The two flags are true only for the exact text "true"; "True" or
        // "1" count as false.
        modules.append(std::make_shared<ModuleVO>(
            e->attribute(u"uri"), base + e->attribute(u"root") + u'/' + e->attribute(u"runtime"),
            e->attribute(u"isDefault") == u"true", e->attribute(u"isPublic") == u"true", e->attribute(u"labelKey"),
            e->attribute(u"descriptionKey"), e->attribute(u"state"), e->attribute(u"standaloneURL")));
    }
    return modules;
}

std::shared_ptr<AssetVO> ToolBox::buildAssetVO(const XmlElement::Ptr &element, std::int32_t start, bool useCache)
{
    if (!element)
        return nullptr;
    // The start offset has no effect here: nothing is merged, and a caller that wants the page
    // placed passes the offset to updateVO() itself, as mergePage() does.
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
        // The registered node is returned, not the copy, so existing holders see the new data and
        // the copy is dropped.
        found->updateVO(*copy, start);
        return found;
    }
    std::shared_ptr<AssetVO> node = instantiateAssetVO(element, true);
    if (!node)
        return nullptr;
    // Registered before the parent lookup, so a node whose parentHref is its own href can find
    // itself there; the parent != node test keeps it from becoming its own parent. A parent not
    // registered yet is simply left unset.
    cache.addAsset(node);
    if (std::shared_ptr<AssetVO> parent = cache.getAsset(node->parentHref()); parent && parent != node)
        node->setParent(parent);
    return node;
}

void ToolBox::mergePage(AssetVO &node, const XmlElement::Ptr &page, std::int32_t offset, const QString &startHref)
{
    if (!page)
        return;
    // With an empty startHref and offset 50 the page starts at 50. With a startHref and
    // assetsOffset="120" it starts at 120 and the offset argument is ignored, since the caller
    // could not know the position in advance.
    const std::int32_t start =
        startHref.isEmpty() ? offset : EcmaScript::parseIntToInt32(page->attribute(u"assetsOffset"));
    // In the cached case the target is whatever is registered under the page's own href, and node
    // is asked only for its caching mode; hence the unused result. Without caching, the page
    // becomes a separate copy that is merged into node here, and a page of unknown kind changes
    // nothing.
    if (node.allowCaching())
        buildAssetVO(page, start, true);
    else if (const std::shared_ptr<AssetVO> copy = buildAssetVO(page, start, false))
        node.updateVO(*copy, start);
}

std::shared_ptr<ArrayCollection<AssetVO>> ToolBox::buildAssets(const std::vector<XmlElement::Ptr> &elements)
{
    std::vector<std::shared_ptr<AssetVO>> nodes;
    nodes.reserve(elements.size());
    for (const XmlElement::Ptr &e : elements) {
        // Two elements with the same registered href put the same node into the list twice;
        // duplicates are not removed.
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
        // The record gets the whole element, unlike a contact, which is given three attribute
        // texts.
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
    // Both stay null when no name matches the locale; the theme is still built, with its id and
    // href.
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
        // The break above leaves only the inner loop; this one stops the search, so the first
        // match in document order wins.
        if (found)
            break;
    }
    return std::make_shared<AlbumTheme>(theme->attribute(u"id"), theme->attribute(u"href"), name, nameLocale);
}

// Every element below the root (not the root itself) in document order.
template<class Visit>
void forEachDescendant(const XmlElement::Ptr &root, Visit visit)
{
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack. Each
    // entry holds an element and the index of its next child: for a root with children a and c,
    // where a contains b, the visits are a, b, c.
    std::vector<std::pair<const XmlElement *, size_t>> stack{{root.get(), 0}};
    while (!stack.empty()) {
        // These are references into the stack, and the emplace_back below may move its storage.
        // That is why next is advanced before the push and neither name is used after it.
        auto &[element, next] = stack.back();
        if (next >= element->children().size()) {
            stack.pop_back();
            continue;
        }
        const XmlElement::Ptr &child = element->children()[next++];
        // Visiting before descending puts a parent ahead of its children. The visitor must not
        // change the tree, because child refers into the parent's list and the stack keeps raw
        // pointers.
        visit(child);
        stack.emplace_back(child.get(), 0);
    }
}

// The first style with this property wins; without one the result is empty but not null.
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
    // A missing child goes through the same conversion, as a null text, so the caller gets
    // whatever number that yields rather than an error.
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
    // The walk also goes on below a theme, so a theme nested in another gets its own entry.
    forEachDescendant(element, [&](const XmlElement::Ptr &e) {
        if (!e->hasName(u"theme"))
            return;
        std::shared_ptr<AlbumTheme> theme = themeHead(e, locale);
        // Only these two styles are copied, and both are set even when the element lacks them,
        // with an empty value. buildTheme() instead passes on every style it meets.
        theme->setStyle(AlbumTheme::BACKGROUND_IMAGE_TILE, styleValue(e, AlbumTheme::BACKGROUND_IMAGE_TILE));
        theme->setStyle(AlbumTheme::BACKGROUND_COLOR, styleValue(e, AlbumTheme::BACKGROUND_COLOR));
        themes.append(theme);
    });
    return themes;
}

std::shared_ptr<AlbumTheme> ToolBox::buildTheme(const XmlElement::Ptr &element, const QString &locale)
{
    if (!element)
        return nullptr;
    // The element itself is taken as the theme, whatever its name; a wrapper around a theme would
    // supply its own id and href.
    std::shared_ptr<AlbumTheme> theme = themeHead(element, locale);
    forEachDescendant(element, [&](const XmlElement::Ptr &e) {
        // Styles are handed over in document order at any depth, including repeated properties.
        if (e->hasName(u"style"))
            theme->setStyle(e->attribute(u"property"), e->attribute(u"value"));
    });
    return theme;
}

std::shared_ptr<AdVO> ToolBox::buildAd(const XmlElement::Ptr &element)
{
    if (!element)
        return nullptr;
    // Only the exact text "no" hides the advertisement; an absent or different value shows it.
    if (element->attribute(u"display") == u"no")
        return std::make_shared<AdVO>(false);
    const XmlElement::Ptr content = element->firstChild(u"content");
    const XmlElement::Ptr link = element->firstChild(u"link");
    // Both helpers accept a null element, so an advertisement without content or link is still
    // built, with empty texts for the missing part.
    auto number = [](const XmlElement::Ptr &e, QStringView name) {
        return EcmaScript::toNumber(e ? e->attribute(name) : QString());
    };
    auto text = [](const XmlElement::Ptr &e, QStringView name) { return e ? e->attribute(name) : QStringLiteral(""); };
    return std::make_shared<AdVO>(true, EcmaScript::toNumber(element->attribute(u"id")), text(content, u"href"),
                                  text(link, u"href"), number(content, u"width"), number(content, u"height"),
                                  text(content, u"type"), number(content, u"duration"));
}

QList<std::shared_ptr<StorageDeviceVO>> ToolBox::buildStorageDevices(const XmlElement::Ptr &report)
{
    QList<std::shared_ptr<StorageDeviceVO>> devices;
    if (!report)
        return devices;
    // Permanent devices share these localized texts, as their name and port are not read from the
    // report; USB devices use their vendor and bustype instead.
    const QString permanentName = text(QStringLiteral("diskSpaceAlertDialog.permanentDevice.name"));
    const QString permanentPort = text(QStringLiteral("diskSpaceAlertDialog.permanentDevice.port"));
    for (const XmlElement::Ptr &d : report->childrenNamed(u"permanent_device")) {
        devices.append(std::make_shared<StorageDeviceVO>(permanentName, permanentPort, childNumber(d, u"capacity"),
                                                         childNumber(d, u"freespace"), true,
                                                         getMainStorageMediaSourcesNamesCSV(),
                                                         childText(d, u"space_warning")));
    }
    for (const XmlElement::Ptr &d : report->childrenNamed(u"usb_device")) {
        // A USB disk can be the main storage as well. It then lists the user's media sources, like
        // a permanent device; otherwise it lists its own mount points.
        const bool main = childText(d, u"isMainStorage") == u"true";
        devices.append(std::make_shared<StorageDeviceVO>(
            childText(d, u"vendor"), childText(d, u"bustype"), childNumber(d, u"capacity"),
            childNumber(d, u"freespace"), main,
            main ? getMainStorageMediaSourcesNamesCSV() : getExternalStorageMountsCSV(d),
            childText(d, u"space_warning")));
    }
    return devices;
}

QString ToolBox::getMainStorageMediaSourcesNamesCSV()
{
    // The local pointer keeps the user alive during the loop.
    const std::shared_ptr<UserVO> user = ModelContext::user();
    if (!user)
        return QString();
    QStringList names;
    for (const auto &source : user->mediaSources()) {
        // Sources on external storage are left out because they do not lie on the main storage:
        // "Photos", "Music" and an external one give "Photos, Music".
        if (source && source->id() != MediaSourceVO::EXTERNAL_STORAGE)
            names.append(source->name());
    }
    // Null rather than empty tells "nothing named" apart, a difference StorageDeviceVO keeps when
    // it compares texts.
    return names.isEmpty() ? QString() : names.join(QStringLiteral(", "));
}

QString ToolBox::getExternalStorageMountsCSV(const XmlElement::Ptr &device)
{
    if (!device)
        return QString();
    QStringList mounts;
    // Only the first partitions child is read; a device without one has no mounts and gives null.
    if (const XmlElement::Ptr partitions = device->firstChild(u"partitions")) {
        for (const XmlElement::Ptr &p : partitions->childrenNamed(u"partition"))
            mounts.append(p->attribute(u"mountpoint"));
    }
    return mounts.isEmpty() ? QString() : mounts.join(QStringLiteral(", "));
}

std::shared_ptr<MediaSourceVO> ToolBox::getMediaSourceByID(const QList<std::shared_ptr<MediaSourceVO>> &sources,
                                                           const QString &id)
{
    // A linear search that skips null entries; when ids repeat, the first source wins.
    for (const auto &source : sources) {
        if (source && source->id() == id)
            return source;
    }
    return nullptr;
}

void ToolBox::convertXMLToFolderVOList(const XmlElement::Ptr &element, const std::shared_ptr<AssetVO> &folder)
{
    if (!element || !folder)
        return;
    // Loops over a copy of the child list, so the iteration does not depend on that list staying
    // unchanged while nodes are built.
    for (const XmlElement::Ptr &child : std::vector<XmlElement::Ptr>(element->children())) {
        // Every child becomes a folder whatever its element says, and the cache is bypassed, so
        // these nodes stay apart from registered ones. The type is set explicitly because the
        // element need not supply it.
        std::shared_ptr<FolderVO> node = FolderVO::create(child, false);
        node->setType(AssetVO::FOLDER_TYPE);
        folder->addChild(node);
        // The recursion adds grandchildren to the new node, which already hangs in the tree, so
        // the result mirrors the nesting of the elements.
        if (child->childCount() > 0)
            convertXMLToFolderVOList(child, node);
    }
}

QString ToolBox::buildContentsLabel(const AssetVO &asset, bool enclosed)
{
    // A backup asset is not judged by its class alone: it counts as a folder when its type says
    // so.
    const auto *backup = dynamic_cast<const BackupAssetVO *>(&asset);
    if (dynamic_cast<const FolderVO *>(&asset) || (backup && backup->type() == AssetVO::FOLDER_TYPE)) {
        // The arguments are positional, files first: 3 files and 2 folders pass "3" and "2". The
        // album text below takes the file count alone.
        return ResourceManager::instance().getString(
            Constants::BUNDLE_NAME,
            enclosed ? QStringLiteral("folder.contents.childCount")
                     : QStringLiteral("folder.contents.childCount.notEnclosed"),
            {QString::number(asset.numberFiles()), QString::number(asset.numberFolders())});
    }
    if (dynamic_cast<const AlbumVO *>(&asset)) {
        return ResourceManager::instance().getString(
            Constants::BUNDLE_NAME,
            enclosed ? QStringLiteral("album.contents.childCount")
                     : QStringLiteral("album.contents.childCount.notEnclosed"),
            {QString::number(asset.numberFiles())});
    }
    return QString();
}

bool ToolBox::hasMediaSource(const std::vector<std::shared_ptr<AssetVO>> &assets)
{
    // Null entries are passed over, and an empty list gives false.
    return std::any_of(assets.begin(), assets.end(), [](const auto &a) { return a && a->mediaSourceRoot(); });
}

bool ToolBox::hasExternalDrive(const std::vector<std::shared_ptr<AssetVO>> &assets)
{
    return std::any_of(assets.begin(), assets.end(), [](const auto &a) {
        // The cast of a null entry gives null, so it counts as no drive. Only the listed assets
        // are examined, not their parents; isExternalStorageChild() does the climbing.
        const auto *folder = dynamic_cast<const FolderVO *>(a.get());
        return folder && folder->isExternalDrive();
    });
}

std::pair<bool, QString> ToolBox::isExternalStorageChild(const AssetVO &asset)
{
    std::unordered_set<const AssetVO *> seen;
    std::shared_ptr<AssetVO> keep; // holds each parent while it is looked at
    // The climb begins at the asset itself, so an external drive counts as its own holder.
    // Recording visited nodes ends the loop if parents form a ring: with A under B and B under A,
    // the second arrival at A fails to insert and the answer is false.
    for (const AssetVO *node = &asset; node && seen.insert(node).second; node = keep.get()) {
        if (const auto *folder = dynamic_cast<const FolderVO *>(node); folder && folder->isExternalDrive())
            return {true, folder->href()};
        keep = node->parent();
    }
    return {false, QString()};
}
