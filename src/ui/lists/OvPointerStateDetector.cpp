/*
 * Turns the target's enter, leave, press, release and hide events into three states and calls the
 * report only when the state changes. The filter returns false throughout, so the target still
 * gets the events.
 */
#include "ui/lists/OvPointerStateDetector.h"

#include <QMouseEvent>
#include <QWidget>

OvPointerStateDetector::OvPointerStateDetector(QWidget *target, Report report)
    : QObject(target), m_target(target), m_report(std::move(report))
{
    target->installEventFilter(this);
}

void OvPointerStateDetector::set(State state)
{
    if (m_state == state)
        return;
    // Stored before the call, so that a report reading state() sees the new one.
    m_state = state;
    m_report(state);
}

bool OvPointerStateDetector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        if (m_state == State::Away)
            set(State::Over);
        break;
    case QEvent::Leave:
        // Leaving during a press keeps Pressed; the release then decides.
        if (m_state == State::Over)
            set(State::Away);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            set(State::Pressed);
        break;
    case QEvent::MouseButtonRelease:
        // The pressed widget gets the release even outside its bounds, so the position decides.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            set(m_target->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()) ? State::Over
                                                                                                   : State::Away);
        break;
    case QEvent::Hide: set(State::Away); break;
    default: break;
    }
    return false;
}
