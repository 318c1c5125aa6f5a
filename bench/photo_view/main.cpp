// The photo viewer with 12-megapixel JPEGs from the fake device on loopback (the device on a
// thread of its own). Each round, on new picture URLs:
//
// - the viewer opens on a photo that is neither in memory nor on disk: it downloads that
//   photo and the one it loads ahead, decodes both at screen size and stores both. Measured:
//   the longest the user-interface thread went without turning its event loop while that
//   happens (a frame can be drawn at every turn; the window is repainted every 16 ms);
// - a swipe back to the photo before it, which lies in the disk cache only: the time from
//   the swipe to that photo drawn on screen, against QImageReader decoding the same file at
//   the same screen size on its own.
//
// Usage: bench_photo_view [--short] [rounds]; prints the medians and the targets, and exits with 1 when
// a target is missed.

#include "fakes/FakeDevice.h"
#include "fakes/FakeMediaFactory.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MarvossSessionVO.h"
#include "model/MediaCollectionVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/KeepAwake.h"
#include "remote/Marvoss.h"
#include "services/HttpByteFetcher.h"
#include "services/MediaCacheManager.h"
#include "services/OvContentCache.h"
#include "shell/ModuleShell.h"
#include "support/BenchDevice.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/BenchWait.h"
#include "ui/frame/Orvelle.h"
#include "ui/pictures/OvImage.h"
#include "viewers/PhotoView.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageReader>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QSize g_photoSize(4000, 3000); // 12 megapixels; less in a short run
constexpr int PHOTO_COUNT = 4;
constexpr double GAP_TARGET_MS = 16.0;
constexpr double SWIPE_TARGET = 1.2;
const QString FOLDER = QStringLiteral("/api/2.0/rest/files/Camera");

// A camera-like picture: the fake's gradient and shapes with sensor noise, so that it weighs
// what a real photo of that size weighs.
QByteArray cameraJpeg(int seed)
{
    QImage image =
        QImage::fromData(FakeMediaFactory::jpeg(seed, g_photoSize, 100)).convertToFormat(QImage::Format_RGB32);
    QRandomGenerator noise{quint32(seed)};
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(noise.bounded(25)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255), std::clamp(qBlue(p) + n, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The fake device on its own thread, serving the camera pictures.
struct Device
{
    QList<QByteArray> photos;
    DeviceThread thread;

    Device()
        : thread([this](FakeDevice &device) {
              for (int i = 0; i < PHOTO_COUNT; ++i)
                  photos.append(cameraJpeg(i + 11));
              const QList<QByteArray> served = photos;
              device.addRoute("GET",
                              QRegularExpression::escape(FOLDER)
                                  + QStringLiteral("/p(\\d)\\.jpg/webview"), [served](const FakeHttpRequest &request) {
                                        return FakeHttpResponse::bytes(served.value(request.captures.value(1).toInt()),
                                                                       "image/jpeg");
                                    });
          })
    {
    }
};

// Runs the event loop until the condition holds, looked at whenever one of the watched
// signals is raised and every 50 ms for what raises none.
BenchWait::SignalWait waiter(std::function<bool()> condition)
{
    return BenchWait::SignalWait(std::move(condition), 50);
}

// Records the longest time between two turns of the event loop, and repaints the window
// every 16 ms as a display would ask for frames.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window) : m_window(window)
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        connect(&m_tick, &QTimer::timeout, this, [this] { onTick(); });
    }
    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_last = m_lastFrame = 0;
        m_tick.start();
    }
    double stop()
    {
        m_tick.stop();
        onTick();
        return double(m_longestNs) / 1e6;
    }

private:
    void onTick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        if (now - m_lastFrame >= 16'000'000) {
            m_lastFrame = now;
            m_window->repaint();
        }
        m_last = m_clock.nsecsElapsed();
    }
    QWidget *m_window;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastFrame = 0;
    qint64 m_longestNs = 0;
};

std::shared_ptr<FolderVO> cameraFolder(int round)
{
    auto folder = FolderVO::create();
    folder->setHref(FOLDER);
    for (int i = 0; i < PHOTO_COUNT; ++i) {
        auto e = XmlElement::parse("<file type=\"image\"/>");
        e->setAttribute(u"href", QString(FOLDER + QStringLiteral("/p%1.jpg").arg(i)));
        e->setAttribute(u"name", QStringLiteral("IMG_%1.jpg").arg(i));
        // A new modification time each round: new picture URLs, nothing cached from before.
        e->setAttribute(u"mtime", QString::number(1700000000 + round));
        folder->addChild(ImageVO::create(e));
    }
    return folder;
}

bool settled()
{
    return waiter([] { return MediaCacheManager::instance().pendingOperations() == 0; }).wait();
}

void mouse(QWidget *target, QEvent::Type type, const QPoint &at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

struct Round
{
    double longestGapMs = 0;
    double swipeMs = 0;
    double decodeMs = 0;
    double aheadMs = 0;
    double idleGapMs = 0;
    bool ok = false;
};

// `storedBytes` is the device's bytes of the photo the swipe brings back from the disk cache.
Round runRound(int round, const QByteArray &storedBytes)
{
    Round result;
    const std::shared_ptr<FolderVO> folder = cameraFolder(round);
    const QString before = PhotoView::getImageSource(*folder->getChildAt(1));

    // The photo before the start one goes to the disk cache only.
    {
        OvContentCache warm(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
        const ContentRequest stored = warm.load(before);
        waiter([&] { return stored.handle->isComplete() || stored.handle->state() == ImageLoadHandle::State::Failed; })
            .on(stored.handle.get(), &ImageLoadHandle::completed)
            .wait();
        if (!settled() || !stored.handle->isComplete()) {
            std::printf("  round %d: the photo to store did not load: %s\n", round,
                        qPrintable(stored.handle->errors().isEmpty() ? QString() : stored.handle->errors().first().message()));
            return result;
        }
    }

    OvContentCache cache(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
    PhotoView view;
    view.setContentLoader(&cache);
    view.resize(480, 800);
    view.setData(QVariant::fromValue(std::make_shared<MediaCollectionVO>(folder, folder->getChildAt(2))));
    view.show();
    view.activate();

    // Opening: the start photo and the next one from the network, both 12 megapixels.
    FrameWatch frames(&view);
    QElapsedTimer opening;
    opening.start();
    frames.start();
    auto bothReady = [&] {
        return view.getForegroundImage()->skinState() == OvImage::READY && view.getBackgroundImage()->skinState() == OvImage::READY;
    };
    const bool loaded = waiter(bothReady)
                            .on(view.image0(), &OvImage::skinStateChanged)
                            .on(view.image1(), &OvImage::skinStateChanged)
                            .wait();
    const bool stored = settled();
    result.longestGapMs = frames.stop();
    // The same time again with nothing to load: what the machine itself leaves of the loop.
    const int openingMs = int(opening.elapsed());
    frames.start();
    BenchWait::pause(openingMs);
    result.idleGapMs = frames.stop();
    if (!loaded || !stored) {
        std::printf("  round %d: the viewer's photos did not load\n", round);
        return result;
    }

    // Back to the photo in the disk cache: a drag to the right, as the user swipes.
    QWidget *area = view.findChild<QWidget *>(QStringLiteral("viewContent"));
    // The layer behind takes the photo the swipe brings in.
    OvImage *incoming = view.getBackgroundImage();
    QElapsedTimer swipe;
    swipe.start();
    mouse(area, QEvent::MouseButtonPress, QPoint(80, 400));
    mouse(area, QEvent::MouseButtonRelease, QPoint(400, 400));
    if (incoming->asset() != folder->getChildAt(1)) {
        std::printf("  round %d: the swipe brought no photo in\n", round);
        return result;
    }
    waiter([&] { return incoming->skinState() == OvImage::READY; }).on(incoming, &OvImage::ready).wait();
    area->repaint();
    result.swipeMs = double(swipe.nsecsElapsed()) / 1e6;

    // Forward again to the photo still decoded in memory: what a swipe costs by itself.
    waiter([&] { return !view.isTransitioning(); }).on(&view, &PhotoView::transitionEnded).wait();
    QElapsedTimer ahead;
    ahead.start();
    mouse(area, QEvent::MouseButtonPress, QPoint(400, 400));
    mouse(area, QEvent::MouseButtonRelease, QPoint(80, 400));
    area->repaint();
    result.aheadMs = double(ahead.nsecsElapsed()) / 1e6;
    waiter([&] { return !view.isTransitioning(); }).on(&view, &PhotoView::transitionEnded).wait();

    // The same bytes, from a file of the benchmark's own (not the one the cache wrote), decoded
    // at the same size by QImageReader alone.
    QTemporaryFile file;
    if (!file.open() || file.write(storedBytes) != storedBytes.size() || !file.flush()) {
        std::printf("  round %d: the baseline's file could not be written\n", round);
        return result;
    }
    QElapsedTimer decode;
    decode.start();
    QImageReader reader(file.fileName());
    reader.setAutoTransform(true);
    reader.setScaledSize(reader.size().scaled(area->size() * area->devicePixelRatioF(), Qt::KeepAspectRatio));
    const QImage plain = reader.read();
    result.decodeMs = double(decode.nsecsElapsed()) / 1e6;
    result.ok = !plain.isNull() && plain.size() == incoming->naturalSize();
    if (!result.ok)
        std::printf("  round %d: the viewer shows %dx%d, the reader made %dx%d (longest gap %.1f ms, swipe %.1f ms)\n", round,
                    incoming->naturalSize().width(), incoming->naturalSize().height(), plain.width(), plain.height(),
                    result.longestGapMs, result.swipeMs);
    view.deactivate();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, BenchRun::Display::Offscreen);
    QApplication app(argc, argv);
    const int rounds = run.number(1, 5, 1);
    g_photoSize = run.pick(QSize(4000, 3000), QSize(1200, 900));

    Device device;
    QTemporaryDir documents;
    MediaCacheManager::setDocumentsFolder(documents.path());
    MediaCacheManager::setApplicationIdSource([] { return QStringLiteral("com.example.orvelle.bench"); });
    MediaCacheManager::instance();
    settled();
    // Signed in to the device, as the viewer's mediator expects.
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    device.thread.signInClient();
    shell->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\"/>")));

    QList<double> gaps, idleGaps, swipes, decodes, ratios, aheads;
    int failures = 0;
    // One unmeasured round first: thread pools, the HTTP service and the page cache warm up.
    for (int round = -1; round < rounds; ++round) {
        const Round r = runRound(round + 1, device.photos.value(1));
        if (!r.ok) {
            ++failures;
            continue;
        }
        if (round < 0)
            continue;
        gaps.append(r.longestGapMs);
        idleGaps.append(r.idleGapMs);
        swipes.append(r.swipeMs);
        decodes.append(r.decodeMs);
        ratios.append(r.swipeMs / r.decodeMs);
        aheads.append(r.aheadMs);
    }

    const double gap = BenchStats::median(gaps), ratio = BenchStats::median(ratios);
    const double worstGap = gaps.isEmpty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    qint64 bytes = 0;
    for (const QByteArray &photo : std::as_const(device.photos))
        bytes += photo.size();
    std::printf("photo viewer: %dx%d JPEGs (%.1f MiB each on average), %d rounds, medians\n", g_photoSize.width(),
                g_photoSize.height(), double(bytes) / PHOTO_COUNT / 1048576.0, rounds);
    std::printf("  longest gap between UI frames, opening on two photos from the network   %6.1f ms (worst %.1f)\n", gap,
                worstGap);
    std::printf("  the same, idle for as long (the machine's own share)                  %6.1f ms (worst %.1f)\n",
                BenchStats::median(idleGaps),
                idleGaps.isEmpty() ? 0 : *std::max_element(idleGaps.begin(), idleGaps.end()));
    std::printf("  swipe to the photo on screen, from the disk cache                     %6.1f ms\n",
                BenchStats::median(swipes));
    std::printf("  QImageReader decoding the same file at screen size                    %6.1f ms\n",
                BenchStats::median(decodes));
    std::printf("  swipe to the photo on screen, decoded in memory                       %6.1f ms\n",
                BenchStats::median(aheads));
    std::printf("  longest gap        %.1f ms (target <= %.0f) %s\n", gap, GAP_TARGET_MS, gap <= GAP_TARGET_MS ? "ok" : "MISSED");
    std::printf("  swipe / decode     %.3f (target <= %.2f) %s\n", ratio, SWIPE_TARGET, ratio <= SWIPE_TARGET ? "ok" : "MISSED");
    std::printf("  failed rounds: %d\n", failures);

    ModuleShell::resetInstance();
    Facade::removeCore(Orvelle::NAME);
    KeepAwake::setInstance(nullptr);
    device.thread.stop();
    MediaCacheManager::resetInstance();
    if (failures > 0 || gaps.isEmpty())
        return 2;
    return run.finish(gap <= GAP_TARGET_MS && ratio <= SWIPE_TARGET);
}
