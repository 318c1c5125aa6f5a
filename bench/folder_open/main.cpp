// Opening a folder of 10,000 photos from the contents screen of its parent, in the
// application window at 480x800, against the fake device on loopback (on a thread of its
// own). Timed: from the tap on the folder's row to the end of the first frame that shows
// the new screen's first page of rows with their records (the listing of all 10,000
// children asked for, answered, parsed, merged and drawn).
//
// The screen's set-up waits 200 ms after it opens by design; the bench's clock is moved past
// that wait at once, so the figure is the work alone.
//
// Baseline, measured in the same run on the same reply: one curl round trip for the same
// URL (curl's own time_total), one bare QXmlStreamReader pass over the reply's bytes, and one
// frame of a plain widget that draws as many rows (a square and two lines of text each).
// Also printed, to show where the time goes: when the device had built its reply (its share
// is in both sides), when the merged answer was announced, and the client's parse of the
// same bytes alone.
//
// Usage: bench_folder_open [--short] [rounds]; exits with 1 when the target is missed.

#include "common/Constants.h"
#include "fakes/FakeDevice.h"
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"
#include "platform/HttpService.h"
#include "platform/Mediator.h"
#include "platform/Notification.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "screens/MediaCollectionView.h"
#include "screens/MediaCollectionViewMediator.h"
#include "services/MediaCacheManager.h"
#include "services/OvContentCache.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/lists/OvIconItemRenderer.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/ApplicationContentCache.h"

#include "support/BenchDevice.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/EventWait.h"
#include "support/ManualClock.h"
#include "support/widgets/ScreenRegistration.h"
#include "viewers/ViewerTestDoubles.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

namespace {

constexpr double TARGET = 1.3;
constexpr int WAIT_MS = 120000;
int g_entries = 10000; // in each opened folder

// One monotonic clock for both threads.
QElapsedTimer &benchClock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// The answers of the directory proxy: when the last one was sent (after its merge).
class AnswerWatch final : public Mediator
{
public:
    AnswerWatch() : Mediator(QStringLiteral("benchAnswers")) {}
    QStringList listNotificationInterests() const override { return {Constants::GET_DIRECTORY_CONTENTS_SUCCESS}; }
    void handleNotification(const Notification &) override { lastAtNs = benchClock().nsecsElapsed(); }
    qint64 lastAtNs = -1;
};

// The fake device on its own thread: a folder "Archive" holding one folder of photos per
// round, so that every round opens a folder the client has never loaded.
struct Device
{
    QHash<QString, QByteArray> listings; // the last listing's request target by path; device thread
    std::atomic<qint64> listingAtNs{-1};  // when the device had built the last listing's reply
    QString archiveHref;
    DeviceThread thread;
    QByteArray archive; // the "Archive" folder's own element, as its parent lists it

    Device(int folders)
        : thread([this, folders](FakeDevice &device) {
              FakeLibrary &library = device.library();
              FakeAsset folder;
              folder.name = QStringLiteral("Archive");
              folder.type = QStringLiteral("folder");
              archiveHref = library.add(library.mediaSourceRoots().first()->href, folder).href;
              for (int i = 0; i < folders; ++i)
                  library.addPhotoFolder(archiveHref, QStringLiteral("Scans %1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                                                     g_entries);
              QObject::connect(&device.server(), &FakeHttpServer::requestReceived, &device.server(),
                               [this](const FakeHttpRequest &request) {
                                   if (request.hasQueryKey(QStringLiteral("length"))) {
                                       listings.insert(request.routedPath(), request.target);
                                       listingAtNs = benchClock().nsecsElapsed();
                                   }
                               });
          })
    {
        thread.onThread([this] {
            FakeLibrary &library = thread.device().library();
            archive = FakeDevice::toBytes(library.element(*library.find(archiveHref)));
        });
    }
    // The request target of the last listing of the folder, as the client sent it.
    QByteArray lastListing(const QString &href)
    {
        QByteArray target;
        thread.onThread([&] {
            for (auto it = listings.cbegin(); it != listings.cend(); ++it) {
                if (it.key() == QUrl::fromPercentEncoding(href.toUtf8()) || it.key() == href)
                    target = it.value();
            }
        });
        return target;
    }
};

// Times the frames of a window: an update request is one frame (the paint of every dirty
// widget and the flush). After each frame the check is asked whether it showed what is
// waited for; the time is then taken at the end of that frame.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *window, std::function<bool()> check) : m_window(window), m_check(std::move(check))
    {
        window->installEventFilter(this);
    }
    ~FrameWatch() override { m_window->removeEventFilter(this); }

    bool seen() const { return m_seenAtNs >= 0; }
    qint64 seenAtNs() const { return m_seenAtNs; }
    double lastFrameMs() const { return m_lastFrameMs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::UpdateRequest || m_inside)
            return false;
        // The frame itself, so that its end can be timed; the window does not see it twice.
        m_inside = true;
        QElapsedTimer frame;
        frame.start();
        static_cast<QObject *>(m_window)->event(event);
        m_lastFrameMs = double(frame.nsecsElapsed()) / 1e6;
        m_inside = false;
        if (!seen() && m_check && m_check())
            m_seenAtNs = benchClock().nsecsElapsed();
        return true;
    }

private:
    QWidget *m_window;
    std::function<bool()> m_check;
    bool m_inside = false;
    qint64 m_seenAtNs = -1;
    double m_lastFrameMs = 0;
};

// As many rows as the screen shows, drawn plainly: a square where the icon is, the name and
// a line under it.
class PlainRows : public QWidget
{
public:
    PlainRows(const QStringList &names, int rowHeight) : m_names(names), m_rowHeight(rowHeight) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QFontMetrics metrics(font());
        for (int i = 0; i < m_names.size(); ++i) {
            const int top = i * m_rowHeight;
            painter.fillRect(QRect(8, top + (m_rowHeight - 80) / 2, 80, 80), QColor(0xd0, 0xd4, 0xda));
            painter.setPen(Qt::black);
            painter.drawText(100, top + m_rowHeight / 2 - 4, m_names[i]);
            painter.setPen(Qt::darkGray);
            painter.drawText(100, top + m_rowHeight / 2 + metrics.height(), QStringLiteral("Type: image   Size: 175.8KB"));
        }
    }

private:
    QStringList m_names;
    int m_rowHeight;
};

// One frame of the plain rows, in a window of the screen's size.
double plainRowsFrame(const QStringList &names, int rowHeight)
{
    PlainRows rows(names, rowHeight);
    rows.resize(480, 800);
    rows.show();
    EventWait::until([] { return false; }, 50); // shown and painted once
    FrameWatch watch(&rows, [] { return true; });
    rows.update();
    EventWait::until([&] { return watch.seen(); }, WAIT_MS);
    return watch.lastFrameMs();
}

// One curl round trip for the URL (curl's time_total), the reply's bytes into `body`.
double curlRoundTrip(const QString &url, QByteArray *body)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("reply.xml"));
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), file, QStringLiteral("-w"),
                                        QStringLiteral("%{time_total}"), url});
    EventWait::until([&] { return curl.state() == QProcess::NotRunning; }, WAIT_MS);
    QFile reply(file);
    if (curl.exitCode() != 0 || !reply.open(QIODevice::ReadOnly))
        return -1;
    *body = reply.readAll();
    return QString::fromLatin1(curl.readAllStandardOutput()).toDouble() * 1000.0;
}

// A bare QXmlStreamReader pass; false on a reply that does not parse.
double barePass(const QByteArray &bytes, int *elements)
{
    QElapsedTimer timer;
    timer.start();
    QXmlStreamReader reader(bytes);
    qint64 attributes = 0;
    *elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            ++*elements;
            attributes += reader.attributes().size();
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return reader.hasError() || attributes == 0 ? -1 : ms;
}

int rowNamed(OvList *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        const AssetVO::Ptr item = list->model()->itemAt(i).value<AssetVO::Ptr>();
        if (item && item->name() == name)
            return i;
    }
    return -1;
}

// Whether the screen's first page of rows shows records: the rows on screen from the first,
// the last of them with its label.
bool firstPageShown(MediaCollectionView *view)
{
    const AssetVO::Ptr folder = view ? view->collection() : nullptr;
    if (!folder || folder->loadedChildren() != g_entries || view->getCurrentListView() != view->verticalList())
        return false;
    OvList *rows = view->verticalList();
    const auto [first, last] = rows->visibleRange();
    if (first != 0 || last < 0)
        return false;
    auto *renderer = dynamic_cast<OvIconItemRenderer *>(rows->rendererAt(last));
    return renderer && renderer->data().value<AssetVO::Ptr>() && !renderer->labelText().isEmpty();
}

struct Round
{
    double openMs = -1;
    double requestMs = -1; // tap to the device having built its reply
    double answerMs = -1;  // tap to the merged answer's notification
    double curlMs = -1;
    double bareMs = -1;
    double plainMs = -1;
    double parseMs = -1;
    int rowsShown = 0;
    qint64 replyBytes = 0;
};

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, BenchRun::Display::Offscreen);
    QApplication app(argc, argv);
    const int rounds = run.number(1, 5, 1);
    g_entries = run.pick(10000, 300);
    ScreenRegistration screens;
    ManualClock setUpClock; // before any timer: the set-up waits are passed by hand

    Device device(rounds + 1);

    QTemporaryDir documents;
    MediaCacheManager::setDocumentsFolder(documents.path());
    MediaCacheManager::setApplicationIdSource([] { return QStringLiteral("com.example.orvelle.bench"); });

    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    device.thread.signInClient();
    shell->setUser(device.thread.user());

    RecordedPlatform platform;
    Orvelle window;
    window.setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
    window.resize(480, 800);
    window.navigator()->setTransitionDuration(0);
    window.start();
    window.show();
    if (!EventWait::until([&] { return window.isSettingsLoaded(); }, WAIT_MS)) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    const auto active = [&] { return qobject_cast<MediaCollectionView *>(window.navigator()->activeView()); };
    // The listings go through the UI thread's HTTP service, the thumbnails through the content
    // cache's byte fetcher on a thread of its own.
    const auto idle = [] {
        return EventWait::until(
            [] {
                return HttpService::instance().activeCount() == 0
                       && (!ApplicationContentCache::exists()
                           || (ApplicationContentCache::get().numActiveRequests() == 0
                               && ApplicationContentCache::get().numQueuedRequests() == 0));
            },
            WAIT_MS);
    };

    // The parent's contents screen, its folders listed.
    const AssetVO::Ptr archive = ToolBox::buildAssetVO(XmlElement::parse(device.archive), -1, true);
    window.facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                      QVariantList{QStringLiteral("MediaCollectionView"), QVariant::fromValue(archive)});
    MediaCollectionView *parent = active();
    setUpClock.advance(MediaCollectionViewMediator::INIT_DELAY_MS);
    if (!parent || !EventWait::until([&] { return archive->loadedChildren() == rounds + 1; }, WAIT_MS) || !idle()) {
        std::fprintf(stderr, "the parent folder did not load\n");
        return 1;
    }

    auto answers = std::make_shared<AnswerWatch>();
    window.facade()->registerMediator(answers);
    QList<Round> results;
    // One unmeasured round first: connections, fonts, pictures and the fake warm up.
    for (int round = -1; round < rounds; ++round) {
        Round r;
        const QString name = QStringLiteral("Scans %1").arg(round + 2, 2, 10, QLatin1Char('0'));
        OvList *rows = parent->verticalList();
        int index = -1;
        EventWait::until([&] { return (index = rowNamed(rows, name)) >= 0; }, WAIT_MS);
        if (index < 0) {
            std::fprintf(stderr, "no row %s\n", qPrintable(name));
            return 1;
        }
        const AssetVO::Ptr folder = archive->getChildAt(index);

        MediaCollectionView *opened = nullptr;
        FrameWatch watch(&window, [&] { return firstPageShown(opened); });
        const qint64 tapNs = benchClock().nsecsElapsed();
        rows->setSelectedIndex(index);
        opened = active();
        if (!opened || opened == parent) {
            std::fprintf(stderr, "the folder did not open\n");
            return 1;
        }
        setUpClock.advance(MediaCollectionViewMediator::INIT_DELAY_MS);
        if (!EventWait::until([&] { return watch.seen(); }, WAIT_MS)) {
            std::fprintf(stderr, "the first page of rows was not shown (%d of %d loaded)\n",
                         int(folder->loadedChildren()), g_entries);
            return 1;
        }
        r.openMs = double(watch.seenAtNs() - tapNs) / 1e6;
        r.requestMs = double(device.listingAtNs - tapNs) / 1e6;
        r.answerMs = double(answers->lastAtNs - tapNs) / 1e6;
        const auto [first, last] = opened->verticalList()->visibleRange();
        r.rowsShown = last - first + 1;
        QStringList names;
        for (int i = first; i <= last; ++i)
            names.append(folder->getChildAt(i)->name());
        const int rowHeight = opened->verticalList()->itemSize().height();

        // Back to the parent, once the thumbnails on the way are in.
        idle();
        window.facade()->sendNotification(ApplicationFacade::POP_VIEW);
        // The navigator keeps the stack's entries, not its screens: the parent comes back as a
        // new screen of the same folder, with its own set-up wait.
        parent = active();
        if (!parent || parent == opened || !parent->collection() || parent->collection()->href() != archive->href()) {
            std::fprintf(stderr, "not back on the parent\n");
            return 1;
        }
        setUpClock.advance(MediaCollectionViewMediator::INIT_DELAY_MS);

        // The baseline on the same reply, with the client quiet: the parent's own loads (its
        // listing, its pictures) would share the machine with curl and the device.
        if (!idle()) {
            std::fprintf(stderr, "the parent's loads did not end\n");
            return 1;
        }
        const QByteArray target = device.lastListing(folder->href());
        QByteArray body;
        r.curlMs = curlRoundTrip(device.thread.baseUrl() + QString::fromUtf8(target), &body);
        int elements = 0;
        r.bareMs = barePass(body, &elements);
        r.replyBytes = body.size();
        if (r.curlMs < 0 || r.bareMs < 0 || elements != g_entries + 1) {
            // The path only: the query carries the session id.
            std::fprintf(stderr, "the baseline's reply is not the listing (%d elements): %s -> %s\n", elements,
                         QUrl(QString::fromUtf8(target)).path().toUtf8().constData(), body.left(300).constData());
            return 1;
        }
        r.plainMs = plainRowsFrame(names, rowHeight);
        // For the split only: the client's own parse of the same bytes into its elements.
        QElapsedTimer parse;
        parse.start();
        const bool parsed = bool(XmlElement::parse(body));
        r.parseMs = parsed ? double(parse.nsecsElapsed()) / 1e6 : -1;
        if (round >= 0)
            results.append(r);
    }

    QList<double> open, request, answer, curl, bare, plain, parse, ratios;
    for (const Round &r : std::as_const(results)) {
        open.append(r.openMs);
        request.append(r.requestMs);
        answer.append(r.answerMs);
        curl.append(r.curlMs);
        bare.append(r.bareMs);
        plain.append(r.plainMs);
        parse.append(r.parseMs);
        ratios.append(r.openMs / (r.curlMs + r.bareMs + r.plainMs));
    }
    const double ratio = BenchStats::median(ratios);
    std::printf("folder_open: a folder of %d photos opened from its parent's rows, %d rounds, medians\n", g_entries,
                rounds);
    std::printf("  reply %lld bytes; %d rows on the first page\n", (long long)results.first().replyBytes,
                results.first().rowsShown);
    std::printf("  tap to first painted page of rows (200 ms set-up wait left out)  %8.2f ms\n",
                BenchStats::median(open));
    std::printf("    of which: tap to the device having built its reply             %8.2f ms\n",
                BenchStats::median(request));
    std::printf("              tap to the answer parsed, merged and announced        %8.2f ms\n",
                BenchStats::median(answer));
    std::printf("  curl round trip for the same reply                               %8.2f ms\n",
                BenchStats::median(curl));
    std::printf("  bare QXmlStreamReader pass over it                               %8.2f ms\n",
                BenchStats::median(bare));
    std::printf("  one frame of as many plain rows                                  %8.2f ms\n",
                BenchStats::median(plain));
    std::printf("  (the client's parse of the same bytes into elements, alone       %8.2f ms)\n",
                BenchStats::median(parse));
    std::printf("  ratio %.2f (target <= %.1f) %s\n", ratio, TARGET, ratio <= TARGET ? "ok" : "MISSED");

    window.facade()->removeMediator(answers->getMediatorName());
    window.close();
    AssetCache::instance().dispose();
    device.thread.stop();
    return run.finish(ratio <= TARGET);
}
