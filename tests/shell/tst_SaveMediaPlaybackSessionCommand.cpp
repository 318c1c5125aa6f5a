/*
 * Sends positions through the save command and checks what the fake device stores, what the
 * client's song then reads and which outcome is announced. Every test starts from a fresh fixture
 * whose facade holds the command and a mediator recording success and fault. The request body is a
 * list with the song first and the position in seconds second. Tests that expect an answer wait
 * for one entry, while the test with malformed bodies waits briefly and expects neither a request
 * nor an outcome.
 */
#include "common/Constants.h"
#include "model/AudioVO.h"
#include "shell/SaveMediaPlaybackSessionCommand.h"

#include "remote/BrowsingFixture.h"
#include "shell/ShellTestDoubles.h"

#include <QtTest>

// Storing a playback position on the fake device.
class TestSaveMediaPlaybackSessionCommand : public QObject
{
    Q_OBJECT

private:
    BrowsingFixture m_b;
    std::shared_ptr<RecordingMediator> m_events;

    ApplicationFacade *facade() { return ApplicationFacade::getInstance(BrowsingFixture::KEY); }

private Q_SLOTS:
    void init()
    {
        BrowsingFixture::reset();
        QVERIFY(m_b.start());
        facade()->registerCommand<SaveMediaPlaybackSessionCommand>(Constants::SAVE_MEDIA_PLAYBACK_SESSION);
        // The mediator hears the outcomes but not the request, so its entries can be counted
        // without subtracting what the test itself sent.
        m_events = std::make_shared<RecordingMediator>(
            QStringLiteral("events"), QStringList{Constants::SAVE_MEDIA_PLAYBACK_SESSION_SUCCESS, Constants::SAVE_MEDIA_PLAYBACK_SESSION_FAULT});
        facade()->registerMediator(m_events);
    }

    void cleanup()
    {
        // The test object outlives each test function, so the recorder of one test is let go
        // before init() makes the next.
        m_events.reset();
        m_b.stop();
    }

    void aSavedPositionIsStoredInWholeSeconds()
    {
        const auto song = m_b.node<AudioVO>(BrowsingFixture::MORNING);
        // A fraction above one half tells cutting off from rounding: 12.9 has to become 12, where
        // rounding would give 13.
        facade()->sendNotification(Constants::SAVE_MEDIA_PLAYBACK_SESSION, QVariantList{QVariant::fromValue(song), 12.9});
        QTRY_COMPARE_WITH_TIMEOUT(m_events->entries.size(), 1, 10000);
        QCOMPARE(m_events->names(), QStringList{Constants::SAVE_MEDIA_PLAYBACK_SESSION_SUCCESS});
        // The body is the same object as the one sent, so a listener can match the outcome to its
        // song by pointer.
        QCOMPARE(m_events->entries.first().body.value<std::shared_ptr<MultimediaAssetVO>>(), song);
        QCOMPARE(m_b.device().library().find(BrowsingFixture::MORNING)->savedPosition, 12.0);
        // The client's song holds the whole seconds that the device stored, not the 12.9 of the
        // request, so both sides agree.
        QCOMPARE(song->savedPosition(), 12.0);
    }

    void aFailureIsAnnouncedWithItsErrors()
    {
        FakeFault fault;
        fault.errors = {{MarvossError::MEDIA_TYPE_DOES_NOT_SUPPORT_SAVED_POSITION, "no"}};
        // Only the PUT is scripted to fail. The command has to turn the server's error into a
        // fault notification whose body is the error list.
        m_b.server().script("PUT", ".*/savedPosition", fault);
        facade()->sendNotification(Constants::SAVE_MEDIA_PLAYBACK_SESSION,
                                   QVariantList{QVariant::fromValue(m_b.node<AudioVO>(BrowsingFixture::MORNING)), 3.0});
        QTRY_COMPARE_WITH_TIMEOUT(m_events->entries.size(), 1, 10000);
        // Comparing the whole list of names also rules out a success announced next to the fault.
        QCOMPARE(m_events->names(), QStringList{Constants::SAVE_MEDIA_PLAYBACK_SESSION_FAULT});
        QCOMPARE(m_events->entries.first().body.value<MarvossErrors>().value(0).errorID(),
                 MarvossError::MEDIA_TYPE_DOES_NOT_SUPPORT_SAVED_POSITION);
    }

    // Each row breaks one condition: a list that is too short, a list of the right length with the
    // wrong kind of node, and a valid song that is not in a list.
    void aBodyWithoutSongAndPositionSendsNothing_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("no position") << 0;
        QTest::newRow("a folder") << 1;
        QTest::newRow("no list") << 2;
    }
    void aBodyWithoutSongAndPositionSendsNothing()
    {
        QFETCH(int, shape);
        const auto song = QVariant::fromValue(m_b.node<AudioVO>(BrowsingFixture::MORNING));
        // Shape 0 gives a list of one element, shape 1 gives a folder with the position 4.0, and
        // shape 2 gives the bare song.
        const QVariant body = shape == 0   ? QVariant(QVariantList{song})
                              : shape == 1 ? QVariant(QVariantList{QVariant::fromValue(m_b.node(BrowsingFixture::HOLIDAY)), 4.0})
                                           : song;
        facade()->sendNotification(Constants::SAVE_MEDIA_PLAYBACK_SESSION, body);
        // The pause lets queued work run first; without it the two checks below could pass before
        // a stray request had been sent.
        QTest::qWait(50);
        QVERIFY(m_b.server().requests().isEmpty());
        QVERIFY(m_events->entries.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSaveMediaPlaybackSessionCommand)
#include "tst_SaveMediaPlaybackSessionCommand.moc"
