/*
 * Plays a video of the fake device through a real OvVideoPlayer and checks its states, its drawn
 * frames, its times and its skin. Each test function gets a freshly signed-in server, and the
 * player is a local of the test, so it is gone before cleanup drops that server. Failures are
 * scripted on the server before the source is set, because setting it is what leads to the
 * request. The log test also swaps the message handler, the category rules and descriptor 2, all
 * of them process-wide.
 */
#include "fakes/FakeMediaFactory.h"
#include "remote/ToolBox.h"
#include "ui/media/OvVideoDisplay.h"
#include "ui/media/OvVideoPlayerSkin.h"
#include "viewers/OvVideoPlayer.h"

#include "support/FakeServerFixture.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtTest>

#include <unistd.h>

namespace {
QStringList g_messages;

// Qt takes a plain function as handler, with no context argument, so the messages go to a global
// list. They are not passed on to the previous handler. The category comes first, as in "category:
// text", so an id in either part would be found.
void recordMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    g_messages << QString::fromLatin1(context.category) + u": " + message;
}

// Everything the process writes to its standard error while it lives.
class StderrCapture
{
public:
    // Redirects descriptor 2 itself and not just the C stream, so that libraries writing straight
    // to the descriptor are caught too. Text still buffered from before is flushed first, or it
    // would end up in the file.
    StderrCapture()
    {
        m_file.open();
        ::fflush(stderr);
        // The duplicate keeps the old target open, since dup2 closes what descriptor 2 referred
        // to; restore() needs it to go back.
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    QByteArray text()
    {
        // Reading ends the capture: whatever is written later goes to the real standard error. The
        // redirected descriptor shares the file's position, which the writes moved forward, hence
        // the seek to the start.
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // -1 means already restored, so the destructor does nothing after text() has run.
        if (m_saved < 0)
            return;
        ::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};
} // namespace

class TestOvVideoPlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServerFixture> m_server;
    // Belongs to the library inside m_server and is valid only until cleanup resets that server.
    const FakeAsset *m_video = nullptr;

    QUrl streamOf(const QString &href) const { return QUrl(ToolBox::buildURL(href + QStringLiteral("/src"))); }
    QString sessionId() const { return m_server->device().lastSessionId(); }

private Q_SLOTS:
    void init()
    {
        QString error;
        m_server = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(m_server, qPrintable(error));
        const FakeLibrary &library = m_server->device().library();
        m_video = library.find(FakeLibrary::FILES_ROOT + QStringLiteral("my-library/videos/circles-avi"));
        QVERIFY(m_video);
    }
    void cleanup()
    {
        m_server.reset();
        FakeServerFixture::resetClientState();
    }

    void aStreamOfTheDevicePlaysToItsEnd()
    {
        OvVideoPlayer player;
        player.resize(480, 400);
        player.show();
        QCOMPARE(player.mediaState(), QStringLiteral("uninitialized"));
        QStringList states;
        // The recorder and both spies are connected before the source is set, so that no early
        // signal is missed.
        connect(&player, &OvVideoPlayer::mediaStateChanged, this, [&states](const QString &s) { states << s; });
        QSignalSpy painted(&player, &OvVideoPlayer::framePainted);
        QSignalSpy complete(&player, &OvVideoPlayer::complete);
        player.setSource(streamOf(m_video->href));
        QVERIFY(painted.wait(15000));
        QVERIFY(player.playing());
        QCOMPARE(player.skin()->currentState(), QStringLiteral("playing"));

        // What is drawn is a frame of the video.
        const QImage frame = player.currentFrame();
        QCOMPARE(frame.size(), QSize(m_video->width, m_video->height));
        // Which frame is on screen depends on timing, so the picture is compared with frames 0 to
        // 29 until one fits. One point is sampled in every 16 by 16 block, starting at 8, and
        // counts as off when its grey differs by more than 24: 100 against 124 still passes, 100
        // against 125 does not. Fewer than 12 such points make a match, which leaves room for
        // small decoding differences.
        bool close = false;
        for (int n = 0; n < 30 && !close; ++n) {
            const QImage expected = FakeMediaFactory::videoFrame(m_video->seed, frame.size(), n);
            int off = 0;
            for (int y = 8; y < frame.height(); y += 16)
                for (int x = 8; x < frame.width(); x += 16)
                    off += qAbs(qGray(frame.pixel(x, y)) - qGray(expected.pixel(x, y))) > 24 ? 1 : 0;
            close = off < 12;
        }
        QVERIFY2(close, "the picture is none of the video's frames");

        QVERIFY(complete.wait(15000));
        QCOMPARE(complete.count(), 1);
        QVERIFY(!player.playing());
        QVERIFY(qAbs(player.duration() - m_video->seconds) < 0.25);
        QVERIFY(states.contains(QStringLiteral("playing")));
        // At its end the player goes back to "ready", not to "uninitialized": the source stays set
        // and the duration stays readable.
        QCOMPARE(states.last(), QStringLiteral("ready"));
        QCOMPARE(player.skin()->durationDisplay()->text(), QStringLiteral("0:03"));
    }

    void pauseAndPlayAgain()
    {
        OvVideoPlayer player;
        player.resize(320, 240);
        player.show();
        QSignalSpy painted(&player, &OvVideoPlayer::framePainted);
        player.setSource(streamOf(m_video->href));
        QVERIFY(painted.wait(15000));
        // Under way first: paused within its first frame, the framework at times does not
        // resume the stream.
        QTRY_VERIFY_WITH_TIMEOUT(player.currentTime() > 0.5, 10000);
        player.pause();
        QTRY_COMPARE(player.mediaState(), QStringLiteral("paused"));
        QVERIFY(!player.playing());
        const double at = player.currentTime();
        // Created after the pause, so times reported before it are not recorded.
        QSignalSpy moved(&player, &OvVideoPlayer::currentTimeChanged);
        player.play();
        QTRY_VERIFY(player.playing());
        // One reported time beyond the paused position is enough. With a pause at 0.6, reports of
        // 0.6 and 0.7 pass on the second, whatever the position does afterwards.
        const auto movedOn = [&moved, at] {
            for (const QList<QVariant> &args : std::as_const(moved)) {
                if (args.value(0).toDouble() > at)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(movedOn(), 10000);
        // An empty address unloads the video: the state starts over and the last frame is dropped
        // too.
        player.setSource(QUrl());
        QCOMPARE(player.mediaState(), QStringLiteral("uninitialized"));
        QVERIFY(player.currentFrame().isNull());
        QVERIFY(!player.playing());
    }

    void aStreamThatFailsShowsThePlaybackErrorStateAndNoPanelInFullScreen_data()
    {
        // Both rows send the same XML body. With 404 the request itself fails; with 200 it
        // succeeds, and the failure only shows when no video is found in the answer.
        QTest::addColumn<int>("status");
        QTest::newRow("not found") << 404;
        QTest::newRow("no video in it") << 200;
    }
    void aStreamThatFailsShowsThePlaybackErrorStateAndNoPanelInFullScreen()
    {
        QFETCH(int, status);
        FakeFault fault;
        fault.status = status;
        fault.body = QByteArray("<response><error code=\"18\" msg=\"Could not retrieve resource\"/></response>");
        // The server matches requests by regular expression, so the href is escaped to keep its
        // dots literal.
        m_server->device().server().script("GET", QRegularExpression::escape(m_video->href) + QStringLiteral("/src"), fault);
        OvVideoPlayer player;
        player.resize(480, 400);
        player.show();
        player.setSource(streamOf(m_video->href));
        QTRY_COMPARE_WITH_TIMEOUT(player.mediaState(), QStringLiteral("playbackError"), 15000);
        QVERIFY(player.skin()->errorPanel());
        QVERIFY(player.skin()->errorPanel()->isVisible());
        const QImage shot = player.grab().toImage();
        // Both rows save under the same name, so the picture left beside the test program is that
        // of the last row run.
        QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("video-error.png"))));
        player.setFullScreen(true);
        // Going full screen during an error switches to the twin state, where errorPanel() is
        // null; leaving full screen brings the panel back without a new failure.
        QCOMPARE(player.skin()->currentState(), QStringLiteral("playbackErrorAndFullScreen"));
        QVERIFY(!player.skin()->errorPanel());
        player.setFullScreen(false);
        QVERIFY(player.skin()->errorPanel());
    }

    void fullScreenAndDisabledPickTheSkinsTwinStates()
    {
        // No source is set here, so the base state is "uninitialized". Disabling hides that state
        // but does not lose it, and the full-screen suffix follows whichever of the two is shown.
        OvVideoPlayer player;
        player.setFullScreen(true);
        QCOMPARE(player.skin()->currentState(), QStringLiteral("uninitializedAndFullScreen"));
        player.setEnabled(false);
        QCOMPARE(player.skin()->currentState(), QStringLiteral("disabledAndFullScreen"));
        player.setFullScreen(false);
        QCOMPARE(player.skin()->currentState(), QStringLiteral("disabled"));
        player.setEnabled(true);
        QCOMPARE(player.skin()->currentState(), QStringLiteral("uninitialized"));
    }

    void theSessionIdReachesNoLog()
    {
        // The program's own categories at their most talkative; the media framework's as
        // they are by default.
        QLoggingCategory::setFilterRules(QStringLiteral("clients.*=true\nplatform.*=true\ncommon.*=true"));
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        QByteArray written;
        {
            // Two ways out are watched at once: Qt messages go to g_messages, while direct writes
            // to standard error go to the capture file. A full playback, a failed one and an
            // unload run inside, so the error path gets its chance to log the address as well.
            StderrCapture capture;
            OvVideoPlayer player;
            player.resize(320, 240);
            player.show();
            QSignalSpy complete(&player, &OvVideoPlayer::complete);
            player.setSource(streamOf(m_video->href));
            const bool played = complete.wait(15000);
            FakeFault fault;
            fault.status = 404;
            // Matches the stream of any asset, thus also the "-gone" address set next, which the
            // library does not need to know.
            m_server->device().server().script("GET", QStringLiteral(".*/src"), fault);
            player.setSource(streamOf(m_video->href + QStringLiteral("-gone")));
            QVERIFY(QTest::qWaitFor([&player] { return player.mediaState() == u"playbackError"; }, 15000));
            player.setSource(QUrl());
            written = capture.text();
            QVERIFY(played);
            QCOMPARE(player.mediaState(), QStringLiteral("uninitialized"));
        }
        // Put back before the checks below, because a failing check leaves the function at once.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        // Every text contains the empty string, so without an id the searches below would say
        // nothing about the logs.
        QVERIFY(!sessionId().isEmpty());
        QVERIFY2(!written.contains(sessionId().toLatin1()), written.constData());
        for (const QString &message : std::as_const(g_messages))
            QVERIFY2(!message.contains(sessionId()), qPrintable(message));
    }
};

QTEST_MAIN(TestOvVideoPlayer)
#include "tst_OvVideoPlayer.moc"
