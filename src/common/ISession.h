#pragma once

#include <QString>
#include <QVariant>

// A store of named values for the running session.
class ISession
{
public:
    virtual ~ISession() = default;
    virtual void setVariable(const QString &name, const QVariant &value) = 0;
    // An invalid QVariant when nothing is stored under the name.
    virtual QVariant getVariable(const QString &name) const = 0;
    virtual void removeVariable(const QString &name) = 0;
};
