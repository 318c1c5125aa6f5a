/*
 * Unpacks the configuration element once, at construction, into a module list, a service hash with
 * a matching ordered list, and a set of feature ids. The plain settings stay in the element's
 * attributes and are read from there on each call. Changing a collection later does not touch the
 * element.
 */
#include "model/ClientConfigVO.h"

#include "model/FeatureVO.h"
#include "model/FieldRules.h"
#include "model/ToolBoxBuilders.h"

ClientConfigVO::ClientConfigVO(XmlElement::Ptr element) : RemoteVOBase(std::move(element))
{
    // Without an element the collections stay empty, so lookups find nothing.
    if (!m_objDef)
        return;
    for (const XmlElement::Ptr &modules : m_objDef->childrenNamed(u"modules"))
        m_modules += ToolBox::buildModules(modules->childrenNamed(u"module"));
    for (const XmlElement::Ptr &services : m_objDef->childrenNamed(u"services")) {
        for (const XmlElement::Ptr &s : services->childrenNamed(u"service")) {
            // Both containers share this object; a repeated name replaces the hash entry but
            // leaves two entries in the ordered list.
            auto service = std::make_shared<ServiceVO>(s);
            m_services.insert(service->name(), service);
            m_servicesOrdered.append(service);
        }
    }
    for (const XmlElement::Ptr &features : m_objDef->childrenNamed(u"features")) {
        for (const XmlElement::Ptr &f : features->childrenNamed(u"feature"))
            m_features.insert(FeatureVO(f).id());
    }
}

std::int32_t ClientConfigVO::pollingInterval() const
{
    // An absent attribute reads as 0, not as the -1 that means no timer.
    return FieldRules::int32(getAttribute(u"pollingInterval"));
}

void ClientConfigVO::setPollingInterval(std::int32_t v)
{
    setAttribute(u"pollingInterval", FieldRules::intText(v));
}

void ClientConfigVO::setModules(const ModuleList &modules)
{
    setBindable(m_modules, modules, u"modules");
}

std::shared_ptr<ModuleVO> ClientConfigVO::getModule(const QString &uri) const
{
    for (const auto &m : m_modules) {
        if (m && m->uri() == uri)
            return m;
    }
    return nullptr;
}

void ClientConfigVO::updateVO(const ClientConfigVO &other)
{
    // Only the modules go through a setter that notifies; services and features are replaced
    // silently.
    setModules(other.m_modules);
    m_services = other.m_services;
    m_servicesOrdered = other.m_servicesOrdered;
    m_features = other.m_features;
}
