/*
 * Hands out one shared backend, created on first use, whose load gives the caller ownership of a
 * new HttpSound.
 */
#include "viewers/QtSoundBackend.h"

#include "viewers/HttpSound.h"

std::shared_ptr<QtSoundBackend> QtSoundBackend::instance()
{
    static const std::shared_ptr<QtSoundBackend> backend = std::make_shared<QtSoundBackend>();
    return backend;
}

std::unique_ptr<ISound> QtSoundBackend::load(const QString &url, qint64 bufferTimeMs)
{
    return std::make_unique<HttpSound>(url, bufferTimeMs);
}
