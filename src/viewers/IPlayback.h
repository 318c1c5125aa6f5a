#pragma once

#include <QImage>
#include <QUrl>

#include <functional>

class QIODevice;

// One player of the media framework, as the song channels and the video player use it. It
// lives in the media module (MediaModule), so that Qt Multimedia and the twenty libraries it
// brings load when the first song or video plays, not before the first screen.
//
// Its listener is called on the thread that made it, from the framework's own signals: a
// listener may not destroy the playback it is called from.
class IPlayback
{
public:
    enum class Status { NoMedia, Loading, Loaded, Stalled, Buffering, Buffered, EndOfMedia, Invalid };
    enum class State { Stopped, Playing, Paused };

    struct Listener
    {
        std::function<void()> statusChanged;
        std::function<void()> stateChanged;
        std::function<void()> positionChanged;
        std::function<void()> durationChanged;
        std::function<void()> bufferChanged;
        // The framework's error code; never its text, which may quote the address.
        std::function<void(int error)> failed;
        // Videos: each frame, as a picture.
        std::function<void(const QImage &frame)> frame;
    };

    // Stops and lets the stream go before the player goes (see QtPlayback).
    virtual ~IPlayback() = default;

    virtual void setListener(Listener listener) = 0;
    // An empty address stops and releases the stream.
    virtual void setSource(const QUrl &source) = 0;
    // Plays what the device holds; `name` names the stream in the framework's logs.
    virtual void setSourceDevice(QIODevice *device, const QUrl &name) = 0;
    virtual QUrl source() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual Status status() const = 0;
    virtual State state() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual void setPositionMs(qint64 position) = 0;
    virtual qint64 durationMs() const = 0;
    // The end of what has arrived, in milliseconds; -1 when the framework tells none.
    virtual qint64 bufferedEndMs() const = 0;
    // 0 to 1.
    virtual void setVolume(double volume) = 0;
};
