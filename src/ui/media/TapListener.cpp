#include "ui/media/TapListener.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>

TapListener::TapListener(QWidget *target, Scope scope, std::function<void()> onTap)
    : QObject(target), m_target(target), m_onTap(std::move(onTap)), m_scope(scope)
{
    watch(target);
}

void TapListener::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    if (m_scope == Scope::Subtree) {
        for (QObject *child : object->children())
            watch(child);
    }
}

bool TapListener::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scope == Scope::Subtree && event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent *>(event)->child());
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (m_scope == Scope::Subtree) {
        // A widget taken out of the subtree keeps the filter but is no part of it any more.
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget != m_target && !m_target->isAncestorOf(widget))
            return false;
        // A release handed on to the parents arrives once per widget: one tap.
        if (m_lastTimestamp == mouse->timestamp())
            return false;
        m_lastTimestamp = mouse->timestamp();
    }
    m_onTap();
    return false;
}
