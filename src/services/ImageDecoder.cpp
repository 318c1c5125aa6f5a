#include "services/ImageDecoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcImageDecoder, "platform.ImageDecoder", QtCriticalMsg)

namespace {

ImageDecoder::Result read(QImageReader &reader, const QSize &maximum)
{
    // Photos carry their orientation in their metadata.
    reader.setAutoTransform(true);
    if (!maximum.isEmpty()) {
        // The reader's size is before the orientation is applied; so is the scaled size.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize bound = turned ? maximum.transposed() : maximum;
        const QSize natural = reader.size();
        if (natural.width() > bound.width() || natural.height() > bound.height())
            reader.setScaledSize(natural.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    ImageDecoder::Result result;
    result.image = reader.read();
    if (result.image.isNull())
        result.error = reader.errorString();
    return result;
}

ImageDecoder *&instancePointer()
{
    static ImageDecoder *decoder = nullptr;
    return decoder;
}

} // namespace

ImageDecoder::Result ImageDecoder::decodeBytes(const QByteArray &bytes, const QSize &maximum)
{
    QByteArray data = bytes; // shares the bytes; QBuffer wants a modifiable array
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return read(reader, maximum);
}

ImageDecoder::Result ImageDecoder::decodeFile(const QString &path, const QSize &maximum)
{
    QImageReader reader(path);
    return read(reader, maximum);
}

ImageDecoder::ImageDecoder()
{
    m_pool->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
}

ImageDecoder::~ImageDecoder()
{
    m_pool->waitForDone();
}

ImageDecoder &ImageDecoder::instance()
{
    ImageDecoder *&decoder = instancePointer();
    if (!decoder) {
        decoder = new ImageDecoder();
        // Gone with the application object, once the decoding threads are idle.
        qAddPostRoutine([] {
            delete instancePointer();
            instancePointer() = nullptr;
        });
    }
    return *decoder;
}

void ImageDecoder::run(Job job, QObject *receiver, Done done)
{
    ImageDecoder *decoder = &instance();
    QPointer<QObject> guard(receiver);
    decoder->m_pool->start([decoder, guard, job = std::move(job), done = std::move(done)]() mutable {
        Result result = job();
        decoder->deliver({std::move(guard), std::move(done), std::move(result)});
    });
}

IByteFetcher::Preparation ImageDecoder::decoding(const QSize &maximum)
{
    IByteFetcher::Preparation preparation;
    preparation.work = [maximum](ByteFetchReply &reply) {
        if (reply.isWhole())
            reply.prepared = decodeBytes(reply.body, maximum);
    };
    preparation.threads = instance().m_pool;
    return preparation;
}

void ImageDecoder::deliver(Delivery delivery)
{
    bool post = false;
    {
        QMutexLocker lock(&m_readyLock);
        m_ready.append(std::move(delivery));
        post = !std::exchange(m_drainPosted, true);
    }
    // One event carries every result that is ready by the time it is handled. The decoder
    // outlives its threads, so it can take the event.
    if (post)
        QMetaObject::invokeMethod(this, &ImageDecoder::drain, Qt::QueuedConnection);
}

void ImageDecoder::drain()
{
    QList<Delivery> ready;
    {
        QMutexLocker lock(&m_readyLock);
        ready.swap(m_ready);
        m_drainPosted = false;
    }
    // The receiver is only looked at on its own thread.
    for (Delivery &delivery : ready) {
        // From here the picture is the receiver's, or gone.
        if (delivery.receiver)
            delivery.done(delivery.result);
        else
            qCDebug(lcImageDecoder) << "decoded picture dropped, its loader is gone";
        delivery = {};
    }
}
