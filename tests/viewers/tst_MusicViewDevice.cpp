// The music screen with real playback (GStreamer under Qt Multimedia) of songs from the fake
// device: a folder's songs played through, the background advance and the way back through
// the now-playing cover, the logs, and how the screen looks.

#include "ui/lists/OvList.h"
#include "ui/media/OvMP3PositionControl.h"
#include "ui/pictures/OvImage.h"
#include "viewers/MP3AudioPlayer.h"

#include "viewers/MusicScreenFixture.h"
#include "viewers/SongLibrary.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QToolButton>

namespace {

const QString MUSIC = FakeLibrary::FILES_ROOT + QStringLiteral("my-library/music");
const QString TRIO = FakeLibrary::FILES_ROOT + QStringLiteral("music/trio");

// A media source "Music" with the folder "Trio" of three short songs, listed in the order
// they were added.
FakeLibrary trioLibrary()
{
    FakeLibrary lib;
    const QString trio =
        SongLibrary::addFolder(lib, SongLibrary::addSource(lib, QStringLiteral("Music")), QStringLiteral("Trio"));
    for (const char *name : {"Song 1", "Song 2", "Song 3"})
        SongLibrary::addSong(lib, trio, QString::fromLatin1(name), 2.5, 0, QStringLiteral("The Test Signals"));
    return lib;
}

// Pixels brighter than the dark ground in a band of rows: titles, texts and icons.
int brightPixels(const QImage &shot, const QRect &band)
{
    int bright = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x)
            bright += qGray(shot.pixel(x, y)) > 180 ? 1 : 0;
    }
    return bright;
}

// Pixels of the playing mark's blue in a rectangle.
int markPixels(const QImage &shot, const QRect &rect)
{
    int blue = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            blue += qBlue(p) > qRed(p) + 80 ? 1 : 0;
        }
    }
    return blue;
}

} // namespace

class TestMusicViewDevice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MusicScreenFixture> f;

    QString trioSong(int i) { return f->library().find(TRIO)->children.value(i); }
    QStringList trioSources(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths << trioSong(i) + QStringLiteral("/src");
        return paths;
    }
    static QString playingHref(const std::shared_ptr<IMediaPlayer> &player)
    {
        return player && player->mediaSource() ? player->mediaSource()->href() : QString();
    }

private Q_SLOTS:
    void cleanup() { f.reset(); }

    // Opened on the first song, the screen plays the folder through, one download each, and
    // stops after the last.
    void songsOpenedFromAFolderPlayThroughAndAdvance()
    {
        f = std::make_unique<MusicScreenFixture>();
        QVERIFY(f->start(trioLibrary()));
        f->http().clearLog();
        MusicView *view = f->openSong(TRIO, QStringLiteral("Song 1.mp3"));
        QVERIFY(view);
        QSignalSpy complete(view->audioPlayer().get(), &IMediaPlayer::playbackComplete);
        QTRY_COMPARE_WITH_TIMEOUT(view->currentSongIndex(), 0, 5000); // once the list is in
        QList<int> indexes;
        connect(view, &MusicView::coverTransitionEnded, this, [&] { indexes << view->currentSongIndex(); });
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 3, 30000);
        QTest::qWait(1500); // nothing starts again after the last song
        QCOMPARE(complete.count(), 3);
        QCOMPARE(indexes, (QList<int>{1, 2}));
        QVERIFY(!view->audioPlayer()->isPlaying());
        QCOMPARE(playingHref(view->audioPlayer()), trioSong(2));
        QCOMPARE(view->getForegroundCoverImage()->asset()->href(), trioSong(2));
        QCOMPARE(f->srcRequests(), trioSources(3));
    }

    // Left while the first song plays, the list goes on in the background without wrapping;
    // the now-playing cover of the other screens shows the song's own picture and brings the
    // screen back with the same player, which downloads nothing again.
    void theBackgroundGoesOnAndTheNowPlayingCoverBringsThePlayerBack()
    {
        f = std::make_unique<MusicScreenFixture>();
        QVERIFY(f->start(trioLibrary()));
        f->app->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->app.get()));
        f->http().clearLog();
        MusicView *view = f->openSong(TRIO, QStringLiteral("Song 1.mp3"));
        QVERIFY(view);
        const std::weak_ptr<IMediaPlayer> player = view->audioPlayer();
        QTRY_VERIFY_WITH_TIMEOUT(view->songs() && view->songs()->at(2), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(player.lock()->currentPosition() >= 1, 10000);
        f->nav()->popView();

        OvView *home = f->nav()->activeView();
        QVERIFY(home->isNowPlayingShown());
        QTRY_COMPARE_WITH_TIMEOUT(home->nowPlayingCover()->skinState(), OvImage::READY, 5000);
        QVERIFY(home->nowPlayingCover()->source().urlText().contains(trioSong(0) + "/webview?lastModified="));
        QVERIFY(!home->nowPlayingCover()->imageDisplay()->shownImage().isNull());
        QTRY_COMPARE_WITH_TIMEOUT(playingHref(player.lock()), trioSong(1), 10000);
        QTRY_VERIFY(home->nowPlayingCover()->source().urlText().contains(trioSong(1) + "/webview?lastModified="));
        QTRY_COMPARE_WITH_TIMEOUT(home->nowPlayingCover()->skinState(), OvImage::READY, 5000);

        view = f->tapNowPlaying();
        QVERIFY(view);
        QCOMPARE(view->audioPlayer(), player.lock());
        QVERIFY(player.lock()->isPlaying());
        QCOMPARE(view->getForegroundCoverImage()->asset()->href(), trioSong(1));
        QTRY_COMPARE_WITH_TIMEOUT(view->currentSongIndex(), 1, 5000);
        QCOMPARE(f->srcRequests(), trioSources(2));

        f->nav()->popView();
        QSignalSpy complete(player.lock().get(), &IMediaPlayer::playbackComplete);
        QTRY_COMPARE_WITH_TIMEOUT(playingHref(player.lock()), trioSong(2), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 2, 15000);
        QTest::qWait(1500);
        QVERIFY(!player.lock()->isPlaying());
        QCOMPARE(f->srcRequests(), trioSources(3));
        QCOMPARE(ModuleShell::getInstance()->playingAudioCollection()->audioPlayer(), player.lock());
    }

    // Stream and cover addresses carry the session id; no log line does, the media threads'
    // included.
    void theSessionIdReachesNoLog()
    {
        static QMutex lock;
        static QStringList messages;
        messages.clear();
        f = std::make_unique<MusicScreenFixture>();
        QVERIFY(f->start(trioLibrary()));
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
                const QMutexLocker locked(&lock);
                messages << m;
            });
        {
            MusicView *view = f->openSong(TRIO, QStringLiteral("Song 2.mp3"));
            QVERIFY(view);
            QTRY_VERIFY_WITH_TIMEOUT(view->songs() && view->songs()->at(2), 5000);
            view->onPrevClick();
            QTRY_VERIFY_WITH_TIMEOUT(view->audioPlayer()->currentPosition() >= 1, 10000);
            f->nav()->popView();
            QVERIFY(f->tapNowPlaying());
            f->nav()->popView();
        }
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        const QMutexLocker locked(&lock);
        const QString session = f->server->device().lastSessionId();
        QVERIFY(!session.isEmpty());
        QVERIFY(!messages.isEmpty());
        for (const QString &m : std::as_const(messages))
            QVERIFY2(!m.contains(session), qPrintable(m));
    }

    // The cover view and the playlist view at phone size, saved for a look and checked where
    // the layout fixes the pixels: the cover in the middle, the titles, the controls, the rows.
    void screenshotsOfTheCoverAndThePlaylist()
    {
        f = std::make_unique<MusicScreenFixture>();
        QVERIFY(f->start());
        f->app->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->app.get()));
        MusicView *view = f->openSong(MUSIC, QStringLiteral("Morning Tone.mp3"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->songs() && view->songs()->at(2), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(view->getForegroundCoverImage()->skinState(), OvImage::READY, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(view->getBackgroundCoverImage()->skinState(), OvImage::READY, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(view->findChild<OvImage *>("songBtn")->skinState(), OvImage::READY, 5000);
        view->playPause(); // still frames, and the play picture
        // The download is in: the bar fills the track at the slider's next refresh.
        const QWidget *downloaded = view->positionSlider()->findChild<QWidget *>(QStringLiteral("progressFill"));
        QTRY_VERIFY_WITH_TIMEOUT(downloaded->isVisible() && downloaded->width() > view->positionSlider()->width() / 2,
                                 5000);

        const QDir dir(QCoreApplication::applicationDirPath());
        const QImage cover = f->app->grab().toImage();
        QCOMPARE(cover.size(), QSize(480, 800));
        QVERIFY(cover.save(dir.filePath(QStringLiteral("music-cover-480x800.png"))));
        const QRect area(view->albumCover()->mapTo(f->app.get(), QPoint()), view->albumCover()->size());
        // The device's 640 x 480 picture across the width, the dark ground above and below it.
        const QRgb centre = cover.pixel(area.center());
        QVERIFY(qRed(centre) + qGreen(centre) + qBlue(centre) > 60);
        QVERIFY(qGray(cover.pixel(area.center().x(), area.top() + 2)) < 40);
        QVERIFY(brightPixels(cover, QRect(0, 0, 480, 56)) > 100); // titles
        const QWidget *controls = view->findChild<QWidget *>("mediaPlayerControls");
        QVERIFY(brightPixels(cover, QRect(controls->mapTo(f->app.get(), QPoint()), controls->size())) > 300);
        // The download bar right of the thumb, in its own colour rather than the groove's.
        const QRgb bar =
            cover.pixel(downloaded->mapTo(f->app.get(), QPoint(downloaded->width() * 3 / 4, downloaded->height() / 2)));
        QVERIFY2(qBlue(bar) > qRed(bar) + 60, qPrintable(QColor(bar).name()));

        QTest::mouseClick(view->findChild<QToolButton *>("listBtn"), Qt::LeftButton);
        QCOMPARE(view->playlistAlpha(), 1.0);
        view->playlist()->layoutNow();
        const QImage list = f->app->grab().toImage();
        QVERIFY(list.save(dir.filePath(QStringLiteral("music-playlist-480x800.png"))));
        // Three rows of light text on the dark ground, the playing mark on the second.
        for (int row = 0; row < 3; ++row) {
            const QRect rect =
                view->playlist()->itemRect(row).translated(view->playlist()->viewport()->mapTo(f->app.get(), QPoint()));
            QVERIFY2(brightPixels(list, rect) > 150, qPrintable(QString::number(row)));
            QCOMPARE(qGray(list.pixel(rect.right() - 4, rect.center().y())) < 60, true);
            QCOMPARE(markPixels(list, rect) > 50, row == 1);
        }
        QVERIFY(view->findChild<OvImage *>("songBtn")->isVisible());
    }
};

QTEST_MAIN(TestMusicViewDevice)
#include "tst_MusicViewDevice.moc"
