/*
 * Exercises the disk cache for media on real files in a temporary folder: naming, writing, lookup,
 * trimming and the order of file work. Each test that touches the disk creates its CacheFolder
 * before it asks for the singleton, because first use already counts and trims what the folder
 * holds. Writes finish later than the calls that request them, so tests wait with diskSettled
 * before they look at files or callbacks. Size and dirty flag are updated by the call itself, and
 * cleanCache stands for the application going to the background.
 */
#include "CacheTestSupport.h"

#include "services/MediaCacheManager.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUrl>

using namespace cachetest;

namespace {

// Typed as qint64 so that products such as 75 * MIB have the type of the "total" column.
constexpr qint64 MIB = 1024 * 1024;

// Makes files of the given sizes (sparse: only their length matters to the cache).
QStringList seed(const QString &dir, const QString &prefix, const QList<qint64> &sizes)
{
    QStringList names;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QString name = prefix + QString::number(i);
        QFile file(dir + name);
        // The directory and name are simply joined, so dir must end with a slash. A failure
        // returns an empty list rather than a shorter one, which callers detect by comparing sizes
        // or with isEmpty.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(sizes[i]))
            return {};
        names.append(name);
    }
    return names;
}

// Keeps the order of names, so a result in which nothing is missing equals the input list.
QStringList existing(const QString &dir, const QStringList &names)
{
    QStringList found;
    for (const QString &name : names) {
        if (QFileInfo::exists(dir + name))
            found.append(name);
    }
    return found;
}

} // namespace

class TestMediaCacheManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryFileName_data();
    void entryFileName();
    void writeThenFind();
    void trimAtFirstUse_data();
    void trimAtFirstUse();
    void writeToLimitTrimsInBackground();
    void cleanCacheWithoutLimitListsNothing();
    void failedWriteStopsNewEntriesUntilBackground();
    void fileWorkKeepsItsOrder_data();
    void fileWorkKeepsItsOrder();
    void sameKeyTwiceKeepsLastBytes();
};

// The "abc" row is the well-known MD5 value of that text. Lookup goes by this name, so a changed
// scheme would no longer find files already in the folder.
void TestMediaCacheManager::entryFileName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
    // The escaped text as the URL builder writes it, not a normalised URL.
    QTest::newRow("escaped url")
        << "http://127.0.0.1:8080/api/2.0/rest/files/%u00E9t%E9/thumbnail?lastModified=1700000000"
        << "df568fe185a80f2ec82b9d4b7535c685";
    QTest::newRow("utf-8") << QStringLiteral("http://h/\u00e9") << "8e4f8e6437ddf934e1c0d3611f370eae";
}

void TestMediaCacheManager::entryFileName()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QCOMPARE(MediaCacheManager::entryFileName(key), name);
}

void TestMediaCacheManager::writeThenFind()
{
    CacheFolder folder;
    MediaCacheManager &cache = MediaCacheManager::instance();
    // Lets the count started by first use finish, so that the size checked below comes from the
    // new entry alone.
    QVERIFY(diskSettled());
    QCOMPARE(cache.cacheDir(), folder.documents() + u'/' + APPLICATION_ID + QStringLiteral("/mediaCache/"));

    const QString key = QStringLiteral("http://device/a/thumbnail?lastModified=5");
    // A miss returns the key itself, so a caller can load the result either way: from the network
    // or from the file.
    QCOMPARE(cache.getEntryByURL(key), key);

    const QByteArray bytes = pictureBytes(Qt::red);
    auto node = std::make_shared<int>(7);
    QStringList successes;
    int faults = 0;
    std::shared_ptr<void> seenNode;
    // The file URL is returned at once, and the callbacks report the outcome later. They capture
    // locals by reference, so the disk work must settle before this function returns. The node is
    // an opaque pointer that is handed back unchanged.
    const QString url = cache.addCacheEntry(
        key, bytes,
        [&](const QString &fileUrl, const std::shared_ptr<void> &n) {
            successes.append(fileUrl);
            seenNode = n;
        },
        [&](const QString &, const std::shared_ptr<void> &) { ++faults; }, node);
    // The bytes are counted when the call returns, without waiting for the write.
    QCOMPARE(cache.cacheSize(), bytes.size());
    QVERIFY(diskSettled());

    QCOMPARE(successes, QStringList{url});
    QCOMPARE(faults, 0);
    QCOMPARE(seenNode, std::static_pointer_cast<void>(node));
    QCOMPARE(cache.getEntryByURL(key), url);
    QVERIFY(url.startsWith(QLatin1String("file://")));
    QCOMPARE(QUrl(url).fileName(), MediaCacheManager::entryFileName(key));
    QFile file(QUrl(url).toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    // Only the entry: no temporary file is left beside it.
    QCOMPARE(cache.getCurrentCachedEntries().size(), 1);
}

// Each row gives file sizes in two age groups and the size expected after first use. Trimming
// starts when the total reaches CACHE_SIZE_BYTES, which is 100 MiB, and removes the oldest files
// until at most 75 MiB remain.
void TestMediaCacheManager::trimAtFirstUse_data()
{
    QTest::addColumn<QList<qint64>>("older");
    QTest::addColumn<QList<qint64>>("newer");
    QTest::addColumn<bool>("olderDeleted");
    QTest::addColumn<qint64>("total");

    auto mib = [](int count) { return QList<qint64>(count, MIB); };
    // 45 + 75 files of 1 MiB make 120 MiB, so the 45 older ones have to go to get down to 75.
    QTest::newRow("120 MiB") << mib(45) << mib(75) << true << 75 * MIB;
    // 25 + 75 MiB is the limit itself, and reaching it is enough to trim.
    QTest::newRow("exactly the limit") << mib(25) << mib(75) << true << 75 * MIB;
    // 25 + 74 MiB plus a file of 1048575 bytes is 104857599, one short of the limit, so nothing is
    // deleted.
    QTest::newRow("one byte under") << mib(25) << (mib(74) << MIB - 1) << false << MediaCacheManager::CACHE_SIZE_BYTES - 1;
    // A single file is not spared for being the newest: it alone exceeds the limit, so the cache
    // ends up empty.
    QTest::newRow("one file over the limit") << QList<qint64>{MediaCacheManager::CACHE_SIZE_BYTES + 1} << QList<qint64>{}
                                             << true << qint64(0);
}

void TestMediaCacheManager::trimAtFirstUse()
{
    QFETCH(QList<qint64>, older);
    QFETCH(QList<qint64>, newer);
    QFETCH(bool, olderDeleted);
    QFETCH(qint64, total);

    CacheFolder folder;
    const QString dir = folder.cacheDir();
    const QStringList olderNames = seed(dir, QStringLiteral("old"), older);
    QCOMPARE(olderNames.size(), older.size());
    QThread::msleep(20); // creation dates are compared in milliseconds
    const QStringList newerNames = seed(dir, QStringLiteral("new"), newer);
    QCOMPARE(newerNames.size(), newer.size());

    MediaCacheManager &cache = MediaCacheManager::instance();
    // Checked before the event loop runs again: first use has started the count, and its end has
    // not been handled yet.
    QVERIFY(cache.cleaningCache());
    QVERIFY(diskSettled());

    QCOMPARE(cache.cacheSize(), total);
    // 78643200 bytes are 75 MiB, the size a trim has to get down to.
    if (olderDeleted)
        QVERIFY(cache.cacheSize() <= 78643200);
    QVERIFY(!cache.cacheDirty());
    QVERIFY(!cache.cleaningCache());
    QCOMPARE(existing(dir, olderNames), olderDeleted ? QStringList() : olderNames);
    QCOMPARE(existing(dir, newerNames), newerNames);
}

void TestMediaCacheManager::writeToLimitTrimsInBackground()
{
    CacheFolder folder;
    const QString dir = folder.cacheDir();
    // 100 files of 1048575 bytes make 104857500. That stays below the limit, so first use deletes
    // nothing.
    const QStringList seeded = seed(dir, QStringLiteral("old"), QList<qint64>(100, MIB - 1));
    QVERIFY(!seeded.isEmpty());
    MediaCacheManager &cache = MediaCacheManager::instance();
    QVERIFY(diskSettled());
    QVERIFY(!cache.cacheDirty());

    // Keeps the creation times of the two entries apart from the seeded files, so the trim takes
    // the seeded ones first.
    QThread::msleep(20);
    // The folder is 100 bytes short of the limit.
    cache.addCacheEntry(QStringLiteral("a"), QByteArray(99, 'x'));
    QVERIFY(!cache.cacheDirty());
    // The first entry brought the size to 104857599. This single byte makes it 104857600, which
    // sets the dirty flag without a recount.
    cache.addCacheEntry(QStringLiteral("b"), QByteArray(1, 'x'));
    QVERIFY(cache.cacheDirty());
    QVERIFY(diskSettled());
    // Nothing is trimmed while the application is in the foreground.
    QCOMPARE(existing(dir, seeded).size(), 100);

    // The spy has to exist before cleanCache so that the signal cannot be missed.
    QSignalSpy recounts(&cache, &MediaCacheManager::recountFinished);
    cache.cleanCache();
    QVERIFY(diskSettled());
    QCOMPARE(recounts.size(), 1);
    QVERIFY(!cache.cacheDirty());
    // With both small entries kept, deleting 25 seeded files would leave 78643225 bytes, 25 too
    // many, so at least 26 must go.
    QVERIFY(cache.cacheSize() <= 78643200);
    // The newest files stay.
    QVERIFY(cache.getEntryByURL(QStringLiteral("a")).startsWith(QLatin1String("file:")));
    QVERIFY(cache.getEntryByURL(QStringLiteral("b")).startsWith(QLatin1String("file:")));
}

// A cache that is not dirty has nothing to trim, so cleanCache must not list the folder. It still
// switches new entries back on.
void TestMediaCacheManager::cleanCacheWithoutLimitListsNothing()
{
    CacheFolder folder;
    MediaCacheManager &cache = MediaCacheManager::instance();
    QVERIFY(diskSettled());
    cache.setNewEntriesEnabled(false);

    QSignalSpy recounts(&cache, &MediaCacheManager::recountFinished);
    cache.cleanCache();
    // Read before waiting, since queued work would be finished and no longer visible after
    // diskSettled.
    QCOMPARE(cache.pendingOperations(), 0);
    QVERIFY(diskSettled());
    QCOMPARE(recounts.size(), 0);
    QVERIFY(cache.newEntriesEnabled());
}

void TestMediaCacheManager::failedWriteStopsNewEntriesUntilBackground()
{
    CacheFolder folder;
    MediaCacheManager &cache = MediaCacheManager::instance();
    QVERIFY(diskSettled());
    // A plain file where the folder should be: nothing can be written (also as root).
    QVERIFY(QDir(cache.cacheDir()).removeRecursively());
    // cacheDir ends with a slash. Without it the path names a file that takes the place of the
    // folder.
    QFile blocker(cache.cacheDir().chopped(1));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QString key = QStringLiteral("http://device/b/thumbnail");
    int successes = 0;
    QStringList faults;
    auto node = std::make_shared<int>(1);
    std::shared_ptr<void> seenNode;
    const QString url = cache.addCacheEntry(
        key, pictureBytes(Qt::blue), [&](const QString &, const std::shared_ptr<void> &) { ++successes; },
        [&](const QString &fileUrl, const std::shared_ptr<void> &n) {
            // QVERIFY returns only from this lambda. The fault would then go unrecorded and the
            // comparison of faults below would fail too.
            QVERIFY(!MediaCacheManager::instance().newEntriesEnabled()); // switched off first
            faults.append(fileUrl);
            seenNode = n;
        },
        node);
    QVERIFY(diskSettled());
    QCOMPARE(successes, 0);
    QCOMPARE(faults, QStringList{url});
    QCOMPARE(seenNode, std::static_pointer_cast<void>(node));
    QVERIFY(!cache.newEntriesEnabled());
    // A failed write leaves no record behind, so lookup falls back to the key.
    QCOMPARE(cache.getEntryByURL(key), key);

    // A write issued while new entries are off is still carried out.
    QVERIFY(QFile::remove(blocker.fileName()));
    cache.addCacheEntry(key, pictureBytes(Qt::blue), [&](const QString &, const std::shared_ptr<void> &) { ++successes; });
    QVERIFY(diskSettled());
    QCOMPARE(successes, 1);
    // One successful write does not lift the stop; the cleanCache call below does.
    QVERIFY(!cache.newEntriesEnabled());

    cache.cleanCache();
    QVERIFY(cache.newEntriesEnabled());
}

// removeFirst doubles as the expected result: the entry exists at the end exactly when the write
// came last.
void TestMediaCacheManager::fileWorkKeepsItsOrder_data()
{
    QTest::addColumn<bool>("removeFirst");
    QTest::newRow("write, then remove") << false;
    QTest::newRow("remove, then write") << true;
}

void TestMediaCacheManager::fileWorkKeepsItsOrder()
{
    QFETCH(bool, removeFirst);
    CacheFolder folder;
    MediaCacheManager &cache = MediaCacheManager::instance();
    const QString key = QStringLiteral("k");
    // The old file gives the removal something to delete and the write something to replace. There
    // is no wait for the first-use count here, so both calls may be queued behind it.
    QFile old(folder.entryPath(key));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("stale");
    old.close();

    // Issued back to back: the second must not overtake the first.
    if (removeFirst) {
        cache.removeCacheEntry(key);
        cache.addCacheEntry(key, "fresh");
    } else {
        cache.addCacheEntry(key, "fresh");
        cache.removeCacheEntry(key);
    }
    QVERIFY(diskSettled());
    QCOMPARE(QFileInfo::exists(folder.entryPath(key)), removeFirst);
    // The cache's own record of the folder agrees.
    QCOMPARE(cache.getEntryByURL(key) != key, removeFirst);
}

void TestMediaCacheManager::sameKeyTwiceKeepsLastBytes()
{
    CacheFolder folder;
    MediaCacheManager &cache = MediaCacheManager::instance();
    QVERIFY(diskSettled());
    cache.addCacheEntry(QStringLiteral("k"), "first");
    // Replaces the file but adds to the size: 5 + 7 bytes are counted as 12 while the file holds
    // 7.
    cache.addCacheEntry(QStringLiteral("k"), "second!");
    QVERIFY(diskSettled());
    QFile file(folder.entryPath(QStringLiteral("k")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second!"));
    // Both writes stay counted until the next recount.
    QCOMPARE(cache.cacheSize(), qint64(5 + 7));
}

QTEST_GUILESS_MAIN(TestMediaCacheManager)
#include "tst_MediaCacheManager.moc"
