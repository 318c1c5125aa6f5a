#include "services/ServerConfigProxy.h"

#include "common/Constants.h"
#include "common/IModuleShell.h"
#include "model/ServerConfigVO.h"
#include "remote/Marvoss.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServerConfigProxy, "common.model.ServerConfigProxy", QtCriticalMsg)

namespace {
void reportFatal(const MarvossErrors &errors)
{
    IModuleShell::instance()->reportSystemErrors(errors, true);
}
} // namespace

ServerConfigProxy::ServerConfigProxy() : Proxy(NAME) {}

void ServerConfigProxy::onRegister()
{
    refresh();
}

void ServerConfigProxy::refresh()
{
    const QString uri = IModuleShell::instance()->getInitParameters().value(Marvoss::SERVER_CONFIG_URI).toString();
    qCDebug(lcServerConfigProxy) << "requesting the server configuration";
    const std::weak_ptr<ServerConfigProxy> weak = weak_from_this();
    Marvoss::getInstance()->getServerConfig(
        uri,
        [weak](const std::shared_ptr<ServerConfigVO> &config) {
            if (auto self = weak.lock())
                self->onServerConfig(config);
        },
        [weak](const MarvossErrors &errors) {
            if (weak.lock())
                reportFatal(errors);
        });
}

void ServerConfigProxy::onServerConfig(const std::shared_ptr<ServerConfigVO> &config)
{
    if (!config)
        return;
    // A later answer updates the record that holders already have.
    if (!m_serverConfig)
        m_serverConfig = config;
    else if (m_serverConfig != config)
        m_serverConfig->updateVO(*config);
    sendNotification(Constants::SERVER_CONFIG_PROXY_INITIALIZED, QVariant::fromValue(m_serverConfig));
}

void ServerConfigProxy::loadPreferences(PreferencesCallback callback)
{
    m_callback = std::move(callback);
    const std::weak_ptr<ServerConfigProxy> weak = weak_from_this();
    Marvoss::getInstance()->getServerPreferences(
        [weak](const PreferenceList &preferences) {
            if (auto self = weak.lock())
                self->onPreferences(preferences);
        },
        [weak](const MarvossErrors &errors) {
            if (weak.lock())
                reportFatal(errors);
        });
}

void ServerConfigProxy::onPreferences(const PreferenceList &preferences)
{
    m_serverPrefs = preferences;
    sendNotification(Constants::SERVER_PREFERENCES_PROXY_INITIALIZED, QVariant::fromValue(m_serverPrefs));
    if (m_callback)
        m_callback(m_serverPrefs);
}

std::shared_ptr<PreferenceVO> ServerConfigProxy::getPreference(const QString &name) const
{
    for (const auto &preference : m_serverPrefs) {
        if (preference && preference->name() == name)
            return preference;
    }
    return nullptr;
}

void ServerConfigProxy::updatePreference(const std::shared_ptr<PreferenceVO> &preference)
{
    if (!preference)
        return;
    for (auto &held : m_serverPrefs) {
        if (held && held->name() == preference->name()) {
            held = preference;
            return;
        }
    }
    m_serverPrefs.append(preference);
}
