#pragma once

#include "platform/Notifier.h"

#include <QStringList>

class Notification;
class QObject;

// A named receiver of notifications, usually standing for one view component.
class IMediator : public Notifier
{
public:
    virtual QString getMediatorName() const = 0;
    virtual QObject *getViewComponent() const = 0;
    virtual void setViewComponent(QObject *viewComponent) = 0;
    // Read once, when the mediator is registered.
    virtual QStringList listNotificationInterests() const { return {}; }
    virtual void handleNotification(const Notification &notification) {}
    virtual void onRegister() {}
    virtual void onRemove() {}
};
