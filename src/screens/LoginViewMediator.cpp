#include "screens/LoginViewMediator.h"

#include "common/Constants.h"
#include "platform/Clock.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "screens/LoginView.h"
#include "screens/UnableToAuthenticateDialog.h"
#include "services/AccountDAO.h"
#include "services/DatabaseHelper.h"
#include "services/MarvossSessionProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ErrorPromptsMediator.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"

#include <QLineEdit>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLoginViewMediator, "clients.mobile.common.view.LoginViewMediator", QtCriticalMsg)

namespace {
// Set when a silent sign-in fails, cleared by any successful sign-in.
bool g_silentSignInSuspended = false;

// Replies with these codes reach neither callback of the request: the sign-in would wait for
// ever unless their report ends it.
const QList<std::int32_t> UNANSWERED_CODES = {MarvossError::SESSION_TIMEOUT, MarvossError::FORBIDDEN,
                                              MarvossError::RELEASE_VERSION};
} // namespace

LoginViewMediator::LoginViewMediator(OvView *view) : OvViewMediator(NAME, view)
{
    if (auto *login = qobject_cast<LoginView *>(view))
        listen(login, &LoginView::login, [this] { onLogin(); });
    if (Orvelle *app = Orvelle::instance())
        m_settingsConnection = QObject::connect(app, &Orvelle::mobileClientConfigChanged, app,
                                                [this] { fillPortalDefault(); });
}

LoginViewMediator::~LoginViewMediator()
{
    QObject::disconnect(m_settingsConnection);
}

void LoginViewMediator::dispose()
{
    QObject::disconnect(m_settingsConnection);
    OvViewMediator::dispose();
}

bool LoginViewMediator::isSilentSignInSuspended()
{
    return g_silentSignInSuspended;
}

void LoginViewMediator::resetSilentSignIn()
{
    g_silentSignInSuspended = false;
}

LoginView *LoginViewMediator::loginView() const
{
    return qobject_cast<LoginView *>(view());
}

QStringList LoginViewMediator::listNotificationInterests() const
{
    return {Constants::VALIDATE_LOGIN_SUCCESS, Constants::VALIDATE_LOGIN_FAULT,
            ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED, Constants::FATAL_SYSTEM_ERROR,
            Constants::SYSTEM_ERROR, Constants::SERVER_MISMATCH};
}

void LoginViewMediator::handleNotification(const Notification &notification)
{
    const QString &name = notification.getName();
    if (name == Constants::VALIDATE_LOGIN_SUCCESS)
        onLoginSuccess();
    else if (name == Constants::VALIDATE_LOGIN_FAULT)
        onLoginFault(notification.getBody().value<MarvossErrors>());
    else if (name == ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED)
        onShellInitialized();
    else if (name == Constants::FATAL_SYSTEM_ERROR || name == Constants::SYSTEM_ERROR)
        onSystemError(notification.getBody().value<MarvossErrors>());
    else if (name == Constants::SERVER_MISMATCH)
        onServerMismatch();
}

void LoginViewMediator::onViewActivate()
{
    LoginView *view = loginView();
    if (!view)
        return;
    // A login screen uncovered after another one signed in has nothing left to do: a user is
    // held and the session is not yet due for the renewal that the error prompts ask for.
    if (hasFreshSession()) {
        qCDebug(lcLoginViewMediator) << "signed in meanwhile; leaving the login screen";
        onShellInitialized();
        return;
    }

    fillPortalDefault();
    // At start-up the account store may still be deriving its key: the screen paints meanwhile,
    // and the stored account is read once the store is open.
    DatabaseHelper::whenOpen(view, [self = weak_from_this()] {
        const auto mediator = std::static_pointer_cast<LoginViewMediator>(self.lock());
        if (mediator && mediator->loginView())
            mediator->signInOrShowForm();
    });
}

void LoginViewMediator::signInOrShowForm()
{
    LoginView *view = loginView();
    const bool silent = view->isSilentSignIn();
    const std::shared_ptr<AccountVO> account = AccountDAO::getLastLoginAccount();
    if (silent && account && !g_silentSignInSuspended) {
        qCDebug(lcLoginViewMediator) << "silent sign-in with the most recent account";
        m_silent = true;
        doLogin(account->centralServer(), account->marvoss(), account->username(), account->password());
        return;
    }
    if (silent && account)
        qCDebug(lcLoginViewMediator) << "silent sign-in held back after a failed one; showing the form";
    // A sign-in of an earlier login screen that never got its answer must not cover the form.
    const auto shell = ModuleShell::getInstance();
    if (shell->isShowingProgress())
        shell->hideProgressDialog();
    view->setDisplayForm(true);
    if (account) {
        view->marvossName()->setText(account->marvoss());
        view->username()->setText(account->username());
        view->password()->setText(account->password());
    }
}

bool LoginViewMediator::hasFreshSession()
{
    const auto shell = ModuleShell::getInstance();
    if (!shell->user())
        return false;
    const QVariant started = shell->getInitParameters().value(Marvoss::SESSION_START_TIME_MILLIS);
    if (!started.isValid())
        return false;
    return double(Clock::currentTimeMillis()) - started.toDouble() <= double(ErrorPromptsMediator::SESSION_RENEW_AFTER_MS);
}

void LoginViewMediator::fillPortalDefault()
{
    LoginView *view = loginView();
    Orvelle *app = Orvelle::instance();
    if (view && app && view->portalURL()->text().isEmpty())
        view->portalURL()->setText(app->getPortalURL());
}

void LoginViewMediator::onLogin()
{
    LoginView *view = loginView();
    if (!view)
        return;
    QString portal = Orvelle::CENTRAL_SERVER_URL;
    portal.replace(portal.indexOf(Orvelle::PORTAL_DOMAIN_KEY), Orvelle::PORTAL_DOMAIN_KEY.size(),
                   view->portalURL()->text());
    const QString marvoss = view->marvossName()->text();
    const QString username = view->username()->text();
    const QString password = view->password()->text();
    if (marvoss.isEmpty() || username.isEmpty() || password.isEmpty()) {
        ModuleShell::getInstance()->reportSystemErrors({MarvossError(QString(), MarvossError::INVALID_LOGIN)}, false);
        return;
    }
    m_silent = false;
    doLogin(portal, marvoss, username, password);
}

void LoginViewMediator::doLogin(const QString &portalURL, const QString &marvoss, const QString &username,
                                const QString &password)
{
    m_portalURL = portalURL;
    m_marvoss = marvoss;
    m_username = username;
    m_password = password;
    Facade *f = facade();
    const auto proxy = f ? f->retrieveProxyAs<MarvossSessionProxy>(MarvossSessionProxy::NAME) : nullptr;
    if (!proxy) {
        qCWarning(lcLoginViewMediator) << "no session proxy registered; sign-in not started";
        return;
    }
    m_signingIn = true;
    proxy->loginCentralServer(portalURL, marvoss, username, password);
}

void LoginViewMediator::onLoginSuccess()
{
    m_signingIn = false;
    m_initializing = true;
    g_silentSignInSuspended = false;
    sendNotification(ApplicationFacade::INITIALIZE_MOBILE_MODULE_SHELL);
    if (m_username.isEmpty()) {
        // Not a sign-in of this screen: nothing to remember.
        return;
    }
    // One row per device and user name, holding the password and portal that just worked.
    if (!AccountDAO::storeAccount(AccountVO(-1, m_portalURL, m_marvoss, m_username, m_password)))
        qCWarning(lcLoginViewMediator) << "the account could not be stored; the next start asks again";
}

void LoginViewMediator::onLoginFault(const MarvossErrors &errors)
{
    endSignIn(true);
    Orvelle *app = Orvelle::instance();
    if (ToolBox::hasErrors(errors, {MarvossError::MARVOSS_CONNECTION}) && app && app->isRoamingEnabled()) {
        ModuleShell::getInstance()->showPopUp(new UnableToAuthenticateDialog, app, true, {}, true);
        return;
    }
    ModuleShell::getInstance()->reportSystemErrors(errors, false);
}

void LoginViewMediator::onServerMismatch()
{
    // Reported, the user sees it, and the report ends the sign-in below. A mismatch in the
    // configuration loading after the sign-in is the application mediator's to report.
    if (m_signingIn)
        ModuleShell::getInstance()->reportSystemErrors({MarvossError(QString(), MarvossError::RELEASE_VERSION)}, true);
}

void LoginViewMediator::onSystemError(const MarvossErrors &errors)
{
    if (m_initializing) {
        // The configuration loading stopped on this failure and its dialog is down: the
        // screen must not stay empty under the error.
        qCDebug(lcLoginViewMediator) << "loading after the sign-in failed; showing the form";
        m_initializing = false;
        endSignIn(true);
        return;
    }
    if (!m_signingIn || !ToolBox::hasErrors(errors, UNANSWERED_CODES))
        return;
    // The error prompts show the error; the sign-in's reply will not come.
    qCDebug(lcLoginViewMediator) << "sign-in ended by a reply that calls back no one";
    ModuleShell::getInstance()->hideProgressDialog();
    endSignIn(true);
}

void LoginViewMediator::endSignIn(bool failed)
{
    m_signingIn = false;
    if (failed && m_silent)
        g_silentSignInSuspended = true;
    m_silent = false;
    if (LoginView *view = loginView())
        view->setDisplayForm(true);
}

void LoginViewMediator::onShellInitialized()
{
    m_initializing = false;
    LoginView *view = loginView();
    ViewNavigator *navigator = view ? view->navigator() : nullptr;
    if (navigator && navigator->length() > 1) {
        sendNotification(ApplicationFacade::POP_VIEW);
        return;
    }
    const QMetaObject *first = navigator ? navigator->firstView() : nullptr;
    if (first)
        sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{QVariant::fromValue(first), QVariant()});
}
