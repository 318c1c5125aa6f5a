/*
 * Paints one of two pixmaps as a card rotated about its vertical centre line. The setters store
 * their values and schedule a repaint; paintEvent then derives the face, its rotation and its
 * opacity from the angle alone.
 */
#include "viewers/TurnSnapshot.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

TurnSnapshot::TurnSnapshot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("turnSnapshot"));
    setAttribute(Qt::WA_StyledBackground);
    // Taps go to nothing while the content turns.
    setAttribute(Qt::WA_NoMousePropagation);
}

void TurnSnapshot::setFaces(const QPixmap &front, const QPixmap &back)
{
    m_front = front;
    m_back = back;
    update();
}

void TurnSnapshot::clear()
{
    m_front = QPixmap();
    m_back = QPixmap();
    m_angle = 0;
}

void TurnSnapshot::setAngle(qreal degrees)
{
    m_angle = degrees;
    update();
}

bool TurnSnapshot::showsBack() const
{
    // Exactly 90 still counts as the front, but the opacity is practically 0 there, so the switch
    // of faces is not seen.
    return std::abs(m_angle) > 90;
}

qreal TurnSnapshot::faceOpacity() const
{
    return std::abs(std::cos(qDegreesToRadians(m_angle)));
}

void TurnSnapshot::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event); // the styled background
    // At 120 degrees the back is drawn, turned by 120 - 180 = -60, with opacity |cos 120| = 0.5;
    // at -120 it is turned by +60.
    const QPixmap &face = showsBack() ? m_back : m_front;
    if (face.isNull())
        return;
    // The back face is seen from behind: turned on by 180 degrees it reads the right way round.
    const qreal turn = showsBack() ? m_angle - std::copysign(180.0, m_angle) : m_angle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(faceOpacity());
    QTransform perspective;
    perspective.rotate(turn, Qt::YAxis);
    const QPointF centre = QRectF(rect()).center();
    // The leftmost factor applies first: the centre moves to the origin, the card turns, and the
    // centre moves back. Without the shifts it would swing about the widget's left edge.
    painter.setTransform(QTransform::fromTranslate(-centre.x(), -centre.y()) * perspective
                         * QTransform::fromTranslate(centre.x(), centre.y()));
    const QSizeF size = face.deviceIndependentSize();
    painter.drawPixmap(QRectF(QPointF(), size).translated(centre - QRectF(QPointF(), size).center()), face,
                       QRectF(face.rect()));
}
