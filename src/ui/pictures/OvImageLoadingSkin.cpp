/*
 * Draws a loading icon chosen by the range's asset, scaled to fit and centred. The icon is looked
 * up anew for each paint and size hint, so a repaint is enough when the asset changes.
 */
#include "ui/pictures/OvImageLoadingSkin.h"

#include "ui/pictures/AssetIconFactory.h"
#include "ui/pictures/OvRange.h"

#include <QPainter>

OvImageLoadingSkin::OvImageLoadingSkin(OvRange *host) : QWidget(host), m_host(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(host, &OvRange::assetChanged, this, qOverload<>(&QWidget::update));
}

QPixmap OvImageLoadingSkin::picture() const
{
    return AssetIconFactory::getLoadingAssetIconSource(m_host->asset().get());
}

QSize OvImageLoadingSkin::sizeHint() const
{
    const QPixmap icon = picture();
    // Without an icon the invalid QSize() is (-1, -1), which expandedTo raises to the 36x9
    // minimum.
    const QSize natural = icon.isNull() ? QSize() : icon.deviceIndependentSize().toSize();
    return natural.expandedTo(minimumSizeHint());
}

QSize OvImageLoadingSkin::minimumSizeHint() const
{
    return QSize(MIN_WIDTH, MIN_HEIGHT);
}

void OvImageLoadingSkin::paintEvent(QPaintEvent *)
{
    const QPixmap icon = picture();
    if (icon.isNull())
        return;
    // A 64x64 icon in a 100x50 widget becomes 50x50, drawn at x = 25, y = 0.
    const QSizeF fitted = icon.deviceIndependentSize().scaled(size(), Qt::KeepAspectRatio);
    const QRectF box((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(box, icon, icon.rect());
}
