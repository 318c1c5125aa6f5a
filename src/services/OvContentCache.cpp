#include "services/OvContentCache.h"

#include "remote/ToolBox.h"
#include "services/IByteFetcher.h"
#include "services/ImageDecoder.h"
#include "services/ImageLoadHandle.h"
#include "services/ImageLoader.h"
#include "services/MediaCacheManager.h"
#include "services/OvURLLoader.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcOvContentCache, "clients.mobile.common.model.OvContentCache", QtCriticalMsg)

namespace {
// Pictures may be shared only where the sharing policy allows it.
constexpr bool CHECK_POLICY = true;
} // namespace

OvContentCache::Settings OvContentCache::applicationSettings()
{
    // maxActiveDecodes and maxDecodingBytes are left at the struct's defaults, 8 decodes and 64
    // MiB.
    Settings settings;
    settings.maxCacheEntries = 100;
    settings.enableCaching = true;
    settings.maxActiveRequests = 4;
    settings.enableQueueing = true;
    return settings;
}

// Takes the struct's defaults, which have queueing off: loads then start inside load() and no
// limit on active requests applies to them.
OvContentCache::OvContentCache(std::shared_ptr<IByteFetcher> fetcher, QObject *parent)
    : OvContentCache(std::move(fetcher), Settings(), parent)
{
}

OvContentCache::OvContentCache(std::shared_ptr<IByteFetcher> fetcher, const Settings &settings, QObject *parent)
    : IContentLoader(parent),
      m_fetcher(std::move(fetcher)),
      m_enableCaching(settings.enableCaching),
      m_enableQueueing(settings.enableQueueing),
      m_maxActiveRequests(settings.maxActiveRequests),
      m_maxCacheEntries(settings.maxCacheEntries),
      m_maxPendingStoreBytes(settings.maxPendingStoreBytes)
{
    m_fetcherKeepsLine = m_enableQueueing && m_fetcher && m_fetcher->limitTransfers(m_maxActiveRequests);
}

void OvContentCache::setMaxActiveRequests(int count)
{
    m_maxActiveRequests = count;
    if (m_fetcherKeepsLine)
        m_fetcher->limitTransfers(count);
}

OvContentCache::~OvContentCache()
{
    // Loaders go with their nodes; their handles stay with the displays that hold them.
    for (const NodePtr &node : m_activeRequests)
        node->value->close();
}

// --- memory entries -------------------------------------------------------------------

ContentRequest OvContentCache::load(const ContentSource &source, const QString &group)
{
    const QString key = source.cacheKey();
    const auto found = m_cachedData.constFind(key);
    const bool hasEntry = found != m_cachedData.cend();

    if (hasEntry && !(*found)->untrusted && m_enableCaching) {
        EntryList::iterator entry = *found;
        m_cacheEntries.splice(m_cacheEntries.begin(), m_cacheEntries, entry);
        if (const NodePtr running = m_loadsByHandle.value(entry->value.get()))
            ++running->holders;
        return {this, entry->value, true, entry->complete};
    }

    auto node = std::make_shared<QueueEntryNode>();
    node->value = std::make_shared<ImageLoader>(m_fetcher);
    node->value->setDecodeSize(source.decodeSize());
    node->queueGroup = group;
    node->networkURL = source.url();
    node->urlRequest = source.url();
    if (!source.isRequest()) {
        node->diskKey = ToolBox::removeVarodadiIDFromURL(source.url());
        node->diskName = MediaCacheManager::entryFileName(node->diskKey);
        const QString stored = MediaCacheManager::instance().getEntryByURL(node->diskKey, node->diskName);
        if (stored != node->diskKey) {
            node->urlRequest = stored;
            node->fromDiskCache = true;
        }
    }
    watch(node);

    const std::shared_ptr<ImageLoadHandle> &handle = node->value->handle();
    node->holders = 1;
    m_loadsByHandle.insert(handle.get(), node);
    if (!hasEntry && m_enableCaching) {
        addCacheEntry(source, handle);
        m_cacheEntries.front().complete = false;
    }

    if (m_enableQueueing) {
        queueRequest(node);
    } else {
        m_unqueuedRequests.insert(node);
        node->value->load(node->urlRequest, CHECK_POLICY);
    }
    return {this, handle, false, false};
}

std::optional<CacheEntryNode> OvContentCache::getCacheEntry(const ContentSource &source) const
{
    const auto found = m_cachedData.constFind(source.cacheKey());
    if (found == m_cachedData.cend())
        return std::nullopt;
    // Returns a copy, which stays usable after the entry is evicted.
    return **found;
}

void OvContentCache::addCacheEntry(const ContentSource &source, const std::shared_ptr<ImageLoadHandle> &value)
{
    CacheEntryNode entry;
    entry.value = value;
    entry.source = source.cacheKey();
    storeEntry(std::move(entry));
}

void OvContentCache::addUntrustedEntry(const ContentSource &source)
{
    CacheEntryNode entry;
    entry.untrusted = true;
    entry.source = source.cacheKey();
    storeEntry(std::move(entry));
}

// Puts the entry at the front and replaces one with the same key, so a key has one list node. An
// untrusted marker carries no handle and is therefore indexed by key only.
void OvContentCache::storeEntry(CacheEntryNode entry)
{
    const auto found = m_cachedData.find(entry.source);
    if (found != m_cachedData.end())
        unlinkEntry(*found);
    m_cacheEntries.push_front(std::move(entry));
    const EntryList::iterator head = m_cacheEntries.begin();
    m_cachedData.insert(head->source, head);
    if (head->value)
        m_entryByHandle.insert(head->value.get(), head);
    enforceMaximumCacheEntries();
}

// Removes an entry from both hashes and the list. The handle hash is touched only when it points
// at this very entry, since the same handle may have been stored again under another key. The list
// node goes last because its source and value are read for the lookups.
void OvContentCache::unlinkEntry(EntryList::iterator it)
{
    if (it->value) {
        const auto byHandle = m_entryByHandle.find(it->value.get());
        if (byHandle != m_entryByHandle.end() && *byHandle == it)
            m_entryByHandle.erase(byHandle);
    }
    m_cachedData.remove(it->source);
    m_cacheEntries.erase(it);
}

void OvContentCache::removeCacheEntry(const ContentSource &source)
{
    const auto found = m_cachedData.find(source.cacheKey());
    if (found != m_cachedData.end())
        unlinkEntry(*found);
}

void OvContentCache::removeAllCacheEntries()
{
    // Both hashes hold iterators into the list, so the three must be emptied together.
    m_cachedData.clear();
    m_entryByHandle.clear();
    m_cacheEntries.clear();
}

void OvContentCache::setMaxCacheEntries(int count)
{
    if (count == m_maxCacheEntries)
        return;
    m_maxCacheEntries = count;
    enforceMaximumCacheEntries();
}

// Evicts from the tail: with a limit of 100 and 101 entries, one goes. An evicted picture that is
// still loading carries on, and onLoadComplete then finds no entry to mark.
void OvContentCache::enforceMaximumCacheEntries()
{
    if (m_maxCacheEntries <= 0)
        return;
    // The head is the entry just added or used; it is never evicted by its own addition.
    while (m_cacheEntries.size() > std::size_t(m_maxCacheEntries) && m_cacheEntries.size() > 1)
        unlinkEntry(std::prev(m_cacheEntries.end()));
}

// Gives the list's end for a handle whose entry was evicted, replaced or dropped; callers must
// compare before they use the result.
OvContentCache::EntryList::iterator OvContentCache::findEntry(const ImageLoadHandle *handle)
{
    const auto found = m_entryByHandle.constFind(handle);
    return found == m_entryByHandle.cend() ? m_cacheEntries.end() : *found;
}

QStringList OvContentCache::cacheKeys() const
{
    QStringList keys;
    keys.reserve(qsizetype(m_cacheEntries.size()));
    for (const CacheEntryNode &entry : m_cacheEntries)
        keys.append(entry.source);
    return keys;
}

// --- queue ----------------------------------------------------------------------------

void OvContentCache::watch(const NodePtr &node)
{
    ImageLoadHandle *handle = node->value->handle().get();
    // The callbacks hold the node weakly. A strong reference would close a circle from node to
    // loader to handle and back, and the node would never be freed. After the node is gone, lock()
    // gives null, which the handlers accept.
    const std::weak_ptr<QueueEntryNode> weak = node;
    connect(handle, &ImageLoadHandle::completed, this, [this, handle, weak] { onLoadComplete(handle, weak.lock()); });
    connect(handle, &ImageLoadHandle::failed, this, [this, handle, weak] { onLoadError(handle, weak.lock()); });
    if (node->fromDiskCache) {
        const QPointer<OvContentCache> self(this);
        node->value->setFailureFilter([self, weak](const MarvossErrors &) {
            const NodePtr node = weak.lock();
            return self && node && self->refetchUnreadableFile(node);
        });
    }
}

void OvContentCache::queueRequest(const NodePtr &node)
{
    const bool priority = !node->queueGroup.isNull() && node->queueGroup == m_priorityGroup;
    node->queued = true;
    if (!priority || m_requestQueue.empty()) {
        m_requestQueue.push_back(node);
    } else {
        auto it = m_requestQueue.begin();
        while (std::next(it) != m_requestQueue.end() && (*it)->queueGroup == m_priorityGroup)
            ++it;
        if ((*it)->queueGroup == m_priorityGroup)
            ++it;
        m_requestQueue.insert(it, node);
    }
    processQueue();
}

void OvContentCache::processQueue()
{
    // Where the fetcher keeps a line, as many again wait in it, so that a download ending
    // starts the next without a hand-off to this thread and back; twice as many are decoded on
    // their way back or wait for a decoding thread, beside the next downloads, so that the
    // threads always find the next; and twice as many again are decoded and wait for the
    // others that come close behind them, to reach this thread together. The device still
    // sees maxActiveRequests at once. Every free place is taken: several can free at once
    // (pictures arriving together, loads given up).
    const int bound = m_fetcherKeepsLine ? 6 * m_maxActiveRequests : m_maxActiveRequests;
    while (int(m_activeRequests.size()) < bound && !m_requestQueue.empty()) {
        const NodePtr node = m_requestQueue.front();
        m_requestQueue.pop_front();
        node->queued = false;
        m_activeRequests.push_back(node);
        startNode(node);
    }
}

void OvContentCache::unqueue(const NodePtr &node)
{
    if (std::exchange(node->queued, false))
        m_requestQueue.remove(node);
}

void OvContentCache::startNode(const NodePtr &node)
{
    if (node->urlRequest.contains(u"file://") || !MediaCacheManager::instance().newEntriesEnabled())
        node->value->load(node->urlRequest, CHECK_POLICY);
    else
        preload(node);
}

OvURLLoader *OvContentCache::idleLoader()
{
    if (!m_idleLoaders.empty()) {
        OvURLLoader *loader = m_idleLoaders.back();
        m_idleLoaders.pop_back();
        return loader;
    }
    // Connected once: a loader serves one download after another.
    auto *loader = new OvURLLoader(m_fetcher, this);
    connect(loader, &OvURLLoader::completed, this, [this, loader] { onPreloadComplete(loader); });
    connect(loader, &OvURLLoader::ioError, this, [this, loader] { onPreloadError(loader); });
    // The download's count reaches the displays of its load through the load's handle.
    connect(loader, &OvURLLoader::progress, this, [loader](qint64 received, qint64 total) {
        if (const auto node = std::static_pointer_cast<QueueEntryNode>(loader->node()); node && node->value)
            node->value->reportProgress(received, total);
    });
    return loader;
}

void OvContentCache::releaseLoader(OvURLLoader *loader)
{
    if (const auto node = std::static_pointer_cast<QueueEntryNode>(loader->node()); node && node->preloader == loader)
        node->preloader = nullptr;
    loader->setNode({});
    loader->takeData();
    loader->takePrepared();
    m_idleLoaders.push_back(loader);
}

void OvContentCache::preload(const NodePtr &node)
{
    OvURLLoader *loader = idleLoader();
    loader->setNode(node);
    node->preloader = loader;
    loader->load(node->urlRequest, ImageDecoder::decoding(node->value->decodeSize()));
}

void OvContentCache::onPreloadComplete(OvURLLoader *loader)
{
    const NodePtr node = std::static_pointer_cast<QueueEntryNode>(loader->node());
    // The key of a URL text was taken when it was asked for; the loader ran on that text.
    if (node->diskKey.isEmpty())
        node->diskKey = ToolBox::removeVarodadiIDFromURL(loader->url());
    const QString url = loader->url();
    const std::any prepared = loader->takePrepared();
    node->pendingBytes = loader->takeData();
    releaseLoader(loader);
    // Decoded on the way: the picture is shown and stored now (onLoadComplete), and its place
    // goes to the next. A load dropped while its download went on is still stored.
    node->value->loadFetched(node->pendingBytes, prepared, url, CHECK_POLICY);
}

void OvContentCache::onPreloadError(OvURLLoader *loader)
{
    const NodePtr node = std::static_pointer_cast<QueueEntryNode>(loader->node());
    releaseLoader(loader);
    if (node->dropped)
        return;
    // One more attempt, straight from the network; nothing is stored from it.
    node->value->load(node->urlRequest, CHECK_POLICY);
}

void OvContentCache::onWriteComplete(const QString &fileUrl, const NodePtr &node)
{
    if (node)
        node->urlRequest = fileUrl;
}

void OvContentCache::onWriteFault(const QString &, const NodePtr &)
{
    // The picture is already shown; the disk cache stops taking new entries by itself.
    qCDebug(lcOvContentCache) << "a picture could not be stored";
}

// Returns true when another load has been started in place of the failed one. The refetched flag
// limits this to one attempt per node, so a second failure is reported as usual.
bool OvContentCache::refetchUnreadableFile(const NodePtr &node)
{
    if (node->dropped || node->refetched || !node->fromDiskCache)
        return false;
    qCDebug(lcOvContentCache) << "stored picture unreadable, fetching it again";
    node->refetched = true;
    node->fromDiskCache = false;
    // The delete is issued before the new download can issue its write. File work runs in the
    // order issued, so the delete cannot remove the fresh file.
    MediaCacheManager::instance().removeCacheEntry(node->diskKey);
    node->urlRequest = node->networkURL;
    // Without the queue there is no pre-load: the picture is decoded from the network.
    const bool queued = std::find(m_activeRequests.begin(), m_activeRequests.end(), node) != m_activeRequests.end();
    if (queued)
        startNode(node);
    else
        node->value->load(node->urlRequest, CHECK_POLICY);
    return true;
}

void OvContentCache::onLoadComplete(ImageLoadHandle *handle, const NodePtr &node)
{
    const EntryList::iterator entry = findEntry(handle);
    if (entry != m_cacheEntries.end()) {
        entry->complete = true;
        if (!handle->contentShareable()) {
            const std::shared_ptr<ImageLoadHandle> shared = entry->value;
            addUntrustedEntry(ContentSource(entry->source));
            // Displays holding the handle ask again and get loads of their own.
            Q_EMIT contentInvalidated(shared);
        }
    }
    if (node && !node->pendingBytes.isEmpty())
        store(node);
    loadEnded(handle, node);
}

void OvContentCache::store(const NodePtr &node)
{
    const QByteArray bytes = std::exchange(node->pendingBytes, {});
    MediaCacheManager &disk = MediaCacheManager::instance();
    // A disk far behind would hold every picture shown meanwhile in memory: this one is
    // fetched again the next time instead.
    if (disk.pendingWriteBytes() + bytes.size() > m_maxPendingStoreBytes) {
        qCDebug(lcOvContentCache) << "a picture not stored: the disk cache is behind";
        return;
    }
    if (node->diskName.isEmpty())
        node->diskName = MediaCacheManager::entryFileName(node->diskKey);
    // Neither the write nor its result hold the load: it may end, and its picture go, first.
    // The write may end after this cache is gone.
    const QPointer<OvContentCache> self(this);
    const std::weak_ptr<QueueEntryNode> weak = node;
    disk.addNamedCacheEntry(
        node->diskName, bytes,
        [self, weak](const QString &fileUrl, const std::shared_ptr<void> &) {
            if (self)
                self->onWriteComplete(fileUrl, weak.lock());
        },
        [self, weak](const QString &fileUrl, const std::shared_ptr<void> &) {
            if (self)
                self->onWriteFault(fileUrl, weak.lock());
        });
}

void OvContentCache::onLoadError(ImageLoadHandle *handle, const NodePtr &node)
{
    // A failed handle must not stay in memory, or later requests for the key would share the
    // failure instead of loading again.
    const EntryList::iterator entry = findEntry(handle);
    if (entry != m_cacheEntries.end())
        unlinkEntry(entry);
    if (node)
        node->pendingBytes.clear();
    loadEnded(handle, node);
}

void OvContentCache::loadEnded(ImageLoadHandle *handle, const NodePtr &node)
{
    handle->disconnect(this);
    m_loadsByHandle.remove(handle);
    if (node) {
        m_unqueuedRequests.erase(node);
        const auto active = std::find(m_activeRequests.begin(), m_activeRequests.end(), node);
        if (active != m_activeRequests.end())
            m_activeRequests.erase(active);
    }
    processQueue();
}

void OvContentCache::requeueActive(bool requeueAll)
{
    for (auto it = m_activeRequests.begin(); it != m_activeRequests.end();) {
        const NodePtr node = *it;
        if (!requeueAll && node->queueGroup == m_priorityGroup && !node->queueGroup.isNull()) {
            ++it;
            continue;
        }
        it = m_activeRequests.erase(it);
        node->value->close();
        // Its download stops with it: the load starts over when its turn comes again.
        if (OvURLLoader *loader = node->preloader) {
            loader->close();
            releaseLoader(loader);
        }
        node->queued = true;
        m_requestQueue.push_front(node);
    }
}

void OvContentCache::removeAllQueueEntries()
{
    // The oldest downloads are under way at the device (the fetcher's line is first in, first
    // out): they go on, out of the bound, and their pictures still end in the disk cache. The
    // others have not gone out yet and stop, with every other load.
    int underWay = 0;
    for (auto it = m_activeRequests.begin(); it != m_activeRequests.end() && underWay < m_maxActiveRequests;) {
        if (!(*it)->preloader) {
            ++it;
            continue;
        }
        ++underWay;
        dropEntry(*it);
        it = m_activeRequests.erase(it);
    }
    requeueActive(true);
    for (const NodePtr &node : m_requestQueue) {
        node->queued = false;
        dropEntry(node);
        // Never started again: it ends here.
        m_loadsByHandle.remove(node->value->handle().get());
    }
    m_requestQueue.clear();
}

void OvContentCache::dropEntry(const NodePtr &node)
{
    node->dropped = true;
    if (m_enableCaching) {
        const EntryList::iterator entry = findEntry(node->value->handle().get());
        if (entry != m_cacheEntries.end())
            unlinkEntry(entry);
    }
}

void OvContentCache::release(const std::shared_ptr<ImageLoadHandle> &handle, bool giveUp)
{
    const auto found = m_loadsByHandle.constFind(handle.get());
    if (found == m_loadsByHandle.cend())
        return; // ended already, or none of ours
    const NodePtr node = *found;
    if (--node->holders > 0 || !giveUp)
        return;
    this->giveUp(node);
}

void OvContentCache::giveUp(const NodePtr &node)
{
    ImageLoadHandle *handle = node->value->handle().get();
    qCDebug(lcOvContentCache) << "a load given up by its displays";
    node->dropped = true;
    m_loadsByHandle.remove(handle);
    handle->disconnect(this);
    const EntryList::iterator entry = findEntry(handle);
    if (entry != m_cacheEntries.end())
        unlinkEntry(entry);
    if (OvURLLoader *loader = node->preloader) {
        loader->close();
        releaseLoader(loader);
    }
    node->value->close();
    unqueue(node);
    m_unqueuedRequests.erase(node);
    const auto active = std::find(m_activeRequests.begin(), m_activeRequests.end(), node);
    if (active != m_activeRequests.end()) {
        m_activeRequests.erase(active);
        processQueue();
    }
}

void OvContentCache::prioritize(const QString &group)
{
    m_priorityGroup = group;
    shiftPriority();
}

void OvContentCache::shiftPriority()
{
    // Running loads of other groups return to the queue first, so the sorting below covers them.
    // Order within the group is kept: X1, P1, X2, P2 becomes P1, P2, X1, X2.
    requeueActive(false);
    std::list<NodePtr> priority;
    for (auto it = m_requestQueue.begin(); it != m_requestQueue.end();) {
        if (!(*it)->queueGroup.isNull() && (*it)->queueGroup == m_priorityGroup) {
            priority.push_back(*it);
            it = m_requestQueue.erase(it);
        } else {
            ++it;
        }
    }
    m_requestQueue.splice(m_requestQueue.begin(), priority);
    processQueue();
}
