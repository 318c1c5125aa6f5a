/*
 * Drives the video screen in a 480 x 800 window and checks when its controls hide and return, when
 * the window goes full screen, and that decoded frames reach the display. Every test builds its
 * own fixture, most of them through playing(), and cleanup() takes it down again. The tests of the
 * controls set the playback position on the scripted player and step a manual clock, so the 3000
 * ms delay can be checked to the millisecond. The last test runs in real time instead and compares
 * a grab of the window with the frames the fake device can generate.
 */
#include "fakes/FakeMediaFactory.h"
#include "platform/ClockTimer.h"
#include "ui/media/OvVideoDisplay.h"
#include "ui/media/OvVideoPlayerSkin.h"
#include "ui/skins/Spinner.h"
#include "viewers/IPlayback.h"
#include "viewers/OvVideoPlayer.h"

#include "support/ManualClock.h"
#include "support/PhoneScreen.h"
#include "viewers/VideoScreenFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QWindow>

namespace {
using IdleMode = IKeepAwake::IdleMode;

// How far a shot's picture is from a frame of the fake video: the mean difference of the
// colour channels over a grid of points inside the drawn frame.
double distance(const QImage &shot, const QRect &drawn, const QImage &frame)
{
    // The grid runs from 1/10 to 9/10 of each side, 81 points in all, so the edges are left out.
    // The same fractions are used in both images: with gx = gy = 5, a 480 x 360 drawing is read at
    // offset (240, 180) and a 320 x 240 frame at (160, 120).
    double sum = 0;
    int n = 0;
    for (int gy = 1; gy < 10; ++gy) {
        for (int gx = 1; gx < 10; ++gx) {
            const QPoint at(drawn.x() + drawn.width() * gx / 10, drawn.y() + drawn.height() * gy / 10);
            const QPoint source(frame.width() * gx / 10, frame.height() * gy / 10);
            const QRgb a = shot.pixel(at);
            const QRgb b = frame.pixel(source);
            // The result lies between 0 for equal colours and 255. Colours (10, 20, 30) and (13,
            // 20, 36) add (3 + 0 + 6) / 3 = 3.
            sum += (qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))) / 3.0;
            ++n;
        }
    }
    return sum / n;
}
} // namespace

class TestVideoView : public QObject
{
    Q_OBJECT

    std::unique_ptr<VideoScreenFixture> f;
    // Null unless a test has put it in place; the test with the real video runs without it.
    std::unique_ptr<ManualClock> m_clock;

    // The screen on the demo video, its details answered, with time under the test's hand.
    VideoView *playing(bool manualClock = true)
    {
        // Gives null when the start, the opening or the details answer fails, so a caller must
        // check the view before using it.
        f = std::make_unique<VideoScreenFixture>();
        if (!f->start())
            return nullptr;
        // The clock has to be there before open(), because the activation arms the hide timer and
        // the tests reckon its deadline from m_clock->now().
        if (manualClock)
            m_clock = std::make_unique<ManualClock>();
        VideoView *view = f->open(f->video());
        // This wait runs the event loop in real time. The manual clock moves only through
        // advance(), so the whole 3000 ms are still ahead when the test takes over.
        if (!view || !QTest::qWaitFor([this] { return f->detailsAnswers() > 0; }, 5000))
            return nullptr;
        return view;
    }
    bool controlsHidden(VideoView *view) const
    {
        // Title bar and player controls must both be gone. This is stricter than a negated
        // controlsShown(), which would accept a half-hidden state.
        return !view->actionBarVisible() && view->videoPlayer()->playerControls()->isHidden();
    }
    bool controlsShown(VideoView *view) const { return view->areControlsShown(); }
    void tapContent(VideoView *view)
    {
        OvVideoDisplay *picture = view->videoPlayer()->skin()->videoDisplay();
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    }

private Q_SLOTS:
    void cleanup()
    {
        // The fixture goes first, so the screen and its timer are destroyed while the manual clock
        // still exists.
        f.reset();
        m_clock.reset();
    }

    void theControlsHideOnlyAfterTheDelayOncePlaybackIsBeyondFourSeconds_data()
    {
        // The rows describe the state when the alarm goes off. The limit is strict, 4.0 s keeps
        // the controls and 4.01 s hides them, and a visible prompt keeps them even at 30 s.
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("hides");
        QTest::newRow("prompt shown, far in") << true << 30.0 << false;
        QTest::newRow("at the start") << false << 0.0 << false;
        QTest::newRow("at 4 s exactly") << false << 4.0 << false;
        QTest::newRow("just past 4 s") << false << 4.01 << true;
        QTest::newRow("far in") << false << 75.0 << true;
    }
    void theControlsHideOnlyAfterTheDelayOncePlaybackIsBeyondFourSeconds()
    {
        QFETCH(bool, prompt);
        QFETCH(double, time);
        QFETCH(bool, hides);
        VideoView *view = playing();
        QVERIFY(view);
        // The activation armed the timer; the answer came meanwhile.
        if (prompt)
            view->showLoadingPrompt();
        // Set after the timer was armed and still decisive: the position is judged when the alarm
        // goes off, not when it is armed.
        f->player->time = time;
        QVERIFY(view->hideControlsTimer()->isActive());
        // 2999 ms and then 1 ms more pin the delay to exactly 3000 ms.
        m_clock->advance(2999);
        QVERIFY(controlsShown(view));
        m_clock->advance(1);
        QCOMPARE(controlsHidden(view), hides);
        // Not hidden: the alarm re-armed for another 3000 ms.
        QCOMPARE(view->hideControlsTimer()->isActive(), !hides);
        if (!hides)
            QCOMPARE(view->hideControlsTimer()->deadline(), m_clock->now() + 3000);
    }

    void theAlarmComesBackEvery3000msUntilBothHold()
    {
        VideoView *view = playing();
        QVERIFY(view);
        view->showLoadingPrompt();
        f->player->time = 2;
        // Alarms at 3000, 6000 and 9000 ms, with both the prompt and the 2 s position against
        // hiding.
        for (int i = 0; i < 3; ++i) {
            m_clock->advance(3000);
            QVERIFY(controlsShown(view));
        }
        view->hideLoadingPrompt();
        m_clock->advance(3000);
        QVERIFY(controlsShown(view)); // 2 s played
        // Passing 4 s does not hide anything by itself. The change takes effect at the next alarm,
        // 3000 ms after the last one.
        f->player->time = 5;
        m_clock->advance(2999);
        QVERIFY(controlsShown(view));
        m_clock->advance(1);
        QVERIFY(controlsHidden(view));
    }

    void aTapBringsThemBackAndHidesThem3000msLater()
    {
        VideoView *view = playing();
        QVERIFY(view);
        f->player->time = 10;
        m_clock->advance(3000);
        QVERIFY(controlsHidden(view));
        // The tap comes at 3500 ms, so hiding is due at 6500 ms. A delay counted on from the old
        // alarm would end at 6000 ms and fail the check at 2999 ms after the tap.
        m_clock->advance(500);
        tapContent(view);
        QVERIFY(controlsShown(view));
        m_clock->advance(2999);
        QVERIFY(controlsShown(view));
        m_clock->advance(1);
        QVERIFY(controlsHidden(view));
        // The loading prompt and the controls bar are content too.
        view->showLoadingPrompt();
        QTest::mouseClick(view->loadingPrompt(), Qt::LeftButton);
        QVERIFY(controlsShown(view));
        // The prompt has to go before the clock moves on, as it would keep the controls up.
        view->hideLoadingPrompt();
        m_clock->advance(3000);
        QVERIFY(controlsHidden(view));
    }

    void pausingShowsTheControlsUntilTheNextTap()
    {
        VideoView *view = playing();
        QVERIFY(view);
        QSignalSpy paused(view, &VideoView::videoPaused);
        QSignalSpy played(view, &VideoView::videoPlaying);
        f->player->time = 10;
        // QIcon has no equality, so the button's state is read by comparing rendered images.
        QCOMPARE(view->playBtn()->icon().pixmap(40).toImage(), view->pauseImage().toImage());
        QTest::mouseClick(view->playBtn(), Qt::LeftButton);
        QCOMPARE(paused.count(), 1);
        QVERIFY(!f->player->playing());
        QVERIFY(!view->hideControlsTimer()->isActive());
        QCOMPARE(view->playBtn()->icon().pixmap(40).toImage(), view->playImage().toImage());
        // More than six delays long, which shows that no alarm is pending during the pause.
        m_clock->advance(20000);
        QVERIFY(controlsShown(view));
        // Paused beyond 4 s, a tap hides them again 3000 ms later.
        tapContent(view);
        m_clock->advance(3000);
        QVERIFY(controlsHidden(view));
        QVERIFY(!f->player->playing());

        // Brings the controls back first, so that the play button is there to be clicked.
        tapContent(view);
        QTest::mouseClick(view->playBtn(), Qt::LeftButton);
        QCOMPARE(played.count(), 1);
        QVERIFY(f->player->playing());
        QVERIFY(view->hideControlsTimer()->isActive());
        m_clock->advance(3000);
        QVERIFY(controlsHidden(view));
    }

    void theEndShowsTheControlsToStay()
    {
        VideoView *view = playing();
        QVERIFY(view);
        f->player->time = 12;
        m_clock->advance(3000);
        QVERIFY(controlsHidden(view));
        // The end is reported while the controls are hidden, so it has to bring them back itself
        // and leave no countdown running.
        f->player->finish();
        QVERIFY(controlsShown(view));
        m_clock->advance(60000);
        QVERIFY(controlsShown(view));
        tapContent(view);
        m_clock->advance(3000);
        QVERIFY(controlsHidden(view));
    }

    void hidingTheTitleBarClosesTheHistoryPopUp()
    {
        VideoView *view = playing();
        QVERIFY(view);
        // Set up after the screen has opened, so that just the signals from hiding are counted.
        QSignalSpy history(view, &OvView::hideNavigationHistory);
        f->player->time = 12;
        m_clock->advance(3000);
        QCOMPARE(history.count(), 1);
    }

    void theWindowIsFullScreenWhileTheScreenIsShown()
    {
        VideoView *view = playing();
        QVERIFY(view);
        QVERIFY(f->app->windowState() & Qt::WindowFullScreen);
        QCOMPARE(f->app->size(), QSize(480, 800));
        f->nav()->popView();
        QVERIFY(!(f->app->windowState() & Qt::WindowFullScreen));
    }

    void signedOutTheScreenStillArmsAndUndoesItsOwnSteps()
    {
        f = std::make_unique<VideoScreenFixture>();
        QVERIFY(f->start(false));
        m_clock = std::make_unique<ManualClock>();
        QList<Qt::WindowState> states;
        // Connected before the push, because the screen is activated and deactivated again within
        // it.
        connect(f->app->windowHandle(), &QWindow::windowStateChanged, this,
                [&states](Qt::WindowState state) { states << state; });
        QPointer<VideoView> view;
        // The login screen is the active view once pushView() returns, so the video screen is
        // caught as it is created.
        connect(f->nav(), &ViewNavigator::viewCreated, this, [&view](OvView *made) {
            if (auto *v = qobject_cast<VideoView *>(made))
                view = v;
        });
        f->nav()->pushView(&VideoView::staticMetaObject, QVariant::fromValue(f->video()));
        QVERIFY(view);
        // The login screen came on top of it.
        QCOMPARE(f->nav()->activeView()->metaObject()->className(), "LoginView");
        // The order matters: full screen from the activation, then back to normal from the
        // deactivation. The states may arrive through the event loop, hence the retry.
        QTRY_COMPARE(states, (QList<Qt::WindowState>{Qt::WindowFullScreen, Qt::WindowNoState}));
        // Armed at the activation, stopped at the deactivation.
        QCOMPARE(view->hideControlsTimer()->deadline(), m_clock->now() + 3000);
        // A stopped timer keeps its last deadline, and the clock has not moved since the push, so
        // the comparison above proves that the timer had been armed.
        QVERIFY(!view->hideControlsTimer()->isActive());
        QVERIFY(!view->isLoadingPromptShown());
    }

    // End to end: a real video from the fake device plays and the screen shows its frames.
    void aRealVideoPlaysAndTheScreenShowsItsFrames()
    {
        f = std::make_unique<VideoScreenFixture>();
        QVERIFY(f->start(true, false));
        const auto video = f->video();
        const FakeAsset *asset = f->assetNamed(video->name());
        VideoView *view = f->open(video);
        QVERIFY(view);
        OvVideoPlayer *player = view->videoPlayer();
        QSignalSpy painted(player, &OvVideoPlayer::framePainted);
        QSignalSpy complete(player, &OvVideoPlayer::complete);
        QVERIFY(painted.wait(15000));
        QCOMPARE(player->playback()->source().toString(), f->streamAddress(video));
        QTRY_VERIFY_WITH_TIMEOUT(player->currentTime() > 1.0, 10000);

        const QImage shot = f->app->grab().toImage();
        QCOMPARE(shot.size(), QSize(480, 800));
        QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("video-480x800.png"))));
        OvVideoDisplay *picture = player->skin()->videoDisplay();
        // frameRect() is in the display's own coordinates, while the shot covers the whole window,
        // so the corner is mapped before sampling.
        const QRect drawn(picture->mapTo(f->app.get(), picture->frameRect().topLeft()), picture->frameRect().size());
        QVERIFY(!drawn.isEmpty());
        // The 320 x 240 picture across the width, its aspect kept.
        QCOMPARE(drawn.width(), 480);
        // 480 * 240 / 320 = 360.
        QCOMPARE(drawn.height(), 360);
        // The frame on screen at the moment of the grab is not known, so every frame is tried, at
        // ten per second of video, and the closest one counts. The start value lies far above the
        // largest possible distance of 255.
        double best = 1e9;
        const QSize size(asset->width, asset->height);
        for (int frame = 0; frame < int(asset->seconds * 10); ++frame)
            best = qMin(best, distance(shot, drawn, FakeMediaFactory::videoFrame(asset->seed, size, frame)));
        QVERIFY2(best < 12, qPrintable(QStringLiteral("no frame of the video within reach: %1").arg(best)));
        // The title bar and the controls lie over the picture, drawn in full.
        QVERIFY(view->actionBarVisible());
        QCOMPARE(f->keepAwake->idleMode(), IdleMode::KeepAwake);

        QVERIFY(complete.wait(15000));
        QVERIFY(view->areControlsShown());
        // The end of playback also gives up the hold on the device's idle mode, without the screen
        // being left.
        QCOMPARE(f->keepAwake->idleMode(), IdleMode::Normal);
        QCOMPARE(player->mediaState(), QStringLiteral("ready"));
    }
};

int main(int argc, char *argv[])
{
    // Done before QApplication is constructed, since the tests measure against a 480 x 800 window.
    usePhoneScreen(480, 800);
    QApplication app(argc, argv);
    TestVideoView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VideoView.moc"
