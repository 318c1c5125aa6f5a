#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class ISound;

// Where the audio engine's sounds come from: the real one downloads and plays through Qt
// Multimedia, tests put a scripted one in its place.
class ISoundBackend
{
public:
    virtual ~ISoundBackend() = default;

    // Starts downloading the file at `url` (a device URL with its session id: never logged).
    // Channels of the sound start once `bufferTimeMs` of sound beyond their start is in.
    virtual std::unique_ptr<ISound> load(const QString &url, qint64 bufferTimeMs) = 0;
};
