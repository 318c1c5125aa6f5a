// Saves the client's main screens as PNG files: the client signs in to the demo device and
// portal (run in this process) as it does at start, then opens each screen by its registered
// name with the data that screen takes, waits until it has settled and saves the window. A
// name that is not registered, a screen not built yet, is skipped with a line that says so.
// scripts/screenshots.sh runs it under a virtual display at 480x800.
//
// Usage: orvelle-screenshots OUTPUT_FOLDER [SHOT ...]   (default: every shot)

#include "app/OrvelleScreens.h"
#include "common/IMediaPlayer.h"
#include "fakes/FakeDemoServers.h"
#include "model/AssetCache.h"
#include "model/MediaCollectionVO.h"
#include "model/ToolBoxBuilders.h"
#include "model/UserAlbumVO.h"
#include "platform/HttpService.h"
#include "screens/AlbumSourcesView.h"
#include "screens/HomeView.h"
#include "screens/MediaCollectionView.h"
#include "screens/SearchView.h"
#include "services/DatabaseHelper.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "support/EventWait.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/frame/ViewRegistry.h"
#include "viewers/MusicView.h"
#include "viewers/OvVideoPlayer.h"
#include "viewers/PhotoView.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

constexpr int SIGN_IN_TIMEOUT_MS = 30000;
constexpr int SETTLE_TIMEOUT_MS = 20000;
// How long the screen must stay without a request under way to count as settled: room for
// the pictures that arrived to be decoded and drawn.
constexpr int QUIET_MS = 1200;
constexpr int VIDEO_ATTEMPTS = 3;
// The song plays this long before the screen's pause button stops it.
constexpr double PLAYED_SECONDS = 1.5;

struct Shot
{
    QString file;   // without ".png"
    QString screen; // the registered name
    std::function<QVariant()> data;
    // What the user does on the screen before the shot.
    std::function<void(OvView *)> prepare = {};
};

class Driver
{
public:
    Driver(FakeDemoServers &demo, Orvelle &window, const QDir &out) : m_demo(demo), m_window(window), m_out(out) {}

    FakeLibrary &library() { return m_demo.device().library(); }

    // The node at the path of names below the root of media source `source` (no names: the root).
    const FakeAsset *fakeNode(const QStringList &path, int source = 0)
    {
        const QList<const FakeAsset *> roots = library().mediaSourceRoots();
        const FakeAsset *node = source < roots.size() ? roots.at(source) : nullptr;
        for (const QString &name : path) {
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

    // The node as the client knows it before anything of its content was listed: what a
    // screen that lists the parent hands on.
    AssetVO::Ptr clientNode(const FakeAsset *asset)
    {
        return asset ? ToolBox::buildAssetVO(library().element(*asset), -1, true) : nullptr;
    }

    AssetVO::Ptr clientNode(const QStringList &path, int source = 0) { return clientNode(fakeNode(path, source)); }

    // The first owner of the gallery as the album owners screen lists it, the owner a tap
    // on its first row hands to the albums screen.
    QVariant firstAlbumOwner()
    {
        m_window.facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                            QVariantList{QStringLiteral("AlbumSourcesView"), QVariant()});
        settle();
        const auto *sources = qobject_cast<AlbumSourcesView *>(m_window.navigator()->activeView());
        const std::shared_ptr<UserAlbumList> listing = sources ? sources->listing() : nullptr;
        const std::shared_ptr<UserAlbumVO> owner = listing && !listing->empty() ? listing->at(0) : nullptr;
        back();
        return owner ? QVariant::fromValue(owner) : QVariant();
    }

    bool waitForSignedInHome()
    {
        return EventWait::until(
            [this] {
                return qobject_cast<HomeView *>(m_window.navigator()->activeView()) && ModuleShell::getInstance()->user();
            },
            SIGN_IN_TIMEOUT_MS);
    }

    // Until no request has been under way for QUIET_MS.
    bool settle()
    {
        QElapsedTimer total, quiet;
        total.start();
        quiet.start();
        while (total.elapsed() < SETTLE_TIMEOUT_MS) {
            if (HttpService::instance().activeCount() > 0)
                quiet.restart();
            else if (quiet.elapsed() >= QUIET_MS)
                return true;
            EventWait::until([] { return false; }, 50);
        }
        return false;
    }

    bool save(const QString &name)
    {
        QPixmap shot;
        // A real display shows what the video surface draws; a widget grab may not.
        if (QGuiApplication::platformName() == u"xcb" && m_window.screen())
            shot = m_window.screen()->grabWindow(m_window.winId());
        if (shot.isNull())
            shot = m_window.grab();
        const QString file = m_out.filePath(name + QStringLiteral(".png"));
        if (!shot.save(file)) {
            QTextStream(stderr) << "cannot write " << file << Qt::endl;
            return false;
        }
        QTextStream(stdout) << "saved " << file << Qt::endl;
        return true;
    }

    // Opens the screen over the home screen, saves it and goes back home.
    bool take(const Shot &shot)
    {
        if (!ViewRegistry::toViewClass(shot.screen)) {
            QTextStream(stdout) << "skipped " << shot.file << ": no screen " << shot.screen << " yet" << Qt::endl;
            return true;
        }
        for (int attempt = 1;; ++attempt) {
            OvView *view = open(shot);
            if (!view)
                return false;
            // The first playback under a fresh X display now and then stops with a stream
            // error; a video that failed is shown again rather than saved with its error.
            const QList<OvVideoPlayer *> players = view->findChildren<OvVideoPlayer *>();
            const bool failedVideo = std::any_of(players.cbegin(), players.cend(), [](const OvVideoPlayer *player) {
                return player->mediaState() == u"playbackError";
            });
            if (failedVideo && attempt < VIDEO_ATTEMPTS) {
                QTextStream(stderr) << "warning: " << shot.screen << ": the video did not play; again" << Qt::endl;
                back();
                continue;
            }
            const bool saved = save(shot.file);
            back();
            return saved;
        }
    }

private:
    OvView *open(const Shot &shot)
    {
        const QVariant data = shot.data ? shot.data() : QVariant();
        m_window.facade()->sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{shot.screen, data});
        OvView *view = m_window.navigator()->activeView();
        if (!view || QLatin1String(view->metaObject()->className()) != shot.screen) {
            QTextStream(stderr) << "the screen " << shot.screen << " did not open" << Qt::endl;
            return nullptr;
        }
        // A still photo: the slideshow neither slides nor fades while the shot is taken.
        if (auto *photos = qobject_cast<PhotoView *>(view)) {
            photos->setTransitionDurations(0, 0);
            if (photos->isPlayingSlideshow())
                photos->onPlayPauseClick();
        }
        if (shot.prepare)
            shot.prepare(view);
        if (!settle())
            QTextStream(stderr) << "warning: " << shot.screen << " still loading after " << SETTLE_TIMEOUT_MS << " ms"
                                << Qt::endl;
        return view;
    }

    void back()
    {
        m_window.navigator()->popToFirstView();
        settle();
    }

    FakeDemoServers &m_demo;
    Orvelle &m_window;
    QDir m_out;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("Orvelle"));
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(u'-')) {
        err << "usage: orvelle-screenshots OUTPUT_FOLDER [SHOT ...]" << Qt::endl;
        return 2;
    }
    const QDir out(args.first());
    if (!QDir().mkpath(out.path())) {
        err << "cannot create " << out.path() << Qt::endl;
        return 1;
    }
    const QStringList only = args.mid(1);

    FakeDemoServers demo;
    if (!demo.start(FakeDemoServers::Options())) {
        err << demo.errorString() << Qt::endl;
        return 1;
    }
    demo.device().server().setLogging(false);
    demo.portal().server().setLogging(false);
    // The portal's CA is trusted only through the client's CA setting; the account store is
    // one of this run's own.
    qputenv("ORVELLE_CA_FILE", QFile::encodeName(demo.caFile()));
    QTemporaryDir storage;
    DatabaseHelper::setStorageDirectory(storage.path());
    if (!storage.isValid() || !demo.writeAccountStore(DatabaseHelper::databasePath(Orvelle::DB_FILE))) {
        err << demo.errorString() << Qt::endl;
        return 1;
    }

    OrvelleScreens::registerAll();
    int status = 0;
    {
        Orvelle window;
        window.resize(480, 800);
        window.navigator()->setTransitionDuration(0);
        window.show();
        // The virtual display's pointer starts in its middle, over the home screen's second
        // entry: moved to the bottom corner, where nothing shows a hover.
        QCursor::setPos(window.screen(), QPoint(479, 799));
        Driver driver(demo, window, out);
        if (!driver.waitForSignedInHome()) {
            err << "the client did not reach the signed-in home screen" << Qt::endl;
            return 1;
        }
        driver.settle();

        const auto collection = [&driver](const QStringList &folder, const QString &start, bool autoStart) {
            return [&driver, folder, start, autoStart] {
                const AssetVO::Ptr startNode = start.isEmpty() ? nullptr : driver.clientNode(QStringList(folder) << start);
                return QVariant::fromValue(
                    std::make_shared<MediaCollectionVO>(driver.clientNode(folder), startNode, autoStart));
            };
        };
        const auto node = [&driver](const QStringList &path, int source = 0) {
            return [&driver, path, source] { return QVariant::fromValue(driver.clientNode(path, source)); };
        };
        const QList<Shot> shots{
            {QStringLiteral("home"), QStringLiteral("HomeView"), {}},
            {QStringLiteral("media-library"), QStringLiteral("MediaSourcesView"), {}},
            {QStringLiteral("folder-rows"), QStringLiteral("MediaCollectionView"), node({})},
            {QStringLiteral("photo-tiles"), QStringLiteral("MediaCollectionView"), node({QStringLiteral("Garden")}, 1),
             [](OvView *view) {
                 auto *contents = qobject_cast<MediaCollectionView *>(view);
                 if (QToolButton *photos = contents ? contents->filterButton(MediaCollectionView::SHOW_PHOTO_MEDIA) : nullptr)
                     photos->click();
             }},
            {QStringLiteral("photo-viewer"), QStringLiteral("PhotoView"),
             collection({QStringLiteral("Photos"), QStringLiteral("Holiday 2024")}, QStringLiteral("Lighthouse.jpg"), false)},
            // A song tapped in its folder: it plays a moment, then the screen's own button
            // pauses it, so the times are real ones.
            {QStringLiteral("music"), QStringLiteral("MusicView"),
             collection({QStringLiteral("Music")}, QStringLiteral("Morning Tone.mp3"), true),
             [](OvView *view) {
                 auto *music = qobject_cast<MusicView *>(view);
                 auto *playPause = music ? music->findChild<QToolButton *>(QStringLiteral("playPause")) : nullptr;
                 const bool played = playPause && EventWait::until(
                                                      [music] {
                                                          const auto &player = music->audioPlayer();
                                                          return player && player->isPlaying()
                                                                 && player->currentPosition() >= PLAYED_SECONDS;
                                                      },
                                                      SETTLE_TIMEOUT_MS);
                 if (played)
                     playPause->click();
                 else
                     QTextStream(stderr) << "warning: MusicView: the song did not play" << Qt::endl;
             }},
            {QStringLiteral("video"), QStringLiteral("VideoView"), node({QStringLiteral("Videos"), QStringLiteral("Circles.avi")})},
            {QStringLiteral("album-owners"), QStringLiteral("AlbumSourcesView"), {}},
            {QStringLiteral("albums"), QStringLiteral("AlbumsView"), [&driver] { return driver.firstAlbumOwner(); }},
            {QStringLiteral("search"), QStringLiteral("SearchView"), {},
             [](OvView *view) {
                 if (auto *search = qobject_cast<SearchView *>(view)) {
                     search->searchQueryInput()->setText(QStringLiteral("garden"));
                     search->searchBtn()->click();
                 }
             }},
        };
        for (const Shot &shot : shots) {
            if (!only.isEmpty() && !only.contains(shot.file))
                continue;
            // The home screen is the one signed in to, not one pushed again.
            const bool ok = shot.screen == u"HomeView" ? driver.save(shot.file) : driver.take(shot);
            if (!ok)
                status = 1;
        }
        window.close();
    }
    ModuleShell::resetInstance();
    AssetCache::instance().dispose();
    return status;
}
