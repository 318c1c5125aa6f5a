#pragma once

#include <QString>
#include <QVariantList>

class Facade;
class QObject;
class ServiceVO;

// A plug-in of a service listed in the client configuration.
class IServicePlugin
{
public:
    virtual ~IServicePlugin() = default;
    virtual void init(Facade *facade, ServiceVO *owner) = 0;
    virtual QString getPluginName() const = 0;
    virtual void startup() = 0;
    virtual QObject *createUI(qint32 kind) = 0;
    virtual QVariantList getMenuItems(qint32 kind, const QVariantList &items) = 0;
    virtual void shutdown() = 0;
};
