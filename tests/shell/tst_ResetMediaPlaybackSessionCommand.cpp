/*
 * Runs the reset command against a fake device and compares the client's song with the device's
 * library afterwards. Each test gets a freshly started fixture with the command registered on its
 * facade, plus a mediator that records the two outcome notifications. A test prepares the device,
 * sends the request notification, lets the event loop deliver the reply and then reads the
 * recorded entries. The fixture, the command and the mediator meet in the one core named by
 * BrowsingFixture::KEY.
 */
#include "common/Constants.h"
#include "model/AudioVO.h"
#include "shell/ResetMediaPlaybackSessionCommand.h"

#include "remote/BrowsingFixture.h"
#include "shell/ShellTestDoubles.h"

#include <QtTest>

// Deleting a saved playback position on the fake device.
class TestResetMediaPlaybackSessionCommand : public QObject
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
        // A failed check here makes QtTest skip the test function, so no test runs against a
        // device that did not start.
        QVERIFY(m_b.start());
        facade()->registerCommand<ResetMediaPlaybackSessionCommand>(Constants::RESET_MEDIA_PLAYBACK_SESSION);
        // Only the two outcomes are listened for, so the request itself adds no entry and a count
        // of 1 means exactly one outcome.
        m_events = std::make_shared<RecordingMediator>(
            QStringLiteral("events"), QStringList{Constants::RESET_MEDIA_PLAYBACK_SESSION_SUCCESS, Constants::RESET_MEDIA_PLAYBACK_SESSION_FAULT});
        facade()->registerMediator(m_events);
    }

    void cleanup()
    {
        // QtTest runs all the test functions on one object, so the members have to be released
        // here rather than by a destructor.
        m_events.reset();
        m_b.stop();
    }

    // A QVariant holds the exact pointer type it was given. The two rows send the same song once
    // as AudioVO and once as AssetVO, and the command has to accept both.
    void aResetSongReadsZero_data()
    {
        QTest::addColumn<bool>("asAsset");
        QTest::newRow("sent as a song") << false;
        QTest::newRow("sent as a node") << true;
    }
    void aResetSongReadsZero()
    {
        QFETCH(bool, asAsset);
        // The device has to hold 42 before the node is made, because the song takes its position
        // from there. Starting at a value other than zero is what makes the zero at the end prove
        // something.
        m_b.device().library().find(BrowsingFixture::MORNING)->savedPosition = 42;
        const auto song = m_b.node<AudioVO>(BrowsingFixture::MORNING);
        QCOMPARE(song->savedPosition(), 42.0);
        facade()->sendNotification(Constants::RESET_MEDIA_PLAYBACK_SESSION,
                                   asAsset ? QVariant::fromValue(std::static_pointer_cast<AssetVO>(song)) : QVariant::fromValue(song));
        // The reply arrives through the event loop, so the check is repeated while events run, for
        // up to 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_events->entries.size(), 1, 10000);
        QCOMPARE(m_events->names(), QStringList{Constants::RESET_MEDIA_PLAYBACK_SESSION_SUCCESS});
        // This compares pointers: the outcome has to carry the very song that was sent, not an
        // equal copy.
        QCOMPARE(m_events->entries.first().body.value<std::shared_ptr<MultimediaAssetVO>>(), song);
        QCOMPARE(song->savedPosition(), 0.0);
        QCOMPARE(m_b.device().library().find(BrowsingFixture::MORNING)->savedPosition, 0.0);
    }

    void aFailedResetLeavesTheSongAsItWas()
    {
        FakeFault fault;
        fault.errors = {{MarvossError::MEDIA_TYPE_DOES_NOT_SUPPORT_SAVED_POSITION, "no"}};
        // The fault answers a DELETE on a path ending in savedPosition, so the request reaches the
        // server and fails there.
        m_b.server().script("DELETE", ".*/savedPosition", fault);
        m_b.device().library().find(BrowsingFixture::MORNING)->savedPosition = 42;
        const auto song = m_b.node<AudioVO>(BrowsingFixture::MORNING);
        facade()->sendNotification(Constants::RESET_MEDIA_PLAYBACK_SESSION, QVariant::fromValue(song));
        QTRY_COMPARE_WITH_TIMEOUT(m_events->entries.size(), 1, 10000);
        QCOMPARE(m_events->names(), QStringList{Constants::RESET_MEDIA_PLAYBACK_SESSION_FAULT});
        const auto errors = m_events->entries.first().body.value<MarvossErrors>();
        QCOMPARE(errors.value(0).errorID(), MarvossError::MEDIA_TYPE_DOES_NOT_SUPPORT_SAVED_POSITION);
        // The client's value may only change after a success: 42 before the failed reset, 42 after
        // it.
        QCOMPARE(song->savedPosition(), 42.0);
    }

    void aBodyWithoutASongSendsNothing()
    {
        // Two unusable bodies are tried in a row: a node that is not a song, and no body at all.
        facade()->sendNotification(Constants::RESET_MEDIA_PLAYBACK_SESSION, QVariant::fromValue(m_b.node(BrowsingFixture::HOLIDAY)));
        facade()->sendNotification(Constants::RESET_MEDIA_PLAYBACK_SESSION);
        // There is no event to wait for when nothing should happen, so the loop is given 50 ms in
        // which a wrongly sent request or outcome could show up.
        QTest::qWait(50);
        QVERIFY(m_b.server().requests().isEmpty());
        QVERIFY(m_events->entries.isEmpty());
    }
};

// A QCoreApplication is enough here, as the tests need an event loop but no display. The moc
// output is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestResetMediaPlaybackSessionCommand)
#include "tst_ResetMediaPlaybackSessionCommand.moc"
