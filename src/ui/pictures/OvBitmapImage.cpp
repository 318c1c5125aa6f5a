/*
 * Loads, holds and paints one picture. setSource lets go of the old load, then either shows a
 * picture at hand or goes through startLoad, whose handle leads to takeContent or onFailed, at
 * once or later by signal. The result is kept either as a pixmap (at hand or failure picture) or
 * as an image (loaded content), and draw scales whichever is set. The handle stays after the load
 * has ended, so that onInvalidated can recognise it and load again.
 */
#include "ui/pictures/OvBitmapImage.h"

#include "remote/ToolBox.h"
#include "services/IContentLoader.h"
#include "services/ImageLoadHandle.h"
#include "services/OvContentCache.h"
#include "ui/pictures/ApplicationContentCache.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>

// With the threshold at critical, the debug message in onFailed appears only when logging rules
// enable this category.
Q_LOGGING_CATEGORY(lcOvBitmapImage, "clients.mobile.common.view.components.OvBitmapImage", QtCriticalMsg)

OvBitmapImage::OvBitmapImage(QObject *parent) : QObject(parent) {}

OvBitmapImage::~OvBitmapImage()
{
    release();
}

IContentLoader *OvBitmapImage::contentLoader() const
{
    // The guarded pointer turns null when the loader is destroyed, and the bitmap then falls back
    // to the application's cache.
    if (m_loader)
        return m_loader.data();
    return &ApplicationContentCache::get();
}

void OvBitmapImage::setScaleMode(ScaleMode mode)
{
    if (m_scaleMode == mode)
        return;
    m_scaleMode = mode;
    Q_EMIT changed();
}

void OvBitmapImage::setFillMode(FillMode mode)
{
    if (m_fillMode == mode)
        return;
    m_fillMode = mode;
    Q_EMIT changed();
}

void OvBitmapImage::dropLoadConnections()
{
    QObject::disconnect(m_completed);
    QObject::disconnect(m_failed);
    QObject::disconnect(m_progress);
}

void OvBitmapImage::release()
{
    dropLoadConnections();
    QObject::disconnect(m_invalidated);
    // The handle goes back to the loader that issued it, which may differ from the current one
    // after setContentLoader. If that loader is gone, only the reference is dropped. The picture
    // shown and the status stay as they are.
    if (m_handle && m_handleLoader)
        m_handleLoader->release(m_handle, m_givesUpReplacedLoads);
    m_handle.reset();
    m_handleLoader.clear();
}

qint64 OvBitmapImage::bytesLoaded() const
{
    // The status is tested as well because the handle outlives its load.
    return m_status == Status::Loading && m_handle ? m_handle->bytesLoaded() : 0;
}

qint64 OvBitmapImage::bytesTotal() const
{
    return m_status == Status::Loading && m_handle ? m_handle->bytesTotal() : -1;
}

// Callers fill at most one of the two, and the other is cleared with it, so an old image cannot
// hide a new pixmap.
void OvBitmapImage::setShown(const QPixmap &picture, const QImage &image)
{
    m_picture = picture;
    m_image = image;
    Q_EMIT changed();
}

void OvBitmapImage::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void OvBitmapImage::setSource(const OvImageSource &source)
{
    if (source == m_source)
        return;
    // The previous load, if any, ends into the content cache only.
    release();
    m_source = source;
    if (source.isNone()) {
        setShown({}, {});
        setStatus(Status::Empty);
        return;
    }
    if (source.isPicture()) {
        setShown(source.picture(), {});
        // The picture is set before the status, so a listener to statusChanged already sees the
        // new drawing. A null picture counts as failed and sends no ready.
        setStatus(source.picture().isNull() ? Status::Failed : Status::Ready);
        if (!source.picture().isNull())
            Q_EMIT ready();
        return;
    }
    if (m_clearOnLoad)
        setShown({}, {});
    startLoad();
}

void OvBitmapImage::startLoad()
{
    IContentLoader *loader = contentLoader();
    const ContentRequest request = loader->load(m_source.contentSource().withDecodeSize(m_decodeSize));
    m_handle = request.handle;
    m_handleLoader = loader;
    if (!m_handle) {
        onFailed();
        return;
    }
    // Connected before the state is checked, because content that is already complete can still be
    // invalidated later. dropLoadConnections leaves this connection alone for the same reason.
    m_invalidated = connect(loader, &IContentLoader::contentInvalidated, this, &OvBitmapImage::onInvalidated);
    // Finished content is taken at once, without passing through the Loading status.
    if (m_handle->isComplete()) {
        takeContent();
        return;
    }
    if (m_handle->state() == ImageLoadHandle::State::Failed) {
        onFailed();
        return;
    }
    setStatus(Status::Loading);
    // A raw pointer serves only for comparison in the handlers; capturing the shared pointer would
    // let the connection keep its own handle alive. The comparison ignores signals of a handle
    // that has since been replaced.
    const ImageLoadHandle *handle = m_handle.get();
    m_completed = connect(handle, &ImageLoadHandle::completed, this, [this, handle] {
        if (m_handle.get() == handle)
            takeContent();
    });
    m_failed = connect(handle, &ImageLoadHandle::failed, this, [this, handle] {
        if (m_handle.get() == handle)
            onFailed();
    });
    m_progress = connect(handle, &ImageLoadHandle::progress, this, [this, handle] {
        if (m_handle.get() == handle)
            Q_EMIT progress();
    });
    // Lets a display read the starting figures without waiting for more bytes.
    Q_EMIT progress();
}

void OvBitmapImage::takeContent()
{
    dropLoadConnections();
    const QImage content = m_handle ? m_handle->content() : QImage();
    // A load that completes without a usable image is treated as a failure.
    if (content.isNull()) {
        onFailed();
        return;
    }
    setShown({}, content);
    setStatus(Status::Ready);
    Q_EMIT ready();
}

void OvBitmapImage::onFailed()
{
    qCDebug(lcOvBitmapImage) << "picture not loaded:" << ToolBox::removeVarodadiIDFromURL(m_source.urlText());
    dropLoadConnections();
    if (!hasPicture() && !m_failurePicture.isNull())
        setShown(m_failurePicture, {});
    setStatus(Status::Failed);
}

void OvBitmapImage::onInvalidated(const std::shared_ptr<ImageLoadHandle> &handle)
{
    // The content may not be shared: ask for a load of our own.
    if (!handle || handle != m_handle)
        return;
    // Calls startLoad directly, since setSource would return early for an equal source. Nothing is
    // cleared, so the picture shown stays until the new content arrives.
    release();
    startLoad();
}

QSize OvBitmapImage::naturalSize() const
{
    // An image of 400 by 300 pixels at a ratio of 2 measures 200 by 150 here.
    if (!m_image.isNull())
        return m_image.size() / m_image.devicePixelRatio();
    if (!m_picture.isNull())
        return m_picture.deviceIndependentSize().toSize();
    return {};
}

QImage OvBitmapImage::shownImage() const
{
    return m_image.isNull() ? m_picture.toImage() : m_image;
}

QRectF OvBitmapImage::pictureRect(const QRectF &box) const
{
    const QSizeF natural = naturalSize();
    if (natural.isEmpty() || box.isEmpty())
        return box;
    if (m_fillMode == FillMode::Clip)
        return QRectF(box.topLeft(), natural);
    if (m_scaleMode == ScaleMode::Stretch)
        return box;
    // For a 400 by 300 picture in a 100 by 100 box, Letterbox gives 100 by 75, starting 12.5 below
    // the top. Zoom gives about 133 by 100, starting about 16.7 left of the box, which draw clips.
    const QSizeF fitted = natural.scaled(
        box.size(), m_scaleMode == ScaleMode::Letterbox ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QRectF(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
                  fitted.height());
}

void OvBitmapImage::draw(QPainter &painter, const QRectF &box) const
{
    if (!hasPicture() || box.isEmpty())
        return;
    const QRectF target = pictureRect(box);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The target in device pixels: 100 by 75 at a ratio of 2 needs 200 by 150.
    const QSize pixels = (target.size() * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const QSize stored = m_image.isNull() ? m_picture.size() : m_image.size();
    // Both sides must grow for this path; a picture stretched in one direction only is scaled and
    // cached below.
    if (pixels.width() > stored.width() && pixels.height() > stored.height()) {
        // Enlarged (the home screen's pictures), it is filtered as it is drawn: a copy kept at
        // the larger size would hold more memory than the picture itself, and when enlarging,
        // a smoothly scaled copy looks no better than the painter's filter.
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_image.isNull())
            painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
        else
            painter.drawImage(target, m_image);
        painter.restore();
        return;
    }
    // Otherwise the picture is scaled once per size and kept in the pixmap cache, so that a row
    // drawn again, or shown again after scrolling, costs one blit.
    const qint64 key = m_image.isNull() ? m_picture.cacheKey() : m_image.cacheKey();
    const QString cacheKey = QStringLiteral("ovbmp:%1:%2x%3").arg(key).arg(pixels.width()).arg(pixels.height());
    QPixmap scaled;
    if (!QPixmapCache::find(cacheKey, &scaled)) {
        if (!m_image.isNull())
            scaled = QPixmap::fromImage(m_image.size() == pixels
                                            ? m_image
                                            : m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        else
            scaled = m_picture.size() == pixels
                         ? m_picture
                         : m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Marks the copy as high density, so that 200 by 150 pixels cover 100 by 75 units when
        // drawn.
        scaled.setDevicePixelRatio(ratio);
        QPixmapCache::insert(cacheKey, scaled);
    }
    if (box.contains(target)) {
        painter.drawPixmap(target.topLeft(), scaled);
        return;
    }
    // Only a picture that reaches beyond the box needs the clip. Intersecting keeps the caller's
    // own clip in force, and restore brings it back.
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawPixmap(target.topLeft(), scaled);
    painter.restore();
}
