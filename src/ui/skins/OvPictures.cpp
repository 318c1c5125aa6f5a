#include "ui/skins/OvPictures.h"

#include "platform/FolderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <QWaitCondition>

namespace {
QString resourcePath(const QString &path)
{
    return path.startsWith(u':') ? path : QStringLiteral(":/") + path;
}

// A bitmap read as the format its name says. Qt's own guess, when a file's format is not
// forced, first loads every image format plugin to let each look at the bytes: libraries
// loaded before the first screen can be painted, for pictures of our own.
QImage readBitmap(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Bitmaps decoded ahead on another thread, taken by get() on the UI thread.
struct Preloaded
{
    QMutex lock;
    QWaitCondition done;
    int pending = 0;
    QHash<QString, QImage> images;
};

Preloaded &preloaded()
{
    static Preloaded store;
    return store;
}

QImage takePreloaded(const QString &path)
{
    Preloaded &store = preloaded();
    QMutexLocker locked(&store.lock);
    while (store.pending > 0)
        store.done.wait(&store.lock);
    return store.images.take(path);
}

QPixmap draw(const QString &path, const QSize &size)
{
    if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QImage image = takePreloaded(path);
        const QPixmap picture = QPixmap::fromImage(image.isNull() ? readBitmap(path) : std::move(image));
        return size.isValid() && !picture.isNull() && picture.size() != size
                   ? picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   : picture;
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSize logical = size.isValid() ? size : renderer.defaultSize();
    if (logical.isEmpty())
        return {};
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QPixmap picture = QPixmap::fromImage(std::move(image));
    picture.setDevicePixelRatio(ratio);
    return picture;
}
} // namespace

QPixmap OvPictures::get(const QString &path, const QSize &size)
{
    // A handful of pictures at a handful of sizes: kept for the whole run.
    static QHash<QString, QPixmap> cache;
    const QString file = resourcePath(path);
    const QString key = file + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height());
    auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    return *cache.insert(key, draw(file, size));
}

std::function<void()> OvPictures::preloadWork(const QStringList &folders)
{
    {
        QMutexLocker locked(&preloaded().lock);
        ++preloaded().pending;
    }
    return [folders] {
        QHash<QString, QImage> images;
        for (const QString &folder : folders) {
            const QDir dir(resourcePath(folder));
            for (const QString &name : FolderFiles::endingWith(dir, {QStringLiteral(".png"), QStringLiteral(".jpg")})) {
                const QString path = dir.filePath(name);
                images.insert(path, readBitmap(path));
            }
        }
        Preloaded &store = preloaded();
        QMutexLocker locked(&store.lock);
        store.images.insert(images);
        --store.pending;
        store.done.wakeAll();
    };
}

QPixmap OvPictures::brokenImage(const QSize &size)
{
    return get(BROKEN_IMAGE, size);
}
