#include "shell/StartupCommand.h"

#include "platform/Facade.h"
#include "platform/IMediator.h"
#include "platform/Notification.h"
#include "services/MarvossSessionProxy.h"
#include "shell/Constants.h"
#include "shell/ErrorPromptsMediator.h"
#include "shell/IApplication.h"
#include "shell/ModuleShell.h"

#include <QLoggingCategory>
#include <QObject>

Q_LOGGING_CATEGORY(lcStartupCommand, "clients.mobile.moduleShell.StartupCommand", QtCriticalMsg)

void StartupCommand::execute(const Notification &notification)
{
    Facade *f = facade();
    if (!f)
        return;
    QObject *application = notification.getBody().value<QObject *>();
    auto *host = dynamic_cast<IApplication *>(application);
    if (!host)
        qCWarning(lcStartupCommand) << "start-up without an application object: no application mediator";

    // 1-3. Commands for "logout", "saveMediaPlaybackSession" and "resetMediaPlaybackSession"
    //      (LogoutCommand, SaveMediaPlaybackSessionCommand, ResetMediaPlaybackSessionCommand)
    //      are registered here, in that order, once they exist.

    // 4. The shell state service.
    f->registerProxy(ModuleShell::getInstance());

    // 5. The sign-in.
    f->registerProxy(std::make_shared<MarvossSessionProxy>());

    // 6-8. Then the proxies AlbumsProxy ("albumsProxy"), MarvossMediaSourceProxy
    //      ("MarvossMediaSourceProxy", polling off) and DirectoryContentsProxy
    //      ("DirectoryContentsProxy"), in that order, once they exist.

    // 9. The application mediator.
    if (host)
        f->registerMediator(host->createApplicationMediator());

    // 10. The error prompts.
    f->registerMediator(std::make_shared<ErrorPromptsMediator>(host ? host->errorDialogFactory() : nullptr));

    // 11.
    sendNotification(Constants::REGISTRATION_COMPLETE);
}
