/*
 * Serves HTTP/1.x over loopback, plain or TLS, answering from a table of route handlers and
 * bending answers by scripted faults. Bytes from a socket collect in its connection's buffer;
 * process() cuts out one complete request, marks the connection busy and passes it to handle(),
 * which takes a fault, runs the route, logs the request and writes or withholds the answer. While
 * a connection is busy, further bytes wait in the buffer; finishedAnswer() clears the mark and
 * takes up the next request. Routes and scripts are searched from the newest back, so a later
 * entry overrides an earlier one, and both outlive close().
 */
#include "fakes/FakeHttpServer.h"

#include "platform/EcmaScript.h"
#include "platform/XmlElement.h"
#include "support/EventWait.h"

#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Bytes a connection may pile up without the blank line that ends a head; beyond that it is
// aborted.
constexpr qsizetype MAX_HEAD = 64 * 1024;
// Bounds the declared Content-Length, since a body is held in memory whole before its handler
// runs.
constexpr qsizetype MAX_BODY = 64 * 1024 * 1024;

// The text is for the status line only. A code outside the list still gets a valid line: 418 goes
// out as "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Appends one error element per pair to the root of the body and keeps what the root already
// holds. A body that doesn't parse as XML is dropped for a new "response" root, so the result is
// XML whatever the handler returned.
QByteArray withErrors(const QByteArray &body, const QList<std::pair<int, QString>> &errors)
{
    XmlElement::Ptr root = XmlElement::parse(body);
    if (!root)
        root = XmlElement::create(u"response");
    for (const auto &[code, msg] : errors) {
        XmlElement::Ptr e = XmlElement::create(u"error");
        e->setAttribute(u"code", QString::number(code));
        e->setAttribute(u"msg", msg);
        root->appendChild(e);
    }
    return root->toXmlString().toUtf8();
}

} // namespace

QByteArray FakeHttpRequest::header(QByteArrayView name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

// The path that routes, scripts and the log queries match against. Bytes are decoded first and
// read as UTF-8 only at the end, because one character may span several escapes: "%C3%A9" becomes
// a single letter. An incomplete or non-hex escape is copied as it stands.
QString FakeHttpRequest::routedPath() const
{
    auto hexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    QByteArray decoded;
    decoded.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hexDigit(path[i + 1]) && hexDigit(path[i + 2])) {
            const int value = path.mid(i + 1, 2).toInt(nullptr, 16);
            // An encoded slash stays encoded so that it can't pass for a separator: "/a%20b%2Fc"
            // becomes "/a b%2Fc". The percent sign stays encoded too, which keeps "%252F" distinct
            // from "%2F".
            if (value != '/' && value != '%') {
                decoded += char(value);
                i += 2;
                continue;
            }
        }
        decoded += path[i];
    }
    return QString::fromUtf8(decoded);
}

// Splits without decoding, in the order sent and with duplicates kept. Only the first "="
// separates, so "x=a=b" gives the value "a=b"; a key without "=" gets an empty value.
QList<std::pair<QString, QByteArray>> FakeHttpRequest::rawQueryItems() const
{
    QList<std::pair<QString, QByteArray>> items;
    if (rawQuery.isEmpty())
        return items;
    for (const QByteArray &pair : rawQuery.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            items.append({QString::fromLatin1(pair), QByteArray()});
        else
            items.append({QString::fromLatin1(pair.left(eq)), pair.mid(eq + 1)});
    }
    return items;
}

// The first of several equal keys wins. A missing key and an empty value both come back empty;
// hasQueryKey() tells them apart.
QByteArray FakeHttpRequest::rawQueryValue(const QString &key) const
{
    for (const auto &item : rawQueryItems()) {
        if (item.first == key)
            return item.second;
    }
    return QByteArray();
}

bool FakeHttpRequest::hasQueryKey(const QString &key) const
{
    for (const auto &item : rawQueryItems()) {
        if (item.first == key)
            return true;
    }
    return false;
}

QStringList FakeHttpRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &item : rawQueryItems())
        keys.append(item.first);
    return keys;
}

// Latin-1 maps each raw byte to one character, so the escapes reach the decoder unchanged.
QString FakeHttpRequest::queryValue(const QString &key) const
{
    return EcmaScript::unescape(QString::fromLatin1(rawQueryValue(key)));
}

// A "method" query value takes the place of the real verb when routes and scripts are matched:
// "POST /x?method=DELETE" is matched as DELETE. The comparison is case-sensitive.
QByteArray FakeHttpRequest::logicalMethod() const
{
    const QByteArray m = rawQueryValue(QStringLiteral("method"));
    return m.isEmpty() ? method : m;
}

FakeHttpResponse FakeHttpResponse::xml(const QByteArray &body, int status)
{
    FakeHttpResponse r;
    r.status = status;
    r.body = body;
    return r;
}

FakeHttpResponse FakeHttpResponse::bytes(const QByteArray &body, const QByteArray &contentType)
{
    FakeHttpResponse r;
    r.body = body;
    r.contentType = contentType;
    return r;
}

FakeHttpResponse FakeHttpResponse::notFound()
{
    FakeHttpResponse r;
    r.status = 404;
    r.contentType = "text/plain";
    r.body = "not found";
    return r;
}

FakeHttpServer::FakeHttpServer(QObject *parent) : QObject(parent) {}

FakeHttpServer::~FakeHttpServer()
{
    close();
}

// Restarts if already listening, which cuts the present connections. With port 0 the system picks
// a free port, so ask port() or baseUrl() afterwards.
bool FakeHttpServer::listen(quint16 port)
{
    close();
    m_tls = false;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
    return m_server->listen(QHostAddress::LocalHost, port);
}

bool FakeHttpServer::listenTls(const QList<QSslCertificate> &chain, const QSslKey &key, quint16 port)
{
    close();
    m_tls = true;
    auto *server = new QSslServer(this);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients present no certificate
    server->setSslConfiguration(config);
    // The handshake runs before pendingConnectionAvailable; its flights, too, leave at once.
    connect(server, &QSslServer::startedEncryptionHandshake, this,
            [](QSslSocket *socket) { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    connect(server, &QSslServer::pendingConnectionAvailable, this, &FakeHttpServer::onNewConnection);
    m_server = server;
    return m_server->listen(QHostAddress::LocalHost, port);
}

void FakeHttpServer::close()
{
    // Withheld answers belong to the sockets about to be aborted, so none may be left for a
    // releaseHeld() after a restart.
    m_held.clear();
    for (const auto &c : std::as_const(m_connections)) {
        if (c->socket)
            c->socket->abort();
    }
    m_connections.clear();
    if (m_server) {
        m_server->close();
        // The sockets the server handed out are its children and go with it; the guards in delayed
        // and paced answers then read null.
        delete m_server;
        m_server = nullptr;
    }
}

quint16 FakeHttpServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

// The pattern must cover the whole path, without the query: "/a" doesn't match "/a/b". An empty
// method matches any verb.
void FakeHttpServer::addRoute(const QByteArray &method, const QString &pathPattern, Handler handler)
{
    m_routes.append({method, QRegularExpression(QRegularExpression::anchoredPattern(pathPattern)), std::move(handler)});
}

void FakeHttpServer::script(const QByteArray &method, const QString &pathPattern, const FakeFault &fault)
{
    m_scripts.append({method, QRegularExpression(QRegularExpression::anchoredPattern(pathPattern)), fault});
}

void FakeHttpServer::clearScripts()
{
    m_scripts.clear();
}

QList<FakeHttpRequest> FakeHttpServer::requestsTo(const QString &pathPattern) const
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pathPattern));
    QList<FakeHttpRequest> found;
    for (const FakeHttpRequest &r : m_log) {
        if (re.match(r.routedPath()).hasMatch())
            found.append(r);
    }
    return found;
}

// Counts requests received but not yet answered in full, such as held, delayed, hung or stalled
// ones. A connection that is closing after its answer is still busy, so the socket state is tested
// as well.
int FakeHttpServer::openRequestsTo(const QString &pathPattern) const
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pathPattern));
    int open = 0;
    for (const auto &c : m_connections) {
        if (c->busy && c->socket && c->socket->state() == QAbstractSocket::ConnectedState
            && re.match(c->openPath).hasMatch())
            ++open;
    }
    return open;
}

// The count is the size of the whole log, not the number of requests arriving from now on, and the
// log grows only while logging is on.
bool FakeHttpServer::waitForRequests(int count, int timeoutMs)
{
    return EventWait::until([this, count] { return m_log.size() >= count; }, timeoutMs);
}

void FakeHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied. The server
    // pointer is tested again each time because handling a request below may have closed it.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        ++m_connectionCount;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        m_connections.insert(socket, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected would bring no signal of their own,
        // and the request would wait for ever.
        if (socket->bytesAvailable() > 0)
            onReadable(socket);
    }
}

void FakeHttpServer::onReadable(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Done even while an answer is pending: process() returns at once then, and the bytes wait for
    // finishedAnswer().
    it.value()->buffer += socket->readAll();
    process(socket);
}

// Takes at most one request from the buffer and changes nothing until head and body are both
// complete, so it can be called again after each read.
void FakeHttpServer::process(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // A copy of the shared pointer, because a disconnect removes the map entry while the buffer is
    // still in use here.
    const std::shared_ptr<Connection> connection = it.value();
    if (connection->busy)
        return;
    QByteArray &buffer = connection->buffer;
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > MAX_HEAD)
            socket->abort();
        return;
    }
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    FakeHttpRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 3) {
        socket->abort();
        return;
    }
    request.method = requestLine[0];
    request.target = requestLine[1];
    const qsizetype q = request.target.indexOf('?');
    request.path = q < 0 ? request.target : request.target.left(q);
    request.rawQuery = q < 0 ? QByteArray() : request.target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    bool ok = true;
    // No length means no body. Text that isn't a number, or one too large for 64 bits, clears ok
    // and ends the connection.
    const QByteArray lengthText = request.header("Content-Length");
    const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || length < 0 || length > MAX_BODY) {
        socket->abort();
        return;
    }
    // The 4 is the blank line's "\r\n\r\n": with the head ending at 100 and a length of 20, the
    // buffer must hold 124 bytes.
    if (buffer.size() < headEnd + 4 + length)
        return; // the rest of the body is on its way
    request.body = buffer.mid(headEnd + 4, length);
    // Removes just this request; the start of a following one stays for the next call.
    buffer.remove(0, headEnd + 4 + length);
    const bool closeAfter = request.header("Connection").compare("close", Qt::CaseInsensitive) == 0
        || requestLine[2] == "HTTP/1.0";
    // Set before handle(), which may finish the answer at once and clear it again through
    // finishedAnswer().
    connection->busy = true;
    connection->openPath = request.routedPath();
    handle(socket, std::move(request), closeAfter);
}

std::optional<FakeFault> FakeHttpServer::takeScript(const FakeHttpRequest &request)
{
    const QString path = request.routedPath();
    for (qsizetype i = m_scripts.size() - 1; i >= 0; --i) {
        Script &s = m_scripts[i];
        if (!s.method.isEmpty() && s.method != request.logicalMethod())
            continue;
        if (!s.pattern.match(path).hasMatch())
            continue;
        // Copied before the count goes down, since removeAt() destroys the entry. With times at 2
        // the fault serves two requests and is then removed; with 0 it stays until clearScripts().
        FakeFault fault = s.fault;
        if (s.fault.times > 0 && --s.fault.times == 0)
            m_scripts.removeAt(i);
        return fault;
    }
    return std::nullopt;
}

FakeHttpResponse FakeHttpServer::route(FakeHttpRequest &request)
{
    const QString path = request.routedPath();
    const QByteArray logical = request.logicalMethod();
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        const Route &r = m_routes[i];
        if (!r.method.isEmpty() && r.method != logical)
            continue;
        const QRegularExpressionMatch match = r.pattern.match(path);
        if (!match.hasMatch())
            continue;
        // Drops the whole match and keeps the groups: "/user/(\d+)" on "/user/42" hands the
        // handler just "42".
        request.captures = match.capturedTexts().mid(1);
        return r.handler(request);
    }
    return FakeHttpResponse::notFound();
}

void FakeHttpServer::handle(QTcpSocket *socket, FakeHttpRequest request, bool closeAfter)
{
    // Taken before the handler runs, so a script that a handler adds applies from the next request
    // on. The handler runs even for a dropped or hung request, so its side effects happen although
    // the client sees no answer.
    const std::optional<FakeFault> fault = takeScript(request);
    FakeHttpResponse response = route(request);
    // Logged after routing so that the entry includes the captures.
    if (m_logging)
        m_log.append(request);
    Q_EMIT requestReceived(request);

    qint64 truncateAfter = -1;
    if (fault) {
        if (fault->drop) {
            socket->abort();
            return;
        }
        if (fault->hang)
            return; // stays busy: nothing more is read or answered on this connection
        if (fault->body)
            response.body = *fault->body;
        if (fault->contentType)
            response.contentType = *fault->contentType;
        // Comes after the body replacement, so the errors are added to the scripted body, not lost
        // with the old one.
        if (!fault->errors.isEmpty())
            response.body = withErrors(response.body, fault->errors);
        if (fault->status)
            response.status = *fault->status;
        truncateAfter = fault->truncateAfter;
        const qint64 rate = fault->bytesPerSecond;
        const qint64 stallAfter = fault->stallAfter;
        // Holding wins over a delay: once released, the answer is written without waiting for
        // delayMs.
        if (fault->held) {
            m_held.append({socket, response, truncateAfter, closeAfter, rate, stallAfter});
            return;
        }
        if (fault->delayMs > 0) {
            // The client may hang up during the delay and the socket be deleted; the guard then
            // reads null and the answer is dropped.
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(fault->delayMs, this, [this, guard, response, truncateAfter, closeAfter, rate, stallAfter] {
                if (guard)
                    writeResponse(guard, response, truncateAfter, closeAfter, rate, stallAfter);
            });
            return;
        }
        writeResponse(socket, response, truncateAfter, closeAfter, rate, stallAfter);
        return;
    }
    writeResponse(socket, response, truncateAfter, closeAfter);
}

// Releases the oldest first. A negative count means all, and one above the number held is cut down
// to it.
void FakeHttpServer::releaseHeld(int count)
{
    const qsizetype n = count < 0 ? m_held.size() : qMin<qsizetype>(count, m_held.size());
    const QList<Held> going = m_held.mid(0, n);
    // Taken out before writing: finishing an answer can start the next buffered request, which may
    // be held in turn and must not be released by this call.
    m_held.remove(0, n);
    for (const Held &h : going) {
        if (h.socket)
            writeResponse(h.socket, h.response, h.truncateAfter, h.closeAfter, h.bytesPerSecond, h.stallAfter);
    }
}

void FakeHttpServer::write(QTcpSocket *socket, const QByteArray &bytes)
{
    // Counts heads as well as bodies, when queued on the socket rather than when delivered.
    m_bytesSent += bytes.size();
    socket->write(bytes);
}

// Sends the answer in one of three ways: cut short, in timed pieces, or whole. Truncation is
// tested first, so a rate or stall point has no effect beside it.
void FakeHttpServer::writeResponse(QTcpSocket *socket, const FakeHttpResponse &response, qint64 truncateAfter, bool closeAfter,
                                   qint64 bytesPerSecond, qint64 stallAfter)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    // The full size even when less will be sent, so the client can tell that a truncated or
    // stalled body is incomplete.
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &h : response.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (closeAfter)
        head += "Connection: close\r\n";
    head += "\r\n";
    // Zero is a real value here, giving the head and no body; a negative one turns truncation off.
    if (truncateAfter >= 0) {
        write(socket, head + response.body.left(truncateAfter));
        socket->disconnectFromHost(); // after the bytes are written
        return;
    }
    if (bytesPerSecond > 0 || stallAfter >= 0) {
        // The body in pieces: at the rate, and up to the stall point, where it stops for good.
        const QByteArray body = stallAfter >= 0 ? response.body.left(stallAfter) : response.body;
        // A stall point at or beyond the end of the body doesn't stall: the answer then finishes
        // normally.
        const bool stalls = stallAfter >= 0 && stallAfter < response.body.size();
        // The timer fires every 50 ms, 20 times a second, so 10000 bytes per second makes pieces
        // of 500. The minimum of 1 keeps a very low rate moving. With no rate, all up to the stall
        // point goes in one piece.
        const qint64 piece = bytesPerSecond > 0 ? qMax<qint64>(1, bytesPerSecond / 20) : body.size();
        write(socket, head);
        // A child of the socket, so it is deleted along with it and stops firing.
        auto *pacer = new QTimer(socket);
        // Shared because the lambda's own captures are constant, while the position must advance
        // from tick to tick.
        auto sent = std::make_shared<qint64>(0);
        QPointer<QTcpSocket> guard(socket);
        connect(pacer, &QTimer::timeout, this, [this, guard, pacer, body, piece, sent, stalls, closeAfter] {
            if (!guard)
                return;
            write(guard, body.mid(*sent, piece));
            *sent += piece;
            if (*sent < body.size())
                return;
            pacer->stop();
            pacer->deleteLater();
            if (stalls)
                return; // stays busy: the rest never comes
            if (closeAfter)
                guard->disconnectFromHost();
            else
                finishedAnswer(guard);
        });
        pacer->start(bytesPerSecond > 0 ? 50 : 0);
        return;
    }
    // One write: a head and body in two segments would wait on delayed acknowledgements.
    write(socket, head + response.body);
    if (closeAfter) {
        socket->disconnectFromHost();
        return;
    }
    finishedAnswer(socket);
}

void FakeHttpServer::finishedAnswer(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Cleared before process(), which would otherwise return at once.
    it.value()->busy = false;
    it.value()->openPath.clear();
    // A request that came in during the answer has had its readyRead already, so it must be
    // started from here.
    if (!it.value()->buffer.isEmpty())
        process(socket);
}
