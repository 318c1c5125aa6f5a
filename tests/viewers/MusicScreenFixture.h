#pragma once

// Shared set-up of the music screen tests: a signed-in client against the fake device, the
// application window at phone size, the client's records of the device's folders and songs,
// and opening the music screen by its registered name as the contents screen does.

#include "fakes/FakeLibrary.h"
#include "model/AssetCache.h"
#include "model/AudioVO.h"
#include "model/MediaCollectionVO.h"
#include "model/UserVO.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/pictures/OvImage.h"
#include "ui/popups/PopUpManager.h"
#include "viewers/MusicView.h"

#include "support/FakeServerFixture.h"
#include "support/widgets/ScreenRegistration.h"

#include <QtTest>

class MusicScreenFixture
{
public:
    ScreenRegistration screens; // first: registered before the window, cleared after it
    std::unique_ptr<FakeServerFixture> server;
    std::unique_ptr<Orvelle> app;

    // A signed-in client and the window on its home screen; `library` replaces the demo one.
    bool start(const std::optional<FakeLibrary> &library = std::nullopt)
    {
        QString error;
        server = FakeServerFixture::signedInDevice(&error);
        if (!server) {
            qWarning() << error;
            return false;
        }
        if (library)
            server->device().setLibrary(*library);
        ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\"/>")));
        app = std::make_unique<Orvelle>();
        app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        app->resize(480, 800);
        app->navigator()->setTransitionDuration(0);
        app->start();
        return QTest::qWaitFor([this] { return app->isSettingsLoaded(); }, 5000);
    }

    ~MusicScreenFixture()
    {
        if (app)
            app->navigator()->popAll();
        // Requests still under way end against this test's client, not the next one's.
        const auto idle = [] { return HttpService::instance().activeCount() == 0; };
        (void)QTest::qWaitFor(idle, 5000);
        app.reset();
        server.reset();
        AssetCache::instance().dispose();
        FakeServerFixture::resetClientState();
    }

    FakeLibrary &library() { return server->device().library(); }
    FakeHttpServer &http() { return server->device().server(); }
    ViewNavigator *nav() const { return app->navigator(); }
    MusicView *musicView() const { return qobject_cast<MusicView *>(nav()->activeView()); }

    const FakeAsset *fakeAsset(const QString &parentHref, const QString &name)
    {
        const FakeAsset *parent = library().find(parentHref);
        for (const QString &href : parent ? parent->children : QStringList()) {
            const FakeAsset *child = library().find(href);
            if (child && child->name == name)
                return child;
        }
        return nullptr;
    }

    // The client's record of the node, as the listing of its parent made it.
    AssetVO::Ptr clientNode(const QString &href)
    {
        const FakeAsset *asset = library().find(href);
        return asset ? ToolBox::buildAssetVO(library().element(*asset), -1, true) : nullptr;
    }
    std::shared_ptr<AudioVO> clientSong(const QString &parentHref, const QString &name)
    {
        const FakeAsset *asset = fakeAsset(parentHref, name);
        return asset ? std::dynamic_pointer_cast<AudioVO>(clientNode(asset->href)) : nullptr;
    }

    // The music screen opened on a new collection, pushed by name with the collection.
    MusicView *open(const std::shared_ptr<MediaCollectionVO> &collection)
    {
        app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                        QVariantList{QStringLiteral("MusicView"), QVariant::fromValue(collection)});
        MusicView *view = musicView();
        if (view)
            view->setEffectDurations(0, 0, 0);
        return view;
    }
    MusicView *openSong(const QString &folderHref, const QString &songName)
    {
        const std::shared_ptr<AudioVO> song = clientSong(folderHref, songName);
        if (!song)
            return nullptr;
        return open(std::make_shared<MediaCollectionVO>(clientNode(folderHref), song, true));
    }
    // The way back from another screen's now-playing cover.
    MusicView *tapNowPlaying()
    {
        OvView *screen = nav()->activeView();
        if (!screen || !screen->isNowPlayingShown())
            return nullptr;
        QTest::mouseClick(screen->nowPlayingCover(), Qt::LeftButton);
        MusicView *view = musicView();
        if (view)
            view->setEffectDurations(0, 0, 0);
        return view;
    }

    QList<QWidget *> popUps() const { return app->popUpManager()->popUps(); }
    // The pop-ups of that kind on screen.
    template<class D>
    int dialogs() const
    {
        int n = 0;
        for (QWidget *popUp : popUps())
            n += qobject_cast<D *>(popUp) ? 1 : 0;
        return n;
    }

    QStringList srcRequests()
    {
        QStringList paths;
        for (const FakeHttpRequest &r : http().requestsTo(QStringLiteral(".*/src")))
            paths << QString::fromLatin1(r.path);
        return paths;
    }
};
