/*
 * Implements a node of the media tree on top of an XML element: most fields are read from and
 * written to the element's attributes, while parent, children and sub-folders live in memory. init
 * builds the children the element carries and pads the lists with empty slots up to the announced
 * counts; updateVO later merges replies and places each page of children in its slots. Child and
 * folder lists hold strong pointers and the parent link is weak, so additions are first tested
 * with wouldCycle. AssetCache supplies existing nodes by href, so that a reply updates the object
 * already in use.
 */
#include "model/AssetVO.h"

#include "common/Constants.h"
#include "common/ToolBoxFormatters.h"
#include "model/AssetCache.h"
#include "model/AudioVO.h"
#include "model/FieldRules.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/ToolBoxBuilders.h"
#include "model/VideoVO.h"

#include <QLoggingCategory>

#include <unordered_set>

const QString AssetVO::IMAGE_TYPE = QStringLiteral("image");
const QString AssetVO::VIDEO_TYPE = QStringLiteral("video");
const QString AssetVO::AUDIO_TYPE = QStringLiteral("audio");
const QString AssetVO::DOCUMENT_TYPE = QStringLiteral("document");
const QString AssetVO::FOLDER_TYPE = QStringLiteral("folder");
const QString AssetVO::NAME_FIELD = QStringLiteral("name");
const QString AssetVO::TAGS_FIELD = QStringLiteral("tags");
const QString AssetVO::CAPTION_FIELD = QStringLiteral("caption");
const QString AssetVO::TYPE_FIELD = QStringLiteral("type");
// This is the property name, not the attribute: AlbumVO, for one, keeps the value in `mtime` and
// announces it as `lastModified`.
const QString AssetVO::MTIME_FIELD = QStringLiteral("lastModified");
const QString AssetVO::MIME_TYPE_FIELD = QStringLiteral("mimeType");

// The critical threshold leaves this category's warnings and debug lines off unless logging rules
// enable them, so a refused child or a cut page normally shows only in the result.
Q_LOGGING_CATEGORY(lcAssetVO, "common.model.vo.AssetVO", QtCriticalMsg)

namespace {

// Takes 64 bits so that a count is judged before it is narrowed. Zero and negative counts, such as
// the -1 of an unknown filtered count, give no slots, and the cap bounds how far an announced
// number can size a list.
qsizetype clampSlots(qint64 count)
{
    if (count <= 0)
        return 0;
    if (count > AssetVO::MAX_CHILD_SLOTS) {
        qCWarning(lcAssetVO) << "announced child count" << count << "cut to" << AssetVO::MAX_CHILD_SLOTS;
        return AssetVO::MAX_CHILD_SLOTS;
    }
    return qsizetype(count);
}

} // namespace

AssetVO::Ptr AssetVO::create(XmlElement::Ptr element, bool caching)
{
    return make<AssetVO>(std::move(element), caching);
}

AssetVO::AssetVO(ConstructKey, XmlElement::Ptr element)
    : m_asset(element ? std::move(element) : XmlElement::create(u"file"))
{
}

AssetVO::~AssetVO() = default;

// Cannot run from the constructor: addChild calls shared_from_this, which needs a shared_ptr that
// already owns the node.
void AssetVO::init(bool caching)
{
    // A snapshot: building a child must not be disturbed by changes to this element.
    const std::vector<XmlElement::Ptr> files = m_asset->childrenNamed(u"file");
    for (const XmlElement::Ptr &file : files)
        addChildXML(file, caching);

    // With nbFiles 10, nbFolders 2 and three children present, one of them a folder, 12 - 3 = 9
    // empty slots are added and min(9, 2 - 1) = 1 placeholder folder.
    const qint64 expected = isChildrenFiltered() ? filteredChildren() : totalChildren();
    const qint64 have = m_children ? m_children->size() : 0;
    const qsizetype missing = clampSlots(expected) - qsizetype(have);
    if (missing <= 0)
        return;
    qint64 missingFolders = qint64(numberFolders()) - (m_folders ? m_folders->size() : 0);
    children().appendEmpty(missing);
    // Folders are padded only as far as there are empty slots to go with them.
    const qint64 placeholders = std::min<qint64>(std::min<qint64>(missing, missingFolders), MAX_FOLDER_PLACEHOLDERS);
    for (qint64 i = 0; i < placeholders; ++i)
        newEmptyFolder();
}

// --- element-backed fields ---------------------------------------------------------------

QString AssetVO::name() const { return getAttribute(u"name"); }
void AssetVO::setName(const QString &value) { setTextField(u"name", u"name", value); }
QString AssetVO::path() const { return getAttribute(u"path"); }
void AssetVO::setPath(const QString &value) { setTextField(u"path", u"path", value); }
QString AssetVO::type() const { return getAttribute(u"type"); }
void AssetVO::setType(const QString &value) { setTextField(u"type", u"type", value); }
QString AssetVO::href() const { return getAttribute(u"href"); }
QString AssetVO::parentHref() const { return getAttribute(u"parentHref"); }
void AssetVO::setParentHref(const QString &value) { setTextField(u"parentHref", u"parentHref", value); }
QString AssetVO::matchedFields() const { return getAttribute(u"matchedFields"); }
void AssetVO::setMatchedFields(const QString &value) { setTextField(u"matchedFields", u"matchedFields", value); }
QString AssetVO::sortingFilter() const { return getAttribute(u"sort"); }
// The two names differ on purpose of use: the element's attribute is `sort`, while listeners hear
// of `sortingFilter`.
void AssetVO::setSortingFilter(const QString &value) { setTextField(u"sort", u"sortingFilter", value); }
QString AssetVO::mediaFilter() const { return getAttribute(u"mediafilter"); }
void AssetVO::setMediaFilter(const QString &value) { setTextField(u"mediafilter", u"mediaFilter", value); }
QString AssetVO::readOnly() const { return getAttribute(u"readOnly"); }
void AssetVO::setReadOnly(const QString &value) { setTextField(u"readOnly", u"readOnly", value); }
bool AssetVO::isReadOnly() const { return m_asset && !m_asset->attributeIsEmpty(u"readOnly"); }

void AssetVO::setHref(const QString &value)
{
    const QString old = href();
    if (old == value)
        return;
    // The attribute changes first, then the cache key, then listeners are told; a listener that
    // looks the node up by its new href therefore finds it.
    setAttribute(u"href", value);
    if (m_cacheListening)
        AssetCache::instance().hrefChanged(this, old, value);
    notifyPropertyChange(u"href", old, value);
}

std::int32_t AssetVO::numberFiles() const { return FieldRules::int32(getAttribute(u"nbFiles")); }
std::int32_t AssetVO::numberFolders() const { return FieldRules::int32(getAttribute(u"nbFolders")); }

// -1 stands for no count given, which keeps it apart from 0, a filter that matches nothing.
std::int32_t AssetVO::filteredChildren() const
{
    const QString text = getAttribute(u"nbFilteredAssets");
    return text.isEmpty() ? -1 : FieldRules::int32(text);
}

void AssetVO::setNumberFiles(std::int32_t value)
{
    const std::int32_t old = numberFiles();
    if (old == value)
        return;
    setAttribute(u"nbFiles", FieldRules::intText(value));
    notifyPropertyChange(u"numberFiles", old, value);
}

void AssetVO::setNumberFolders(std::int32_t value)
{
    const std::int32_t old = numberFolders();
    if (old == value)
        return;
    setAttribute(u"nbFolders", FieldRules::intText(value));
    notifyPropertyChange(u"numberFolders", old, value);
}

void AssetVO::setFilteredChildren(std::int32_t value)
{
    const std::int32_t old = filteredChildren();
    if (old == value)
        return;
    setAttribute(u"nbFilteredAssets", FieldRules::intText(value));
    notifyPropertyChange(u"filteredChildren", old, value);
}

// The attribute has the opposite sense: a true `folderfilter` means that folders are not filtered.
// The setter inverts the value again on its way out.
bool AssetVO::foldersFiltered() const
{
    return !FieldRules::toolboxBoolean(getAttribute(u"folderfilter"));
}

void AssetVO::setFoldersFiltered(bool value)
{
    const bool old = foldersFiltered();
    if (old == value)
        return;
    setAttribute(u"folderfilter", FieldRules::booleanText(!value));
    notifyPropertyChange(u"foldersFiltered", old, value);
}

bool AssetVO::mediaSourceRoot() const
{
    return m_asset && !m_asset->attributeIsEmpty(u"mediaSourceRoot");
}

void AssetVO::setMediaSourceRoot(bool value)
{
    const bool old = mediaSourceRoot();
    if (old == value)
        return;
    setAttribute(u"mediaSourceRoot", FieldRules::booleanText(value));
    notifyPropertyChange(u"mediaSourceRoot", old, value);
}

QString AssetVO::classDefaultThumbnailUrl() const { return QStringLiteral("/images/thumbnails/document.png"); }
QString AssetVO::classDefaultWebviewUrl() const { return QStringLiteral("/images/webviews/document.png"); }

QString AssetVO::defaultThumbnailUrl() const
{
    return m_pictureUrls ? (*m_pictureUrls)[0] : classDefaultThumbnailUrl();
}

QString AssetVO::defaultWebviewUrl() const
{
    return m_pictureUrls ? (*m_pictureUrls)[1] : classDefaultWebviewUrl();
}

void AssetVO::setDefaultThumbnailUrl(const QString &value)
{
    const QString old = defaultThumbnailUrl();
    if (old == value)
        return;
    // Both entries are filled when the pair is first made, because from then on the two getters
    // read the pair and no longer the class defaults; a webview URL left out here would read as
    // empty.
    if (!m_pictureUrls)
        m_pictureUrls = std::make_unique<std::array<QString, 2>>(std::array<QString, 2>{old, defaultWebviewUrl()});
    (*m_pictureUrls)[0] = value;
    notifyPropertyChange(u"DEFAULT_THUMBNAIL_URL", old, value);
}

void AssetVO::setDefaultWebviewUrl(const QString &value)
{
    const QString old = defaultWebviewUrl();
    if (old == value)
        return;
    if (!m_pictureUrls)
        m_pictureUrls = std::make_unique<std::array<QString, 2>>(std::array<QString, 2>{defaultThumbnailUrl(), old});
    (*m_pictureUrls)[1] = value;
    notifyPropertyChange(u"DEFAULT_WEBVIEW_URL", old, value);
}

// --- in-memory fields --------------------------------------------------------------------

void AssetVO::setParent(const Ptr &value)
{
    // The link is weak, so a parent that has been destroyed reads as null here and counts as no
    // parent.
    const Ptr old = m_parent.lock();
    if (old == value)
        return;
    if (value && reachesUpward(value.get())) {
        // Parent links outlive removals (removeChild leaves them), so a stale one may close a
        // loop that a walk up the tree would never leave. Break the first link whose parent
        // no longer holds the node; refuse when every link is real.
        for (Ptr x = value, y = x->parent(); y; x = y, y = x->parent()) {
            if (!y->holds(x.get())) {
                x->m_parent.reset();
                break;
            }
        }
        // Cutting one stale link may not be enough: when value is this node itself, for instance,
        // the first comparison still matches.
        if (reachesUpward(value.get())) {
            qCWarning(lcAssetVO) << "refused a parent link that would loop";
            return;
        }
    }
    m_parent = value;
    notifyPropertyChange(u"parent", old, value);
}

// True when this node is `from` or one of its ancestors. Each node is compared before the missing
// parent ends the walk, so the topmost one is tested too. The walk ends only because setParent
// keeps the parent links free of loops.
bool AssetVO::reachesUpward(const AssetVO *from) const
{
    for (Ptr p = from->parent(); ; p = p->parent()) {
        if (from == this)
            return true;
        if (!p)
            return false;
        from = p.get();
    }
}

// Looks at the members directly instead of through getchildren and folders, which would create the
// lists just to search them.
bool AssetVO::holds(const AssetVO *node) const
{
    return (m_children && m_children->contains(node)) || (m_folders && m_folders->contains(node));
}

void AssetVO::setIsBusy(bool value)
{
    if (m_isBusy == value)
        return;
    m_isBusy = value;
    notifyPropertyChange(u"isBusy", !value, value);
}

void AssetVO::setAllowCaching(bool value)
{
    if (m_allowCaching == value)
        return;
    m_allowCaching = value;
    notifyPropertyChange(u"allowCaching", !value, value);
}

void AssetVO::setMatchedKeyword(const QString &value)
{
    setBindable(m_matchedKeyword, value, u"matchedKeyword");
}

// --- the tree ----------------------------------------------------------------------------

const std::shared_ptr<AssetList> &AssetVO::getchildren() const
{
    // Made on first use: a file node never needs one, and thousands of them are alive at once.
    if (!m_children)
        m_children = std::make_shared<AssetList>();
    return m_children;
}

const std::shared_ptr<AssetList> &AssetVO::folders() const
{
    if (!m_folders)
        m_folders = std::make_shared<AssetList>();
    return m_folders;
}

AssetList &AssetVO::children()
{
    return *getchildren();
}

AssetList &AssetVO::folderList()
{
    return *folders();
}

std::int32_t AssetVO::totalChildren() const
{
    // Added in 64 bits, since two large 32-bit counts would overflow; the result is clamped
    // instead of wrapping.
    const qint64 sum = qint64(numberFiles()) + qint64(numberFolders());
    return std::int32_t(std::clamp<qint64>(sum, INT32_MIN, INT32_MAX));
}

// Counts filled slots only. Slots past the stored ones are empty by the list's own rule, so a
// large, mostly unloaded folder is cheap to count.
qsizetype AssetVO::loadedChildren() const
{
    if (!m_children)
        return 0;
    const auto &items = m_children->storedItems();
    return qsizetype(std::count_if(items.begin(), items.end(), [](const Ptr &p) { return bool(p); }));
}

// Needs both a filter and a known count; with a filter but no count, init falls back to the total.
bool AssetVO::isChildrenFiltered() const
{
    return m_asset && !m_asset->attributeIsEmpty(u"mediafilter") && filteredChildren() != -1;
}

// A node lacking its href or type counts as a placeholder: addFolder may replace it and
// getAllLoadedChildren leaves it out.
bool AssetVO::isInitialized() const
{
    return m_asset && !m_asset->attributeIsEmpty(u"href") && !type().isEmpty();
}

// Tests for slots, not loaded nodes: a folder whose children are all still to come is a branch
// already.
bool AssetVO::isBranch() const
{
    return m_children && !m_children->empty();
}

bool AssetVO::isFolderType() const
{
    return type() == FOLDER_TYPE;
}

AssetVO::Ptr AssetVO::getChildAt(qsizetype position) const
{
    return m_children ? m_children->at(position) : nullptr;
}

AssetVO::Ptr AssetVO::getChildByName(const QString &name) const
{
    if (!m_children)
        return nullptr;
    for (const Ptr &child : m_children->storedItems()) {
        if (child && child->name() == name)
            return child;
    }
    return nullptr;
}

// Searches the direct children first and, when deep, goes down through the folder lists, so only
// loaded nodes are found. The recursion ends because wouldCycle keeps the strong links free of
// loops.
AssetVO::Ptr AssetVO::findChildByHref(const QString &href, bool deep) const
{
    if (m_children) {
        for (const Ptr &child : m_children->storedItems()) {
            if (child && child->href() == href)
                return child;
        }
    }
    if (!deep || !m_folders)
        return nullptr;
    for (const Ptr &folder : m_folders->storedItems()) {
        if (folder) {
            if (Ptr found = folder->findChildByHref(href, true))
                return found;
        }
    }
    return nullptr;
}

bool AssetVO::wouldCycle(const AssetVO *node) const
{
    if (!node)
        return false;
    if (node == this)
        return true;
    // A node without slots or sub-folders can reach nothing, so the common case of adding a plain
    // file costs no walk.
    if (!node->isBranch() && !(node->m_folders && !node->m_folders->empty()))
        return false;
    // Is this node reachable from the candidate through the strong links (child lists and
    // sub-folder lists)? Then holding the candidate would make a loop.
    std::vector<const AssetVO *> stack{node};
    std::unordered_set<const AssetVO *> seen{node};
    while (!stack.empty()) {
        const AssetVO *current = stack.back();
        stack.pop_back();
        for (const auto *list : {current->m_children.get(), current->m_folders.get()}) {
            if (!list)
                continue;
            for (const Ptr &child : list->storedItems()) {
                if (!child)
                    continue;
                if (child.get() == this)
                    return true;
                // A folder usually sits in both lists of its parent; the set makes sure it is
                // walked only once.
                if (seen.insert(child.get()).second)
                    stack.push_back(child.get());
            }
        }
    }
    return false;
}

void AssetVO::raiseFilteredCount()
{
    const std::int32_t filtered = filteredChildren();
    // An unknown count (-1) becomes 1 and not 0, because the child just added is the first one
    // known to match.
    setFilteredChildren(filtered > 0 ? FieldRules::wrappingAdd(filtered, 1) : 1);
}

// Appends at the end and does not look for an empty slot; setChildAt is the way to fill one.
// `count` is false when the node's counts already include the child, as they do while init reads
// the element.
bool AssetVO::addChild(const Ptr &node, bool count)
{
    // Tested before anything changes: a loop of strong pointers would never be freed, and getXML
    // would recurse through it without end.
    if (wouldCycle(node.get())) {
        qCWarning(lcAssetVO) << "refused a child that holds its own parent";
        return false;
    }
    children().append(node);
    const bool folderType = node && node->isFolderType();
    if (folderType)
        addFolder(node);
    if (count) {
        if (folderType) {
            setNumberFolders(FieldRules::wrappingAdd(numberFolders(), 1));
            // A folder adds to the filtered count only when folders are exempt from the filter; a
            // file always does.
            if (!foldersFiltered())
                raiseFilteredCount();
        } else {
            setNumberFiles(FieldRules::wrappingAdd(numberFiles(), 1));
            raiseFilteredCount();
        }
    }
    if (node)
        node->setParent(shared_from_this());
    return true;
}

// Fills the first placeholder before it appends. With two placeholders and the hint at 0, the
// first folder takes slot 0, the second slot 1, and the third is appended. Entries before the hint
// are taken as filled, so adding many folders does not scan the list anew each time.
void AssetVO::addFolder(const Ptr &node)
{
    AssetList &list = folderList();
    for (qsizetype i = m_placeholderHint; i < list.size(); ++i) {
        const Ptr entry = list.at(i);
        if (!entry || !entry->isInitialized()) {
            list.setAt(i, node);
            m_placeholderHint = i + 1;
            return;
        }
    }
    // Computed before the append, so size() + 1 - 1 is the new entry's index and the hint points
    // just past it.
    m_placeholderHint = list.size() + 1;
    list.append(node);
}

// Puts the node into a given slot, replacing what it held. A null node empties the slot and
// touches neither folders nor counts. Unlike addChild, counting here leaves the filtered count
// alone. Pass registerFolder as false for a folder that is already in the folder list, or it would
// be entered twice.
bool AssetVO::setChildAt(const Ptr &node, qsizetype position, bool registerFolder, bool count)
{
    if (position < 0 || position >= MAX_CHILD_SLOTS) {
        qCWarning(lcAssetVO) << "child position" << position << "outside the list refused";
        return false;
    }
    if (wouldCycle(node.get())) {
        qCWarning(lcAssetVO) << "refused a child that holds its own parent";
        return false;
    }
    AssetList &list = children();
    // Position 7 in a list of 3 slots adds 5 empty ones, which makes 8 and so includes the
    // position itself.
    if (position >= list.size())
        list.appendEmpty(position + 1 - list.size());
    list.setAt(position, node);
    if (!node)
        return true;
    const bool folderType = node->isFolderType();
    if (folderType && registerFolder)
        addFolder(node);
    if (count) {
        if (folderType)
            setNumberFolders(FieldRules::wrappingAdd(numberFolders(), 1));
        else
            setNumberFiles(FieldRules::wrappingAdd(numberFiles(), 1));
    }
    node->setParent(shared_from_this());
    return true;
}

bool AssetVO::removeChild(const Ptr &node, bool count)
{
    if (!node)
        return false;
    const bool folderType = node->isFolderType();
    if (count) {
        if (folderType) {
            setNumberFolders(FieldRules::wrappingAdd(numberFolders(), -1));
            if (!foldersFiltered())
                setFilteredChildren(FieldRules::wrappingAdd(filteredChildren(), -1));
        } else {
            setNumberFiles(FieldRules::wrappingAdd(numberFiles(), -1));
            setFilteredChildren(FieldRules::wrappingAdd(filteredChildren(), -1));
        }
    }
    // The later slots move down by one. The result tells only whether the child list held the
    // node, whatever happens with the folder list.
    const bool removed = m_children && m_children->remove(node.get());
    if (!removed)
        qCDebug(lcAssetVO) << "removeChild (children) failed with index -1";
    if (folderType) {
        if (!(m_folders && m_folders->remove(node.get())))
            qCDebug(lcAssetVO) << "removeChild (folders) failed with index -1";
        // Removal shifts the entries, so the hint could now skip a placeholder; the next addFolder
        // scans from the start.
        m_placeholderHint = 0;
    }
    return removed;
}

AssetVO::Ptr AssetVO::getFolder(const QString &name) const
{
    if (!m_folders)
        return nullptr;
    for (const Ptr &folder : m_folders->storedItems()) {
        if (folder && folder->name() == name)
            return folder;
    }
    return nullptr;
}

// Children come first, in slot order, followed by the sub-folders known only through the folder
// list. The set keeps a folder that is in both lists from appearing twice.
std::vector<AssetVO::Ptr> AssetVO::getAllLoadedChildren() const
{
    std::vector<Ptr> result;
    std::unordered_set<const AssetVO *> present;
    if (m_children) {
        for (const Ptr &child : m_children->storedItems()) {
            if (child) {
                result.push_back(child);
                present.insert(child.get());
            }
        }
    }
    if (m_folders) {
        for (const Ptr &folder : m_folders->storedItems()) {
            if (folder && folder->isInitialized() && present.insert(folder.get()).second)
                result.push_back(folder);
        }
    }
    return result;
}

// With a filtered view the result is an index into the full list, not a row. A node without a
// child list gets an empty one here and answers -1.
double AssetVO::firstUnloadedChildIndex(double start, double count) const
{
    return ToolBox::firstNullItemIndex(start, count, *getchildren());
}

// Drops the loaded children and leaves only empty slots. A node that has no list and needs no
// slots gets none.
void AssetVO::initChildren(qsizetype count)
{
    if (!m_children && count <= 0)
        return;
    children().fill(std::clamp<qsizetype>(count, 0, MAX_CHILD_SLOTS));
}

// Adds to whatever the list holds, so a caller that wants a fresh list clears it first, as
// invalidateFolders does.
void AssetVO::initFolders(qsizetype count)
{
    count = std::min(count, MAX_FOLDER_PLACEHOLDERS);
    for (qsizetype i = 0; i < count; ++i)
        newEmptyFolder();
}

void AssetVO::newEmptyFolder()
{
    folderList().append(FolderVO::create());
}

void AssetVO::invalidateChildren()
{
    const QString filter = mediaFilter();
    // Uses the total unless a real filter is set. A filter without a filtered count gives -1,
    // which clampSlots turns into an empty list.
    const qint64 n = (filter.isEmpty() || filter == Constants::SHOW_ALL_DOCS) ? totalChildren() : filteredChildren();
    initChildren(clampSlots(n));
}

void AssetVO::invalidateFolders()
{
    if (m_folders)
        m_folders->clear();
    m_placeholderHint = 0;
    initFolders(clampSlots(numberFolders()));
}

void AssetVO::invalidateDescendants()
{
    invalidateChildren();
    invalidateFolders();
}

// --- merge -------------------------------------------------------------------------------

void AssetVO::updateVO(const AssetVO &other, std::int32_t start)
{
    if (&other == this)
        return;
    // These comparisons must come before the setters, which overwrite the old values they are made
    // with.
    const bool mtimeChanged = lastModified() != other.lastModified();
    const bool reset = mtimeChanged || filteredChildren() != other.filteredChildren()
        || mediaFilter() != other.mediaFilter();
    const bool isRoot = mediaSourceRoot();

    // A media-source root made by the client keeps its own name once it is a folder.
    if (!(isFolderType() && isRoot))
        setName(other.name());
    setPath(other.path());
    setType(other.type());
    setHref(other.href());
    setParentHref(other.parentHref());
    setNumberFiles(other.numberFiles());
    setNumberFolders(other.numberFolders());
    setLastModified(other.lastModified());
    setReadOnly(other.readOnly());
    const QString matched = other.matchedFields();
    if (!matched.isEmpty())
        setMatchedFields(matched);

    // The counts above are set already, so rebuilt lists get the new sizes. Without a filter in
    // the answer its children are not merged, and with an unchanged mtime the loaded lists stay as
    // they are.
    if (!other.mediaFilter().isEmpty())
        processLoadedChildren(other, mtimeChanged, reset, start);
    else if (mtimeChanged)
        invalidateDescendants();
}

void AssetVO::processLoadedChildren(const AssetVO &other, bool mtimeChanged, bool reset, std::int32_t start)
{
    // These three come first because invalidateChildren below picks the list's size from them. A
    // changed filter alone rebuilds the child list; the folder list is rebuilt only when the mtime
    // changed.
    setFilteredChildren(other.filteredChildren());
    setFoldersFiltered(other.foldersFiltered());
    setMediaFilter(other.mediaFilter());
    if (mtimeChanged)
        invalidateFolders();
    if (reset)
        invalidateChildren();

    // The whole page, taken before anything is placed. Empty slots of the copy are no part
    // of the page.
    std::vector<Ptr> page;
    if (other.m_children) {
        for (const Ptr &child : other.m_children->storedItems()) {
            if (child)
                page.push_back(child);
        }
    }
    qsizetype pos = start < 0 ? 0 : start;
    if (page.empty())
        return;
    // A page reaching past the announced length grows the list; past the cap it is cut.
    if (pos >= MAX_CHILD_SLOTS) {
        qCWarning(lcAssetVO) << "page at" << pos << "lies past the largest child list; dropped";
        return;
    }
    if (pos + qsizetype(page.size()) > MAX_CHILD_SLOTS) {
        qCWarning(lcAssetVO) << "page cut at the largest child list";
        page.resize(size_t(MAX_CHILD_SLOTS - pos));
    }
    AssetList &list = children();
    // A page of 20 at start 40 needs 60 slots, so a list of 50 grows by 10 and the page fills
    // slots 40 to 59.
    const qsizetype needed = pos + qsizetype(page.size());
    if (needed > list.size()) {
        qCDebug(lcAssetVO) << "page reaches past the child list; grown from" << list.size() << "to" << needed;
        list.appendEmpty(needed - list.size());
    }

    AssetCache &cache = AssetCache::instance();
    for (const Ptr &pageChild : page) {
        // A filled slot is merged by position, without comparing hrefs; this relies on the reset
        // above having emptied the slots when mtime, filter or filtered count changed.
        Ptr existing = list.at(pos);
        bool foundByName = false;
        if (!existing && pageChild->isFolderType()) {
            // The folder may be known already through the folder list while its child slot is
            // still empty. Reusing it by name keeps one object for it.
            existing = getFolder(pageChild->name());
            foundByName = bool(existing);
        }
        if (existing) {
            if (existing != pageChild)
                existing->updateVO(*pageChild);
            // The folder is registered and counted already, so only the slot and the parent link
            // are set.
            if (foundByName)
                setChildAt(existing, pos, false, false);
        } else {
            Ptr node = usesIdentityMap() ? cache.getAsset(pageChild->href()) : nullptr;
            if (node && wouldCycle(node.get())) {
                // The device lists this node, or one that holds it, as its own child: refuse
                // the entry before its data lands in the wrong node.
                qCWarning(lcAssetVO) << "page child would hold its own parent; skipped";
                // The refused entry still uses up its position, so the rest of the page lands in
                // the right slots.
                ++pos;
                continue;
            }
            if (node) {
                if (node != pageChild)
                    node->updateVO(*pageChild);
            } else {
                node = pageChild;
                // Registered with its own loaded children, so later replies about any of them can
                // find the same objects.
                if (usesIdentityMap())
                    cache.addAsset(node, true);
            }
            // Not counted: nbFiles and nbFolders come from the answer and already cover the page.
            setChildAt(node, pos, true, false);
        }
        ++pos;
    }
}

// --- serialisation, copies, release ------------------------------------------------------

XmlElement::Ptr AssetVO::getXML()
{
    if (!m_asset)
        return nullptr;
    // The `file` children are rebuilt from the child list, so repeated calls do not pile them up.
    // Other children of the element stay, and empty slots are left out. The caller receives the
    // node's own element, not a copy.
    m_asset->removeChildrenNamed(u"file");
    if (m_children) {
        // A copy: a child's getXML must not be disturbed by changes to this list.
        const std::vector<Ptr> items = m_children->storedItems();
        for (const Ptr &child : items) {
            if (!child)
                continue;
            const XmlElement::Ptr element = child->getXML();
            if (element && !m_asset->appendChild(element))
                qCWarning(lcAssetVO) << "a child's element would hold its own parent; left out";
        }
    }
    return m_asset;
}

AssetVO::Ptr AssetVO::clone(bool deep)
{
    const XmlElement::Ptr xml = getXML();
    if (!xml)
        return nullptr;
    const XmlElement::Ptr copy = xml->deepCopy();
    if (!deep)
        copy->removeChildrenNamed(u"file");
    // Built without caching, because the copy has the same href and would otherwise take the
    // original's place in AssetCache. The result is null when no node can be built from the
    // element.
    Ptr node = ToolBox::buildAssetVO(copy, 0, false);
    if (node)
        node->setAllowCaching(false);
    return node;
}

void AssetVO::dispose()
{
    setParent(nullptr);
    // Drop the lists' hold on the children, and the children's link back here. A child that
    // another holder uses (AssetCache, a screen) stays whole; the others go with the lists.
    for (const auto &list : {m_folders, m_children}) {
        if (!list)
            continue;
        // The copy keeps the children alive past the clear, so their parent links can still be
        // reset.
        const std::vector<Ptr> items = list->storedItems();
        list->clear();
        for (const Ptr &child : items) {
            // A child that has moved to another parent in the meantime keeps that link.
            if (child && child->parent().get() == this)
                child->setParent(nullptr);
        }
    }
    m_placeholderHint = 0;
}

// Swaps the element only: child and folder lists are not rebuilt, and no listener is told. A null
// element becomes an empty `file` one, as in the constructor.
void AssetVO::setXML(XmlElement::Ptr element)
{
    m_asset = element ? std::move(element) : XmlElement::create(u"file");
}

void AssetVO::addChildXML(const XmlElement::Ptr &element, bool caching)
{
    if (Ptr node = ToolBox::buildAssetVO(element, 0, caching))
        addChild(node, false);
    else
        qCDebug(lcAssetVO) << "child of no known kind skipped:" << (element ? element->attribute(u"type") : QString());
}

// --- collection tests --------------------------------------------------------------------

template<class Kind>
bool AssetVO::isCollectionOf() const
{
    if (totalChildren() <= 0)
        return false;
    if (!m_children)
        return true;
    // Checked apart because the loop below sees only stored slots; an empty slot among those fails
    // the cast by itself.
    if (m_children->hasEmptyTail())
        return false;
    for (const Ptr &child : m_children->storedItems()) {
        if (!dynamic_cast<const Kind *>(child.get()))
            return false;
    }
    return true;
}

bool AssetVO::isPhotoCollection() const { return isCollectionOf<ImageVO>(); }
bool AssetVO::isMusicCollection() const { return isCollectionOf<AudioVO>(); }
bool AssetVO::isVideoCollection() const { return isCollectionOf<VideoVO>(); }
bool AssetVO::isDoucumentCollection() const { return isCollectionOf<FileVO>(); }

// True as soon as two different kinds are among the loaded children: image, image, audio counts 1,
// 1, 2 and stops at the third. Empty slots match no kind, so a partly loaded folder is judged by
// what has arrived.
bool AssetVO::isMultiMediaCollection() const
{
    if (!m_children)
        return false;
    bool audio = false, image = false, video = false, file = false;
    int kinds = 0;
    for (const Ptr &child : m_children->storedItems()) {
        const AssetVO *c = child.get();
        if (!audio && dynamic_cast<const AudioVO *>(c)) {
            audio = true;
            ++kinds;
        } else if (!image && dynamic_cast<const ImageVO *>(c)) {
            image = true;
            ++kinds;
        } else if (!video && dynamic_cast<const VideoVO *>(c)) {
            video = true;
            ++kinds;
        } else if (!file && dynamic_cast<const FileVO *>(c)) {
            file = true;
            ++kinds;
        }
        if (kinds >= 2)
            return true;
    }
    return false;
}
