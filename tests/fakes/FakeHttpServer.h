#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

// One request as it reached the fake: the request line's bytes untouched.
struct FakeHttpRequest
{
    QByteArray method;   // HTTP verb
    QByteArray target;   // request target as sent
    QByteArray path;     // target up to "?"
    QByteArray rawQuery; // target after "?", as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QStringList captures; // of the route's pattern

    QByteArray header(QByteArrayView name) const;
    // The path that routes and scripts match: %XX escapes decoded as UTF-8, except "%2F" and
    // "%25", so that an escaped "/" stays inside its segment and a segment decodes the same
    // once more.
    QString routedPath() const;
    // Query pairs as the client wrote them: the value is not decoded.
    QList<std::pair<QString, QByteArray>> rawQueryItems() const;
    QByteArray rawQueryValue(const QString &key) const;
    bool hasQueryKey(const QString &key) const;
    QStringList queryKeys() const;
    // The value decoded with the escape rule's inverse (%XX and %uXXXX).
    QString queryValue(const QString &key) const;
    // The device's logical verb: the "method" query value, else the HTTP verb.
    QByteArray logicalMethod() const;
};

struct FakeHttpResponse
{
    int status = 200;
    QByteArray contentType = "application/xml";
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static FakeHttpResponse xml(const QByteArray &body, int status = 200);
    static FakeHttpResponse bytes(const QByteArray &body, const QByteArray &contentType);
    static FakeHttpResponse notFound();
};

// How a scripted route misbehaves. Fields left unset keep the route's own answer.
struct FakeFault
{
    std::optional<int> status;                  // HTTP status instead of the route's
    QList<std::pair<int, QString>> errors;      // `error` children (code, msg) added to the reply root
    std::optional<QByteArray> body;             // this body instead, as is (e.g. not XML)
    std::optional<QByteArray> contentType;
    int delayMs = 0;                            // answer only after this long
    bool hang = false;                          // never answer, keep the connection open
    qint64 truncateAfter = -1;                  // announce the whole body, send this many bytes, close
    bool drop = false;                          // close the connection without any answer
    qint64 bytesPerSecond = 0;                  // send the body this fast, a piece every 50 ms
    qint64 stallAfter = -1;                     // announce the whole body, send this many bytes, then
                                                // nothing more, the connection left open
    int times = -1;                             // how many requests it applies to; -1: all
    bool held = false;                          // answer only when releaseHeld() lets it go
};

// A small HTTP/1.1 server on 127.0.0.1 (port 0: the system picks one), plain or TLS, with a
// data-driven route table. It keeps the raw request line, because the device's query values
// use %uXXXX escapes that a URL class would rewrite, and it can misbehave on request.
class FakeHttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<FakeHttpResponse(const FakeHttpRequest &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    // Plain HTTP.
    bool listen(quint16 port = 0);
    // HTTPS with this certificate (chain) and key.
    bool listenTls(const QList<QSslCertificate> &chain, const QSslKey &key, quint16 port = 0);
    void close();
    quint16 port() const;
    bool isTls() const { return m_tls; }
    // "http://127.0.0.1:<port>" (or https), no trailing slash.
    QString baseUrl() const;

    // `method` is matched against the logical verb (the "method" query value, else the HTTP
    // verb); empty matches any. `pathPattern` is a regular expression over the whole routed
    // path (FakeHttpRequest::routedPath); its captures reach the handler. A later route wins over an earlier one.
    void addRoute(const QByteArray &method, const QString &pathPattern, Handler handler);
    // Makes the matching requests misbehave; a later script wins. Empty method: any.
    void script(const QByteArray &method, const QString &pathPattern, const FakeFault &fault);
    void clearScripts();
    // Answers a request with the route table alone (no scripts, no log): the batch route of
    // the fake device answers its inner requests with it.
    FakeHttpResponse dispatch(FakeHttpRequest request) { return route(request); }

    const QList<FakeHttpRequest> &requests() const { return m_log; }
    // The requests whose routed path matches the pattern.
    QList<FakeHttpRequest> requestsTo(const QString &pathPattern) const;
    void clearLog() { m_log.clear(); }
    void setLogging(bool on) { m_logging = on; }
    int connectionCount() const { return m_connectionCount; }
    // Bytes of every answer written so far, heads included.
    qint64 bytesSent() const { return m_bytesSent; }
    // Answers held by a script (FakeFault::held) that have not been let go.
    int heldCount() const { return int(m_held.size()); }
    // The requests whose routed path matches the pattern that are not answered yet, on
    // connections that the client still holds open.
    int openRequestsTo(const QString &pathPattern) const;
    // Lets the `count` oldest held answers go (-1: all), in the order their requests came.
    void releaseHeld(int count = -1);
    // Runs the event loop until at least `count` requests are in the log or the time is up.
    bool waitForRequests(int count, int timeoutMs = 5000);

Q_SIGNALS:
    void requestReceived(const FakeHttpRequest &request);

private:
    struct Route
    {
        QByteArray method;
        QRegularExpression pattern;
        Handler handler;
    };
    struct Script
    {
        QByteArray method;
        QRegularExpression pattern;
        FakeFault fault;
    };
    struct Held
    {
        QPointer<QTcpSocket> socket;
        FakeHttpResponse response;
        qint64 truncateAfter = -1;
        bool closeAfter = false;
        qint64 bytesPerSecond = 0;
        qint64 stallAfter = -1;
    };
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool busy = false; // an answer is pending; later requests wait
        QString openPath;  // the routed path of the request being answered
    };

    void onNewConnection();
    void onReadable(QTcpSocket *socket);
    void process(QTcpSocket *socket);
    void handle(QTcpSocket *socket, FakeHttpRequest request, bool closeAfter);
    void writeResponse(QTcpSocket *socket, const FakeHttpResponse &response, qint64 truncateAfter, bool closeAfter,
                       qint64 bytesPerSecond = 0, qint64 stallAfter = -1);
    void write(QTcpSocket *socket, const QByteArray &bytes);
    FakeHttpResponse route(FakeHttpRequest &request);
    std::optional<FakeFault> takeScript(const FakeHttpRequest &request);
    void finishedAnswer(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    bool m_tls = false;
    bool m_logging = true;
    int m_connectionCount = 0;
    qint64 m_bytesSent = 0;
    QList<Route> m_routes;
    QList<Script> m_scripts;
    QList<FakeHttpRequest> m_log;
    QList<Held> m_held;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
};
