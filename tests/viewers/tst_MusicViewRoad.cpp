// The music road across screens, driven by taps, with real playback (GStreamer under Qt
// Multimedia) from the fake device: from the home screen to a song playing, back twice while
// it plays, the song ending in the background and the next one starting, a photo of that
// folder opened meanwhile, the now-playing cover bringing the music screen back with the same
// player, and logout. Then the same road with the device failing the second song's "/src".

#include "model/FolderVO.h"
#include "screens/HomeView.h"
#include "screens/LoginView.h"
#include "screens/MediaCollectionView.h"
#include "screens/MediaSourcesView.h"
#include "ui/lists/OvList.h"
#include "ui/lists/OvListModel.h"
#include "ui/popups/ErrorDialog.h"
#include "ui/popups/PopUpManager.h"
#include "viewers/MP3AudioPlayer.h"
#include "viewers/MusicPlaybackErrorDialog.h"
#include "viewers/PhotoView.h"

#include "viewers/MusicScreenFixture.h"
#include "viewers/SongLibrary.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr double SONG_SECONDS = 4;
const QString MIXED = FakeLibrary::FILES_ROOT + QStringLiteral("my-library/mixed");

// "My Library" with the folder "Mixed": three songs and two photos.
FakeLibrary mixedLibrary()
{
    FakeLibrary lib;
    const QString mixed =
        SongLibrary::addFolder(lib, SongLibrary::addSource(lib, QStringLiteral("My Library")), QStringLiteral("Mixed"));
    for (int i = 1; i <= 3; ++i)
        SongLibrary::addSong(lib, mixed, QStringLiteral("Song %1").arg(i), SONG_SECONDS, i);
    for (int i = 1; i <= 2; ++i) {
        FakeAsset a;
        a.name = QStringLiteral("Photo %1.jpg").arg(i);
        a.type = QStringLiteral("image");
        a.mimeType = QStringLiteral("image/jpeg");
        a.width = 640;
        a.height = 480;
        a.seed = 10 + i;
        lib.add(mixed, a);
    }
    return lib;
}

QString itemName(const QVariant &item)
{
    if (const auto asset = item.value<AssetVO::Ptr>())
        return asset->name();
    if (const auto folder = item.value<std::shared_ptr<FolderVO>>())
        return folder->name();
    return item.toString();
}

} // namespace

class TestMusicViewRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<MusicScreenFixture> f;

    template<class View>
    View *active() const
    {
        return qobject_cast<View *>(f->nav()->activeView());
    }
    QString songHref(int i) { return f->library().find(MIXED)->children.value(i); }
    int srcRequestsOf(int song) { return int(f->srcRequests().count(songHref(song) + QStringLiteral("/src"))); }

    // A tap on the list's entry of that name, once the list holds it.
    bool tap(OvList *list, const QString &name)
    {
        int index = -1;
        const bool listed = QTest::qWaitFor(
            [&] {
                for (int i = 0; list && i < list->count() && index < 0; ++i)
                    index = itemName(list->model()->itemAt(i)) == name ? i : -1;
                return index >= 0;
            },
            10000);
        if (!listed)
            return false;
        list->ensureIndexIsVisible(index);
        list->layoutNow();
        IItemRenderer *renderer = list->rendererAt(index);
        if (!renderer)
            return false;
        QTest::mouseClick(renderer->rendererWidget(), Qt::LeftButton);
        return true;
    }
    // In the folder's contents under the filter of that button, a tap on the entry.
    bool tapInFolder(const QString &filterButton, const QString &name)
    {
        auto *contents = active<MediaCollectionView>();
        if (!contents)
            return false;
        QTest::mouseClick(contents->findChild<QToolButton *>(filterButton), Qt::LeftButton);
        return tap(contents->getCurrentListView(), name);
    }
    static QString playingHref(const std::shared_ptr<IMediaPlayer> &player)
    {
        return player && player->mediaSource() ? player->mediaSource()->href() : QString();
    }

private Q_SLOTS:
    void cleanup() { f.reset(); }

    void theMusicRoad_data()
    {
        QTest::addColumn<QString>("fault"); // what the device does to the second song's "/src"
        QTest::newRow("every song served") << "";
        QTest::newRow("HTTP 500") << "500";
        QTest::newRow("an error document 401") << "401";
        QTest::newRow("the connection closed mid-song") << "closed";
        QTest::newRow("a truncated file") << "truncated";
    }

    void theMusicRoad()
    {
        QFETCH(QString, fault);
        f = std::make_unique<MusicScreenFixture>();
        QVERIFY(f->start(mixedLibrary()));
        // The device's own record of the user, with the media sources the library lists.
        FakeDevice &device = f->server->device();
        ModuleShell::getInstance()->setUser(
            std::make_shared<UserVO>(device.userElement(*device.account(FakeServerFixture::USER_NAME))));
        f->app->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->app.get()));
        const QByteArray second = f->library().content(songHref(1));
        FakeFault failure;
        failure.times = 1;
        if (fault == u"500") {
            failure.status = 500;
        } else if (fault == u"401") {
            failure.body = QByteArrayLiteral("<error code=\"401\"/>");
            failure.contentType = QByteArrayLiteral("application/xml");
        } else if (fault == u"closed") {
            failure.truncateAfter = second.size() / 2;
        } else if (fault == u"truncated") {
            failure.body = second.left(second.size() / 2);
            failure.contentType = QByteArrayLiteral("audio/mpeg");
        }
        if (!fault.isEmpty())
            f->http().script("GET", QRegularExpression::escape(songHref(1) + "/src"), failure);

        // Home, Media Library, My Library, Mixed, the first song.
        QVERIFY(active<HomeView>());
        QVERIFY(tap(active<HomeView>()->modulesList(), HomeView::mediaLibraryName()));
        QVERIFY(active<MediaSourcesView>());
        QVERIFY(tap(active<MediaSourcesView>()->mediaSourceList(), QStringLiteral("My Library")));
        QVERIFY(tap(active<MediaCollectionView>()->getCurrentListView(), QStringLiteral("Mixed")));
        QTRY_COMPARE(active<MediaCollectionView>()->collection()->href(), MIXED);
        QVERIFY(tapInFolder(QStringLiteral("musicMediaButton"), QStringLiteral("Song 1.mp3")));
        MusicView *music = f->musicView();
        QVERIFY(music);
        const std::shared_ptr<IMediaPlayer> player = music->audioPlayer();
        QTRY_VERIFY_WITH_TIMEOUT(player->currentPosition() >= 1, 10000);

        // Back twice while it plays; the song ends in the background and the next starts.
        f->nav()->popView();
        f->nav()->popView();
        QVERIFY(active<MediaCollectionView>());
        QVERIFY(f->nav()->activeView()->isNowPlayingShown());
        QVERIFY(player->isPlaying());
        QTRY_COMPARE_WITH_TIMEOUT(srcRequestsOf(1), 1, 10000);

        if (fault == u"401") {
            // The shell's answer to an expired session: one error dialog, nothing more; the
            // song waits, and a new session fetches it again, once.
            QTRY_COMPARE_WITH_TIMEOUT(f->dialogs<ErrorDialog>(), 1, 10000);
            QTest::qWait(500);
            QCOMPARE(srcRequestsOf(2), 0);
            QVERIFY(player->isPlaying());
            const QString renewed = f->server->signIn();
            QTRY_COMPARE_WITH_TIMEOUT(srcRequestsOf(1), 2, 5000);
            const auto fetches = f->http().requestsTo(QRegularExpression::escape(songHref(1) + "/src"));
            QCOMPARE(fetches.last().queryValue(QStringLiteral("VARODADIID")), renewed);
            f->popUps().value(0)->findChild<QPushButton *>()->click();
            QTRY_VERIFY(f->popUps().isEmpty());
        }

        // A photo of that folder, under the photo filter, while the music goes on.
        QVERIFY(tap(active<MediaCollectionView>()->getCurrentListView(), QStringLiteral("Mixed")));
        QVERIFY(tapInFolder(QStringLiteral("photoMediaButton"), QStringLiteral("Photo 1.jpg")));
        QTRY_VERIFY(active<PhotoView>());
        QTest::qWait(300);
        f->nav()->popView();
        QVERIFY(active<MediaCollectionView>());

        // The song after the one that failed, or was cut short, or short, plays on.
        QTRY_COMPARE_WITH_TIMEOUT(playingHref(player), songHref(2), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(player->currentPosition() >= 1, 10000);
        QCOMPARE(f->dialogs<MusicPlaybackErrorDialog>(), 0); // nobody's in the background
        QCOMPARE(f->dialogs<ErrorDialog>(), 0);

        // The now-playing cover brings the music screen back with the same player.
        music = f->tapNowPlaying();
        QVERIFY(music);
        QCOMPARE(music->audioPlayer(), player);
        QVERIFY(player->isPlaying());
        QCOMPARE(music->getForegroundCoverImage()->asset()->href(), songHref(2));
        QCOMPARE(music->currentSongIndex(), 2);
        for (int song = 0; song < 3; ++song)
            QCOMPARE(srcRequestsOf(song), song == 1 && fault == u"401" ? 2 : 1);

        // Logout: the music stops, the login screen alone.
        music->viewMenuItems().last()->trigger();
        QTRY_VERIFY(active<LoginView>());
        QCOMPARE(f->nav()->length(), 1);
        QVERIFY(!player->isPlaying());
        QVERIFY(!ModuleShell::getInstance()->playingAudioCollection());
    }
};

QTEST_MAIN(TestMusicViewRoad)
#include "tst_MusicViewRoad.moc"
