#pragma once

#include <QPixmap>
#include <QWidget>

// A card that turns about its vertical axis in perspective: the snapshot of what was shown
// on its front, of what comes next on its back. An angle of 0 shows the front flat, +-90
// the edge, +-180 the back flat; each face fades as it turns away. It lies over the content
// it stands for while a turn runs, and draws the content's background around the card.
class TurnSnapshot : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal angle READ angle WRITE setAngle)

public:
    explicit TurnSnapshot(QWidget *parent = nullptr);

    void setFaces(const QPixmap &front, const QPixmap &back);
    // Drops both snapshots.
    void clear();

    qreal angle() const { return m_angle; }
    void setAngle(qreal degrees);
    // The face in view at the current angle, and its opacity.
    bool showsBack() const;
    qreal faceOpacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_front;
    QPixmap m_back;
    qreal m_angle = 0;
};
