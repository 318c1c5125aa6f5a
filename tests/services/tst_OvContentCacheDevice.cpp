// The content cache against the fake device over loopback HTTP.

#include "CacheTestSupport.h"

#include "fakes/FakeHttpServer.h"
#include "fakes/FakeThumbnailDevice.h"
#include "remote/ToolBox.h"
#include "services/HttpByteFetcher.h"
#include "services/ImageLoadHandle.h"
#include "services/MediaCacheManager.h"
#include "services/OvContentCache.h"

#include <QFile>
#include <QTest>

using namespace cachetest;

// Lets a FakeFault travel through QVariant, which the test data table needs for its column.
Q_DECLARE_METATYPE(FakeFault)

class TestOvContentCacheDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void runsAtMostFourRequestsAtTheDevice();
    void secondSessionReadsFromDisk();
    void brokenReplyIsNotStored_data();
    void brokenReplyIsNotStored();

private:
    // Reads m_session at each call, so the same index gives another URL text once the session
    // changes. The path and the lastModified pair stay the same.
    QString thumbnailURL(int i) const
    {
        return ToolBox::buildURL(QString::fromLatin1(FakeThumbnailDevice::thumbnailPath(i)),
                                 {{QStringLiteral("lastModified"), QStringLiteral("1700000000")}});
    }
    // Loads the pictures and waits until every load has ended.
    QList<ContentRequest> loadAll(OvContentCache &cache, int count);

    std::unique_ptr<FakeHttpServer> m_server;
    // Made anew in init() on top of the server, and usable only as long as that server stands.
    FakeThumbnailDevice *m_device = nullptr;
    std::unique_ptr<CacheFolder> m_folder;
    // Read by the URL context provider at each call. A test assigns it to act as a new sign-in.
    QString m_session;
};

void TestOvContentCacheDevice::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->listen());
    m_device = new FakeThumbnailDevice(m_server.get());
    m_folder = std::make_unique<CacheFolder>();
    m_session = QStringLiteral("session-1");
    const QString base = m_server->baseUrl();
    // The base address is copied, but the session is read through this, so a later change takes
    // effect without setting the provider again.
    ToolBox::setUrlContextProvider([this, base] { return ToolBox::UrlContext{base, m_session, true}; });
}

void TestOvContentCacheDevice::cleanup()
{
    // The provider refers to this object and must not outlive the test. The caches are locals of
    // the tests and already gone, so what remains is to let their dropped loads settle before the
    // folder and the server go.
    ToolBox::setUrlContextProvider({});
    diskSettled();
    m_folder.reset();
    m_server.reset();
}

QList<ContentRequest> TestOvContentCacheDevice::loadAll(OvContentCache &cache, int count)
{
    QList<ContentRequest> requests;
    // All loads are started before any is waited for, so that they compete for the places in the
    // cache.
    for (int i = 0; i < count; ++i)
        requests.append(cache.load(thumbnailURL(i)));
    for (const ContentRequest &request : std::as_const(requests)) {
        // Stops at the first load that doesn't end, so one stuck picture doesn't cost a full wait
        // for each of the others. The callers' checks on the handles then report it. QVERIFY isn't
        // used because its bare return doesn't fit a function with a result.
        if (!loadEnded(request.handle))
            break;
    }
    return requests;
}

void TestOvContentCacheDevice::runsAtMostFourRequestsAtTheDevice()
{
    // Holds each answer back for 40 ms so that requests overlap at the device. Answered instantly,
    // they might never reach four at once and the limit would go untested.
    m_device->setAnswerDelay(40);
    OvContentCache cache(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
    const QList<ContentRequest> requests = loadAll(cache, 12);
    for (const ContentRequest &request : requests)
        QVERIFY(request.handle->isComplete());
    QCOMPARE(m_device->requestCount(), 12);
    // Four at once, never more.
    QCOMPARE(m_device->maxOutstanding(), 4);
}

void TestOvContentCacheDevice::secondSessionReadsFromDisk()
{
    {
        // The inner scope ends this cache, and with it the memory entries, before the second
        // session begins. Waiting for the disk inside it makes sure the three files are written.
        OvContentCache cache(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
        for (const ContentRequest &request : loadAll(cache, 3))
            QVERIFY(request.handle->isComplete());
        QVERIFY(diskSettled());
    }
    QCOMPARE(m_device->requestCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The files are looked up without the session pair and must hold the device's bytes
        // unchanged, not a re-encoded picture.
        const QString stored = m_folder->entryPath(ToolBox::removeVarodadiIDFromURL(thumbnailURL(i)));
        QFile file(stored);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(stored));
        QCOMPARE(file.readAll(), m_device->pictureFor(FakeThumbnailDevice::thumbnailPath(i)));
    }

    // A restart with a new session: nothing in memory, everything on disk.
    MediaCacheManager::resetInstance();
    m_session = QStringLiteral("session-2");
    OvContentCache cache(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
    for (const ContentRequest &request : loadAll(cache, 3)) {
        QVERIFY(request.handle->isComplete());
        QVERIFY(request.handle->url().startsWith(QLatin1String("file://")));
    }
    // Still the 3 requests of the first session: the second caused no traffic.
    QCOMPARE(m_device->requestCount(), 3);
}

// Each row breaks one thing and leaves the other fields of the fault at their defaults, so a
// failing row points to one cause.
void TestOvContentCacheDevice::brokenReplyIsNotStored_data()
{
    QTest::addColumn<FakeFault>("fault");
    FakeFault truncated;
    truncated.truncateAfter = 100;
    FakeFault serverError;
    serverError.status = 500;
    FakeFault notFound;
    notFound.status = 404;
    FakeFault notPicture;
    notPicture.body = QByteArray("<html><body>Please sign in</body></html>");
    notPicture.contentType = QByteArray("text/html");
    FakeFault dropped;
    dropped.drop = true;

    QTest::newRow("truncated") << truncated;
    QTest::newRow("server error") << serverError;
    QTest::newRow("not found") << notFound;
    QTest::newRow("not a picture") << notPicture;
    QTest::newRow("connection dropped") << dropped;
}

void TestOvContentCacheDevice::brokenReplyIsNotStored()
{
    QFETCH(FakeFault, fault);
    // The fault stays in force until clearScripts(), so a repeated download meets it as well and
    // can't rescue the load.
    m_server->script(QByteArray(), FakeThumbnailDevice::PICTURE_PATTERN, fault);
    OvContentCache cache(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
    const QList<ContentRequest> requests = loadAll(cache, 2);
    for (const ContentRequest &request : requests) {
        QCOMPARE(request.handle->state(), ImageLoadHandle::State::Failed);
        QVERIFY(!request.handle->errors().isEmpty());
    }
    QVERIFY(diskSettled());
    QCOMPARE(MediaCacheManager::instance().getCurrentCachedEntries().size(), 0);
    // Both failed loads left memory as well as disk, so the next load of the same URL starts fresh
    // instead of returning the old failure.
    QCOMPARE(cache.numCacheEntries(), 0);

    // Once the device answers properly, the picture loads and is stored.
    m_server->clearScripts();
    const ContentRequest again = cache.load(thumbnailURL(0));
    QVERIFY(loadEnded(again.handle));
    QVERIFY(again.handle->isComplete());
    QVERIFY(diskSettled());
    // Only picture 0 was loaded again, hence one file and not two.
    QCOMPARE(MediaCacheManager::instance().getCurrentCachedEntries().size(), 1);
}

QTEST_GUILESS_MAIN(TestOvContentCacheDevice)
#include "tst_OvContentCacheDevice.moc"
