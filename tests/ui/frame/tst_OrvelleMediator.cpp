/*
 * Builds a whole Orvelle window for each test, drives it by facade notifications and signals, and
 * checks what its mediator does to the screen stack, the pop-ups and the start-up chain.
 * startApp() has to run before facade(), nav() or mediator(), which all reach through m_app. It
 * also puts a recording mediator and counting proxies in place, so a test sends the proxies'
 * notifications itself and can stop the chain between two steps. The shell, the HTTP service and
 * the view registry are shared by the whole process, which is why cleanup() brings them back to a
 * known state.
 */
#include "app/OrvelleScreens.h"
#include "common/Constants.h"
#include "model/ServerConfigVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "platform/Proxy.h"
#include "platform/ResourceManager.h"
#include "screens/HomeView.h"
#include "screens/LoginView.h"
#include "screens/SearchView.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OrvelleMediator.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/frame/ViewRegistry.h"
#include "ui/popups/ErrorDialog.h"
#include "ui/popups/PopUpManager.h"
#include "ui/popups/ProgressIndicator.h"
#include "ui/popups/ViewMenu.h"

#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/widgets/ScreenRegistration.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Stands for the server-configuration and user proxies: counts its registrations.
class CountingProxy : public Proxy
{
public:
    // The counter is borrowed: the tests pass members of the test object, which outlive the window
    // and the facade that holds the proxy.
    CountingProxy(const QString &name, int *count) : Proxy(name), m_count(count) {}
    // Counts at registration and not at construction, so a proxy that is made but not registered
    // leaves the number alone. It requests nothing, so the chain waits until the test sends the
    // proxy's notification.
    void onRegister() override { ++*m_count; }

private:
    int *m_count;
};

// The children are spliced in as raw XML without escaping, so a caller must pass well-formed
// elements. Without them the user has a name but no preferences, and therefore no locale.
std::shared_ptr<UserVO> user(const QByteArray &children = {})
{
    const QByteArray xml = QByteArray("<user username=\"ann\">") + children + QByteArray("</user>");
    return std::make_shared<UserVO>(XmlElement::parse(xml));
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. init() and cleanup() run around each row, so rows never share a window.
class TestOrvelleMediator : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    // Null in signed-out tests unless the test makes one itself. A fixture that is already there
    // is kept by startApp().
    std::unique_ptr<FakeServerFixture> m_fixture;
    std::unique_ptr<Orvelle> m_app;
    // Held here as well as registered with the facade, so that tests can read the names and bodies
    // it has collected.
    std::shared_ptr<RecordingMediator> m_recorder;
    int m_serverConfigProxies = 0;
    int m_userProxies = 0;

    Facade *facade() const { return m_app->facade(); }
    ViewNavigator *nav() const { return m_app->navigator(); }
    std::shared_ptr<OrvelleMediator> mediator() const
    {
        return facade()->retrieveMediatorAs<OrvelleMediator>(OrvelleMediator::NAME);
    }
    // Picks the pop-ups of one type in the manager's own order. The pointers are not owned and are
    // good only while the pop-up is up, so the tests ask again after each step instead of keeping
    // one.
    template<class T>
    QList<T *> popUps() const
    {
        QList<T *> out;
        for (QWidget *w : m_app->popUpManager()->popUps())
            if (auto *t = qobject_cast<T *>(w))
                out << t;
        return out;
    }
    // The order inside matters: the user is set before the window exists, so that start() already
    // finds the session state, and the recorder and factories follow start(), so that start-up
    // itself is not recorded.
    void startApp(bool signedIn)
    {
        if (signedIn) {
            // Every signed-in activation sends the quiet search: give it a device to answer.
            if (!m_fixture) {
                QString error;
                m_fixture = FakeServerFixture::signedInDevice(&error);
                QVERIFY2(m_fixture, qPrintable(error));
            }
            ModuleShell::getInstance()->setUser(user());
        }
        m_app = std::make_unique<Orvelle>();
        // No file is at this path, so settings on the machine that runs the test cannot change the
        // result.
        m_app->setSettingsFile(QStringLiteral("/nonexistent/settings.xml"));
        m_app->resize(480, 800);
        // With no slide a push is complete when the call returns, and tests may read the active
        // view at once. It is set before start(), which already pushes screens.
        nav()->setTransitionDuration(0);
        m_app->start();
        m_recorder = std::make_shared<RecordingMediator>(QStringLiteral("recorder"), QStringList{Constants::SET_LOCALE, ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED,
                                     Constants::MODULE_SHELL_PROXY_INITIALIZED});
        facade()->registerMediator(m_recorder);
        mediator()->setServerConfigProxyFactory([this] {
            return std::make_shared<CountingProxy>(QStringLiteral("ServerConfigProxy"), &m_serverConfigProxies);
        });
        mediator()->setUserProxyFactory(
            [this] { return std::make_shared<CountingProxy>(QStringLiteral("UserSessionProxy"), &m_userProxies); });
    }

private Q_SLOTS:
    void init()
    {
        m_serverConfigProxies = 0;
        m_userProxies = 0;
    }

    void cleanup()
    {
        // No answer of this test may land in the next one.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        // The window goes before the fixture, so no screen outlives the server it talks to, and
        // the client state is reset last, when no window uses it.
        m_recorder.reset();
        m_app.reset();
        m_fixture.reset();
        FakeServerFixture::resetClientState();
        // A test may have taken screens out of the registry.
        OrvelleScreens::registerAll();
    }

    void startUpPushesTheSignInOverTheHomeScreen()
    {
        startApp(false);
        QCOMPARE(nav()->length(), 2);
        QVERIFY(qobject_cast<LoginView *>(nav()->activeView()));
        QCOMPARE(nav()->activeView()->data(), QVariant(true));
        // A class has one static meta-object, so comparing the pointers compares the classes. The
        // entry is checked this way because the home screen lies under the sign-in and is not the
        // active view.
        QCOMPARE(nav()->entries().first().viewClass, &HomeView::staticMetaObject);
    }

    void validateLoginReadsItsBodyAsABoolean_data()
    {
        QTest::addColumn<QVariant>("body");
        QTest::addColumn<bool>("silent");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        // QVariant::toBool() would turn this text into true. Expecting false pins down that only a
        // real boolean asks for the silent sign-in; text or an empty body gives the ordinary one.
        QTest::newRow("text") << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("none") << QVariant() << false;
    }

    void validateLoginReadsItsBodyAsABoolean()
    {
        QFETCH(QVariant, body);
        QFETCH(bool, silent);
        startApp(true);
        // Without a fresh session the login screen stays up instead of leaving at once.
        m_fixture->clearClientSession();
        facade()->sendNotification(Constants::VALIDATE_LOGIN, body);
        auto *login = qobject_cast<LoginView *>(nav()->activeView());
        QVERIFY(login);
        QCOMPARE(login->isSilentSignIn(), silent);
    }

    void oneProgressDialogAtATimeWithTheLatestPrompt()
    {
        startApp(true);
        auto shell = ModuleShell::getInstance();
        shell->showProgressDialog(QStringLiteral("first"), true);
        shell->showProgressDialog(QStringLiteral("second"), false);
        QCOMPARE(popUps<ProgressIndicator>().size(), 1);
        QCOMPARE(popUps<ProgressIndicator>().first()->prompt(), QStringLiteral("second"));
        // Modal although the two calls passed different second arguments, true and then false.
        QVERIFY(m_app->popUpManager()->isModal(popUps<ProgressIndicator>().first()));
        shell->hideProgressDialog();
        QVERIFY(popUps<ProgressIndicator>().isEmpty());
        // The mediator has to forget the dialog as well as close it, so that the repeated hide
        // below finds nothing to act on.
        QVERIFY(!mediator()->progressIndicator());
        shell->hideProgressDialog(); // nothing to take down
        QVERIFY(!shell->isShowingModalPopUp());
    }

    void theProgressDialogBlocksInputToTheScreens()
    {
        // Signed out, the sign-in is the active screen, and its submit button gives the test
        // something to click under the dialog.
        startApp(false);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        auto *login = qobject_cast<LoginView *>(nav()->activeView());
        QVERIFY(login);
        QSignalSpy submitted(login, &LoginView::login);
        ModuleShell::getInstance()->showProgressDialog(QStringLiteral("wait"), true);
        QTest::mouseClick(login->submitBtn(), Qt::LeftButton);
        QCOMPARE(submitted.count(), 0);
        ModuleShell::getInstance()->hideProgressDialog();
        // The same click now gets through. This shows that the zero above came from the dialog and
        // not from a button that does nothing when clicked.
        QTest::mouseClick(login->submitBtn(), Qt::LeftButton);
        QCOMPARE(submitted.count(), 1);
    }

    // Walks the start-up chain step by step. The first notification brings the progress dialog and
    // the server configuration proxy; the user proxy follows only when the server and the client
    // configuration are both in; the user's arrival ends the chain and takes the dialog down.
    void theChainAsksForTheUserOnceBothConfigurationsAreIn()
    {
        // This test makes its own fixture, since a signed-out startApp() makes none and the client
        // configuration still has to come from somewhere.
        m_fixture = std::make_unique<FakeServerFixture>();
        QVERIFY2(m_fixture->start(false), qPrintable(m_fixture->errorString()));
        m_fixture->signIn();
        startApp(false);

        facade()->sendNotification(ApplicationFacade::INITIALIZE_MOBILE_MODULE_SHELL);
        QCOMPARE(popUps<ProgressIndicator>().size(), 1);
        QCOMPARE(popUps<ProgressIndicator>().first()->prompt(),
                 ResourceManager::instance().getString(Constants::BUNDLE_NAME,
                                                       QStringLiteral("mobile.moduleShell.initializingPrompt")));
        QCOMPARE(m_serverConfigProxies, 1);

        // The server configuration first: the user waits for the client configuration.
        auto serverConfig = std::make_shared<ServerConfigVO>(XmlElement::parse("<serverConfig release=\"3\"/>"));
        facade()->sendNotification(Constants::SERVER_CONFIG_PROXY_INITIALIZED, QVariant::fromValue(serverConfig));
        QCOMPARE(ModuleShell::getInstance()->serverConfig(), serverConfig);
        QCOMPARE(m_userProxies, 0);
        // The client configuration arrives through the event loop, so this waits for it. By then
        // the server configuration is in, and the count of user proxies goes from 0 to 1.
        QTRY_COMPARE(m_recorder->count(Constants::MODULE_SHELL_PROXY_INITIALIZED), 1);
        QCOMPARE(m_userProxies, 1);
        // A repeated server configuration finds both halves in again; it must not ask for the user
        // a second time, so the count stays at 1.
        facade()->sendNotification(Constants::SERVER_CONFIG_PROXY_INITIALIZED, QVariant::fromValue(serverConfig));
        QCOMPARE(m_userProxies, 1);

        auto signedIn = user("<preferences><preference name=\"locale\" value=\"de_DE\"/></preferences>");
        facade()->sendNotification(Constants::USER_PROXY_INITIALIZED, QVariant::fromValue(signedIn));
        QVERIFY(popUps<ProgressIndicator>().isEmpty());
        QCOMPARE(ModuleShell::getInstance()->user(), signedIn);
        // The order is part of the check: the locale goes out before the notification that ends
        // the chain, so whoever listens for the end finds the user's language already announced.
        QCOMPARE(m_recorder->names(), (QStringList{Constants::MODULE_SHELL_PROXY_INITIALIZED, Constants::SET_LOCALE,
                                                   ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED}));
        // Index 1 is SET_LOCALE by the comparison just made; its body is the value of the user's
        // locale preference.
        QCOMPARE(m_recorder->entries[1].body.toString(), QStringLiteral("de_DE"));
    }

    // Sends the last step alone, with a user who has no preferences. SET_LOCALE is left out
    // instead of going out with an empty body, and the end is still announced.
    void aUserWithoutLocaleStillEndsTheChain()
    {
        startApp(false);
        facade()->sendNotification(Constants::USER_PROXY_INITIALIZED, QVariant::fromValue(user()));
        QCOMPARE(m_recorder->names(), QStringList{ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED});
    }

    void aFailedChainTakesTheProgressDialogDownAndShowsTheError()
    {
        startApp(false);
        facade()->sendNotification(ApplicationFacade::INITIALIZE_MOBILE_MODULE_SHELL);
        QCOMPARE(popUps<ProgressIndicator>().size(), 1);
        // The user request fails: the proxy reports it as fatal.
        ModuleShell::getInstance()->reportSystemErrors(
            {MarvossError(QStringLiteral("no user"), MarvossError::FORBIDDEN)}, true);
        // The chain stops here, so nothing later would take the progress dialog down; it must go
        // now, or it would go on blocking input along with the error.
        QVERIFY(popUps<ProgressIndicator>().isEmpty());
        QCOMPARE(popUps<ErrorDialog>().size(), 1);
        QCOMPARE(popUps<ErrorDialog>().first()->error().errorID(), MarvossError::FORBIDDEN);
        QCOMPARE(m_app->popUpManager()->topModalPopUp(), popUps<ErrorDialog>().first());
    }

    void theSearchScreenOpensUnlessItIsActive()
    {
        startApp(true);
        // The test emits the window's signal itself, in place of the search key or menu item.
        Q_EMIT m_app->showSearchView();
        QVERIFY(qobject_cast<SearchView *>(nav()->activeView()));
        const int length = nav()->length();
        Q_EMIT m_app->showSearchView();
        QCOMPARE(nav()->length(), length);
    }

    // Whether the search screen is active, sliding in, or queued behind another change, the
    // search key or menu item never stacks a second one.
    void aSecondSearchScreenIsNeverPushedWhileOneIsActiveOrArriving_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("during its slide") << "slide";
        QTest::newRow("queued behind another slide") << "queued";
        QTest::newRow("queued behind an activation") << "activation";
    }

    void aSecondSearchScreenIsNeverPushedWhileOneIsActiveOrArriving()
    {
        QFETCH(QString, when);
        startApp(true);
        // Set only after startApp(), so the first screens appear at once and just the pushes below
        // slide. The 200 ms leave time to ask again in the middle of a slide.
        nav()->setTransitionDuration(200);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        // Counts stack entries by class and not the active view, because a second search screen
        // lying under the first must be found too.
        const auto searches = [this] {
            int count = 0;
            for (const ViewNavigator::Entry &entry : nav()->entries())
                count += entry.viewClass == &SearchView::staticMetaObject ? 1 : 0;
            return count;
        };
        if (when == u"slide") {
            Q_EMIT m_app->showSearchView();
            QVERIFY(nav()->isTransitioning());
            // During a slide no view is active, so a check of the active view alone would let a
            // second search screen through. This row covers that gap.
            QVERIFY(!nav()->activeView());
        } else if (when == u"queued") {
            facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                       QVariantList{QStringLiteral("HomeView"), QVariant()});
            QVERIFY(nav()->isTransitioning());
            Q_EMIT m_app->showSearchView();
        } else {
            // A screen whose activation opens the search screen twice: the second arrives
            // while the first waits in the queue.
            QMetaObject::Connection once;
            // The lambda holds this variable by reference, so it must live until the view is
            // created; the wait at the end of the block sees to that. Disconnecting at the first
            // call keeps the search screen, created next, from getting the same handler.
            once = QObject::connect(nav(), &ViewNavigator::viewCreated, m_app.get(), [this, &once](OvView *view) {
                QObject::disconnect(once);
                QObject::connect(view, &OvView::ovViewActivate, m_app.get(), [this] {
                    Q_EMIT m_app->showSearchView();
                    Q_EMIT m_app->showSearchView();
                });
            });
            facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                       QVariantList{QStringLiteral("HomeView"), QVariant()});
            // Waits past the home screen's slide: its activation has asked twice, one search
            // screen is on the stack and is now sliding in.
            QTRY_VERIFY(nav()->isTransitioning() && searches() == 1);
        }
        // One more request, whichever state the row has reached. In the "activation" row it is the
        // third.
        Q_EMIT m_app->showSearchView();
        QTRY_VERIFY(!nav()->isTransitioning());
        QCOMPARE(searches(), 1);
        QVERIFY(qobject_cast<SearchView *>(nav()->activeView()));
        // The last state, with the search screen active and no slide running: the request must
        // still add nothing.
        Q_EMIT m_app->showSearchView();
        QCOMPARE(searches(), 1);
    }

    // The mediator names screens only by their registrations: a name that is not registered
    // is logged and leaves the stack as it is.
    void anUnregisteredScreenLeavesTheStackAsItIs_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("push of an unknown name") << "push";
        QTest::newRow("sign-in without its screen") << "sign-in";
        QTest::newRow("search without its screen") << "search";
    }

    void anUnregisteredScreenLeavesTheStackAsItIs()
    {
        QFETCH(QString, trigger);
        startApp(true);
        const QList<ViewNavigator::Entry> before = nav()->entries();
        OvView *active = nav()->activeView();
        QVERIFY(active);
        // With only the home screen registered again, the names of the sign-in and search screens
        // no longer resolve, just like a name that never existed. cleanup() registers them all
        // again.
        ViewRegistry::clear();
        ViewRegistry::registerView<HomeView>();
        // Switches the category's warnings on, since ignoreMessage() below also demands the
        // message: the test fails if the warning does not come.
        QLoggingCategory::setFilterRules(QStringLiteral("OrvelleMediator.warning=true"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("push of an unknown screen class ignored")));
        if (trigger == u"push")
            facade()->sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{QStringLiteral("NoSuchView"), 1});
        else if (trigger == u"sign-in")
            facade()->sendNotification(Constants::VALIDATE_LOGIN, true);
        else
            Q_EMIT m_app->showSearchView();
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(nav()->length(), before.size());
        QCOMPARE(nav()->entries().first().viewClass, before.first().viewClass);
        // The same object and not just the same class: the active screen must be neither replaced
        // nor, as the next check shows, deactivated.
        QCOMPARE(nav()->activeView(), active);
        QVERIFY(active->isActive());
    }

    void navigationClosesTheViewMenuFirst_data()
    {
        QTest::addColumn<QString>("notification");
        QTest::newRow("push") << ApplicationFacade::PUSH_VIEW;
        QTest::newRow("pop") << ApplicationFacade::POP_VIEW;
        QTest::newRow("pop all") << ApplicationFacade::POP_ALL_VIEWS;
        QTest::newRow("pop to first") << ApplicationFacade::POP_TO_FIRST_VIEW;
    }

    // Only the menu is checked, directly after each notification, so closing it must happen within
    // the call. A push gets the class as a meta-object here, where other tests pass a name; the
    // other three notifications carry no body.
    void navigationClosesTheViewMenuFirst()
    {
        QFETCH(QString, notification);
        startApp(true);
        m_app->setViewMenuOpen(true);
        QVERIFY(m_app->viewMenuOpen());
        const QVariant body =
            notification == ApplicationFacade::PUSH_VIEW
                ? QVariant(QVariantList{QVariant::fromValue(&SearchView::staticMetaObject), QVariant()})
                : QVariant();
        facade()->sendNotification(notification, body);
        QVERIFY(!m_app->viewMenuOpen());
    }
};

QTEST_MAIN(TestOrvelleMediator)
#include "tst_OrvelleMediator.moc"
