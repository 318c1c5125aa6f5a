/*
 * Moves a load between its states; each signal goes out after the fields it concerns are set, so a
 * slot that reads the handle sees the new values.
 */
#include "services/ImageLoadHandle.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcImageLoadHandle, "platform.ImageLoadHandle", QtCriticalMsg)

void ImageLoadHandle::setLoading(const QString &url)
{
    // The previous picture in m_content stays until complete() replaces it, so content() can be
    // non-null while a new load runs.
    m_state = State::Loading;
    m_url = url;
    m_errors.clear();
    m_bytesLoaded = 0;
    m_bytesTotal = -1;
}

void ImageLoadHandle::setProgress(qint64 loaded, qint64 total)
{
    // Also while the bytes download for a load that has not started decoding (the queue's).
    if (m_state == State::Complete || m_state == State::Failed || (loaded == m_bytesLoaded && total == m_bytesTotal))
        return;
    m_bytesLoaded = loaded;
    m_bytesTotal = total;
    Q_EMIT progress(loaded, total);
}

void ImageLoadHandle::setIdle()
{
    // A Complete or Failed handle keeps its outcome when its loader is closed.
    if (m_state == State::Loading)
        m_state = State::Idle;
}

void ImageLoadHandle::complete(const QImage &content, bool shareable)
{
    m_content = content;
    m_shareable = shareable;
    m_state = State::Complete;
    Q_EMIT completed();
}

void ImageLoadHandle::fail(const MarvossErrors &errors)
{
    m_errors = errors;
    m_state = State::Failed;
    qCDebug(lcImageLoadHandle) << "image load failed:" << (errors.isEmpty() ? 0 : errors.first().errorID());
    Q_EMIT failed(errors);
}
