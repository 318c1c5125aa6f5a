#pragma once

#include "common/MarvossError.h"

#include <QObject>
#include <QString>

#include <memory>

class MultimediaAssetVO;

// The audio engine as its holders see it: the music screen, the shell's background playback
// and the position slider. Events are signals: playbackComplete ("playbackComplete"),
// mediaLoaded ("mediaLoaded") and mediaPlayerError ("mediaPlayerError"); byteCountsChanged
// when bytesLoaded or bytesTotal took new values (at most every 400 ms while a song
// downloads, and once more when it is in).
class IMediaPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Virtual, so an engine can be deleted through this type.
    ~IMediaPlayer() override = default;

    virtual QString mediaPlayerName() const = 0;
    virtual bool hasSystemRequirements() const = 0;
    virtual void playback(double startPosition = 0) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void exit() = 0;
    virtual void center() = 0;
    virtual void setMediaSource(const std::shared_ptr<MultimediaAssetVO> &source) = 0;
    virtual std::shared_ptr<MultimediaAssetVO> mediaSource() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;
    virtual bool isBuffering() const = 0;
    virtual qint32 bytesLoaded() const = 0;
    virtual qint32 bytesTotal() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;
    virtual double currentPosition() const = 0;
    virtual double duration() const = 0;
    virtual void setDuration(double seconds) = 0;
    virtual void setVolumeLevel(double level) = 0;
    virtual double volumeLevel() const = 0;
    virtual bool isFullscreenSupported() const = 0;
    virtual void goFullscreen() = 0;
    virtual void exitFullscreen() = 0;
    virtual void setHidden(bool hidden) = 0;
    virtual bool hidden() const = 0;
    // Why the current song failed to play (its mediaPlayerError); empty while it has not.
    virtual MarvossErrors playbackErrors() const { return {}; }
    // Songs in a row that failed, the current one included; 0 once a song has arrived whole.
    virtual int failedSongsInARow() const { return 0; }

Q_SIGNALS:
    void playbackComplete();
    void mediaLoaded();
    void mediaPlayerError();
    void byteCountsChanged();
};
