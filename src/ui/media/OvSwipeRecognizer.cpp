/*
 * Watches a widget's presses and releases through an event filter and reports each completed pair
 * as a swipe or a tap. begin notes where a press started and which kind of input made it; end
 * accepts a release only from that same kind, then lets swipeOffsets decide.
 */
#include "ui/media/OvSwipeRecognizer.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWidget>

#include <cstdlib>

OvSwipeRecognizer::OvSwipeRecognizer(QWidget *target) : QObject(target), m_target(target)
{
    if (!target)
        return;
    // Without this attribute Qt sends the widget no touch events.
    target->setAttribute(Qt::WA_AcceptTouchEvents);
    target->installEventFilter(this);
}

OvSwipeRecognizer::~OvSwipeRecognizer()
{
    if (m_target)
        m_target->removeEventFilter(this);
}

void OvSwipeRecognizer::setMinimumDistance(int pixels)
{
    // At least 1, so a press that does not move at all stays a tap.
    m_minimumDistance = qMax(1, pixels);
}

QPoint OvSwipeRecognizer::swipeOffsets(const QPoint &from, const QPoint &to, int minimumDistance)
{
    const QPoint travel = to - from;
    const int dx = std::abs(travel.x());
    const int dy = std::abs(travel.y());
    if (qMax(dx, dy) < minimumDistance)
        return {};
    // The longer axis wins and a tie counts as horizontal: from (10, 10) to (70, 30) travels 60 by
    // 20 and gives (1, 0), while 60 by 60 also gives a horizontal swipe.
    if (dx >= dy)
        return {travel.x() < 0 ? -1 : 1, 0};
    return {0, travel.y() < 0 ? -1 : 1};
}

void OvSwipeRecognizer::begin(Source source, const QPoint &position)
{
    m_source = source;
    m_start = position;
}

void OvSwipeRecognizer::end(Source source, const QPoint &position)
{
    // Drops a release with no press before it, or one whose press was replaced by the other kind
    // of input.
    if (m_source != source)
        return;
    // Reset before the signals, so a listener finds the recognizer ready for the next press.
    m_source = Source::None;
    const QPoint offsets = swipeOffsets(m_start, position, m_minimumDistance);
    if (offsets.isNull())
        Q_EMIT tapped(position);
    else
        Q_EMIT swiped(offsets.x(), offsets.y());
}

bool OvSwipeRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Touches are taken as touches; the mouse events made from them would count twice.
        const bool fromTouch =
            mouse->source() != Qt::MouseEventNotSynthesized
            || (mouse->pointingDevice() && mouse->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen);
        if (mouse->button() != Qt::LeftButton || fromTouch)
            break;
        if (event->type() == QEvent::MouseButtonPress)
            begin(Source::Mouse, mouse->position().toPoint());
        else
            end(Source::Mouse, mouse->position().toPoint());
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            break;
        // Only the first touch point counts; further fingers do not change the result.
        const QPoint position = touch->points().first().position().toPoint();
        if (event->type() == QEvent::TouchBegin)
            begin(Source::Touch, position);
        else if (event->type() == QEvent::TouchEnd)
            end(Source::Touch, position);
        // Accepted, so that the rest of the touch sequence comes here too.
        event->accept();
        // Unlike the mouse events, handled touches stop here and do not reach the widget's own
        // handlers.
        return true;
    }
    case QEvent::TouchCancel:
        // A cancelled touch ends as neither tap nor swipe; a mouse press under way is kept.
        if (m_source == Source::Touch)
            m_source = Source::None;
        return true;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
