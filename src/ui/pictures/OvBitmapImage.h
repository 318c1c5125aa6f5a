#pragma once

#include "services/IContentLoader.h"
#include "ui/pictures/OvImageSource.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QSize>

#include <memory>

class ImageLoadHandle;
class QPainter;

// A bitmap that draws into the surface of the control that holds it (a renderer's icon, an
// image control's picture): it shows a picture at hand at once and hands every external
// source to its content loader, by default the application's content cache.
//
// Only the load of the current source can reach the bitmap: a new source lets go of the
// previous load at once, so a load that ends late completes into the content cache only, or,
// when the bitmap gives up the loads it lets go of, stops unless another display holds it.
// A failed load keeps what was shown before it (a placeholder) or, when nothing was, shows
// the failure picture, so a failure never looks like an empty success.
class OvBitmapImage : public QObject
{
    Q_OBJECT

public:
    enum class Status { Empty, Loading, Ready, Failed };
    // How the picture fills the box: stretched to it, fitted inside it keeping its shape,
    // or covering it keeping its shape (the overflow is cut off).
    enum class ScaleMode { Stretch, Letterbox, Zoom };
    // Scale: by the scale mode; Clip: at its natural size from the box's top-left corner.
    enum class FillMode { Scale, Clip };

    explicit OvBitmapImage(QObject *parent = nullptr);
    ~OvBitmapImage() override;

    const OvImageSource &source() const { return m_source; }
    // An equal source changes nothing.
    void setSource(const OvImageSource &source);

    // Null: the application's content cache.
    IContentLoader *contentLoader() const;
    void setContentLoader(IContentLoader *loader) { m_loader = loader; }
    // True: a new external source clears the picture at once; false: what is shown stays
    // until the new picture has arrived.
    bool clearOnLoad() const { return m_clearOnLoad; }
    void setClearOnLoad(bool clear) { m_clearOnLoad = clear; }
    // True: a load let go of (a new source, or the bitmap's end) is given up, so that a
    // display that moves through many pictures keeps only the one it shows loading. False
    // (the default): it goes on into the content cache.
    bool givesUpReplacedLoads() const { return m_givesUpReplacedLoads; }
    void setGivesUpReplacedLoads(bool giveUp) { m_givesUpReplacedLoads = giveUp; }
    ScaleMode scaleMode() const { return m_scaleMode; }
    void setScaleMode(ScaleMode mode);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    void setFailurePicture(const QPixmap &picture) { m_failurePicture = picture; }
    // The largest size, in pixels, that external pictures are decoded at (keeping their
    // shape); empty: their natural size. Taken by the next load.
    QSize decodeSize() const { return m_decodeSize; }
    void setDecodeSize(const QSize &size) { m_decodeSize = size; }

    Status status() const { return m_status; }
    // Of the load under way: the bytes in so far and the announced length (-1: none known);
    // 0 and -1 while nothing loads.
    qint64 bytesLoaded() const;
    qint64 bytesTotal() const;
    bool hasPicture() const { return !m_picture.isNull() || !m_image.isNull(); }
    // The size of the picture shown, in device-independent pixels; empty when none.
    QSize naturalSize() const;
    // What is drawn now: a loaded picture or one at hand (null when nothing is shown).
    QImage shownImage() const;

    // Draws the shown picture into the box by the fill and scale modes.
    void draw(QPainter &painter, const QRectF &box) const;
    // Where the picture lands for a box (before clipping to it).
    QRectF pictureRect(const QRectF &box) const;

Q_SIGNALS:
    // The drawing changed.
    void changed();
    void statusChanged();
    // More of the picture under way has arrived (see bytesLoaded).
    void progress();
    // An external picture has arrived (its natural size is known), or a picture at hand is set.
    void ready();

private:
    // The connections to the handle of the load under way.
    void dropLoadConnections();
    void release();
    void startLoad();
    void takeContent();
    void onFailed();
    void onInvalidated(const std::shared_ptr<ImageLoadHandle> &handle);
    void setStatus(Status status);
    void setShown(const QPixmap &picture, const QImage &image);

    OvImageSource m_source;
    QPointer<IContentLoader> m_loader;
    std::shared_ptr<ImageLoadHandle> m_handle;
    QPointer<IContentLoader> m_handleLoader; // where m_handle came from
    QMetaObject::Connection m_completed;
    QMetaObject::Connection m_failed;
    QMetaObject::Connection m_invalidated;
    QMetaObject::Connection m_progress;
    QPixmap m_picture;
    QImage m_image;
    QPixmap m_failurePicture;
    Status m_status = Status::Empty;
    ScaleMode m_scaleMode = ScaleMode::Stretch;
    FillMode m_fillMode = FillMode::Scale;
    QSize m_decodeSize;
    bool m_clearOnLoad = true;
    bool m_givesUpReplacedLoads = false;
};
