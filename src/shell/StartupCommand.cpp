/*
 * Builds the running application by registering its parts on the facade: first the commands, then
 * the proxies from shell state and sign-in to data, then the mediators, and last a notification
 * that all is in place. Parts registered later can look up the earlier ones, so the order is part
 * of the contract.
 */
#include "shell/StartupCommand.h"

#include "common/Constants.h"
#include "common/IApplication.h"
#include "platform/Facade.h"
#include "platform/IMediator.h"
#include "platform/Notification.h"
#include "services/AlbumsProxy.h"
#include "services/DirectoryContentsProxy.h"
#include "services/MarvossMediaSourceProxy.h"
#include "services/MarvossSessionProxy.h"
#include "shell/ErrorPromptsMediator.h"
#include "shell/LogoutCommand.h"
#include "shell/ModuleShell.h"
#include "shell/ResetMediaPlaybackSessionCommand.h"
#include "shell/SaveMediaPlaybackSessionCommand.h"

#include <QLoggingCategory>
#include <QObject>

Q_LOGGING_CATEGORY(lcStartupCommand, "clients.mobile.moduleShell.StartupCommand", QtCriticalMsg)

void StartupCommand::execute(const Notification &notification)
{
    // Without a facade there is nowhere to register, so start-up stops before it has changed
    // anything.
    Facade *f = facade();
    if (!f)
        return;
    QObject *application = notification.getBody().value<QObject *>();
    // A cast across to an interface, which qobject_cast may not know. A missing or foreign body
    // gives null here too, and start-up goes on without the application mediator and with a null
    // dialog factory for the error prompts.
    auto *host = dynamic_cast<IApplication *>(application);
    if (!host)
        qCWarning(lcStartupCommand) << "start-up without an application object: no application mediator";

    // 1-3. The commands.
    f->registerCommand<LogoutCommand>(Constants::LOGOUT);
    f->registerCommand<SaveMediaPlaybackSessionCommand>(Constants::SAVE_MEDIA_PLAYBACK_SESSION);
    f->registerCommand<ResetMediaPlaybackSessionCommand>(Constants::RESET_MEDIA_PLAYBACK_SESSION);

    // 4. The shell state service.
    f->registerProxy(ModuleShell::getInstance());

    // 5. The sign-in.
    f->registerProxy(std::make_shared<MarvossSessionProxy>());

    // 6-8. The data proxies; this client does not poll.
    f->registerProxy(std::make_shared<AlbumsProxy>());
    // False turns off polling for this proxy.
    f->registerProxy(std::make_shared<MarvossMediaSourceProxy>(false));
    f->registerProxy(std::make_shared<DirectoryContentsProxy>());

    // 9. The application mediator.
    if (host)
        f->registerMediator(host->createApplicationMediator());

    // 10. The error prompts.
    f->registerMediator(std::make_shared<ErrorPromptsMediator>(host ? host->errorDialogFactory() : nullptr));

    // 11.
    sendNotification(Constants::REGISTRATION_COMPLETE);
}
