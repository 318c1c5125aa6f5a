#pragma once

#include "common/IMediaPlayer.h"
#include "platform/ClockTimer.h"
#include "remote/RequestOwner.h"

#include <QString>

#include <memory>

class ISound;
class ISoundBackend;
class ISoundChannel;

// The audio engine: plays one song of the device at a time from its progressive download
// ("/src"), follows the position and the downloaded bytes with two 400 ms timers, and decides
// when the song has ended. Only MP3 songs are given to it.
//
// A song ends by the end rule (a position, in whole seconds, at or past the duration less one
// second), and also when its channel has played all there is to play: a song too short for
// the rule, or one whose download failed or stalled, ends and its holder moves on. After
// MAX_FAILED_SONGS_IN_A_ROW failed songs in a row the last of them stops instead, without
// "playbackComplete": a device that cannot serve songs is not asked for the whole list.
//
// A download refused for the session (401 or 403, also as an error document) is reported
// to the shell as any request's is; the song waits, and once a sign-in has renewed the
// session it is fetched again, once, and plays on from where it was to start.
class MP3AudioPlayer : public IMediaPlayer
{
    Q_OBJECT

public:
    static inline const QString NAME = QStringLiteral("vektaMP3Player");
    static inline const QString PLAYBACK_COMPLETE = QStringLiteral("playbackComplete");
    static constexpr int BUFFER_TIME = 5000;
    static constexpr int POSITION_TIMER_INTERVAL = 400;
    // A download that has not grown for this long is given up as failed.
    static constexpr int STALL_TIMEOUT = 30000;
    static constexpr int MAX_FAILED_SONGS_IN_A_ROW = 3;

    // Plays through the default backend (Qt Multimedia unless a test replaced it).
    MP3AudioPlayer();
    explicit MP3AudioPlayer(std::shared_ptr<ISoundBackend> backend);
    // Ends the channel and aborts the download; no callback reaches the player afterwards.
    ~MP3AudioPlayer() override;

    // The backend of players made from now on; null restores Qt Multimedia.
    static void setDefaultBackend(std::shared_ptr<ISoundBackend> backend);

    QString mediaPlayerName() const override { return NAME; }
    bool hasSystemRequirements() const override { return true; }
    // Starts the song, or resumes it at the pause position; `startPosition` (seconds) is
    // where a song that is not paused starts.
    void playback(double startPosition = 0) override;
    void pause() override;
    void stop() override;
    void exit() override;
    void center() override {}
    // Loads the song: a new download, even of the current song; the positions start at 0.
    void setMediaSource(const std::shared_ptr<MultimediaAssetVO> &source) override;
    std::shared_ptr<MultimediaAssetVO> mediaSource() const override { return m_source; }
    bool isPlaying() const override { return m_isPlaying; }
    bool isPaused() const override { return m_isPaused; }
    bool isBuffering() const override;
    // As last copied by the loading timer.
    qint32 bytesLoaded() const override { return m_bytesLoaded; }
    qint32 bytesTotal() const override { return m_bytesTotal; }
    // Seeks: a playing song goes on from `seconds`; any other becomes paused there.
    void setCurrentPosition(double seconds) override;
    double currentPosition() const override { return m_isPaused ? m_pausePosition : m_currentPosition; }
    double duration() const override { return m_duration; }
    void setDuration(double seconds) override;
    // The current channel's volume; NaN without one, and a value set without one is dropped.
    void setVolumeLevel(double level) override;
    double volumeLevel() const override;
    bool isFullscreenSupported() const override { return false; }
    void goFullscreen() override {}
    void exitFullscreen() override {}
    void setHidden(bool) override {}
    bool hidden() const override { return true; }
    MarvossErrors playbackErrors() const override { return m_errors; }
    int failedSongsInARow() const override { return m_failedSongsInARow; }
    // The song waits for a new session before it is fetched again.
    bool isAwaitingSession() const { return m_awaitingSession; }

private:
    void setIsPlaying(bool playing);
    void startChannel(qint64 startMs);
    void loadSound();
    void dropSound();
    void awaitSession();
    void copyByteCounts();
    void onPositionTimerAlarm();
    void onLoadingTimerAlarm();
    void onSongLoaded();
    void onSongIOError();
    // The song's errors, counted as one more failed song in a row.
    void failSong(const MarvossErrors &errors);
    void onChannelEnded(ISoundChannel *channel);
    // Ends the current song: stopped, at 0 s, "playbackComplete" sent (the last thing done).
    void completeSong();

    std::shared_ptr<ISoundBackend> m_backend;
    std::shared_ptr<MultimediaAssetVO> m_source;
    std::unique_ptr<ISound> m_sound;
    std::unique_ptr<ISoundChannel> m_channel;
    bool m_isPlaying = false;
    bool m_isPaused = false;
    double m_currentPosition = 0;
    double m_pausePosition = 0;
    qint32 m_duration = 0;
    qint32 m_bytesLoaded = 0;
    qint32 m_bytesTotal = 0;
    qint64 m_lastGrowthBytes = -1;
    qint64 m_lastGrowthAtMs = 0;
    MarvossErrors m_errors;
    int m_failedSongsInARow = 0;
    int m_failedBeforeThisSong = 0; // the count when the song was set
    // Who the sound was fetched for: its session id and its user.
    QString m_soundSessionId;
    RequestOwner m_soundOwner;
    bool m_awaitingSession = false;
    bool m_fetchedAgain = false;
    qint64 m_startAfterSessionMs = 0;
    ClockTimer m_positionTimer;
    ClockTimer m_loadingTimer;
};
