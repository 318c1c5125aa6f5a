#pragma once

#include <QColor>
#include <QLineF>
#include <QObject>

class QPainter;
class QVariantAnimation;

// One stroke of the busy indicator's ring, drawn at its own opacity.
class Tick : public QObject
{
    Q_OBJECT

public:
    static constexpr double DIMMED = 0.1;

    Tick(QPointF from, QPointF to, int thickness, QColor color, QObject *parent = nullptr);

    // Lights the stroke and lets it fade back to DIMMED over the duration.
    void fade(double milliseconds);
    bool isFading() const;
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    QLineF line() const { return m_line; }
    int thickness() const { return m_thickness; }
    QColor color() const { return m_color; }

    void paint(QPainter &painter) const;

Q_SIGNALS:
    void changed();

private:
    QLineF m_line;
    int m_thickness;
    QColor m_color;
    double m_opacity = 1.0;
    QVariantAnimation *m_fade = nullptr; // a child, made at the first fade
};
