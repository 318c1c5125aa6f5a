#include "viewers/QtPlayback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMediaTimeRange>
#include <QVideoFrame>
#include <QVideoSink>

Q_LOGGING_CATEGORY(lcQtPlayback, "common.view.mediaPlayers.QtPlayback", QtCriticalMsg)

namespace {

template<class F, class... A>
void call(const F &listener, A &&...arguments)
{
    if (listener)
        listener(std::forward<A>(arguments)...);
}

} // namespace

QtPlayback::QtPlayback(bool video) : m_player(std::make_unique<QMediaPlayer>())
{
    // Without an output device (a server, a CI machine) a video plays without sound; a song's
    // output is made all the same and plays into the framework's null sink.
    if (!video || !QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = std::make_unique<QAudioOutput>();
        m_player->setAudioOutput(m_audio.get());
    } else {
        qCDebug(lcQtPlayback) << "no audio output device; videos play without sound";
    }
    if (video) {
        m_sink = std::make_unique<QVideoSink>();
        m_player->setVideoSink(m_sink.get());
        QObject::connect(m_sink.get(), &QVideoSink::videoFrameChanged, &m_context, [this](const QVideoFrame &frame) {
            if (!frame.isValid())
                return;
            const QImage image = frame.toImage();
            if (!image.isNull())
                call(m_listener.frame, image);
        });
    }
    QMediaPlayer *player = m_player.get();
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &m_context, [this] { call(m_listener.statusChanged); });
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, &m_context,
                     [this] { call(m_listener.stateChanged); });
    QObject::connect(player, &QMediaPlayer::positionChanged, &m_context, [this] { call(m_listener.positionChanged); });
    QObject::connect(player, &QMediaPlayer::durationChanged, &m_context, [this] { call(m_listener.durationChanged); });
    QObject::connect(player, &QMediaPlayer::bufferProgressChanged, &m_context,
                     [this] { call(m_listener.bufferChanged); });
    QObject::connect(player, &QMediaPlayer::errorOccurred, &m_context, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            call(m_listener.failed, int(error));
    });
}

QtPlayback::~QtPlayback()
{
    // Nothing reaches the listener from here on: taking the sink off the pipeline hands it one
    // last (empty) frame.
    QObject::disconnect(m_player.get(), nullptr, &m_context, nullptr);
    if (m_sink)
        QObject::disconnect(m_sink.get(), nullptr, &m_context, nullptr);
    // Qt 6.4's GStreamer player leaves its "pad-removed" handler on the decoder when it is
    // destroyed with a source, and the pipeline's teardown then calls it on the freed player.
    // Without a source the decoder is gone before the player is.
    m_player->stop();
    if (m_fromDevice)
        m_player->setSourceDevice(nullptr);
    else
        m_player->setSource(QUrl());
    m_player.reset();
    m_audio.reset();
    m_sink.reset();
}

void QtPlayback::setSource(const QUrl &source)
{
    m_fromDevice = false;
    if (source.isEmpty())
        m_player->stop();
    m_player->setSource(source);
}

void QtPlayback::setSourceDevice(QIODevice *device, const QUrl &name)
{
    m_fromDevice = true;
    m_player->setSourceDevice(device, name);
}

QUrl QtPlayback::source() const
{
    return m_player->source();
}

void QtPlayback::play()
{
    m_player->play();
}

void QtPlayback::pause()
{
    m_player->pause();
}

void QtPlayback::stop()
{
    m_player->stop();
}

IPlayback::Status QtPlayback::status() const
{
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::NoMedia: return Status::NoMedia;
    case QMediaPlayer::LoadingMedia: return Status::Loading;
    case QMediaPlayer::LoadedMedia: return Status::Loaded;
    case QMediaPlayer::StalledMedia: return Status::Stalled;
    case QMediaPlayer::BufferingMedia: return Status::Buffering;
    case QMediaPlayer::BufferedMedia: return Status::Buffered;
    case QMediaPlayer::EndOfMedia: return Status::EndOfMedia;
    case QMediaPlayer::InvalidMedia: return Status::Invalid;
    }
    return Status::NoMedia;
}

IPlayback::State QtPlayback::state() const
{
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState: return State::Playing;
    case QMediaPlayer::PausedState: return State::Paused;
    case QMediaPlayer::StoppedState: break;
    }
    return State::Stopped;
}

qint64 QtPlayback::positionMs() const
{
    return m_player->position();
}

void QtPlayback::setPositionMs(qint64 position)
{
    m_player->setPosition(position);
}

qint64 QtPlayback::durationMs() const
{
    return m_player->duration();
}

qint64 QtPlayback::bufferedEndMs() const
{
    const QMediaTimeRange buffered = m_player->bufferedTimeRange();
    return buffered.isEmpty() ? -1 : buffered.latestTime();
}

void QtPlayback::setVolume(double volume)
{
    if (m_audio)
        m_audio->setVolume(float(volume));
}

// The module's one entry point (MediaModule::ENTRY_POINT).
extern "C" Q_DECL_EXPORT IPlayback *orvelleCreatePlayback(bool video)
{
    return new QtPlayback(video);
}
