/*
 * Sends one GET request on construction and gathers the reply in a byte store that all channels of
 * the song read from. The status decides where the body goes: a 2xx reply feeds the store, any
 * other fills a small buffer kept for error reporting. The end of the request closes the store and
 * leads to exactly one of complete() or ioError(), while close() ends things silently. Channels
 * belong to the caller of play(); the sound only watches them through weak pointers.
 */
#include "viewers/HttpSound.h"

#include "platform/HttpService.h"
#include "remote/MarvossResponderBase.h"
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
    if (m_bytes.isDocument())
        return 0;
    if (m_announced >= 0)
        return m_announced;
    // Without an announced length the total is known only at the end: 0 while 3,000,000 bytes
    // trickle in, then 3,000,000. After close() it stays 0, as m_complete is never set there.
    return m_complete ? m_bytes.data().size() : 0;
}

bool HttpSound::isBuffering() const
{
    if (m_bytes.hasEnded())
        return false;
    for (const QPointer<HttpSoundChannel> &c : m_channels) {
        if (c && c->isWaiting())
            return true;
    }
    return false;
}

void HttpSound::close()
{
    if (m_bytes.hasEnded())
        return;
    if (m_call) {
        m_call->abort();
        m_call.reset();
    }
    m_bytes.end(true);
}

std::unique_ptr<ISoundChannel> HttpSound::play(qint64 startMs)
{
    // Channels already destroyed have turned null; pruning them keeps the list from growing with
    // each seek.
    m_channels.removeAll(nullptr);
    auto channel = std::make_unique<HttpSoundChannel>(this, startMs);
    m_channels.append(channel.get());
    return channel;
}

void HttpSound::onHeaders(const HttpResponse &head)
{
    m_status = head.status;
    if (head.status < 200 || head.status >= 300) {
        m_rejected = true;
        return;
    }
    m_announced = head.contentLength;
}

void HttpSound::onData(QByteArrayView chunk)
{
    if (!m_rejected) {
        m_bytes.append(chunk);
        return;
    }
    // The buffer never exceeds the limit: with 100 bytes of room a chunk of 300 adds its first
    // 100, and later chunks add nothing.
    const qsizetype room = SoundBytes::MAX_DOCUMENT_BYTES - m_rejection.size();
    m_rejection.append(chunk.first(qMin(chunk.size(), room)));
}

void HttpSound::onFinished(const HttpResponse &response)
{
    m_call.reset();
    // A 2xx status is not enough, since the body may still have turned out to be a document.
    const bool ok = response.ok() && !m_rejected && !m_bytes.isDocument();
    m_complete = ok;
    m_bytes.end(ok);
    if (ok) {
        Q_EMIT complete();
        return;
    }
    // Set before ioError(), so that a slot calling errors() finds the reason.
    m_errors = failure(response);
    // Only the kind of failure and the codes: the URL carries the session id.
    qCDebug(lcHttpSound) << "download failed:" << response.errorText() << "error" << m_errors.first().errorID();
    Q_EMIT ioError();
}

MarvossErrors HttpSound::failure(const HttpResponse &response) const
{
    // The device's own errors first, as any reply's: an expired session comes as an error
    // document with status 200 as well as with status 401.
    MarvossErrors errors = m_rejected ? SoundBytes::errorsIn(m_rejection) : m_bytes.documentErrors();
    if (!errors.isEmpty())
        return errors;
    if (m_rejected)
        return {MarvossError(response.errorText(), m_status)};
    if (m_bytes.isDocument())
        return {MarvossError(QStringLiteral("The reply is not a song."), MarvossError::FORMAT_ERROR)};
    return {MarvossError(MarvossResponderBase::NETWORK_ERROR_MESSAGE, MarvossError::MARVOSS_CONNECTION)};
}
