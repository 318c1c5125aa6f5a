/*
 * Makes the application's facade on demand and launches the program through it. getInstance()
 * registers StartupCommand while the facade is being made, so the command is in place before
 * startup() can send its notification.
 */
#include "shell/ApplicationFacade.h"

#include "shell/StartupCommand.h"

#include <QObject>
#include <QVariant>

// Both initializeController() and startup() use this name; they must agree or the command is not
// run.
const QString ApplicationFacade::STARTUP = QStringLiteral("startup");
const QString ApplicationFacade::INITIALIZE_MOBILE_MODULE_SHELL = QStringLiteral("initializeMobileModuleShell");
const QString ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED = QStringLiteral("mobileModuleShellInitialized");
// The body is a list of the view's class name and its data, as LogoutCommand sends it.
const QString ApplicationFacade::PUSH_VIEW = QStringLiteral("pushView");
const QString ApplicationFacade::POP_VIEW = QStringLiteral("popView");
const QString ApplicationFacade::POP_ALL_VIEWS = QStringLiteral("popAllViews");
const QString ApplicationFacade::POP_TO_FIRST_VIEW = QStringLiteral("popToFirstView");
const QString ApplicationFacade::ERROR_REPORTED = QStringLiteral("errorReported");

ApplicationFacade::ApplicationFacade(const QString &key) : Facade(key) {}

ApplicationFacade *ApplicationFacade::getInstance(const QString &key)
{
    Facade *facade = Facade::getInstance(key, [](const QString &k) {
        auto made = std::unique_ptr<ApplicationFacade>(new ApplicationFacade(k));
        made->initializeController();
        return std::unique_ptr<Facade>(std::move(made));
    });
    return dynamic_cast<ApplicationFacade *>(facade);
}

void ApplicationFacade::initializeController()
{
    registerCommand<StartupCommand>(STARTUP);
}

void ApplicationFacade::startup(QObject *application)
{
    if (m_initialized)
        return;
    sendNotification(STARTUP, QVariant::fromValue(application));
    // Set after the send has returned, so initialized() reads false until then.
    m_initialized = true;
}
