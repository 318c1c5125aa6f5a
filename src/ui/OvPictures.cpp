/*
 * Loads pictures from the resources, renders SVG art at the screen's pixel density and keeps each
 * result under its path and requested size. A lookup completes the path, tries the cache and draws
 * only on a miss. Null results are kept too, so a picture that failed is not tried again.
 */
#include "ui/OvPictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {
QString resourcePath(const QString &path)
{
    return path.startsWith(u':') ? path : QStringLiteral(":/") + path;
}

QPixmap draw(const QString &path, const QSize &size)
{
    if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QPixmap picture(path);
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
    // Drawn in device pixels and then marked with the ratio: 24x24 at ratio 2 becomes a 48x48
    // image that still lays out as 24x24.
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter must end before its image is moved into the pixmap.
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
    // A call without a size gets the key "@-1x-1", apart from the entries with explicit sizes.
    const QString key = file + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height());
    auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    return *cache.insert(key, draw(file, size));
}

QPixmap OvPictures::brokenImage(const QSize &size)
{
    return get(BROKEN_IMAGE, size);
}
