/*
 * Builds the main window and drives the program's start, settings and shutdown. The constructor
 * creates the bus, the screen stack, the menu and the pop-up layer; the first show event then runs
 * start(), which opens the database, begins reading the settings, starts the bus and at last the
 * navigator. Settings arrive later through the event loop, so readers must cope with an empty
 * configuration until mobileClientConfigChanged(). Window and application events meet in
 * updatePresence(), which trims the media cache on the way to the background. Process-wide hooks
 * belong to the first object made, and its destructor releases them.
 */
#include "ui/frame/Orvelle.h"

#include "platform/DisplayState.h"
#include "platform/Facade.h"
#include "platform/FolderFiles.h"
#include "platform/InstallLayout.h"
#include "platform/StyleManager.h"
#include "remote/ToolBox.h"
#include "services/DatabaseHelper.h"
#include "services/MediaCacheManager.h"
#include "services/ServerConfigProxy.h"
#include "services/UserProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/OrvelleMediator.h"
#include "ui/frame/OvView.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/frame/ViewRegistry.h"
#include "ui/pictures/ApplicationContentCache.h"
#include "ui/popups/ErrorDialog.h"
#include "ui/popups/ErrorDialogMediator.h"
#include "ui/popups/PopUpManager.h"
#include "ui/popups/ViewMenu.h"
#include "ui/skins/OvStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QShortcut>
#include <QThreadPool>
#include <QVBoxLayout>

const QString Orvelle::NAME = QStringLiteral("orvelle");
const QString Orvelle::DB_FILE = QStringLiteral("marvoss.db");
const QString Orvelle::SETTINGS_FILE = QStringLiteral("Orvelle-settings.xml");
const QString Orvelle::PORTAL_DOMAIN_KEY = QStringLiteral("<--PORTAL_URL-->");
// Holds the key as literal text, so it is a template and not a usable address until a host
// replaces the key. PORTAL_DOMAIN_KEY must stay defined above it, because constants in one source
// file are initialised in order of definition.
const QString Orvelle::CENTRAL_SERVER_URL =
    QStringLiteral("https://") + PORTAL_DOMAIN_KEY + QStringLiteral("/rest/1.0/sessions/marvoss");
const QString Orvelle::SHOW_SEARCH_VIEW = QStringLiteral("showSearchView");
const QString Orvelle::FIRST_VIEW = QStringLiteral("HomeView");

Q_LOGGING_CATEGORY(lcOrvelle, "Orvelle", QtCriticalMsg)

namespace {
// Points to the first window made, without owning it; null before that window exists and once its
// destructor has reset it.
Orvelle *g_instance = nullptr;
} // namespace

Orvelle::Orvelle(QWidget *parent, const QString &firstView) : QWidget(parent)
{
    if (g_instance)
        qCWarning(lcOrvelle) << "a second application object; the first one stays the instance";
    else
        g_instance = this;
    setObjectName(QStringLiteral("orvelle"));
    setWindowTitle(QStringLiteral("Orvelle"));
    loadStyles();

    // The bus and its "startup" mapping exist before any event arrives.
    m_facade = ApplicationFacade::getInstance(NAME);
    m_settingsFile = InstallLayout::dataFile(SETTINGS_FILE);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_navigator = new ViewNavigator(this);
    column->addWidget(m_navigator);
    // The application registered its screens before making its window.
    if (const QMetaObject *first = ViewRegistry::viewClassNamed(firstView))
        m_navigator->setFirstView(first);
    else
        qCWarning(lcOrvelle) << "no screen registered as" << firstView << "; the stack starts empty";
    // Connected before the navigator starts, so the first screen's search request is forwarded as
    // well.
    connect(m_navigator, &ViewNavigator::viewCreated, this,
            [this](OvView *view) { connect(view, &OvView::showSearchView, this, &Orvelle::showSearchView); });

    m_viewMenu = new ViewMenu(this);
    connect(m_viewMenu, &ViewMenu::closeRequested, this, [this] { setViewMenuOpen(false); });
    m_popUpManager = new PopUpManager(this, this);

    // The dedicated search key and the platform's Find shortcut share one handler, which ignores
    // them during a modal pop-up.
    auto *search = new QShortcut(QKeySequence(Qt::Key_Search), this);
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(search, &QShortcut::activated, this, &Orvelle::onSearchKey);
    connect(find, &QShortcut::activated, this, &Orvelle::onSearchKey);
    auto *menu = new QShortcut(QKeySequence(Qt::Key_Menu), this);
    connect(menu, &QShortcut::activated, this, [this] { setViewMenuOpen(!viewMenuOpen()); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (viewMenuOpen())
            setViewMenuOpen(false);
    });

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The signal reports changes only, so the state at construction has to be read here.
        m_applicationState = QGuiApplication::applicationState();
        connect(app, &QGuiApplication::applicationStateChanged, this, &Orvelle::onApplicationStateChanged);
    }
    // A second window must not take over these process-wide hooks. The source looks up g_instance
    // at each call, and so gives an empty string once the first window is gone.
    if (g_instance == this) {
        MediaCacheManager::setApplicationIdSource(
            [] { return g_instance ? g_instance->getApplicationID() : QString(); });
        DisplayState::setInstance(this);
    }
}

Orvelle::~Orvelle()
{
    m_viewMenu->close();
    // The last screen leaves first, so its mediator is off the bus before the bus goes.
    delete m_navigator;
    m_navigator = nullptr;
    OvView::releaseAdWebView();
    // The shell holds a plain pointer to the manager, so it is cleared before the deletion, but
    // only if it still points to this window's manager.
    if (ModuleShell::getInstance()->popUpManager() == m_popUpManager)
        ModuleShell::getInstance()->setPopUpManager(nullptr);
    delete m_popUpManager;
    m_popUpManager = nullptr;
    if (g_instance == this) {
        // Reset before the core is removed, so code that runs during the removal already gets null
        // from instance().
        g_instance = nullptr;
        Facade::removeCore(NAME);
        // The cache's loads belong to this run's screens.
        ApplicationContentCache::reset();
        MediaCacheManager::setApplicationIdSource({});
    }
    if (DisplayState::instance() == this)
        DisplayState::setInstance(nullptr);
}

Orvelle *Orvelle::instance()
{
    return g_instance;
}

void Orvelle::loadStyles()
{
    // The kit's skins under everything, style values for the program's own lookups, then the
    // widgets' style sheet over them.
    OvStyle::installForApplication();
    const QDir styles(QStringLiteral(":/styles"));
    for (const QString &file : FolderFiles::endingWith(styles, {QStringLiteral(".css")}))
        StyleManager::instance().loadStyleSheet(styles.filePath(file));
    // The files are joined in the order in which the folder listing gives them, and for rules of
    // equal weight the later one wins. A newline after each keeps the last line of one file apart
    // from the first of the next; a file that does not open is left out.
    QString sheet;
    for (const QString &file : FolderFiles::endingWith(styles, {QStringLiteral(".qss")})) {
        QFile qss(styles.filePath(file));
        if (qss.open(QIODevice::ReadOnly))
            sheet += QString::fromUtf8(qss.readAll()) + u'\n';
    }
    // Setting an application style sheet restyles the existing widgets, so an identical sheet is
    // not set again.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()); app && app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
}

void Orvelle::setDisplayMode(Mode mode)
{
    // Without this check a repeated full-screen request would record the program's own full screen
    // as the user's, and leaving would no longer undo it.
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    const Qt::WindowStates state = windowState();
    if (mode == Mode::FullScreenInteractive) {
        // Only the full-screen bit is remembered. A maximised window becomes maximised plus full
        // screen, and on leaving loses just the full-screen bit, so it is maximised again.
        m_fullScreenBefore = state.testFlag(Qt::WindowFullScreen);
        setWindowState(state | Qt::WindowFullScreen);
    } else if (!m_fullScreenBefore) {
        // A window the user had made full screen stays so; any other state it has now stays.
        setWindowState(state & ~Qt::WindowFullScreen);
    }
}

void Orvelle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set before updatePresence(), which reads it. start() comes last and acts only the first
    // time, so showing the window again after a hide does not restart anything.
    m_windowShown = true;
    updatePresence();
    start();
}

void Orvelle::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_windowShown = false;
    updatePresence();
}

void Orvelle::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimising reaches the window as a state change, not necessarily as a hide event, so it
    // needs this separate check.
    if (event->type() == QEvent::WindowStateChange)
        updatePresence();
}

void Orvelle::start()
{
    if (m_started)
        return;
    // Set before the work begins, so a show event that arrives during start-up cannot run it
    // twice.
    m_started = true;
    initialize();
    // Comes after initialize(), so the pop-up manager is registered and the bus has had its
    // startup call before the first screen appears.
    m_navigator->start();
}

void Orvelle::initialize()
{
    // A bus that is already initialised skips all the steps below, the database and the settings
    // included.
    if (m_facade->initialized())
        return;
    // Before anything else. A file that cannot be opened is set aside and replaced, so start-up
    // always goes on; without a store the user signs in by hand. The key derivation runs on a
    // thread of its own while the first screen is built and painted.
    DatabaseHelper::openDatabaseInBackground(DatabaseHelper::databasePath(DB_FILE));
    ModuleShell::getInstance()->setPopUpManager(m_popUpManager);
    loadSettings();
    m_facade->startup(this);
}

void Orvelle::loadSettings()
{
    // An element without attributes stands in at once, so getters work from the start, and
    // listeners hear of the reset before the file is read.
    setMobileClientConfig(XmlElement::create(QString()));
    m_settingsLoaded = false;
    const QString path = m_settingsFile;
    // The worker gets copies of the path and this guarded pointer, and never touches the window
    // itself. The pointer is tested only in the queued call.
    QPointer<Orvelle> self(this);
    // Read off the user-interface thread: start-up never waits for it.
    QThreadPool::globalInstance()->start([path, self] {
        QFile file(path);
        QByteArray content;
        QString failure;
        // An empty failure text means success. A file of exactly MAX_SETTINGS_BYTES is accepted
        // and one byte more is refused; the limit in read() also holds if the file grows after the
        // size check.
        if (!file.open(QIODevice::ReadOnly))
            failure = file.errorString();
        else if (file.size() > MAX_SETTINGS_BYTES)
            failure = QStringLiteral("file too large");
        else
            content = file.read(MAX_SETTINGS_BYTES);
        // Posted to the application object, which outlives the window, so the result arrives on
        // its thread; if the window has gone by then, it is dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, content, failure] {
                if (self)
                    self->onSettingsRead(content, failure);
            },
            Qt::QueuedConnection);
    });
}

void Orvelle::onSettingsRead(const QByteArray &content, const QString &failure)
{
    // Means that the attempt has ended, not that it succeeded: it is also true after a read or
    // parse failure, when the empty configuration stays in place.
    m_settingsLoaded = true;
    if (!failure.isEmpty()) {
        qCWarning(lcOrvelle) << "settings file" << m_settingsFile << "not read:" << failure << "- defaults apply";
        return;
    }
    QString error;
    XmlElement::Ptr root = XmlElement::parse(content, &error);
    if (!root) {
        qCWarning(lcOrvelle) << "settings file" << m_settingsFile << "is not XML:" << error << "- defaults apply";
        return;
    }
    qCDebug(lcOrvelle) << "settings read from" << m_settingsFile;
    setMobileClientConfig(root);
}

void Orvelle::setMobileClientConfig(const XmlElement::Ptr &config)
{
    // Stored before the signal, so listeners that call the getters see the new values. A
    // successful start emits twice, first for the empty element and then for the parsed file.
    m_mobileClientConfig = config;
    Q_EMIT mobileClientConfigChanged();
}

QString Orvelle::getPortalURL() const
{
    return m_mobileClientConfig ? m_mobileClientConfig->attribute(QStringLiteral("portalURL")) : QString();
}

QString Orvelle::getImageCacheTestURL() const
{
    return m_mobileClientConfig ? m_mobileClientConfig->attribute(QStringLiteral("imageCacheTestURL")) : QString();
}

QString Orvelle::getAdMobHost() const
{
    return m_mobileClientConfig ? m_mobileClientConfig->attribute(QStringLiteral("adMobHost")) : QString();
}

bool Orvelle::settingSwitch(const QString &attribute) const
{
    // A missing configuration counts as off; otherwise parseBoolean() judges the attribute's text.
    return m_mobileClientConfig && ToolBox::parseBoolean(m_mobileClientConfig->attribute(attribute));
}

bool Orvelle::isRoamingEnabled() const
{
    return settingSwitch(QStringLiteral("enableRoaming"));
}

bool Orvelle::isAdMobEnabled() const
{
    return settingSwitch(QStringLiteral("enableAdMob"));
}

QString Orvelle::getApplicationID() const
{
    return QCoreApplication::applicationName();
}

QString Orvelle::getApplicationVersion() const
{
    return QCoreApplication::applicationVersion();
}

bool Orvelle::viewMenuOpen() const
{
    return m_viewMenu->isOpen();
}

void Orvelle::setViewMenuOpen(bool open)
{
    // The destructor sets m_navigator to null while the menu still exists, hence the test.
    OvView *active = m_navigator ? m_navigator->activeView() : nullptr;
    if (active) {
        if (open)
            active->hideAdMob();
        else
            active->showAdMob();
    }
    // The menu opens only for an active screen that offers items, and takes them afresh each time.
    // Any other request, to open or to close, ends in close().
    if (open && active && !active->viewMenuItems().isEmpty()) {
        m_viewMenu->setItems(active->viewMenuItems());
        m_viewMenu->open();
    } else {
        m_viewMenu->close();
    }
}

void Orvelle::onSearchKey()
{
    // Not while a modal pop-up (an error, the progress dialog) holds the screen.
    if (ModuleShell::getInstance()->isShowingModalPopUp())
        return;
    Q_EMIT showSearchView();
}

void Orvelle::onApplicationStateChanged(Qt::ApplicationState state)
{
    m_applicationState = state;
    updatePresence();
}

void Orvelle::updatePresence()
{
    // The minimised state is read from the window at this moment, while the other two values come
    // from the last events. Each call must reach update(), even when nothing follows from it,
    // because the next change is measured against this report.
    const ApplicationPresence::Report report{m_applicationState, m_windowShown, isMinimized()};
    if (m_presence.update(report) != ApplicationPresence::Edge::ToBackground)
        return;
    // Only the disk media cache acts; nothing else stops or saves, and nothing is done when
    // the application comes back. A cache never used this run has nothing to trim.
    if (MediaCacheManager::hasInstance())
        MediaCacheManager::instance().cleanCache();
    Q_EMIT deactivated();
}

std::shared_ptr<IMediator> Orvelle::createApplicationMediator()
{
    auto mediator = std::make_shared<OrvelleMediator>(this);
    // Factories are passed instead of finished proxies, so the mediator decides when each proxy is
    // made.
    mediator->setServerConfigProxyFactory([] { return std::make_shared<ServerConfigProxy>(); });
    mediator->setUserProxyFactory([] { return std::make_shared<UserProxy>(); });
    return mediator;
}

QObject *Orvelle::createErrorDialog(const MarvossError &error)
{
    // Made without a parent, so nothing in this class deletes it: the caller receives it as a
    // plain QObject and has to see to its lifetime.
    auto *dialog = new ErrorDialog;
    dialog->setError(error);
    return dialog;
}

std::shared_ptr<IMediator> Orvelle::createErrorDialogMediator(QObject *dialog)
{
    // Casts back what createErrorDialog() returned; an object of another class would reach the
    // mediator as null.
    return std::make_shared<ErrorDialogMediator>(qobject_cast<ErrorDialog *>(dialog));
}
