/*
 * Starts the application facade and checks what is registered, in which order, and that a second
 * start changes nothing. The order is seen from inside: a probe mediator, handed out by a fake
 * application, writes to a shared log when it is registered and when it is notified. The tests
 * then compare that log and query the facade for commands, proxies and mediators. The core, the
 * shell and the log are shared by the whole process, so cleanup() clears them after each test.
 */
#include "common/Constants.h"
#include "common/IApplication.h"
#include "platform/Facade.h"
#include "services/AlbumsProxy.h"
#include "services/DirectoryContentsProxy.h"
#include "services/MarvossMediaSourceProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ErrorPromptsMediator.h"
#include "shell/ModuleShell.h"

#include "shell/ShellTestDoubles.h"

#include <QtTest>

namespace {
const QString KEY = QStringLiteral("orvelle");

// Notes what was registered by the time each registration ran.
QStringList g_log;

// Takes the place of the application's own mediator. It looks the core up by KEY and logs whether
// the shell proxy and the error prompts mediator exist at that moment.
class ProbeMediator : public RecordingMediator
{
public:
    ProbeMediator() : RecordingMediator(QStringLiteral("marvossMobileMediator"), {Constants::REGISTRATION_COMPLETE}) {}
    void onRegister() override
    {
        Facade *f = Facade::existingInstance(KEY);
        // The flags are written as 1 or 0, so a shell that is present and prompts that are missing
        // read "shell 1; prompts 0".
        g_log << QStringLiteral("app mediator; shell %1; prompts %2")
                     .arg(f->hasProxy(ModuleShell::NAME))
                     .arg(f->hasMediator(ErrorPromptsMediator::NAME));
    }
    void handleNotification(const Notification &n) override
    {
        Facade *f = Facade::existingInstance(KEY);
        g_log << QStringLiteral("%1; prompts %2").arg(n.getName()).arg(f->hasMediator(ErrorPromptsMediator::NAME));
    }
};

class FakeApplication : public QObject, public IApplication
{
public:
    // The counter shows how often startup asked for a mediator, which a lookup by name could not
    // tell.
    std::shared_ptr<IMediator> createApplicationMediator() override
    {
        ++mediatorsMade;
        return std::make_shared<ProbeMediator>();
    }
    IErrorDialogFactory *errorDialogFactory() override { return nullptr; }
    int mediatorsMade = 0;
};
} // namespace

class TestStartupCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // A core left behind would count as started already, and the next test's startup() would
        // register nothing.
        Facade::removeCore(KEY);
        ModuleShell::resetInstance();
        g_log.clear();
    }

    void registersInOrderOnceAndThenAnnouncesIt()
    {
        FakeApplication app;
        ApplicationFacade *facade = ApplicationFacade::getInstance(KEY);
        facade->startup(&app);
        // The repeated call is the point of the test: it may neither make a second mediator nor
        // add a line to the log.
        facade->startup(&app);

        QVERIFY(facade->initialized());
        QCOMPARE(app.mediatorsMade, 1);
        // The first line places the application's mediator after the shell proxy and before the
        // error prompts. The second shows that the announcement comes once the prompts are in
        // place too.
        QCOMPARE(g_log, (QStringList{QStringLiteral("app mediator; shell 1; prompts 0"),
                                     QStringLiteral("registrationComplete; prompts 1")}));
        // The registered proxy has to be the shared shell instance itself. The cast gives both
        // sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(facade->retrieveProxy(ModuleShell::NAME), std::static_pointer_cast<IProxy>(ModuleShell::getInstance()));
    }

    void registersTheSessionCommandsAndTheDataProxies()
    {
        FakeApplication app;
        ApplicationFacade *facade = ApplicationFacade::getInstance(KEY);
        facade->startup(&app);
        // The name goes into the failure message, as the loop would otherwise not tell which
        // command is missing.
        for (const QString &name : {Constants::LOGOUT, Constants::SAVE_MEDIA_PLAYBACK_SESSION, Constants::RESET_MEDIA_PLAYBACK_SESSION})
            QVERIFY2(facade->hasCommand(name), qPrintable(name));
        QVERIFY(facade->retrieveProxyAs<AlbumsProxy>(QStringLiteral("albumsProxy")));
        QVERIFY(facade->retrieveProxyAs<DirectoryContentsProxy>(QStringLiteral("DirectoryContentsProxy")));
        const auto mediaSources = facade->retrieveProxyAs<MarvossMediaSourceProxy>(QStringLiteral("MarvossMediaSourceProxy"));
        QVERIFY(mediaSources);
        // Startup registers this proxy but must leave its polling off.
        QVERIFY(!mediaSources->isPolling());
    }

    void startsWithoutAnApplicationMediatorWhenTheBodyIsNoApplication()
    {
        // A plain QObject does not implement IApplication, so no mediator can be asked of it. The
        // rest of the startup still has to take place.
        QObject notAnApplication;
        ApplicationFacade *facade = ApplicationFacade::getInstance(KEY);
        facade->startup(&notAnApplication);
        QVERIFY(facade->hasProxy(ModuleShell::NAME));
        QVERIFY(facade->hasMediator(ErrorPromptsMediator::NAME));
        QVERIFY(!facade->hasMediator(QStringLiteral("marvossMobileMediator")));
    }
};

QTEST_GUILESS_MAIN(TestStartupCommand)
#include "tst_StartupCommand.moc"
