/*
 * Downloads a song into m_data, indexes its frames as they arrive and tells the channels through
 * grew(). The download starts in the constructor and ends in onFinished() or close(), both of
 * which set m_ended before they emit. Channels look at the index and at hasEnded() on each grew()
 * to decide whether they can start, so the state has to be up to date before the signal.
 */
#include "viewers/HttpSound.h"

#include "platform/HttpService.h"
#include "viewers/HttpSoundChannel.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHttpSound, "common.view.components.HttpSound", QtCriticalMsg)

HttpSound::HttpSound(const QString &url, qint64 bufferTimeMs) : m_bufferTimeMs(qMax<qint64>(0, bufferTimeMs))
{
    HttpRequest request = HttpRequest::get(url.toUtf8());
    // A song may take long to arrive on a slow link; the engine gives up on a stalled one.
    request.timeoutMs = 0;
    HttpHandlers handlers;
    handlers.onHeaders = [this](const HttpResponse &head) { onHeaders(head); };
    handlers.onData = [this](QByteArrayView chunk) { onData(chunk); };
    handlers.onFinished = [this](const HttpResponse &response) { onFinished(response); };
    m_call = HttpService::instance().send(request, std::move(handlers));
}

HttpSound::~HttpSound()
{
    if (m_call)
        m_call->abort();
}

qint64 HttpSound::bytesTotal() const
{
    // Without an announced length the total stays 0 until the download completes: 3000 bytes in,
    // it is still 0.
    if (m_announced >= 0)
        return m_announced;
    return m_complete ? m_data.size() : 0;
}

bool HttpSound::isBuffering() const
{
    if (m_ended)
        return false;
    for (const QPointer<HttpSoundChannel> &c : m_channels) {
        if (c && c->isWaiting())
            return true;
    }
    return false;
}

void HttpSound::close()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_call) {
        m_call->abort();
        m_call.reset();
    }
    // m_complete stays false, and neither complete() nor ioError() follows a close.
    m_index.update(m_data, true);
    Q_EMIT grew();
}

std::unique_ptr<ISoundChannel> HttpSound::play(qint64 startMs)
{
    // The caller owns the channel; the list only watches it, and entries of destroyed channels are
    // dropped here.
    m_channels.removeAll(nullptr);
    auto channel = std::make_unique<HttpSoundChannel>(this, startMs);
    m_channels.append(channel.get());
    return channel;
}

void HttpSound::onHeaders(const HttpResponse &head)
{
    // A redirect status that gets this far counts as an error too.
    if (head.status < 200 || head.status >= 300) {
        m_rejected = true;
        return;
    }
    m_announced = head.contentLength;
}

void HttpSound::onData(QByteArrayView chunk)
{
    if (m_rejected)
        return;
    m_data.append(chunk);
    m_index.update(m_data, false);
    Q_EMIT grew();
}

void HttpSound::onFinished(const HttpResponse &response)
{
    m_call.reset();
    m_ended = true;
    const bool ok = response.ok() && !m_rejected;
    m_complete = ok;
    m_index.update(m_data, ok);
    // Wakes channels that wait for more than the song has: with a 5000 ms buffer, a 3000 ms song
    // starts only now, because the download has ended. After a failure they start on what did
    // arrive.
    Q_EMIT grew();
    if (ok) {
        Q_EMIT complete();
        return;
    }
    // Only the kind of failure: the URL carries the session id.
    qCDebug(lcHttpSound) << "download failed:" << response.errorText();
    Q_EMIT ioError();
}
