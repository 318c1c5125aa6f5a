/*
 * Turns mouse positions into slider values and leaves the drawing to the skin. A left press puts
 * the slider down, moves shift its position, and the release turns that position into the value
 * and emits valueCommitted. Resizes and slider changes make the skin place its parts again.
 */
#include "ui/media/OvMP3PositionControl.h"

#include "ui/media/OvHSliderSkin.h"
#include "ui/skins/OvSliderThumbSkin.h"

#include <QMouseEvent>

#include <cmath>

OvMP3PositionControl::OvMP3PositionControl(QWidget *parent) : QAbstractSlider(parent)
{
    setObjectName(QStringLiteral("positionSlider"));
    setOrientation(Qt::Horizontal);
    // The value changes when the user lets go; dragging moves only the thumb.
    setTracking(false);
    m_skin = new OvHSliderSkin(this);
    m_skin->layoutParts();
}

OvMP3PositionControl::~OvMP3PositionControl() = default;

void OvMP3PositionControl::setMediaPlayer(std::shared_ptr<IMediaPlayer> player)
{
    if (m_mediaPlayer == player)
        return;
    m_mediaPlayer = std::move(player);
    // Sent after the member is set, since the skin reads mediaPlayer() back in its slot.
    Q_EMIT mediaPlayerChanged();
}

int OvMP3PositionControl::valueAt(int x) const
{
    // Puts the thumb's centre under the pointer. With a width of 240, a thumb of 40 and a range of
    // 0 to 100, x = 70 gives (70 - 20) / 200 = 0.25, so 25.
    const int thumb = m_skin->thumb()->width();
    // At least 1, or a slider no wider than its thumb would divide by zero.
    const int span = qMax(1, width() - thumb);
    const double ratio = qBound(0.0, double(x - thumb / 2) / span, 1.0);
    return minimum() + int(std::lround(ratio * (maximum() - minimum())));
}

QSize OvMP3PositionControl::sizeHint() const
{
    return m_skin->sizeHint();
}

QSize OvMP3PositionControl::minimumSizeHint() const
{
    return m_skin->minimumSizeHint();
}

void OvMP3PositionControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || maximum() <= minimum()) {
        event->ignore();
        return;
    }
    // Down comes first: sliderMoved, which the skin follows, is sent only while the slider is
    // down.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().toPoint().x()));
    event->accept();
}

void OvMP3PositionControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(valueAt(event->position().toPoint().x()));
    event->accept();
}

void OvMP3PositionControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isSliderDown() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setSliderPosition(valueAt(event->position().toPoint().x()));
    // With tracking off, this step takes the position over into the value, so it must come before
    // value() is read.
    setSliderDown(false);
    event->accept();
    Q_EMIT valueCommitted(value());
}

void OvMP3PositionControl::resizeEvent(QResizeEvent *event)
{
    QAbstractSlider::resizeEvent(event);
    m_skin->layoutParts();
}

void OvMP3PositionControl::sliderChange(SliderChange change)
{
    QAbstractSlider::sliderChange(change);
    // Value and range changes arrive here; a drag reaches the skin through sliderMoved instead.
    if (m_skin)
        m_skin->layoutParts();
}
