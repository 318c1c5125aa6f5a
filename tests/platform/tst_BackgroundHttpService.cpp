// The HTTP service on a network thread, as the UI thread's XML requests and the pictures'
// downloads use it, against servers over loopback HTTP.

#include "fakes/FakeHttpServer.h"
#include "platform/BackgroundHttpService.h"
#include "platform/HttpService.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <atomic>
#include <future>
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
        std::atomic<bool> answered = false;
        std::promise<quint16> listening;
        // A server of its own thread, which answers while this one is busy.
        std::thread serverThread([&] {
            QTcpServer server;
            listening.set_value(server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0);
            if (!server.waitForNewConnection(10000))
                return;
            QTcpSocket *socket = server.nextPendingConnection();
            QByteArray head;
            while (!head.contains("\r\n\r\n") && socket->waitForReadyRead(10000))
                head += socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            socket->waitForBytesWritten(10000);
            answered = true;
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(10000);
        });
        // Joined on every way out; a server that got nothing gives up after its wait.
        const auto joined = qScopeGuard([&] { serverThread.join(); });
        const quint16 port = listening.get_future().get();
        QVERIFY(port != 0);

        std::optional<HttpResponse> response;
        HttpService &ui = HttpService::instance();
        const int before = ui.activeCount();
        ui.sendInBackground(HttpRequest::get("http://127.0.0.1:" + QByteArray::number(port) + "/"),
                            [&](const HttpResponse &r) { response = r; });
        QCOMPARE(ui.activeCount(), before + 1);
        QElapsedTimer busy;
        busy.start();
        while (!answered && busy.elapsed() < 10000)
            std::this_thread::yield();
        QVERIFY2(answered, "the request waited for the UI thread");
        QVERIFY(!response);
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->body, QByteArray("ok"));
        QCOMPARE(ui.activeCount(), before);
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
