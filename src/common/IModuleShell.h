#pragma once

#include "common/MarvossError.h"
#include "platform/IProxy.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class ClientConfigVO;
class ISession;
class MarvossSessionVO;
class MediaCollectionVO;
class ModuleVO;
class PreferenceVO;
class QMetaObject;
class QObject;
class ServerConfigVO;
class UserVO;

// The shell state service: the signed-in session's state and the services every part of the
// program shares (errors, progress dialog, pop-ups, background music).
class IModuleShell : public IProxy
{
public:
    // The one shell state service, made on first use. The layers below the shell reach it
    // here without seeing it; the shell defines this function (ModuleShell.cpp).
    static std::shared_ptr<IModuleShell> instance();

    // Configurations and the signed-in user; null while not held.
    virtual std::shared_ptr<ClientConfigVO> clientConfig() const = 0;
    virtual void setClientConfig(const std::shared_ptr<ClientConfigVO> &config) = 0;
    virtual std::shared_ptr<ServerConfigVO> serverConfig() const = 0;
    virtual void setServerConfig(const std::shared_ptr<ServerConfigVO> &config) = 0;
    virtual std::shared_ptr<UserVO> user() const = 0;
    virtual void setUser(const std::shared_ptr<UserVO> &user) = 0;
    virtual bool isUserLoggedIn() const = 0;
    // Changes at every sign-in and sign-out of the run (every change of the user), never
    // returning to an earlier value: what was fetched for one signed-in user is kept with the
    // value it was fetched under, and is that user's only while the value still holds. A
    // record's address cannot tell: a new user record may take a freed one's place.
    virtual quint64 signInGeneration() const = 0;
    virtual std::shared_ptr<MarvossSessionVO> marvossSession() const = 0;
    virtual void setMarvossSession(const std::shared_ptr<MarvossSessionVO> &session) = 0;
    virtual ISession *currentSession() = 0;

    // The client configuration's modules (none without a configuration).
    virtual QList<std::shared_ptr<ModuleVO>> getModules() const = 0;
    virtual std::shared_ptr<ModuleVO> getModuleByURI(const QString &uri) const = 0;
    virtual std::shared_ptr<ModuleVO> getModuleByURL(const QString &url) const = 0;
    // Send "loadModule" with the module (none when there is no such module).
    virtual void loadModule(const std::shared_ptr<ModuleVO> &module) = 0;
    virtual void loadModuleByURI(const QString &uri) = 0;
    virtual void loadDefaultModule() = 0;
    virtual std::shared_ptr<ModuleVO> currentModule() const = 0;
    virtual void setCurrentModule(const std::shared_ptr<ModuleVO> &module) = 0;
    // The base path put in front of module URLs; empty in this client.
    virtual QString fullpath() const = 0;
    virtual void setFullpath(const QString &path) = 0;
    // True when the client configuration lists the service "druvelsso".
    virtual bool isDruvelSSO() const = 0;

    // The signed-in user's preference of that name, or null.
    virtual std::shared_ptr<PreferenceVO> getUserPreference(const QString &name) const = 0;
    // Puts the preference in place of the user's one with the same name.
    virtual void updateUserPreference(const std::shared_ptr<PreferenceVO> &preference) = 0;

    // Errors the user is to see: "fatal_system_error" when fatal, else "systemError".
    virtual void reportSystemErrors(const MarvossErrors &errors, bool fatal = false) = 0;
    virtual void reportDiskSpaceWarnings() = 0;
    virtual void reportServerMismatch() = 0;

    // The start-parameter map, keyed by the texts of the session's start parameters
    // ("marvossURI", "sessionHref", "sessionStartTime", "locale", "userURI", "supportURL",
    // "serverConfigURI"). A copy: a reader that kept an earlier map keeps its values.
    virtual QVariantMap getInitParameters() const = 0;
    // Replaces the map whole.
    virtual void setInitParametersFromMap(const QVariantMap &parameters) = 0;
    // Copies the named properties into the map under their keys (sessionID -> "sessionHref");
    // a property not given stores an invalid value.
    virtual void setInitParameters(const QVariantMap &properties) = 0;

    // The modal progress dialog, shown by the application mediator. Only the prompt is used.
    virtual void showProgressDialog(const QString &prompt, bool modal, const QString &title = {},
                                    const QVariant &data = {}, bool cancelable = false,
                                    const QVariant &cancelFunction = {}, double delay = 0) = 0;
    virtual void hideProgressDialog() = 0;
    virtual bool isShowingProgress() const = 0;
    virtual bool isShowingAlert() const = 0;

    // Pop-ups over the parent's window, each with the window glow.
    virtual void showPopUp(QObject *popUp, QObject *parent, bool modal = false,
                           const QString &childList = {}, bool centre = true) = 0;
    virtual QObject *createPopUp(QObject *parent, const QMetaObject *popUpClass, bool modal = false,
                                 const QString &childList = {}, bool centre = true) = 0;
    virtual void hidePopUp(QObject *popUp) = 0;
    virtual bool isShowingModalPopUp() const = 0;
    // Shows nothing (no alert layer in this client).
    virtual void showAlert(const QString &text = {}, const QString &title = {}, quint32 flags = 4,
                           QObject *parent = nullptr) = 0;

    // After sign-in: fetches the client configuration and sends "moduleShellInitialized".
    virtual void loadClientConfig() = 0;
    virtual void reloadClientConfig() = 0;

    // The collection whose music plays in the background; the shell moves it to the next
    // song whenever a track completes.
    virtual std::shared_ptr<MediaCollectionVO> playingAudioCollection() const = 0;
    virtual void setPlayingAudioCollection(const std::shared_ptr<MediaCollectionVO> &collection) = 0;
};
