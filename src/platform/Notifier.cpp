/*
 * Forwards notifications to the facade, looked up by key at each call; when none is found, the
 * message is dropped with a warning.
 */
#include "platform/Notifier.h"

#include "platform/Facade.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifier, "platform.Notifier", QtCriticalMsg)

Facade *Notifier::facade() const
{
    return Facade::existingInstance(m_multitonKey);
}

void Notifier::sendNotification(const QString &name, const QVariant &body, const QString &type) const
{
    if (Facade *f = facade()) {
        f->sendNotification(name, body, type);
        return;
    }
    qCWarning(lcNotifier) << "notification" << name << "sent before the sender was bound to a facade";
}
