#pragma once

// Shared set-up of the video screen tests: a signed-in client against the fake device, the
// application at phone size on a phone-sized screen, a recording keep-awake, a chosen
// operating system, and the demo library's videos as records of the identity map.

#include "common/Constants.h"
#include "fakes/FakeLibrary.h"
#include "model/MediaCollectionVO.h"
#include "model/UserVO.h"
#include "model/VideoVO.h"
#include "platform/HttpService.h"
#include "platform/KeepAwake.h"
#include "platform/OperatingSystem.h"
#include "remote/ToolBox.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "viewers/VideoView.h"

#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/RecordingKeepAwake.h"
#include "support/widgets/ScreenRegistration.h"
#include "viewers/ScriptedVideoPlayer.h"

#include <QPointer>
#include <QtTest>

class VideoScreenFixture
{
public:
    ScreenRegistration screens; // first: registered before the window, cleared after it
    std::unique_ptr<FakeServerFixture> server;
    std::unique_ptr<Orvelle> app;
    std::shared_ptr<RecordingKeepAwake> keepAwake = std::make_shared<RecordingKeepAwake>();
    std::shared_ptr<RecordingMediator> recorder;
    QPointer<ScriptedVideoPlayer> player;

    // With `scripted`, screens get a ScriptedVideoPlayer, else the real one.
    bool start(bool signedIn = true, bool scripted = true, const QString &system = QStringLiteral("Linux 6.1.0-18-amd64"))
    {
        QString error;
        server = FakeServerFixture::signedInDevice(&error);
        if (!server) {
            qWarning() << error;
            return false;
        }
        if (signedIn)
            ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\"/>")));
        KeepAwake::setInstance(keepAwake);
        OperatingSystem::setNameSource([system] { return system; });
        if (scripted) {
            VideoView::setVideoPlayerFactory([this] {
                auto *made = new ScriptedVideoPlayer;
                player = made;
                return made;
            });
        }
        app = std::make_unique<Orvelle>();
        app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        app->navigator()->setTransitionDuration(0);
        app->resize(480, 800);
        app->show();
        if (!QTest::qWaitForWindowExposed(app.get()))
            return false;
        recorder = std::make_shared<RecordingMediator>(
            QStringLiteral("recorder"),
            QStringList{ApplicationFacade::PUSH_VIEW, ApplicationFacade::POP_VIEW, Constants::VALIDATE_LOGIN,
                        Constants::GET_ASSET_DETAILS_SUCCESS, Constants::GET_ASSET_DETAILS_FAULT});
        app->facade()->registerMediator(recorder);
        return true;
    }

    ~VideoScreenFixture()
    {
        // Requests still under way (the quiet search of the screen shown last, a hung one)
        // end against this test's client, not the next one's.
        const auto idle = [] { return HttpService::instance().activeCount() == 0; };
        (void)QTest::qWaitFor(idle, 2000); // best effort: a hung request is cut by the reset below
        server.reset();
        (void)QTest::qWaitFor(idle, 2000);
        recorder.reset();
        app.reset();
        VideoView::setVideoPlayerFactory(nullptr);
        KeepAwake::setInstance(nullptr);
        OperatingSystem::setNameSource(nullptr);
        FakeServerFixture::resetClientState();
    }

    ViewNavigator *nav() const { return app->navigator(); }
    VideoView *videoView() const { return qobject_cast<VideoView *>(nav()->activeView()); }

    // A video of the demo library as the client's record of it.
    std::shared_ptr<VideoVO> video(const QString &name = QStringLiteral("Circles.avi"))
    {
        const FakeAsset *asset = assetNamed(name);
        return asset ? std::dynamic_pointer_cast<VideoVO>(ToolBox::buildAssetVO(server->device().library().element(*asset)))
                     : nullptr;
    }
    const FakeAsset *assetNamed(const QString &name)
    {
        for (const QString &folder : {QStringLiteral("videos"), QStringLiteral("music")}) {
            const FakeAsset *parent = server->device().library().find(FakeLibrary::FILES_ROOT + QStringLiteral("my-library/") + folder);
            for (const QString &child : parent ? parent->children : QStringList()) {
                const FakeAsset *a = server->device().library().find(child);
                if (a && a->name == name)
                    return a;
            }
        }
        return nullptr;
    }

    VideoView *open(const std::shared_ptr<VideoVO> &video)
    {
        nav()->pushView(&VideoView::staticMetaObject, QVariant::fromValue(video));
        return videoView();
    }

    // The address the screen must play: the device's, with the session id last.
    QString streamAddress(const std::shared_ptr<VideoVO> &video) const
    {
        return server->device().baseUrl() + video->href() + QStringLiteral("/src?VARODADIID=")
               + server->device().lastSessionId();
    }

    // Answers the details request of the video with this element's attributes instead.
    void answerDetails(const std::shared_ptr<VideoVO> &video, const QList<std::pair<QString, QString>> &attributes)
    {
        const QString href = video->href();
        FakeDevice &device = server->device();
        device.addRoute("GET", QRegularExpression::escape(href), [&device, href, attributes](const FakeHttpRequest &) {
            XmlElement::Ptr element = device.library().element(*device.library().find(href));
            for (const auto &[key, value] : attributes)
                element->setAttribute(key, value);
            return FakeDevice::reply(element);
        });
    }

    int detailsAnswers() const
    {
        return recorder->count(Constants::GET_ASSET_DETAILS_SUCCESS) + recorder->count(Constants::GET_ASSET_DETAILS_FAULT);
    }
};
