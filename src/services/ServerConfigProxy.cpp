/*
 * Asks Marvoss for the server configuration and, on request, for the preferences, keeps the
 * answers and announces them by notification. Registration starts the configuration request, while
 * preferences wait for loadPreferences. The reply handlers are bound through weak_from_this(),
 * which is empty unless a shared_ptr already owns the proxy, so it must be owned that way before
 * it is registered.
 */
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

// Needs the shell's start parameters to be in place already, because the address is read from them
// here and not again when the answer arrives.
void ServerConfigProxy::onRegister()
{
    refresh();
}

void ServerConfigProxy::refresh()
{
    const QString uri = IModuleShell::instance()->getInitParameters().value(Marvoss::SERVER_CONFIG_URI).toString();
    qCDebug(lcServerConfigProxy) << "requesting the server configuration";
    Marvoss::getInstance()->getServerConfig(
        uri,
        whileAlive(weak_from_this(),
                   [](ServerConfigProxy &self, const std::shared_ptr<ServerConfigVO> &config) {
                       self.onServerConfig(config);
                   }),
        whileAlive(weak_from_this(), [](ServerConfigProxy &, const MarvossErrors &errors) { reportFatal(errors); }));
}

void ServerConfigProxy::onServerConfig(const std::shared_ptr<ServerConfigVO> &config)
{
    // A null answer keeps the held record and sends no notification.
    if (!config)
        return;
    // A later answer updates the record that holders already have.
    if (!m_serverConfig)
        m_serverConfig = config;
    else if (m_serverConfig != config)
        m_serverConfig->updateVO(*config);
    // Sends the held record, not the one that just arrived, so after a refresh receivers get the
    // same object as before with new contents.
    sendNotification(Constants::SERVER_CONFIG_PROXY_INITIALIZED, QVariant::fromValue(m_serverConfig));
}

void ServerConfigProxy::loadPreferences(PreferencesCallback callback)
{
    // Stored before the request goes out, so it is in place whenever the answer comes. A second
    // call replaces it even while the first request is still running.
    m_callback = std::move(callback);
    Marvoss::getInstance()->getServerPreferences(
        whileAlive(weak_from_this(),
                   [](ServerConfigProxy &self, const PreferenceList &preferences) { self.onPreferences(preferences); }),
        whileAlive(weak_from_this(), [](ServerConfigProxy &, const MarvossErrors &errors) { reportFatal(errors); }));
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
        // The first entry with an equal name gives up its slot, so the list order stays; an
        // unknown name goes to the end.
        if (held && held->name() == preference->name()) {
            held = preference;
            return;
        }
    }
    m_serverPrefs.append(preference);
}
