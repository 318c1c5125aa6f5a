// The photo viewer against the fake device: the image-filtered load of a folder, the
// slideshow's timing with a photo that is slow to arrive, and how the screen looks.

#include "model/AlbumVO.h"
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MediaCollectionVO.h"
#include "model/UserVO.h"
#include "platform/ClockTimer.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "services/AlbumsProxy.h"
#include "services/DirectoryContentsProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/pictures/OvImage.h"
#include "ui/skins/Spinner.h"
#include "viewers/PhotoView.h"

#include "support/FakeServerFixture.h"
#include "support/ManualClock.h"
#include "viewers/ViewerTestDoubles.h"

#include <QDir>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// Looks at direct children only and returns the first of that name. A null parent gives null, as
// does a name without a match, so lookups can be nested and checked once at the end.
const FakeAsset *childNamed(const FakeLibrary &library, const FakeAsset *parent, const QString &name)
{
    const QStringList hrefs = parent ? parent->children : QStringList();
    for (const QString &href : hrefs) {
        const FakeAsset *child = library.find(href);
        if (child && child->name == name)
            return child;
    }
    return nullptr;
}

// Bright pixels in a band of rows: the bar's title and buttons.
int brightPixels(const QImage &shot, int top, int bottom)
{
    // Counts pixels with a grey value above 200 from row top up to, but not including, row bottom.
    int bright = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < shot.width(); ++x)
            bright += qGray(shot.pixel(x, y)) > 200 ? 1 : 0;
    }
    return bright;
}

} // namespace

class TestPhotoViewDevice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeServerFixture> m_fixture;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<RecordedPlatform> m_platform;
    std::unique_ptr<Orvelle> m_app;

    FakeLibrary &library() { return m_fixture->device().library(); }

    // Follows the names down from the first media root; an empty path gives the root itself. Once
    // a name is missing, the result stays null for the rest of the path.
    const FakeAsset *fakeFolder(const QStringList &path)
    {
        const FakeAsset *node = library().find(library().mediaSourceRoots().first()->href);
        for (const QString &name : path)
            node = node ? childNamed(library(), node, name) : nullptr;
        return node;
    }

    // The node as the client knows it before anything of its content was listed.
    AssetVO::Ptr clientNode(const FakeAsset *asset) { return ToolBox::buildAssetVO(library().element(*asset), -1, true); }

    void startApp()
    {
        QString error;
        // A null fixture means the sign-in failed, and the text then holds the reason for the
        // message below.
        m_fixture = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(m_fixture, qPrintable(error));
        ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\"/>")));
        // Clock and recorder exist before the application is built, so its timers and display
        // changes go to them from the beginning.
        m_clock = std::make_unique<ManualClock>();
        m_platform = std::make_unique<RecordedPlatform>();
        m_app = std::make_unique<Orvelle>();
        // The window stays at phone size: the recorder stands in for its full-screen mode.
        DisplayState::setInstance(&m_platform->display);
        // A path with no file behind it keeps the settings of the machine's user out of the test.
        m_app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        m_app->resize(480, 800);
        // With no transition the pushed screen is the active one as soon as the notification
        // returns, which openViewer relies on.
        m_app->navigator()->setTransitionDuration(0);
        m_app->start();
        QTRY_VERIFY(m_app->isSettingsLoaded());
    }

    // Albums are kept apart from the folder tree, so fakeFolder cannot find them. Gives null when
    // no album has the name.
    const FakeAsset *fakeAlbum(const QString &name)
    {
        for (const FakeAsset *album : library().albums()) {
            if (album->name == name)
                return album;
        }
        return nullptr;
    }

    // Opens the viewer the way the contents screen does.
    PhotoView *openViewer(const QStringList &folderPath, const QString &startName)
    {
        return openViewer(fakeFolder(folderPath), startName);
    }

    // Returns null when the folder or the start photo is missing or another screen is on top, so
    // callers check the result before they use it. The start photo has to be a direct child of the
    // folder.
    PhotoView *openViewer(const FakeAsset *folder, const QString &startName)
    {
        const FakeAsset *start = folder ? childNamed(library(), folder, startName) : nullptr;
        if (!folder || !start)
            return nullptr;
        // Both nodes are built from the device's description and not from a listing, so the viewer
        // has to fetch the folder's photos itself.
        auto collection = std::make_shared<MediaCollectionVO>(clientNode(folder), clientNode(start));
        m_app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                          QVariantList{QVariant::fromValue(&PhotoView::staticMetaObject),
                                                       QVariant::fromValue(collection)});
        auto *view = qobject_cast<PhotoView *>(m_app->navigator()->activeView());
        // The navigator creates the viewer, so its durations can be set only after the push, when
        // opening has already begun.
        if (view)
            view->setTransitionDurations(0, 0);
        return view;
    }

    // Another screen's load of the viewer's folder or album, through the same proxies.
    void loadElsewhere(const AssetVO::Ptr &node, const QString &filter, int length)
    {
        Facade *bus = m_app->facade();
        if (const auto album = std::dynamic_pointer_cast<AlbumVO>(node)) {
            bus->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME)
                ->loadAlbumContents(album, 0, {}, length, filter, QStringLiteral("userOrdered"), true);
        } else if (const auto folder = std::dynamic_pointer_cast<FolderVO>(node)) {
            bus->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME)
                ->loadDirectoryContents(folder, 0, {}, length, filter == u"all", filter, QStringLiteral("name"), true);
        }
    }

    static bool foregroundReady(PhotoView *view)
    {
        return view->getForegroundImage()->skinState() == OvImage::READY;
    }

private Q_SLOTS:
    void cleanup()
    {
        // A test that failed half-way may have left an answer held.
        if (m_fixture)
            m_fixture->device().server().releaseHeld();
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        m_app.reset();
        m_platform.reset();
        m_clock.reset();
        m_fixture.reset();
        ModuleShell::resetInstance();
        // Each test starts from nodes that know nothing of their content.
        AssetCache::instance().dispose();
    }

    // A folder or album that is not a photo collection yet: one request for all of its
    // photos, the title without a position until the answer is in.
    void aFolderOrAlbumLoadsItsPhotosOnce_data()
    {
        QTest::addColumn<QString>("album"); // empty: the mixed folder "Photos"
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("sort");
        // The folder also holds entries other than photos, yet the title counts two: position and
        // total refer to the photos alone.
        QTest::newRow("mixed folder") << QString() << "Old town.jpg" << "Old town.jpg (2/2)" << 2 << "name";
        // An album keeps the order its user gave it, so its request sorts by "userOrdered" where a
        // folder sorts by name.
        QTest::newRow("album") << "Best of the holiday" << "Beach.jpg" << "Beach.jpg (2/3)" << 3 << "userOrdered";
    }

    void aFolderOrAlbumLoadsItsPhotosOnce()
    {
        QFETCH(QString, album);
        QFETCH(QString, start);
        QFETCH(QString, title);
        QFETCH(int, length);
        QFETCH(QString, sort);
        startApp();
        const FakeAsset *container = album.isEmpty() ? fakeFolder({QStringLiteral("Photos")}) : fakeAlbum(album);
        PhotoView *view = openViewer(container, start);
        QVERIFY(view);
        QCOMPARE(view->title(), start + u' ');
        QVERIFY(view->animation()->isPlaying());
        QVERIFY(!view->animation()->isHidden());
        // Pressed before the list has arrived, play has no next photo to go to and must not leave
        // a slideshow behind that starts later.
        view->onPlayPauseClick();
        QVERIFY(!view->isPlayingSlideshow());

        QTRY_COMPARE(view->title(), title);
        QVERIFY(!view->animation()->isPlaying());
        QCOMPARE(view->images()->size(), length);
        for (const AssetVO::Ptr &entry : view->images()->toVector())
            QVERIFY(std::dynamic_pointer_cast<ImageVO>(entry));

        // The address is used as a regular expression, so characters such as the dots in it have
        // to be escaped to match literally.
        const auto listings = m_fixture->device().server().requestsTo(QRegularExpression::escape(container->href));
        // One request has to bring all photos. A second one, for example for a further page or a
        // repeated load, would fail here.
        QCOMPARE(listings.size(), 1);
        const FakeHttpRequest &listing = listings.first();
        QCOMPARE(listing.queryValue(QStringLiteral("mediafilter")), QStringLiteral("image"));
        QCOMPARE(listing.queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        // The length asked for is the number of photos, 2 or 3, and not a fixed page size.
        QCOMPARE(listing.queryValue(QStringLiteral("length")), QString::number(length));
        QCOMPARE(listing.queryValue(QStringLiteral("folderfilter")), QStringLiteral("false"));
        QCOMPARE(listing.queryValue(QStringLiteral("sort")), sort);
        QVERIFY(!listing.hasQueryKey(QStringLiteral("startHref")));
    }

    void aFailedLoadStopsTheIndicatorAndLeavesThePhotoAlone_data()
    {
        QTest::addColumn<QString>("album"); // empty: the mixed folder "Photos"
        QTest::addColumn<QString>("start");
        // 7 reaches the proxy's failure; 401 (session time-out) is kept by the pipeline and
        // reaches only the caller's release.
        QTest::addColumn<int>("error");
        QTest::newRow("folder") << QString() << "Old town.jpg" << 7;
        QTest::newRow("album") << "Best of the holiday" << "Beach.jpg" << 7;
        QTest::newRow("folder, session time-out") << QString() << "Old town.jpg" << 401;
        QTest::newRow("album, session time-out") << "Best of the holiday" << "Beach.jpg" << 401;
    }

    void aFailedLoadStopsTheIndicatorAndLeavesThePhotoAlone()
    {
        QFETCH(QString, album);
        QFETCH(QString, start);
        QFETCH(int, error);
        startApp();
        const FakeAsset *container = album.isEmpty() ? fakeFolder({QStringLiteral("Photos")}) : fakeAlbum(album);
        FakeFault failing;
        failing.errors = {{error, QStringLiteral("Storage unavailable")}};
        // The fault is scripted before the viewer opens, since opening sends the request straight
        // away.
        m_fixture->device().server().script("GET", QRegularExpression::escape(container->href), failing);
        PhotoView *view = openViewer(container, start);
        QVERIFY(view);
        QVERIFY(view->animation()->isPlaying());
        QTRY_VERIFY(!view->animation()->isPlaying());
        // A failed load leaves no list at all and not an empty one. The start photo therefore
        // stays in front with a title without position, and a swipe finds nothing to move to.
        QVERIFY(!view->images());
        QCOMPARE(view->title(), start + u' ');
        QCOMPARE(view->getForegroundImage()->asset()->name(), start);
        view->onSwipe(-1);
        QCOMPARE(view->currentImageIndex(), -1);
    }

    // Contents answers reach every registered screen. Another request's page of the same
    // folder or album, a load of it under another filter, or another request's failure,
    // answered while the viewer's own load is held: none ends its spinner, gives it a list
    // or moves it. Its own answer then does.
    void onlyItsOwnAnswerEndsItsLoad_data()
    {
        QTest::addColumn<QString>("album"); // empty: the mixed folder "Photos"
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter"); // of the other request
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fails");
        QTest::newRow("folder, a first page of all") << QString() << "Old town.jpg"
                                                     << "Old town.jpg (2/2)"
                                                     << "all" << 50 << false;
        QTest::newRow("folder, another page of photos") << QString() << "Old town.jpg"
                                                        << "Old town.jpg (2/2)"
                                                        << "image" << 1 << false;
        QTest::newRow("folder, another request failing") << QString() << "Old town.jpg"
                                                         << "Old town.jpg (2/2)"
                                                         << "all" << 50 << true;
        QTest::newRow("album, a load of all") << "Best of the holiday"
                                              << "Beach.jpg"
                                              << "Beach.jpg (2/3)"
                                              << "all" << 50 << false;
        QTest::newRow("album, another load failing") << "Best of the holiday"
                                                     << "Beach.jpg"
                                                     << "Beach.jpg (2/3)"
                                                     << "image" << 3 << true;
    }

    void onlyItsOwnAnswerEndsItsLoad()
    {
        QFETCH(QString, album);
        QFETCH(QString, start);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(int, length);
        QFETCH(bool, fails);
        startApp();
        FakeHttpServer &server = m_fixture->device().server();
        const FakeAsset *container = album.isEmpty() ? fakeFolder({QStringLiteral("Photos")}) : fakeAlbum(album);
        const QString listing = QRegularExpression::escape(container->href);
        // The later script wins: the viewer's request is held, the other one may fail.
        if (fails) {
            FakeFault failing;
            failing.errors = {{7, QStringLiteral("Storage unavailable")}};
            failing.times = 1;
            server.script("GET", listing, failing);
        }
        FakeFault held;
        held.held = true;
        held.times = 1;
        server.script("GET", listing, held);

        PhotoView *view = openViewer(container, start);
        QVERIFY(view);
        QTRY_COMPARE(server.heldCount(), 1);
        const AssetVO::Ptr node = view->slideshowCollection()->dataProviderAsset();
        loadElsewhere(node, filter, length);
        QTRY_COMPARE(server.requestsTo(listing).size(), 2);
        // Only the held request is still under way once the other answer is in.
        QTRY_COMPARE(HttpService::instance().activeCount(), 1);
        QCoreApplication::processEvents();
        QVERIFY(view->animation()->isPlaying());
        QVERIFY(!view->images());
        QCOMPARE(view->title(), start + u' ');

        server.releaseHeld();
        QTRY_COMPARE(view->title(), title);
        QVERIFY(!view->animation()->isPlaying());
    }

    // The viewer's photos are those of its own answer: a later load of the folder under
    // another filter changes the shared folder node, not the photos the viewer moves through.
    void theViewersPhotosOutliveAnotherLoadOfTheFolder()
    {
        startApp();
        PhotoView *view = openViewer({QStringLiteral("Photos")}, QStringLiteral("Café terrace.jpg"));
        QVERIFY(view);
        QTRY_COMPARE(view->title(), QStringLiteral("Café terrace.jpg (1/2)"));
        const AssetVO::Ptr folder = view->slideshowCollection()->dataProviderAsset();
        loadElsewhere(folder, QStringLiteral("all"), 3);
        QTRY_COMPARE(m_fixture->device().server().requestsTo(
            QRegularExpression::escape(fakeFolder({QStringLiteral("Photos")})->href)).size(), 2);
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        QTRY_COMPARE(folder->getchildren()->size(), 3); // the sub-folder and the two photos

        QCOMPARE(view->images()->size(), 2);
        view->onSwipe(-1);
        QCOMPARE(view->title(), QStringLiteral("Old town.jpg (2/2)"));
        QCOMPARE(view->getForegroundImage()->asset()->name(), QStringLiteral("Old town.jpg"));
    }

    // Every photo's picture answered only after 1.5 s, and six quick drags through the four
    // photos of a folder: only the photo on screen and the one loaded ahead are ever loading,
    // because a layer given another photo gives up the load of the one it held.
    void quickDragsLeaveAtMostTwoPhotosLoading()
    {
        startApp();
        FakeHttpServer &server = m_fixture->device().server();
        FakeFault slow;
        slow.delayMs = 1500;
        const QString pictures = QStringLiteral(".*/webview");
        server.script("GET", pictures, slow);
        PhotoView *view =
            openViewer({QStringLiteral("Photos"), QStringLiteral("Holiday 2024")}, QStringLiteral("Beach.jpg"));
        QVERIFY(view);
        QTRY_COMPARE(view->title(), QStringLiteral("Beach.jpg (1/4)"));
        QWidget *area = view->findChild<QWidget *>(QStringLiteral("viewContent"));
        QVERIFY(area);

        int most = 0;
        QStringList open;
        for (const bool forward : {true, true, true, false, false, true}) {
            const int from = forward ? 400 : 80;
            const int to = forward ? 80 : 400;
            QTest::mousePress(area, Qt::LeftButton, {}, QPoint(from, 400));
            QTest::mouseMove(area, QPoint((from + to) / 2, 405));
            QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(to, 410));
            // Room for a connection given up to close at the device.
            QTest::qWait(100);
            const int now = server.openRequestsTo(pictures);
            open << QString::number(now);
            most = qMax(most, now);
        }
        QVERIFY2(most <= 2, qPrintable(u"photo loads open after each drag: " + open.join(u' ')));
        QCOMPARE(view->title(), QStringLiteral("Lighthouse.jpg (3/4)"));
        QTRY_VERIFY_WITH_TIMEOUT(foregroundReady(view), 10000);
        QCOMPARE(view->getForegroundImage()->asset()->name(), QStringLiteral("Lighthouse.jpg"));
    }

    // Leaving the viewer gives up its two loads: the device is not left sending them.
    void leavingTheViewerStopsItsLoads()
    {
        startApp();
        FakeHttpServer &server = m_fixture->device().server();
        FakeFault held;
        held.held = true;
        const QString pictures = QStringLiteral(".*/webview");
        server.script("GET", pictures, held);
        PhotoView *view =
            openViewer({QStringLiteral("Photos"), QStringLiteral("Holiday 2024")}, QStringLiteral("Harbour.jpg"));
        QVERIFY(view);
        QTRY_COMPARE(server.openRequestsTo(pictures), 2);
        m_app->facade()->sendNotification(ApplicationFacade::POP_VIEW);
        QTRY_COMPARE(server.openRequestsTo(pictures), 0);
    }

    // From photo 2 of 4, photo 3 slow to arrive: each change comes 4000 ms after the photo
    // it leaves has finished loading, and 4000 ms after the last photo the slideshow ends.
    void theSlideshowTimesEachPhotoFromItsArrival()
    {
        startApp();
        FakeFault slow;
        slow.delayMs = 4000;
        const FakeAsset *lighthouse = childNamed(library(), fakeFolder({QStringLiteral("Photos"), QStringLiteral("Holiday 2024")}),
                                                 QStringLiteral("Lighthouse.jpg"));
        QVERIFY(lighthouse);
        // Matches the picture's own address with its "/webview" ending, so the listing and the
        // other photos are served without delay.
        m_fixture->device().server().script("GET", QRegularExpression::escape(lighthouse->href + u"/webview"), slow);
        PhotoView *view = openViewer({QStringLiteral("Photos"), QStringLiteral("Holiday 2024")}, QStringLiteral("Harbour.jpg"));
        QVERIFY(view);
        QTRY_COMPARE(view->title(), QStringLiteral("Harbour.jpg (2/4)"));
        // Play is pressed with the photo already loaded, so the first delay counts from the click.
        QTRY_VERIFY(foregroundReady(view));
        QCOMPARE(m_platform->display.displayMode(), IDisplayState::Mode::FullScreenInteractive);

        QSignalSpy paused(view, &PhotoView::slideshowPaused);
        QTest::mouseClick(view->playButton(), Qt::LeftButton);
        QVERIFY(view->isPlayingSlideshow());
        QCOMPARE(m_platform->keepAwake->idleMode(), IKeepAwake::IdleMode::KeepAwake);

        m_clock->advance(PhotoView::SLIDESHOW_DELAY - 1);
        QCOMPARE(view->currentImageIndex(), 1);
        QVERIFY(!view->actionBarVisible()); // hidden 3000 ms after opening
        m_clock->advance(1);
        QCOMPARE(view->currentImageIndex(), 2);
        QCOMPARE(view->title(), QStringLiteral("Lighthouse.jpg (3/4)"));
        // Still on its way: the slideshow waits for it, however long.
        QVERIFY(view->isWaitingForForeground());
        // This moves the manual clock by 20000 ms, but the server's delay runs in real time, so
        // the photo is still missing afterwards. A step timer left running would have fired in the
        // meantime.
        m_clock->advance(5 * PhotoView::SLIDESHOW_DELAY);
        QCOMPARE(view->currentImageIndex(), 2);
        QVERIFY(view->isPlayingSlideshow());

        // The photo takes 4000 ms of real time, close to the usual limit of 5000 ms, hence the
        // longer one.
        QTRY_VERIFY_WITH_TIMEOUT(foregroundReady(view), 10000);
        QVERIFY(view->slideshowTimer()->isActive());
        // The manual clock has not moved since the photo came in, so this deadline shows that the
        // full delay begins with the arrival and that the time spent waiting is not deducted.
        QCOMPARE(view->slideshowTimer()->deadline(), m_clock->now() + PhotoView::SLIDESHOW_DELAY);
        m_clock->advance(PhotoView::SLIDESHOW_DELAY - 1);
        QCOMPARE(view->currentImageIndex(), 2);
        m_clock->advance(1);
        QCOMPARE(view->currentImageIndex(), 3);
        QCOMPARE(view->title(), QStringLiteral("Sunset.jpg (4/4)"));

        // The last photo gets its full delay too. The timer then finds no next photo, and the
        // slideshow ends there.
        QTRY_VERIFY(view->slideshowTimer()->isActive());
        QCOMPARE(view->slideshowTimer()->deadline(), m_clock->now() + PhotoView::SLIDESHOW_DELAY);
        m_clock->advance(PhotoView::SLIDESHOW_DELAY - 1);
        QVERIFY(view->isPlayingSlideshow());
        QVERIFY(!view->actionBarVisible());
        QCOMPARE(paused.count(), 0);
        m_clock->advance(1);
        QVERIFY(!view->isPlayingSlideshow());
        QCOMPARE(paused.count(), 1);
        // The position stays on the last photo and does not wrap round to the first. The bar comes
        // back by itself, without a tap.
        QCOMPARE(view->currentImageIndex(), 3);
        QVERIFY(view->actionBarVisible());
        QCOMPARE(m_platform->keepAwake->idleMode(), IKeepAwake::IdleMode::Normal);

        m_app->facade()->sendNotification(ApplicationFacade::POP_VIEW);
        QCOMPARE(m_platform->display.displayMode(), IDisplayState::Mode::Normal);
    }

    void screenshotsWithAndWithoutTheBar()
    {
        startApp();
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        PhotoView *view = openViewer({QStringLiteral("Photos"), QStringLiteral("Holiday 2024")}, QStringLiteral("Harbour.jpg"));
        QVERIFY(view);
        QTRY_VERIFY(view->images() && foregroundReady(view));
        // The photo loaded ahead is complete as well, so no load is left to change the screen
        // between the two pictures.
        QTRY_COMPARE(view->getBackgroundImage()->skinState(), OvImage::READY);

        const QDir dir(QCoreApplication::applicationDirPath());
        const QImage withBar = m_app->grab().toImage();
        // A grab is measured in device pixels, so this size holds at a scale factor of 1.
        QCOMPARE(withBar.size(), QSize(480, 800));
        QVERIFY(withBar.save(dir.filePath(QStringLiteral("photo-viewer-bar-480x800.png"))));
        m_clock->advance(PhotoView::HIDE_CONTROLS_DELAY);
        QVERIFY(!view->actionBarVisible());
        const QImage bare = m_app->grab().toImage();
        QVERIFY(bare.save(dir.filePath(QStringLiteral("photo-viewer-480x800.png"))));

        // The device's 960 x 768 picture fits the width, on black above and below; the bar's
        // title and buttons lie over the top, and only while the bar shows.
        const QRgb centre = bare.pixel(240, 400);
        // At 480 pixels wide the picture is 384 high and sits between rows 208 and 592 of 800. Row
        // 400 therefore lies inside it, while rows 150 and 650, checked below, lie on the black
        // above and below.
        QVERIFY(qRed(centre) + qGreen(centre) + qBlue(centre) > 60);
        QCOMPARE(withBar.pixel(240, 400), centre);
        QCOMPARE(qGray(bare.pixel(240, 150)), 0);
        QCOMPARE(qGray(bare.pixel(240, 650)), 0);
        // The top 56 rows lie wholly within the black area above the picture, so bright pixels
        // found there come from the bar. Without the bar not a single one may remain.
        QVERIFY(brightPixels(withBar, 0, 56) > 100);
        QCOMPARE(brightPixels(bare, 0, 56), 0);
    }
};

// The viewer and the application window are widgets, so this test too needs the QApplication that
// the macro's main() creates.
QTEST_MAIN(TestPhotoViewDevice)
#include "tst_PhotoViewDevice.moc"
