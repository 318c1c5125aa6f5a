#pragma once

// Shared by the media library and contents screen tests: the application window at phone
// size, signed in to the fake device over loopback as its demo user (whose media sources
// are the device library's roots), time on a manual clock, and a record of every push.

#include "fakes/FakeDevice.h"
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "services/DirectoryContentsProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/popups/ErrorDialog.h"
#include "ui/popups/PopUpManager.h"

#include "shell/ShellTestDoubles.h"
#include "support/EventWait.h"
#include "support/FakeServerFixture.h"
#include "support/ManualClock.h"
#include "viewers/ViewerTestDoubles.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

class BrowsingScreenFixture
{
public:
    // The device and the client, before the window: the device library can still be changed.
    bool startDevice(QString *error)
    {
        m_clock = std::make_unique<ManualClock>();
        m_server = FakeServerFixture::signedInDevice(error);
        return bool(m_server);
    }

    // The window on the home screen, the user signed in with the library's media sources.
    bool startApp()
    {
        const FakeDevice::Account *account = device().account(FakeServerFixture::USER_NAME);
        if (!account)
            return false;
        ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(device().userElement(*account)));
        m_platform = std::make_unique<RecordedPlatform>();
        m_app = std::make_unique<Orvelle>();
        m_app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        m_app->resize(480, 800);
        m_app->navigator()->setTransitionDuration(0);
        m_app->start();
        pushes = std::make_shared<RecordingMediator>(QStringLiteral("pushes"), QStringList{ApplicationFacade::PUSH_VIEW});
        m_app->facade()->registerMediator(pushes);
        return EventWait::until([this] { return m_app->isSettingsLoaded(); });
    }

    // Everything back to a fresh client; no answer of one test lands in the next.
    void stop()
    {
        EventWait::until([] { return HttpService::instance().activeCount() == 0; });
        ToolBox::setUrlOpener(nullptr);
        pushes.reset();
        m_app.reset();
        m_platform.reset();
        m_server.reset();
        FakeServerFixture::resetClientState();
        AssetCache::instance().dispose();
        m_clock.reset();
    }

    FakeDevice &device() { return m_server->device(); }
    FakeHttpServer &server() { return m_server->device().server(); }
    FakeLibrary &library() { return m_server->device().library(); }
    Orvelle &app() { return *m_app; }
    ManualClock &clock() { return *m_clock; }

    void push(const QString &screen, const QVariant &data = {})
    {
        m_app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{screen, data});
    }
    void pop() { m_app->facade()->sendNotification(ApplicationFacade::POP_VIEW); }
    template<class View> View *active() const { return qobject_cast<View *>(m_app->navigator()->activeView()); }
    std::shared_ptr<DirectoryContentsProxy> directories() const
    {
        return m_app->facade()->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME);
    }

    // The listings of the node (not its pictures or times), and its modification-time requests.
    QList<FakeHttpRequest> listings(const QString &href) { return server().requestsTo(QRegularExpression::escape(href)); }
    QList<FakeHttpRequest> mtimeRequests(const QString &href)
    {
        return server().requestsTo(QRegularExpression::escape(href + QStringLiteral("/mtime")));
    }
    // Until no request is under way and what their answers queued has run.
    bool settle()
    {
        const bool idle = EventWait::until([] { return HttpService::instance().activeCount() == 0; });
        QCoreApplication::processEvents();
        return idle;
    }

    // The error dialogs on show.
    QList<ErrorDialog *> errorDialogs() const
    {
        QList<ErrorDialog *> out;
        for (QWidget *popUp : m_app->popUpManager()->popUps()) {
            if (auto *dialog = qobject_cast<ErrorDialog *>(popUp))
                out << dialog;
        }
        return out;
    }
    // Closes them by their button, as the user does.
    bool closeErrorDialogs()
    {
        for (ErrorDialog *dialog : errorDialogs())
            dialog->okButton()->click();
        return EventWait::until([this] { return errorDialogs().isEmpty(); });
    }

    // A node of the library by the names from a media source root down (the first root
    // when `root` is empty).
    const FakeAsset *fake(const QStringList &names, const QString &root = {})
    {
        const FakeAsset *node = nullptr;
        for (const FakeAsset *source : library().mediaSourceRoots()) {
            if (root.isEmpty() || source->name == root) {
                node = source;
                break;
            }
        }
        for (const QString &name : names) {
            const FakeAsset *found = nullptr;
            for (const QString &href : node ? node->children : QStringList()) {
                const FakeAsset *child = library().find(href);
                if (child && child->name == name)
                    found = child;
            }
            node = found;
        }
        return node;
    }
    const FakeAsset *fakeAlbum(const QString &name)
    {
        for (const FakeAsset *album : library().albums()) {
            if (album->name == name)
                return album;
        }
        return nullptr;
    }

    // The node as the client knows it from its parent's listing: counts, no entry loaded.
    AssetVO::Ptr listedNode(const FakeAsset *asset)
    {
        return asset ? ToolBox::buildAssetVO(library().element(*asset), -1, true) : nullptr;
    }
    // The node after a listing of its first `length` children (all for -1) under the filter.
    AssetVO::Ptr loadedNode(const FakeAsset *asset, int length = -1, const QString &filter = QStringLiteral("all"))
    {
        if (!asset)
            return nullptr;
        const bool folders = filter == u"all";
        return ToolBox::buildAssetVO(library().page(*asset, 0, {}, length, folders, filter, QStringLiteral("name")), 0, true);
    }

    // A media-source root as the media library makes it: a name and an href, no listing yet.
    static AssetVO::Ptr madeRoot(const FakeAsset &asset)
    {
        auto root = FolderVO::create();
        root->setHref(asset.href);
        root->setName(asset.name);
        root->setMediaSourceRoot(true);
        AssetCache::instance().addAsset(root);
        return root;
    }
    // A listing answered with an error document of the code, or (0) with a body that is no XML.
    static FakeFault failedListing(int error)
    {
        FakeFault fault;
        if (error)
            fault.errors = {{error, QStringLiteral("The plug-in did not start")}};
        else
            fault.body = QByteArrayLiteral("<html><body>Busy</body>");
        return fault;
    }

    // A new media source root of the user's (before startApp).
    QString addSource(const QString &name, const QString &id)
    {
        FakeAsset root;
        root.name = name;
        root.type = QStringLiteral("folder");
        root.mediaSourceId = id;
        return library().add({}, root).href;
    }

    static QString screenshotPath(const QString &name)
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }

    std::shared_ptr<RecordingMediator> pushes;

private:
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<FakeServerFixture> m_server;
    std::unique_ptr<RecordedPlatform> m_platform;
    std::unique_ptr<Orvelle> m_app;
};
