/*
 * Draws a round-capped line whose opacity a timed animation lowers from 1.0 to DIMMED, with
 * changed() telling the owner when to repaint.
 */
#include "ui/Tick.h"

#include <QPainter>
#include <QPen>
#include <QVariantAnimation>

Tick::Tick(QPointF from, QPointF to, int thickness, QColor color, QObject *parent)
    : QObject(parent), m_line(from, to), m_thickness(thickness), m_color(color)
{
}

void Tick::fade(double milliseconds)
{
    if (m_fade)
        m_fade->stop();
    auto *animation = new QVariantAnimation(this);
    // The cast drops fractions and qMax() lifts negatives: 250.9 becomes 250 and -5 becomes 0, as
    // Qt rejects negative durations.
    animation->setDuration(qMax(0, int(milliseconds)));
    animation->setStartValue(1.0);
    animation->setEndValue(DIMMED);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setOpacity(v.toDouble()); });
    m_fade = animation;
    setOpacity(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool Tick::isFading() const
{
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void Tick::setOpacity(double opacity)
{
    // An opacity that is practically the same emits nothing, which spares a repaint.
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    Q_EMIT changed();
}

void Tick::paint(QPainter &painter) const
{
    QPen pen(m_color, m_thickness, Qt::SolidLine, Qt::RoundCap);
    painter.setOpacity(m_opacity);
    painter.setPen(pen);
    painter.drawLine(m_line);
}
