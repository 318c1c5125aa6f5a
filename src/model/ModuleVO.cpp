/*
 * Looks up a client module's label and description by key on each call, so they follow the product
 * name the server configuration holds at that moment, and reports a change of the loaded flag to
 * observers.
 */
#include "model/ModuleVO.h"

#include "common/Constants.h"
#include "model/ModelContext.h"
#include "model/ServerConfigVO.h"
#include "platform/ResourceManager.h"

namespace {
QString productName()
{
    // Without a server configuration the parameter is the empty text, so label() and description()
    // can still be asked for.
    const auto config = ModelContext::serverConfig();
    return config ? config->productName() : QString();
}
} // namespace

ModuleVO::ModuleVO(QString uri, QString url, bool isDefault, bool isPublic, QString labelKey,
                   QString descriptionKey, QString state, QString standaloneURL)
    : m_uri(std::move(uri)), m_url(std::move(url)), m_isDefault(isDefault), m_isPublic(isPublic),
      m_labelKey(std::move(labelKey)), m_descriptionKey(std::move(descriptionKey)), m_state(std::move(state)),
      m_standaloneURL(std::move(standaloneURL))
{
}

void ModuleVO::setLoaded(bool value)
{
    if (m_loaded == value)
        return;
    m_loaded = value;
    // The early return leaves only a real change, so the old value is exactly !value.
    notifyPropertyChange(u"loaded", !value, value);
}

QString ModuleVO::label() const
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, m_labelKey, {productName()});
}

QString ModuleVO::description() const
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, m_descriptionKey, {productName()});
}
