// The music screen and its mediator against the fake device, with a scripted sound backend
// in the time of a manual clock: who holds the player when, the song list, the moves between
// songs, the two views and the dialogs.

#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/SearchResultsVO.h"
#include "model/VideoVO.h"
#include "platform/Facade.h"
#include "services/DirectoryContentsProxy.h"
#include "ui/lists/OvList.h"
#include "ui/media/OvMP3PositionControl.h"
#include "ui/pictures/OvImage.h"
#include "ui/popups/PopUpManager.h"
#include "ui/skins/Spinner.h"
#include "viewers/MP3AudioPlayer.h"
#include "viewers/MusicPlaybackErrorDialog.h"
#include "viewers/MusicViewInnerClass0.h"
#include "viewers/UnsupportedMusicDialog.h"

#include "shell/ShellTestDoubles.h"
#include "support/EventWait.h"
#include "support/ManualClock.h"
#include "viewers/FakeSoundBackend.h"
#include "viewers/MusicScreenFixture.h"
#include "viewers/SongLibrary.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString MUSIC = FakeLibrary::FILES_ROOT + QStringLiteral("my-library/music");
const QString PHOTOS = FakeLibrary::FILES_ROOT + QStringLiteral("my-library/photos");
const QStringList SONGS{QStringLiteral("Evening Tone.mp3"), QStringLiteral("Morning Tone.mp3"),
                                                                           QStringLiteral("Night Tone.mp3")};
const QString MANY = FakeLibrary::FILES_ROOT + QStringLiteral("music/many");

// A media source "Music" with the folder "Many" of six songs, "Song 1.mp3" to "Song 6.mp3".
FakeLibrary sixSongs()
{
    FakeLibrary lib;
    const QString many =
        SongLibrary::addFolder(lib, SongLibrary::addSource(lib, QStringLiteral("Music")), QStringLiteral("Many"));
    for (int i = 1; i <= 6; ++i)
        SongLibrary::addSong(lib, many, QStringLiteral("Song %1").arg(i), 4);
    return lib;
}
} // namespace

class TestMusicView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ManualClock> m_clock;
    std::shared_ptr<FakeSoundBackend> m_sounds;
    std::unique_ptr<MusicScreenFixture> f;
    // Made once for all tests by initTestCase() and deleted by cleanupTestCase(), unlike the other
    // members, which are renewed for each test.
    QPointingDevice *m_touchScreen = nullptr;

    void start(const std::optional<FakeLibrary> &library = std::nullopt)
    {
        m_clock = std::make_unique<ManualClock>(QDateTime::currentMSecsSinceEpoch());
        m_sounds = std::make_shared<FakeSoundBackend>();
        MP3AudioPlayer::setDefaultBackend(m_sounds);
        f = std::make_unique<MusicScreenFixture>();
        QVERIFY(f->start(library));
    }

    FakeSound *sound() const { return m_sounds->lastSound(); }
    // The href whose "/src" the last sound was made of.
    QString lastSoundHref() const
    {
        const QString url = sound() ? sound()->url : QString();
        return url.section(QStringLiteral("/src"), 0, 0).section(f->server->device().baseUrl(), 1);
    }
    QString hrefOf(const QString &name) { return f->fakeAsset(MUSIC, name)->href; }
    QString nameAt(const std::shared_ptr<AssetList> &list, int i)
    {
        return list && list->at(i) ? list->at(i)->name() : QString();
    }
    // The song that is playing: its download complete, at `lengthMs`; then its end.
    void completeDownload(qint64 lengthMs = 4000) { sound()->completeDownload(lengthMs); }
    void playToTheEnd(qint64 lengthMs = 4000)
    {
        completeDownload(lengthMs);
        m_clock->advance(lengthMs);
    }

    // Counts the filled slots rather than the size of the list, since a slot can be empty while
    // its page is not in. A list that is not there yet counts as 0.
    static int loaded(const std::shared_ptr<AssetList> &list)
    {
        int n = 0;
        for (const AssetVO::Ptr &entry : list ? list->toVector() : std::vector<AssetVO::Ptr>())
            n += entry ? 1 : 0;
        return n;
    }
    static bool hasAllSongs(const MusicView *view) { return loaded(view->songs()) == 3; }

    // Returns null when the screen does not open or its three songs are not in after 5 s, so
    // callers check the result. The start song is already playing while the list loads.
    MusicView *openWithSongs(const QString &start)
    {
        MusicView *view = f->openSong(MUSIC, start);
        if (view && !QTest::qWaitFor([view] { return hasAllSongs(view); }, 5000))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    void initTestCase() { m_touchScreen = QTest::createTouchDevice(); }
    void cleanupTestCase() { delete m_touchScreen; }

    void cleanup()
    {
        // Taken down in the reverse order of start(): the screens and their players go first,
        // while the backend and the clock they use are still there.
        f.reset();
        MP3AudioPlayer::setDefaultBackend(nullptr);
        m_sounds.reset();
        m_clock.reset();
    }

    // Who holds the player, at each moment of the screen's life.
    void thePlayerIsHandedOver_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("adopted");         // the screen plays with the shell's player
        QTest::addColumn<bool>("collectionHolds"); // the collection's audioPlayer afterwards
        QTest::addColumn<bool>("shellHolds");      // the shell's playing collection afterwards
        // As long as the screen is open it holds the player alone, so the collection and the shell
        // have none. Only leaving with a song playing hands the player to both; leaving paused or
        // logging out gives it up.
        QTest::newRow("opened on a new list") << "new list" << false << false << false;
        QTest::newRow("opened by the now-playing cover") << "now playing" << true << false << false;
        QTest::newRow("left while playing") << "left playing" << false << true << true;
        QTest::newRow("left while paused") << "left paused" << false << false << false;
        QTest::newRow("logout from this screen") << "logout" << false << false << false;
    }

    // Runs in three steps: set up what plays before the screen opens, check which player the
    // screen took, then leave in the row's way and see who holds the player. Rows that do not
    // leave skip the last step.
    void thePlayerIsHandedOver()
    {
        QFETCH(QString, moment);
        QFETCH(bool, adopted);
        QFETCH(bool, collectionHolds);
        QFETCH(bool, shellHolds);
        start();
        const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
        auto collection =
            std::make_shared<MediaCollectionVO>(f->clientNode(MUSIC), f->clientSong(MUSIC, SONGS[0]), true);

        // Music already playing in the background: a player of another list, or this one's.
        std::shared_ptr<FakeMediaPlayer> earlier;
        // Weak, so that the test itself does not keep the player alive; otherwise the checks that
        // it is gone could not succeed.
        std::weak_ptr<IMediaPlayer> left;
        int soundsBefore = 0;
        if (moment == u"new list") {
            earlier = std::make_shared<FakeMediaPlayer>();
            earlier->setMediaSource(f->clientSong(MUSIC, SONGS[2]));
            earlier->playback(0);
            auto other = std::make_shared<MediaCollectionVO>(f->clientNode(MUSIC));
            other->setAudioPlayer(earlier);
            shell->setPlayingAudioCollection(other);
            // Forgets the calls made by the setup, so that the list compared below holds just what
            // opening the screen did to the earlier player: stop first, then exit.
            earlier->calls.clear();
            QVERIFY(f->open(collection));
            QCOMPARE(earlier->calls, (QStringList{"stop", "exit"}));
            QVERIFY(!other->audioPlayer());
        } else if (moment == u"now playing") {
            QVERIFY(f->open(collection));
            // Leaving while the song plays passes this player on to the shell, and the now-playing
            // cover has to bring the same one back.
            left = f->musicView()->audioPlayer();
            f->nav()->popView();
            soundsBefore = int(m_sounds->sounds.size());
            QVERIFY(f->tapNowPlaying());
        } else {
            QVERIFY(f->open(collection));
        }
        MusicView *view = f->musicView();
        QVERIFY(view);
        std::weak_ptr<IMediaPlayer> player = view->audioPlayer();
        // In the rows where nothing was left behind, left is empty. The test for expired() keeps
        // two null pointers from counting as an adopted player.
        QCOMPARE(!left.expired() && player.lock() == left.lock(), adopted);
        QVERIFY(player.lock()->isPlaying());
        QCOMPARE(view->getForegroundCoverImage()->asset()->name(), SONGS[0]);
        // Turns null by itself when the sound is destroyed, which later shows that the download
        // went with the player.
        const QPointer<FakeSound> playing = sound();
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[0]));
        if (adopted)
            QCOMPARE(int(m_sounds->sounds.size()), soundsBefore); // no second download

        if (moment == u"left playing" || moment == u"left paused") {
            QTRY_VERIFY(hasAllSongs(view)); // the shell moves on through the list
            if (moment == u"left paused")
                view->playPause();
            f->nav()->popView();
        } else if (moment == u"logout") {
            // The last entry of the view's menu is the one that logs out; the login screen comes
            // up some time later, hence the wait.
            view->viewMenuItems().last()->trigger();
            QTRY_VERIFY(f->nav()->activeView()
                        && f->nav()->activeView()->metaObject()->className() == QByteArray("LoginView"));
        }
        QCoreApplication::processEvents();
        // Views may be released with deleteLater(), and processEvents() alone need not carry that
        // out. Delivering the deletions here makes sure a closed screen is really gone before
        // ownership is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(bool(collection->audioPlayer()), collectionHolds);
        QCOMPARE(bool(shell->playingAudioCollection()), shellHolds);
        // The same player now serves the shell: it still plays, the now-playing cover shows, and
        // the end of the first song starts the second although no music screen is open.
        if (collectionHolds) {
            QCOMPARE(collection->audioPlayer(), player.lock());
            QCOMPARE(shell->playingAudioCollection(), collection);
            QVERIFY(player.lock()->isPlaying());
            QVERIFY(f->nav()->activeView()->isNowPlayingShown());
            // The shell, no longer the screen, moves on at the end of the song.
            playToTheEnd();
            QCOMPARE(lastSoundHref(), hrefOf(SONGS[1]));
            QVERIFY(player.lock()->isPlaying());
        } else if (moment == u"left paused" || moment == u"logout") {
            // Given up with the screen: the player and its download are gone.
            QVERIFY(player.expired());
            QVERIFY(playing.isNull());
            QVERIFY(!f->nav()->activeView()->isNowPlayingShown());
        } else {
            // Reached only by the two rows whose screen is still open, so the view pointer is
            // still valid here.
            QVERIFY(view->audioPlayer()->isPlaying());
        }
    }

    // A song tapped in a folder: the cover view with its cover, playing at once, and one
    // audio-filtered load of the folder's songs, after which the next cover waits behind.
    void aSongOfAFolderPlaysAndTheFoldersSongsLoad()
    {
        start();
        // Clears what the setup asked for, so that the listings counted below come from this
        // screen alone.
        f->http().clearLog();
        MusicView *view = f->openSong(MUSIC, SONGS[1]);
        QVERIFY(view);
        QCOMPARE(view->playlistAlpha(), 0.0);
        QVERIFY(!view->albumCover()->isHidden());
        QVERIFY(view->playlist()->isHidden());
        QCOMPARE(view->getForegroundCoverImage()->asset()->name(), SONGS[1]);
        QVERIFY(
            view->getForegroundCoverImage()->source().urlText().contains(hrefOf(SONGS[1]) + "/webview?lastModified="));
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[1]));
        QVERIFY(view->audioPlayer()->isPlaying());
        // The spinner runs while the songs are on their way and has to have stopped once the list
        // is in.
        QVERIFY(view->animation()->isPlaying());
        QCOMPARE(view->findChild<QLabel *>("songNameTitle")->text(), QStringLiteral("Morning Tone"));

        QTRY_VERIFY(hasAllSongs(view));
        QVERIFY(!view->animation()->isPlaying());
        QCOMPARE(view->currentSongIndex(), 1);
        // The song at index 1 is in front, so the cover waiting behind it is that of index 2.
        QCOMPARE(view->getBackgroundCoverImage()->asset()->name(), SONGS[2]);
        const auto listings = f->http().requestsTo(QRegularExpression::escape(MUSIC));
        // One request in all, asking for three entries, which is the number of songs in this
        // folder.
        QCOMPARE(listings.size(), 1);
        QCOMPARE(listings[0].queryValue("mediafilter"), QStringLiteral("audio"));
        QCOMPARE(listings[0].queryValue("sort"), QStringLiteral("name"));
        QCOMPARE(listings[0].queryValue("audiodetails"), QStringLiteral("true"));
        QCOMPARE(listings[0].queryValue("folderfilter"), QStringLiteral("false"));
        QCOMPARE(listings[0].queryValue("length"), QStringLiteral("3"));
        QCOMPARE(m_sounds->sounds.size(), 1); // the list did not start it again
    }

    void aSearchAnswerGivesItsSongsAtOnce()
    {
        start();
        // Four results, of which two are songs. The folder and the picture are left out and the
        // order is kept, so the start song, at 3 among the results, is at 1 in the song list.
        auto results = std::make_shared<SearchResultsVO>(std::vector<AssetVO::Ptr>{
            f->clientNode(PHOTOS), f->clientSong(MUSIC, SONGS[2]),
            f->clientNode(f->fakeAsset(PHOTOS, QStringLiteral("Old town.jpg"))->href), f->clientSong(MUSIC, SONGS[0])});
        f->http().clearLog();
        MusicView *view = f->open(std::make_shared<MediaCollectionVO>(results, results->at(3), true));
        QVERIFY(view);
        QCOMPARE(view->songs()->size(), 2);
        QCOMPARE(nameAt(view->songs(), 0), SONGS[2]);
        QCOMPARE(nameAt(view->songs(), 1), SONGS[0]);
        QCOMPARE(view->currentSongIndex(), 1);
        QVERIFY(!view->animation()->isPlaying());
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[0]));
        view->onPrevClick();
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[2]));
        // The search answer already holds its entries, so the screen has no reason to ask the
        // device for the folder.
        QVERIFY(f->http().requestsTo(QRegularExpression::escape(MUSIC)).isEmpty()); // no listing
    }

    // A music album tapped: the playlist with the album's name, nothing playing; next plays
    // the second song, previous nothing.
    void anAlbumWithoutAStartOpensOnItsPlaylist()
    {
        start();
        const FakeAsset *mix = nullptr;
        // Keeps the album of that name if the library has one; otherwise mix stays null and the
        // check below stops the test.
        for (const FakeAsset *album : f->library().albums())
            mix = album->name == u"Road trip mix" ? album : mix;
        QVERIFY(mix);
        f->http().clearLog();
        MusicView *view = f->open(std::make_shared<MediaCollectionVO>(f->clientNode(mix->href)));
        QVERIFY(view);
        QCOMPARE(view->playlistAlpha(), 1.0);
        QVERIFY(!view->playlist()->isHidden());
        QVERIFY(view->albumCover()->isHidden());
        QVERIFY(view->showParentTitle());
        QCOMPARE(view->findChild<QLabel *>("parentTitle")->text(), QStringLiteral("Road trip mix"));
        QVERIFY(view->findChild<QLabel *>("songNameTitle")->isHidden());
        QVERIFY(m_sounds->sounds.isEmpty());
        QTRY_VERIFY(hasAllSongs(view));
        // value(0) gives an empty request when none was logged, so a missing listing fails the
        // comparison instead of reading past the end. An album is asked for in its own order, not
        // by name.
        QCOMPARE(f->http().requestsTo(QRegularExpression::escape(mix->href)).value(0).queryValue("sort"),
                 QStringLiteral("userOrdered"));
        // The first song is current although nothing plays. Previous therefore has nowhere to go,
        // and next moves on to index 1 instead of starting index 0.
        QCOMPARE(view->currentSongIndex(), 0);
        view->onPrevClick();
        QVERIFY(m_sounds->sounds.isEmpty());
        view->onNextClick();
        QCOMPARE(view->currentSongIndex(), 1);
        QCOMPARE(lastSoundHref(), view->songs()->at(1)->href());
        // Once a song plays, its own title lines take the place of the album's name.
        QVERIFY(!view->showParentTitle());
    }

    // An empty slot (a page not in yet) or an entry that is no song is passed over by next,
    // previous and the end of a song; none is ever played.
    void emptySlotsAndOtherEntriesArePassedOver_data()
    {
        QTest::addColumn<bool>("emptySlot");
        QTest::newRow("an empty slot") << true;
        QTest::newRow("a video") << false;
    }

    void emptySlotsAndOtherEntriesArePassedOver()
    {
        QFETCH(bool, emptySlot);
        start();
        MusicView *view = openWithSongs(SONGS[0]);
        QVERIFY(view);
        const AssetVO::Ptr between =
            emptySlot
                ? nullptr
                : AssetVO::Ptr(VideoVO::create(XmlElement::parse("<file href=\"/v\" type=\"video\" name=\"v.avi\"/>")));
        const std::shared_ptr<AssetList> songs = view->songs();
        // The list becomes song, gap, song, gap. The gap in the middle tests the steps in both
        // directions, and the one at the end tests that nothing seems to follow the last song.
        view->setSongs(
            std::make_shared<AssetList>(std::vector<AssetVO::Ptr>{songs->at(0), between, songs->at(1), between}));
        QCOMPARE(view->currentSongIndex(), 0);
        QCOMPARE(view->getBackgroundCoverImage()->asset()->name(), SONGS[1]);
        view->onNextClick();
        // Index 1 is passed over, so next goes from 0 to 2. The index counts the slots of the
        // list, not just the songs in it.
        QCOMPARE(view->currentSongIndex(), 2);
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[1]));
        QVERIFY(!view->hasNextSong());
        playToTheEnd(); // nothing follows the last song but what is no song
        QCOMPARE(view->currentSongIndex(), 2);
        // Two sounds in all, one for each song: the end of the second did not try to play the gap
        // after it.
        QCOMPARE(m_sounds->sounds.size(), 2);
        view->onPrevClick();
        QCOMPARE(view->currentSongIndex(), 0);
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[0]));
    }

    // A start song that the loaded list lacks (moved away meanwhile) is at no index: next plays
    // the list's first song, previous nothing.
    void aStartSongMissingFromTheListLeadsToItsFirstSong()
    {
        start();
        MusicView *view = openWithSongs(SONGS[1]);
        QVERIFY(view);
        const std::shared_ptr<AssetList> songs = view->songs();
        // The second song, which is playing, is left out of the new list, so the screen cannot
        // find its place.
        view->setSongs(std::make_shared<AssetList>(std::vector<AssetVO::Ptr>{songs->at(0), songs->at(2)}));
        QCOMPARE(view->currentSongIndex(), -1);
        // From index -1 there is nothing before, so the start song keeps its one download; next
        // goes to -1 + 1 = 0.
        view->onPrevClick();
        QCOMPARE(m_sounds->sounds.size(), 1);
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[1]));
        view->onNextClick();
        QCOMPARE(view->currentSongIndex(), 0);
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[0]));
        QCOMPARE(view->getForegroundCoverImage()->asset()->name(), SONGS[0]);
    }

    // Folder answers reach every screen; another folder's never replaces this screen's songs.
    void anotherFoldersAnswerLeavesTheSongsAlone()
    {
        start();
        FakeFault slow;
        slow.delayMs = 1500;
        // Holds back this folder's own listing for 1.5 s, so that the answer for the photos is
        // certain to come first.
        f->http().script("GET", QRegularExpression::escape(MUSIC), slow);
        MusicView *view = f->openSong(MUSIC, SONGS[0]);
        QVERIFY(view);
        // An earlier screen's request for another folder answers first.
        const auto photos = std::dynamic_pointer_cast<FolderVO>(f->clientNode(PHOTOS));
        f->app->facade()
            ->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME)
            ->loadDirectoryContents(photos, 0, {}, 10, true, QStringLiteral("all"));
        QTRY_VERIFY(photos->loadedChildren() > 0);
        // The photos are in, yet the screen still has no list and its spinner runs on, so the
        // foreign answer was not taken for its own.
        QVERIFY(!view->songs());
        QVERIFY(view->animation()->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(view->songs(), 5000);
        QCOMPARE(nameAt(view->songs(), 2), SONGS[2]);
        QVERIFY(!view->animation()->isPlaying());
    }

    // The list arriving changes the list only: a start song paused before it, or an adopted
    // player the video screen paused, stays paused where it was, on the same download.
    void aPausedOrAdoptedPlayerIsNotRestartedByItsList_data()
    {
        QTest::addColumn<bool>("adopted");
        QTest::newRow("the start song paused before its list") << false;
        QTest::newRow("an adopted player that the video screen paused") << true;
    }

    void aPausedOrAdoptedPlayerIsNotRestartedByItsList()
    {
        QFETCH(bool, adopted);
        start();
        FakeFault slow;
        // The delay leaves time to pause the player before the list arrives, which is the moment
        // this test is about.
        slow.delayMs = 800;
        f->http().script("GET", QRegularExpression::escape(MUSIC), slow);
        auto collection =
            std::make_shared<MediaCollectionVO>(f->clientNode(MUSIC), f->clientSong(MUSIC, SONGS[0]), true);
        std::shared_ptr<IMediaPlayer> player;
        QVERIFY(f->open(collection));
        player = f->musicView()->audioPlayer();
        if (adopted) {
            // Next needs the loaded list to find the second song, so this row waits for it before
            // moving on.
            QTRY_VERIFY_WITH_TIMEOUT(hasAllSongs(f->musicView()), 5000);
            f->musicView()->onNextClick();
            completeDownload();
            m_clock->advance(2000);
            f->nav()->popView();
            player->pause(); // as the video screen does to the background music
            QVERIFY(f->tapNowPlaying());
        } else {
            completeDownload();
            m_clock->advance(2000);
            f->musicView()->playPause();
        }
        // Two sounds in the adopted row, which moved on to the second song, and one in the other.
        // The number must not change when the list arrives.
        const int sounds = int(m_sounds->sounds.size());
        MusicView *view = f->musicView();
        QCOMPARE(view->audioPlayer(), player);
        QVERIFY(player->isPaused());
        const double pausedAt = player->currentPosition();
        // The clock moved 2000 ms after the download was complete, so the pause is at 2 s.
        QCOMPARE(pausedAt, 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(view->songs(), 5000);
        QVERIFY(player->isPaused());
        QVERIFY(!player->isPlaying());
        QCOMPARE(player->currentPosition(), pausedAt);
        QCOMPARE(int(m_sounds->sounds.size()), sounds);
        QCOMPARE(lastSoundHref(), hrefOf(adopted ? SONGS[1] : SONGS[0]));
        QCOMPARE(view->currentSongIndex(), adopted ? 1 : 0);
        view->playPause();
        // Play goes on at 2000 ms in the same sound, not from the beginning.
        QCOMPARE(sound()->lastChannel()->startMs, 2000);
    }

    // A drag with the mouse swipes as a touch does: to the left for the next song, any other
    // way for the previous one; never while the playlist shows.
    void swipesOnTheCoverMoveBetweenSongs_data()
    {
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("inList");
        // The index expected after the drag. The test starts on the middle song, index 1, so that
        // both next and previous have somewhere to go.
        QTest::addColumn<int>("index");
        QTest::newRow("left: next") << QPoint(-120, 0) << false << false << 2;
        QTest::newRow("right: previous") << QPoint(120, 0) << false << false << 0;
        QTest::newRow("down: previous") << QPoint(0, 120) << false << false << 0;
        QTest::newRow("up: previous") << QPoint(0, -120) << false << false << 0;
        // Five pixels are too few for a swipe, so the press and release count as a tap and the
        // song stays.
        QTest::newRow("a tap: nothing") << QPoint(5, 0) << false << false << 1;
        QTest::newRow("with the playlist shown: nothing") << QPoint(-120, 0) << false << true << 1;
        // Through the cover layers, which let the touch pass to the area.
        QTest::newRow("left by touch: next") << QPoint(-120, 0) << true << false << 2;
        QTest::newRow("right by touch: previous") << QPoint(120, 0) << true << false << 0;
    }

    void swipesOnTheCoverMoveBetweenSongs()
    {
        QFETCH(QPoint, drag);
        QFETCH(bool, touch);
        QFETCH(bool, inList);
        QFETCH(int, index);
        start();
        f->app->show();
        // The window has to be on screen, so that the cover area has its real size and pointer
        // events reach it.
        QVERIFY(QTest::qWaitForWindowExposed(f->app.get()));
        MusicView *view = openWithSongs(SONGS[1]);
        QVERIFY(view);
        if (inList)
            view->onListClick();
        QWidget *area = view->albumCover();
        const QPoint from = area->rect().center();
        if (touch) {
            // Each of these statements sends its touch event when the temporary object dies at the
            // end of the line, so press, move and release arrive as three separate events.
            QTest::touchEvent(area, m_touchScreen).press(0, from, area);
            QTest::touchEvent(area, m_touchScreen).move(0, from + drag / 2, area);
            QTest::touchEvent(area, m_touchScreen).release(0, from + drag, area);
        } else {
            QTest::mousePress(area, Qt::LeftButton, {}, from);
            QTest::mouseMove(area, from + drag / 2);
            QTest::mouseRelease(area, Qt::LeftButton, {}, from + drag);
        }
        QCOMPARE(view->currentSongIndex(), index);
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[index]));
        QCOMPARE(view->getForegroundCoverImage()->asset()->name(), SONGS[inList || index == 1 ? 1 : index]);
    }

    // Each song that ends slides on to the next; after the last nothing more plays, and play
    // starts that song again from its beginning.
    void songsEndIntoTheNextWithoutWrapping()
    {
        start();
        MusicView *view = openWithSongs(SONGS[0]);
        QVERIFY(view);
        QSignalSpy slides(view, &MusicView::coverTransitionEnded);
        // Each end of a song has to give one more slide and one more sound. After both rounds the
        // last song is playing, and its end, below, must give neither.
        for (int i = 1; i < 3; ++i) {
            playToTheEnd();
            QCOMPARE(slides.count(), i);
            QCOMPARE(view->currentSongIndex(), i);
            QCOMPARE(lastSoundHref(), hrefOf(SONGS[i]));
            QCOMPARE(view->getForegroundCoverImage()->asset()->name(), SONGS[i]);
            QVERIFY(view->audioPlayer()->isPlaying());
        }
        playToTheEnd();
        QCOMPARE(slides.count(), 2);
        QCOMPARE(m_sounds->sounds.size(), 3);
        QVERIFY(!view->audioPlayer()->isPlaying());
        QCOMPARE(view->audioPlayer()->currentPosition(), 0.0);
        QTest::mouseClick(view->findChild<QToolButton *>("playPause"), Qt::LeftButton);
        // Playing the ended song again reuses the sound it has: it starts at 0 and the number of
        // sounds stays at three.
        QVERIFY(view->audioPlayer()->isPlaying());
        QCOMPARE(sound()->lastChannel()->startMs, 0);
        QCOMPARE(m_sounds->sounds.size(), 3);
    }

    // A row chosen in the playlist plays, the current song too, which starts over with a new
    // download; the playing mark follows the current song.
    void aChosenRowPlays()
    {
        start();
        f->app->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->app.get()));
        MusicView *view = openWithSongs(SONGS[0]);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QToolButton *>("listBtn"), Qt::LeftButton);
        QCOMPARE(view->playlistAlpha(), 1.0);
        OvList *list = view->playlist();
        // Lays the rows out now, so that the list has renderers to ask for without waiting for a
        // paint.
        list->layoutNow();
        // A row without a renderer, or with one of another class, counts as not marked.
        const auto mark = [list](int row) {
            auto *renderer = dynamic_cast<MusicViewInnerClass0 *>(list->rendererAt(row));
            return renderer && !renderer->statusIcon()->isHidden();
        };
        QVERIFY(mark(0) && !mark(1) && !mark(2));
        // The first tap moves from the first song to the third and makes the second sound. The
        // second tap is on the song already playing and makes a third, so 2 + tap sounds are
        // expected.
        for (int tap = 0; tap < 2; ++tap) {
            QTest::mouseClick(list->rendererAt(2)->rendererWidget(), Qt::LeftButton);
            QCOMPARE(view->currentSongIndex(), 2);
            QCOMPARE(lastSoundHref(), hrefOf(SONGS[2]));
            QCOMPARE(m_sounds->sounds.size(), 2 + tap);
        }
        QVERIFY(!mark(0) && mark(2));
        // Back to the cover: the song that plays is on it.
        QTest::mouseClick(view->findChild<OvImage *>("songBtn"), Qt::LeftButton);
        QCOMPARE(view->playlistAlpha(), 0.0);
        QCOMPARE(view->getForegroundCoverImage()->asset()->name(), SONGS[2]);
    }

    // A second tap while the details fade in takes them away again, and the cover comes back:
    // the panel and the cover never end up going two ways.
    void aTapDuringTheFadeTurnsItBack()
    {
        start();
        MusicView *view = openWithSongs(SONGS[1]);
        QVERIFY(view);
        view->setEffectDurations(0, 0, 400);
        auto *cover = qobject_cast<QGraphicsOpacityEffect *>(view->getForegroundCoverImage()->graphicsEffect());
        view->onInfoClick();
        QVERIFY(view->detailsAlpha() < 1.0);
        view->onInfoClick();
        QTRY_COMPARE(view->detailsAlpha(), 0.0);
        QTRY_VERIFY(view->details()->isHidden());
        QTRY_COMPARE(cover->opacity(), 1.0);
    }

    void theDetailsPanelFadesOverTheCover()
    {
        start();
        MusicView *view = openWithSongs(SONGS[1]);
        QVERIFY(view);
        QCOMPARE(view->findChild<QLabel *>("songNameDetail")->text(), QStringLiteral("Morning Tone"));
        QCOMPARE(view->findChild<QLabel *>("artistDetail")->text(), QStringLiteral("The Test Signals"));
        QCOMPARE(view->findChild<QLabel *>("durationDetail")->text(), QStringLiteral("00:00:04"));
        // Kept across both clicks, so the panel has to dim the cover by changing this one effect
        // rather than by installing a new one.
        auto *cover = qobject_cast<QGraphicsOpacityEffect *>(view->getForegroundCoverImage()->graphicsEffect());
        view->onInfoClick();
        // Nothing waits between the click and the checks, so the end of the fade has to be in
        // place by the time onInfoClick() returns.
        QCOMPARE(view->detailsAlpha(), 1.0);
        QVERIFY(!view->details()->isHidden());
        QCOMPARE(cover->opacity(), MusicView::DIMMED_COVER);
        view->onInfoClick();
        QCOMPARE(view->detailsAlpha(), 0.0);
        QVERIFY(view->details()->isHidden());
        QCOMPARE(cover->opacity(), 1.0);
    }

    // Any of the four title lines opens the navigation history.
    void aTapOnATitleLineOpensTheHistory_data()
    {
        QTest::addColumn<QString>("line");
        // Each string is both the name of the row and the object name by which the test finds the
        // label.
        for (const char *line : {"songNameTitle", "artistTitle", "albumTitle", "parentTitle"})
            QTest::newRow(line) << QString::fromLatin1(line);
    }

    void aTapOnATitleLineOpensTheHistory()
    {
        QFETCH(QString, line);
        start();
        MusicView *view = f->open(std::make_shared<MediaCollectionVO>(f->clientNode(MUSIC)));
        QVERIFY(view);
        QSignalSpy history(view, &OvView::showNavigationHistory);
        auto *label = view->findChild<QLabel *>(line);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(history.count(), 1);
    }

    // A song of another format is refused with its dialog and the player keeps its song; a
    // download that fails shows the error dialog with its code, one at a time: a failure
    // while it is open changes its text.
    void refusedAndFailedSongsShowTheirDialogs()
    {
        start();
        MusicView *view = openWithSongs(SONGS[0]);
        QVERIFY(view);
        const std::shared_ptr<AssetList> songs = view->songs();
        auto wav = AudioVO::create(
            XmlElement::parse("<file href=\"/w\" type=\"audio\" name=\"w.wav\" mimeType=\"audio/x-wav\"/>"));
        view->setSongs(std::make_shared<AssetList>(std::vector<AssetVO::Ptr>{songs->at(0), wav}));
        view->onNextClick();
        QCOMPARE(f->dialogs<UnsupportedMusicDialog>(), 1);
        QCOMPARE(view->currentSongIndex(), 1);
        QVERIFY(!view->audioPlayer()->isPlaying());
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[0]));
        QCOMPARE(m_sounds->sounds.size(), 1);

        view->onPrevClick();
        sound()->failDownload();
        view->onPrevClick(); // nothing before the first song
        QCOMPARE(f->dialogs<MusicPlaybackErrorDialog>(), 1);
        view->onNextClick();
        view->onPrevClick();
        sound()->failDownload({MarvossError(QString(), MarvossError::NOT_FOUND)});
        QCOMPARE(f->dialogs<MusicPlaybackErrorDialog>(), 1);
        QCOMPARE(MusicPlaybackErrorDialog::shown()->messageLabel()->text(),
                 QStringLiteral("This song could not be played (error 404)."));
        for (QWidget *dialog : f->popUps())
            dialog->findChild<QPushButton *>("musicDialogOk")->click();
        QTRY_VERIFY(f->popUps().isEmpty());
        view->onNextClick();
        view->onPrevClick();
        sound()->failDownload();
        QCOMPARE(f->dialogs<MusicPlaybackErrorDialog>(), 1);
        QCOMPARE(MusicPlaybackErrorDialog::shown()->messageLabel()->text(),
                 QStringLiteral("Playback stopped: 3 songs in a row could not be played (error 500)."));
        // It closes with Escape, as desktop dialogs do.
        f->app->show();
        QVERIFY(QTest::qWaitForWindowActive(f->app.get()));
        QWidget *dialog = MusicPlaybackErrorDialog::shown();
        dialog->setFocus();
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!f->popUps().contains(dialog));
        QVERIFY(!MusicPlaybackErrorDialog::shown());
    }

    // When the device serves no song, each failure ends its song and the list moves on, but
    // after three in a row playback stops at the third, and one dialog says so.
    void failingSongsStopAtTheThirdInARowWithOneDialog_data()
    {
        QTest::addColumn<bool>("closeTheFirst");
        QTest::newRow("the dialog left open") << false;
        QTest::newRow("the first dialog closed") << true;
    }

    void failingSongsStopAtTheThirdInARowWithOneDialog()
    {
        QFETCH(bool, closeTheFirst);
        start(sixSongs());
        MusicView *view = f->openSong(MANY, QStringLiteral("Song 1.mp3"));
        QVERIFY(view);
        QTRY_COMPARE(loaded(view->songs()), 6);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(view->currentSongIndex(), i);
            sound()->failDownload({MarvossError(QStringLiteral("Not found"), MarvossError::NOT_FOUND)});
            QCOMPARE(f->dialogs<MusicPlaybackErrorDialog>(), 1);
            if (i == 0 && closeTheFirst) {
                MusicPlaybackErrorDialog::shown()->okButton()->click();
                QCOMPARE(f->dialogs<MusicPlaybackErrorDialog>(), 0);
            }
            sound()->lastChannel()->channel->end(); // what arrived has been played
        }
        QCOMPARE(m_sounds->sounds.size(), 3);
        QCOMPARE(view->currentSongIndex(), 2);
        QVERIFY(!view->audioPlayer()->isPlaying());
        QCOMPARE(f->dialogs<MusicPlaybackErrorDialog>(), 1);
        QCOMPARE(MusicPlaybackErrorDialog::shown()->messageLabel()->text(),
                 QStringLiteral("Playback stopped: 3 songs in a row could not be played (error 404)."));
        // The user's next choice still plays.
        view->onNextClick();
        QCOMPARE(lastSoundHref(), f->fakeAsset(MANY, QStringLiteral("Song 4.mp3"))->href);
        QVERIFY(view->audioPlayer()->isPlaying());
    }

    // Leaving while a slide brings the next song in, after a tap or at a song's end, hands
    // that song to the background rather than give the music up.
    void leavingDuringASlideHandsItsSongToTheBackground_data()
    {
        QTest::addColumn<bool>("songEnded");
        QTest::newRow("a tap on next") << false;
        QTest::newRow("the end of a song") << true;
    }

    void leavingDuringASlideHandsItsSongToTheBackground()
    {
        QFETCH(bool, songEnded);
        start();
        MusicView *view = openWithSongs(SONGS[0]);
        QVERIFY(view);
        view->setEffectDurations(0, MusicView::SLIDE_DURATION, 0);
        const std::shared_ptr<IMediaPlayer> player = view->audioPlayer();
        if (songEnded)
            playToTheEnd();
        else
            view->onNextClick();
        QVERIFY(view->isTransitioning());
        QVERIFY(!player->isPlaying());
        f->nav()->popView();
        const std::shared_ptr<MediaCollectionVO> playing = ModuleShell::getInstance()->playingAudioCollection();
        QVERIFY(playing);
        QCOMPARE(playing->audioPlayer(), player);
        QVERIFY(player->isPlaying());
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[1]));
        QVERIFY(f->nav()->activeView()->isNowPlayingShown());
        playToTheEnd();
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[2]));
    }

    // Taps in a row while the covers slide start only the song they end on; a tap that goes
    // nowhere further lets the slide's own song play.
    void quickTapsStartOnlyTheSongTheyEndOn_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("taps"); // n next, p previous
        QTest::addColumn<int>("to");
        QTest::newRow("next, next") << 0 << "nn" << 2;
        QTest::newRow("next, previous") << 0 << "np" << 0;
        QTest::newRow("next, next past the last") << 1 << "nn" << 2;
        QTest::newRow("previous, next, next") << 1 << "pnn" << 2;
    }

    void quickTapsStartOnlyTheSongTheyEndOn()
    {
        QFETCH(int, from);
        QFETCH(QString, taps);
        QFETCH(int, to);
        start();
        MusicView *view = openWithSongs(SONGS[from]);
        QVERIFY(view);
        view->setEffectDurations(0, MusicView::SLIDE_DURATION, 0);
        const int before = int(m_sounds->sounds.size());
        for (const QChar tap : taps) {
            if (tap == u'n')
                view->onNextClick();
            else
                view->onPrevClick();
        }
        QTRY_VERIFY(!view->isTransitioning());
        QCOMPARE(int(m_sounds->sounds.size()), before + 1);
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[to]));
        QCOMPARE(view->currentSongIndex(), to);
        QCOMPARE(view->getForegroundCoverImage()->asset()->name(), SONGS[to]);
        QVERIFY(view->audioPlayer()->isPlaying());
    }

    // The song list the background music plays through is the one the user started from:
    // another screen's reload of the same folder (its photos, another filter) leaves it.
    void theBackgroundKeepsItsListWhenTheFolderIsReloaded_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("the folder's photos") << "image";
        QTest::newRow("another filter on it") << "video";
    }

    void theBackgroundKeepsItsListWhenTheFolderIsReloaded()
    {
        QFETCH(QString, filter);
        start();
        MusicView *view = openWithSongs(SONGS[0]);
        QVERIFY(view);
        const std::shared_ptr<IMediaPlayer> player = view->audioPlayer();
        const auto folder = std::dynamic_pointer_cast<FolderVO>(view->mediaCollection()->dataProviderAsset());
        f->nav()->popView();
        QCOMPARE(ModuleShell::getInstance()->playingAudioCollection()->audioPlayer(), player);
        f->app->facade()
            ->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME)
            ->loadDirectoryContents(folder, 0, {}, 10, true, filter);
        QTRY_COMPARE(folder->mediaFilter(), filter);
        playToTheEnd();
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[1]));
        QVERIFY(player->isPlaying());
        playToTheEnd();
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[2]));
    }

    // Back through the now-playing cover the list that plays on is there at once, next and
    // previous with it, until the reload replaces it; a reload that fails leaves it.
    void theAdoptedListStaysUntilItsReloadReplacesIt_data()
    {
        QTest::addColumn<bool>("reloadFails");
        QTest::newRow("a slow reload") << false;
        QTest::newRow("a reload that fails") << true;
    }

    void theAdoptedListStaysUntilItsReloadReplacesIt()
    {
        QFETCH(bool, reloadFails);
        start();
        MusicView *view = openWithSongs(SONGS[0]);
        QVERIFY(view);
        f->nav()->popView();
        FakeFault fault;
        fault.delayMs = 600;
        if (reloadFails)
            fault.status = 500;
        f->http().script("GET", QRegularExpression::escape(MUSIC), fault);
        view = f->tapNowPlaying();
        QVERIFY(view);
        const std::shared_ptr<AssetList> adopted = view->songs();
        QCOMPARE(loaded(adopted), 3);
        QCOMPARE(view->currentSongIndex(), 0);
        QVERIFY(view->findChild<QToolButton *>("next")->isEnabled());
        QVERIFY(view->animation()->isPlaying());
        playToTheEnd(); // a song that ends meanwhile goes on to the next
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[1]));
        QCOMPARE(view->currentSongIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!view->animation()->isPlaying(), 5000);
        QCOMPARE(view->songs() == adopted, reloadFails);
        QCOMPARE(loaded(view->songs()), 3);
        QCOMPARE(view->currentSongIndex(), 1);
    }

    // A song whose download fails ends with what arrived, and the list goes on: on the screen
    // after its dialog, in the background without one (the screen that is gone hears nothing).
    void aFailedSongEndsAndTheListGoesOn_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("on the screen") << false;
        QTest::newRow("in the background") << true;
    }

    void aFailedSongEndsAndTheListGoesOn()
    {
        QFETCH(bool, background);
        start();
        MusicView *view = openWithSongs(SONGS[0]);
        QVERIFY(view);
        const std::shared_ptr<IMediaPlayer> player = view->audioPlayer();
        if (background) {
            const QPointer<MusicView> screen(view);
            f->nav()->popView();
            QVERIFY(EventWait::until([&] { return screen.isNull(); }));
            QCOMPARE(ModuleShell::getInstance()->playingAudioCollection()->audioPlayer(), player);
        }
        sound()->failDownload();
        QCOMPARE(f->dialogs<MusicPlaybackErrorDialog>(), background ? 0 : 1);
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[0]));
        sound()->lastChannel()->channel->end(); // what arrived has been played
        QCOMPARE(lastSoundHref(), hrefOf(SONGS[1]));
        QVERIFY(player->isPlaying());
        if (!background)
            QCOMPARE(view->currentSongIndex(), 1);
    }

    // The slider seeks the player; the controls follow the player at each tick.
    void theControlsFollowThePlayer()
    {
        start();
        f->app->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->app.get()));
        MusicView *view = openWithSongs(SONGS[2]);
        QVERIFY(view);
        completeDownload(6000);
        m_clock->advance(2000);
        OvMP3PositionControl *slider = view->positionSlider();
        // The slider counts in whole seconds: a song of 6000 ms gives a maximum of 6, and 2000 ms
        // of clock time give the value 2.
        QCOMPARE(slider->maximum(), 6);
        QCOMPARE(slider->value(), 2);
        QCOMPARE(view->findChild<QLabel *>("position")->text(), QStringLiteral("0:02"));
        QCOMPARE(view->findChild<QLabel *>("duration")->text(), QStringLiteral("0:06"));
        // This is the last song of the list, so there is nothing for next to go to.
        QVERIFY(!view->findChild<QToolButton *>("next")->isEnabled());
        // The rightmost pixel stands for the end of the song, so the click seeks to 6 s and the
        // new channel starts at 6000 ms.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, slider->height() / 2));
        QCOMPARE(sound()->lastChannel()->startMs, 6000);
        view->playPause();
        QVERIFY(view->audioPlayer()->isPaused());
        // While paused, the button is named after what a click would do.
        QCOMPARE(view->findChild<QToolButton *>("playPause")->accessibleName(), QStringLiteral("Play"));
    }
};

// Widgets need a QApplication, so this program uses the full main macro and not the one without a
// GUI.
QTEST_MAIN(TestMusicView)
#include "tst_MusicView.moc"
