/*
 * Holds the latest frame and paints it centred on black, announcing each paint that drew one.
 */
#include "ui/media/OvVideoDisplay.h"

#include <QPainter>

OvVideoDisplay::OvVideoDisplay(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OvVideoDisplay::setFrame(const QImage &frame)
{
    m_frame = frame;
    update();
}

QRect OvVideoDisplay::frameRect() const
{
    if (m_frame.isNull() || width() <= 0 || height() <= 0)
        return {};
    // A 1920x1080 frame in a 960x600 widget becomes 960x540 at y 30.
    const QSize scaled = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
}

void OvVideoDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frameRect(), m_frame);
    // Closed before the signal, so listeners run with no painter active.
    painter.end();
    Q_EMIT framePainted();
}
