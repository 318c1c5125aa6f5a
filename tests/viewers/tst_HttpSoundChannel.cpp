// A channel's QMediaPlayer, real GStreamer playback, goes without a read of freed memory:
// played, then stopped or played to its end, then destroyed. The media libraries are not
// instrumented, so the test relies on freed memory being overwritten at once (the release
// tree runs it with MALLOC_PERTURB_, which turns such a read into a crash) or on valgrind
// (its own test, tst_viewers_HttpSoundChannel_valgrind).

#include "viewers/HttpSound.h"
#include "viewers/ISoundChannel.h"

#include "fakes/FakeLibrary.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "support/FakeServerFixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestHttpSoundChannel : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServerFixture> m_f;
    QString m_url;

private Q_SLOTS:
    void init()
    {
        QString error;
        m_f = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(m_f, qPrintable(error));
        FakeLibrary lib;
        FakeAsset root;
        root.name = QStringLiteral("Music");
        root.type = QStringLiteral("folder");
        root.mediaSourceId = QStringLiteral("MyLibrary");
        const QString music = lib.add({}, root).href;
        FakeAsset song;
        song.name = QStringLiteral("short.mp3");
        song.type = QStringLiteral("audio");
        song.mimeType = QStringLiteral("audio/mpeg");
        song.seconds = 1.2;
        m_url = ToolBox::buildURL(lib.add(music, song).href + QStringLiteral("/src"));
        m_f->device().setLibrary(lib);
    }

    void cleanup()
    {
        QTRY_COMPARE_WITH_TIMEOUT(HttpService::instance().activeCount(), 0, 10000);
        m_f.reset();
        FakeServerFixture::resetClientState();
    }

    void aPlayerThatPlayedGoesWithoutReadingFreedMemory_data()
    {
        QTest::addColumn<bool>("toTheEnd");
        QTest::newRow("stopped while it plays") << false;
        QTest::newRow("played to its end") << true;
    }

    void aPlayerThatPlayedGoesWithoutReadingFreedMemory()
    {
        QFETCH(bool, toTheEnd);
        HttpSound sound(m_url, 0);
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
