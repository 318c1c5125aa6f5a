/*
 * Keeps the shell's shared state in one object: the user, session and configuration records, the
 * current module, the progress and modal pop-up state, and the audio collection that plays in the
 * background. Callers use the IModuleShell interface; the pop-up layer, server preferences and
 * background advance need the concrete type. The records are held by shared pointer, so a reader
 * can keep one after the shell has moved on to another. The pop-up layer and the player are held
 * without ownership: the first must be detached explicitly, the second is watched through a weak
 * pointer.
 */
#pragma once

#include "common/IModuleShell.h"
#include "common/IPopUpManager.h"
#include "shell/VektaSession.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>

class IMediaPlayer;

// The one shell state service, registered as the proxy "ModuleProxy" and reached everywhere
// through getInstance(). It holds the signed-in session's state; the pop-up layer is the
// widget kit's, installed with setPopUpManager().
class ModuleShell final : public IModuleShell, public std::enable_shared_from_this<ModuleShell>
{
public:
    static inline const QString NAME = QStringLiteral("ModuleProxy");

    // Made on first use; reads the glow and alert-icon styles then, so the application's
    // styles must be loaded before.
    static std::shared_ptr<ModuleShell> getInstance();
    // Drops the instance (tests); the next getInstance() makes a fresh one.
    static void resetInstance();

    ~ModuleShell() override;
    ModuleShell(const ModuleShell &) = delete;
    ModuleShell &operator=(const ModuleShell &) = delete;

    QString getProxyName() const override { return NAME; }

    // The pop-up layer; null detaches it. The owner detaches before it goes away.
    void setPopUpManager(IPopUpManager *manager);
    // Null until a layer is installed and again after it is detached, so callers test it before
    // use.
    IPopUpManager *popUpManager() const { return m_popUpManager; }
    IPopUpManager::Glow glow() const { return m_glow; }

    std::shared_ptr<ClientConfigVO> clientConfig() const override;
    void setClientConfig(const std::shared_ptr<ClientConfigVO> &config) override;
    std::shared_ptr<ServerConfigVO> serverConfig() const override;
    void setServerConfig(const std::shared_ptr<ServerConfigVO> &config) override;
    std::shared_ptr<UserVO> user() const override;
    void setUser(const std::shared_ptr<UserVO> &user) override;
    bool isUserLoggedIn() const override;
    quint64 signInGeneration() const override;
    std::shared_ptr<MarvossSessionVO> marvossSession() const override;
    void setMarvossSession(const std::shared_ptr<MarvossSessionVO> &session) override;
    // Points at a member of this object: the caller must not delete it, and it is valid only as
    // long as this shell instance lives.
    ISession *currentSession() override { return &m_currentSession; }

    QList<std::shared_ptr<ModuleVO>> getModules() const override;
    std::shared_ptr<ModuleVO> getModuleByURI(const QString &uri) const override;
    std::shared_ptr<ModuleVO> getModuleByURL(const QString &url) const override;
    void loadModule(const std::shared_ptr<ModuleVO> &module) override;
    void loadModuleByURI(const QString &uri) override;
    void loadDefaultModule() override;
    std::shared_ptr<ModuleVO> currentModule() const override { return m_currentModule; }
    // Records the module and nothing more: this setter loads nothing and sends no notification.
    void setCurrentModule(const std::shared_ptr<ModuleVO> &module) override { m_currentModule = module; }
    QString fullpath() const override { return m_fullpathOfApp; }
    void setFullpath(const QString &path) override { m_fullpathOfApp = path; }
    bool isDruvelSSO() const override;

    std::shared_ptr<PreferenceVO> getUserPreference(const QString &name) const override;
    void updateUserPreference(const std::shared_ptr<PreferenceVO> &preference) override;
    // Server preferences and configuration through the registered server-configuration proxy;
    // nothing happens while none is registered.
    void updatePreference(const std::shared_ptr<PreferenceVO> &preference);
    void loadPreferences(std::function<void(const QList<std::shared_ptr<PreferenceVO>> &)> callback);
    void refreshServerConfig();

    void reportSystemErrors(const MarvossErrors &errors, bool fatal = false) override;
    void reportDiskSpaceWarnings() override;
    void reportServerMismatch() override;

    QVariantMap getInitParameters() const override;
    void setInitParametersFromMap(const QVariantMap &parameters) override;
    void setInitParameters(const QVariantMap &properties) override;

    void showProgressDialog(const QString &prompt, bool modal, const QString &title = {},
                            const QVariant &data = {}, bool cancelable = false,
                            const QVariant &cancelFunction = {}, double delay = 0) override;
    void hideProgressDialog() override;
    bool isShowingProgress() const override { return m_showingProgress; }
    // Constant answer: no alert state is kept here, so a caller cannot learn from it whether a box
    // opened by showAlert() is still up.
    bool isShowingAlert() const override { return false; }

    void showPopUp(QObject *popUp, QObject *parent, bool modal = false, const QString &childList = {},
                   bool centre = true) override;
    QObject *createPopUp(QObject *parent, const QMetaObject *popUpClass, bool modal = false,
                         const QString &childList = {}, bool centre = true) override;
    void hidePopUp(QObject *popUp) override;
    // Needs no reset when a pop-up is destroyed from outside: the QPointer turns null with its
    // object, and the answer becomes false by itself.
    bool isShowingModalPopUp() const override { return !m_modalPopUp.isNull(); }
    void showAlert(const QString &text = {}, const QString &title = {}, quint32 flags = 4,
                   QObject *parent = nullptr) override;

    void loadClientConfig() override;
    void reloadClientConfig() override;

    std::shared_ptr<MediaCollectionVO> playingAudioCollection() const override;
    void setPlayingAudioCollection(const std::shared_ptr<MediaCollectionVO> &collection) override;
    // The background advance, run when the playing collection's player completes a track.
    void onAudioPlaybackComplete();

private:
    // Private, so getInstance() is the way in. shared_from_this() works only once a shared_ptr
    // owns the object; calling it inside the constructor throws, so work that needs it must run
    // after construction.
    ModuleShell();
    void readStyles();
    void installContexts();
    void stopListeningToPlayer();
    void sendShellNotification(const QString &name, const QVariant &body = {}) const;

    QVariantMap m_initParams;
    std::shared_ptr<ModuleVO> m_currentModule;
    QString m_fullpathOfApp;
    bool m_showingProgress = false;
    // A guarded pointer, not an owner: it clears itself when the pop-up is deleted.
    QPointer<QObject> m_modalPopUp;
    IPopUpManager::Glow m_glow;
    // Not owned, and unlike m_modalPopUp it does not clear itself. A layer destroyed without
    // setPopUpManager(nullptr) would leave a dangling pointer here.
    IPopUpManager *m_popUpManager = nullptr;
    std::shared_ptr<UserVO> m_user;
    std::shared_ptr<ServerConfigVO> m_serverConfig;
    std::shared_ptr<ClientConfigVO> m_clientConfig;
    std::shared_ptr<MarvossSessionVO> m_mvSession;
    VektaSession m_currentSession;
    std::shared_ptr<MediaCollectionVO> m_playingAudioCollection;
    // Weak, so listening does not keep a player alive after its collection has dropped it; lock it
    // before use and expect null.
    std::weak_ptr<IMediaPlayer> m_listenedPlayer;
    // The handle for the one playback-complete connection. It must be kept to disconnect exactly
    // that one, without touching connections others made to the same player.
    QMetaObject::Connection m_playbackCompleteConnection;
};
