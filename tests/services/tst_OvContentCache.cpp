/*
 * Loads pictures through a memory cache that stands before a request queue, a disk folder and a
 * fake network, and checks what is shared, evicted, stored or stopped. load() hands addresses to
 * the fake fetcher, which replies when a test calls answer() or by itself once a responder is set.
 * loadEnded() waits for a handle to finish and diskSettled() for file work, which runs on a thread
 * of its own, so checks on stored files come after the latter. Sharing policy and URL context are
 * process-wide, and cleanup() clears them.
 */
#include "CacheTestSupport.h"
#include "FakeByteFetcher.h"

#include "remote/ToolBox.h"
#include "services/ImageDecoder.h"
#include "services/ImageLoadHandle.h"
#include "services/ImageLoader.h"
#include "services/MediaCacheManager.h"
#include "services/OvContentCache.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace cachetest;

namespace {

// A different number gives a different address and so a different cache entry; the same number
// gives the same one. No such host is contacted, since the fetcher is a fake.
QString picture(int i)
{
    return QStringLiteral("http://device/api/2.0/rest/files/p%1/thumbnail?lastModified=1").arg(i);
}

// A file that cannot be opened reads as empty, so a missing file fails a comparison with picture
// bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestOvContentCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sameUrlSharesOneLoad();
    void evictsLeastRecentlyUsed();
    void evictedWhileLoadingLoadsAgain();
    void newBoundEvictsAtOnce();
    void runsFourLoadsAtOnce();
    void aFetcherKeepingALineIsHandedSixTimesAsMany_data();
    void aFetcherKeepingALineIsHandedSixTimesAsMany();
    void storedPictureNeedsNoRequest_data();
    void storedPictureNeedsNoRequest();
    void fileOutsideTheCacheIsNotRead_data();
    void fileOutsideTheCacheIsNotRead();
    void newEntriesOffLoadsFromNetwork();
    void brokenReplyIsNotStored_data();
    void brokenReplyIsNotStored();
    void aWriteUnderWayHoldsNoPicture();
    void aDiskFarBehindStoresNothing_data();
    void aDiskFarBehindStoresNothing();
    void removeAllQueueEntriesDropsEveryLoad_data();
    void removeAllQueueEntriesDropsEveryLoad();
    void unshareablePictureBecomesUntrusted();
    void unreadableStoredFileIsFetchedAgain();
    void storedFileRemovedBehindTheCacheIsFetchedAgain();
    void newSessionReadsStoredPicture();
    void decodeSizeIsAPictureOfItsOwn();
    void aLoadItsLastDisplayGivesUpStops_data();
    void aLoadItsLastDisplayGivesUpStops();

private:
    OvContentCache &makeCache(const OvContentCache::Settings &settings);

    std::unique_ptr<CacheFolder> m_folder;
    // Shared with the cache, so a test can script replies and read what was fetched or cancelled
    // while the cache uses it.
    std::shared_ptr<FakeByteFetcher> m_fetcher;
    std::unique_ptr<OvContentCache> m_cache;
};

void TestOvContentCache::init()
{
    m_folder = std::make_unique<CacheFolder>();
    QVERIFY(m_folder->isValid());
    m_fetcher = std::make_shared<FakeByteFetcher>();
}

void TestOvContentCache::cleanup()
{
    // The cache goes first, so that it starts no further load while its surroundings are taken
    // down.
    m_cache.reset();
    ImageLoader::setSharingPolicy({});
    // The provider set by newSessionReadsStoredPicture() refers to a local of that test, so it
    // must not be called once the test has returned.
    ToolBox::setUrlContextProvider({});
    // Let loads that were dropped end before their folder goes.
    diskSettled();
    m_folder.reset();
    m_fetcher.reset();
}

OvContentCache &TestOvContentCache::makeCache(const OvContentCache::Settings &settings)
{
    m_cache = std::make_unique<OvContentCache>(m_fetcher, settings);
    return *m_cache;
}

void TestOvContentCache::sameUrlSharesOneLoad()
{
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    const ContentRequest first = cache.load(picture(1));
    const ContentRequest second = cache.load(picture(1));
    QCOMPARE(m_fetcher->fetched.size(), 1);
    QVERIFY(!first.shared);
    QVERIFY(second.shared);
    // Shared but not complete: the second caller joins a load still under way and has to wait for
    // the handle's signals.
    QVERIFY(!second.complete);
    QCOMPARE(second.handle, first.handle);
    QCOMPARE(second.contentLoader, &cache);

    // The displays of the shared load hear how much of it has arrived.
    QSignalSpy progress(first.handle.get(), &ImageLoadHandle::progress);
    QVERIFY(m_fetcher->progress(m_fetcher->fetched.first(), 100, 400));
    QCOMPARE(progress.size(), 1);
    QCOMPARE(first.handle->bytesLoaded(), 100);
    QCOMPARE(first.handle->bytesTotal(), 400);

    QSignalSpy completed(first.handle.get(), &ImageLoadHandle::completed);
    QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::green))));
    QVERIFY(loadEnded(first.handle));
    QCOMPARE(completed.size(), 1);
    QCOMPARE(first.handle->content().pixelColor(0, 0), QColor(Qt::green));

    // Now the picture is in memory. The request comes back complete, with the same handle and
    // without another fetch, so a display can show it at once.
    const ContentRequest third = cache.load(picture(1));
    QVERIFY(third.shared);
    QVERIFY(third.complete);
    QCOMPARE(third.handle, first.handle);
    QCOMPARE(m_fetcher->fetched.size(), 1);
}

void TestOvContentCache::evictsLeastRecentlyUsed()
{
    // The default settings keep 100 entries, which the loop below fills exactly.
    OvContentCache &cache = makeCache(OvContentCache::Settings());
    for (int i = 0; i < 100; ++i)
        cache.load(picture(i));
    QCOMPARE(cache.numCacheEntries(), 100);
    // Asking counts as use, even for a picture still loading. Picture 0 moves to the front, which
    // leaves picture 1 as the oldest and the one to go.
    QVERIFY(cache.load(picture(0)).shared); // now the most recent

    cache.load(picture(100));
    QCOMPARE(cache.numCacheEntries(), 100);
    QVERIFY(!cache.getCacheEntry(picture(1)));
    QVERIFY(cache.getCacheEntry(picture(0)));
    // Keys run from the most to the least recently used: 100, 0, 99, 98 and so on down to 2.
    QCOMPARE(cache.cacheKeys().first(), picture(100));
    QCOMPARE(cache.cacheKeys().at(1), picture(0));
    QCOMPARE(cache.cacheKeys().last(), picture(2));
}

void TestOvContentCache::evictedWhileLoadingLoadsAgain()
{
    OvContentCache::Settings settings;
    settings.maxCacheEntries = 1;
    OvContentCache &cache = makeCache(settings);
    const ContentRequest first = cache.load(picture(1));
    cache.load(picture(2)); // evicts picture 1 while it loads
    QVERIFY(!cache.getCacheEntry(picture(1)));

    const ContentRequest again = cache.load(picture(1));
    // Eviction drops the entry and not the load, so asking again finds nothing to join: a new
    // handle and a second fetch of the same address.
    QVERIFY(!again.shared);
    QVERIFY(again.handle != first.handle);
    QCOMPARE(m_fetcher->fetched.count(picture(1)), 2);

    // The evicted load goes on for the displays that hold it.
    QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::red)), picture(1)));
    QVERIFY(loadEnded(first.handle));
    QVERIFY(first.handle->isComplete());
}

void TestOvContentCache::newBoundEvictsAtOnce()
{
    OvContentCache &cache = makeCache(OvContentCache::Settings());
    for (int i = 0; i < 100; ++i)
        cache.load(picture(i));
    // The entries run from picture 99 back to picture 0. Keeping the 50 latest leaves 99 to 50,
    // without waiting for another load to trigger the eviction.
    cache.setMaxCacheEntries(50);
    QCOMPARE(cache.numCacheEntries(), 50);
    QCOMPARE(cache.cacheKeys().last(), picture(50));

    // Zero lifts the bound and does not empty the cache: the 50 entries left and 100 new ones make
    // 150.
    cache.setMaxCacheEntries(0);
    for (int i = 100; i < 200; ++i)
        cache.load(picture(i));
    QCOMPARE(cache.numCacheEntries(), 150);
}

void TestOvContentCache::runsFourLoadsAtOnce()
{
    // The application's settings allow four active requests, so the fifth load gets its handle but
    // stays in the queue.
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    QList<ContentRequest> requests;
    for (int i = 0; i < 5; ++i)
        requests.append(cache.load(picture(i)));
    QCOMPARE(m_fetcher->fetched.size(), 4);
    QCOMPARE(cache.numActiveRequests(), 4);
    QCOMPARE(cache.numQueuedRequests(), 1);

    // The fifth starts as soon as a picture is in.
    QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::red)), picture(2)));
    QCOMPARE(m_fetcher->fetched.size(), 5);
    QVERIFY(loadEnded(requests[2].handle));
    QCOMPARE(m_fetcher->fetched.last(), picture(4));
    QCOMPARE(cache.numActiveRequests(), 4);
    QCOMPARE(cache.numQueuedRequests(), 0);
}

void TestOvContentCache::aFetcherKeepingALineIsHandedSixTimesAsMany_data()
{
    QTest::addColumn<bool>("keepsLine");
    QTest::addColumn<int>("handedOver");
    QTest::newRow("a fetcher without a line") << false << 4;
    // The sum of the shares described below: 4 running, 4 ready to follow, 8 being decoded and 8
    // waiting to come back make 24, six times the bound of 4.
    QTest::newRow("a fetcher keeping a line") << true << 24;
}

// A fetcher that runs four transfers and keeps the rest in a line of its own is handed four
// more, so that it starts the next as one ends, without waiting for this thread, eight more
// for the pictures decoded on their way back, and eight more for those that wait for each
// other to come here together; it is told the bound, which the device then sees. A load
// keeps its place until its picture is in, so that the bytes held stay bounded.
void TestOvContentCache::aFetcherKeepingALineIsHandedSixTimesAsMany()
{
    QFETCH(bool, keepsLine);
    QFETCH(int, handedOver);
    // Set before the cache is made, because the limit is expected at the fetcher right after
    // construction.
    m_fetcher->keepsLine = keepsLine;
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    QCOMPARE(m_fetcher->transferLimit, 4);
    QList<ContentRequest> requests;
    for (int i = 0; i < 30; ++i)
        requests.append(cache.load(picture(i)));
    QCOMPARE(m_fetcher->fetched.size(), handedOver);
    // Of 30 loads, 26 wait here when the fetcher keeps no line and 6 when it does.
    QCOMPARE(cache.numQueuedRequests(), 30 - handedOver);
    // One ending hands over one more.
    QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::red)), picture(0)));
    QCOMPARE(m_fetcher->fetched.size(), handedOver + 1);
    QVERIFY(loadEnded(requests[0].handle));
    cache.setMaxActiveRequests(2);
    // The new bound is passed on to a fetcher that keeps a line, as it limits its transfers
    // itself. For the other one the cache does the limiting, and the value stays at 4.
    QCOMPARE(m_fetcher->transferLimit, keepsLine ? 2 : 4);
}

void TestOvContentCache::storedPictureNeedsNoRequest_data()
{
    QTest::addColumn<bool>("fileSource");
    QTest::newRow("network URL with a stored file") << false;
    QTest::newRow("file URL") << true;
}

void TestOvContentCache::storedPictureNeedsNoRequest()
{
    QFETCH(bool, fileSource);
    const QString url = picture(1);
    // Written to the path the cache would use for this address, as if an earlier run had stored
    // the picture.
    QFile stored(m_folder->entryPath(url));
    QVERIFY(stored.open(QIODevice::WriteOnly));
    stored.write(pictureBytes(Qt::yellow));
    stored.close();

    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    // A file address is accepted here because the file lies in the cache's own folder;
    // fileOutsideTheCacheIsNotRead() covers those that do not.
    const ContentRequest request = cache.load(fileSource ? QUrl::fromLocalFile(stored.fileName()).toString() : url);
    QVERIFY(loadEnded(request.handle));
    QVERIFY(request.handle->isComplete());
    QCOMPARE(request.handle->content().pixelColor(0, 0), QColor(Qt::yellow));
    // The handle names the file the picture came from, even when a network address was asked for.
    // Other tests use this to tell a disk read from a download.
    QVERIFY(request.handle->url().startsWith(QLatin1String("file://")));
    QCOMPARE(m_fetcher->fetched.size(), 0);
}

void TestOvContentCache::fileOutsideTheCacheIsNotRead_data()
{
    QTest::addColumn<bool>("throughALinkInTheCache");
    QTest::newRow("named outright") << false;
    QTest::newRow("through a link inside the cache's folder") << true;
}

void TestOvContentCache::fileOutsideTheCacheIsNotRead()
{
    QFETCH(bool, throughALinkInTheCache);
    // A picture whose address a device made up to point at the user's own files.
    QTemporaryDir elsewhere;
    QFile privateFile(elsewhere.filePath(QStringLiteral("private.png")));
    QVERIFY(privateFile.open(QIODevice::WriteOnly));
    privateFile.write(pictureBytes(Qt::yellow));
    privateFile.close();

    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    QString named = privateFile.fileName();
    // The link's own name lies inside the cache's folder while its target does not. The load must
    // be refused for where the link leads, which a look at the name alone would not show.
    if (throughALinkInTheCache) {
        // The cache's folder is known (a stored picture was read from it before), and the
        // link is in it.
        const QString folder = MediaCacheManager::instance().cacheDir();
        QVERIFY(QDir().mkpath(folder));
        named = QDir(folder).filePath(QStringLiteral("link.png"));
        // QFile::link() does not replace an existing name, so a link left from before would make
        // the next line fail.
        QFile::remove(named);
        QVERIFY(QFile::link(privateFile.fileName(), named));
    }
    const ContentRequest request = cache.load(QUrl::fromLocalFile(named).toString());
    QVERIFY(loadEnded(request.handle));
    // Refusal is an ordinary failed load: the handle ends with errors, and the address is not
    // tried on the network instead.
    QVERIFY(!request.handle->isComplete());
    QVERIFY(!request.handle->errors().isEmpty());
    QCOMPARE(m_fetcher->fetched.size(), 0);
}

void TestOvContentCache::newEntriesOffLoadsFromNetwork()
{
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    MediaCacheManager::instance().setNewEntriesEnabled(false);
    m_fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(pictureBytes(Qt::red)); };

    const ContentRequest request = cache.load(picture(1));
    QVERIFY(loadEnded(request.handle));
    QVERIFY(request.handle->isComplete());
    QCOMPARE(m_fetcher->fetched.size(), 1);
    QVERIFY(diskSettled());
    // getEntryByURL() gives the address itself back when no file is stored for it, so equal
    // strings mean "not on disk". The wait before it keeps a late write from being missed.
    QCOMPARE(MediaCacheManager::instance().getEntryByURL(picture(1)), picture(1));
}

void TestOvContentCache::brokenReplyIsNotStored_data()
{
    QTest::addColumn<ByteFetchReply>("reply");
    QTest::addColumn<int>("fetches");

    const QByteArray image = pictureBytes(Qt::red);
    // A refused download is tried once more, straight from the network.
    QTest::newRow("error status") << FakeByteFetcher::status(404) << 2;
    QTest::newRow("server error") << FakeByteFetcher::status(500) << 2;
    QTest::newRow("fewer bytes than announced") << FakeByteFetcher::truncated(image, image.size() / 2) << 2;
    QTest::newRow("transport failure") << FakeByteFetcher::transportFailure() << 2;
    // A complete reply that is no picture would only come back the same.
    QTest::newRow("not a picture") << FakeByteFetcher::ok("<html>login</html>") << 1;
    QTest::newRow("empty body") << FakeByteFetcher::ok({}) << 1;
}

void TestOvContentCache::brokenReplyIsNotStored()
{
    QFETCH(ByteFetchReply, reply);
    QFETCH(int, fetches);
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    // The same reply is given to every fetch, so the second try of a refused download fails as the
    // first did.
    m_fetcher->responder = [reply](const QString &) { return reply; };

    const ContentRequest request = cache.load(picture(1));
    // The spy is attached after load() has returned, although the responder is already set. The
    // test thus also relies on failed() not being sent from inside load().
    QSignalSpy failed(request.handle.get(), &ImageLoadHandle::failed);
    QVERIFY(loadEnded(request.handle));
    // One signal even where two fetches were made: the display hears of the final failure and not
    // of the first try.
    QCOMPARE(failed.size(), 1);
    QVERIFY(!failed.first().first().value<MarvossErrors>().isEmpty());
    QCOMPARE(m_fetcher->fetched.size(), fetches);
    // A failed load leaves no entry behind. If it stayed, the load further down would be shared
    // and get the failure again.
    QVERIFY(!cache.getCacheEntry(picture(1)));
    QCOMPARE(cache.numActiveRequests(), 0);
    QVERIFY(diskSettled());
    QCOMPARE(MediaCacheManager::instance().getEntryByURL(picture(1)), picture(1));
    QCOMPARE(MediaCacheManager::instance().getCurrentCachedEntries().size(), 0);

    // The next load starts over.
    m_fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(pictureBytes(Qt::red)); };
    const ContentRequest again = cache.load(picture(1));
    QVERIFY(!again.shared);
    QVERIFY(loadEnded(again.handle));
    QVERIFY(again.handle->isComplete());
}

void TestOvContentCache::aWriteUnderWayHoldsNoPicture()
{
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    m_fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(pictureBytes(Qt::blue)); };
    const ContentRequest request = cache.load(picture(1));
    const QByteArray bytes = pictureBytes(Qt::blue);
    // Minus one marks a value not measured yet. Zero would not do, since it is a possible result
    // for both the bytes and the holders.
    qint64 writing = -1;
    qint64 stillWriting = -1;
    long holders = -1;
    // Where a display hears of its picture: the picture's write has just been issued.
    connect(request.handle.get(), &ImageLoadHandle::completed, this, [&] {
        writing = MediaCacheManager::instance().pendingWriteBytes();
        // Drops the cache's own reference to the handle, so that the count taken later shows
        // whether the pending write holds one too.
        cache.removeAllCacheEntries();
        // Once the load has returned, with the write still under way on the file thread.
        QMetaObject::invokeMethod(
            this,
            [&] {
                stillWriting = MediaCacheManager::instance().pendingWriteBytes();
                holders = request.handle.use_count();
            },
            Qt::QueuedConnection);
    });
    QVERIFY(loadEnded(request.handle));
    // loadEnded() may return before the queued call has run, so the test waits until the count has
    // left its starting value.
    QVERIFY(waitUntil([&] { return holders >= 0; }));
    QCOMPARE(writing, bytes.size());
    QCOMPARE(stillWriting, bytes.size());
    // The display alone: a disk far behind keeps no decoded picture that nothing shows.
    QCOMPARE(holders, 1L);
    QVERIFY(diskSettled());
    // Emptying the memory cache does not call off the write: the picture still reaches the disk.
    QCOMPARE(MediaCacheManager::instance().getCurrentCachedEntries().size(), 1);
}

void TestOvContentCache::aDiskFarBehindStoresNothing_data()
{
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<int>("stored");
    QTest::newRow("bytes waiting within the bound") << OvContentCache::Settings().maxPendingStoreBytes << 1;
    // With a bound of zero, the bytes of a single picture are already too many, so this row needs
    // no slow disk.
    QTest::newRow("more than the bound") << qint64(0) << 0;
}

void TestOvContentCache::aDiskFarBehindStoresNothing()
{
    QFETCH(qint64, bound);
    QFETCH(int, stored);
    OvContentCache::Settings settings = OvContentCache::applicationSettings();
    settings.maxPendingStoreBytes = bound;
    OvContentCache &cache = makeCache(settings);
    m_fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(pictureBytes(Qt::blue)); };
    const ContentRequest request = cache.load(picture(1));
    QVERIFY(loadEnded(request.handle));
    // Shown either way; a picture not stored is fetched again the next time.
    QVERIFY(request.handle->isComplete());
    // The count is read once file work has ended; before that, "nothing stored" could merely mean
    // "not written yet".
    QVERIFY(diskSettled());
    QCOMPARE(MediaCacheManager::instance().getCurrentCachedEntries().size(), stored);
}

void TestOvContentCache::removeAllQueueEntriesDropsEveryLoad_data()
{
    QTest::addColumn<bool>("keepsLine");
    QTest::addColumn<int>("handedOver");
    QTest::newRow("a fetcher without a line") << false << 4;
    QTest::newRow("a fetcher keeping a line") << true << 24;
}

void TestOvContentCache::removeAllQueueEntriesDropsEveryLoad()
{
    QFETCH(bool, keepsLine);
    QFETCH(int, handedOver);
    m_fetcher->keepsLine = keepsLine;
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    QList<ContentRequest> requests;
    constexpr int COUNT = 30;
    for (int i = 0; i < COUNT; ++i)
        requests.append(cache.load(picture(i)));
    // Picture 0 is in when the queue is emptied.
    QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::red)), picture(0)));
    // Picture 0 is in and its place went to the next. With a line, 25 have been fetched, 24 are
    // active and 5 queued; without one, 5 fetched, 4 active and 25 queued.
    QCOMPARE(m_fetcher->fetched.size(), handedOver + 1);
    QCOMPARE(cache.numActiveRequests(), handedOver);
    QCOMPARE(cache.numQueuedRequests(), COUNT - handedOver - 1);
    QCOMPARE(cache.numCacheEntries(), COUNT);

    cache.removeAllQueueEntries();
    QCOMPARE(cache.numActiveRequests(), 0);
    QCOMPARE(cache.numQueuedRequests(), 0);
    // Pictures already in stay in memory.
    QCOMPARE(cache.cacheKeys(), QStringList{picture(0)});
    // The four oldest downloads are under way at the device; those waiting in the fetcher's
    // line behind them stop, so that the next screen's pictures do not wait for them.
    QStringList stopped;
    // Picture 0 is done and pictures 1 to 4 run on, so stopping begins at 5. With a line that is 5
    // to 24, twenty in all; without one the loop does not run, and nothing may be cancelled.
    for (int i = 5; i <= handedOver; ++i)
        stopped.append(picture(i));
    QCOMPARE(m_fetcher->cancelled, stopped);

    // Downloads under way still end in the disk cache, and start nothing queued.
    QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::blue)), picture(1)));
    MediaCacheManager &disk = MediaCacheManager::instance();
    // Picture 0 was in before the queue was emptied and picture 1 came after; both must get a
    // file. An address that differs from the one asked for shows that the file is there.
    QVERIFY(waitUntil([&] {
        return disk.getEntryByURL(picture(0)) != picture(0) && disk.getEntryByURL(picture(1)) != picture(1);
    }));
    QVERIFY(diskSettled());
    QCOMPARE(m_fetcher->fetched.size(), handedOver + 1);
    // Picture 1 reached the disk but did not return to memory, since its entry was dropped with
    // the queue.
    QCOMPARE(cache.cacheKeys(), QStringList{picture(0)});
    QCOMPARE(cache.numActiveRequests(), 0);

    // Picture 5 was cancelled in one row and still queued in the other. Both times it is fetched
    // at once, which shows that its place and its old load are gone.
    const ContentRequest again = cache.load(picture(5));
    QVERIFY(!again.shared);
    QCOMPARE(m_fetcher->fetched.size(), handedOver + 2);
    QCOMPARE(m_fetcher->fetched.last(), picture(5));
}

void TestOvContentCache::unshareablePictureBecomesUntrusted()
{
    // Refuses sharing for every address, so a picture loads normally but may not be handed to a
    // second display.
    ImageLoader::setSharingPolicy([](const QString &) { return false; });
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    m_fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(pictureBytes(Qt::red)); };
    QSignalSpy invalidated(&cache, &IContentLoader::contentInvalidated);

    const ContentRequest first = cache.load(picture(1));
    QVERIFY(loadEnded(first.handle));
    // The loader announces the handle that can no longer be shared. The load itself succeeded, and
    // the entry stays in the cache, marked as untrusted.
    QCOMPARE(invalidated.size(), 1);
    QCOMPARE(invalidated.first().first().value<std::shared_ptr<ImageLoadHandle>>(), first.handle);
    const std::optional<CacheEntryNode> entry = cache.getCacheEntry(picture(1));
    QVERIFY(entry && entry->untrusted);

    // An untrusted entry is not joined: a later request gets a handle of its own. The second round
    // shows that loading again does not make the entry trusted, and the count that no further
    // entries pile up.
    for (int i = 0; i < 2; ++i) {
        const ContentRequest later = cache.load(picture(1));
        QVERIFY(!later.shared);
        QVERIFY(later.handle != first.handle);
        QVERIFY(loadEnded(later.handle));
    }
    QCOMPARE(cache.numCacheEntries(), 1);
    QVERIFY(cache.getCacheEntry(picture(1))->untrusted);
}

void TestOvContentCache::unreadableStoredFileIsFetchedAgain()
{
    const QString url = picture(1);
    QFile stored(m_folder->entryPath(url));
    QVERIFY(stored.open(QIODevice::WriteOnly));
    // The file exists under the right name but cannot be decoded, so the cache finds an entry and
    // learns of the damage only on reading it.
    stored.write("half a picture");
    stored.close();

    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    const QByteArray image = pictureBytes(Qt::cyan);
    m_fetcher->responder = [image](const QString &) { return FakeByteFetcher::ok(image); };
    const ContentRequest request = cache.load(url);
    QSignalSpy failed(request.handle.get(), &ImageLoadHandle::failed);
    QVERIFY(loadEnded(request.handle));

    // The bad file stays hidden from the display: the same handle goes on to the network and
    // completes, without a failed() in between.
    QCOMPARE(failed.size(), 0);
    QVERIFY(request.handle->isComplete());
    QCOMPARE(request.handle->content().pixelColor(0, 0), QColor(Qt::cyan));
    QCOMPARE(m_fetcher->fetched, QStringList{url});
    QVERIFY(diskSettled());
    // The download has replaced the damaged file, so the next load can be served from disk.
    QCOMPARE(fileBytes(stored.fileName()), image);
}

void TestOvContentCache::storedFileRemovedBehindTheCacheIsFetchedAgain()
{
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    m_fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(pictureBytes(Qt::magenta)); };
    QVERIFY(loadEnded(cache.load(picture(1)).handle));
    QVERIFY(diskSettled());
    // Removed directly and not through MediaCacheManager, which is not told that its stored file
    // is gone.
    QVERIFY(QFile::remove(m_folder->entryPath(picture(1))));

    // Without this the next load would be answered from memory and would not look for the file.
    cache.removeAllCacheEntries();
    const ContentRequest again = cache.load(picture(1));
    QVERIFY(loadEnded(again.handle));
    QVERIFY(again.handle->isComplete());
    QCOMPARE(again.handle->content().pixelColor(0, 0), QColor(Qt::magenta));
    // One fetch for the first load and one after the file was found missing. The new download is
    // stored under the same path again.
    QCOMPARE(m_fetcher->fetched.size(), 2);
    QVERIFY(diskSettled());
    QVERIFY(QFile::exists(m_folder->entryPath(picture(1))));
}

void TestOvContentCache::newSessionReadsStoredPicture()
{
    QString session = QStringLiteral("s1");
    // The provider reads the variable on every call, so assigning "s2" further down acts as a new
    // sign-in for the addresses built after it.
    ToolBox::setUrlContextProvider([&session] {
        return ToolBox::UrlContext{QStringLiteral("http://device"), session, true};
    });
    const ToolBox::QueryPairs pairs{{QStringLiteral("lastModified"), QStringLiteral("1700000000")}};
    const QString first = ToolBox::buildURL(QStringLiteral("/api/2.0/rest/files/a%20b/thumbnail"), pairs);
    QVERIFY(first.contains(QLatin1String("VARODADIID=s1")));

    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    m_fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(pictureBytes(Qt::magenta)); };
    const ContentRequest loaded = cache.load(first);
    QVERIFY(loadEnded(loaded.handle));
    QVERIFY(diskSettled());
    // Named after the text without its session pair.
    const QString sessionFree = ToolBox::removeVarodadiIDFromURL(first);
    QVERIFY(!sessionFree.contains(QLatin1String("VARODADIID")));
    QVERIFY(QFile::exists(m_folder->entryPath(sessionFree)));
    QCOMPARE(MediaCacheManager::instance().getCurrentCachedEntries().size(), 1);

    session = QStringLiteral("s2");
    const QString second = ToolBox::buildURL(QStringLiteral("/api/2.0/rest/files/a%20b/thumbnail"), pairs);
    // The two addresses differ in the session pair alone. Memory entries go by the full text and
    // so do not match, while the file name leaves the pair out and does.
    QVERIFY(second != first);
    const ContentRequest again = cache.load(second);
    QVERIFY(!again.shared); // a new memory entry
    QVERIFY(loadEnded(again.handle));
    QVERIFY(again.handle->isComplete());
    QVERIFY(again.handle->url().startsWith(QLatin1String("file://")));
    // Two memory entries, one file and one download: the second session's picture is decoded from
    // what the first one stored.
    QCOMPARE(m_fetcher->fetched, QStringList{first});
    QCOMPARE(cache.numCacheEntries(), 2);
}

void TestOvContentCache::decodeSizeIsAPictureOfItsOwn()
{
    OvContentCache &cache = makeCache(OvContentCache::applicationSettings());
    m_fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(pictureBytes(Qt::cyan, "JPEG", 400)); };
    const ContentSource natural(picture(1));
    const ContentSource small = natural.withDecodeSize(QSize(100, 50));

    const ContentRequest scaled = cache.load(small);
    QVERIFY(loadEnded(scaled.handle));
    // The 400x400 picture is fitted into 100x50 with its shape kept. The height is the tighter
    // limit, 50 of 400 or one eighth, which gives 50x50.
    QCOMPARE(scaled.handle->content().size(), QSize(50, 50));
    QVERIFY(diskSettled());
    // The disk keeps the picture as downloaded; the natural size is another memory entry,
    // decoded from that file.
    const ContentRequest full = cache.load(natural);
    QVERIFY(!full.shared);
    QVERIFY(loadEnded(full.handle));
    QCOMPARE(full.handle->content().size(), QSize(400, 400));
    QVERIFY(full.handle->url().startsWith(QLatin1String("file://")));
    QCOMPARE(m_fetcher->fetched.size(), 1);
    QCOMPARE(cache.numCacheEntries(), 2);

    // The decode size is part of the entry's key, so this finds the small picture and not the
    // natural one loaded after it.
    const ContentRequest again = cache.load(small);
    QVERIFY(again.shared);
    QCOMPARE(again.handle, scaled.handle);
    QVERIFY(cache.getCacheEntry(small).has_value());
}

// The last two test functions are defined below this line. That works because the class declares
// them as slots above, which is all the generated code needs.
QTEST_GUILESS_MAIN(TestOvContentCache)
#include "tst_OvContentCache.moc"

void TestOvContentCache::aLoadItsLastDisplayGivesUpStops_data()
{
    // "stage" says how far the load has come, or how it is let go, when release() is called;
    // "stops" says whether that must end it.
    QTest::addColumn<QString>("stage");
    QTest::addColumn<bool>("stops");
    QTest::newRow("waiting in the queue") << "queued" << true;
    QTest::newRow("downloading") << "downloading" << true;
    QTest::newRow("downloading, not to be stored") << "direct" << true;
    QTest::newRow("held by another display") << "shared" << false;
    QTest::newRow("let go without giving up") << "kept" << false;
    QTest::newRow("its picture in") << "downloaded" << false;
}

// A display that moves on lets go of its picture's load; when it gives the load up and no
// other display holds it, the load stops before its bytes are in, and its place in the queue
// goes to the next.
void TestOvContentCache::aLoadItsLastDisplayGivesUpStops()
{
    QFETCH(QString, stage);
    QFETCH(bool, stops);
    OvContentCache::Settings settings = OvContentCache::applicationSettings();
    // With a single place, picture 1 downloads and picture 2 waits, which gives one load in each
    // state.
    settings.maxActiveRequests = 1;
    OvContentCache &cache = makeCache(settings);
    // With storing switched off, the picture is meant for the display alone. Giving it up must
    // stop this kind of download as well.
    if (stage == u"direct")
        MediaCacheManager::instance().setNewEntriesEnabled(false);
    const ContentRequest first = cache.load(picture(1));
    const ContentRequest second = cache.load(picture(2));
    QCOMPARE(m_fetcher->fetched, QStringList{picture(1)});

    // In the "queued" row the waiting picture 2 is given up, in the others picture 1, which holds
    // the place.
    const QString given = stage == u"queued" ? picture(2) : picture(1);
    const std::shared_ptr<ImageLoadHandle> handle = stage == u"queued" ? second.handle : first.handle;
    ContentRequest other;
    // A second load of the same address joins the first and counts as another display, so one
    // release() does not leave the load without a holder.
    if (stage == u"shared")
        other = cache.load(picture(1));
    // The bytes have been handed over but the load has not been waited for, so giving it up comes
    // too late to save a download.
    if (stage == u"downloaded")
        QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::red)), picture(1)));
    // The second argument says whether the load is given up. With false, as in "kept", the display
    // lets go and the load still runs to its end.
    cache.release(handle, stage != u"kept");

    if (stops) {
        QVERIFY(!cache.getCacheEntry(given));
        QCOMPARE(cache.numQueuedRequests(), 0);
        // The other load runs to its end; the one given up never goes out again.
        const QString remaining = given == picture(1) ? picture(2) : picture(1);
        // A running download is cancelled at the fetcher, and the freed place starts picture 2 at
        // once. A queued one was not handed over yet, so there is nothing to cancel.
        if (given == picture(1)) {
            QCOMPARE(m_fetcher->cancelled, QStringList{given});
            QCOMPARE(m_fetcher->fetched, (QStringList{picture(1), picture(2)}));
        } else {
            QVERIFY(m_fetcher->cancelled.isEmpty());
        }
        // One for a load stopped while downloading and none for a queued one. The count must still
        // be the same after the other load has ended and freed the place.
        const qsizetype fetches = m_fetcher->fetched.count(given);
        QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::green)), remaining));
        QVERIFY(loadEnded(given == picture(1) ? second.handle : first.handle));
        QTest::qWait(20);
        QCOMPARE(m_fetcher->fetched.count(given), fetches);
        // A load that was given up is neither complete nor failed; its handle is back in the idle
        // state.
        QCOMPARE(handle->state(), ImageLoadHandle::State::Idle);
        // Asked for again, it loads anew.
        cache.load(given);
        QCOMPARE(m_fetcher->fetched.count(given), fetches + 1);
    } else {
        QVERIFY(m_fetcher->cancelled.isEmpty());
        // In the "downloaded" row picture 1 was answered before the release, so its fetch is no
        // longer open for an answer.
        if (stage != u"downloaded")
            QVERIFY(m_fetcher->answer(FakeByteFetcher::ok(pictureBytes(Qt::red)), picture(1)));
        QVERIFY(loadEnded(first.handle));
        QVERIFY(first.handle->isComplete());
        // The entry is still in memory and complete, although the display that first asked has let
        // go.
        QVERIFY(cache.getCacheEntry(picture(1))->complete);
    }
}
