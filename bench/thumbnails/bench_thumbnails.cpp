// 500 thumbnails from the fake device on loopback through the content cache: cold (network,
// decode, store) and warm (a new session and an empty memory, everything from the disk
// cache). Cold is set against the slower of its two bounds, both measured in the same round:
// curl fetching the same URLs 4 at a time, and 4 threads decoding the same bytes into pictures
// that stay in memory until every one is decoded, as the cache's do while their displays hold
// them (each decode then writes memory it has never touched: a third slower per picture on
// this machine than one that drops its picture and decodes the next into the same memory,
// which is printed beside). Warm is set against a plain decode of the stored files on one
// thread, each picture dropped: the stricter bound, which it meets all the same. The UI
// thread's own CPU time per picture of the cold run is reported beside. The device runs on a
// thread of its own.
//
// Usage: bench_thumbnails [--short] [count] [rounds]; prints the medians and the targets, and exits
// with 1 when a target is missed.

#include "fakes/FakeHttpServer.h"
#include "fakes/FakeThumbnailDevice.h"
#include "remote/ToolBox.h"
#include "services/HttpByteFetcher.h"
#include "services/ImageLoadHandle.h"
#include "services/MediaCacheManager.h"
#include "services/OvContentCache.h"
#include "support/BenchDevice.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/BenchWait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int PARALLEL = 4;
constexpr double COLD_TARGET = 1.15;
constexpr double WARM_TARGET = 1.2;
constexpr double UI_TARGET_US = 10;

// The thumbnail fake on its own thread.
struct Device
{
    ServerThread thread;
    FakeHttpServer *server = nullptr;
    FakeThumbnailDevice *pictures = nullptr;
    QString baseUrl;

    explicit Device(int count)
    {
        thread.setTeardown([this] { delete std::exchange(server, nullptr); });
        thread.onThread([this, count] {
            server = new FakeHttpServer();
            server->setLogging(false);
            server->listen();
            pictures = new FakeThumbnailDevice(server);
            for (int i = 0; i < count; ++i)
                pictures->pictureFor(FakeThumbnailDevice::thumbnailPath(i));
            baseUrl = server->baseUrl();
        });
    }
};

bool diskSettled()
{
    MediaCacheManager &cache = MediaCacheManager::instance();
    BenchWait::SignalWait settled([&cache] { return cache.pendingOperations() == 0; });
    QObject::connect(&cache, &MediaCacheManager::operationsFinished, &cache, [&settled] { settled.check(); });
    const bool ok = settled.wait();
    QObject::disconnect(&cache, &MediaCacheManager::operationsFinished, &cache, nullptr);
    return ok;
}

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

size_t sink(char *data, size_t size, size_t count, void *buffer)
{
    static_cast<QByteArray *>(buffer)->append(data, qsizetype(size * count));
    return size * count;
}

// libcurl's multi interface, PARALLEL transfers at a time, bodies kept in memory.
double curlFetch(const QStringList &urls, QList<QByteArray> *bodies)
{
    CURLM *multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(PARALLEL));
    bodies->clear();
    bodies->resize(urls.size());
    QList<QByteArray> texts;
    for (const QString &url : urls)
        texts.append(url.toUtf8());
    qsizetype next = 0;
    int running = 0;
    auto add = [&](qsizetype i) {
        CURL *easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, texts[i].constData());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &sink);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &(*bodies)[i]);
        curl_multi_add_handle(multi, easy);
    };
    QElapsedTimer timer;
    timer.start();
    for (; next < texts.size() && next < PARALLEL; ++next)
        add(next);
    qsizetype done = 0;
    while (done < texts.size()) {
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg *message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            curl_multi_remove_handle(multi, message->easy_handle);
            curl_easy_cleanup(message->easy_handle);
            ++done;
            if (next < texts.size())
                add(next++);
        }
        if (done < texts.size())
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    curl_multi_cleanup(multi);
    return ms;
}

enum class Pictures { Kept, Dropped };

// PARALLEL threads decoding the bytes as the cache's decoder does, from memory; the pictures
// kept until the end, or each dropped as it is decoded.
double threadedDecode(const QList<QByteArray> &bodies, Pictures pictures)
{
    std::atomic<qsizetype> next{0};
    std::atomic<int> decoded{0};
    QList<QImage> kept(bodies.size());
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (int t = 0; t < PARALLEL; ++t) {
        threads.emplace_back([&] {
            for (qsizetype i = next++; i < bodies.size(); i = next++) {
                QByteArray data = bodies[i];
                QBuffer buffer(&data);
                buffer.open(QIODevice::ReadOnly);
                QImageReader reader(&buffer);
                reader.setAutoTransform(true);
                QImage picture = reader.read();
                decoded += picture.isNull() ? 0 : 1;
                if (pictures == Pictures::Kept)
                    kept[i] = std::move(picture); // each thread its own elements
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (decoded != bodies.size())
        std::printf("threaded decode: %d of %lld decoded\n", decoded.load(), qlonglong(bodies.size()));
    return ms;
}

struct CacheRun
{
    double shownMs = 0;        // every picture decoded and handed to its display
    double storedMs = 0;       // and every file write handled
    double uiShownCpuMs = 0;   // the UI thread's own CPU time until shown
    double uiStoredCpuMs = 0;  // and until stored
    int failed = 0;
};

CacheRun loadThroughCache(const QStringList &urls)
{
    OvContentCache cache(HttpByteFetcher::shared(), OvContentCache::applicationSettings());
    QList<ContentRequest> requests;
    requests.reserve(urls.size());
    CacheRun run;
    qsizetype ended = 0;
    BenchWait::SignalWait shown([&] { return ended == urls.size(); });
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = threadCpuNs();
    for (const QString &url : urls) {
        requests.append(cache.load(url));
        // As a display would: it hears of its picture through the handle.
        const ImageLoadHandle *handle = requests.last().handle.get();
        QObject::connect(handle, &ImageLoadHandle::completed, [&] { ++ended; shown.check(); });
        QObject::connect(handle, &ImageLoadHandle::failed, [&] { ++ended; shown.check(); });
    }
    if (!shown.wait())
        std::printf("loads did not end: %lld of %lld\n", qlonglong(ended), qlonglong(urls.size()));
    run.shownMs = double(timer.nsecsElapsed()) / 1e6;
    run.uiShownCpuMs = double(threadCpuNs() - cpuStart) / 1e6;
    diskSettled();
    run.storedMs = double(timer.nsecsElapsed()) / 1e6;
    run.uiStoredCpuMs = double(threadCpuNs() - cpuStart) / 1e6;
    for (const ContentRequest &r : requests)
        run.failed += r.handle->isComplete() ? 0 : 1;
    return run;
}

// The byte fetcher alone (the HTTP service on its network thread), PARALLEL requests at a
// time: what the cache's downloads cost before anything is decoded or stored.
double serviceFetch(const QStringList &urls)
{
    auto fetcher = HttpByteFetcher::shared();
    int next = 0, done = 0;
    BenchWait::SignalWait finished([&] { return done == urls.size(); });
    QElapsedTimer timer;
    timer.start();
    std::function<void()> startOne = [&] {
        const int i = next++;
        fetcher->fetch(urls[i], [&](const ByteFetchReply &) {
            ++done;
            if (next < urls.size())
                startOne();
            finished.check();
        });
    };
    for (int i = 0; i < PARALLEL && next < urls.size(); ++i)
        startOne();
    finished.wait();
    return double(timer.nsecsElapsed()) / 1e6;
}

QStringList writeFiles(const QTemporaryDir &dir, const QList<QByteArray> &bodies)
{
    QStringList paths;
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        QFile file(dir.filePath(QStringLiteral("%1.jpg").arg(i)));
        if (file.open(QIODevice::WriteOnly) && file.write(bodies[i]) == bodies[i].size())
            paths.append(file.fileName());
    }
    return paths;
}

double plainDecode(const QStringList &paths)
{
    QElapsedTimer timer;
    timer.start();
    int decoded = 0;
    for (const QString &path : paths) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        decoded += reader.read().isNull() ? 0 : 1;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (decoded != paths.size())
        std::printf("plain decode: %d of %lld decoded\n", decoded, qlonglong(paths.size()));
    return ms;
}

QStringList thumbnailUrls(int count)
{
    QStringList urls;
    for (int i = 0; i < count; ++i) {
        urls.append(ToolBox::buildURL(QString::fromLatin1(FakeThumbnailDevice::thumbnailPath(i)),
                                      {{QStringLiteral("lastModified"), QStringLiteral("1700000000")}}));
    }
    return urls;
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv);
    QCoreApplication app(argc, argv);
    const int count = run.number(1, 500, 40);
    const int rounds = run.number(2, 5, 1);

    Device device(count);
    QString session = QStringLiteral("bench-session-1");
    const QString base = device.baseUrl;
    ToolBox::setUrlContextProvider([&] { return ToolBox::UrlContext{base, session, true}; });
    MediaCacheManager::setApplicationIdSource([] { return QStringLiteral("com.example.orvelle.bench"); });

    QList<double> curlMs, serviceMs, threadedMs, droppedMs, coldMs, coldStoredMs, uiShownUs, uiStoredUs, warmMs,
        decodeMs, coldRatios, warmRatios, droppedRatios;
    qint64 curlBytes = 0;
    int failures = 0;
    int coldRequests = 0, warmRequests = 0;

    // One unmeasured round first: thread pools, the HTTP service and the page cache warm up.
    for (int round = -1; round < rounds; ++round) {
        QTemporaryDir documents;
        MediaCacheManager::resetInstance();
        MediaCacheManager::setDocumentsFolder(documents.path());
        diskSettled();

        session = QStringLiteral("bench-cold-%1").arg(round);
        const QStringList coldUrls = thumbnailUrls(count);
        QList<QByteArray> bodies;
        const double curl = curlFetch(coldUrls, &bodies);
        curlBytes = 0;
        for (const QByteArray &body : std::as_const(bodies))
            curlBytes += body.size();
        const double threaded = threadedDecode(bodies, Pictures::Kept);
        const double dropped = threadedDecode(bodies, Pictures::Dropped);
        const double service = serviceFetch(coldUrls);

        device.pictures->resetCounts();
        const CacheRun cold = loadThroughCache(coldUrls);
        coldRequests = device.pictures->requestCount();

        // A restart in a new session: empty memory, the folder as the cold run left it.
        MediaCacheManager::resetInstance();
        diskSettled();
        session = QStringLiteral("bench-warm-%1").arg(round);
        device.pictures->resetCounts();
        const CacheRun warm = loadThroughCache(thumbnailUrls(count));
        warmRequests = device.pictures->requestCount();

        // The same bytes as files of the benchmark's own, not the ones the cache wrote.
        QTemporaryDir plainFiles;
        const QStringList paths = writeFiles(plainFiles, bodies);
        const double decode = plainDecode(paths);
        failures += int(bodies.size() - paths.size());

        failures += cold.failed + warm.failed;
        if (round < 0)
            continue;
        curlMs.append(curl);
        serviceMs.append(service);
        threadedMs.append(threaded);
        droppedMs.append(dropped);
        // Ratios within a round, so that a busy machine weighs on both sides alike.
        coldRatios.append(cold.shownMs / std::max(curl, threaded));
        droppedRatios.append(cold.shownMs / std::max(curl, dropped));
        warmRatios.append(warm.shownMs / decode);
        coldMs.append(cold.shownMs);
        coldStoredMs.append(cold.storedMs);
        uiShownUs.append(cold.uiShownCpuMs * 1000 / count);
        uiStoredUs.append(cold.uiStoredCpuMs * 1000 / count);
        warmMs.append(warm.shownMs);
        decodeMs.append(decode);
    }

    // In flight at the device: with a 5 ms answer delay, how many requests were outstanding at once.
    int maxOutstanding = 0;
    double latencyCurl = 0, latencyCold = 0;
    const int latencyCount = std::min(count, 200);
    {
        QTemporaryDir documents;
        MediaCacheManager::resetInstance();
        MediaCacheManager::setDocumentsFolder(documents.path());
        diskSettled();
        session = QStringLiteral("bench-latency");
        device.thread.onThread([&] { device.pictures->setAnswerDelay(5); });
        QList<QByteArray> ignored;
        latencyCurl = curlFetch(thumbnailUrls(latencyCount), &ignored);
        device.pictures->resetCounts();
        latencyCold = loadThroughCache(thumbnailUrls(latencyCount)).shownMs;
        maxOutstanding = device.pictures->maxOutstanding();
        device.thread.onThread([&] { device.pictures->setAnswerDelay(0); });
        MediaCacheManager::resetInstance();
    }

    const double curl = BenchStats::median(curlMs), threaded = BenchStats::median(threadedMs),
                 cold = BenchStats::median(coldMs), warm = BenchStats::median(warmMs),
                 decode = BenchStats::median(decodeMs), ui = BenchStats::median(uiShownUs);
    const double coldRatio = BenchStats::median(coldRatios), warmRatio = BenchStats::median(warmRatios);
    std::printf("thumbnails: %d (%.1f KiB each on average), %d rounds, medians\n", count,
                double(curlBytes) / count / 1024.0, rounds);
    std::printf("  curl, %d in parallel          %8.1f ms\n", PARALLEL, curl);
    std::printf("  decode of those bytes, %d threads %6.1f ms  (each picture dropped at once: %.1f ms)\n", PARALLEL,
                threaded, BenchStats::median(droppedMs));
    std::printf("  byte fetcher, %d at a time    %8.1f ms\n", PARALLEL, BenchStats::median(serviceMs));
    std::printf("  cold through the cache        %8.1f ms  (files stored after %.1f ms)\n", cold,
                BenchStats::median(coldStoredMs));
    std::printf("  warm from the disk cache      %8.1f ms  (device requests: %d)\n", warm, warmRequests);
    std::printf("  plain decode of the files     %8.1f ms\n", decode);
    std::printf(
        "  UI thread, cold, per picture  %8.1f us  CPU time until shown (aim <= %.0f us), %.1f us until stored\n", ui,
        UI_TARGET_US, BenchStats::median(uiStoredUs));
    std::printf("  ratios, median of the rounds':\n");
    std::printf("  cold / slower of curl and decode %.3f  (target <= %.2f) %s\n", coldRatio, COLD_TARGET,
                coldRatio <= COLD_TARGET ? "ok" : "MISSED");
    std::printf("  (cold / slower of curl and the decode dropping its pictures %.3f)\n",
                BenchStats::median(droppedRatios));
    std::printf("  warm / plain decode              %.3f  (target <= %.2f) %s\n", warmRatio, WARM_TARGET,
                warmRatio <= WARM_TARGET ? "ok" : "MISSED");
    std::printf("  cold run: %d device requests; failed loads: %d\n", coldRequests, failures);
    std::printf("  with 5 ms device answers, %d thumbnails: curl %.1f ms, cold %.1f ms (%.3f)\n", latencyCount, latencyCurl,
                latencyCold, latencyCold / latencyCurl);
    std::printf("  most requests outstanding at the device (5 ms answers): %d (limit %d) %s\n", maxOutstanding, PARALLEL,
                maxOutstanding <= PARALLEL ? "ok" : "MISSED");

    ToolBox::setUrlContextProvider({});
    device.thread.stop();
    const bool met = coldRatio <= COLD_TARGET && warmRatio <= WARM_TARGET;
    const bool checked = maxOutstanding <= PARALLEL && failures == 0 && warmRequests == 0 && coldRequests == count;
    return run.finish(met, checked);
}
