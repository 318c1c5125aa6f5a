/*
 * Paints each picture on a new transparent square pixmap and returns it by value; nothing is
 * cached, so a caller that needs one often should keep it. The play, pause and attention shapes
 * are laid out as fractions of the size, while the thumb is inset by whole pixels.
 */
#include "ui/skins/SkinPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QPixmap canvas(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are undefined, so without this fill the area round a shape could show
    // garbage.
    pixmap.fill(Qt::transparent);
    return pixmap;
}
} // namespace

QPixmap SkinPictures::sliderThumb(int size, const QColor &fill)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The free pixel on each side leaves room for the shadow, drawn 1 lower: at size 16 the disc
    // spans 1 to 15 and the shadow 2 to 16 downwards.
    const QRectF disc(1, 1, size - 2, size - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(disc.translated(0, 1));
    p.setBrush(fill);
    // The rim grows with the size but never falls below 1 pixel: 2 at size 28, 1 at size 14 and
    // under.
    p.setPen(QPen(QColor(0x8A9AAB), qMax(1.0, size / 14.0)));
    p.drawEllipse(disc.adjusted(1, 1, -1, -1));
    return pixmap;
}

QPixmap SkinPictures::play(int size, const QColor &colour)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(size * 0.28, size * 0.18);
    triangle.lineTo(size * 0.82, size * 0.5);
    triangle.lineTo(size * 0.28, size * 0.82);
    triangle.closeSubpath();
    p.fillPath(triangle, colour);
    return pixmap;
}

QPixmap SkinPictures::pause(int size, const QColor &colour)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The bars mirror each other about the middle: at size 50 they span 12 to 21 and 29 to 38.
    p.drawRoundedRect(QRectF(size * 0.24, size * 0.18, size * 0.18, size * 0.64), 2, 2);
    p.drawRoundedRect(QRectF(size * 0.58, size * 0.18, size * 0.18, size * 0.64), 2, 2);
    return pixmap;
}

QPixmap SkinPictures::attention(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(size * 0.5, size * 0.06);
    triangle.lineTo(size * 0.96, size * 0.9);
    triangle.lineTo(size * 0.04, size * 0.9);
    triangle.closeSubpath();
    p.fillPath(triangle, QColor(0xF2B632));
    p.setPen(QPen(QColor(0x8A5A00), qMax(1.0, size / 24.0)));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A2A00));
    p.drawRoundedRect(QRectF(size * 0.455, size * 0.3, size * 0.09, size * 0.36), 2, 2);
    p.drawEllipse(QPointF(size * 0.5, size * 0.76), size * 0.055, size * 0.055);
    return pixmap;
}
