/*
 * Plays the part of the player's holder, its sound backend and the shell at once: a test calls
 * MP3AudioPlayer, makes the fake sound or channel complete, fail or end, and moves the clock on by
 * hand. The player notices byte counts, a stall, the end of a song and a renewed session on its
 * timer, so most checks follow a number of ticks. Setting a song creates a sound in the backend,
 * and playing it creates a channel on that sound; counting both shows whether something was
 * downloaded or started again.
 */
#include "common/Constants.h"
#include "model/AudioVO.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/XmlElement.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "shell/ModuleShell.h"
#include "viewers/MP3AudioPlayer.h"

#include "shell/ShellTestDoubles.h"
#include "support/ManualClock.h"
#include "viewers/FakeSoundBackend.h"

#include <QtTest>

#include <cmath>

// The engine's rules against a scripted backend, in the time of a manual clock.
class TestMP3AudioPlayer : public QObject
{
    Q_OBJECT

private:
    // Keeps the sounds it has handed out, so the size of its list is the number of downloads
    // begun.
    std::shared_ptr<FakeSoundBackend> m_backend;
    std::unique_ptr<MP3AudioPlayer> m_player;
    // Not passed to the player, so it has to exist before the player is made, and it is released
    // after it.
    std::unique_ptr<ManualClock> m_clock;
    // Catches the two error notifications on the facade, which shows what the player passes on to
    // the shell and what it keeps to itself.
    std::shared_ptr<RecordingMediator> m_reports;

    // Gives the shell a new session whose id is the last part of its href. Called again in the
    // middle of a test, it stands for a sign-in that renewed the session: after "SESSION43" the
    // next download's address ends in VARODADIID=SESSION43.
    static void setSession(const QString &id)
    {
        XmlElement::Ptr session = XmlElement::create(u"session");
        session->setAttribute(u"href", QString(QStringLiteral("/api/2.0/rest/sessions/") + id));
        ModuleShell::getInstance()->setMarvossSession(std::make_shared<MarvossSessionVO>(session));
    }

    // Makes a new object on each call, so two songs with the same slug are compared by href and
    // not by pointer.
    static std::shared_ptr<AudioVO> song(const QString &slug)
    {
        XmlElement::Ptr e = XmlElement::create(u"file");
        e->setAttribute(u"href", QString(QStringLiteral("/api/2.0/rest/files/music/") + slug));
        e->setAttribute(u"type", QStringLiteral("audio"));
        e->setAttribute(u"mimeType", QStringLiteral("audio/mpeg"));
        return AudioVO::create(e);
    }
    // The newest sound, which changes when a song is set or fetched again. A test that needs the
    // earlier one takes a pointer to it first.
    FakeSound *sound() const { return m_backend->lastSound(); }
    // The newest channel of the newest sound, so it is null after a new download until something
    // plays. The record outlives the channel it describes: its own channel pointer turns null when
    // the player drops the channel, while stopped and startMs can still be read.
    std::shared_ptr<FakeChannelRecord> channel() const { return sound() ? sound()->lastChannel() : nullptr; }
    // One interval is 400 ms, so 75 ticks make 30 s. The product is taken in 64 bits.
    void ticks(int n) { m_clock->advance(qint64(n) * MP3AudioPlayer::POSITION_TIMER_INTERVAL); }

    // A song of `lengthMs` whose download has completed, playing from `start` seconds.
    std::shared_ptr<AudioVO> playing(qint64 lengthMs, double start = 0)
    {
        // The order matters: setting the song creates the sound that the next line completes, and
        // with the download in before playback the duration is known from the first tick.
        auto s = song(QStringLiteral("a"));
        m_player->setMediaSource(s);
        sound()->completeDownload(lengthMs);
        m_player->playback(start);
        return s;
    }

private Q_SLOTS:
    void init()
    {
        // The clock goes first because the player made at the end of this method runs its timer on
        // it.
        m_clock = std::make_unique<ManualClock>(1000000);
        QVariantMap parameters;
        parameters.insert(Marvoss::MARVOSS_URI, QStringLiteral("http://device.test"));
        parameters.insert(Marvoss::SESSION_ID, QStringLiteral("SESSION42"));
        ModuleShell::getInstance()->setInitParametersFromMap(parameters);
        setSession(QStringLiteral("SESSION42"));
        // A signed-in user is needed for a refused session to be reported to the shell; one test
        // takes the user away to see the other case.
        ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\"/>")));
        Facade *facade = Facade::getInstance(QStringLiteral("orvelle"));
        m_reports = std::make_shared<RecordingMediator>(
            QStringLiteral("reports"), QStringList{Constants::FATAL_SYSTEM_ERROR, Constants::SYSTEM_ERROR});
        facade->registerMediator(m_reports);
        facade->registerProxy(ModuleShell::getInstance());
        m_backend = std::make_shared<FakeSoundBackend>();
        m_player = std::make_unique<MP3AudioPlayer>(m_backend);
    }

    void cleanup()
    {
        // The player goes first, while the backend, shell and facade it works with are still
        // there; the clock goes last.
        m_player.reset();
        m_backend.reset();
        ModuleShell::resetInstance();
        // The facade is looked up by name, so this must be the name used in init(); otherwise the
        // next test would find this one's mediator and proxy still registered.
        Facade::removeCore(QStringLiteral("orvelle"));
        m_reports.reset();
        m_clock.reset();
    }

    // The first two rows close in on the limit for a 200 s song: the tick at 198.4 s must not end
    // it and a tick at 198.5 s must. Starting at 0.1 s shifts the ticks to reach that value.
    // Lengths are rounded to whole seconds first, so 199.5 s ends as 200 s does, and 0.6 s counts
    // as 1 s and ends at the 0.8 s tick, not at 0.4 s.
    void theEndRuleFiresAtTheFirstTickAtOrPastTheDurationLessHalfASecond_data()
    {
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<double>("start");
        QTest::addColumn<qint64>("firedAtMs");
        QTest::newRow("200 s, ticks at 198.4 and 198.8") << qint64(200000) << 0.0 << qint64(198800);
        QTest::newRow("200 s, a tick at 198.5") << qint64(200000) << 0.1 << qint64(198500);
        QTest::newRow("199.5 s rounds to 200") << qint64(199500) << 0.0 << qint64(198800);
        QTest::newRow("1 s: the first tick rounding to 1") << qint64(1000) << 0.0 << qint64(800);
        QTest::newRow("0.6 s rounds to 1") << qint64(600) << 0.0 << qint64(800);
    }

    void theEndRuleFiresAtTheFirstTickAtOrPastTheDurationLessHalfASecond()
    {
        QFETCH(qint64, lengthMs);
        QFETCH(double, start);
        QFETCH(qint64, firedAtMs);
        const auto s = playing(lengthMs, start);
        QSignalSpy complete(m_player.get(), &MP3AudioPlayer::playbackComplete);
        // The longest row needs 497 ticks; the cap of 1000 makes a song that does not end fail at
        // the next check instead of looping forever.
        for (int i = 0; i < 1000 && complete.isEmpty(); ++i)
            ticks(1);
        QCOMPARE(complete.count(), 1);
        QVERIFY(channel()->stopped);
        // Since the channel is stopped, its position stays at the tick that ended the song and can
        // be compared exactly.
        QCOMPARE(channel()->positionMs(), firedAtMs);
        QVERIFY(!m_player->isPlaying());
        QVERIFY(!s->isPlaying());
        QCOMPARE(m_player->currentPosition(), 0.0);
        ticks(10);
        QCOMPARE(complete.count(), 1);
    }

    // What the three kinds share is a duration of 0, which leaves the end rule nothing to measure
    // against: 400 ms rounds to 0, and the other two downloads do not get as far as giving a
    // length.
    void songsThatCannotEndByTheRuleEndWithTheirMedia_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("errors");
        QTest::newRow("shorter than half a second") << "short" << 0;
        QTest::newRow("download failed") << "failed" << 1;
        QTest::newRow("download stalled") << "stalled" << 1;
    }

    void songsThatCannotEndByTheRuleEndWithTheirMedia()
    {
        QFETCH(QString, kind);
        QFETCH(int, errors);
        const auto s = song(QStringLiteral("a"));
        m_player->setMediaSource(s);
        QSignalSpy complete(m_player.get(), &MP3AudioPlayer::playbackComplete);
        QSignalSpy error(m_player.get(), &MP3AudioPlayer::mediaPlayerError);
        m_player->playback();
        // Lets one tick see some bytes, so that the stall is a download that began and then
        // stopped growing.
        sound()->loaded = 300;
        ticks(1);
        if (kind == u"short")
            sound()->completeDownload(400);
        else if (kind == u"failed")
            sound()->failDownload();
        else
            ticks(MP3AudioPlayer::STALL_TIMEOUT / MP3AudioPlayer::POSITION_TIMER_INTERVAL + 1);
        QCOMPARE(error.count(), errors);
        // A stalled sound is closed by the player, as it would otherwise stay open; the other two
        // downloads are over by themselves.
        QCOMPARE(sound()->closed, kind == u"stalled");
        QCOMPARE(m_player->duration(), 0.0);
        // Eight seconds pass, far beyond the 400 ms song, and the player must not end it by
        // itself.
        ticks(20);
        QVERIFY(complete.isEmpty());
        QVERIFY(m_player->isPlaying()); // the channel still plays what it has

        // The channel's own end is what finishes such a song, and it leaves the same state as the
        // end rule does.
        channel()->channel->end();
        QCOMPARE(complete.count(), 1);
        QVERIFY(!m_player->isPlaying());
        QVERIFY(!s->isPlaying());
        QCOMPARE(m_player->currentPosition(), 0.0);
        QVERIFY(channel()->channel.isNull()); // dropped: nothing more can come from it
    }

    void aStoppedDownloadIsNotGivenUpWhileItGrows()
    {
        m_player->setMediaSource(song(QStringLiteral("a")));
        QSignalSpy error(m_player.get(), &MP3AudioPlayer::mediaPlayerError);
        // Runs for twice the stall timeout, adding a few bytes before each tick; any growth must
        // start the wait again.
        for (int i = 0; i < 2 * MP3AudioPlayer::STALL_TIMEOUT / MP3AudioPlayer::POSITION_TIMER_INTERVAL; ++i) {
            sound()->loaded += 10;
            ticks(1);
        }
        QVERIFY(error.isEmpty());
        QVERIFY(!sound()->closed);
    }

    void pausingTwiceKeepsTheFirstPosition()
    {
        playing(200000);
        ticks(75); // 30 s
        QCOMPARE(m_player->currentPosition(), 30.0);
        m_player->pause();
        QVERIFY(m_player->isPaused());
        QVERIFY(!m_player->isPlaying());
        m_clock->advance(10000);
        // Ten seconds after the first pause, the second must not take a new position, and neither
        // may stop(), which leaves the song paused at 30 s.
        m_player->pause();
        QCOMPARE(m_player->currentPosition(), 30.0);
        m_player->stop();
        QVERIFY(m_player->isPaused());
        // Without an argument, playback() resumes from the paused position, on a new channel of
        // the sound already downloaded.
        m_player->playback();
        QVERIFY(!m_player->isPaused());
        QCOMPARE(channel()->startMs, qint64(30000));
        QCOMPARE(sound()->channels.size(), 2); // the same sound: no new download
        QCOMPARE(m_backend->sounds.size(), 1);
    }

    // Values that cannot be a position, NaN, infinity and negatives, become 0. In the rows that
    // have not played, the length is still unknown, and a seek to 45 s is accepted all the same.
    void seekingWhileNotPlayingPausesThere_data()
    {
        QTest::addColumn<bool>("playedFirst");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("at"); // where it stands and starts again
        QTest::newRow("paused at 30 s, seeked to 90") << true << 90.0 << 90.0;
        QTest::newRow("never played, seeked to 45") << false << 45.0 << 45.0;
        QTest::newRow("seeked to NaN") << true << qQNaN() << 0.0;
        QTest::newRow("seeked to infinity") << true << qInf() << 0.0;
        QTest::newRow("seeked before the start") << false << -3.0 << 0.0;
    }

    void seekingWhileNotPlayingPausesThere()
    {
        QFETCH(bool, playedFirst);
        QFETCH(double, to);
        QFETCH(double, at);
        if (playedFirst) {
            playing(200000);
            ticks(75);
            m_player->pause();
        } else {
            m_player->setMediaSource(song(QStringLiteral("a")));
        }
        m_player->setCurrentPosition(to);
        QVERIFY(m_player->isPaused());
        QVERIFY(!m_player->isPlaying());
        QCOMPARE(m_player->currentPosition(), at);
        m_player->playback();
        QVERIFY(m_player->isPlaying());
        QCOMPARE(channel()->startMs, qint64(at * 1000));
    }

    void seekingWhilePlayingGoesOnFromThere()
    {
        playing(200000);
        ticks(10);
        // Taken before the seek, because channel() gives the new channel afterwards. Seeking
        // replaces the channel rather than moving it.
        const std::shared_ptr<FakeChannelRecord> first = channel();
        m_player->setCurrentPosition(120);
        QVERIFY(first->stopped);
        QVERIFY(first->channel.isNull());
        QVERIFY(m_player->isPlaying());
        QCOMPARE(channel()->startMs, qint64(120000));
        ticks(1);
        // The channel is 400 ms further on by now, yet the expected position is 120, not 120.4.
        QCOMPARE(m_player->currentPosition(), 120.0);
    }

    void settingTheSameSongAgainStartsANewDownload()
    {
        const auto s = playing(200000);
        ticks(25);
        QCOMPARE(m_player->currentPosition(), 10.0);
        QCOMPARE(m_player->duration(), 200.0);
        QPointer<FakeSound> first = sound();

        m_player->stop();
        m_player->setMediaSource(s);
        // The earlier sound must be gone as soon as the call returns, without waiting for the
        // event loop, so two downloads of a song do not run side by side.
        QVERIFY(first.isNull());
        QCOMPARE(m_backend->sounds.size(), 2);
        QCOMPARE(sound()->url, ToolBox::buildURL(s->href() + QStringLiteral("/src")));
        QVERIFY(sound()->url.contains(u"VARODADIID=SESSION42"));
        QCOMPARE(sound()->bufferTimeMs, MP3AudioPlayer::BUFFER_TIME);
        QCOMPARE(m_player->currentPosition(), 0.0);
        QCOMPARE(m_player->duration(), 0.0);
        QVERIFY(!m_player->isPlaying());
        m_player->playback();
        QCOMPARE(channel()->startMs, qint64(0));
    }

    // Each change of the counts is told (the position slider's download bar follows it),
    // and nothing once the song is in.
    void byteCountsLagByUpToOneTick()
    {
        QSignalSpy changed(m_player.get(), &IMediaPlayer::byteCountsChanged);
        m_player->setMediaSource(song(QStringLiteral("a")));
        sound()->loaded = 100;
        sound()->total = 1000;
        // One millisecond short of the first tick the fake's counts are still unseen; the next
        // millisecond brings them.
        m_clock->advance(399);
        QCOMPARE(m_player->bytesLoaded(), 0);
        QCOMPARE(changed.count(), 0);
        m_clock->advance(1);
        QCOMPARE(m_player->bytesLoaded(), 100);
        QCOMPARE(m_player->bytesTotal(), 1000);
        QCOMPARE(changed.count(), 1);
        ticks(2);
        QCOMPARE(changed.count(), 1); // the same counts again

        // Half an interval before the new song and half after it make one tick, so setting a song
        // does not restart the timer. Until that tick the old counts remain.
        m_clock->advance(200);
        m_player->setMediaSource(song(QStringLiteral("b")));
        sound()->loaded = 5;
        sound()->total = 50;
        QCOMPARE(m_player->bytesLoaded(), 100); // the earlier song's, until the next tick
        m_clock->advance(200);
        QCOMPARE(m_player->bytesLoaded(), 5);
        QCOMPARE(m_player->bytesTotal(), 50);

        sound()->completeDownload(3000, 50);
        QCOMPARE(m_player->bytesLoaded(), 50); // copied at once, then no more ticks
        // The three changes are 100 of 1000, 5 of 50 and 50 of 50. With the download in and
        // nothing playing, the 7 set below goes unread.
        QCOMPARE(changed.count(), 3);
        sound()->loaded = 7;
        ticks(5);
        QCOMPARE(m_player->bytesLoaded(), 50);
        QCOMPARE(changed.count(), 3);
    }

    void exitKeepsTheDownloadButStopsCountingIt()
    {
        m_player->setMediaSource(song(QStringLiteral("a")));
        m_player->playback();
        sound()->loaded = 500;
        ticks(1);
        // Unlike a new song, this leaves the sound alive and open; the counts freeze at the last
        // tick's 500 although the download goes on to 999.
        m_player->exit();
        QVERIFY(!m_player->isPlaying());
        QVERIFY(sound() && !sound()->closed);
        sound()->loaded = 999;
        ticks(5);
        QCOMPARE(m_player->bytesLoaded(), 500);
    }

    void aSongPausedBeforeItsDownloadCompletedLearnsItsDurationLater()
    {
        m_player->setMediaSource(song(QStringLiteral("a")));
        QSignalSpy loaded(m_player.get(), &MP3AudioPlayer::mediaLoaded);
        QSignalSpy complete(m_player.get(), &MP3AudioPlayer::playbackComplete);
        m_player->playback();
        ticks(5);
        m_player->pause();
        QCOMPARE(m_player->currentPosition(), 2.0);
        // Completes while no channel exists: the duration must be taken from the sound even though
        // nothing plays.
        sound()->completeDownload(10000);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(m_player->duration(), 10.0);
        m_player->playback();
        QCOMPARE(channel()->startMs, qint64(2000));
        for (int i = 0; i < 100 && complete.isEmpty(); ++i)
            ticks(1);
        QCOMPARE(complete.count(), 1);
        // From 2 s, 17 ticks of 400 ms lead to 8.8 s; the tick before, at 8.4 s, is too early for
        // a 10 s song.
        QCOMPARE(channel()->positionMs(), qint64(8800));
    }

    // With no channel the level reads as NaN and setting it has no lasting effect: the 0.5 set
    // first is not kept for the channel that follows, and after a pause the 0.3 is lost with its
    // channel.
    void volumeBelongsToTheChannel()
    {
        QVERIFY(std::isnan(m_player->volumeLevel()));
        m_player->setVolumeLevel(0.5);
        QVERIFY(std::isnan(m_player->volumeLevel()));
        m_player->setMediaSource(song(QStringLiteral("a")));
        m_player->playback();
        QCOMPARE(m_player->volumeLevel(), 1.0);
        m_player->setVolumeLevel(0.3);
        QCOMPARE(channel()->volume, 0.3);
        m_player->pause();
        QVERIFY(std::isnan(m_player->volumeLevel()));
        m_player->playback();
        QCOMPARE(m_player->volumeLevel(), 1.0); // a new channel, full volume
    }

    void withoutASongPlaybackDoesNothing()
    {
        m_player->playback();
        QVERIFY(!m_player->isPlaying());
        QVERIFY(m_backend->sounds.isEmpty());
        // A seek would otherwise leave the player paused at the new place; with no song it must
        // change nothing.
        m_player->setCurrentPosition(12);
        QVERIFY(!m_player->isPaused());
        QVERIFY(!m_player->isBuffering());
    }

    void aPlayerThatIsGivenUpDropsItsDownloadAndChannel()
    {
        const auto s = playing(200000);
        QPointer<FakeSound> downloading = sound();
        const std::shared_ptr<FakeChannelRecord> running = channel();
        QVERIFY(s->isPlaying());
        // Destroying the player while it plays must also clear the song's own playing flag, since
        // the song object lives on with its other holders.
        m_player.reset();
        QVERIFY(downloading.isNull());
        QVERIFY(running->channel.isNull());
        QVERIFY(!s->isPlaying());
        ticks(10); // no timer of the freed player fires
    }

    // Songs that fail end and their holder moves on, but the third in a row stops where it
    // is: a device that cannot serve songs is not asked for the rest of the list. A song that
    // arrives whole and plays starts the count again; one that arrives but does not play fails.
    void theThirdFailedSongInARowStopsInsteadOfEnding_data()
    {
        // One per song: f its download fails, s it arrives whole and plays, u it arrives whole
        // but does not play, F its download fails and what arrived does not play either.
        QTest::addColumn<QString>("outcomes");
        // A failure that ends its song is counted here like a normal end, so "fff" gives 2: the
        // third stops without the signal. In "ffsff" the played song sets the count back to 0, so
        // all five end and 2 failures remain.
        QTest::addColumn<int>("completes");
        QTest::addColumn<int>("inARow");
        QTest::newRow("three failures") << "fff" << 2 << 3;
        QTest::newRow("two, a song, two") << "ffsff" << 5 << 2;
        QTest::newRow("one, a song, three") << "fsfff" << 4 << 3;
        QTest::newRow("three that do not play") << "uuu" << 2 << 3;
        QTest::newRow("failures of both kinds") << "fuf" << 2 << 3;
        // Here one song reports two failures, of its download and of its channel. Counted twice,
        // the second song would already reach the limit.
        QTest::newRow("a failed download that does not play counts once") << "FF" << 2 << 2;
    }

    void theThirdFailedSongInARowStopsInsteadOfEnding()
    {
        QFETCH(QString, outcomes);
        QFETCH(int, completes);
        QFETCH(int, inARow);
        QSignalSpy complete(m_player.get(), &MP3AudioPlayer::playbackComplete);
        for (int i = 0; i < outcomes.size(); ++i) {
            // Neither stopping nor setting the next song may reset the count, or three failures in
            // a row could not add up.
            m_player->stop();
            m_player->setMediaSource(song(QString::number(i)));
            m_player->playback();
            if (outcomes[i] == u'f' || outcomes[i] == u'F') {
                sound()->failDownload({MarvossError(QStringLiteral("Not found"), MarvossError::NOT_FOUND)});
                QCOMPARE(m_player->playbackErrors().value(0).errorID(), MarvossError::NOT_FOUND);
                if (outcomes[i] == u'f')
                    channel()->channel->end(); // what arrived has been played
                else
                    channel()->channel->fail();
                // The first reason is kept: a channel that fails later does not replace the
                // download's error with a format error.
                QCOMPARE(m_player->playbackErrors().value(0).errorID(), MarvossError::NOT_FOUND);
            } else if (outcomes[i] == u'u') {
                sound()->completeDownload(1000);
                // Made after the download has completed, so it counts just the error from the
                // channel.
                QSignalSpy error(m_player.get(), &MP3AudioPlayer::mediaPlayerError);
                channel()->channel->fail();
                QCOMPARE(error.count(), 1);
                QCOMPARE(m_player->playbackErrors().value(0).errorID(), MarvossError::FORMAT_ERROR);
            } else {
                sound()->completeDownload(1000);
                QVERIFY(m_player->playbackErrors().isEmpty());
                // A song of 1 s ends at its second tick, 0.8 s, so three ticks are enough to play
                // it out.
                ticks(3);
            }
        }
        QCOMPARE(complete.count(), completes);
        QCOMPARE(m_player->failedSongsInARow(), inARow);
        QVERIFY(!m_player->isPlaying());
        QCOMPARE(m_player->currentPosition(), 0.0);
        QCOMPARE(m_player->mediaSource()->href(), song(QString::number(outcomes.size() - 1))->href());
        QVERIFY(m_reports->entries.isEmpty()); // the song's own failures, not the shell's
    }

    // A download refused for the session goes to the shell as any request's 401 or 403 does,
    // and the song waits, still playing, without the stall rule; a sign-in that renews the
    // session fetches it again, once, with the new session id. A second refusal fails it.
    void aRefusedSessionIsReportedAndTheSongFetchedAgainOnceRenewed_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("session timed out") << int(MarvossError::SESSION_TIMEOUT);
        QTest::newRow("forbidden") << int(MarvossError::FORBIDDEN);
    }

    void aRefusedSessionIsReportedAndTheSongFetchedAgainOnceRenewed()
    {
        QFETCH(int, code);
        QSignalSpy complete(m_player.get(), &MP3AudioPlayer::playbackComplete);
        QSignalSpy failed(m_player.get(), &MP3AudioPlayer::mediaPlayerError);
        m_player->setMediaSource(song(QStringLiteral("a")));
        m_player->playback();
        // Held because the player drops this channel on the refusal, and the new fetch brings
        // another.
        const std::shared_ptr<FakeChannelRecord> waiting = channel();
        sound()->failDownload({MarvossError(QStringLiteral("expired"), code)});
        QCOMPARE(m_reports->names(), QStringList{Constants::FATAL_SYSTEM_ERROR});
        QCOMPARE(m_reports->entries[0].body.value<MarvossErrors>().value(0).errorID(), code);
        QVERIFY(m_player->isAwaitingSession());
        QVERIFY(m_player->isPlaying());
        QVERIFY(waiting->channel.isNull()); // nothing to play, nothing that ends
        QVERIFY(failed.isEmpty());
        // Twice the stall timeout passes with no bytes arriving; while the song waits for a
        // session this must neither fail it nor fetch it again.
        ticks(2 * MP3AudioPlayer::STALL_TIMEOUT / MP3AudioPlayer::POSITION_TIMER_INTERVAL);
        QCOMPARE(m_backend->sounds.size(), 1);
        QVERIFY(complete.isEmpty() && failed.isEmpty());

        setSession(QStringLiteral("SESSION43"));
        // The new session is noticed at a tick, not at the moment it is set.
        ticks(1);
        QCOMPARE(m_backend->sounds.size(), 2);
        QVERIFY(sound()->url.endsWith(QStringLiteral("/src?VARODADIID=SESSION43")));
        QVERIFY(!m_player->isAwaitingSession());
        QVERIFY(channel() && !channel()->stopped);
        QCOMPARE(channel()->startMs, 0);

        // The second refusal still goes to the shell, which makes two reports, but now the song
        // fails too. A third session must then not bring a third download.
        sound()->failDownload({MarvossError(QStringLiteral("expired"), code)});
        QCOMPARE(m_reports->entries.size(), 2);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(m_player->playbackErrors().value(0).errorID(), code);
        setSession(QStringLiteral("SESSION44"));
        ticks(3);
        QCOMPARE(m_backend->sounds.size(), 2); // once only
        // From here it is an ordinary failed song, which ends when its channel does.
        channel()->channel->end();
        QCOMPARE(complete.count(), 1);
    }

    // Stopped or paused while it waits, the song does not start when the session comes; the
    // song of a user who has signed out since is not the shell's to renew: it just fails.
    void aSongWaitingForItsSessionFollowsItsHolder()
    {
        m_player->setMediaSource(song(QStringLiteral("a")));
        m_player->playback();
        sound()->failDownload({MarvossError(QString(), MarvossError::SESSION_TIMEOUT)});
        m_player->pause();
        QVERIFY(!m_player->isPlaying());
        QVERIFY(m_player->isPaused());
        setSession(QStringLiteral("SESSION43"));
        ticks(1);
        // The download is renewed even though the song is paused, but no channel is made until
        // playback() is called.
        QCOMPARE(m_backend->sounds.size(), 2);
        QVERIFY(!channel());
        m_player->playback();
        QCOMPARE(channel()->startMs, 0);

        m_player->stop();
        m_player->setMediaSource(song(QStringLiteral("b")));
        m_player->playback();
        // Signing out between the start of the song and its refusal is the case tested; the
        // reports are cleared below because the first song left one.
        ModuleShell::getInstance()->setUser(nullptr);
        QSignalSpy failed(m_player.get(), &MP3AudioPlayer::mediaPlayerError);
        m_reports->entries.clear();
        sound()->failDownload({MarvossError(QString(), MarvossError::SESSION_TIMEOUT)});
        QVERIFY(m_reports->entries.isEmpty());
        QCOMPARE(failed.count(), 1);
        QVERIFY(!m_player->isAwaitingSession());
    }

    // The fraction is cut towards zero, not rounded down: -3.5 becomes -3. This differs from a
    // length that comes from a download, where 199.5 s becomes 200.
    void aWrittenDurationLosesItsFraction()
    {
        m_player->setDuration(12.9);
        QCOMPARE(m_player->duration(), 12.0);
        m_player->setDuration(-3.5);
        QCOMPARE(m_player->duration(), -3.0);
    }
};

QTEST_GUILESS_MAIN(TestMP3AudioPlayer)
#include "tst_MP3AudioPlayer.moc"
