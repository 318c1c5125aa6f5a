/*
 * Plays songs through the real engine against a fake server and checks what the player reports,
 * what was requested and how many bytes were sent. Each test builds its nodes straight from the
 * device's library, scripts the replies it needs, starts a player and waits on its signals and
 * position. Tests of a whole list also hand the player to a collection and the collection to the
 * shell, which then move on from song to song without further calls. Real playback takes real
 * time, so most checks are timed waits with tolerances. A new signed-in device is set up for each
 * test and torn down only when no request is active.
 */
#include "model/AssetCache.h"
#include "model/AudioVO.h"
#include "model/MediaCollectionVO.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "shell/ModuleShell.h"
#include "viewers/MP3AudioPlayer.h"

#include "fakes/FakeLibrary.h"
#include "fakes/FakeSongEncoder.h"
#include "support/FakeServerFixture.h"
#include "support/ManualClock.h"
#include "viewers/SongLibrary.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QtTest>

#include <memory>

// The engine with real playback (GStreamer under Qt Multimedia) of songs from the fake device
// on loopback.
class TestMP3AudioPlayerPlayback : public QObject
{
    Q_OBJECT

private:
    // folderNode() and songNode() look these hrefs up and dereference the result, so they have to
    // change together with the names given in library().
    static inline const QString TRIO = FakeLibrary::FILES_ROOT + QStringLiteral("music/trio");
    static inline const QString LONG_SONG = FakeLibrary::FILES_ROOT + QStringLiteral("music/long/long-mp3");
    // Songs end a second before their full length, so one of 2.5 s plays for about 1.5 s: long
    // enough for the position to pass the 1 s that the first test asks for.
    static constexpr double TRIO_SECONDS = 2.5;
    // Leaves room for headers on top of the file sizes.
    static constexpr qint64 HEAD_BYTES = 512;

    // Set by init() and released by cleanup(), so server() and the node helpers work only between
    // the two.
    std::unique_ptr<FakeServerFixture> m_f;

    FakeHttpServer &server() { return m_f->device().server(); }

    static FakeLibrary library()
    {
        FakeLibrary lib;
        const QString music = SongLibrary::addSource(lib, QStringLiteral("Music"));
        const QString trio = SongLibrary::addFolder(lib, music, QStringLiteral("Trio"));
        for (const char *name : {"one", "two", "three"})
            SongLibrary::addSong(lib, trio, QString::fromLatin1(name), TRIO_SECONDS);
        SongLibrary::addSong(lib, SongLibrary::addFolder(lib, music, QStringLiteral("Long")),
                                                         QStringLiteral("long"), 12);
        return lib;
    }

    // The client's folder node with its songs, as a listing makes it.
    AssetVO::Ptr folderNode(const QString &href)
    {
        // Read from the library in memory and not over HTTP, so building nodes adds nothing to the
        // request log or the byte count.
        FakeLibrary &lib = m_f->device().library();
        return ToolBox::buildAssetVO(lib.page(*lib.find(href), 0, {}, -1, false, QStringLiteral("all"), QStringLiteral("name")));
    }
    std::shared_ptr<AudioVO> songNode(const QString &href)
    {
        FakeLibrary &lib = m_f->device().library();
        // The cast gives null when the href names something other than a song.
        return std::dynamic_pointer_cast<AudioVO>(ToolBox::buildAssetVO(lib.element(*lib.find(href))));
    }
    // Measures the library's own content; a body scripted through a FakeFault is not counted here.
    qint64 fileSize(const QString &href) { return m_f->device().library().content(href).size(); }
    QStringList srcRequests()
    {
        QStringList paths;
        for (const FakeHttpRequest &r : server().requestsTo(QStringLiteral(".*/src")))
            paths << QString::fromLatin1(r.path);
        return paths;
    }

private Q_SLOTS:
    // Runs before each data row too, so scripted faults and logs do not carry over from one row to
    // the next.
    void init()
    {
        QString error;
        m_f = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(m_f, qPrintable(error));
        m_f->device().setLibrary(library());
    }

    void cleanup()
    {
        // The server must outlive its requests: destroying it while a download still runs would
        // carry that download into the next test.
        QTRY_COMPARE_WITH_TIMEOUT(HttpService::instance().activeCount(), 0, 10000);
        m_f.reset();
        AssetCache::instance().dispose();
        FakeServerFixture::resetClientState();
    }

    void threeSongsAdvanceInTheBackgroundWithoutWrapping_data()
    {
        QTest::addColumn<bool>("secondFails");
        QTest::newRow("every song plays") << false;
        QTest::newRow("the second song's download fails") << true;
    }

    // The list must play to its end exactly once, with one download per song, whether or not the
    // second one fails. A failed song counts as complete as well, so three completions are
    // expected in both rows.
    void threeSongsAdvanceInTheBackgroundWithoutWrapping()
    {
        QFETCH(bool, secondFails);
        const AssetVO::Ptr trio = folderNode(TRIO);
        QCOMPARE(trio->getchildren()->length(), 3);
        QList<std::shared_ptr<AudioVO>> songs;
        qint64 sizes = 0;
        for (int i = 0; i < 3; ++i) {
            songs << std::dynamic_pointer_cast<AudioVO>(trio->getChildAt(i));
            sizes += fileSize(songs.last()->href());
        }
        if (secondFails) {
            FakeFault fault;
            fault.status = 500;
            // The path is matched as a regular expression, so the href is escaped to hit this one
            // song.
            server().script("GET", QRegularExpression::escape(songs[1]->href() + "/src"), fault);
        }
        // Drops the sign-in traffic, so that the total of three requests below covers this
        // playback alone.
        server().clearLog();
        const qint64 sentBefore = server().bytesSent();

        auto player = std::make_shared<MP3AudioPlayer>();
        QSignalSpy complete(player.get(), &MP3AudioPlayer::playbackComplete);
        QSignalSpy errors(player.get(), &MP3AudioPlayer::mediaPlayerError);
        double furthest = 0;
        QTimer watch;
        // The position is back at 0 once a song is over, so the highest value has to be sampled
        // along the way. The timer is declared after the variables its lambda refers to and is
        // therefore destroyed before them.
        connect(&watch, &QTimer::timeout, this, [&] { furthest = qMax(furthest, player->currentPosition()); });
        watch.start(50);
        player->setMediaSource(songs[0]);
        player->playback();
        auto collection = std::make_shared<MediaCollectionVO>(trio);
        collection->setAudioPlayer(player);
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);

        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 3, 30000);
        QTest::qWait(1500); // nothing starts again after the last song
        QCOMPARE(complete.count(), 3);
        // The failed download raises one error and is not tried again, which the list of requested
        // paths confirms.
        QCOMPARE(errors.count(), secondFails ? 1 : 0);
        QVERIFY(!player->isPlaying());
        QCOMPARE(player->mediaSource(), std::static_pointer_cast<MultimediaAssetVO>(songs[2]));
        QCOMPARE(player->currentPosition(), 0.0);
        // Completions alone do not prove that sound was played, since a failed song completes too;
        // a position past 1 s does.
        QVERIFY(furthest >= 1);
        const QStringList expected{songs[0]->href() + "/src", songs[1]->href() + "/src", songs[2]->href() + "/src"};
        QCOMPARE(srcRequests(), expected);
        // Three requests of any kind: besides the songs themselves, the player and the collection
        // fetch nothing.
        QCOMPARE(server().requests().size(), 3);
        // The sum of the sizes plus 3 * 512 = 1536 bytes for headers is the ceiling, which leaves
        // no room for fetching a larger file twice.
        QVERIFY(server().bytesSent() - sentBefore <= sizes + 3 * HEAD_BYTES);
    }

    // MP3s of the kinds people keep, encoded by LAME: each plays to its end and the list
    // moves on; each knows its length within a second, and a seek to its middle plays on
    // from there to the end.
    void songsOfEveryKindPlayThroughWithTheirLengthAndSeeks()
    {
        constexpr double SECONDS = 6;
        FakeSongEncoder::Options cd;
        cd.sampleRate = 44100;
        cd.channels = 2;
        cd.bitrateKbps = 128;
        FakeSongEncoder::Options vbr = cd;
        vbr.vbr = true;
        QString error;
        // The label names the kind in failure messages and also becomes part of the song's name.
        QList<std::pair<QString, QByteArray>> kinds;
        kinds.append({QStringLiteral("constant bit rate"), FakeSongEncoder::mp3(1, SECONDS, cd, &error)});
        kinds.append({QStringLiteral("variable bit rate"), FakeSongEncoder::mp3(2, SECONDS, vbr, &error)});
        kinds.append({QStringLiteral("MPEG-2, 22.05 kHz mono"), FakeSongEncoder::mp3(3, SECONDS, &error)});
        // Puts 512,000 bytes of tag in front of the first audio frame, which the player has to get
        // past before any sound.
        const QByteArray cover = FakeSongEncoder::id3v24Tag(QStringLiteral("Cover"), 500 * 1024);
        kinds.append({QStringLiteral("ID3v2.4 with a cover"), cover + FakeSongEncoder::mp3(4, SECONDS, cd, &error)});
        // An ID3v1 tag is a trailer, so it is appended where the ID3v2 tag above is prepended.
        const QByteArray v1 = FakeSongEncoder::id3v1Tag(QStringLiteral("Old"));
        kinds.append({QStringLiteral("ID3v1 at the end"), FakeSongEncoder::mp3(5, SECONDS, cd, &error) + v1});
        for (const auto &[name, bytes] : kinds)
            QVERIFY2(!bytes.isEmpty(), qPrintable(name + u": " + error));
        // Checks the samples themselves: without the Xing header or the version 4 tag, these rows
        // would not test the kinds they are named after.
        QVERIFY(kinds[1].second.mid(0, 200).contains("Xing"));
        QVERIFY(kinds[3].second.size() > 500 * 1024 && kinds[3].second.startsWith("ID3\x04"));

        FakeLibrary lib = library();
        const QString kindsHref =
            SongLibrary::addFolder(lib, lib.mediaSourceRoots().first()->href, QStringLiteral("Kinds"));
        for (int i = 0; i < kinds.size(); ++i) {
            // The leading number keeps the listing by name in the order of `kinds`, so child i of
            // the folder is kind i in the loop below.
            const QString name = QStringLiteral("%1 %2").arg(i).arg(kinds[i].first);
            const QString href = SongLibrary::addSong(lib, kindsHref, name, SECONDS);
            FakeFault file;
            // The library entry supplies the name and length, while the scripted body replaces the
            // bytes that are served.
            file.body = kinds[i].second;
            file.contentType = QByteArrayLiteral("audio/mpeg");
            server().script("GET", QRegularExpression::escape(href + "/src"), file);
        }
        // Must come before folderNode(), which looks the new folder up in the device's library.
        m_f->device().setLibrary(lib);
        const AssetVO::Ptr node = folderNode(kindsHref);
        QCOMPARE(node->getchildren()->length(), kinds.size());

        auto player = std::make_shared<MP3AudioPlayer>();
        QSignalSpy loaded(player.get(), &MP3AudioPlayer::mediaLoaded);
        QSignalSpy complete(player.get(), &MP3AudioPlayer::playbackComplete);
        QSignalSpy errors(player.get(), &MP3AudioPlayer::mediaPlayerError);
        player->setMediaSource(std::dynamic_pointer_cast<AudioVO>(node->getChildAt(0)));
        player->playback();
        auto collection = std::make_shared<MediaCollectionVO>(node);
        collection->setAudioPlayer(player);
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);
        for (int i = 0; i < kinds.size(); ++i) {
            const QString name = kinds[i].first;
            // Nothing here starts the next song. The loop only follows the player, which the shell
            // moves on after each completion.
            QTRY_COMPARE_WITH_TIMEOUT(player->mediaSource()->href(), node->getChildAt(i)->href(), 10000);
            // The length is checked only once the whole file is in.
            QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), i + 1, 10000);
            QVERIFY2(qAbs(player->duration() - SECONDS) <= 1, qPrintable(name));
            QTRY_VERIFY_WITH_TIMEOUT(player->currentPosition() >= 1, 10000);
            player->setCurrentPosition(SECONDS / 2);
            QElapsedTimer since;
            since.start();
            QTest::qWait(1000);
            // Uses the measured time, since qWait() may overshoot. A seek to 3 s and a wait of 1.0
            // s should give 4.0, and 3.0 to 5.0 is accepted.
            const double expected = SECONDS / 2 + double(since.elapsed()) / 1000;
            QVERIFY2(qAbs(player->currentPosition() - expected) <= 1, qPrintable(name));
            // From the middle to the end rule, a second before the end, no sooner nor later.
            QTRY_COMPARE_WITH_TIMEOUT(complete.count(), i + 1, 10000);
            const double remaining = double(since.elapsed()) / 1000;
            // From 3 s to the end at about 5 s takes some 2 s; the accepted range is 0.5 to 4 s.
            QVERIFY2(remaining > SECONDS / 2 - 2.5 && remaining < SECONDS / 2 + 1, qPrintable(name));
        }
        QCOMPARE(errors.count(), 0);
        // One request for each song, so the seeks were served from the data already downloaded.
        QCOMPARE(srcRequests().size(), kinds.size());
    }

    void playbackStartsBeforeTheDownloadEnds()
    {
        const auto song = songNode(LONG_SONG);
        const qint64 size = fileSize(LONG_SONG);
        FakeFault slow;
        // At this rate the 12 s song needs about 6 s to arrive, so sound has to start well before
        // the end of the file, and the song is still playing when the download completes.
        slow.bytesPerSecond = 16000; // 2 s of sound each second
        server().script("GET", QStringLiteral(".*/src"), slow);
        MP3AudioPlayer player;
        QSignalSpy loaded(&player, &MP3AudioPlayer::mediaLoaded);
        player.setMediaSource(song);
        player.playback();
        QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 1, 15000);
        QVERIFY(loaded.isEmpty());
        QVERIFY(player.bytesLoaded() < player.bytesTotal());
        QCOMPARE(player.bytesTotal(), size);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 15000);
        QCOMPARE(player.bytesLoaded(), size);
        QCOMPARE(player.duration(), 12.0);
        QVERIFY(player.isPlaying());
        QCOMPARE(srcRequests().size(), 1);
    }

    void seekingAndResumingReadTheSameDownload()
    {
        const auto song = songNode(LONG_SONG);
        MP3AudioPlayer player;
        QSignalSpy loaded(&player, &MP3AudioPlayer::mediaLoaded);
        player.setMediaSource(song);
        player.playback();
        QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 1, 10000);
        // The download is not slowed, so it is complete before the first second has been played,
        // and the seek below lands in data already held.
        QCOMPARE(loaded.count(), 1);
        player.setCurrentPosition(7);
        QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 8, 5000);
        player.pause();
        const double pausedAt = player.currentPosition();
        // Below 10 there is still room to play another second after resuming, before the song ends
        // at about 11 s.
        QVERIFY(pausedAt >= 8 && pausedAt < 10);
        QTest::qWait(500);
        player.playback();
        QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= pausedAt + 1, 5000);
        QCOMPARE(srcRequests().size(), 1);
    }

    void aSongWhoseDownloadFailsEndsAfterWhatArrived_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("cut off halfway") << 0;
        QTest::newRow("an error reply") << 1;
    }

    // Half a file and no file at all must look alike from outside: one error, one completion, a
    // stopped player and a length of 0.
    void aSongWhoseDownloadFailsEndsAfterWhatArrived()
    {
        QFETCH(int, kind);
        const AssetVO::Ptr trio = folderNode(TRIO);
        const auto song = std::dynamic_pointer_cast<AudioVO>(trio->getChildAt(0));
        FakeFault fault;
        if (kind == 0)
            fault.truncateAfter = fileSize(song->href()) / 2;
        else
            fault.status = 500;
        server().script("GET", QRegularExpression::escape(song->href() + "/src"), fault);
        MP3AudioPlayer player;
        QSignalSpy complete(&player, &MP3AudioPlayer::playbackComplete);
        QSignalSpy errors(&player, &MP3AudioPlayer::mediaPlayerError);
        player.setMediaSource(song);
        player.playback();
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 10000);
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.duration(), 0.0);
    }

    void aStalledDownloadIsGivenUpAndItsSongEnds()
    {
        const AssetVO::Ptr trio = folderNode(TRIO);
        const auto song = std::dynamic_pointer_cast<AudioVO>(trio->getChildAt(0));
        FakeFault stall;
        // The server goes quiet halfway but keeps the connection open, so no network error arrives
        // and only the player's own timeout can end the wait.
        stall.stallAfter = fileSize(song->href()) / 2;
        server().script("GET", QStringLiteral(".*/src"), stall);
        // The engine's timers follow a manual clock here; the sound plays in real time.
        ManualClock clock(QDateTime::currentMSecsSinceEpoch());
        // Created after the clock, so that its timers run on it, and destroyed before it.
        MP3AudioPlayer player;
        QSignalSpy complete(&player, &MP3AudioPlayer::playbackComplete);
        QSignalSpy errors(&player, &MP3AudioPlayer::mediaPlayerError);
        player.setMediaSource(song);
        player.playback();
        // Loading ticks until the counts show all that will ever come.
        for (int i = 0; i < 200 && player.bytesLoaded() < stall.stallAfter; ++i) {
            // The real wait lets network data in; the manual step then fires the tick that updates
            // the byte counts. Neither is enough alone.
            QTest::qWait(20);
            clock.advance(MP3AudioPlayer::POSITION_TIMER_INTERVAL);
        }
        QCOMPARE(player.bytesLoaded(), stall.stallAfter);
        QCOMPARE(HttpService::instance().activeCount(), 1);
        // With n ticks to the timeout, n - 2 must pass without an error and n + 1 must have raised
        // it. The margin allows for where within a tick the count began.
        const int ticks = MP3AudioPlayer::STALL_TIMEOUT / MP3AudioPlayer::POSITION_TIMER_INTERVAL;
        clock.advance(qint64(ticks - 2) * MP3AudioPlayer::POSITION_TIMER_INTERVAL);
        QCOMPARE(errors.count(), 0);
        clock.advance(3 * MP3AudioPlayer::POSITION_TIMER_INTERVAL);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(HttpService::instance().activeCount(), 0); // given up
        // Giving up the download does not cut the sound: the half that arrived is played out in
        // real time before the song completes.
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 10000);
        QVERIFY(!player.isPlaying());
    }

    void aPlayerGivenUpMidDownloadAbortsIt()
    {
        FakeFault slow;
        // A quarter of the rate used above, so the song would take about 24 s to arrive and is
        // surely still loading when the player is dropped.
        slow.bytesPerSecond = 4000;
        server().script("GET", QStringLiteral(".*/src"), slow);
        auto player = std::make_shared<MP3AudioPlayer>();
        player->setMediaSource(songNode(LONG_SONG));
        player->playback();
        QTRY_VERIFY_WITH_TIMEOUT(player->bytesLoaded() > 0, 10000);
        QCOMPARE(HttpService::instance().activeCount(), 1);
        player->stop();
        player->exit();
        // This is the only owner, since no collection or shell was given the player, so it is
        // destroyed here. The next check does not wait: the request must be gone at once.
        player.reset();
        QCOMPARE(HttpService::instance().activeCount(), 0);
        QTest::qWait(300); // nothing of the freed player runs
    }

    void theSessionIdReachesNoLog()
    {
        // Media threads log too.
        static QMutex lock;
        // A message handler is a plain function pointer, so its lambda cannot capture and the list
        // has to be static. It is cleared because statics outlive a run.
        static QStringList messages;
        messages.clear();
        // Turns on debug output of every category, so that messages normally filtered out are
        // searched as well.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            const QMutexLocker locked(&lock);
            messages << m;
        });
        {
            // The inner block destroys the player while the handler is still installed, so
            // messages from its teardown are collected too.
            const AssetVO::Ptr trio = folderNode(TRIO);
            MP3AudioPlayer player;
            QSignalSpy complete(&player, &MP3AudioPlayer::playbackComplete);
            player.setMediaSource(std::dynamic_pointer_cast<AudioVO>(trio->getChildAt(0)));
            player.playback();
            QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 10000);
            // The second song fails on purpose, to bring the messages of the error path into the
            // log.
            FakeFault missing;
            missing.status = 404;
            server().script("GET", QStringLiteral(".*/src"), missing);
            player.setMediaSource(std::dynamic_pointer_cast<AudioVO>(trio->getChildAt(1)));
            player.playback();
            QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 2, 10000);
        }
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        // A media thread may still be inside the handler while it is being replaced, so reading
        // takes the lock as well.
        const QMutexLocker locked(&lock);
        const QString session = m_f->device().lastSessionId();
        QVERIFY(!session.isEmpty());
        // With no messages collected, the loop below would pass without having checked anything.
        QVERIFY(!messages.isEmpty());
        for (const QString &m : messages)
            QVERIFY2(!m.contains(session), qPrintable(m));
    }
};

// Runs on a QCoreApplication, without a GUI, so no widgets can be created in these tests.
QTEST_GUILESS_MAIN(TestMP3AudioPlayerPlayback)
#include "tst_MP3AudioPlayerPlayback.moc"
