#include "viewers/HttpSoundChannel.h"

#include "viewers/HttpSound.h"
#include "viewers/SoundStreamDevice.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaPlayer>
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
    m_device = std::make_unique<SoundStreamDevice>(m_sound->bytes(), offset);
    // The end of the stream: the player sees its device go.
    connect(m_device.get(), &SoundStreamDevice::drained, this, [this] { m_device.reset(); });
    m_output = std::make_unique<QAudioOutput>();
    m_output->setVolume(float(m_volume));
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
            finish();
    });
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        qCDebug(lcHttpSoundChannel) << "playback error" << error;
        finish();
    });
    // A name for the stream without the session id: the media framework logs it.
    m_player->setSourceDevice(m_device.get(), QUrl(QStringLiteral("song.mp3")));
    m_player->play();
}

qint64 HttpSoundChannel::positionMs() const
{
    if (!m_player)
        return m_startMs;
    return qint64(m_frameStartMs) + m_player->position();
}

void HttpSoundChannel::stop()
{
    m_finished = true;
    release();
}

void HttpSoundChannel::setVolume(double volume)
{
    m_volume = qBound(0.0, volume, 1.0);
    if (m_output)
        m_output->setVolume(float(m_volume));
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

void HttpSoundChannel::release()
{
    if (m_player) {
        disconnect(m_player.get(), nullptr, this, nullptr);
        // Qt 6.4's GStreamer player leaves its "pad-removed" handler on the decoder when it
        // is destroyed with a source, and the pipeline's teardown then calls it on the freed
        // player. Without a source the decoder is gone before the player is.
        m_player->stop();
        m_player->setSourceDevice(nullptr);
    }
    m_player.reset();
    m_output.reset();
    m_device.reset();
}
