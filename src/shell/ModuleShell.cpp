/*
 * Holds the state the application shares, such as start parameters, session, user, configurations
 * and the playing music, and passes requests on as notifications on the facade bus. Creating the
 * shell also reads the styles and installs providers through which URL building and the model
 * records look up that state at the time of use. Configuration loads answer asynchronously through
 * weak pointers, so a discarded shell is not touched. Pop-ups go through an installed manager, and
 * the end of a song is followed here to start the next one.
 */
#include "shell/ModuleShell.h"

#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "model/ClientConfigVO.h"
#include "model/MarvossSessionVO.h"
#include "model/MediaCollectionVO.h"
#include "model/ModelContext.h"
#include "model/ModuleVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/PreferenceVO.h"
#include "model/ServerConfigVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/StyleManager.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "services/ServerConfigProxy.h"

#include <QLoggingCategory>
#include <QObject>

#include <cmath>
#include <limits>

// The QtCriticalMsg threshold keeps the debug and warning lines of this category silent until a
// logging rule turns them on.
Q_LOGGING_CATEGORY(lcModuleShell, "common.ModuleShell", QtCriticalMsg)

namespace {

// The application's one facade key; the shell talks on it even before start-up registers it.
const QString FACADE_KEY = QStringLiteral("orvelle");

// Process-wide, so that a shell made anew (tests) never repeats an earlier value.
quint64 &signInGenerationCounter()
{
    static quint64 generation = 0;
    return generation;
}

std::shared_ptr<ModuleShell> &instanceSlot()
{
    static std::shared_ptr<ModuleShell> instance;
    return instance;
}

// A missing style and one that is not a number both give nullopt, so callers choose their own
// fallback.
std::optional<double> styleNumber(const QString &selector, const QString &property)
{
    const std::optional<QVariant> value = StyleManager::instance().getStyle(selector, property);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double number = value->toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

qint32 styleInt(const QString &selector, const QString &property)
{
    const std::optional<double> number = styleNumber(selector, property);
    if (!number || !std::isfinite(*number))
        return 0;
    // Fractions cut toward zero; out-of-range values pinned rather than overflowed.
    const double cut = std::trunc(*number);
    // Converting an out-of-range double to an integer is undefined in C++, hence the limits are
    // checked first. For example 2.9 gives 2, -2.9 gives -2 and 3000000000 gives 2147483647.
    if (cut >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (cut <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(cut);
}

// A colour style: a number, or a text "#RRGGBB" / "0xRRGGBB".
quint32 styleColor(const QString &selector, const QString &property)
{
    const std::optional<QVariant> value = StyleManager::instance().getStyle(selector, property);
    if (!value)
        return 0;
    // Text is read as hexadecimal with or without a prefix: "#FF8000" gives 16744448, and a plain
    // "255" gives 597, not 255. Unreadable text gives 0.
    if (value->typeId() == QMetaType::QString) {
        QString text = value->toString().trimmed();
        if (text.startsWith(u'#'))
            text = text.mid(1);
        else if (text.startsWith(u"0x", Qt::CaseInsensitive))
            text = text.mid(2);
        bool ok = false;
        const uint parsed = text.toUInt(&ok, 16);
        return ok ? quint32(parsed) : 0;
    }
    bool ok = false;
    const double number = value->toDouble(&ok);
    // Negative, too large and non-finite numbers become 0 here, because casting them to an
    // unsigned integer would be undefined.
    if (!ok || !std::isfinite(number) || number < 0 || number > double(std::numeric_limits<quint32>::max()))
        return 0;
    return quint32(number);
}

// Builds the log text for a pop-up: its class name, followed by the object name when it has one.
QString describe(const QObject *popUp)
{
    if (!popUp)
        return QStringLiteral("(none)");
    const QString name = popUp->objectName();
    return name.isEmpty() ? QString::fromLatin1(popUp->metaObject()->className())
                          : QString::fromLatin1(popUp->metaObject()->className()) + u' ' + name;
}

} // namespace

std::shared_ptr<ModuleShell> ModuleShell::getInstance()
{
    std::shared_ptr<ModuleShell> &slot = instanceSlot();
    // The constructor runs before the slot is filled, so code reached from it must not call
    // getInstance(): it would find the slot still empty and start building another shell.
    if (!slot)
        slot = std::shared_ptr<ModuleShell>(new ModuleShell());
    return slot;
}

std::shared_ptr<IModuleShell> IModuleShell::instance()
{
    return ModuleShell::getInstance();
}

void ModuleShell::resetInstance()
{
    // The slot is emptied first, while this local keeps the shell alive until the end of the
    // function. Other holders of the pointer can keep it alive longer.
    std::shared_ptr<ModuleShell> doomed = std::move(instanceSlot());
    instanceSlot().reset();
    if (doomed) {
        // The installed providers capture a raw this pointer, so they are taken out while the
        // shell still exists; left in place, they would read a destroyed object.
        ToolBox::setUrlContextProvider({});
        ModelContext::setProviders({});
    }
}

ModuleShell::ModuleShell()
{
    // The notifier gets its key first, since sending and the facade() lookups in this class rely
    // on it.
    initializeNotifier(FACADE_KEY);
    readStyles();
    installContexts();
}

ModuleShell::~ModuleShell()
{
    // The connection's context object is the player, not the shell. A player that outlives the
    // shell would otherwise call a lambda holding a dangling this.
    stopListeningToPlayer();
}

void ModuleShell::readStyles()
{
    const QString &glow = Constants::WINDOW_GLOW_FILTER_CSS_DEC;
    m_glow.color = styleColor(glow, Constants::WINDOW_GLOW_FILTER_COLOR);
    // A missing alpha becomes NaN, which can be told apart from a real 0; the other glow values
    // fall back to 0.
    m_glow.alpha = styleNumber(glow, Constants::WINDOW_GLOW_FILTER_ALFA)
                       .value_or(std::numeric_limits<double>::quiet_NaN());
    m_glow.blurX = styleInt(glow, Constants::WINDOW_GLOW_FILTER_BLURX);
    m_glow.blurY = styleInt(glow, Constants::WINDOW_GLOW_FILTER_BLURY);
    m_glow.strength = styleInt(glow, Constants::WINDOW_GLOW_FILTER_STRENGTH);

    const StyleManager &styles = StyleManager::instance();
    const QString &icons = Constants::SYSTEM_ALERT_ICON_STYLENAME;
    // These icons are process-wide, so each new shell overwrites them. A missing style leaves an
    // invalid QVariant.
    Constants::ERROR_ICON = styles.getStyle(icons, Constants::ERROR_ICON_STYLE).value_or(QVariant());
    Constants::INFO_ICON = styles.getStyle(icons, Constants::INFO_ICON_STYLE).value_or(QVariant());
    Constants::CONFIRM_ICON = styles.getStyle(icons, Constants::CONFIRM_ICON_STYLE).value_or(QVariant());
    Constants::ATTENTION_ICON = styles.getStyle(icons, Constants::ATTENTION_ICON_STYLE).value_or(QVariant());
}

void ModuleShell::installContexts()
{
    // Read at every call, so URLs and records follow the current session without being told.
    ToolBox::setUrlContextProvider([this] {
        ToolBox::UrlContext context;
        context.baseUrl = m_initParams.value(Marvoss::MARVOSS_URI).toString();
        // hasSession follows the presence of the record, not the content of its id, so a session
        // with an empty id still counts as one.
        if (m_mvSession) {
            context.sessionId = m_mvSession->id();
            context.hasSession = true;
        }
        return context;
    });
    ModelContext::Providers providers;
    providers.user = [this] { return m_user; };
    providers.clientConfig = [this] { return m_clientConfig; };
    providers.serverConfig = [this] { return m_serverConfig; };
    providers.fullpath = [this] { return m_fullpathOfApp; };
    ModelContext::setProviders(std::move(providers));
}

void ModuleShell::sendShellNotification(const QString &name, const QVariant &body) const
{
    sendNotification(name, body);
}

void ModuleShell::setPopUpManager(IPopUpManager *manager)
{
    // Null is allowed: showPopUp and createPopUp then log a warning and show nothing.
    m_popUpManager = manager;
}

std::shared_ptr<ClientConfigVO> ModuleShell::clientConfig() const
{
    return m_clientConfig;
}

void ModuleShell::setClientConfig(const std::shared_ptr<ClientConfigVO> &config)
{
    // Swaps the record itself, so holders of the earlier one keep its old contents;
    // reloadClientConfig updates the record in place instead.
    m_clientConfig = config;
}

std::shared_ptr<ServerConfigVO> ModuleShell::serverConfig() const
{
    return m_serverConfig;
}

void ModuleShell::setServerConfig(const std::shared_ptr<ServerConfigVO> &config)
{
    m_serverConfig = config;
}

std::shared_ptr<UserVO> ModuleShell::user() const
{
    return m_user;
}

void ModuleShell::setUser(const std::shared_ptr<UserVO> &user)
{
    // Pointers are compared, not contents. Going from null to a user, setting that same user again
    // and then clearing it advances the counter by two; a new record for the same person advances
    // it as well.
    if (user != m_user)
        ++signInGenerationCounter();
    m_user = user;
}

quint64 ModuleShell::signInGeneration() const
{
    // A caller can keep this value across an asynchronous request and compare it afterwards. A
    // difference shows that the user was replaced in between, even if the same record is back by
    // then.
    return signInGenerationCounter();
}

bool ModuleShell::isUserLoggedIn() const
{
    return m_user != nullptr;
}

std::shared_ptr<MarvossSessionVO> ModuleShell::marvossSession() const
{
    return m_mvSession;
}

void ModuleShell::setMarvossSession(const std::shared_ptr<MarvossSessionVO> &session)
{
    m_mvSession = session;
}

QList<std::shared_ptr<ModuleVO>> ModuleShell::getModules() const
{
    // Without a configuration the list is empty, so the lookups below find nothing and need no
    // check of their own.
    return m_clientConfig ? m_clientConfig->modules() : QList<std::shared_ptr<ModuleVO>>();
}

std::shared_ptr<ModuleVO> ModuleShell::getModuleByURI(const QString &uri) const
{
    // Null entries are skipped and the first exact, case-sensitive match wins.
    for (const auto &module : getModules()) {
        if (module && module->uri() == uri)
            return module;
    }
    return nullptr;
}

std::shared_ptr<ModuleVO> ModuleShell::getModuleByURL(const QString &url) const
{
    for (const auto &module : getModules()) {
        if (module && module->url() == url)
            return module;
    }
    return nullptr;
}

void ModuleShell::loadModule(const std::shared_ptr<ModuleVO> &module)
{
    // A null module is still announced, with an invalid QVariant as the body. An unknown URI in
    // loadModuleByURI therefore also reaches the receivers of LOAD_MODULE, which must cope with an
    // empty body.
    sendShellNotification(Constants::LOAD_MODULE, module ? QVariant::fromValue(module) : QVariant());
}

void ModuleShell::loadModuleByURI(const QString &uri)
{
    loadModule(getModuleByURI(uri));
}

void ModuleShell::loadDefaultModule()
{
    // If several modules are marked as default, the first one in configuration order is loaded.
    for (const auto &module : getModules()) {
        if (module && module->isDefault()) {
            loadModule(module);
            return;
        }
    }
    // No default, or no configuration yet: the notification goes out with an empty body.
    loadModule(nullptr);
}

bool ModuleShell::isDruvelSSO() const
{
    return m_clientConfig && m_clientConfig->services().contains(QStringLiteral("druvelsso"));
}

std::shared_ptr<PreferenceVO> ModuleShell::getUserPreference(const QString &name) const
{
    return m_user ? m_user->getPreference(name) : nullptr;
}

namespace {
std::shared_ptr<ServerConfigProxy> serverConfigProxy(const Facade *bus)
{
    // Looked up again on each call, because a new sign-in chain registers a new proxy under the
    // same name and a kept pointer would go stale.
    return bus ? bus->retrieveProxyAs<ServerConfigProxy>(ServerConfigProxy::NAME) : nullptr;
}
} // namespace

void ModuleShell::updatePreference(const std::shared_ptr<PreferenceVO> &preference)
{
    if (auto proxy = serverConfigProxy(facade()))
        proxy->updatePreference(preference);
}

void ModuleShell::loadPreferences(std::function<void(const PreferenceList &)> callback)
{
    // Without a registered proxy nothing is requested and the callback is not called.
    if (auto proxy = serverConfigProxy(facade()))
        proxy->loadPreferences(std::move(callback));
}

void ModuleShell::refreshServerConfig()
{
    if (auto proxy = serverConfigProxy(facade()))
        proxy->refresh();
}

void ModuleShell::updateUserPreference(const std::shared_ptr<PreferenceVO> &preference)
{
    if (m_user && preference)
        m_user->updatePreference(preference);
}

void ModuleShell::reportSystemErrors(const MarvossErrors &errors, bool fatal)
{
    // The flag only selects the notification name; the body is the error list in both cases.
    sendShellNotification(fatal ? Constants::FATAL_SYSTEM_ERROR : Constants::SYSTEM_ERROR,
                          QVariant::fromValue(errors));
}

void ModuleShell::reportDiskSpaceWarnings()
{
    sendShellNotification(Constants::DISPLAY_DISK_SPACE_ALERT);
}

void ModuleShell::reportServerMismatch()
{
    sendShellNotification(Constants::SERVER_MISMATCH);
}

QVariantMap ModuleShell::getInitParameters() const
{
    return m_initParams;
}

void ModuleShell::setInitParametersFromMap(const QVariantMap &parameters)
{
    // Replaces the whole map, whereas setInitParameters overwrites just the keys in its table and
    // leaves other entries alone.
    m_initParams = parameters;
}

void ModuleShell::setInitParameters(const QVariantMap &properties)
{
    // property name -> start-parameter key
    static const std::pair<const char *, const char *> copied[] = {
        {"sessionID", "sessionHref"},     {"locale", "locale"},
        {"userURI", "userURI"},           {"supportURL", "supportURL"},
        {"serverConfigURI", "serverConfigURI"}, {"supportEmail", "supportEmail"},
        {"loginURL", "loginURL"},         {"public", "public"},
        {"guestEmail", "guestEmail"},     {"guestPassword", "guestPassword"},
        {"quickTourVideoURL", "quickTourVideoURL"},
    };
    // A property that is absent from the input is still written, as an invalid QVariant, so it
    // wipes an earlier value under that key. Note the one renaming: "sessionID" is stored as
    // "sessionHref".
    for (const auto &[property, key] : copied)
        m_initParams.insert(QString::fromLatin1(key), properties.value(QString::fromLatin1(property)));
}

void ModuleShell::showProgressDialog(const QString &prompt, bool modal, const QString &title,
                                     const QVariant &data, bool cancelable,
                                     const QVariant &cancelFunction, double delay)
{
    // Receivers get a plain list, so the position carries the meaning: prompt is at index 0,
    // cancelable at 4 and delay at 6. Reordering it would break them without a compile error.
    const QVariantList body{prompt, modal, title, data, cancelable, cancelFunction, delay};
    sendShellNotification(Constants::SHOW_PROGRESS_DIALOG, body);
    m_showingProgress = true;
}

void ModuleShell::hideProgressDialog()
{
    // Cleared before sending, so handlers of the notification already find the progress dialog
    // marked as hidden.
    m_showingProgress = false;
    sendShellNotification(Constants::HIDE_PROGRESS_DIALOG);
}

void ModuleShell::showPopUp(QObject *popUp, QObject *parent, bool modal, const QString &childList, bool centre)
{
    if (!popUp)
        return;
    qCDebug(lcModuleShell) << "Showing popup:" << describe(popUp);
    if (!m_popUpManager) {
        qCWarning(lcModuleShell) << "no pop-up layer installed; pop-up not shown:" << describe(popUp);
        return;
    }
    // Taking it off first brings an already shown pop-up back on top, once.
    m_popUpManager->removePopUp(popUp);
    m_popUpManager->addPopUp(popUp, parent, modal, childList);
    if (centre)
        m_popUpManager->centerPopUp(popUp);
    m_popUpManager->setGlow(popUp, m_glow);
    // Holds the latest modal pop-up; showing a non-modal one leaves it unchanged.
    if (modal)
        m_modalPopUp = popUp;
}

QObject *ModuleShell::createPopUp(QObject *parent, const QMetaObject *popUpClass, bool modal,
                                  const QString &childList, bool centre)
{
    if (!m_popUpManager || !popUpClass) {
        qCWarning(lcModuleShell) << "pop-up not created: no pop-up layer or no class";
        return nullptr;
    }
    // The manager makes the object from its meta-object and may return null, in which case nothing
    // is recorded and the caller gets null too.
    QObject *popUp = m_popUpManager->createPopUp(parent, popUpClass, modal, childList);
    if (!popUp)
        return nullptr;
    if (centre)
        m_popUpManager->centerPopUp(popUp);
    m_popUpManager->setGlow(popUp, m_glow);
    if (modal)
        m_modalPopUp = popUp;
    return popUp;
}

void ModuleShell::hidePopUp(QObject *popUp)
{
    if (!popUp)
        return;
    qCDebug(lcModuleShell) << "Hiding popup: " << describe(popUp);
    // Forgotten only if it is the remembered one, so hiding another pop-up leaves the modal one on
    // record. This happens even when no manager is installed.
    if (m_modalPopUp == popUp)
        m_modalPopUp.clear();
    if (m_popUpManager)
        m_popUpManager->removePopUp(popUp);
}

void ModuleShell::showAlert(const QString &text, const QString &title, quint32 flags, QObject *parent)
{
    qCDebug(lcModuleShell) << "alert not shown:" << title;
}

void ModuleShell::loadClientConfig()
{
    // The request holds the shell weakly: an answer that comes after the shell is gone is ignored,
    // and a pending request does not keep it alive.
    std::weak_ptr<ModuleShell> weak = weak_from_this();
    Marvoss::getInstance()->getClientConfig(
        [weak](const std::shared_ptr<ClientConfigVO> &config) {
            const auto self = weak.lock();
            if (!self || !config)
                return;
            // Stored before the notification, so its handlers can already read the modules. A null
            // answer has returned above without either step.
            self->m_clientConfig = config;
            self->sendShellNotification(Constants::MODULE_SHELL_PROXY_INITIALIZED);
        },
        [weak](const MarvossErrors &errors) {
            if (const auto self = weak.lock())
                self->sendShellNotification(Constants::FATAL_SYSTEM_ERROR, QVariant::fromValue(errors));
        });
}

// Unlike loadClientConfig, success sends no notification, so a reload does not set off the
// initialization steps again; a failure is still reported as fatal.
void ModuleShell::reloadClientConfig()
{
    std::weak_ptr<ModuleShell> weak = weak_from_this();
    Marvoss::getInstance()->getClientConfig(
        [weak](const std::shared_ptr<ClientConfigVO> &config) {
            const auto self = weak.lock();
            if (!self || !config)
                return;
            // Holders of the current record see the new lists in it.
            if (self->m_clientConfig)
                self->m_clientConfig->updateVO(*config);
            else
                self->m_clientConfig = config;
        },
        [weak](const MarvossErrors &errors) {
            if (const auto self = weak.lock())
                self->sendShellNotification(Constants::FATAL_SYSTEM_ERROR, QVariant::fromValue(errors));
        });
}

std::shared_ptr<MediaCollectionVO> ModuleShell::playingAudioCollection() const
{
    return m_playingAudioCollection;
}

void ModuleShell::setPlayingAudioCollection(const std::shared_ptr<MediaCollectionVO> &collection)
{
    // The old player is let go whatever comes next, so a replaced collection can no longer
    // move the new one's songs.
    stopListeningToPlayer();
    // The collection is kept even when it has no player, so playingAudioCollection() returns it
    // although no song change will be followed.
    m_playingAudioCollection = collection;
    if (!collection)
        return;
    const std::shared_ptr<IMediaPlayer> player = collection->audioPlayer();
    if (!player) {
        qCDebug(lcModuleShell) << "playing collection without a player";
        return;
    }
    m_listenedPlayer = player;
    // With the player as context, Qt drops the connection when the player is destroyed. The handle
    // is kept so that the shell can also cut it earlier.
    m_playbackCompleteConnection =
        QObject::connect(player.get(), &IMediaPlayer::playbackComplete, player.get(), [this] { onAudioPlaybackComplete(); });
}

void ModuleShell::stopListeningToPlayer()
{
    // Harmless when nothing is connected, since disconnecting an empty handle does nothing; this
    // can be called repeatedly.
    QObject::disconnect(m_playbackCompleteConnection);
    m_playbackCompleteConnection = {};
    m_listenedPlayer.reset();
}

void ModuleShell::onAudioPlaybackComplete()
{
    // Local shared pointers keep the collection and the player alive through the calls below, even
    // if one of them leads to setPlayingAudioCollection() and clears the members.
    const std::shared_ptr<MediaCollectionVO> collection = m_playingAudioCollection;
    const std::shared_ptr<IMediaPlayer> player = m_listenedPlayer.lock();
    if (!collection || !player)
        return;
    const std::shared_ptr<MultimediaAssetVO> next = collection->getNextSong();
    if (!next)
        return; // after the last song playback ends; it does not wrap round
    // The same player is reused with its connection intact, so the end of the next song leads back
    // here and the collection plays on one song at a time.
    player->stop();
    player->setMediaSource(next);
    player->playback();
}
