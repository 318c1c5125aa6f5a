#include "viewers/OvVideoPlayer.h"

#include "remote/ToolBox.h"
#include "ui/media/OvScrubBar.h"
#include "ui/media/OvVideoDisplay.h"
#include "ui/media/OvVideoPlayerSkin.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMediaTimeRange>
#include <QVideoFrame>
#include <QVideoSink>

Q_LOGGING_CATEGORY(lcOvVideoPlayer, "clients.mobile.common.view.components.OvVideoPlayer", QtCriticalMsg)

OvVideoPlayer::OvVideoPlayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoPlayer"));
    m_skin = new OvVideoPlayerSkin(this);
    connect(m_skin->videoDisplay(), &OvVideoDisplay::framePainted, this, &OvVideoPlayer::framePainted);
    OvScrubBar *scrubBar = m_skin->scrubBar();
    connect(scrubBar, &OvScrubBar::changeEnd, this, [this](double seconds) {
        if (m_player)
            m_player->setPosition(qint64(seconds * 1000));
    });
    applySkinState();
}

OvVideoPlayer::~OvVideoPlayer()
{
    // Gone before this stops being a player: taking the sink off the pipeline hands it one
    // last (empty) frame.
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    if (m_player) {
        disconnect(m_player, nullptr, this, nullptr);
        // Without a source first, as the songs' players go (HttpSoundChannel::release): Qt
        // 6.4's GStreamer player destroyed with one may leave its "pad-removed" handler on
        // the decoder for the pipeline's teardown to call on the freed player.
        m_player->stop();
        m_player->setSource(QUrl());
    }
    delete m_player;
    delete m_audio;
    delete m_sink;
}

QWidget *OvVideoPlayer::playerControls() const
{
    return m_skin->playerControls();
}

void OvVideoPlayer::ensurePlayer()
{
    if (m_player)
        return;
    m_player = new QMediaPlayer(this);
    m_sink = new QVideoSink(this);
    m_player->setVideoSink(m_sink);
    // Without an output device (a server, a CI machine) the video plays without sound.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    } else {
        qCDebug(lcOvVideoPlayer) << "no audio output device; videos play without sound";
    }
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &OvVideoPlayer::onFrame);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &OvVideoPlayer::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        updateMediaState();
        Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64) {
        updateTimes(currentTime(), duration());
        Q_EMIT currentTimeChanged(currentTime());
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64) { updateTimes(currentTime(), duration()); });
    connect(m_player, &QMediaPlayer::bufferProgressChanged, this, [this](float) { updateMediaState(); });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &) {
        if (error == QMediaPlayer::NoError)
            return;
        m_failed = true;
        // Only the kind: the framework's text may quote the address, and with it the session id.
        qCWarning(lcOvVideoPlayer) << "playback failed:" << error;
        updateMediaState();
    });
}

void OvVideoPlayer::prepare()
{
    ensurePlayer();
}

void OvVideoPlayer::setSource(const QUrl &source)
{
    m_source = source;
    m_failed = false;
    m_skin->videoDisplay()->setFrame({});
    updateTimes(0, 0);
    if (source.isEmpty()) {
        if (m_player) {
            m_player->stop();
            m_player->setSource(QUrl());
        }
        updateMediaState();
        return;
    }
    ensurePlayer();
    m_player->setSource(source);
    m_player->play();
    updateMediaState();
}

void OvVideoPlayer::play()
{
    if (m_player && !m_source.isEmpty())
        m_player->play();
}

void OvVideoPlayer::pause()
{
    if (m_player)
        m_player->pause();
}

void OvVideoPlayer::stop()
{
    if (m_player)
        m_player->stop();
}

bool OvVideoPlayer::playing() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

double OvVideoPlayer::currentTime() const
{
    return m_player ? double(m_player->position()) / 1000.0 : 0.0;
}

double OvVideoPlayer::duration() const
{
    return m_player ? double(m_player->duration()) / 1000.0 : 0.0;
}

QImage OvVideoPlayer::currentFrame() const
{
    return m_skin->videoDisplay()->frame();
}

void OvVideoPlayer::setFullScreen(bool fullScreen)
{
    if (m_fullScreen == fullScreen)
        return;
    m_fullScreen = fullScreen;
    applySkinState();
}

void OvVideoPlayer::onMediaStatusChanged()
{
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status == QMediaPlayer::InvalidMedia)
        m_failed = true;
    updateMediaState();
    if (status == QMediaPlayer::EndOfMedia) {
        updateTimes(duration(), duration());
        Q_EMIT complete();
    }
}

void OvVideoPlayer::onFrame(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (!image.isNull())
        m_skin->videoDisplay()->setFrame(image);
}

void OvVideoPlayer::updateMediaState()
{
    QString state;
    if (m_source.isEmpty() || !m_player) {
        state = QStringLiteral("uninitialized");
    } else if (m_failed) {
        state = QStringLiteral("playbackError");
    } else {
        const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
        const QMediaPlayer::PlaybackState playback = m_player->playbackState();
        if (status == QMediaPlayer::LoadingMedia)
            state = QStringLiteral("loading");
        else if ((status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia)
                 && playback == QMediaPlayer::PlayingState)
            state = QStringLiteral("buffering");
        else if (playback == QMediaPlayer::PlayingState)
            state = QStringLiteral("playing");
        else if (playback == QMediaPlayer::PausedState)
            state = QStringLiteral("paused");
        else
            state = QStringLiteral("ready");
    }
    setMediaState(state);
}

void OvVideoPlayer::setMediaState(const QString &state)
{
    if (m_mediaState == state)
        return;
    m_mediaState = state;
    applySkinState();
    Q_EMIT mediaStateChanged(state);
}

void OvVideoPlayer::applySkinState()
{
    const QString media = isEnabled() ? m_mediaState : QStringLiteral("disabled");
    m_skin->setCurrentState(m_fullScreen ? media + OvVideoPlayerSkin::FULL_SCREEN_SUFFIX : media);
}

void OvVideoPlayer::updateTimes(double current, double total)
{
    OvScrubBar *scrubBar = m_skin->scrubBar();
    scrubBar->setMaximum(total);
    scrubBar->setValue(current);
    // Progressive download: what has arrived is at least what has played.
    double loaded = current;
    if (m_player) {
        const QMediaTimeRange buffered = m_player->bufferedTimeRange();
        if (!buffered.isEmpty())
            loaded = qMax(loaded, double(buffered.latestTime()) / 1000.0);
    }
    scrubBar->setLoadedRangeEnd(loaded);
    m_skin->currentTimeDisplay()->setText(ToolBox::formatDurationShort(current));
    m_skin->durationDisplay()->setText(ToolBox::formatDurationShort(total));
}

void OvVideoPlayer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applySkinState();
}

void OvVideoPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_skin->setGeometry(rect());
}
