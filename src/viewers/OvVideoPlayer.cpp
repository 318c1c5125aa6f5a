/*
 * Plays one video stream at a time inside a skin that shows its picture, scrub bar and state.
 * Calls go down to an IPlayback made on first need, and its listener callbacks come back up:
 * frames to the display, positions to the scrub bar, and status, state and buffer changes to
 * updateMediaState(). That method folds them with the source and the failure flag into one state
 * name, which setMediaState() stores and announces and applySkinState() turns into a skin state.
 */
#include "viewers/OvVideoPlayer.h"

#include "remote/ToolBox.h"
#include "ui/media/OvScrubBar.h"
#include "ui/media/OvVideoDisplay.h"
#include "ui/media/OvVideoPlayerSkin.h"
#include "viewers/IPlayback.h"
#include "viewers/MediaModule.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>

// The threshold is critical, so the playback warning below stays unprinted until a logging rule
// enables this category.
Q_LOGGING_CATEGORY(lcOvVideoPlayer, "clients.mobile.common.view.components.OvVideoPlayer", QtCriticalMsg)

OvVideoPlayer::OvVideoPlayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoPlayer"));
    m_skin = new OvVideoPlayerSkin(this);
    connect(m_skin->videoDisplay(), &OvVideoDisplay::framePainted, this, &OvVideoPlayer::framePainted);
    OvScrubBar *scrubBar = m_skin->scrubBar();
    // The bar works in seconds and the player in milliseconds: 2.5 becomes 2500, with any smaller
    // fraction cut off.
    connect(scrubBar, &OvScrubBar::changeEnd, this, [this](double seconds) {
        if (m_player)
            m_player->setPositionMs(qint64(seconds * 1000));
    });
    applySkinState();
}

OvVideoPlayer::~OvVideoPlayer()
{
    // Stopped and without its stream before it goes, and silent meanwhile (QtPlayback).
    m_player.reset();
}

QWidget *OvVideoPlayer::playerControls() const
{
    return m_skin->playerControls();
}

void OvVideoPlayer::ensurePlayer()
{
    if (m_player)
        return;
    m_player = MediaModule::create(MediaModule::Kind::Video);
    if (!m_player)
        return;
    // The callbacks capture this and use the skin, so they must not run once this object is gone;
    // the destructor drops the player while the skin and the members still exist.
    IPlayback::Listener listener;
    listener.frame = [this](const QImage &frame) { m_skin->videoDisplay()->setFrame(frame); };
    listener.statusChanged = [this] { onMediaStatusChanged(); };
    listener.stateChanged = [this] {
        // The state name is brought up to date before the signal, so a slot of playingChanged()
        // reads the matching mediaState().
        updateMediaState();
        Q_EMIT playingChanged(playing());
    };
    listener.positionChanged = [this] {
        updateTimes(currentTime(), duration());
        Q_EMIT currentTimeChanged(currentTime());
    };
    listener.durationChanged = [this] { updateTimes(currentTime(), duration()); };
    listener.bufferChanged = [this] { updateMediaState(); };
    listener.failed = [this](int error) {
        // The flag outlives later status and state reports and keeps the error shown until
        // setSource() clears it.
        m_failed = true;
        // Only the kind: the framework's text may quote the address, and with it the session id.
        qCWarning(lcOvVideoPlayer) << "playback failed:" << error;
        updateMediaState();
    };
    m_player->setListener(std::move(listener));
}

void OvVideoPlayer::prepare()
{
    ensurePlayer();
}

void OvVideoPlayer::setSource(const QUrl &source)
{
    // Stored before anything is refreshed: updateMediaState() reads it, and an empty address gives
    // "uninitialized" even while a player exists.
    m_source = source;
    m_failed = false;
    m_skin->videoDisplay()->setFrame({});
    updateTimes(0, 0);
    if (source.isEmpty()) {
        if (m_player)
            m_player->setSource(QUrl());
        updateMediaState();
        return;
    }
    ensurePlayer();
    // Without the media module the video cannot play: the skin shows the playback error.
    m_failed = !m_player;
    if (m_player) {
        m_player->setSource(source);
        m_player->play();
    }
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
    return m_player && m_player->state() == IPlayback::State::Playing;
}

double OvVideoPlayer::currentTime() const
{
    return m_player ? double(m_player->positionMs()) / 1000.0 : 0.0;
}

double OvVideoPlayer::duration() const
{
    return m_player ? double(m_player->durationMs()) / 1000.0 : 0.0;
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
    const IPlayback::Status status = m_player->status();
    if (status == IPlayback::Status::Invalid)
        m_failed = true;
    updateMediaState();
    if (status == IPlayback::Status::EndOfMedia) {
        // The last position report may fall short of the end, so the bar and both time labels are
        // put at the full length before complete() goes out.
        updateTimes(duration(), duration());
        Q_EMIT complete();
    }
}

void OvVideoPlayer::updateMediaState()
{
    QString state;
    // The order decides: a missing address wins over a failure, and a failure over whatever the
    // player reports.
    if (m_source.isEmpty()) {
        state = QStringLiteral("uninitialized");
    } else if (m_failed) {
        state = QStringLiteral("playbackError");
    } else if (!m_player) {
        state = QStringLiteral("uninitialized");
    } else {
        // Buffering and stalled count only while playing: a paused video whose buffer runs dry
        // stays "paused". Loading wins over the playback state, and a stopped player that is not
        // loading falls through to "ready".
        const IPlayback::Status status = m_player->status();
        const IPlayback::State playback = m_player->state();
        if (status == IPlayback::Status::Loading)
            state = QStringLiteral("loading");
        else if ((status == IPlayback::Status::Buffering || status == IPlayback::Status::Stalled)
                 && playback == IPlayback::State::Playing)
            state = QStringLiteral("buffering");
        else if (playback == IPlayback::State::Playing)
            state = QStringLiteral("playing");
        else if (playback == IPlayback::State::Paused)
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
    // Disabling replaces the name for the skin alone; m_mediaState keeps following the player, so
    // enabling the widget returns to the current state.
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
        // A negative value leaves the mark at the playing position. At 12 s, a buffered end of
        // 30500 ms gives 30.5, while 9000 ms gives 12.
        if (const qint64 buffered = m_player->bufferedEndMs(); buffered >= 0)
            loaded = qMax(loaded, double(buffered) / 1000.0);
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
