// Video start: from the video screen's activation to the first frame painted on it, against
// a bare QMediaPlayer with a QVideoSink playing the same address from the same fake device,
// measured to the first frame that reaches the sink, in the same run. The fake device runs
// on a thread of its own; every wait is a real event loop on the signal waited for.
//
// Usage: bench_video_start [--short] [runs]

#include "fakes/FakeDevice.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"
#include "model/VideoVO.h"
#include "platform/KeepAwake.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "shell/ModuleShell.h"
#include "support/BenchDevice.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/BenchWait.h"
#include "support/PhoneScreen.h"
#include "support/RecordingKeepAwake.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "viewers/OvVideoPlayer.h"
#include "viewers/VideoView.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double TARGET = 1.3;
constexpr int WAIT_MS = 20000;

// Lets queued work (a stopped pipeline, the next screen's requests) settle between runs.
void settle(int ms = 150)
{
    BenchWait::pause(ms);
}

// The fake device on its own thread, with the library's video ready before the first request.
struct Server
{
    QString videoHref = FakeLibrary::FILES_ROOT + QStringLiteral("my-library/videos/circles-avi");
    XmlElement::Ptr videoElement;
    DeviceThread thread;

    Server()
        : thread([this](FakeDevice &device) {
              // Made here, before the first request: the library fills itself on the thread.
              videoElement = device.library().element(*device.library().find(videoHref));
              device.library().content(videoHref);
          })
    {
    }
};

// Milliseconds from the screen's activation to its first painted frame; -1 when none came.
double screenStart(Orvelle &app, const std::shared_ptr<VideoVO> &video)
{
    QPointer<VideoView> view;
    QElapsedTimer timer;
    // Connected before the screen's mediator exists, so the clock starts ahead of its work.
    const auto made = QObject::connect(app.navigator(), &ViewNavigator::viewCreated, &app, [&](OvView *v) {
        view = qobject_cast<VideoView *>(v);
        QObject::connect(v, &OvView::ovViewActivate, v, [&timer] { timer.start(); }, Qt::DirectConnection);
    });
    app.navigator()->pushView(&VideoView::staticMetaObject, QVariant::fromValue(video));
    QObject::disconnect(made);
    // The frame is painted in a later turn of the event loop, after the activation has run.
    double elapsed = -1;
    if (view && timer.isValid() && BenchWait::forSignal(view->videoPlayer(), &OvVideoPlayer::framePainted, WAIT_MS))
        elapsed = double(timer.nsecsElapsed()) / 1e6;
    app.navigator()->popView();
    settle();
    return elapsed;
}

// Milliseconds from a new player's play to the first frame in its sink.
double bareStart(const QUrl &address)
{
    QMediaPlayer player;
    QVideoSink sink;
    player.setVideoSink(&sink);
    QAudioOutput *audio = nullptr;
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        audio = new QAudioOutput(&player);
        player.setAudioOutput(audio);
    }
    QEventLoop loop;
    bool came = false;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &loop, [&](const QVideoFrame &frame) {
        if (frame.isValid() && !came) {
            came = true;
            loop.quit();
        }
    });
    QTimer::singleShot(WAIT_MS, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    player.setSource(address);
    player.play();
    loop.exec();
    const double elapsed = came ? double(timer.nsecsElapsed()) / 1e6 : -1;
    player.stop();
    settle();
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRun run(argc, argv, BenchRun::Display::Offscreen);
    usePhoneScreen(480, 800);
    QApplication application(argc, argv);
    const int runs = run.number(1, 25, 2);

    Server server;
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    server.thread.signInClient();
    shell->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\"/>")));
    KeepAwake::setInstance(std::make_shared<RecordingKeepAwake>());

    const auto video = std::dynamic_pointer_cast<VideoVO>(ToolBox::buildAssetVO(server.videoElement));
    const QUrl address(ToolBox::buildURL(video->href() + QStringLiteral("/src")));

    int status = 0;
    {
        Orvelle app;
        app.setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        app.navigator()->setTransitionDuration(0);
        app.resize(480, 800);
        app.show();
        settle(300);

        // Warm-up: plug-ins, decoders, first connections.
        for (int i = 0; i < 2; ++i) {
            screenStart(app, video);
            bareStart(address);
        }
        QList<double> screens, bares;
        for (int i = 0; i < runs; ++i) {
            const double s = screenStart(app, video);
            const double b = bareStart(address);
            if (s < 0 || b < 0) {
                std::fprintf(stderr, "run %d showed no frame\n", i);
                status = 2;
                break;
            }
            screens << s;
            bares << b;
        }
        if (status == 0) {
            const double s = BenchStats::median(screens);
            const double b = BenchStats::median(bares);
            const double ratio = s / b;
            std::printf("video start, median of %d runs (ms)\n", runs);
            std::printf("  video screen: activation to first frame painted   %8.2f\n", s);
            std::printf("  bare QMediaPlayer + QVideoSink: to first frame     %8.2f\n", b);
            std::printf("  ratio %.2f (target <= %.2f): %s\n", ratio, TARGET, ratio <= TARGET ? "met" : "NOT met");
            status = run.finish(ratio <= TARGET);
        }
    }
    KeepAwake::setInstance(nullptr);
    ModuleShell::resetInstance();
    server.thread.stop();
    return status;
}
