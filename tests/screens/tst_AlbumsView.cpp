#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/MediaCollectionVO.h"
#include "model/UserAlbumVO.h"
#include "platform/Facade.h"
#include "remote/RequestReleaseScope.h"
#include "remote/ToolBox.h"
#include "screens/AlbumSourcesView.h"
#include "screens/AlbumsView.h"
#include "screens/AlbumsViewInnerClass0.h"
#include "screens/AlbumsViewMediator.h"
#include "screens/HomeView.h"
#include "services/AlbumsProxy.h"
#include "shell/ApplicationFacade.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/lists/IItemRenderer.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/OvFillImage.h"
#include "ui/pictures/OvImage.h"
#include "ui/skins/Spinner.h"
#include "viewers/MusicView.h"

#include "support/widgets/DeviceApp.h"
#include "support/widgets/ScreenRegistration.h"

#include <QAction>
#include <QtTest>

namespace {
// An album's own listing request; its pictures lie elsewhere.
const QString ALBUM_PAGE = QStringLiteral("/api/2.0/rest/albums/[^/]+");

FakeFault held()
{
    FakeFault f;
    f.held = true;
    return f;
}

FakeFault withError(int code)
{
    FakeFault f;
    f.errors = {{code, QStringLiteral("refused")}};
    return f;
}

// Rows of the owners screen on the demo library.
enum Owner { Demo = 0, Rose = 1, All = 2 };

// An album of `total` items with the first `loaded` in its child list, each of the kind
// given by `kinds` (cycled: "audio", "image", ...).
std::shared_ptr<AlbumVO> album(int total, int loaded, const QStringList &kinds)
{
    XmlElement::Ptr root = XmlElement::create(u"file");
    root->setAttribute(u"type", QStringLiteral("folder"));
    root->setAttribute(u"canDownload", QStringLiteral("true")); // what makes a folder an album
    root->setAttribute(u"name", QStringLiteral("Mix"));
    root->setAttribute(u"href", QStringLiteral("/api/2.0/rest/albums/mix"));
    root->setAttribute(u"nbFiles", QString::number(total));
    root->setAttribute(u"nbFolders", QStringLiteral("0"));
    for (int i = 0; i < loaded; ++i) {
        XmlElement::Ptr child = XmlElement::create(u"file");
        child->setAttribute(u"type", kinds.at(i % kinds.size()));
        child->setAttribute(u"name", QStringLiteral("item%1").arg(i));
        child->setAttribute(u"href", QStringLiteral("/api/2.0/rest/files/MyLibrary/item%1").arg(i));
        root->appendChild(child);
    }
    return std::dynamic_pointer_cast<AlbumVO>(ToolBox::buildAssetVO(root, 0, false));
}

// Seven more albums of the demo user, of one photo each: nine in all, more than go out at once.
void addSevenAlbums(FakeDevice &d)
{
    const QString photo = d.library().albums().first()->children.first();
    for (int i = 0; i < 7; ++i) {
        FakeAsset extra;
        extra.name = QStringLiteral("Extra %1").arg(i);
        extra.type = QStringLiteral("folder");
        extra.album = true;
        extra.owner = FakeServerFixture::USER_NAME;
        const QString href = d.library().add({}, extra).href;
        d.library().find(href)->children = {photo};
    }
}
} // namespace

class TestAlbumsView : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    DeviceApp m_a;

    AlbumsView *albums() const { return m_a.activeAs<AlbumsView>(); }
    std::shared_ptr<AlbumsViewMediator> mediator()
    {
        return m_a.app().facade()->retrieveMediatorAs<AlbumsViewMediator>(AlbumsViewMediator::NAME);
    }
    int albumRequests() { return int(m_a.server().requestsTo(ALBUM_PAGE).size()); }
    bool indicatorShown() const
    {
        return albums()->listAlpha() < 0.5 && albums()->loadingView()->isVisibleTo(albums())
               && albums()->loadingAnimation()->isPlaying();
    }
    bool indicatorHidden() const
    {
        return albums()->listAlpha() == 1.0 && albums()->loadingView()->isHidden()
               && !albums()->loadingAnimation()->isPlaying();
    }

    // From the owners screen, waited for, to the albums of that row's owner.
    bool openOwner(int row)
    {
        if (!m_a.activeAs<AlbumSourcesView>())
            m_a.push(QStringLiteral("AlbumSourcesView"));
        auto *owners = m_a.activeAs<AlbumSourcesView>();
        if (!owners
            || !QTest::qWaitFor([owners] { return owners->listing() && !owners->loadingAnimation()->isPlaying(); },
                                10000))
            return false;
        owners->albumSourcesList()->setSelectedIndex(row);
        return albums() != nullptr;
    }

    std::shared_ptr<AlbumVO> albumNamed(const QString &name) const
    {
        for (const auto &a : albums()->albumsSource()->albums()->storedItems()) {
            if (a && a->name() == name)
                return a;
        }
        return nullptr;
    }

    bool allLoaded() const
    {
        for (const auto &a : albums()->albumsSource()->albums()->storedItems()) {
            if (a->totalChildren() > 0 && a->loadedChildren() == 0)
                return false;
        }
        return true;
    }

    // The screen and data of the last "pushView".
    std::pair<QString, QVariant> lastPush()
    {
        const QVariantList body = m_a.pushes().entries.last().body.toList();
        return {body.value(0).toString(), body.value(1)};
    }

private Q_SLOTS:
    void cleanup() { m_a.stop(); }

    // Each album with no item loaded and not empty is asked for once, whichever owner's
    // screen shows it; loaded and empty albums are not asked for.
    void activationAsksOnlyForUnloadedAlbums()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwner(Demo));
        QTRY_COMPARE(albumRequests(), 2);
        QTRY_VERIFY(allLoaded());

        m_a.navigator()->popView();
        QVERIFY(openOwner(All));
        QTRY_VERIFY(allLoaded());
        QCOMPARE(albumRequests(), 3); // the garden only; the empty album is never asked for
        const QStringList asked{m_a.server().requestsTo(ALBUM_PAGE).last().routedPath()};
        QCOMPARE(asked, QStringList{FakeLibrary::ALBUMS_ROOT + QStringLiteral("garden-days")});

        m_a.navigator()->popView();
        QVERIFY(openOwner(All));
        QTest::qWait(100);
        QCOMPARE(albumRequests(), 3);
    }

    // The page asked for: the first 50 items of every kind, in the owner's order, with the
    // songs' details.
    void aLoadAsksForTheFirstPageInTheOwnersOrder()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwner(Rose));
        QTRY_COMPARE(albumRequests(), 1);
        const FakeHttpRequest page = m_a.server().requestsTo(ALBUM_PAGE).first();
        QCOMPARE(page.queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        QCOMPARE(page.queryValue(QStringLiteral("length")), QStringLiteral("50"));
        QCOMPARE(page.queryValue(QStringLiteral("mediafilter")), Constants::SHOW_ALL_DOCS);
        QCOMPARE(page.queryValue(QStringLiteral("sort")), Constants::SORT_USER_ORDERED);
        QVERIFY(page.hasQueryKey(QStringLiteral("audiodetails")));
        QVERIFY(!page.hasQueryKey(QStringLiteral("startHref")));
    }

    // Nine albums to load: four are under way at the device at any time, the others follow
    // as answers come, and every album is loaded in the end.
    void atMostFourLoadsAreUnderWay()
    {
        QVERIFY2(m_a.start(addSevenAlbums), qPrintable(m_a.errorString()));
        m_a.server().script("GET", ALBUM_PAGE, held());
        QVERIFY(openOwner(Demo));
        QCOMPARE(albums()->albumsSource()->albums()->size(), 9);
        QTRY_COMPARE(m_a.server().heldCount(), 4);
        QTest::qWait(150);
        QCOMPARE(albumRequests(), 4);

        m_a.server().releaseHeld(1);
        QTRY_COMPARE(albumRequests(), 5);
        QTest::qWait(100);
        QCOMPARE(m_a.server().heldCount(), 4);
        for (int round = 0; round < 3; ++round) {
            m_a.server().releaseHeld();
            QTRY_VERIFY(m_a.server().heldCount() > 0 || albumRequests() == 9);
            QVERIFY(m_a.server().heldCount() <= 4);
        }
        QTRY_COMPARE(albumRequests(), 9);
        m_a.server().releaseHeld();
        QTRY_VERIFY(allLoaded());
    }

    // Leaving the screen drops its own loads that still wait for their turn, not another
    // screen's: that one goes out once a place is free.
    void leavingDropsOnlyThisScreensWaitingLoads()
    {
        QVERIFY2(m_a.start(addSevenAlbums), qPrintable(m_a.errorString()));
        m_a.server().script("GET", ALBUM_PAGE, held());
        QVERIFY(openOwner(Demo));
        QTRY_COMPARE(m_a.server().heldCount(), 4);
        // Another screen's load of one of the albums, behind this screen's five waiting ones.
        const auto proxy = m_a.app().facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME);
        QVERIFY(proxy);
        const std::shared_ptr<AlbumVO> other = albumNamed(QStringLiteral("Best of the holiday"));
        QVERIFY(other);
        int released = 0;
        {
            const RequestReleaseScope release([&released] { ++released; });
            proxy->loadAlbumContents(other, 0, {}, 7, Constants::SHOW_PHOTOS, Constants::SORT_USER_ORDERED);
        }
        QCOMPARE(proxy->waitingLoads(), 6);

        m_a.push(QStringLiteral("HomeView"));
        QVERIFY(m_a.activeAs<HomeView>());
        QCOMPARE(proxy->waitingLoads(), 1);
        m_a.server().releaseHeld();
        QTRY_COMPARE(albumRequests(), 5);
        m_a.server().releaseHeld();
        QTRY_COMPARE(proxy->activeLoads(), 0);
        QTest::qWait(100);
        QCOMPARE(albumRequests(), 5);
        const FakeHttpRequest last = m_a.server().requestsTo(ALBUM_PAGE).last();
        QCOMPARE(last.routedPath(), other->href());
        QCOMPARE(last.queryValue(QStringLiteral("length")), QStringLiteral("7"));
        QCOMPARE(released, 0);
    }

    void selectionOpensTheMusicScreenOnlyForAFullyLoadedSongAlbum_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<bool>("music");
        const QStringList songs{QStringLiteral("audio")};
        QTest::newRow("empty album") << 0 << 0 << songs << false;
        QTest::newRow("three songs, all loaded") << 3 << 3 << songs << true;
        QTest::newRow("three songs, page not arrived") << 3 << 0 << songs << false;
        QTest::newRow("sixty songs, first page loaded") << 60 << 50 << songs << false;
        QTest::newRow("songs and one photo") << 3 << 3 << QStringList{"audio", "audio", "image"} << false;
    }
    void selectionOpensTheMusicScreenOnlyForAFullyLoadedSongAlbum()
    {
        QFETCH(int, total);
        QFETCH(int, loaded);
        QFETCH(QStringList, kinds);
        QFETCH(bool, music);
        QCOMPARE(AlbumsViewMediator::opensInMusicPlayer(*album(total, loaded, kinds)), music);
    }

    void aTileOpensItsAlbum_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("beforeItsPage");
        QTest::addColumn<QString>("screen");
        QTest::newRow("songs") << "Road trip mix" << false << "MusicView";
        QTest::newRow("songs before their page") << "Road trip mix" << true << "MediaCollectionView";
        QTest::newRow("photos") << "Best of the holiday" << false << "MediaCollectionView";
        QTest::newRow("empty") << "Empty for now" << false << "MediaCollectionView";
    }
    // Against the device: a tap on a tile pushes the music screen on a new collection of the
    // album, or the contents screen with the album.
    void aTileOpensItsAlbum()
    {
        QFETCH(QString, name);
        QFETCH(bool, beforeItsPage);
        QFETCH(QString, screen);
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        if (beforeItsPage)
            m_a.server().script("GET", ALBUM_PAGE, held());
        QVERIFY(openOwner(All));
        if (beforeItsPage)
            QTRY_COMPARE(m_a.server().heldCount(), 3);
        else
            QTRY_VERIFY(allLoaded());
        const std::shared_ptr<AlbumVO> chosen = albumNamed(name);
        QVERIFY(chosen);
        const int pushes = m_a.pushes().entries.size();
        albums()->albumsList()->setSelectedIndex(int(albums()->albumsSource()->albums()->indexOf(chosen.get())));
        QCOMPARE(m_a.pushes().entries.size(), pushes + 1);
        const auto [pushed, data] = lastPush();
        QCOMPARE(pushed, screen);
        if (screen == u"MusicView") {
            const auto collection = data.value<std::shared_ptr<MediaCollectionVO>>();
            QVERIFY(collection);
            QCOMPARE(collection->dataProviderAsset(), AssetVO::Ptr(chosen));
        } else {
            QCOMPARE(data.value<std::shared_ptr<AlbumVO>>(), chosen);
        }
        m_a.server().releaseHeld();
    }

    // Refresh asks again for every album and shows the indicator until as many answers have
    // come.
    void refreshShowsTheIndicatorUntilItsAnswers()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwner(Demo));
        QTRY_VERIFY(allLoaded());
        QVERIFY(indicatorHidden());
        m_a.server().script("GET", ALBUM_PAGE, held());
        albums()->viewMenuItems().at(1)->trigger(); // Search, Refresh, Logout
        QVERIFY(indicatorShown());
        QCOMPARE(mediator()->activeLoadRequests(), 2);
        QTRY_COMPARE(m_a.server().heldCount(), 2);

        m_a.server().releaseHeld(1);
        QTRY_COMPARE(mediator()->activeLoadRequests(), 1);
        QVERIFY(indicatorShown());
        m_a.server().releaseHeld();
        QTRY_VERIFY(indicatorHidden());
        QCOMPARE(albumRequests(), 4);
    }

    void aFailedRefreshEndsTheIndicator_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("device error") << 4;
        QTest::newRow("session time-out") << 401;
        QTest::newRow("forbidden") << 403;
        QTest::newRow("release mismatch") << 15;
    }
    // Whether the failure reaches the screen as a notification or the pipeline keeps it to
    // itself, each load's end counts, and the indicator goes.
    void aFailedRefreshEndsTheIndicator()
    {
        QFETCH(int, code);
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwner(Demo));
        QTRY_VERIFY(allLoaded());
        QPointer<AlbumsView> view = albums();
        m_a.server().script("GET", ALBUM_PAGE, withError(code));
        view->viewMenuItems().at(1)->trigger();
        QVERIFY(indicatorShown());
        QTRY_COMPARE_WITH_TIMEOUT(albumRequests(), 4, 10000);
        QVERIFY(view);
        QTRY_VERIFY(view->listAlpha() == 1.0 && view->loadingView()->isHidden()
                    && !view->loadingAnimation()->isPlaying());
    }

    void refreshWithoutAlbumsShowsNothingAndAsksNothing()
    {
        QVERIFY2(m_a.start([](FakeDevice &d) { d.setLibrary(FakeLibrary()); }), qPrintable(m_a.errorString()));
        QVERIFY(openOwner(0)); // the owner of all albums, alone
        QVERIFY(albums()->albumsSource()->albums()->empty());
        albums()->viewMenuItems().at(1)->trigger();
        QVERIFY(indicatorHidden());
        QTest::qWait(100);
        QCOMPARE(albumRequests(), 0);
    }

    // As the user goes: the albums entry of the home screen, the first owner, then the song
    // album once its page has come, which opens the music screen on it.
    void fromHomeToTheMusicScreenByTaps()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(m_a.showAndSettle());
        const auto tap = [](OvList *list, int row) {
            list->layoutNow();
            IItemRenderer *renderer = list->rendererAt(row);
            QVERIFY(renderer);
            QTest::mouseClick(renderer->rendererWidget(), Qt::LeftButton);
        };
        auto *home = m_a.activeAs<HomeView>();
        QVERIFY(home);
        tap(home->modulesList(), 0);
        auto *owners = m_a.activeAs<AlbumSourcesView>();
        QVERIFY(owners);
        QTRY_VERIFY(owners->listing());
        tap(owners->albumSourcesList(), Demo);
        QVERIFY(albums());
        QCOMPARE(albums()->albumsSource()->owner(), QStringLiteral("demo"));
        QTRY_VERIFY(allLoaded());
        const std::shared_ptr<AlbumVO> mix = albumNamed(QStringLiteral("Road trip mix"));
        tap(albums()->albumsList(), int(albums()->albumsSource()->albums()->indexOf(mix.get())));
        const auto [pushed, data] = lastPush();
        QCOMPARE(pushed, QStringLiteral("MusicView"));
        const auto collection = data.value<std::shared_ptr<MediaCollectionVO>>();
        QVERIFY(collection);
        QCOMPARE(collection->dataProviderAsset(), AssetVO::Ptr(mix));
        QVERIFY(!collection->autoStart());
        QVERIFY(!collection->startAsset());
        QCOMPARE(m_a.pushes().count(ApplicationFacade::PUSH_VIEW), 3);

        // The music screen shows the album's songs; a tap on the first starts its download.
        QTRY_VERIFY(m_a.activeAs<MusicView>());
        auto *music = m_a.activeAs<MusicView>();
        QTRY_VERIFY(music->songs() && !music->songs()->empty());
        const AssetVO::Ptr first = music->songs()->at(0);
        QVERIFY(first);
        tap(music->playlist(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_a.server().requestsTo(first->href() + QStringLiteral("/src")).isEmpty(), 10000);
    }

    // Against the fake device: four tiles of the owner of all albums, the first with its
    // cover and its second and third items once its page has come.
    void rendersAtPhoneSize()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwner(All));
        QTRY_VERIFY(allLoaded());
        QVERIFY(m_a.showAndSettle());
        albums()->albumsList()->layoutNow();
        auto *first = dynamic_cast<AlbumsViewInnerClass0 *>(albums()->albumsList()->rendererAt(0));
        QVERIFY(first);
        const auto ready = [](OvFillImage *thumb) { return thumb->imageDisplay()->skinState() == OvImage::READY; };
        QTRY_VERIFY_WITH_TIMEOUT(ready(first->thumb1()) && ready(first->thumb2()) && ready(first->thumb3()), 10000);
        const QImage shot = m_a.screenshot(QStringLiteral("albums-480x800.png"));
        QCOMPARE(shot.size(), QSize(480, 800));
        // Each picture of the first tile shows its photo (the device's photos are strongly
        // coloured), not the grey placeholder; the three are different photos.
        QSet<QRgb> centres;
        for (OvFillImage *thumb : {first->thumb1(), first->thumb2(), first->thumb3()}) {
            const QRect box = thumb->rect().translated(thumb->mapTo(&m_a.app(), QPoint(0, 0)));
            QVERIFY2(box.bottom() < 800 && box.width() > 40, qPrintable(thumb->objectName()));
            const QColor centre = QColor(shot.pixel(box.center()));
            QVERIFY2(centre.hsvSaturation() > 100,
                     qPrintable(QStringLiteral("%1: %2").arg(thumb->objectName(), centre.name())));
            centres.insert(centre.rgb());
        }
        QCOMPARE(centres.size(), 3);

        // Turned sideways, the tiles stand side by side.
        m_a.app().resize(800, 480);
        QTRY_VERIFY(albums()->isLandscape());
        albums()->albumsList()->layoutNow();
        const QRect one = albums()->albumsList()->itemRect(0);
        const QRect two = albums()->albumsList()->itemRect(1);
        QCOMPARE(two.top(), one.top());
        QVERIFY(two.left() > one.right());
        QCOMPARE(m_a.screenshot(QStringLiteral("albums-800x480.png")).size(), QSize(800, 480));
    }
};

QTEST_MAIN(TestAlbumsView)
#include "tst_AlbumsView.moc"
