#pragma once

#include "services/IByteFetcher.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

// Decodes pictures on worker threads and hands the results back to the thread of the
// object that asked, or drops them when that object is gone.
class ImageDecoder : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        QImage image;
        QString error; // why the bytes did not decode; empty when image is set
        bool ok() const { return !image.isNull(); }
    };
    using Job = std::function<Result()>;
    using Done = std::function<void(const Result &result)>;

    // With a maximum size, a larger picture is decoded straight at the largest size of its
    // shape that fits (JPEG decodes it at a fraction of the full cost); a smaller one as is.
    static Result decodeBytes(const QByteArray &bytes, const QSize &maximum = {});
    static Result decodeFile(const QString &path, const QSize &maximum = {});

    // Runs job on a decoding thread, then done on the receiver's thread if the receiver
    // still exists. Call from the thread that made the first call.
    static void run(Job job, QObject *receiver, Done done);

    // A fetch's preparation that decodes a whole reply's body (ByteFetchReply::isWhole) on the
    // decoding threads, as decodeBytes does: done finds the Result in reply.prepared, and the
    // bytes make no trip to the asking thread and back before they are decoded. Call from
    // the thread that made the first call.
    static IByteFetcher::Preparation decoding(const QSize &maximum = {});

    ~ImageDecoder() override;

private:
    struct Delivery
    {
        QPointer<QObject> receiver;
        Done done;
        Result result;
    };

    ImageDecoder();
    static ImageDecoder &instance();
    void deliver(Delivery delivery);
    void drain();

    // Shared with the preparations handed to fetchers: a network thread may still start one
    // after the decoder has gone at the application's end.
    std::shared_ptr<QThreadPool> m_pool = std::make_shared<QThreadPool>();
    QMutex m_readyLock;
    QList<Delivery> m_ready;
    bool m_drainPosted = false;
};
