/*
 * Sends real requests through the one shared HttpService to small servers on this machine and
 * checks what comes back and what went out on the wire. A fresh fake server with a few standard
 * routes is set up before each test, and tests add routes or script faults on it. Most tests go
 * through run(), which turns the callback interface into a blocking call by turning the event
 * loop. As the service outlives each test, settings are put back before a test and open calls must
 * drain after it.
 */
#include "fakes/FakeHttpServer.h"
#include "platform/HttpService.h"
#include "support/TestCertificateAuthority.h"
#include "support/ThreadedHttpServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

#include <optional>
#include <thread>

class TestHttpService : public QObject
{
    Q_OBJECT

private:
    // Valid from init() to cleanup(). A new one for each test means request and connection counts
    // start from zero.
    FakeHttpServer *m_server = nullptr;

    // Joins raw bytes without going through a URL class, so a test decides exactly which bytes
    // reach the service.
    QByteArray url(const QByteArray &pathAndQuery) const { return m_server->baseUrl().toLatin1() + pathAndQuery; }

    // Sends the request and turns the event loop until onFinished has run, for at most 20 seconds.
    // Use it just for calls that end by themselves: an aborted call runs no handler, so the wait
    // would run out.
    static HttpResponse run(const HttpRequest &request, HttpHandlers handlers = {})
    {
        std::optional<HttpResponse> result;
        // The caller's onFinished is taken out before its place is filled, then called from the
        // replacement, so both see the response.
        auto finished = std::move(handlers.onFinished);
        handlers.onFinished = [&](const HttpResponse &r) {
            result = r;
            // The caller may have set no onFinished, and an empty function cannot be called.
            if (finished)
                finished(r);
        };
        HttpService::instance().send(request, std::move(handlers));
        // The handler above writes to locals of this function. Ending the process on a timeout,
        // rather than returning, keeps a late answer from writing to a frame that is gone.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 20000))
            qFatal("request did not end");
        return *result;
    }

private Q_SLOTS:
    void init()
    {
        // The variable belongs to the whole process, so a value set by the TLS test would
        // otherwise reach the tests after it.
        qunsetenv(HttpService::CA_FILE_VARIABLE);
        // Zero here brings back the built-in default, which defaultTimeoutIsASetting() reads as
        // 600000. That differs from a zero in a request's own timeoutMs, which means no limit.
        HttpService::setDefaultTimeoutMs(0);
        m_server = new FakeHttpServer(this);
        QVERIFY(m_server->listen());
        m_server->addRoute("", "/echo", [](const FakeHttpRequest &r) {
            FakeHttpResponse resp = FakeHttpResponse::xml("<echo/>");
            // Hands back the method the server saw, so a test can check it from the response
            // alone.
            resp.headers.append({"X-Method", r.method});
            return resp;
        });
        // Answers with the path it routed on, decoded.
        m_server->addRoute("", "/files/.+", [](const FakeHttpRequest &r) {
            return FakeHttpResponse::bytes(r.routedPath().toUtf8(), "text/plain");
        });
        // The number in the path is the body's length. Byte i holds i * 7 cut to eight bits, for
        // example 259 - 256 = 3 at index 37, so a lost or shifted byte changes the content.
        m_server->addRoute("", "/bytes/(\\d+)", [](const FakeHttpRequest &r) {
            QByteArray body(r.captures.value(0).toInt(), '\0');
            for (qsizetype i = 0; i < body.size(); ++i)
                body[i] = char(i * 7);
            return FakeHttpResponse::bytes(body, "application/octet-stream");
        });
    }

    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
        // The service is shared by the tests, so a call still open here would be counted in the
        // next one. The macro turns the event loop while it waits, which lets such calls come to
        // their end.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
    }

    // On a connection already open, a request goes out inside send(): what the thread does
    // after sending it (building and painting a screen) does not hold it back. Its answer
    // still comes later, from the event loop.
    void aRequestGoesOutBeforeTheLoopTurns()
    {
        // It reads while this thread is busy: two requests on one kept-alive connection.
        ThreadedHttpServer server(2);
        QVERIFY(server.port() != 0);
        const QByteArray base = server.baseUrl();

        // The first request opens the connection and leaves it alive. The second can go out at
        // once just because no connecting is needed any more.
        QCOMPARE(run(HttpRequest::get(base + "/first")).body, QByteArray("ok"));
        QCOMPARE(server.seen(), 1);
        std::optional<HttpResponse> second;
        HttpHandlers handlers;
        handlers.onFinished = [&](const HttpResponse &r) { second = r; };
        HttpService::instance().send(HttpRequest::get(base + "/second"), std::move(handlers));
        QElapsedTimer busy;
        busy.start();
        // Waits without turning the event loop, which is the point of the test: qWait or a QTRY
        // macro here would let a late send pass unnoticed. The ten seconds keep a failure from
        // hanging.
        while (server.seen() < 2 && busy.elapsed() < 10000)
            std::this_thread::yield();
        QVERIFY2(server.seen() == 2, "the request waited for the event loop");
        // The server has read the request, but no event has been handled on this thread since, so
        // the answer cannot have been delivered and the call still counts as active.
        QVERIFY(!second);
        QCOMPARE(HttpService::instance().activeCount(), 1);
        // From here the loop turns and the answer comes in.
        QTRY_VERIFY(second.has_value());
        QCOMPARE(second->body, QByteArray("ok"));
    }

    void getReturnsStatusHeadersAndBytes()
    {
        const HttpResponse r = run(HttpRequest::get(url("/bytes/70000")));
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(r.body.size(), 70000);
        // bytesReceived counts what arrived while contentLength is what the server announced; for
        // a whole body with no encoding they agree.
        QCOMPARE(r.bytesReceived, 70000);
        QCOMPARE(r.contentLength, 70000);
        // The last byte: 69999 * 7 = 489993, which leaves 9 in eight bits.
        QCOMPARE(r.body.at(69999), char(69999 * 7));
    }

    void urlBytesReachTheServerUnchanged()
    {
        // What escape() writes for "é€ a/b": a URL class would turn "%u" into "%25u".
        const QByteArray target = "/echo?name=%E9%u20AC%20a/b&x=%u00FF*@+-._&empty=&method=GET";
        run(HttpRequest::get(url(target)));
        // Exactly one request, so first() below is the one just sent and not a leftover or a
        // repeat.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().target, target);
    }

    void pathBytesAUrlCannotCarryAreEncoded_data()
    {
        // target is what the caller passes in, sent is what must stand on the request line, and
        // routed is the decoded path that the /files route returns as its body.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("routed");
        QTest::newRow("spaces and letters beyond ASCII")
            << QByteArray("/files/My Photos/Caf\xC3\xA9 \xE4\xB8\xAD.jpg")
            << QByteArray("/files/My%20Photos/Caf%C3%A9%20%E4%B8%AD.jpg") << QString::fromUtf8("/files/My Photos/Café 中.jpg");
        // An escape already present is not escaped again: "%20" does not become "%2520". The
        // decoded path keeps "%2F" as it is, since turning it into a slash would add a path level.
        QTest::newRow("existing escapes stay") << QByteArray("/files/a%20b/c d%2Fe") << QByteArray("/files/a%20b/c%20d%2Fe")
                                               << QStringLiteral("/files/a b/c d%2Fe");
        QTest::newRow("control characters and DEL") << QByteArray("/files/a\tb\x7F") << QByteArray("/files/a%09b%7F")
                                                     << QStringLiteral("/files/a\tb\x7F");
        // Encoding ends at the question mark. The space in the path becomes "%20", while the two
        // bytes of "é" in the query go out raw and "%u00E9" is left alone.
        QTest::newRow("the query stays as built")
            << QByteArray("/files/x y?name=%u00E9%20a&k=\xC3\xA9&m=a/b")
            << QByteArray("/files/x%20y?name=%u00E9%20a&k=\xC3\xA9&m=a/b") << QStringLiteral("/files/x y");
    }
    void pathBytesAUrlCannotCarryAreEncoded()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, sent);
        QFETCH(QString, routed);
        const HttpResponse r = run(HttpRequest::get(url(target)));
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().target, sent);
        // The body is the path as the server understood it, which shows that the encoding leads
        // back to the intended name.
        QCOMPARE(QString::fromUtf8(r.body), routed);
    }

    void redirectFromAPathWithSpacesStaysOnTheOrigin()
    {
        // The route is written with a plain space because it is matched against the decoded path.
        // The Location value has a raw space too, so the redirect target needs the same encoding
        // as a caller's URL.
        m_server->addRoute("", "/old place/.*", [](const FakeHttpRequest &) {
            FakeHttpResponse r;
            r.status = 302;
            r.headers.append({QByteArray("Location"), QByteArray("/files/new place")});
            return r;
        });
        const HttpResponse r = run(HttpRequest::get(url("/old place/x")));
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r.redirects, 1);
        QCOMPARE(QString::fromUtf8(r.body), QStringLiteral("/files/new place"));
    }

    void postSendsBodyAndContentType()
    {
        const QByteArray body = "<session marvoss=\"box\"/>";
        // The method in the query is for the server's application to read. The request line must
        // still say POST, which is checked both through the echoed header and on the recorded
        // request.
        const HttpResponse r = run(HttpRequest::post(url("/echo?method=PUT"), body, "application/xml"));
        QVERIFY(r.ok());
        QCOMPARE(r.header("X-Method"), QByteArray("POST"));
        const FakeHttpRequest &seen = m_server->requests().first();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.body, body);
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/xml"));
        // With "Expect: 100-continue" a client may hold the body back until the server sends an
        // interim answer, which would delay small posts.
        QVERIFY(seen.header("Expect").isEmpty());
    }

    void streamedBodyArrivesInChunksWithCounts()
    {
        QByteArray streamed;
        int chunks = 0;
        std::optional<HttpResponse> head;
        HttpHandlers handlers;
        handlers.onHeaders = [&](const HttpResponse &h) {
            // The headers have to be reported before the first piece of data. A failure here
            // leaves just the lambda; the test is marked as failed but runs on.
            QVERIFY(streamed.isEmpty());
            head = h;
        };
        handlers.onData = [&](QByteArrayView chunk) {
            ++chunks;
            streamed += chunk;
        };
        const HttpResponse r = run(HttpRequest::get(url("/bytes/1000000")), handlers);
        QVERIFY(r.ok());
        QVERIFY(head);
        QCOMPARE(head->status, 200);
        QCOMPARE(head->contentLength, 1000000);
        QCOMPARE(streamed.size(), 1000000);
        // How the body is cut into pieces depends on the network, so the count has no fixed value.
        QVERIFY(chunks >= 1);
        // With an onData handler the pieces are handed over and not collected as well.
        // bytesReceived is then the place to read the total.
        QVERIFY(r.body.isEmpty());
        QCOMPARE(r.bytesReceived, 1000000);
    }

    void failuresHaveTheirKind_data()
    {
        // kind selects the fault: 0 answers with the given status, 1 drops the connection, 2 cuts
        // the body after 100 bytes, 3 does not answer. status matters for kind 0 alone.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        QTest::newRow("404") << 0 << 404 << int(HttpError::HttpStatus);
        QTest::newRow("500") << 0 << 500 << int(HttpError::HttpStatus);
        QTest::newRow("dropped") << 1 << 0 << int(HttpError::ConnectionClosed);
        QTest::newRow("truncated") << 2 << 0 << int(HttpError::TruncatedBody);
        QTest::newRow("hang") << 3 << 0 << int(HttpError::Timeout);
    }
    void failuresHaveTheirKind()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(int, expected);
        FakeFault fault;
        if (kind == 0)
            fault.status = status;
        fault.drop = kind == 1;
        if (kind == 2)
            fault.truncateAfter = 100;
        fault.hang = kind == 3;
        m_server->script("", "/bytes/.*", fault);
        // The query stands in for a session key. The last checks make sure that neither it nor the
        // host's address shows up in the error text, which may end up in a log or on screen.
        HttpRequest request = HttpRequest::get(url("/bytes/5000?secret=SESSION123"));
        // Ends the "hang" row; without it that row would wait for the ten-minute default and trip
        // the 20-second guard in run().
        request.timeoutMs = 300;
        const HttpResponse r = run(request);
        QCOMPARE(int(r.error), expected);
        if (kind == 0) {
            QCOMPARE(r.status, status);
            QCOMPARE(r.body.size(), 5000); // the error page stays readable
        }
        QVERIFY(!r.errorText().isEmpty());
        QVERIFY(!r.errorText().contains(u"SESSION123"));
        QVERIFY(!r.errorText().contains(u"127.0.0.1"));
    }

    void defaultTimeoutIsASetting()
    {
        // init() has set zero, and this is what zero stands for: 600000 ms, ten minutes.
        QCOMPARE(HttpService::defaultTimeoutMs(), 600000);
        FakeFault hang;
        hang.hang = true;
        m_server->script("", "/echo", hang);
        // The request below leaves its own timeoutMs untouched, so this default is the limit that
        // applies.
        HttpService::setDefaultTimeoutMs(200);
        QElapsedTimer t;
        t.start();
        const HttpResponse r = run(HttpRequest::get(url("/echo")));
        QCOMPARE(r.error, HttpError::Timeout);
        // Far above the 200 ms limit to allow for a slow machine, and far below run()'s own guard.
        QVERIFY(t.elapsed() < 5000);
    }

    void aZeroTimeoutSetsNoLimit()
    {
        FakeFault slow;
        slow.delayMs = 400;
        m_server->script("", "/echo", slow);
        // The default of 100 ms is shorter than the 400 ms delay. If a request's zero were taken
        // as "not set", the default would step in and the call would end as a timeout.
        HttpService::setDefaultTimeoutMs(100);
        HttpRequest request = HttpRequest::get(url("/echo"));
        request.timeoutMs = 0;
        const HttpResponse r = run(request);
        QCOMPARE(r.error, HttpError::None);
        QCOMPARE(r.body, QByteArray("<echo/>"));
    }

    void refusedConnection()
    {
        // Listening without a port number gets a free one from the system. Once the probe is
        // closed nothing listens there, so connecting is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        const HttpResponse r = run(HttpRequest::get("http://127.0.0.1:" + QByteArray::number(port) + "/x"));
        QCOMPARE(r.error, HttpError::ConnectionRefused);
    }

    void handlersNeverRunInsideSend()
    {
        bool called = false;
        HttpHandlers handlers;
        handlers.onFinished = [&](const HttpResponse &) { called = true; };
        // This URL fails without any network traffic, the case where reporting from inside send()
        // would be easiest. The failure still waits for the event loop, so a caller can store the
        // returned call before a handler runs.
        HttpService::instance().send(HttpRequest::get("not a url"), handlers);
        QVERIFY(!called);
        QTRY_VERIFY(called);
    }

    void abortedCallRunsNoHandler()
    {
        FakeFault slow;
        slow.delayMs = 200;
        m_server->script("", "/echo", slow);
        bool called = false;
        HttpHandlers handlers;
        handlers.onFinished = [&](const HttpResponse &) { called = true; };
        HttpCall::Ptr call = HttpService::instance().send(HttpRequest::get(url("/echo")), handlers);
        // Waits until the server has the request, so that abort() meets a call in flight and not
        // one that has yet to leave.
        QVERIFY(m_server->waitForRequests(1));
        call->abort();
        // Twice the server's delay of 200 ms: an answer that was still being listened for would
        // have arrived by now.
        QTest::qWait(400);
        QVERIFY(!called);
        // An aborted call counts as finished although onFinished did not run, so isFinished() is
        // the way to tell.
        QVERIFY(call->isFinished());
    }

    void handlerMayAbortItsOwnCall()
    {
        // A loader that stops reading after the first piece (a size check, say).
        int chunks = 0;
        bool finished = false;
        HttpCall::Ptr call;
        HttpHandlers handlers;
        // Captured by value, so the array lives inside the closure. If abort() destroyed the
        // handler while it runs, reading kept afterwards would touch freed memory.
        QByteArray kept(64, 'k');
        // call is captured by reference because it gets its value from send(), after this closure
        // is made. That works since no handler runs inside send().
        handlers.onData = [&chunks, &call, kept](QByteArrayView) {
            ++chunks;
            call->abort();
            QCOMPARE(kept.size(), 64); // the closure is still whole after the abort
        };
        handlers.onFinished = [&](const HttpResponse &) { finished = true; };
        call = HttpService::instance().send(HttpRequest::get(url("/bytes/3000000")), handlers);
        QTRY_VERIFY(call->isFinished());
        // Leaves time for a further piece or a late onFinished to show up before the counts are
        // checked.
        QTest::qWait(100);
        QCOMPARE(chunks, 1);
        QVERIFY(!finished);
    }

    void bodyLimit()
    {
        HttpRequest request = HttpRequest::get(url("/bytes/100000"));
        // A hundredth of the body the route sends, so the limit is passed whichever way the body
        // is cut up.
        request.maxBodyBytes = 1000;
        QCOMPARE(run(request).error, HttpError::BodyTooLarge);
    }

    void redirectsStayOnTheOrigin()
    {
        // A second server has its own port, and a different port makes a different origin even on
        // the same host.
        FakeHttpServer other;
        QVERIFY(other.listen());
        other.addRoute("", "/echo", [](const FakeHttpRequest &) { return FakeHttpResponse::xml("<elsewhere/>"); });
        m_server->addRoute("", "/here", [](const FakeHttpRequest &) {
            FakeHttpResponse r;
            r.status = 302;
            r.headers.append({QByteArray("Location"), QByteArray("/echo?moved=1")});
            return r;
        });
        const QByteArray away = other.baseUrl().toLatin1() + "/echo";
        // away is captured by value since the server keeps the route and runs it later.
        m_server->addRoute("", "/away", [away](const FakeHttpRequest &) {
            FakeHttpResponse r;
            r.status = 307;
            r.headers.append({QByteArray("Location"), away});
            return r;
        });
        // Redirects to itself, so just a limit on the number of hops can end it.
        m_server->addRoute("", "/loop", [](const FakeHttpRequest &) {
            FakeHttpResponse r;
            r.status = 301;
            r.headers.append({QByteArray("Location"), QByteArray("/loop")});
            return r;
        });

        const HttpResponse followed = run(HttpRequest::get(url("/here")));
        QVERIFY(followed.ok());
        QCOMPARE(followed.body, QByteArray("<echo/>"));
        QCOMPARE(followed.redirects, 1);
        // The query in the Location value must survive the step to the new target.
        QCOMPARE(m_server->requests().last().target, QByteArray("/echo?moved=1"));

        const HttpResponse refused = run(HttpRequest::get(url("/away")));
        QCOMPARE(refused.error, HttpError::RedirectRefused);
        // Refusing has to come before any contact: the other origin must not see even the request.
        QVERIFY(other.requests().isEmpty());

        QCOMPARE(run(HttpRequest::get(url("/loop"))).error, HttpError::TooManyRedirects);
    }

    void tlsNeedsATrustedCertificate()
    {
        TestCertificateAuthority ca;
        QVERIFY2(ca.create(), qPrintable(ca.errorString()));
        FakeHttpServer portal;
        QVERIFY(portal.listenTls(ca.serverChain(), ca.serverKey()));
        portal.addRoute("", "/rest", [](const FakeHttpRequest &) { return FakeHttpResponse::xml("<ok/>"); });
        const QByteArray target = portal.baseUrl().toLatin1() + "/rest";

        // The authority was made a moment ago and nothing points the service to it yet, so its
        // certificate has to be refused.
        const HttpResponse untrusted = run(HttpRequest::get(target));
        QCOMPARE(untrusted.error, HttpError::TlsUntrusted);
        // The handshake fails before anything is sent, so the path and query are not given to a
        // server that could not prove who it is.
        QVERIFY(portal.requests().isEmpty());

        // The service has already made a request by now, so the variable must take effect while it
        // runs and not just at its start.
        qputenv(HttpService::CA_FILE_VARIABLE, ca.caFile().toLocal8Bit());
        const HttpResponse trusted = run(HttpRequest::get(target));
        QVERIFY2(trusted.ok(), qPrintable(trusted.errorText()));
        QCOMPARE(trusted.body, QByteArray("<ok/>"));

        // Another CA's file does not make this one trusted.
        TestCertificateAuthority other;
        QVERIFY(other.create(QStringLiteral("Other CA")));
        qputenv(HttpService::CA_FILE_VARIABLE, other.caFile().toLocal8Bit());
        // The same target succeeded one request earlier. Neither that result nor a connection left
        // from it may carry over once the file has changed.
        QCOMPARE(run(HttpRequest::get(target)).error, HttpError::TlsUntrusted);
    }

    void manyRequestsAtOnce()
    {
        int done = 0;
        int ok = 0;
        for (int i = 0; i < 50; ++i) {
            HttpHandlers h;
            // The counters are captured by reference, which holds because the test waits for the
            // calls before it returns.
            h.onFinished = [&](const HttpResponse &r) {
                ++done;
                ok += r.ok() && r.body.size() == 2000;
            };
            HttpService::instance().send(HttpRequest::get(url("/bytes/2000")), h);
        }
        // Waits for the calls to end, well or badly, so that failed ones show up as a lower ok
        // count below and not as a timeout.
        QTRY_COMPARE(done, 50);
        QCOMPARE(ok, 50);
    }

    void aWriteIsNeverSentTwice_data()
    {
        // A write is told by the POST method or by a method named in the query, wherever it stands
        // there. The last row is a GET on the wire and still counts as a write.
        QTest::addColumn<bool>("post");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("POST") << true << QByteArray("/echo");
        QTest::newRow("POST asking for PUT") << true << QByteArray("/echo?method=PUT&x=1");
        QTest::newRow("GET asking for DELETE") << false << QByteArray("/echo?x=1&method=DELETE");
    }
    void aWriteIsNeverSentTwice()
    {
        QFETCH(bool, post);
        QFETCH(QByteArray, target);
        // A kept-alive connection that the device then drops after reading the write.
        QVERIFY(run(HttpRequest::get(url("/echo"))).ok());
        FakeFault drop;
        drop.drop = true;
        // Scripted after the first request, so that one succeeds and leaves an open connection. A
        // client commonly sends again when a reused connection dies, and for a write that could
        // apply the change twice.
        m_server->script("", "/echo", drop);
        const HttpRequest write = post ? HttpRequest::post(url(target), "<change/>", "application/xml") : HttpRequest::get(url(target));
        const HttpResponse r = run(write);
        QCOMPARE(r.error, HttpError::ConnectionClosed);
        // One read and one write. A silent second try would make it three.
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests().last().target, target);
        // Reads still share the connection that is alive.
        m_server->clearScripts();
        // Taken after the failed write. If the count stays the same, both reads went over a
        // connection opened earlier. The second one names GET in its query, which does not make it
        // a write.
        const int connections = m_server->connectionCount();
        QVERIFY(run(HttpRequest::get(url("/echo"))).ok());
        QVERIFY(run(HttpRequest::get(url("/echo?method=GET"))).ok());
        QCOMPARE(m_server->connectionCount(), connections);
    }

    void connectionsAreReused()
    {
        for (int i = 0; i < 5; ++i)
            QVERIFY(run(HttpRequest::get(url("/echo"))).ok());
        // The five requests run one after another, each ending before the next begins, so a single
        // connection is enough.
        QCOMPARE(m_server->connectionCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHttpService)
#include "tst_HttpService.moc"
