/*
 * Creates the facade for a key on first request and maps the start-up notification to
 * StartupCommand before anyone can send it.
 */
#include "shell/ApplicationFacade.h"

#include "shell/StartupCommand.h"

#include <QObject>
#include <QVariant>

ApplicationFacade::ApplicationFacade(const QString &key) : Facade(key) {}

ApplicationFacade *ApplicationFacade::getInstance(const QString &key)
{
    Facade *facade = Facade::getInstance(key, [](const QString &k) {
        // The constructor is protected, which std::make_unique could not reach. The command is
        // registered before the facade is handed over.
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
    m_initialized = true;
}
