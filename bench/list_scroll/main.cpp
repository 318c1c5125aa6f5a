// A folder of 10,000 photos (and one of 1,000; fewer in a short run) from the fake device, shown by OvList as
// rows with 80-pixel thumbnails and as 109-pixel photo tiles, scrolled from top to bottom
// in fixed steps while the thumbnails arrive through the content cache. The device runs on
// a thread of its own and answers without Nagle's delay.
//
// Reported: the worst and the 99th-percentile frame (the layout and paint of a scroll step,
// and every repaint that arriving thumbnails cause) against 16 ms; the renderers alive and
// the resident bytes at 1,000 and at 10,000 entries; and the time from a merged page to the
// first painted frame against a plain QListView painting as many text rows, measured in
// the same run.
//
// Usage: bench_list_scroll [--short] [step-pixels]; exits with 1 when a target is missed.

#include "common/Constants.h"
#include "fakes/FakeDevice.h"
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "platform/Mediator.h"
#include "platform/Notification.h"
#include "platform/StyleManager.h"
#include "remote/Marvoss.h"
#include "remote/RemoteStubBase.h"
#include "services/DirectoryContentsProxy.h"
#include "services/HttpByteFetcher.h"
#include "services/MediaCacheManager.h"
#include "services/OvContentCache.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/lists/OvList.h"

#include "support/BenchDevice.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/BenchWait.h"
#include "support/EventWait.h"
#include "ui/lists/ContentsRenderers.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <tuple>

namespace {

constexpr double FRAME_TARGET_MS = 16.0;
constexpr double FIRST_PAINT_TARGET = 1.2;
const QString KEY = QStringLiteral("orvelle");

// The fake device on its own thread, with a folder of many photos and one of fewer.
struct Device
{
    QString big;
    QString thousand;
    std::atomic<int> thumbnails{0};
    DeviceThread thread;

    Device(int bigEntries, int smallEntries)
        : thread([this, bigEntries, smallEntries](FakeDevice &device) {
              const QString root = device.library().mediaSourceRoots().first()->href;
              big = device.library().addPhotoFolder(root, QStringLiteral("Camera"), bigEntries);
              thousand = device.library().addPhotoFolder(root, QStringLiteral("Scans"), smallEntries);
              QObject::connect(&device.server(), &FakeHttpServer::requestReceived, &device.server(),
                               [this](const FakeHttpRequest &request) {
                                   if (request.path.endsWith("/thumbnail"))
                                       ++thumbnails;
                               });
          })
    {
    }
};

// Set when a wait gave up: the figures are then not to be trusted.
bool g_gaveUp = false;

bool waitUntil(const std::function<bool()> &condition, int timeoutMs, const char *what)
{
    if (EventWait::until(condition, timeoutMs))
        return true;
    std::fprintf(stderr, "gave up waiting: %s\n", what);
    g_gaveUp = true;
    return false;
}

// The window: it times every paint of its contents (an update request is one frame).
class Host : public QWidget
{
public:
    QList<double> *frames = nullptr;
    int painted = 0;

    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::UpdateRequest)
            return QWidget::event(e);
        QElapsedTimer timer;
        timer.start();
        const bool handled = QWidget::event(e);
        ++painted;
        if (frames)
            frames->append(double(timer.nsecsElapsed()) / 1e6);
        return handled;
    }
};

// A content cache with an empty disk cache of its own, for the rows and tiles made while
// it lives: every thumbnail comes from the device.
struct Pictures
{
    QTemporaryDir documents;
    std::unique_ptr<OvContentCache> cache;

    Pictures()
    {
        MediaCacheManager::resetInstance();
        MediaCacheManager::setDocumentsFolder(documents.path());
        cache = std::make_unique<OvContentCache>(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
        kittest::contentsLoader() = cache.get();
    }
    ~Pictures()
    {
        kittest::contentsLoader() = nullptr;
        cache->removeAllQueueEntries();
        // Downloads already under way end into the disk cache; let them before it goes. They
        // run on the byte fetcher's thread, not through the UI thread's HTTP service.
        waitUntil([this] { return cache->numActiveRequests() == 0 && cache->numQueuedRequests() == 0; }, 30000,
                  "downloads");
        waitUntil([] { return MediaCacheManager::instance().pendingOperations() == 0; }, 30000, "disk");
        cache.reset();
        MediaCacheManager::resetInstance();
    }
};

// Hears the listing answers.
class Answers : public Mediator
{
public:
    Answers() : Mediator(QStringLiteral("benchAnswers")) {}
    QStringList listNotificationInterests() const override
    {
        return {Constants::GET_DIRECTORY_CONTENTS_SUCCESS, Constants::GET_DIRECTORY_CONTENTS_FAILURE,
                Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR};
    }
    void handleNotification(const Notification &n) override
    {
        // A failed listing or an error the pipeline reports: printed, the wait then gives up.
        if (n.getName() != Constants::GET_DIRECTORY_CONTENTS_SUCCESS) {
            std::fprintf(stderr, "%s\n", qPrintable(n.getName()));
            for (const MarvossError &e : n.getBody().value<MarvossErrors>())
                std::fprintf(stderr, "  error %d %s\n", e.errorID(), qPrintable(e.message()));
            return;
        }
        ++count;
        if (merged)
            merged();
    }

    int count = 0;
    std::function<void()> merged;
};

struct Loader
{
    std::shared_ptr<DirectoryContentsProxy> proxy;
    std::shared_ptr<Answers> answers;

    // The whole folder in one request, as the contents screen asks; the page is merged into
    // the node before the answer's notification, which calls merged().
    void load(const std::shared_ptr<FolderVO> &folder, int entries, std::function<void()> merged = {})
    {
        const int before = answers->count;
        answers->merged = std::move(merged);
        proxy->loadDirectoryContents(folder, 0, {}, entries, true, Constants::SHOW_ALL_DOCS, Constants::SORT_NAME, true);
        waitUntil([&] { return answers->count > before; }, 60000, "listing");
        answers->merged = {};
    }
};

struct ScrollRun
{
    QList<double> frames;
    int renderers = 0;
    int steps = 0;
};

// Rows and tiles that ask for their thumbnails at once: every item scrolled over starts a
// load, the heaviest stream of arriving pictures.
template<class R> void eagerRenderers(OvList &list)
{
    list.setItemRendererFactory([](QWidget *parent) -> IItemRenderer * {
        auto *renderer = new R(parent);
        renderer->setStyleValue(QStringLiteral("iconDelay"), 0);
        return renderer;
    });
}

// From top to bottom in fixed steps, each step timed as its layout and paint; arriving
// thumbnails repaint in between and are timed by the window.
ScrollRun scrollThrough(Host &host, OvList &list, int step, int pauseMs)
{
    ScrollRun run;
    host.frames = &run.frames;
    QScrollBar *bar = list.verticalScrollBar();
    for (int value = 0;; value += step) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(std::min(value, bar->maximum()));
        list.viewport()->repaint();
        run.frames.append(double(timer.nsecsElapsed()) / 1e6);
        ++run.steps;
        BenchWait::pause(pauseMs); // thumbnails arrive, their rows repaint
        if (value >= bar->maximum())
            break;
    }
    host.frames = nullptr;
    run.renderers = list.rendererCount();
    return run;
}

// A new folder node of the device's folder, its child list sized and empty.
std::shared_ptr<FolderVO> folderNode(const QString &href)
{
    AssetCache::instance().dispose();
    auto folder = FolderVO::create();
    folder->setHref(href);
    folder->setType(QStringLiteral("folder"));
    AssetCache::instance().addAsset(folder);
    return folder;
}

// Time from the merged page to the first painted frame of the list.
double listFirstPaint(Host &host, Loader &loader, const std::shared_ptr<FolderVO> &folder, int entries, OvList &list)
{
    list.setCollection(folder->getchildren());
    waitUntil([&] { return host.painted > 0; }, 60000, "list shown");
    QElapsedTimer timer;
    int paintedAtMerge = 0;
    loader.load(folder, entries, [&] {
        timer.start();
        paintedAtMerge = host.painted;
    });
    waitUntil([&] { return timer.isValid() && host.painted > paintedAtMerge; }, 60000, "list painted");
    return double(timer.nsecsElapsed()) / 1e6;
}

// The same for a plain QListView given as many text rows.
double plainFirstPaint(Host &host, const QStringList &names)
{
    auto *view = new QListView(&host);
    view->setUniformItemSizes(true);
    auto *model = new QStringListModel(view);
    view->setModel(model);
    host.layout()->addWidget(view);
    view->show();
    waitUntil([&] { return host.painted > 0; }, 60000, "view shown");
    BenchWait::pause(20);
    const int before = host.painted;
    QElapsedTimer timer;
    timer.start();
    model->setStringList(names);
    waitUntil([&] { return host.painted > before; }, 60000, "view painted");
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    delete view;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv);
    QApplication app(argc, argv);
    const int step = run.number(1, 240, 240);
    const int rounds = run.pick(5, 1);
    StyleManager::instance().loadStyleSheet(QStringLiteral(":/styles/kit.css"));
    {
        QFile sheet(QStringLiteral(":/styles/orvelle.qss"));
        if (sheet.open(QIODevice::ReadOnly))
            app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }

    const int bigEntries = run.pick(10000, 400);
    const int smallEntries = run.pick(1000, 100);
    Device device(bigEntries, smallEntries);

    // The client signed in to it.
    device.thread.signInClient();
    ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(
        XmlElement::parse(QByteArrayLiteral("<user username=\"demo\" href=\"/api/2.0/rest/accounts/users/demo\"/>"))));
    RemoteStubBase::storeReleaseVersion(device.thread.release());
    auto *facade = ApplicationFacade::getInstance(KEY);
    facade->registerProxy(ModuleShell::getInstance());
    Loader loader;
    loader.proxy = std::make_shared<DirectoryContentsProxy>();
    facade->registerProxy(loader.proxy);
    loader.answers = std::make_shared<Answers>();
    facade->registerMediator(loader.answers);

    MediaCacheManager::setApplicationIdSource([] { return QStringLiteral("com.example.orvelle.bench"); });

    bool ok = true;
    struct Size
    {
        int entries;
        QString href;
        int viewRenderers = 0, rowRenderers = 0, tileRenderers = 0;
        qint64 viewBefore = 0, viewAfter = 0, picturesAfter = 0;
    };
    QList<Size> sizes{{smallEntries, device.thousand}, {bigEntries, device.big}};
    QList<double> allFrames;
    for (Size &size : sizes) {
        Host host;
        host.resize(480, 800);
        auto *column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        host.show();
        const auto addList = [&] {
            auto *list = new OvList(&host);
            list->setObjectName(QStringLiteral("verticalList"));
            column->addWidget(list);
            list->show();
            return list;
        };

        // Merged page to first paint, against a plain QListView, several rounds.
        QList<double> listMs, plainMs;
        QStringList names;
        for (int round = 0; round < rounds; ++round) {
            Pictures pictures;
            auto folder = folderNode(size.href);
            OvList *list = addList();
            list->setItemRenderer<kittest::ContentsRow>();
            listMs.append(listFirstPaint(host, loader, folder, size.entries, *list));
            if (names.isEmpty()) {
                for (const AssetVO::Ptr &child : folder->getchildren()->toVector())
                    names.append(child ? child->name() : QString());
            }
            delete list;
            plainMs.append(plainFirstPaint(host, names));
        }

        auto folder = folderNode(size.href);
        loader.load(folder, size.entries);
        ScrollRun view, rows, tiles;
        int rowThumbnails = 0, tileThumbnails = 0;
        {
            // The view alone: scrolled faster than the icon delay, no row asks for a picture.
            Pictures pictures;
            OvList *list = addList();
            list->setItemRenderer<kittest::ContentsRow>();
            list->setCollection(folder->getchildren());
            waitUntil([&] { return list->rendererCount() > 0; }, 10000, "renderers");
            size.viewBefore = BenchStats::residentBytes();
            view = scrollThrough(host, *list, step, 0);
            size.viewAfter = BenchStats::residentBytes();
            size.viewRenderers = view.renderers;
            delete list;
        }
        {
            // Rows while every row's thumbnail comes from the device.
            Pictures pictures;
            OvList *list = addList();
            eagerRenderers<kittest::ContentsRow>(*list);
            list->setCollection(folder->getchildren());
            waitUntil([&] { return list->rendererCount() > 0; }, 10000, "renderers");
            const int before = device.thumbnails;
            rows = scrollThrough(host, *list, step, 8);
            rowThumbnails = device.thumbnails - before;
            size.rowRenderers = rows.renderers;
            delete list;
        }
        {
            Pictures pictures;
            OvList *list = addList();
            eagerRenderers<kittest::PhotoTile>(*list);
            list->setListLayout(OvList::Layout::Tile);
            list->setCollection(folder->getchildren());
            waitUntil([&] { return list->rendererCount() > 0; }, 10000, "renderers");
            const int before = device.thumbnails;
            tiles = scrollThrough(host, *list, step, 8);
            tileThumbnails = device.thumbnails - before;
            size.tileRenderers = tiles.renderers;
            size.picturesAfter = BenchStats::residentBytes();
            delete list;
        }

        const double listFirst = BenchStats::median(listMs);
        const double plainFirst = BenchStats::median(plainMs);
        const double ratio = plainFirst > 0 ? listFirst / plainFirst : 0;
        std::printf("%d entries\n", size.entries);
        for (const auto &[name, run, arrived] : {std::tuple{"view", &view, -1}, std::tuple{"rows", &rows, rowThumbnails},
                                                 std::tuple{"tiles", &tiles, tileThumbnails}}) {
            const double worst = BenchStats::percentile(run->frames, 1.0);
            const double p99 = BenchStats::percentile(run->frames, 0.99);
            std::printf("  %-5s %5d steps of %d px, %5lld frames: worst %6.2f ms, 99th %6.2f ms, median %5.2f ms; ",
                        name, run->steps, step, qlonglong(run->frames.size()), worst, p99,
                        BenchStats::median(run->frames));
            if (arrived >= 0)
                std::printf("%d thumbnails from the device meanwhile; ", arrived);
            else
                std::printf("no thumbnail asked for; ");
            std::printf("%d renderers alive\n", run->renderers);
            allFrames += run->frames;
            ok = ok && worst <= FRAME_TARGET_MS && p99 <= FRAME_TARGET_MS;
        }
        std::printf("  merged page to first paint: %.2f ms (median of %d); QListView, %lld text rows: %.2f ms; "
                    "ratio %.2f (target %.2f)\n",
                    listFirst, rounds, qlonglong(names.size()), plainFirst, ratio, FIRST_PAINT_TARGET);
        std::printf("  resident: %.1f MiB before the view's scroll, %.1f MiB after it (%+.1f MiB); "
                    "%.1f MiB after the thumbnail scrolls\n",
                    double(size.viewBefore) / (1 << 20), double(size.viewAfter) / (1 << 20),
                    double(size.viewAfter - size.viewBefore) / (1 << 20), double(size.picturesAfter) / (1 << 20));
        ok = ok && ratio <= FIRST_PAINT_TARGET;
    }
    const Size &small = sizes[0];
    const Size &large = sizes[1];
    std::printf("renderers alive at %d and %d entries: view %d and %d, rows %d and %d, tiles %d and %d\n",
                small.entries, large.entries, small.viewRenderers, large.viewRenderers, small.rowRenderers,
                large.rowRenderers, small.tileRenderers, large.tileRenderers);
    std::printf("the view's scroll grew the resident set by %+.1f MiB at %d and %+.1f MiB at %d entries\n",
                double(small.viewAfter - small.viewBefore) / (1 << 20), small.entries,
                double(large.viewAfter - large.viewBefore) / (1 << 20), large.entries);
    std::printf("all frames: worst %.2f ms, 99th %.2f ms (target %.0f ms)\n", BenchStats::percentile(allFrames, 1.0),
                BenchStats::percentile(allFrames, 0.99), FRAME_TARGET_MS);
    // The view does not grow with the entries: the same renderers at both sizes.
    const bool bounded = large.viewRenderers <= small.viewRenderers && large.rowRenderers <= small.rowRenderers
                         && large.tileRenderers <= small.tileRenderers;

    facade->removeMediator(loader.answers->getMediatorName());
    device.thread.stop();
    if (g_gaveUp) {
        std::printf("a wait gave up: the figures are not to be trusted\n");
        return 2;
    }
    return run.finish(ok, bounded);
}
