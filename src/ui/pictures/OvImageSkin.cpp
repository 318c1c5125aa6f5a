/*
 * Paints the host's picture in layers and keeps a progress indicator as a child widget only while
 * a picture is awaited. The host drives it through setCurrentState, which creates or deletes the
 * indicator and asks for a repaint. Colours and the bitmap are read from the host at paint time,
 * so no copy of them can go stale.
 */
#include "ui/pictures/OvImageSkin.h"

#include "ui/pictures/OvImage.h"
#include "ui/pictures/OvImageLoadingSkin.h"
#include "ui/pictures/OvRange.h"
#include "ui/skins/OvPictures.h"

#include <QPainter>

OvImageSkin::OvImageSkin(OvImage *host) : QWidget(host), m_host(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(host->imageDisplay(), &OvBitmapImage::changed, this, qOverload<>(&QWidget::update));
    connect(host, &OvImage::assetChanged, this, [this] {
        // Without an indicator nothing is lost: updateIndicator reads the host's asset when it
        // makes the next one.
        if (m_progressIndicator)
            m_progressIndicator->setAsset(m_host->asset());
    });
}

OvImageSkin::~OvImageSkin() = default;

void OvImageSkin::setCurrentState(const QString &state)
{
    if (m_state == state)
        return;
    m_state = state;
    // The virtual hooks are reached from here, not from the constructor, so a derived skin's
    // overrides take effect.
    updateIndicator();
    update();
}

void OvImageSkin::updateIndicator()
{
    const bool awaited = m_state == QLatin1String("uninitialized") || m_state == QLatin1String("loading");
    if (!awaited) {
        delete m_progressIndicator;
        return;
    }
    // Going from "uninitialized" to "loading" keeps the same indicator, and with it a running
    // animation.
    if (m_progressIndicator)
        return;
    m_progressIndicator = new OvRange(this);
    m_progressIndicator->setAsset(m_host->asset());
    // The skin must be set before the geometry, since indicatorGeometry asks the indicator for
    // size hints that come from its skin.
    m_progressIndicator->setSkin(createIndicatorSkin(m_progressIndicator));
    m_progressIndicator->setGeometry(indicatorGeometry());
    m_progressIndicator->show();
}

QWidget *OvImageSkin::createIndicatorSkin(OvRange *indicator)
{
    return new OvImageLoadingSkin(indicator);
}

QRect OvImageSkin::indicatorGeometry() const
{
    // The loading icon stands in for the picture: it takes the whole box, never less than
    // the indicator's minimum.
    const QSize least = m_progressIndicator ? m_progressIndicator->minimumSizeHint() : QSize();
    // A 20x20 skin with a 36x9 minimum gives a 36x20 box at x = -8, its sides clipped by the skin.
    const QSize box = size().expandedTo(least);
    return QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box);
}

bool OvImageSkin::backgroundVisible() const
{
    return m_host->colorStyle(QStringLiteral("backgroundColor")).has_value();
}

double OvImageSkin::skinAlpha() const
{
    return m_state == QLatin1String("disabled") ? 0.5 : 1.0;
}

void OvImageSkin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_progressIndicator)
        m_progressIndicator->setGeometry(indicatorGeometry());
}

void OvImageSkin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(skinAlpha());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto color = m_host->colorStyle(QStringLiteral("backgroundColor"))) {
        QColor fill = *color;
        // This replaces the colour's own alpha, and the painter's opacity multiplies it: a
        // backgroundAlpha of 0.5 on a disabled image shows at 0.25.
        fill.setAlphaF(float(qBound(0.0, m_host->numberStyle(QStringLiteral("backgroundAlpha"), 1.0), 1.0)));
        painter.fillRect(rect(), fill);
    }
    m_host->imageDisplay()->draw(painter, rect());
    if (brokenImageVisible()) {
        // The side is the shorter edge, from 1 to 64: a 200x40 skin gives 40, and an empty one
        // still asks for a valid size.
        const int side = qMax(1, qMin(64, qMin(width(), height())));
        const QPixmap broken = OvPictures::brokenImage(QSize(side, side));
        painter.drawPixmap(QPoint((width() - side) / 2, (height() - side) / 2), broken);
    }
}
