#include "viewers/HttpSoundChannel.h"

#include "viewers/HttpSound.h"
#include "viewers/IPlayback.h"
#include "viewers/MediaModule.h"
#include "viewers/SoundStreamDevice.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcHttpSoundChannel, "common.view.components.HttpSoundChannel", QtCriticalMsg)

HttpSoundChannel::HttpSoundChannel(HttpSound *sound, qint64 startMs) : m_sound(sound), m_startMs(qMax<qint64>(0, startMs))
{
    connect(sound->bytes(), &SoundBytes::grew, this, &HttpSoundChannel::tryStart);
    tryStart();
}

HttpSoundChannel::~HttpSoundChannel()
{
    release();
}

void HttpSoundChannel::tryStart()
{
    if (m_started || m_finished || !m_sound)
        return;
    const Mp3FrameIndex &index = m_sound->bytes()->index();
    const bool ended = m_sound->bytes()->hasEnded();
    if (m_startMs == 0) {
        // From the file's first byte, tags and all.
        if (ended || index.lengthMs() >= double(m_sound->bufferTimeMs()))
            start(0, 0);
        return;
    }
    const std::optional<Mp3FrameIndex::Frame> frame = index.frameAt(double(m_startMs));
    if (!frame) {
        if (ended) {
            // Nothing plays at or after the start: the channel is over before it began.
            m_started = true;
            finish();
        }
        return;
    }
    if (ended || index.lengthMs() - frame->startMs >= double(m_sound->bufferTimeMs()))
        start(frame->offset, frame->startMs);
}

void HttpSoundChannel::start(qint64 offset, double frameStartMs)
{
    m_started = true;
    m_frameStartMs = frameStartMs;
    m_player = MediaModule::create(MediaModule::Kind::Sound);
    if (!m_player) {
        fail();
        return;
    }
    m_device = std::make_unique<SoundStreamDevice>(m_sound->bytes(), offset);
    // The end of the stream: the player sees its device go.
    connect(m_device.get(), &SoundStreamDevice::drained, this, [this] { m_device.reset(); });
    m_player->setVolume(m_volume);
    IPlayback::Listener listener;
    listener.statusChanged = [this] {
        const IPlayback::Status status = m_player->status();
        if (status == IPlayback::Status::EndOfMedia)
            finish();
        else if (status == IPlayback::Status::Invalid)
            fail();
    };
    listener.failed = [this](int error) {
        qCDebug(lcHttpSoundChannel) << "playback error" << error;
        fail();
    };
    m_player->setListener(std::move(listener));
    // A name for the stream without the session id: the media framework logs it.
    m_player->setSourceDevice(m_device.get(), QUrl(QStringLiteral("song.mp3")));
    m_player->play();
}

qint64 HttpSoundChannel::positionMs() const
{
    if (!m_player)
        return m_startMs;
    return qint64(m_frameStartMs) + m_player->positionMs();
}

void HttpSoundChannel::stop()
{
    m_finished = true;
    release();
}

void HttpSoundChannel::setVolume(double volume)
{
    m_volume = qBound(0.0, volume, 1.0);
    if (m_player)
        m_player->setVolume(m_volume);
}

bool HttpSoundChannel::isWaiting() const
{
    if (m_finished)
        return false;
    if (!m_started)
        return true;
    return m_device && m_device->bytesAvailable() == 0 && m_sound && !m_sound->bytes()->hasEnded();
}

void HttpSoundChannel::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // From the event loop: the holder drops the channel, and its player with it, on this
    // signal, and the player is still inside the emission that brought us here.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT ended(); }, Qt::QueuedConnection);
}

void HttpSoundChannel::fail()
{
    if (!m_finished)
        m_failed = true;
    finish();
}

void HttpSoundChannel::release()
{
    // The player goes first, its stream let go before it (QtPlayback), then the device it read.
    m_player.reset();
    m_device.reset();
}
