#pragma once

#include "viewers/ISoundBackend.h"

// The real sounds: downloaded through the HTTP service and played by Qt Multimedia.
class QtSoundBackend final : public ISoundBackend
{
public:
    static std::shared_ptr<QtSoundBackend> instance();

    std::unique_ptr<ISound> load(const QString &url, qint64 bufferTimeMs) override;
};
