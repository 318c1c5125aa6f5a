#include "fakes/FakeThumbnailDevice.h"

#include "fakes/FakeHttpServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTcpSocket>

#include <algorithm>

FakeThumbnailDevice::FakeThumbnailDevice(FakeHttpServer *server)
    : QObject(server)
    , m_server(server)
{
    m_clock.start();
    server->addRoute(QByteArray(), PICTURE_PATTERN, [this](const FakeHttpRequest &request) {
        return FakeHttpResponse::bytes(pictureFor(request.path), "image/jpeg");
    });
    connect(server, &FakeHttpServer::requestReceived, this, &FakeThumbnailDevice::onRequest, Qt::DirectConnection);
}

QByteArray FakeThumbnailDevice::thumbnailPath(int i)
{
    return "/api/2.0/rest/files/MyLibrary/photos/p" + QByteArray::number(i) + ".jpg/thumbnail";
}

QByteArray FakeThumbnailDevice::pictureFor(const QByteArray &path)
{
    QMutexLocker lock(&m_picturesLock);
    auto found = m_pictures.find(path);
    if (found == m_pictures.end())
        found = m_pictures.insert(path, makePicture(path));
    return *found;
}

QByteArray FakeThumbnailDevice::makePicture(const QByteArray &path, int size)
{
    // A gradient with a seed of its own per path, so that pictures differ and compress like photos.
    const QByteArray seed = QCryptographicHash::hash(path, QCryptographicHash::Md5);
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const int noise = quint8(seed[(x * 7 + y * 13) % seed.size()]) ^ ((x * y) & 0x3f);
            line[x] = qRgb((x * 255 / size + quint8(seed[0])) & 0xff, (y * 255 / size + quint8(seed[1])) & 0xff,
                           (noise + quint8(seed[2])) & 0xff);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

void FakeThumbnailDevice::setAnswerDelay(int ms)
{
    m_delayMs = ms;
    if (ms > 0) {
        FakeFault fault;
        fault.delayMs = ms;
        m_server->script(QByteArray(), PICTURE_PATTERN, fault);
    } else {
        m_server->clearScripts();
    }
}

void FakeThumbnailDevice::resetCounts()
{
    m_requests = 0;
    m_maxOutstanding = 0;
}

void FakeThumbnailDevice::onRequest(const FakeHttpRequest &request)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(PICTURE_PATTERN));
    if (!pattern.match(request.routedPath()).hasMatch())
        return;
    ++m_requests;
    // The server writes an answer's head and body separately; without this, Nagle's rule
    // and the client's delayed acknowledgement hold every body back by tens of milliseconds.
    for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>())
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_delayMs <= 0) {
        m_maxOutstanding = std::max(m_maxOutstanding.load(), 1);
        return;
    }
    // The server's delay timer never fires early, so an answer is not out before its due time.
    const qint64 now = m_clock.elapsed();
    m_dueTimes.removeIf([now](qint64 due) { return due <= now; });
    m_dueTimes.append(now + m_delayMs);
    m_maxOutstanding = std::max(m_maxOutstanding.load(), int(m_dueTimes.size()));
}
