// The HTTP service on a network thread, as the UI thread's XML requests and the pictures'
// downloads use it, against servers over loopback HTTP.

#include "fakes/FakeHttpServer.h"
#include "platform/BackgroundHttpService.h"
#include "platform/HttpService.h"
#include "support/ThreadedHttpServer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <optional>
#include <thread>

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

        // Each answer lets one from the line go out (the third, then the fifth).
        for (int released = 1; released <= 2; ++released) {
            server.releaseHeld(1);
            QTRY_COMPARE(answered.size(), released);
            QTRY_COMPARE(server.heldCount(), 2);
        }
        server.releaseHeld();
        QTRY_COMPARE(answered.size(), 4);
        std::sort(answered.begin(), answered.end());
        QCOMPARE(answered, (QList<int>{1, 2, 3, 5}));
        QVERIFY(server.requestsTo("/bytes/4").isEmpty());
        QCOMPARE(service.pendingCount(), 0);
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
