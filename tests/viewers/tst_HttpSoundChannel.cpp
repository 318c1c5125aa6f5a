// A channel's QMediaPlayer, real GStreamer playback, goes without a read of freed memory:
// played, then stopped or played to its end, then destroyed. The media libraries are not
// instrumented, so the test relies on freed memory being overwritten at once (the release
// tree runs it with MALLOC_PERTURB_, which turns such a read into a crash) or on valgrind
// (its own test, tst_viewers_HttpSoundChannel_valgrind).

#include "viewers/HttpSound.h"
#include "viewers/ISoundChannel.h"

#include "viewers/SongLibrary.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestHttpSoundChannel : public QObject
{
    Q_OBJECT

    std::unique_ptr<OneSongDevice> m_device;

private Q_SLOTS:
    void init()
    {
        QString error;
        m_device = std::make_unique<OneSongDevice>();
        QVERIFY2(m_device->start(1.2, &error), qPrintable(error));
    }

    void cleanup() { m_device.reset(); }

    void aPlayerThatPlayedGoesWithoutReadingFreedMemory_data()
    {
        QTest::addColumn<bool>("toTheEnd");
        QTest::newRow("stopped while it plays") << false;
        QTest::newRow("played to its end") << true;
    }

    void aPlayerThatPlayedGoesWithoutReadingFreedMemory()
    {
        QFETCH(bool, toTheEnd);
        HttpSound sound(m_device->url(), 0);
        QSignalSpy complete(&sound, &ISound::complete);
        QVERIFY(complete.wait(10000));
        std::unique_ptr<ISoundChannel> channel = sound.play(0);
        QSignalSpy ended(channel.get(), &ISoundChannel::ended);
        QTRY_VERIFY_WITH_TIMEOUT(channel->positionMs() > 200, 10000);
        if (toTheEnd)
            QVERIFY(ended.wait(10000));
        channel->stop();
        channel.reset();
        // The pipeline's last pads go while the freed player's memory is what it was freed to.
        QTest::qWait(300);
    }
};

QTEST_GUILESS_MAIN(TestHttpSoundChannel)
#include "tst_HttpSoundChannel.moc"
