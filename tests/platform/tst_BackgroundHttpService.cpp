// The HTTP service on a network thread, as the UI thread's XML requests and the pictures'
// downloads use it, against servers over loopback HTTP.

#include "fakes/FakeHttpServer.h"
#include "platform/BackgroundHttpService.h"
#include "platform/HttpService.h"
#include "support/ThreadedHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

// A server that holds every answer until let go, and three downloads waiting for it.
struct HeldServer : FakeHttpServer
{
    HeldServer()
    {
        QVERIFY(listen());
        FakeFault held;
        held.held = true;
        script("", "/held/.*", held);
    }
    // With `threads`, each answer is worked on there first (a preparation).
    void sendThree(BackgroundHttpService &service, const std::shared_ptr<QThreadPool> &threads,
                   const std::function<void()> &answered)
    {
        BackgroundHttpService::Preparation prepare;
        if (threads) {
            prepare.threads = threads;
            prepare.work = [this](HttpResponse &) { ++worked; };
        }
        for (int i = 1; i <= 3; ++i)
            service.download(
                HttpRequest::get(baseUrl().toLatin1() + "/held/" + QByteArray::number(i)),
                [answered](const HttpResponse &) { answered(); }, {}, prepare);
        QTRY_COMPARE(heldCount(), 3);
    }
    // The first answer goes home; the second, worked on by `threads`, has been handed in and
    // is held, as the third is still under way.
    void answerFirstAndHoldSecond(const std::shared_ptr<QThreadPool> &threads, const int &answered)
    {
        releaseHeld(1);
        QTRY_COMPARE(answered, 1);
        releaseHeld(1);
        QTRY_VERIFY(worked == 2 && threads->waitForDone(0));
        QCoreApplication::processEvents();
        QCOMPARE(answered, 1);
    }
    std::atomic<int> worked{0};
};

} // namespace

class TestBackgroundHttpService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { HttpService::setDefaultTimeoutMs(0); }

    // What a POST carries reaches the server as the HTTP service sends it; the answer comes on
    // the thread that asked, later, never inside send().
    void aPostGoesOutWholeAndIsAnsweredAtHome()
    {
        FakeHttpServer server;
        QVERIFY(server.listen());
        server.addRoute("", "/echo", [](const FakeHttpRequest &r) {
            return FakeHttpResponse::xml("<echo method=\"" + r.method + "\">" + r.body + "</echo>");
        });
        BackgroundHttpService service;
        HttpRequest request =
            HttpRequest::post(server.baseUrl().toLatin1() + "/echo?method=POST", "<a>b</a>", "application/xml");
        request.headers.append({QByteArray("Accept"), QByteArray("application/xml")});
        std::optional<HttpResponse> response;
        QThread *answeredOn = nullptr;
        service.send(request, [&](const HttpResponse &r) {
            response = r;
            answeredOn = QThread::currentThread();
        });
        QVERIFY(!response);
        QCOMPARE(service.pendingCount(), 1);
        QTRY_VERIFY(response.has_value());
        QCOMPARE(answeredOn, QThread::currentThread());
        QCOMPARE(service.pendingCount(), 0);
        QVERIFY(response->ok());
        QCOMPARE(response->status, 200);
        QCOMPARE(response->body, QByteArray("<echo method=\"POST\"><a>b</a></echo>"));
        const QList<FakeHttpRequest> seen = server.requestsTo("/echo");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().target, QByteArray("/echo?method=POST"));
        QCOMPARE(seen.first().header("Content-Type"), QByteArray("application/xml"));
        QCOMPARE(seen.first().header("Accept"), QByteArray("application/xml"));
    }

    // The reason for the thread: a request goes out, and its answer comes in, while the
    // asking thread is busy (building or painting a screen) and handles no event. The UI
    // thread's requests count as under way until their answer is handled.
    void aBusyUiThreadHoldsNoTransferUp()
    {
        // It answers while this thread is busy.
        ThreadedHttpServer server(1);
        QVERIFY(server.port() != 0);

        std::optional<HttpResponse> response;
        HttpService &ui = HttpService::instance();
        const int before = ui.activeCount();
        ui.sendInBackground(HttpRequest::get(server.baseUrl() + "/"), [&](const HttpResponse &r) { response = r; });
        QCOMPARE(ui.activeCount(), before + 1);
        QElapsedTimer busy;
        busy.start();
        while (server.answered() < 1 && busy.elapsed() < 10000)
            std::this_thread::yield();
        QVERIFY2(server.answered() == 1, "the request waited for the UI thread");
        QVERIFY(!response);
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->body, QByteArray("ok"));
        QCOMPARE(ui.activeCount(), before);
    }

    // Downloads past the limit wait in line on the network thread: the server sees at most the
    // limit at once, the next goes out as one ends there, one given up in line never goes, and
    // a request outside the line never waits for it.
    void downloadsWaitInLineForTheLimit()
    {
        FakeHttpServer server;
        QVERIFY(server.listen());
        server.addRoute("", "/bytes/(\\d+)", [](const FakeHttpRequest &r) {
            return FakeHttpResponse::bytes(QByteArray(r.captures.value(0).toInt(), 'b'), "application/octet-stream");
        });
        FakeFault held;
        held.held = true;
        server.script("", "/bytes/.*", held);
        const QByteArray base = server.baseUrl().toLatin1();
        BackgroundHttpService service;
        service.setDownloadLimit(2);
        QList<int> answered;
        QList<BackgroundHttpService::Id> ids;
        for (int i = 1; i <= 5; ++i)
            ids.append(service.download(HttpRequest::get(base + "/bytes/" + QByteArray::number(i)),
                                        [&answered, i](const HttpResponse &r) {
                                            QCOMPARE(r.body.size(), i);
                                            answered.append(i);
                                        }));
        QTRY_COMPARE(server.heldCount(), 2);
        service.cancel(ids[3]);
        std::optional<HttpResponse> other;
        service.send(HttpRequest::get(base + "/other"), [&](const HttpResponse &r) { other = r; });
        QTRY_VERIFY(other.has_value());
        QCOMPARE(other->status, 404);
        QCOMPARE(server.heldCount(), 2);
        // Sent while every slot is taken: the network thread is not woken for it, and takes it
        // into the line when a transfer ends.
        service.download(HttpRequest::get(base + "/bytes/6"), [&answered](const HttpResponse &r) {
            QCOMPARE(r.body.size(), 6);
            answered.append(6);
        });

        // Each answer lets one from the line go out (the third, then the fifth).
        for (int released = 1; released <= 2; ++released) {
            server.releaseHeld(1);
            QTRY_COMPARE(answered.size(), released);
            QTRY_COMPARE(server.heldCount(), 2);
        }
        server.releaseHeld();
        // The sixth goes out last.
        QTRY_COMPARE(answered.size(), 4);
        QTRY_COMPARE(server.heldCount(), 1);
        server.releaseHeld();
        QTRY_COMPARE(answered.size(), 5);
        std::sort(answered.begin(), answered.end());
        QCOMPARE(answered, (QList<int>{1, 2, 3, 5, 6}));
        QVERIFY(server.requestsTo("/bytes/4").isEmpty());
        QCOMPARE(service.pendingCount(), 0);
    }

    // A download's preparation works on the response on a thread of its pool, once the body is
    // in whole, and the home thread gets the response as the work left it; one cancelled while
    // its preparation runs is never answered.
    void aPreparationWorksOnTheResponseOnItsOwnThread()
    {
        FakeHttpServer server;
        QVERIFY(server.listen());
        server.addRoute("", "/bytes/(\\d+)", [](const FakeHttpRequest &r) {
            return FakeHttpResponse::bytes(QByteArray(r.captures.value(0).toInt(), 'b'), "application/octet-stream");
        });
        const QByteArray base = server.baseUrl().toLatin1();
        BackgroundHttpService service;
        auto pool = std::make_shared<QThreadPool>();
        pool->setMaxThreadCount(2);
        QSemaphore started, proceed;
        std::atomic<QThread *> workedOn{nullptr};
        BackgroundHttpService::Preparation prepare;
        prepare.threads = pool;
        prepare.work = [&](HttpResponse &response) {
            workedOn = QThread::currentThread();
            started.release();
            proceed.acquire();
            response.prepared = response.body.size();
        };
        // A failed check leaves no work waiting for ever.
        auto unblock = qScopeGuard([&] { proceed.release(2); });
        QList<std::pair<qsizetype, std::any>> answered;
        const auto finished = [&](const HttpResponse &r) { answered.append({r.body.size(), r.prepared}); };
        // Progress asked for: the body streams through the network thread first.
        service.download(
            HttpRequest::get(base + "/bytes/70000"), finished, [](qint64, qint64) {}, prepare);
        const BackgroundHttpService::Id dropped =
            service.send(HttpRequest::get(base + "/bytes/10"), finished, {}, prepare);
        // The server answers on this thread.
        QTRY_VERIFY_WITH_TIMEOUT(started.available() == 2, 10000);
        QVERIFY(workedOn.load() != QThread::currentThread());
        QVERIFY(pool->activeThreadCount() >= 1);
        service.cancel(dropped);
        unblock.dismiss();
        proceed.release(2);
        QTRY_COMPARE(answered.size(), 1);
        QCOMPARE(answered.first().first, 70000);
        QCOMPARE(std::any_cast<qsizetype>(answered.first().second), 70000);
        QVERIFY(pool->waitForDone(10000));
        QTest::qWait(20);
        QCOMPARE(answered.size(), 1);
        QCOMPARE(service.pendingCount(), 0);
    }

    // A preparation hands its answer in through the service: the service, deleted while one
    // runs, waits for it (without the wait, the answer would be handed to a deleted object).
    void aServiceGoneWaitsForItsPreparations()
    {
        FakeHttpServer server;
        QVERIFY(server.listen());
        auto service = std::make_unique<BackgroundHttpService>();
        QSemaphore started, proceed;
        std::atomic<bool> workDone{false};
        BackgroundHttpService::Preparation prepare;
        prepare.threads = std::make_shared<QThreadPool>();
        prepare.work = [&](HttpResponse &) {
            started.release();
            proceed.acquire();
            workDone = true;
        };
        bool answered = false;
        service->download(
            HttpRequest::get(server.baseUrl().toLatin1() + "/missing"), [&](const HttpResponse &) { answered = true; },
            {}, prepare);
        auto unblock = qScopeGuard([&] { proceed.release(); });
        // The server answers on this thread.
        QTRY_VERIFY_WITH_TIMEOUT(started.available() == 1, 10000);
        unblock.dismiss();
        // Let the work go on only once the deletion below has begun to wait for it.
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            proceed.release();
        });
        service.reset();
        QVERIFY(workDone);
        releaser.join();
        QTest::qWait(20);
        QVERIFY(!answered);
    }

    // Pictures decoded on their way that come while others are under way wait for each other:
    // here for as long as the others take, as the spacing is long. The last of them, with
    // nothing else under way, goes at once and takes the held ones with it; so does the first
    // after a quiet moment. Answers with no preparation never wait.
    void answersCloseTogetherGoHomeWithTheLast_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::newRow("decoded on the way") << true;
        QTest::newRow("plain") << false;
    }
    void answersCloseTogetherGoHomeWithTheLast()
    {
        QFETCH(bool, prepared);
        HeldServer server;
        BackgroundHttpService service;
        // Longer than the machine has been up, too.
        service.setAnswerSpacing(std::chrono::hours(24 * 365));
        const auto threads = prepared ? std::make_shared<QThreadPool>() : nullptr;
        int answered = 0;
        server.sendThree(service, threads, [&answered] { ++answered; });
        if (QTest::currentTestFailed())
            return;
        if (prepared) {
            server.answerFirstAndHoldSecond(threads, answered);
        } else {
            server.releaseHeld(1);
            QTRY_COMPARE(answered, 1);
            server.releaseHeld(1);
            QTRY_COMPARE(answered, 2);
        }
        if (QTest::currentTestFailed())
            return;
        server.releaseHeld(1);
        QTRY_COMPARE(answered, 3);
        QCOMPARE(service.pendingCount(), 0);
    }

    // A picture held for others that take long goes home once the spacing has passed since
    // the last hand-over, without waiting for them.
    void aHeldAnswerGoesHomeOnceTheSpacingHasPassed()
    {
        HeldServer server;
        BackgroundHttpService service;
        constexpr auto spacing = std::chrono::milliseconds(300);
        service.setAnswerSpacing(spacing);
        int answered = 0;
        server.sendThree(service, std::make_shared<QThreadPool>(), [&answered] { ++answered; });
        if (QTest::currentTestFailed())
            return;
        // Started before the first answer is handed over, so before the spacing starts.
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        server.releaseHeld(1);
        QTRY_COMPARE(answered, 1);
        server.releaseHeld(1);
        QTRY_COMPARE(answered, 2);
        QVERIFY2(sinceFirst.elapsed() >= spacing.count(), qPrintable(QString::number(sinceFirst.elapsed())));
        QCOMPARE(server.heldCount(), 1);
        server.releaseHeld();
        QTRY_COMPARE(answered, 3);
    }

    // The network thread posts what it holds once the spacing has passed; a service stopped
    // before then hands it over as it stops.
    void aStoppedServiceHandsOverWhatItHeld()
    {
        HeldServer server;
        BackgroundHttpService service;
        service.setAnswerSpacing(std::chrono::hours(24 * 365));
        auto threads = std::make_shared<QThreadPool>();
        int answered = 0;
        server.sendThree(service, threads, [&answered] { ++answered; });
        if (QTest::currentTestFailed())
            return;
        server.answerFirstAndHoldSecond(threads, answered);
        if (QTest::currentTestFailed())
            return;
        service.stop();
        QTRY_COMPARE(answered, 2);
        server.releaseHeld();
    }

    // The thread waits in libcurl, long when idle: a transfer's time-out still ends it on time.
    void aTimeOutEndsItsRequest()
    {
        FakeHttpServer server;
        QVERIFY(server.listen());
        FakeFault held;
        held.held = true;
        server.script("", "/slow", held);
        BackgroundHttpService service;
        HttpRequest request = HttpRequest::get(server.baseUrl().toLatin1() + "/slow");
        request.timeoutMs = 300;
        std::optional<HttpResponse> response;
        service.send(request, [&](const HttpResponse &r) { response = r; });
        // Well short of the idle wait.
        QTRY_VERIFY_WITH_TIMEOUT(response.has_value(), 10000);
        QCOMPARE(response->error, HttpError::Timeout);
        server.releaseHeld();
    }

    // After the thread has stopped (the application is closing), a request is answered as
    // failed, still later, and nothing goes out.
    void aStoppedServiceAnswersFailedLater()
    {
        FakeHttpServer server;
        QVERIFY(server.listen());
        BackgroundHttpService service;
        service.stop();
        std::optional<HttpResponse> response;
        service.send(HttpRequest::get(server.baseUrl().toLatin1() + "/echo"),
                     [&](const HttpResponse &r) { response = r; });
        QVERIFY(!response);
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->error, HttpError::Other);
        QCOMPARE(service.pendingCount(), 0);
        QVERIFY(server.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBackgroundHttpService)
#include "tst_BackgroundHttpService.moc"
