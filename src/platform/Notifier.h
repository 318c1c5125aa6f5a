#pragma once

#include <QString>
#include <QVariant>

class Facade;

// Base of everything that talks on the bus: it knows the key of its facade.
class Notifier
{
public:
    virtual ~Notifier() = default;

    // Binds this object to the facade of that key; the facade calls it on registration.
    void initializeNotifier(const QString &key) { m_multitonKey = key; }
    const QString &multitonKey() const { return m_multitonKey; }

    void sendNotification(const QString &name, const QVariant &body = {}, const QString &type = {}) const;

protected:
    // The facade of this object's key. Only valid once the object is bound to one.
    Facade *facade() const;

private:
    QString m_multitonKey;
};
