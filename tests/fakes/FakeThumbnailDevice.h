#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

class FakeHttpServer;
struct FakeHttpRequest;

// The device's picture URLs on a fake server: every ".../thumbnail" and ".../webview" path
// under the REST root answers with a small JPEG of its own. It counts the picture requests
// and, with an answer delay, how many were outstanding at once (a request counts from its
// arrival until its delayed answer is due). The server may run on another thread; the
// counts can be read from any thread.
class FakeThumbnailDevice : public QObject
{
    Q_OBJECT

public:
    static inline const QString PICTURE_PATTERN = QStringLiteral("/api/2\\.0/rest/.+/(thumbnail|webview)");

    // Call on the server's thread.
    explicit FakeThumbnailDevice(FakeHttpServer *server);

    // The path of the i-th test picture's thumbnail.
    static QByteArray thumbnailPath(int i);
    // The picture served for a path (made once per path).
    QByteArray pictureFor(const QByteArray &path);
    static QByteArray makePicture(const QByteArray &path, int size = 160);

    // Holds every picture answer this long; 0 answers at once. Call on the server's thread.
    void setAnswerDelay(int ms);

    int requestCount() const { return m_requests.load(); }
    int maxOutstanding() const { return m_maxOutstanding.load(); }
    void resetCounts();

private:
    void onRequest(const FakeHttpRequest &request);

    FakeHttpServer *m_server;
    int m_delayMs = 0;
    QElapsedTimer m_clock;
    QList<qint64> m_dueTimes; // answers not yet due, server thread only
    std::atomic<int> m_requests{0};
    std::atomic<int> m_maxOutstanding{0};
    QMutex m_picturesLock;
    QHash<QByteArray, QByteArray> m_pictures;
};
