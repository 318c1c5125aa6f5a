/*
 * Runs the whole exchange with blocking socket calls inside one thread, so neither side needs an
 * event loop. The constructor waits until the thread has reported its port through a promise, and
 * the destructor joins the thread.
 */
#include "support/ThreadedHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <future>

namespace {

constexpr int WAIT_MS = 10000;

} // namespace

ThreadedHttpServer::ThreadedHttpServer(int answers)
{
    std::promise<quint16> listening;
    m_thread = std::thread([this, answers, &listening] {
        QTcpServer server;
        // The promise is fulfilled on failure too, with 0; otherwise the constructor would wait
        // for ever.
        listening.set_value(server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0);
        if (!server.isListening() || !server.waitForNewConnection(WAIT_MS))
            return;
        QTcpSocket *socket = server.nextPendingConnection();
        QByteArray buffer;
        while (m_answered < answers) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (!socket->waitForReadyRead(WAIT_MS))
                    return;
                buffer += socket->readAll();
                continue;
            }
            // Drops the header block up to its blank line, so requests must have no body. A
            // following request already in the buffer is answered on the next pass.
            buffer.remove(0, end + 4);
            ++m_seen;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            socket->waitForBytesWritten(WAIT_MS);
            ++m_answered;
        }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(WAIT_MS);
    });
    m_port = listening.get_future().get();
}

QByteArray ThreadedHttpServer::baseUrl() const
{
    return QByteArray("http://127.0.0.1:").append(QByteArray::number(m_port));
}

ThreadedHttpServer::~ThreadedHttpServer()
{
    m_thread.join();
}
