/*
 * Checks lists of folder contents end to end: a fake device serves listings and thumbnails over
 * loopback, and grabbed pixels are compared with the colours the device's library gives for those
 * thumbnails. The chain of device, proxy, mediator and content cache is built anew for each test
 * and taken down in a fixed order. A test loads a folder, shows it in a list, polls until the
 * visible icons are ready and then compares colours. The cache is published through
 * kittest::contentsLoader before a list is made.
 */
#include "common/Constants.h"
#include "model/FolderVO.h"
#include "platform/StyleManager.h"
#include "services/DirectoryContentsProxy.h"
#include "services/HttpByteFetcher.h"
#include "services/OvContentCache.h"
#include "ui/lists/OvIconItemRenderer.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/AssetIconFactory.h"

#include "remote/BrowsingFixture.h"
#include "services/CacheTestSupport.h"
#include "shell/ShellTestDoubles.h"
#include "ui/KitTestSupport.h"
#include "ui/lists/ContentsRenderers.h"

#include <QFile>
#include <QScrollBar>
#include <QtTest>

namespace {
using kittest::ContentsRow;
using kittest::PhotoTile;

// Puts screenshots beside the test executable, whatever the working directory is.
QString shotPath(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}
} // namespace

// Lists of the fake device's folders, with thumbnails loaded through the content cache over
// loopback, shown and checked by pixels.
class TestOvListDevice : public QObject
{
    Q_OBJECT

private:
    BrowsingFixture m_b;
    std::unique_ptr<cachetest::CacheFolder> m_disk;
    // Owned here, while kittest::contentsLoader holds a plain pointer to the same object, so that
    // pointer must be cleared before this is reset.
    std::unique_ptr<OvContentCache> m_cache;
    std::shared_ptr<DirectoryContentsProxy> m_proxy;
    std::shared_ptr<RecordingMediator> m_events;
    QString m_mixed;
    QString m_photos;

    // Blocks until the proxy's success event arrives. A timeout only warns and the folder is
    // returned as it stands, so the failure shows up in the caller's later checks.
    std::shared_ptr<FolderVO> load(const QString &href, const QString &filter = Constants::SHOW_ALL_DOCS)
    {
        auto folder = m_b.node<FolderVO>(href);
        // Taken before the request goes out. m_events counts over the whole test, so a rise above
        // this number marks a new answer, even one that comes before the wait begins.
        const int answers = m_events->count(Constants::GET_DIRECTORY_CONTENTS_SUCCESS);
        m_proxy->loadDirectoryContents(folder, 0, {}, folder->totalChildren(), filter == Constants::SHOW_ALL_DOCS,
                                       filter, Constants::SORT_NAME, true);
        if (!kittest::waitUntil([&] { return m_events->count(Constants::GET_DIRECTORY_CONTENTS_SUCCESS) > answers; },
                                20000))
            qWarning("no answer for %s", qPrintable(href));
        return folder;
    }

    // The tests' expected image size and tile count rest on the 480x800 set here. The caller owns
    // the list; as a local of the test it is destroyed before cleanup resets the cache.
    std::unique_ptr<OvList> makeList(const std::shared_ptr<FolderVO> &folder, bool tiles)
    {
        auto list = std::make_unique<OvList>();
        list->setObjectName(tiles ? QStringLiteral("tileList") : QStringLiteral("verticalList"));
        if (tiles) {
            list->setItemRenderer<PhotoTile>();
            list->setListLayout(OvList::Layout::Tile);
        } else {
            list->setItemRenderer<ContentsRow>();
        }
        list->setCollection(folder->getchildren());
        list->resize(480, 800);
        list->show();
        if (!QTest::qWaitForWindowExposed(list.get()))
            qWarning("the list was not shown");
        list->layoutNow();
        return list;
    }

    // The cast is unchecked, so a renderer installed by a test must derive from
    // OvIconItemRenderer.
    static const OvBitmapImage *iconOf(IItemRenderer *renderer)
    {
        return static_cast<OvIconItemRenderer *>(renderer)->iconDisplay();
    }

    // Every item on screen shows its own picture (or, for a folder, the folder picture).
    bool settled(const OvList &list)
    {
        // The range includes both ends, and a negative first index skips the loop. An empty list
        // therefore counts as settled; checkColours catches that case, since it reports a failure
        // when it has compared nothing.
        const auto [first, last] = list.visibleRange();
        for (int i = first; i >= 0 && i <= last; ++i) {
            const OvBitmapImage *icon = iconOf(list.rendererAt(i));
            if (!icon || icon->status() != OvBitmapImage::Status::Ready
                || icon->source().isPicture() != isFolder(list, i))
                return false;
        }
        return true;
    }

    static bool isFolder(const OvList &list, int i)
    {
        // An asset of another kind, or an item holding no asset, casts to null and gives false.
        return bool(std::dynamic_pointer_cast<FolderVO>(list.model()->itemAt(i).value<AssetVO::Ptr>()));
    }

    // The item must already be loaded, since its asset is dereferenced for the href.
    QColor colourOf(const OvList &list, int i)
    {
        return m_b.device().library().thumbnailColour(list.model()->itemAt(i).value<AssetVO::Ptr>()->href());
    }

    // The colour of the centre of each item's icon on screen and in its bitmap, against the
    // item's own thumbnail colour; a message for the first mismatch.
    QString checkColours(OvList &list, const QImage &shot)
    {
        const auto [first, last] = list.visibleRange();
        int checked = 0;
        for (int i = first; i >= 0 && i <= last; ++i) {
            auto *renderer = static_cast<OvIconItemRenderer *>(list.rendererAt(i));
            // iconGeometry is relative to the renderer. Adding the item's corner gives viewport
            // coordinates: an icon at (5, 5) in an item at (0, 230) lands at (5, 235).
            const QRect icon = renderer->iconGeometry().translated(list.itemRect(i).topLeft());
            // Folders show a stock picture with no thumbnail colour to expect, and the centre of
            // an icon cut off by the viewport's edge may not be on screen at all.
            if (isFolder(list, i) || !list.viewport()->rect().contains(icon))
                continue;
            const QColor expected = colourOf(list, i);
            // The grab covers the whole list widget, so the viewport point is mapped to the list
            // before the pixel is read.
            const QRgb onScreen = shot.pixel(list.viewport()->mapTo(&list, icon.center()));
            const QImage bitmap = renderer->iconDisplay()->shownImage();
            const QRgb inBitmap = bitmap.pixel(bitmap.width() / 2, bitmap.height() / 2);
            if (!kittest::sameColor(onScreen, expected, 10) || !kittest::sameColor(inBitmap, expected, 10))
                return QStringLiteral("item %1: expected %2, on screen %3, bitmap %4") .arg(i).arg(
                    expected.name(), QColor(onScreen).name(), QColor(inBitmap).name());
            ++checked;
        }
        return checked > 0 ? QString() : QStringLiteral("no thumbnail on screen");
    }

private Q_SLOTS:
    void initTestCase()
    {
        StyleManager::instance().loadStyleSheet(QStringLiteral(":/styles/kit.css"));
        QFile sheet(QStringLiteral(":/styles/orvelle.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }

    void init()
    {
        BrowsingFixture::reset();
        m_disk = std::make_unique<cachetest::CacheFolder>();
        QVERIFY(m_b.start());
        FakeLibrary &library = m_b.device().library();
        m_photos = library.addPhotoFolder(BrowsingFixture::MY_LIBRARY, QStringLiteral("Camera"), 300);
        m_mixed = library.addPhotoFolder(BrowsingFixture::MY_LIBRARY, QStringLiteral("Mixed"), 12);
        FakeAsset folder;
        folder.type = QStringLiteral("folder");
        for (const char *name : {"iPhone", "Trips"}) {
            folder.name = QString::fromLatin1(name);
            // The loop reuses one object, so the href is cleared to keep the second folder from
            // being added with the first one's.
            folder.href.clear();
            library.add(m_mixed, folder);
        }
        // A copy, so that clearing the href leaves the library's own entry as it was.
        FakeAsset song = *library.find(BrowsingFixture::MORNING);
        song.href.clear();
        library.add(m_mixed, song);

        auto *facade = ApplicationFacade::getInstance(BrowsingFixture::KEY);
        m_proxy = std::make_shared<DirectoryContentsProxy>();
        facade->registerProxy(m_proxy);
        m_events = std::make_shared<RecordingMediator>(
            QStringLiteral("events"), QStringList{Constants::GET_DIRECTORY_CONTENTS_SUCCESS});
        facade->registerMediator(m_events);
        m_cache = std::make_unique<OvContentCache>(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
        kittest::contentsLoader() = m_cache.get();
    }

    // The order matters: queued loads are dropped before the server stops, disk work is waited for
    // while its folder still exists, and the global pointer is cleared before the cache it points
    // to is destroyed. m_cache is null if init gave up when the device did not start.
    void cleanup()
    {
        if (m_cache)
            m_cache->removeAllQueueEntries();
        m_b.stop();
        QVERIFY(cachetest::diskSettled());
        kittest::contentsLoader() = nullptr;
        m_cache.reset();
        m_events.reset();
        m_proxy.reset();
        m_disk.reset();
    }

    void aRowListShowsEachThumbnailInItsRow()
    {
        auto list = makeList(load(m_mixed), false);
        QVERIFY2(kittest::waitUntil([&] { return settled(*list); }, 20000), "thumbnails did not arrive");
        const QImage shot = list->grab().toImage();
        // Also makes sure that one image pixel is one widget pixel, which checkColours takes for
        // granted; at a device pixel ratio of 2 the grab would be 960x1600.
        QCOMPARE(shot.size(), QSize(480, 800));
        QVERIFY(shot.save(shotPath("list-rows-480x800.png")));
        const QString mismatch = checkColours(*list, shot);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // The folders come first: the phone and the folder picture.
        QCOMPARE(list->model()->labelAt(0), QStringLiteral("iPhone"));
        // The folder named iPhone gets the phone picture, while Trips, in row 1, shows the
        // ordinary folder picture.
        QCOMPARE(iconOf(list->rendererAt(0))->shownImage(), AssetIconFactory::iPhoneIcon().toImage());
        QCOMPARE(iconOf(list->rendererAt(1))->shownImage(), AssetIconFactory::folderIcon().toImage());
    }

    void aTileListShowsEachThumbnailInItsTile()
    {
        auto list = makeList(load(m_photos, Constants::SHOW_PHOTOS), true);
        QCOMPARE(list->itemSize(), QSize(115, 115));
        QVERIFY2(kittest::waitUntil([&] { return settled(*list); }, 20000), "thumbnails did not arrive");
        const QImage shot = list->grab().toImage();
        QVERIFY(shot.save(shotPath("list-tiles-480x800.png")));
        const QString mismatch = checkColours(*list, shot);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Four 115 px tiles fill 460 of the 480 px across. Six rows take 690 of the 800 px down,
        // so a seventh is partly visible and counts too: at least 28 items.
        QVERIFY(list->visibleRange().second - list->visibleRange().first + 1 >= 4 * 7);
    }

    void aRecycledRowNeverShowsThePictureOfItsEarlierItem()
    {
        // Every thumbnail takes a while, so rows are recycled while their loads still run.
        FakeFault slow;
        slow.delayMs = 200;
        m_b.server().script("GET", QStringLiteral("/api/2\\.0/rest/files/.+/thumbnail"), slow);
        auto list = makeList(load(m_photos), false);
        // No delay either: every row asks for its thumbnail at once.
        list->setItemRendererFactory([](QWidget *parent) {
            auto *row = new ContentsRow(parent);
            row->setStyleValue(QStringLiteral("iconDelay"), 0);
            return row;
        });
        list->layoutNow();
        // Six steps of 30 ms take about 180 ms, less than the 200 ms delay of one thumbnail, so
        // rows move on to new items while earlier requests are unanswered.
        for (int step = 1; step <= 6; ++step) {
            list->verticalScrollBar()->setValue(step * 400);
            QTest::qWait(30);
        }
        QVERIFY2(kittest::waitUntil([&] { return settled(*list); }, 30000), "thumbnails did not arrive");
        // Late answers for the rows' earlier items come in after that; none may land.
        QVERIFY(kittest::waitUntil(
            [&] { return m_cache->numActiveRequests() == 0 && m_cache->numQueuedRequests() == 0; }, 30000));
        // Runs the event loop a little longer, so that anything still queued when the counts
        // reached zero is delivered before the grab.
        QTest::qWait(100);
        const QString mismatch = checkColours(*list, list->grab().toImage());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

QTEST_MAIN(TestOvListDevice)
#include "tst_OvListDevice.moc"
