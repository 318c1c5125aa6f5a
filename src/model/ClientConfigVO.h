#pragma once

#include "model/ModuleVO.h"
#include "model/RemoteVOBase.h"
#include "model/ServiceVO.h"

#include <QHash>
#include <QList>
#include <QSet>

using ServiceMap = QHash<QString, std::shared_ptr<ServiceVO>>;
using ServiceList = QList<std::shared_ptr<ServiceVO>>;

// The client configuration fetched after sign-in: modules, services, features and a few
// client settings.
class ClientConfigVO : public RemoteVOBase
{
public:
    explicit ClientConfigVO(XmlElement::Ptr element);

    QString version() const { return getAttribute(u"version"); }
    void setVersion(const QString &v) { setTextField(u"version", u"version", v); }
    // -1 means no polling timer; otherwise the polling delay in milliseconds.
    std::int32_t pollingInterval() const;
    void setPollingInterval(std::int32_t v);
    QString windowsMediaPlayerDownloadURL() const { return getAttribute(u"windowsMediaPlayerDownloadURL"); }
    void setWindowsMediaPlayerDownloadURL(const QString &v) { setAttribute(u"windowsMediaPlayerDownloadURL", v); }
    QString quicktimeMediaPlayerDownloadURL() const { return getAttribute(u"quicktimeMediaPlayerDownloadURL"); }
    void setQuicktimeMediaPlayerDownloadURL(const QString &v) { setAttribute(u"quicktimeMediaPlayerDownloadURL", v); }
    QString localeRootPath() const { return getAttribute(u"localeRootPath"); }
    void setLocaleRootPath(const QString &v) { setAttribute(u"localeRootPath", v); }
    QString audioRecommendationsProvider() const { return getAttribute(u"AudioRecommendationsProvider"); }

    ModuleList modules() const { return m_modules; }
    void setModules(const ModuleList &modules);
    // By name; of two services with one name the later holds the key.
    ServiceMap services() const { return m_services; }
    void setServices(const ServiceMap &services) { m_services = services; }
    ServiceList servicesOrdered() const { return m_servicesOrdered; }
    void setServicesOrdered(const ServiceList &services) { m_servicesOrdered = services; }
    QSet<QString> features() const { return m_features; }
    void setFeatures(const QSet<QString> &features) { m_features = features; }

    bool isFeatureSupported(const QString &id) const { return m_features.contains(id); }
    std::shared_ptr<ModuleVO> getModule(const QString &uri) const;
    // Takes over the other record's modules, services and features (the same objects); the
    // attribute fields stay this record's.
    void updateVO(const ClientConfigVO &other);

private:
    ModuleList m_modules;
    ServiceMap m_services;
    ServiceList m_servicesOrdered;
    QSet<QString> m_features;
};

Q_DECLARE_METATYPE(std::shared_ptr<ClientConfigVO>)
