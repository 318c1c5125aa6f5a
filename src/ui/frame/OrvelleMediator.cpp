/*
 * Turns bus notifications into changes of the screen stack, a modal progress pop-up and the
 * post-login loading chain. handleNotification() dispatches by name, and pushes go through
 * pushView(), which resolves the screen class first. The chain starts in startChain(), waits for
 * two "initialized" notifications that may come in either order, registers the user proxy once and
 * ends in finishChain(). Four flags carry its progress from one notification to the next. An error
 * notification during the chain ends it early.
 */
#include "ui/frame/OrvelleMediator.h"

#include "common/Constants.h"
#include "model/PreferenceVO.h"
#include "model/ServerConfigVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/IProxy.h"
#include "platform/Notification.h"
#include "platform/ResourceManager.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/frame/ViewRegistry.h"
#include "ui/popups/ProgressIndicator.h"

#include <QLoggingCategory>

// The QtCriticalMsg threshold keeps the debug and warning lines below silent unless a logging rule
// enables them.
Q_LOGGING_CATEGORY(lcOrvelleMediator, "OrvelleMediator", QtCriticalMsg)

OrvelleMediator::OrvelleMediator(Orvelle *application) : Mediator(NAME, application)
{
    // The connection's context is the application, not the mediator, so Qt does not break it when
    // the mediator goes. The lambda captures this, hence the stored handle.
    if (application)
        m_searchConnection =
            QObject::connect(application, &Orvelle::showSearchView, application, [this] { onShowSearchView(); });
}

OrvelleMediator::~OrvelleMediator()
{
    // Does nothing when onRemove() has already broken the connection.
    QObject::disconnect(m_searchConnection);
    delete m_progressIndicator.data(); // the pop-up layer forgets a deleted pop-up
}

// Shared ownership can keep the mediator alive after it leaves the bus; without this the search
// key would still push screens through it.
void OrvelleMediator::onRemove()
{
    QObject::disconnect(m_searchConnection);
}

ProgressIndicator *OrvelleMediator::progressIndicator() const
{
    return m_progressIndicator;
}

// Null when the view component is no Orvelle, so the push and pop paths test the result before
// they use the navigator.
Orvelle *OrvelleMediator::application() const
{
    return qobject_cast<Orvelle *>(getViewComponent());
}

// Each name here has a branch in handleNotification(); a new branch needs its name in this list
// too.
QStringList OrvelleMediator::listNotificationInterests() const
{
    return {Constants::VALIDATE_LOGIN, Constants::SHOW_PROGRESS_DIALOG, Constants::HIDE_PROGRESS_DIALOG,
            Constants::MODULE_SHELL_PROXY_INITIALIZED, Constants::SERVER_CONFIG_PROXY_INITIALIZED,
            Constants::USER_PROXY_INITIALIZED, ApplicationFacade::INITIALIZE_MOBILE_MODULE_SHELL,
            ApplicationFacade::PUSH_VIEW, ApplicationFacade::POP_VIEW, ApplicationFacade::POP_ALL_VIEWS,
            ApplicationFacade::POP_TO_FIRST_VIEW,
            // A failure while the chain runs must not leave the user behind its modal dialog.
            Constants::FATAL_SYSTEM_ERROR, Constants::SYSTEM_ERROR, Constants::SERVER_MISMATCH};
}

void OrvelleMediator::handleNotification(const Notification &notification)
{
    const QString &name = notification.getName();
    const QVariant &body = notification.getBody();
    Orvelle *app = application();
    if (name == Constants::VALIDATE_LOGIN) {
        // The type test comes first because toBool() would also convert strings and numbers: only
        // a real bool true makes the login silent.
        const bool silent = body.typeId() == QMetaType::Bool && body.toBool();
        pushView(LOGIN_VIEW, silent);
    } else if (name == Constants::SHOW_PROGRESS_DIALOG) {
        // The prompt is the first list entry; a missing body gives an empty prompt.
        const QVariantList args = body.toList();
        showProgress(args.isEmpty() ? QString() : args.first().toString());
    } else if (name == Constants::HIDE_PROGRESS_DIALOG) {
        hideProgress();
    } else if (name == ApplicationFacade::INITIALIZE_MOBILE_MODULE_SHELL) {
        startChain();
    } else if (name == Constants::MODULE_SHELL_PROXY_INITIALIZED) {
        m_moduleShellProxyInitialized = true;
        registerUserProxyWhenReady();
    } else if (name == Constants::SERVER_CONFIG_PROXY_INITIALIZED) {
        m_serverConfigProxyInitialized = true;
        // The shell gets the configuration before the user proxy can be registered, so it is in
        // place when the user's record is requested.
        ModuleShell::getInstance()->setServerConfig(body.value<std::shared_ptr<ServerConfigVO>>());
        registerUserProxyWhenReady();
    } else if (name == Constants::USER_PROXY_INITIALIZED) {
        finishChain(body);
    } else if (name == ApplicationFacade::PUSH_VIEW) {
        const QVariantList args = body.toList();
        // value() gives an invalid QVariant past the end, so a one-entry list pushes a screen
        // without data.
        pushView(args.value(0), args.value(1));
    } else if (name == ApplicationFacade::POP_VIEW) {
        if (app) {
            // The menu closes before the stack changes, so it is not left open over a different
            // screen.
            app->setViewMenuOpen(false);
            app->navigator()->popView();
        }
    } else if (name == ApplicationFacade::POP_ALL_VIEWS) {
        if (app) {
            app->setViewMenuOpen(false);
            app->navigator()->popAll();
        }
    } else if (name == ApplicationFacade::POP_TO_FIRST_VIEW) {
        if (app) {
            app->setViewMenuOpen(false);
            app->navigator()->popToFirstView();
        }
    } else if (name == Constants::SERVER_MISMATCH) {
        // A release mismatch calls back no one: reported, it stops the chain as any failure does.
        if (m_chainRunning)
            ModuleShell::getInstance()->reportSystemErrors({MarvossError(QString(), MarvossError::RELEASE_VERSION)},
                                                           true);
    } else if (name == Constants::FATAL_SYSTEM_ERROR || name == Constants::SYSTEM_ERROR) {
        // Errors outside a chain are ignored here. The flag drops before the dialog closes, so a
        // further error notification finds no chain to stop.
        if (m_chainRunning) {
            qCDebug(lcOrvelleMediator) << "post-login chain stopped by an error";
            m_chainRunning = false;
            ModuleShell::getInstance()->hideProgressDialog();
        }
    }
}

void OrvelleMediator::pushView(const QVariant &viewClass, const QVariant &data)
{
    Orvelle *app = application();
    if (!app)
        return;
    // Resolved before the menu or the stack is touched: an unknown class leaves both as they were.
    const QMetaObject *cls = ViewRegistry::toViewClass(viewClass);
    if (!cls) {
        qCWarning(lcOrvelleMediator) << "push of an unknown screen class ignored" << viewClass;
        return;
    }
    app->setViewMenuOpen(false);
    app->navigator()->pushView(cls, data);
}

void OrvelleMediator::showProgress(const QString &prompt)
{
    // At most one indicator is up: a second request replaces the first, with its own prompt.
    hideProgress();
    auto *indicator = new ProgressIndicator;
    indicator->setPrompt(prompt);
    m_progressIndicator = indicator;
    ModuleShell::getInstance()->showPopUp(indicator, application(), true, {}, true);
}

void OrvelleMediator::hideProgress()
{
    // Also null when the pop-up was destroyed elsewhere, as QPointer clears itself.
    ProgressIndicator *indicator = m_progressIndicator;
    if (!indicator)
        return;
    indicator->stop();
    ModuleShell::getInstance()->hidePopUp(indicator);
    m_progressIndicator.clear();
    indicator->deleteLater();
}

void OrvelleMediator::startChain()
{
    // Reset so that a later sign-in waits for its own two answers and registers a user proxy
    // again.
    m_moduleShellProxyInitialized = false;
    m_serverConfigProxyInitialized = false;
    m_userProxyRegistered = false;
    // Set before the first request, because a failure may be reported while the requests are being
    // sent. The handler then clears it, and the test further down opens no dialog.
    m_chainRunning = true;
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    shell->loadClientConfig();
    // The client-configuration request leaves first; the server configuration's proxy asks
    // for its record as it is registered.
    if (m_serverConfigProxyFactory) {
        if (Facade *f = facade())
            f->registerProxy(m_serverConfigProxyFactory());
    } else {
        qCWarning(lcOrvelleMediator) << "no server-configuration proxy in this build";
    }
    // The requests are on their way while the dialog is built; their answers come later.
    if (m_chainRunning)
        shell->showProgressDialog(ResourceManager::instance().getString(
            Constants::BUNDLE_NAME, QStringLiteral("mobile.moduleShell.initializingPrompt")), true);
}

void OrvelleMediator::registerUserProxyWhenReady()
{
    // The first of the two answers returns here, the second passes, and a repeated one is stopped
    // by m_userProxyRegistered.
    if (!m_moduleShellProxyInitialized || !m_serverConfigProxyInitialized || m_userProxyRegistered)
        return;
    // Set before the registration, which itself sends a request, so a nested call cannot register
    // a second proxy.
    m_userProxyRegistered = true;
    if (!m_userProxyFactory) {
        qCWarning(lcOrvelleMediator) << "no user proxy in this build";
        return;
    }
    if (Facade *f = facade())
        f->registerProxy(m_userProxyFactory());
}

void OrvelleMediator::finishChain(const QVariant &body)
{
    m_chainRunning = false;
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    shell->hideProgressDialog();
    // A body of another type gives a null user; the locale is then skipped, but the chain still
    // finishes.
    const auto user = body.value<std::shared_ptr<UserVO>>();
    const std::shared_ptr<PreferenceVO> locale = user ? user->getPreference(PreferenceVO::LOCALE) : nullptr;
    shell->setUser(user);
    if (locale)
        sendNotification(Constants::SET_LOCALE, locale->value());
    // Sent last, when the dialog is closed, the user set and any locale change announced.
    sendNotification(ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED);
}

void OrvelleMediator::onShowSearchView()
{
    Orvelle *app = application();
    if (!app)
        return;
    // Not over a search screen that is active, sliding in, or waiting in the navigator's queue:
    // during a slide there is no active screen yet, and a second one would be pushed.
    const QMetaObject *search = ViewRegistry::viewClassNamed(SEARCH_VIEW);
    // inherits() also matches a class derived from the search screen. A null top lets the push go
    // ahead.
    const QMetaObject *top = app->navigator()->topViewClass();
    if (search && top && top->inherits(search))
        return;
    pushView(SEARCH_VIEW, QVariant());
}
