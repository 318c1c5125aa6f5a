// The byte fetcher against a fake server over loopback HTTP: its transfers run on a network
// thread of its own, its answers come back on the thread that asked.

#include "fakes/FakeHttpServer.h"
#include "services/HttpByteFetcher.h"
#include "services/ImageDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QThread>

#include <optional>

// Tests run on the main thread with the fetcher as a local. Callbacks write into locals by
// reference, and QTRY_VERIFY turns the event loop while it polls, which is what lets an answer
// queued for this thread come in.
class TestHttpByteFetcher : public QObject
{
    Q_OBJECT

private:
    // Made anew in init(), so recorded requests and scripted faults do not leak from one test into
    // the next. url() dereferences it and works only between init() and cleanup().
    std::unique_ptr<FakeHttpServer> m_server;

    QString url(const QString &path) const { return m_server->baseUrl() + path; }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeHttpServer>();
        QVERIFY(m_server->listen());
        // The number in the path sets the body's length: "/bytes/5000" is answered with 5000 times
        // 'b'. Tests choose a size through the address and can tell replies apart by it.
        m_server->addRoute("", "/bytes/(\\d+)", [](const FakeHttpRequest &r) {
            return FakeHttpResponse::bytes(QByteArray(r.captures.value(0).toInt(), 'b'), "application/octet-stream");
        });
    }

    void cleanup() { m_server.reset(); }

    // A fetch asking for a decode on the way gets the picture with the reply, decoded as the
    // bytes arrived; a reply that is not a whole answer is not decoded.
    void aDecodeOnTheWayComesWithTheReply_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("a picture") << "/picture.png" << true;
        QTest::newRow("an error page") << "/missing.png" << false;
    }

    void aDecodeOnTheWayComesWithTheReply()
    {
        QFETCH(QString, path);
        QFETCH(bool, decoded);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The handler takes a copy of the bytes, because the server keeps it until cleanup(),
        // after this function's locals are gone. "/missing.png" has no route, which makes the
        // second row an error reply.
        m_server->addRoute("", "/picture.png",
                           [png](const FakeHttpRequest &) { return FakeHttpResponse::bytes(png, "image/png"); });
        HttpByteFetcher fetcher;
        std::optional<ByteFetchReply> reply;
        fetcher.fetch(
            url(path), [&](const ByteFetchReply &r) { reply = r; }, {}, ImageDecoder::decoding(QSize(20, 20)));
        QTRY_VERIFY(reply.has_value());
        // The pointer form of any_cast gives null when nothing was prepared, where the reference
        // form would throw, so both rows can pass through this line.
        const auto *result = std::any_cast<ImageDecoder::Result>(&reply->prepared);
        QCOMPARE(result != nullptr, decoded);
        if (decoded) {
            // The 40x20 picture is fitted into 20x20 with its shape kept: half the width, half the
            // height, 20x10. The body still holds the PNG as sent, since decoding does not replace
            // it.
            QCOMPARE(result->image.size(), QSize(20, 10));
            QCOMPARE(result->image.pixelColor(0, 0), QColor(Qt::blue));
            QCOMPARE(reply->body, png);
        }
    }

    void answersOnTheAskingThreadLater()
    {
        HttpByteFetcher fetcher;
        std::optional<ByteFetchReply> reply;
        QThread *answeredOn = nullptr;
        fetcher.fetch(url("/bytes/5000"), [&](const ByteFetchReply &r) {
            reply = r;
            answeredOn = QThread::currentThread();
        });
        // fetch() must return before its callback runs. No event loop has turned yet, so a reply
        // here would mean a call from inside fetch() or from another thread.
        QVERIFY(!reply);
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(answeredOn, QThread::currentThread());
        QVERIFY(!reply->transportFailed);
        QCOMPARE(reply->status, 200);
        QCOMPARE(reply->contentLength, 5000);
        QCOMPARE(reply->body, QByteArray(5000, 'b'));
        QCOMPARE(m_server->requests().size(), 1);
    }

    // A fetch that asks for its progress hears the count grow to the announced length, then
    // the whole body.
    void progressGrowsToTheLengthBeforeTheReply()
    {
        constexpr int size = 4 * 1024 * 1024;
        HttpByteFetcher fetcher;
        std::optional<ByteFetchReply> reply;
        QList<std::pair<qint64, qint64>> counts;
        fetcher.fetch(
            url(QStringLiteral("/bytes/%1").arg(size)), [&](const ByteFetchReply &r) { reply = r; },
                [&](qint64 received, qint64 total) {
                    // QVERIFY returns from this lambda alone: a count heard after the reply marks
                    // the test as failed, but the test goes on.
                    QVERIFY(!reply);
                    counts.append({received, total});
                });
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->status, 200);
        QCOMPARE(reply->body, QByteArray(size, 'b'));
        QVERIFY(!counts.isEmpty());
        // How many counts come depends on how the network splits 4194304 bytes, so only their
        // order is checked. 65536 followed by 131072 passes; the same count twice does not.
        for (qsizetype i = 0; i < counts.size(); ++i) {
            QCOMPARE(counts[i].second, qint64(size));
            QVERIFY(counts[i].first > 0 && counts[i].first <= size);
            if (i > 0)
                QVERIFY(counts[i].first > counts[i - 1].first);
        }
    }

    void failuresKeepTheirKind_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("transportFailed");
        // A 404 is an answer from the server, so it is no transport failure. In the second row,
        // status 0 stands for "no status to script or compare".
        QTest::newRow("device status") << 404 << false << false;
        QTest::newRow("connection dropped") << 0 << true << true;
    }
    void failuresKeepTheirKind()
    {
        QFETCH(int, status);
        QFETCH(bool, drop);
        QFETCH(bool, transportFailed);
        FakeFault fault;
        if (status)
            fault.status = status;
        fault.drop = drop;
        m_server->script("", "/bytes/.*", fault);
        HttpByteFetcher fetcher;
        std::optional<ByteFetchReply> reply;
        fetcher.fetch(url("/bytes/10"), [&](const ByteFetchReply &r) { reply = r; });
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->transportFailed, transportFailed);
        // The error text goes with the flag: filled when the transport failed, empty when the
        // server answered, even with an error status.
        QCOMPARE(reply->transportError.isEmpty(), !transportFailed);
        if (status)
            QCOMPARE(reply->status, status);
    }

    void everyFetchIsAnsweredOnce()
    {
        HttpByteFetcher fetcher;
        // A right body adds 1 and a wrong one 100, so 1 means answered once, 2 answered twice and
        // 100 given another fetch's body. Sizes run from 100 to 139, one for each fetch.
        QList<int> answers(40, 0);
        for (int i = 0; i < answers.size(); ++i)
            fetcher.fetch(url(QStringLiteral("/bytes/%1").arg(100 + i)), [&answers, i](const ByteFetchReply &r) {
                answers[i] += r.body.size() == 100 + i ? 1 : 100;
            });
        QTRY_VERIFY(std::all_of(answers.cbegin(), answers.cend(), [](int n) { return n != 0; }));
        // Leaves time for a second answer to arrive, which the wait above would not notice.
        QTest::qWait(50);
        QCOMPARE(answers, QList<int>(40, 1));
    }

    // A fetch given up answers nothing, and its transfer ends at the server: one under way
    // has its connection closed, one not sent yet is never sent.
    void aCancelledFetchStopsItsTransfer_data()
    {
        QTest::addColumn<bool>("underWay");
        QTest::newRow("under way") << true;
        QTest::newRow("not sent yet") << false;
    }
    void aCancelledFetchStopsItsTransfer()
    {
        QFETCH(bool, underWay);
        FakeFault held;
        held.held = true;
        m_server->script("", "/bytes/10", held);
        HttpByteFetcher fetcher;
        bool answered = false;
        const IByteFetcher::Ticket ticket =
            fetcher.fetch(url("/bytes/10"), [&](const ByteFetchReply &) { answered = true; });
        // Waits until the server holds the request open. Without this wait, cancel() follows
        // fetch() directly, and the server must not see the request at all.
        if (underWay)
            QTRY_COMPARE(m_server->openRequestsTo("/bytes/10"), 1);
        fetcher.cancel(ticket);
        // A later fetch goes out and is answered as ever.
        std::optional<ByteFetchReply> next;
        fetcher.fetch(url("/bytes/20"), [&](const ByteFetchReply &r) { next = r; });
        QTRY_VERIFY(next.has_value());
        QCOMPARE(next->body.size(), 20);
        QTRY_COMPARE(m_server->openRequestsTo("/bytes/10"), 0);
        QCOMPARE(m_server->requestsTo("/bytes/10").size(), underWay ? 1 : 0);
        // The held reply may go out now. The wait after it gives a late answer the chance to show
        // itself before the flag is read.
        m_server->releaseHeld();
        QTest::qWait(50);
        QVERIFY(!answered);
    }

    void aFetcherGoneWithDownloadsRunningAnswersNothing()
    {
        FakeFault slow;
        slow.delayMs = 100;
        m_server->script("", "/bytes/.*", slow);
        bool answered = false;
        {
            HttpByteFetcher fetcher;
            fetcher.fetch(url("/bytes/10"), [&](const ByteFetchReply &) { answered = true; });
            // The request must be at the server before the scope ends, so that the fetcher is
            // destroyed in the middle of a transfer. The reply is due after 100 ms and the wait
            // below lasts 300; the flag lives outside the scope to outlast the fetcher.
            QTRY_COMPARE(m_server->requests().size(), 1);
        }
        QTest::qWait(300);
        QVERIFY(!answered);
    }
};

QTEST_GUILESS_MAIN(TestHttpByteFetcher)
#include "tst_HttpByteFetcher.moc"
