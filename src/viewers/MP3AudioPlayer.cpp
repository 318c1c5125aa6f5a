#include "viewers/MP3AudioPlayer.h"

#include "common/IModuleShell.h"
#include "model/MultimediaAssetVO.h"
#include "platform/Clock.h"
#include "remote/MarvossResponderBase.h"
#include "remote/ToolBox.h"
#include "viewers/ISound.h"
#include "viewers/ISoundBackend.h"
#include "viewers/ISoundChannel.h"
#include "viewers/QtSoundBackend.h"

#include <QLoggingCategory>
#include <QPointer>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcMP3AudioPlayer, "common.view.components.MP3AudioPlayer", QtCriticalMsg)

namespace {

// A position from outside (a caller, the slider) as milliseconds into the song: NaN,
// infinities and negative values start at 0.
qint64 startMilliseconds(double seconds)
{
    // The finite test comes first because converting NaN or infinity to an integer is undefined.
    // Fractions of a millisecond are cut: 1.2345 s gives 1234.
    return std::isfinite(seconds) && seconds > 0 ? qint64(seconds * 1000) : 0;
}

// Handed out by reference so that setDefaultBackend() can assign to it; it is null until then.
std::shared_ptr<ISoundBackend> &defaultBackendSetting()
{
    static std::shared_ptr<ISoundBackend> backend;
    return backend;
}

// Whole seconds, halves going up.
double roundedSeconds(qint64 ms)
{
    // 2499 ms gives 2 and 2500 ms gives 3.
    return std::floor(double(ms) / 1000.0 + 0.5);
}

// Clamps instead of wrapping, so a byte count beyond the 32-bit range stays at the maximum and
// does not turn negative.
qint32 toInt32(qint64 value)
{
    return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), value, qint64(std::numeric_limits<qint32>::max())));
}

} // namespace

MP3AudioPlayer::MP3AudioPlayer() : MP3AudioPlayer(nullptr) {}

MP3AudioPlayer::MP3AudioPlayer(std::shared_ptr<ISoundBackend> backend)
    : m_backend(backend ? std::move(backend) : defaultBackendSetting())
{
    if (!m_backend)
        m_backend = QtSoundBackend::instance();
    m_positionTimer.setInterval(POSITION_TIMER_INTERVAL);
    m_loadingTimer.setInterval(POSITION_TIMER_INTERVAL);
    connect(&m_positionTimer, &ClockTimer::timeout, this, &MP3AudioPlayer::onPositionTimerAlarm);
    connect(&m_loadingTimer, &ClockTimer::timeout, this, &MP3AudioPlayer::onLoadingTimerAlarm);
}

MP3AudioPlayer::~MP3AudioPlayer()
{
    m_positionTimer.stop();
    m_loadingTimer.stop();
    // The song object is shared and may outlive the player, so its playing mark must not stay set.
    if (m_source && m_isPlaying)
        m_source->setIsPlaying(false);
    // The channel plays from the sound: it goes first.
    m_channel.reset();
    m_sound.reset();
}

void MP3AudioPlayer::setDefaultBackend(std::shared_ptr<ISoundBackend> backend)
{
    defaultBackendSetting() = std::move(backend);
}

void MP3AudioPlayer::setMediaSource(const std::shared_ptr<MultimediaAssetVO> &source)
{
    // The old song is stopped first, so that its playing mark is the one that clears.
    if (m_sound) {
        stop();
        dropSound();
        m_duration = 0;
        m_currentPosition = 0;
        m_pausePosition = 0;
        setIsPlaying(false);
        m_isPaused = false;
    }
    m_source = source;
    m_errors.clear();
    m_failedBeforeThisSong = m_failedSongsInARow;
    m_awaitingSession = false;
    m_fetchedAgain = false;
    if (!source)
        return;
    loadSound();
    // The byte counts keep the earlier song's values until the next tick.
    if (!m_loadingTimer.isActive())
        m_loadingTimer.start();
}

void MP3AudioPlayer::loadSound()
{
    m_sound = m_backend->load(ToolBox::buildURL(m_source->href() + QStringLiteral("/src")), BUFFER_TIME);
    m_soundSessionId = ToolBox::urlContext().sessionId;
    m_soundOwner = RequestOwner::signedIn();
    connect(m_sound.get(), &ISound::complete, this, &MP3AudioPlayer::onSongLoaded);
    connect(m_sound.get(), &ISound::ioError, this, &MP3AudioPlayer::onSongIOError);
    m_lastGrowthBytes = -1;
    m_lastGrowthAtMs = Clock::currentTimeMillis();
}

void MP3AudioPlayer::dropSound()
{
    if (!m_sound)
        return;
    // Disconnected before closing, so nothing the old sound still sends can be taken for news of
    // the next one.
    disconnect(m_sound.get(), nullptr, this, nullptr);
    m_sound->close();
    m_sound.reset();
}

void MP3AudioPlayer::playback(double startPosition)
{
    if (!m_sound)
        return;
    // A second channel of the same song would play over the first.
    if (m_channel) {
        m_channel->stop();
        m_channel.reset();
    }
    setIsPlaying(true);
    // A resume ignores startPosition; a pause position of 12.5 s starts the channel at 12500 ms.
    if (m_isPaused) {
        m_isPaused = false;
        startChannel(qint64(m_pausePosition * 1000));
    } else {
        startChannel(startMilliseconds(startPosition));
    }
}

void MP3AudioPlayer::startChannel(qint64 startMs)
{
    if (m_awaitingSession) {
        m_startAfterSessionMs = startMs; // with the new session's download
        return;
    }
    m_channel = m_sound->play(startMs);
    ISoundChannel *channel = m_channel.get();
    connect(channel, &ISoundChannel::ended, this, [this, channel] { onChannelEnded(channel); });
}

void MP3AudioPlayer::pause()
{
    // Read before m_isPaused is set, because afterwards currentPosition() returns m_pausePosition
    // itself; for the same reason a second pause() keeps the position. While playing, the value is
    // the last tick's whole second, so a pause 12.4 s in resumes from 12 s.
    m_pausePosition = currentPosition();
    stop();
    m_isPaused = true;
}

void MP3AudioPlayer::stop()
{
    // Without a channel only a song waiting for its session can be playing.
    if (!m_channel && !m_isPlaying)
        return;
    setIsPlaying(false);
    if (m_channel) {
        m_channel->stop();
        m_channel.reset();
    }
}

void MP3AudioPlayer::exit()
{
    stop();
    m_loadingTimer.stop();
    m_awaitingSession = false;
}

void MP3AudioPlayer::setCurrentPosition(double seconds)
{
    // The channel is stopped directly, not through stop(), which would clear the playing mark and
    // halt the position timer in the middle of a seek.
    const bool wasPlaying = m_isPlaying;
    if (m_channel) {
        m_channel->stop();
        m_channel.reset();
    }
    if (!m_sound)
        return;
    if (wasPlaying) {
        startChannel(startMilliseconds(seconds));
        return;
    }
    // pause() sets the paused state with the old position, which the next line then replaces by
    // the sought one.
    pause();
    m_pausePosition = startMilliseconds(seconds) / 1000.0;
}

void MP3AudioPlayer::setDuration(double seconds)
{
    // Whole seconds, cut and not rounded. A duration of 0, also the result for NaN and infinities,
    // switches the end rule off.
    m_duration = std::isfinite(seconds) ? toInt32(qint64(std::trunc(seconds))) : 0;
}

bool MP3AudioPlayer::isBuffering() const
{
    return m_sound && m_sound->isBuffering();
}

void MP3AudioPlayer::setVolumeLevel(double level)
{
    if (m_channel)
        m_channel->setVolume(level);
}

double MP3AudioPlayer::volumeLevel() const
{
    return m_channel ? m_channel->volume() : std::numeric_limits<double>::quiet_NaN();
}

void MP3AudioPlayer::setIsPlaying(bool playing)
{
    m_isPlaying = playing;
    if (m_source)
        m_source->setIsPlaying(playing);
    if (!playing)
        m_positionTimer.stop();
    else if (!m_positionTimer.isActive())
        m_positionTimer.start();
}

void MP3AudioPlayer::copyByteCounts()
{
    if (!m_sound)
        return;
    const qint32 loaded = toInt32(m_sound->bytesLoaded());
    const qint32 total = toInt32(m_sound->bytesTotal());
    if (loaded == m_bytesLoaded && total == m_bytesTotal)
        return;
    m_bytesLoaded = loaded;
    m_bytesTotal = total;
    Q_EMIT byteCountsChanged();
}

void MP3AudioPlayer::onPositionTimerAlarm()
{
    if (!m_channel)
        return;
    m_currentPosition = roundedSeconds(m_channel->positionMs());
    // With a duration of 200 s the song ends once the position rounds to 199, that is from 198.5 s
    // on. The test for 0 keeps a one-second song, whose limit is 0, from ending before it is
    // heard.
    if (m_currentPosition != 0 && m_duration > 0 && m_currentPosition >= m_duration - 1)
        completeSong();
}

void MP3AudioPlayer::completeSong()
{
    // All state is settled before the signal, so a listener may load or start the next song from
    // inside it.
    stop();
    m_currentPosition = 0;
    Q_EMIT playbackComplete();
}

void MP3AudioPlayer::onLoadingTimerAlarm()
{
    if (!m_sound)
        return;
    if (m_awaitingSession) {
        if (ToolBox::urlContext().sessionId == m_soundSessionId)
            return; // no stall while the song waits for its session
        qCDebug(lcMP3AudioPlayer) << "a new session; the song is fetched again";
        m_awaitingSession = false;
        dropSound();
        loadSound();
        if (m_isPlaying)
            startChannel(m_startAfterSessionMs);
        return;
    }
    copyByteCounts();
    const qint64 loaded = m_sound->bytesLoaded();
    const qint64 now = Clock::currentTimeMillis();
    if (loaded != m_lastGrowthBytes) {
        m_lastGrowthBytes = loaded;
        m_lastGrowthAtMs = now;
        return;
    }
    if (now - m_lastGrowthAtMs < STALL_TIMEOUT)
        return;
    // A download that stopped without failing would keep the song waiting for ever: what
    // has arrived is played, and the song then ends.
    qCDebug(lcMP3AudioPlayer) << "download stalled; given up";
    m_sound->close();
    onSongIOError();
}

void MP3AudioPlayer::onSongLoaded()
{
    m_duration = toInt32(qint64(roundedSeconds(m_sound->lengthMs())));
    qCDebug(lcMP3AudioPlayer) << "onComplete() dispatched, duration=" << m_duration;
    m_loadingTimer.stop();
    copyByteCounts();
    m_failedSongsInARow = 0;
    Q_EMIT mediaLoaded();
}

void MP3AudioPlayer::onSongIOError()
{
    MarvossErrors errors = m_sound->errors();
    if (errors.isEmpty())
        errors = {MarvossError(MarvossResponderBase::NETWORK_ERROR_MESSAGE, MarvossError::MARVOSS_CONNECTION)};
    qCDebug(lcMP3AudioPlayer) << "download failed, error" << errors.first().errorID();
    // A refused session is the shell's to renew, as for any request; the song of a user who
    // has signed out since is nobody's.
    if (ToolBox::hasErrors(errors, {MarvossError::SESSION_TIMEOUT, MarvossError::FORBIDDEN})
        && !m_soundOwner.hasLeft()) {
        const bool wait = !m_fetchedAgain;
        if (wait)
            awaitSession();
        // A sign-in may change screens at once, and the holder with them.
        const QPointer<MP3AudioPlayer> self(this);
        IModuleShell::instance()->reportSystemErrors(errors, true);
        if (wait || !self)
            return;
    }
    failSong(errors);
}

void MP3AudioPlayer::failSong(const MarvossErrors &errors)
{
    m_errors = errors;
    // Counted from the songs before: a song that arrived whole but does not play had set the
    // count back to 0.
    m_failedSongsInARow = m_failedBeforeThisSong + 1;
    m_loadingTimer.stop();
    Q_EMIT mediaPlayerError();
}

void MP3AudioPlayer::awaitSession()
{
    m_awaitingSession = true;
    m_fetchedAgain = true;
    // The channel has nothing to play; a new one starts where it stood once the song is in.
    m_startAfterSessionMs = 0;
    if (m_channel) {
        m_startAfterSessionMs = m_channel->positionMs();
        m_channel->stop();
        m_channel.reset();
    }
}

void MP3AudioPlayer::onChannelEnded(ISoundChannel *channel)
{
    if (channel != m_channel.get())
        return;
    // Bytes that arrived but do not play fail the song as a failed download does; a song whose
    // download failed already counts once.
    if (channel->failed() && m_errors.isEmpty()) {
        const QPointer<MP3AudioPlayer> self(this);
        failSong({MarvossError(QStringLiteral("The song could not be played."), MarvossError::FORMAT_ERROR)});
        if (!self || channel != m_channel.get())
            return;
    }
    if (!m_errors.isEmpty() && m_failedSongsInARow >= MAX_FAILED_SONGS_IN_A_ROW) {
        qCDebug(lcMP3AudioPlayer) << "songs failed in a row; playback stops";
        stop();
        m_currentPosition = 0;
        return;
    }
    qCDebug(lcMP3AudioPlayer) << "end of the media before the end rule";
    completeSong();
}
