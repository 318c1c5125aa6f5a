#pragma once

// Shared by the cache tests: a private documents folder for the disk cache, pictures, and
// waiting for asynchronous work without sleeping.

#include "services/ImageLoadHandle.h"
#include "services/MediaCacheManager.h"
#include "support/EventWait.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QTimer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace cachetest {

inline const QString APPLICATION_ID = QStringLiteral("com.example.orvelle.test");

inline QByteArray pictureBytes(const QColor &color, const char *format = "PNG", int size = 8)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    return EventWait::until(condition, timeoutMs);
}

// Every file operation of the disk cache has been handled.
inline bool diskSettled()
{
    return waitUntil([] { return MediaCacheManager::instance().pendingOperations() == 0; });
}

inline bool loadEnded(const std::shared_ptr<ImageLoadHandle> &handle)
{
    return waitUntil([&] {
        return handle->state() == ImageLoadHandle::State::Complete || handle->state() == ImageLoadHandle::State::Failed;
    });
}

// Points the disk cache at a fresh folder for the life of the object; the cache itself is
// made on first use.
class CacheFolder
{
public:
    CacheFolder()
    {
        MediaCacheManager::resetInstance();
        MediaCacheManager::setDocumentsFolder(m_documents.path());
        MediaCacheManager::setApplicationIdSource([] { return APPLICATION_ID; });
    }
    ~CacheFolder()
    {
        MediaCacheManager::resetInstance();
        MediaCacheManager::setDocumentsFolder({});
        MediaCacheManager::setApplicationIdSource({});
    }
    bool isValid() const { return m_documents.isValid(); }
    QString documents() const { return m_documents.path(); }
    // Where the cache keeps its files, made ahead of the cache when a test seeds it.
    QString cacheDir() const
    {
        const QString dir = m_documents.path() + u'/' + APPLICATION_ID + QStringLiteral("/mediaCache/");
        QDir().mkpath(dir);
        return dir;
    }
    QString entryPath(const QString &key) const { return cacheDir() + MediaCacheManager::entryFileName(key); }

private:
    QTemporaryDir m_documents;
};

} // namespace cachetest
