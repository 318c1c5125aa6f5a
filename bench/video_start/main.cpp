// Video start: from the video screen's activation to the first frame painted on it, against
// a bare QMediaPlayer with a QVideoSink playing the same address from the same fake device,
// measured to the first frame that reaches the sink, in the same run. The fake device runs
// on a thread of its own; every wait is a real event loop on the signal waited for.

#include "fakes/FakeDevice.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"
#include "model/VideoVO.h"
#include "platform/KeepAwake.h"
#include "remote/Marvoss.h"
#include "shell/ModuleShell.h"
#include "remote/ToolBox.h"
#include "support/FakeServerFixture.h"
#include "support/PhoneScreen.h"
#include "support/RecordingKeepAwake.h"
#include "ui/Orvelle.h"
#include "ui/ViewNavigator.h"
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

constexpr int RUNS = 25;
constexpr int WAIT_MS = 20000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Runs an event loop until `signal` of `sender` or the time is up; true when it came.
template<class Sender, class Signal> bool waitFor(Sender *sender, Signal signal, int timeoutMs = WAIT_MS)
{
    QEventLoop loop;
    bool came = false;
    const auto connection = QObject::connect(sender, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return came;
}

// Lets queued work (a stopped pipeline, the next screen's requests) settle between runs.
void settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Server
{
    QThread thread;
    QObject context; // lives on the thread
    FakeDevice *device = nullptr;
    QString baseUrl;
    QString sessionId;
    QString videoHref;
    XmlElement::Ptr videoElement;

    void start()
    {
        context.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            &context,
            [this] {
                device = new FakeDevice();
                FakeDevice::Account a;
                a.userName = FakeServerFixture::USER_NAME;
                a.password = FakeServerFixture::PASSWORD;
                device->addAccount(a);
                device->server().setLogging(false);
                device->start();
                baseUrl = device->baseUrl();
                sessionId = device->openSession(a.userName);
                videoHref = FakeLibrary::FILES_ROOT + QStringLiteral("my-library/videos/circles-avi");
                // Made here, before the first request: the library fills itself on the thread.
                videoElement = device->library().element(*device->library().find(videoHref));
                device->library().content(videoHref);
            },
            Qt::BlockingQueuedConnection);
    }
    void stop()
    {
        QMetaObject::invokeMethod(&context, [this] { delete device; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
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
    if (view && timer.isValid() && waitFor(view->videoPlayer(), &OvVideoPlayer::framePainted))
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    usePhoneScreen(480, 800);
    QApplication application(argc, argv);

    Server server;
    server.start();

    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    XmlElement::Ptr session = XmlElement::create(u"session");
    session->setAttribute(u"href", QString(FakeDevice::API + QStringLiteral("/sessions/") + server.sessionId));
    shell->setInitParametersFromMap({{Marvoss::MARVOSS_URI, server.baseUrl}, {Marvoss::SESSION_ID, server.sessionId}});
    shell->setMarvossSession(std::make_shared<MarvossSessionVO>(session));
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
        for (int i = 0; i < RUNS; ++i) {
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
            const double s = median(screens);
            const double b = median(bares);
            const double ratio = s / b;
            std::printf("video start, median of %d runs (ms)\n", RUNS);
            std::printf("  video screen: activation to first frame painted   %8.2f\n", s);
            std::printf("  bare QMediaPlayer + QVideoSink: to first frame     %8.2f\n", b);
            std::printf("  ratio %.2f (target <= 1.30): %s\n", ratio, ratio <= 1.3 ? "met" : "NOT met");
            status = ratio <= 1.3 ? 0 : 1;
        }
    }
    KeepAwake::setInstance(nullptr);
    ModuleShell::resetInstance();
    server.stop();
    return status;
}
