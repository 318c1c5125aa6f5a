#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

class Facade;
class ServiceVO;

// A plug-in of a device service, created by its ServiceVO from the class named in the
// service's pluginClassName. This client ships no plug-in.
class IServicePlugin
{
public:
    virtual ~IServicePlugin() = default;

    virtual void init(Facade *facade, ServiceVO *service) = 0;
    virtual QString getPluginName() const = 0;
    virtual void startup() = 0;
    virtual QVariant createUI(std::int32_t kind) = 0;
    virtual QVariantList getMenuItems(std::int32_t kind, const QVariantList &items) = 0;
    virtual void shutdown() = 0;
};
