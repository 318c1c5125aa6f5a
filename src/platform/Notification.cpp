/*
 * Moves the three by-value arguments into the members, sparing a second copy.
 */
#include "platform/Notification.h"

Notification::Notification(QString name, QVariant body, QString type)
    : m_name(std::move(name)), m_body(std::move(body)), m_type(std::move(type))
{
}
