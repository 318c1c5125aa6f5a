#pragma once

#include <QObject>
#include <QtGlobal>

// One running playback of a sound, from its start to stop(). A stopped channel makes no more
// sound and is dropped by its holder.
class ISoundChannel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ISoundChannel() override = default;

    // Where in the sound the channel plays, in milliseconds from the sound's start.
    virtual qint64 positionMs() const = 0;
    virtual void stop() = 0;
    // 0 to 1; a new channel plays at full volume.
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    // Ended because the sound could not be played (bytes the media framework cannot decode,
    // no media framework), rather than at the end of what it holds.
    virtual bool failed() const = 0;

Q_SIGNALS:
    // The channel has played all that its sound holds, or cannot play it at all: it will make
    // no more sound. Sent from the event loop, never from inside another call or signal, so
    // that its holder may drop the channel at once.
    void ended();
};
