#pragma once

#include "services/CacheEntryNode.h"
#include "services/IContentLoader.h"
#include "services/QueueEntryNode.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <list>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class IByteFetcher;
class ImageLoadHandle;
class OvURLLoader;

// The image loader behind every list icon and thumbnail.
//
// Memory: up to maxCacheEntries pictures by source URL text (and decode size, when the
// source asks for one), least recently used evicted first; every display of one URL shares
// one load and one decoded picture, also while it is still loading. Queue: with queueing on,
// loads wait in line and at most maxActiveRequests downloads or decodes of stored files run
// at once. A fetcher that keeps a line of its own (HttpByteFetcher) is handed six times as
// many: as many again wait in its line, twice as many are decoded on their way back (by the
// fetch's preparation, on the decoding threads) or wait for a decoding thread, beside the next
// downloads, and twice as many again wait, decoded, for those close behind them to come to
// this thread together; a download keeps its place until its picture is in, so the bytes in
// memory stay bounded.
//
// Disk: a network picture is downloaded as bytes, decoded, shown, and stored in the disk media
// cache under its URL without the session id; a later load of that picture, in any session,
// is decoded from the stored file without a request.
//
// Only a download with status 200, all the bytes its Content-Length announced and bytes
// that decode as a picture is stored, and only while the disk cache is not far behind
// (maxPendingStoreBytes). A stored file that does not decode is deleted and the
// picture fetched again.
//
// A load that its last display gives up (release with giveUp) before its bytes are in stops:
// it leaves the queue or its download is aborted, and its memory entry goes, so that a
// display moving through pictures does not keep the device sending those it left.
class OvContentCache : public IContentLoader
{
    Q_OBJECT
public:
    static inline const QString UNTRUSTED = QStringLiteral("untrusted");
    static inline const QString DEFAULT_PRIORITY_GROUP = QStringLiteral("_DEFAULT_");

    struct Settings
    {
        bool enableCaching = true;
        bool enableQueueing = false;
        int maxActiveRequests = 2;
        int maxCacheEntries = 100; // 0 or less: no bound
        // A picture is not stored while the disk cache has this many bytes still to write.
        qint64 maxPendingStoreBytes = 16 * 1024 * 1024;
    };
    // What the application's one instance uses: 100 entries, caching on, 4 loads, queueing on.
    static Settings applicationSettings();

    // fetcher downloads the pictures (null: network loads fail).
    explicit OvContentCache(std::shared_ptr<IByteFetcher> fetcher, QObject *parent = nullptr);
    OvContentCache(std::shared_ptr<IByteFetcher> fetcher, const Settings &settings, QObject *parent = nullptr);
    ~OvContentCache() override;

    ContentRequest load(const ContentSource &source, const QString &group = {}) override;
    void release(const std::shared_ptr<ImageLoadHandle> &handle, bool giveUp) override;

    // The entry of the source's key, without touching its place; none when absent.
    std::optional<CacheEntryNode> getCacheEntry(const ContentSource &source) const;
    void addCacheEntry(const ContentSource &source, const std::shared_ptr<ImageLoadHandle> &value);
    // Stores the "untrusted" marker: later loads of the key get a new, unshared load.
    void addUntrustedEntry(const ContentSource &source);
    void removeCacheEntry(const ContentSource &source);
    // Forgets every entry; running loads go on and find no entry when they end.
    void removeAllCacheEntries();
    // Closes every running load and drops every queued one, with their memory entries.
    // A download already under way at the device still ends in the disk cache.
    void removeAllQueueEntries();
    // Moves the loads of the group to the front of the queue, and running loads of other
    // groups back into it.
    void prioritize(const QString &group);

    bool enableCaching() const { return m_enableCaching; }
    void setEnableCaching(bool enabled) { m_enableCaching = enabled; }
    bool enableQueueing() const { return m_enableQueueing; }
    void setEnableQueueing(bool enabled) { m_enableQueueing = enabled; }
    int maxActiveRequests() const { return m_maxActiveRequests; }
    void setMaxActiveRequests(int count);
    int maxCacheEntries() const { return m_maxCacheEntries; }
    // A new bound evicts at once.
    void setMaxCacheEntries(int count);
    const QString &priorityGroup() const { return m_priorityGroup; }

    int numCacheEntries() const { return int(m_cacheEntries.size()); }
    int numActiveRequests() const { return int(m_activeRequests.size()); }
    int numQueuedRequests() const { return int(m_requestQueue.size()); }
    // The cache keys from the most to the least recently used.
    QStringList cacheKeys() const;

private:
    using NodePtr = std::shared_ptr<QueueEntryNode>;
    using EntryList = std::list<CacheEntryNode>;

    void storeEntry(CacheEntryNode entry);
    void unlinkEntry(EntryList::iterator it);
    void enforceMaximumCacheEntries();
    EntryList::iterator findEntry(const ImageLoadHandle *handle);

    void watch(const NodePtr &node);
    void queueRequest(const NodePtr &node);
    void processQueue();
    // Takes a node out of the request queue, when it is there.
    void unqueue(const NodePtr &node);
    void startNode(const NodePtr &node);
    void preload(const NodePtr &node);
    void requeueActive(bool requeueAll);
    // Marks the load dropped and forgets its memory entry.
    void dropEntry(const NodePtr &node);
    void shiftPriority();

    OvURLLoader *idleLoader();
    void releaseLoader(OvURLLoader *loader);
    void onPreloadComplete(OvURLLoader *loader);
    void onPreloadError(OvURLLoader *loader);
    // Writes a downloaded picture's bytes to the disk cache once it has decoded.
    void store(const NodePtr &node);
    void onWriteComplete(const QString &fileUrl, const NodePtr &node);
    void onWriteFault(const QString &fileUrl, const NodePtr &node);
    bool refetchUnreadableFile(const NodePtr &node);
    void onLoadComplete(ImageLoadHandle *handle, const NodePtr &node);
    void onLoadError(ImageLoadHandle *handle, const NodePtr &node);
    void loadEnded(ImageLoadHandle *handle, const NodePtr &node);
    void giveUp(const NodePtr &node);

    std::shared_ptr<IByteFetcher> m_fetcher;
    bool m_enableCaching;
    bool m_enableQueueing;
    int m_maxActiveRequests;
    // The fetcher holds downloads in a line of its own and runs maxActiveRequests of them.
    bool m_fetcherKeepsLine = false;
    int m_maxCacheEntries;
    qint64 m_maxPendingStoreBytes;
    QString m_priorityGroup = DEFAULT_PRIORITY_GROUP;

    // cacheEntries: most recently used at the front.
    EntryList m_cacheEntries;
    QHash<QString, EntryList::iterator> m_cachedData;
    QHash<const ImageLoadHandle *, EntryList::iterator> m_entryByHandle;

    // The loads under way by their handle, for the count of their holders.
    QHash<const ImageLoadHandle *, NodePtr> m_loadsByHandle;
    std::list<NodePtr> m_requestQueue;
    std::list<NodePtr> m_activeRequests;
    // Loads started outside the queue, held until they end.
    std::unordered_set<NodePtr> m_unqueuedRequests;
    // Download loaders kept for the next downloads.
    std::vector<OvURLLoader *> m_idleLoaders;
};
