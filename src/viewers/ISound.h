#pragma once

#include "common/MarvossError.h"

#include <QObject>
#include <QtGlobal>

#include <memory>

class ISoundChannel;

// The progressive download of one song's file, from which channels play while it arrives.
// Dropping it stops the download and every channel it made.
class ISound : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ISound() override = default;

    virtual qint64 bytesLoaded() const = 0;
    // The file's size; 0 while it is not known.
    virtual qint64 bytesTotal() const = 0;
    // Playing time of the sound downloaded so far, in milliseconds.
    virtual qint64 lengthMs() const = 0;
    // A channel waits for data that has not arrived yet.
    virtual bool isBuffering() const = 0;
    // Why the download failed, once ioError() has come: the device's errors, else one error
    // with the HTTP status as its code, or 500 when the connection failed. None: the engine
    // takes the failure for a failed connection.
    virtual MarvossErrors errors() const { return {}; }
    // Ends the download where it stands, without complete() or ioError(); what has arrived
    // stays playable and channels end once they have played it.
    virtual void close() = 0;
    // A channel that plays from `startMs` on, once the buffer time of sound beyond that point
    // has arrived or the download has ended.
    virtual std::unique_ptr<ISoundChannel> play(qint64 startMs) = 0;

Q_SIGNALS:
    // The whole file has arrived.
    void complete();
    // The download failed; what arrived stays playable.
    void ioError();
};
