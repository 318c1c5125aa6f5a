/*
 * Keeps a line and its opacity; a fade animates the opacity and changed() tells the owner to
 * redraw.
 */
#include "ui/skins/Tick.h"

#include <QPainter>
#include <QPen>
#include <QVariantAnimation>

Tick::Tick(QPointF from, QPointF to, int thickness, QColor color, QObject *parent)
    : QObject(parent), m_line(from, to), m_thickness(thickness), m_color(color)
{
}

void Tick::fade(double milliseconds)
{
    // One animation for the stroke's life: a running ring creates nothing at its steps.
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        m_fade->setStartValue(1.0);
        m_fade->setEndValue(DIMMED);
        connect(m_fade, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &v) { setOpacity(v.toDouble()); });
    }
    // start() does nothing on a running animation, so a stroke lit again in mid-fade must be
    // stopped first to begin from full.
    m_fade->stop();
    // Fractions are cut off and negative durations become 0.
    m_fade->setDuration(qMax(0, int(milliseconds)));
    setOpacity(1.0);
    m_fade->start();
}

bool Tick::isFading() const
{
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void Tick::setOpacity(double opacity)
{
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    Q_EMIT changed();
}

void Tick::paint(QPainter &painter) const
{
    QPen pen(m_color, m_thickness, Qt::SolidLine, Qt::RoundCap);
    // Replaces the painter's opacity and leaves it so; each stroke sets its own before drawing.
    painter.setOpacity(m_opacity);
    painter.setPen(pen);
    painter.drawLine(m_line);
}
