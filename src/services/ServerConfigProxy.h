#pragma once

#include "model/PreferenceVO.h"
#include "platform/Proxy.h"

#include <QString>

#include <functional>
#include <memory>

class ServerConfigVO;

// Fetches the server configuration the moment it is registered and reports it with
// "serverConfigProxyInitialized"; a failure is reported to the shell as fatal. It also holds
// the server preferences once loaded.
//
// Each post-login chain registers a new instance under NAME; a reply that arrives for an
// instance the facade no longer holds is dropped, so it cannot count for a later chain.
class ServerConfigProxy : public Proxy, public std::enable_shared_from_this<ServerConfigProxy>
{
public:
    static inline const QString NAME = QStringLiteral("ServerConfigProxy");
    using PreferencesCallback = std::function<void(const PreferenceList &)>;

    ServerConfigProxy();

    void onRegister() override;
    // Requests the configuration at the start parameter "serverConfigURI".
    void refresh();

    std::shared_ptr<ServerConfigVO> serverConfig() const { return m_serverConfig; }
    void setServerConfig(const std::shared_ptr<ServerConfigVO> &config) { m_serverConfig = config; }
    PreferenceList serverPreferences() const { return m_serverPrefs; }
    void setServerPreferences(const PreferenceList &preferences) { m_serverPrefs = preferences; }

    // Requests every server preference; the callback is kept for this and later loads.
    void loadPreferences(PreferencesCallback callback);
    // The first held preference of that name, or null.
    std::shared_ptr<PreferenceVO> getPreference(const QString &name) const;
    // Replaces the held preference of the same name in place, or appends it.
    void updatePreference(const std::shared_ptr<PreferenceVO> &preference);

private:
    void onServerConfig(const std::shared_ptr<ServerConfigVO> &config);
    void onPreferences(const PreferenceList &preferences);

    std::shared_ptr<ServerConfigVO> m_serverConfig;
    PreferenceList m_serverPrefs;
    PreferencesCallback m_callback;
};
