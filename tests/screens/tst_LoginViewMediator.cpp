// Sign-in end to end: the application against the fake portal (HTTPS, test CA) and device.
#include "common/Constants.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "remote/Marvoss.h"
#include "screens/HomeView.h"
#include "screens/LoginView.h"
#include "screens/LoginViewMediator.h"
#include "screens/UnableToAuthenticateDialog.h"
#include "services/AccountDAO.h"
#include "services/DatabaseHelper.h"
#include "shell/ApplicationFacade.h"
#include "shell/ErrorPromptsMediator.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/popups/ErrorDialog.h"
#include "ui/popups/PopUpManager.h"
#include "ui/popups/ProgressIndicator.h"

#include "shell/ShellTestDoubles.h"
#include "support/EventWait.h"
#include "support/FakeServerFixture.h"
#include "support/widgets/ScreenRegistration.h"

#include <sqlite3.h>

#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString OTHER_USER = QStringLiteral("second");
const QString OTHER_PASSWORD = QStringLiteral("other-Pa55");
// Upper limit for one wait, in milliseconds. The waits return as soon as their condition holds, so
// a large value costs time only on failure.
constexpr int WAIT_MS = 20000;

// Global because Qt takes the message handler as a plain function pointer, which cannot carry a
// capture.
QStringList g_log;
void collectLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    g_log << QString::fromLatin1(context.category ? context.category : "") + u' ' + message;
}

// Changes the stored time of one account, so that a test decides which account counts as the most
// recent. The database must be open, since the statement runs on the connection of DatabaseHelper.
void setLastLogin(const QString &username, const char *when)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(DatabaseHelper::sqlConnection(), "UPDATE account SET lastLogin=? WHERE username=?", -1, &stmt,
                       nullptr);
    // Parameter indexes start at 1 in SQLite. SQLITE_TRANSIENT makes it copy the text, so the
    // buffers need not outlive the bind call.
    sqlite3_bind_text(stmt, 1, when, -1, SQLITE_TRANSIENT);
    const QByteArray user = username.toUtf8();
    sqlite3_bind_text(stmt, 2, user.constData(), -1, SQLITE_TRANSIENT);
    // An UPDATE returns no rows, so success is SQLITE_DONE. That is also the result when no row
    // has this username.
    QCOMPARE(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
}
} // namespace

// init gives each test an empty storage directory and fresh servers but starts no application, so
// a test can first seed the store or script a fault and then call startApp. Tests judge a run by
// three traces: the notifications in m_heard, the requests in m_road and the pop-ups on screen.
// stopApp followed by startApp plays a restart against the same store and the same servers.
class TestLoginViewMediator : public QObject
{
    Q_OBJECT

    ScreenRegistration m_screens; // first: registered before any window, cleared after
    // Not reset in cleanup: the old directory is removed when init assigns the next one, after
    // cleanup has closed the database in it.
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<FakeServerFixture> m_servers;
    std::unique_ptr<Orvelle> m_app;
    // Made anew by startApp, so its counts cover one run of the application and start again from
    // zero after a restart.
    std::shared_ptr<RecordingMediator> m_heard;
    // Short names of the requests in order of arrival, filled by the handlers connected in init.
    // stopApp empties it, so each run is compared with a full list of its own.
    QStringList m_road;

    QString portalURL() const { return m_servers->portal().signInUrl(); }
    // Usable only between startApp and stopApp, as m_app is null outside them.
    ViewNavigator *nav() const { return m_app->navigator(); }
    // Null while another screen is active, so the waits test the pointer before they use it.
    LoginView *loginView() const { return qobject_cast<LoginView *>(nav()->activeView()); }

    // Picks the open pop-ups of one class, so a test can demand that a dialog of one kind is there
    // and one of another kind is not.
    template<class T> QList<T *> popUps() const
    {
        QList<T *> out;
        for (QWidget *w : m_app->popUpManager()->popUps())
            if (auto *t = qobject_cast<T *>(w))
                out << t;
        return out;
    }

    // The portalURL written here is what the sign-in form shows on a first start. The file has to
    // exist before the application is told its path, so startApp calls this first.
    void writeSettings(bool roaming)
    {
        QFile file(m_storage->filePath("Orvelle-settings.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<clientConfig enableRoaming=\"" + QByteArray(roaming ? "true" : "false") + "\" portalURL=\""
                   + m_servers->portal().host().toUtf8() + "\" enableAdMob=\"false\"/>");
    }

    // Slides between screens of `slideMs` (0: none), for the tests of what waits for them.
    void startApp(bool roaming = false, int slideMs = 0)
    {
        writeSettings(roaming);
        m_app = std::make_unique<Orvelle>();
        m_app->setSettingsFile(m_storage->filePath("Orvelle-settings.xml"));
        m_app->resize(480, 800);
        // Set before the window is shown, so that the screens of the start-up already follow it.
        nav()->setTransitionDuration(slideMs);
        m_heard = std::make_shared<RecordingMediator>(
            "heard", QStringList{Constants::VALIDATE_LOGIN, Constants::VALIDATE_LOGIN_SUCCESS,
                                 Constants::VALIDATE_LOGIN_FAULT, ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED,
                                 Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR});
        // Registered before show(), so that notifications sent during the start-up are counted
        // too.
        m_app->facade()->registerMediator(m_heard);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isSettingsLoaded(), WAIT_MS);
    }

    // Ends the run as the user would quit: the window goes, then the client state.
    void stopApp()
    {
        // What is still under way (the home screen's quiet search) is answered here, not as an
        // error dialog in the next test.
        EventWait::until([] { return HttpService::instance().activeCount() == 0; }, WAIT_MS);
        // The recorder and the application go first, while the database and the shell are still
        // there; closing and resetting those comes after.
        m_heard.reset();
        m_app.reset();
        DatabaseHelper::closeDatabase();
        ModuleShell::resetInstance();
        m_road.clear();
    }

    // Overwrites all four fields, including any that were prefilled, so the outcome depends on the
    // arguments alone. A failed wait inside returns only from this helper.
    void submitForm(const QString &username, const QString &password)
    {
        // The form shows once the account store, opened in the background, has been read.
        QTRY_VERIFY_WITH_TIMEOUT(loginView() && loginView()->displayForm(), WAIT_MS);
        LoginView *view = loginView();
        view->portalURL()->setText(m_servers->portal().host());
        view->marvossName()->setText(FakeServerFixture::DEVICE_NAME);
        view->username()->setText(username);
        view->password()->setText(password);
        // A mouse tap submits even with a field left empty, which
        // emptyFieldIsRefusedBeforeAnyRequest relies on. A submit from the keyboard would only
        // move the focus to the gap.
        QTest::mouseClick(view->submitBtn(), Qt::LeftButton);
    }

    // Needs all three at once: a user in the shell, the home screen active, and no slide still
    // running. The user alone is not enough, because the login screen may still be on top.
    bool signedInAtHome() const
    {
        const auto user = ModuleShell::getInstance()->user();
        return user && qobject_cast<HomeView *>(nav()->activeView()) && !nav()->isTransitioning();
    }

    // Gives 0 after stopApp, when there is no recorder.
    int count(const QString &name) const { return m_heard ? m_heard->count(name) : 0; }

    // Reads the username from the body of a portal request, which shows who really signed in. The
    // index counts from 0 in the portal's own log; clearLog starts it again, while stopApp does
    // not.
    QString portalUserOf(int request) const
    {
        const auto body = XmlElement::parse(m_servers->portal().server().requests().value(request).body);
        return body ? body->attribute(u"username") : QString();
    }

    void closeErrorDialog()
    {
        const auto dialogs = popUps<ErrorDialog>();
        // Exactly one dialog is required, so a second error piled on the first is noticed here.
        QCOMPARE(dialogs.size(), 1);
        QTest::mouseClick(dialogs.first()->okButton(), Qt::LeftButton);
        QTRY_VERIFY(popUps<ErrorDialog>().isEmpty());
    }

    // The fixture's account as the most recent stored one: the first screen signs in silently.
    void storeFixtureAccount()
    {
        // Created proves that no store existed before, as expected in the new directory of each
        // test. A second call within one test would therefore fail here.
        QCOMPARE(DatabaseHelper::openDatabase(DatabaseHelper::databasePath(Orvelle::DB_FILE)),
                 DatabaseHelper::OpenResult::Created);
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, portalURL(), FakeServerFixture::DEVICE_NAME,
                                                    FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD)));
        // Closed again so that the application opens the file itself during its start-up.
        DatabaseHelper::closeDatabase();
    }

    // Starts the application and signs in, silently with the stored account or by the form.
    void startSignIn(bool silent)
    {
        // The account has to be stored before startApp, because the first screen decides between
        // silent sign-in and form by what the store holds.
        if (silent)
            storeFixtureAccount();
        startApp();
        if (!silent) {
            QTRY_VERIFY_WITH_TIMEOUT(loginView() && loginView()->displayForm(), WAIT_MS);
            submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        }
    }

private Q_SLOTS:
    void init()
    {
        m_storage = std::make_unique<QTemporaryDir>();
        QVERIFY(m_storage->isValid());
        // Set before anything opens a database, so the account store lands in the temporary
        // directory.
        DatabaseHelper::setStorageDirectory(m_storage->path());
        // The suspension after a failed silent sign-in is static. Left over from another test, it
        // would turn a silent start into one with a form.
        LoginViewMediator::resetSilentSignIn();
        m_servers = std::make_unique<FakeServerFixture>();
        QVERIFY2(m_servers->start(), qPrintable(m_servers->errorString()));
        // A second valid account on the device lets the restart test tell which of two stored
        // accounts was used.
        FakeDevice::Account second;
        second.userName = OTHER_USER;
        second.password = OTHER_PASSWORD;
        m_servers->device().addAccount(second);

        // Builds one handler for each server. The name is captured by value, because the parameter
        // is gone by the time a request arrives.
        const auto log = [this](const QString &server) {
            return [this, server](const FakeHttpRequest &r) {
                // A path without a short name is recorded as it stands. An unexpected request
                // therefore breaks the exact comparisons of m_road instead of passing unnoticed.
                const QString path = QString::fromUtf8(r.path);
                // The path is not looked at here: whatever reaches the portal counts as one step.
                if (server == u"portal")
                    m_road << server;
                else if (path == u"/api/2.0/rest/sessions")
                    m_road << "tokenLogin";
                else if (path == u"/api/2.0/rest/server/config/vekta")
                    m_road << "clientConfig";
                else if (path == u"/api/2.0/rest/server/config")
                    m_road << "serverConfig";
                else if (path.startsWith(u"/api/2.0/rest/accounts/users/"))
                    m_road << "user";
                else if (path == u"/api/2.0/rest/files/search")
                    return; // the quiet search of each screen activation is not part of the sign-in
                else
                    m_road << path;
            };
        };
        // The connections end with the servers, which init makes anew, so handlers do not pile up
        // from test to test.
        connect(&m_servers->portal().server(), &FakeHttpServer::requestReceived, this, log("portal"));
        connect(&m_servers->device().server(), &FakeHttpServer::requestReceived, this, log("device"));
    }
    void cleanup()
    {
        // Repeated here because a check that fails in signInLogsNoSecret returns before that test
        // restores the handler and the filter rules.
        qInstallMessageHandler(nullptr);
        QLoggingCategory::setFilterRules(QString());
        // No answer of this test (the home screen's quiet search) may land in the next one.
        QTRY_COMPARE_WITH_TIMEOUT(HttpService::instance().activeCount(), 0, WAIT_MS);
        // The application stops before the servers are destroyed, so its last requests still find
        // someone to answer them.
        stopApp();
        m_servers.reset();
        FakeServerFixture::resetClientState();
        DatabaseHelper::setStorageDirectory(QString());
        LoginViewMediator::resetSilentSignIn();
    }

    void firstStartSignsInThroughTheForm()
    {
        startApp();
        // The form waits only for the account store, which opens in the background.
        QTRY_VERIFY_WITH_TIMEOUT(loginView() && loginView()->displayForm(), WAIT_MS);
        LoginView *view = loginView();
        // The login screen lies over the one placed beneath it. After the sign-in the length is 1,
        // so the login screen has left the stack.
        QCOMPARE(nav()->length(), 2);
        // The first login screen is asked to sign in silently even on an empty store; finding no
        // account, it falls back to the form.
        QVERIFY(view->isSilentSignIn());
        QVERIFY(view->username()->text().isEmpty());
        QCOMPARE(view->password()->echoMode(), QLineEdit::Password);
        // Prefilled from the settings file, since there is no stored account to take it from.
        QCOMPARE(view->portalURL()->text(), m_servers->portal().host());
        QVERIFY(m_road.isEmpty());
        QVERIFY(QFileInfo::exists(m_storage->filePath("marvoss.db")));

        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);

        // The portal comes first and hands out the token for the device; the configurations and
        // the user are loaded only after the token login.
        QCOMPARE(m_road, (QStringList{"portal", "tokenLogin", "clientConfig", "serverConfig", "user"}));
        QCOMPARE(count(ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED), 1);
        QCOMPARE(nav()->length(), 1);
        QCOMPARE(ModuleShell::getInstance()->user()->username(), FakeServerFixture::USER_NAME);
        QVERIFY(popUps<ProgressIndicator>().isEmpty());

        const auto stored = AccountDAO::getLastLoginAccount();
        QVERIFY(stored);
        // Only the host was typed into the form, yet the store holds the full sign-in URL.
        QCOMPARE(stored->centralServer(), portalURL());
        QCOMPARE(stored->marvoss(), FakeServerFixture::DEVICE_NAME);
        QCOMPARE(stored->username(), FakeServerFixture::USER_NAME);
        QCOMPARE(stored->password(), FakeServerFixture::PASSWORD);
        QCOMPARE(AccountDAO::dumpAccounts(), 1);
    }

    // With every category of the program on, a whole sign-in writes no password, token or
    // session id.
    void signInLogsNoSecret()
    {
        g_log.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // Installed before the start and removed only after stopApp, so messages of the start-up
        // and the shutdown are searched too.
        qInstallMessageHandler(collectLog);
        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(loginView(), WAIT_MS);
        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        stopApp();
        qInstallMessageHandler(nullptr);
        QLoggingCategory::setFilterRules(QString());

        const auto tokenLogin = m_servers->device().server().requestsTo("/api/2.0/rest/sessions");
        QCOMPARE(tokenLogin.size(), 1);
        // The token is taken from the request the device received, so the search uses the value
        // that really travelled in this run.
        const QString token = XmlElement::parse(tokenLogin.first().body)->attribute(u"code");
        const QString sessionId = m_servers->device().lastSessionId();
        // Both values must be known before their absence from the log can prove anything.
        QVERIFY(!token.isEmpty() && !sessionId.isEmpty());
        // With no messages collected the search below would pass for nothing, so a fair number of
        // them is required first.
        QVERIFY(g_log.size() > 10);
        const QString log = g_log.join(u'\n');
        for (const QString &secret : {FakeServerFixture::PASSWORD, token, sessionId, DatabaseHelper::DEFAULT_PASS_PHRASE})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

    void restartSignsInSilentlyWithTheMostRecentAccount()
    {
        // An older account stored first, then a run that signs in by hand.
        QCOMPARE(DatabaseHelper::openDatabase(DatabaseHelper::databasePath(Orvelle::DB_FILE)),
                 DatabaseHelper::OpenResult::Created);
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, portalURL(), FakeServerFixture::DEVICE_NAME, OTHER_USER,
                                                    OTHER_PASSWORD)));
        setLastLogin(OTHER_USER, "2001-01-01 00:00:00");
        DatabaseHelper::closeDatabase();

        startApp();
        // The older account is used for nothing but the prefill of a form... which the
        // silent road skips: the most recent account signs in at once.
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        QCOMPARE(portalUserOf(0), OTHER_USER);
        stopApp();

        // Second run: the same account is again the most recent; sign in by hand as another.
        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        // With a user still set and a young session, the login screen pushed next would leave at
        // once instead of showing the form.
        ModuleShell::getInstance()->setUser(nullptr);
        m_servers->portal().server().clearLog();
        // The empty QVariant is the data of the view. Only the boolean true asks for a silent
        // sign-in, so this screen shows its form although an account is stored.
        m_app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                          QVariantList{QVariant::fromValue(&LoginView::staticMetaObject), QVariant()});
        QTRY_VERIFY_WITH_TIMEOUT(loginView() && loginView()->displayForm(), WAIT_MS);
        // The form is prefilled from the most recent stored account, here still the older user's.
        QCOMPARE(loginView()->username()->text(), OTHER_USER);
        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        QCOMPARE(AccountDAO::dumpAccounts(), 2);
        // The two sign-ins lie only moments apart. Setting one back makes the fixture's account
        // the most recent without relying on the clock.
        setLastLogin(OTHER_USER, "2001-01-01 00:00:00");
        stopApp();
        // The servers outlive the application, so their log is cleared by hand; m_road was already
        // emptied by stopApp.
        m_servers->portal().server().clearLog();

        // Restart: the silent sign-in takes the most recent of the two, and the form never shows.
        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        // A single request means that the other stored account was not tried as well.
        QCOMPARE(m_servers->portal().server().requests().size(), 1);
        QCOMPARE(portalUserOf(0), FakeServerFixture::USER_NAME);
        QCOMPARE(m_road, (QStringList{"portal", "tokenLogin", "clientConfig", "serverConfig", "user"}));
        QCOMPARE(count(Constants::VALIDATE_LOGIN_FAULT), 0);
        // Signing in again with a known account adds no second row.
        QCOMPARE(AccountDAO::dumpAccounts(), 2);
        QCOMPARE(AccountDAO::getLastLoginAccount()->username(), FakeServerFixture::USER_NAME);
    }

    // The sign-in screen comes and goes without a slide: with slides of a minute, the start-up's
    // silent sign-in still ends at the signed-in home screen at once.
    void silentSignInAtStartUpWaitsForNoSlide()
    {
        QCOMPARE(DatabaseHelper::openDatabase(DatabaseHelper::databasePath(Orvelle::DB_FILE)),
                 DatabaseHelper::OpenResult::Created);
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, portalURL(), FakeServerFixture::DEVICE_NAME,
                                                    FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD)));
        DatabaseHelper::closeDatabase();

        // A slide of 60000 ms is three times WAIT_MS, so a sign-in that waited for even one slide
        // would time out below. signedInAtHome also demands that no slide is running.
        startApp(false, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        QCOMPARE(nav()->length(), 1);
        QCOMPARE(m_road, (QStringList{"portal", "tokenLogin", "clientConfig", "serverConfig", "user"}));
    }

    void refusedSignInShowsTheFormAndTheError_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("offline");
        // The errorID shown in the dialog, which differs from the portal's own code: 1 becomes 13
        // and 2 becomes 52.
        QTest::addColumn<int>("code");
        QTest::newRow("wrong password, portal code 1") << "wrong" << false << 13;
        QTest::newRow("device offline, portal code 2") << FakeServerFixture::PASSWORD << true << 52;
    }
    void refusedSignInShowsTheFormAndTheError()
    {
        QFETCH(QString, password);
        QFETCH(bool, offline);
        QFETCH(int, code);
        // Set before the start, with false for the row about the wrong password, where the device
        // stays reachable.
        m_servers->portal().setDeviceOffline(FakeServerFixture::DEVICE_NAME, offline);
        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(loginView(), WAIT_MS);
        submitForm(FakeServerFixture::USER_NAME, password);
        QTRY_COMPARE_WITH_TIMEOUT(count(Constants::VALIDATE_LOGIN_FAULT), 1, WAIT_MS);

        QVERIFY(loginView()->displayForm());
        QVERIFY(popUps<ProgressIndicator>().isEmpty());
        const auto dialogs = popUps<ErrorDialog>();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->error().errorID(), code);
        QVERIFY(!dialogs.first()->messageText().isEmpty());
        // The portal refused, so no token login reached the device. The checks below add that
        // nothing was stored and no user was set.
        QCOMPARE(m_road, QStringList{"portal"});
        QCOMPARE(AccountDAO::dumpAccounts(), 0);
        QVERIFY(!ModuleShell::getInstance()->user());
    }

    void emptyFieldIsRefusedBeforeAnyRequest()
    {
        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(loginView(), WAIT_MS);
        submitForm(FakeServerFixture::USER_NAME, QString());
        QTRY_COMPARE_WITH_TIMEOUT(popUps<ErrorDialog>().size(), 1, WAIT_MS);
        // The same errorID as for a wrong password, but raised without asking the portal.
        QCOMPARE(popUps<ErrorDialog>().first()->error().errorID(), 13);
        // Leaves time for a request that was sent after the dialog to arrive and show up in
        // m_road.
        QTest::qWait(100);
        QVERIFY(m_road.isEmpty());
    }

    void connectionFailureWithRoamingShowsTheRoamingDialog_data()
    {
        QTest::addColumn<bool>("roaming");
        QTest::newRow("roaming on") << true;
        QTest::newRow("roaming off") << false;
    }
    void connectionFailureWithRoamingShowsTheRoamingDialog()
    {
        QFETCH(bool, roaming);
        // The roaming flag reaches the application through the settings file, so it has to be
        // chosen before the start.
        startApp(roaming);
        QTRY_VERIFY_WITH_TIMEOUT(loginView(), WAIT_MS);
        // Closed only after the login screen is up, so the connection itself fails on submit and
        // no refusal comes from the portal.
        m_servers->portal().server().close();
        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QTRY_COMPARE_WITH_TIMEOUT(count(Constants::VALIDATE_LOGIN_FAULT), 1, WAIT_MS);

        // The roaming dialog takes the place of the error dialog: with roaming the counts are 1
        // and 0, without it 0 and 1.
        QCOMPARE(popUps<UnableToAuthenticateDialog>().size(), roaming ? 1 : 0);
        QCOMPARE(popUps<ErrorDialog>().size(), roaming ? 0 : 1);
        if (roaming) {
            QTest::mouseClick(popUps<UnableToAuthenticateDialog>().first()->okButton(), Qt::LeftButton);
            QTRY_VERIFY(popUps<UnableToAuthenticateDialog>().isEmpty());
        } else {
            // No server answered, so this errorID stands for the failed connection.
            QCOMPARE(popUps<ErrorDialog>().first()->error().errorID(), 500);
        }
        QVERIFY(loginView()->displayForm());
    }

    // The stored password went stale: the silent sign-in fails once and shows the form with
    // the error; later requests for a silent sign-in do not try it again; signing in by hand
    // stores the new password, and the next start is silent again.
    void stalePasswordIsReplacedAndNeverLoops()
    {
        QCOMPARE(DatabaseHelper::openDatabase(DatabaseHelper::databasePath(Orvelle::DB_FILE)),
                 DatabaseHelper::OpenResult::Created);
        // Everything matches the device's account except the password, so the silent sign-in is
        // tried and refused.
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, portalURL(), FakeServerFixture::DEVICE_NAME,
                                                    FakeServerFixture::USER_NAME, "old-password")));
        DatabaseHelper::closeDatabase();

        startApp();
        QTRY_COMPARE_WITH_TIMEOUT(count(Constants::VALIDATE_LOGIN_FAULT), 1, WAIT_MS);
        QVERIFY(loginView()->displayForm());
        QCOMPARE(popUps<ErrorDialog>().first()->error().errorID(), 13);
        // The suspension is what keeps the next silent request from sending the same stale
        // password again.
        QVERIFY(LoginViewMediator::isSilentSignInSuspended());
        closeErrorDialog();

        // Another screen asks for a silent sign-in: the form comes, no request leaves.
        m_app->facade()->sendNotification(Constants::VALIDATE_LOGIN, true);
        // Three screens: the one at the bottom, the login screen of the start-up and the second
        // login screen pushed over it.
        QTRY_COMPARE_WITH_TIMEOUT(nav()->length(), 3, WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(loginView() && loginView()->displayForm(), WAIT_MS);
        QTest::qWait(100);
        // Still only the failed attempt of the start-up; the wait before this gives a second
        // request time to appear.
        QCOMPARE(m_servers->portal().server().requests().size(), 1);

        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        // Both login screens leave; the one below does not sign in again.
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome() && nav()->length() == 1, WAIT_MS);
        QTest::qWait(100);
        QCOMPARE(count(ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED), 1);
        // One failed silent attempt and one by hand. A third would mean that the lower login
        // screen had signed in again when it was uncovered.
        QCOMPARE(m_servers->portal().server().requests().size(), 2);
        // The new password replaced the old one in the same row; no second account was added.
        QCOMPARE(AccountDAO::dumpAccounts(), 1);
        QCOMPARE(AccountDAO::getLastLoginAccount()->password(), FakeServerFixture::PASSWORD);
        // A successful sign-in lifts the suspension, and so the next start may be silent again.
        QVERIFY(!LoginViewMediator::isSilentSignInSuspended());
        stopApp();

        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        // No fault in the new run: the password now in the store is the one accepted by hand.
        QCOMPARE(count(Constants::VALIDATE_LOGIN_FAULT), 0);
    }

    void unreadableStoreIsReplacedAtStartUp()
    {
        QFile damaged(m_storage->filePath("marvoss.db"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // A block of equal letters has no SQLite header, so it cannot be opened as a database. It
        // is written before the start, under the file name the application uses.
        damaged.write(QByteArray(8192, 'x'));
        damaged.close();

        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(loginView() && loginView()->displayForm(), WAIT_MS);
        // The damaged file is renamed and kept beside the new store rather than deleted, and this
        // happens exactly once.
        QCOMPARE(QDir(m_storage->path()).entryList({"marvoss.db.unreadable-*"}, QDir::Files).size(), 1);
        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        // Reading the account back shows that the replacement store really takes data.
        QCOMPARE(AccountDAO::getLastLoginAccount()->username(), FakeServerFixture::USER_NAME);
    }

    // A reply that calls back neither side (here a session time-out on the token login) must
    // not leave the sign-in waiting behind its progress dialog. Without an earlier session the
    // error prompts renew the session instead of showing the error.
    void unansweredSignInGivesTheFormBack_data()
    {
        QTest::addColumn<bool>("earlierSession");
        QTest::newRow("first sign-in") << false;
        QTest::newRow("recent earlier session") << true;
    }
    void unansweredSignInGivesTheFormBack()
    {
        QFETCH(bool, earlierSession);
        FakeFault expired;
        expired.errors = {{401, "Session expired"}};
        // The fault hits only the token login; the portal before it still answers normally.
        m_servers->device().server().script("POST", "/api/2.0/rest/sessions", expired);
        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(loginView(), WAIT_MS);
        // The current time as session start makes the session look recent, so the error is shown
        // in a dialog. Without it the prompts try a renewal and no dialog appears.
        if (earlierSession)
            ModuleShell::getInstance()->setInitParametersFromMap({{"sessionStartTime", double(QDateTime::currentMSecsSinceEpoch())}});
        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        // The time-out reaches the listeners as a fatal system error, not as a login fault, so
        // that is what the test waits for.
        QTRY_COMPARE_WITH_TIMEOUT(count(Constants::FATAL_SYSTEM_ERROR), 1, WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(popUps<ProgressIndicator>().isEmpty(), WAIT_MS);
        QVERIFY(loginView() && loginView()->displayForm());
        QCOMPARE(popUps<ErrorDialog>().size(), earlierSession ? 1 : 0);
        QCOMPARE(count(Constants::VALIDATE_LOGIN_SUCCESS), 0);
        // The account is not stored, although the portal had accepted its password.
        QCOMPARE(AccountDAO::dumpAccounts(), 0);
    }

    // The device was upgraded since the release was learnt: a new sign-in sends no release
    // until its own server configuration has given it one.
    void aSignInStartsWithoutTheEarlierRelease_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("silent") << true;
        QTest::newRow("form") << false;
    }
    void aSignInStartsWithoutTheEarlierRelease()
    {
        QFETCH(bool, silent);
        // Marvoss is shared by the whole process, so the release set here is in place when the
        // sign-in begins.
        Marvoss::getInstance()->setReleaseVersion(QStringLiteral("3.1.0"));
        startSignIn(silent);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        QVERIFY(popUps<ErrorDialog>().isEmpty());
        QCOMPARE(m_road, (QStringList{"portal", "tokenLogin", "clientConfig", "serverConfig", "user"}));
        // The release now held is the device's own, so the value set above did not survive the
        // sign-in.
        QCOMPARE(Marvoss::getInstance()->getReleaseVersion(), m_servers->device().release());
    }

    // A release mismatch calls back no one: the loading after the sign-in still ends, with
    // the error over the form, and the form signs in once the device agrees.
    void aReleaseMismatchWhileLoadingShowsTheErrorAndTheForm_data()
    {
        // The request that gets the mismatch. Both routes are loaded after the token login, the
        // server configuration before the user, so the rows stop the loading at two different
        // steps.
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("silent");
        const QString config = QStringLiteral("/api/2.0/rest/server/config");
        const QString user = QStringLiteral("/api/2.0/rest/accounts/users/") + FakeServerFixture::USER_NAME;
        QTest::newRow("server configuration, silent") << config << true;
        QTest::newRow("user, silent") << user << true;
        QTest::newRow("server configuration, form") << config << false;
        QTest::newRow("user, form") << user << false;
    }
    void aReleaseMismatchWhileLoadingShowsTheErrorAndTheForm()
    {
        QFETCH(QString, route);
        QFETCH(bool, silent);
        FakeFault mismatch;
        mismatch.errors = {{15, "Release version mismatch"}};
        m_servers->device().server().script("GET", route, mismatch);
        startSignIn(silent);

        QTRY_COMPARE_WITH_TIMEOUT(popUps<ErrorDialog>().size(), 1, WAIT_MS);
        QCOMPARE(popUps<ErrorDialog>().first()->error().errorID(), 15);
        QVERIFY(!popUps<ErrorDialog>().first()->messageText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(popUps<ProgressIndicator>().isEmpty(), WAIT_MS);
        QVERIFY(loginView() && loginView()->displayForm());
        // The login itself succeeded, hence one success. The shell was never initialised and no
        // user was set, because the loading that follows broke off.
        QCOMPARE(count(Constants::VALIDATE_LOGIN_SUCCESS), 1);
        QCOMPARE(count(ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED), 0);
        QVERIFY(!ModuleShell::getInstance()->user());

        // Removes the fault so that the route answers normally; the second attempt then has to run
        // through to the home screen.
        m_servers->device().server().clearScripts();
        closeErrorDialog();
        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        QVERIFY(popUps<ErrorDialog>().isEmpty());
    }

    // A login screen pushed over a signed-in user leaves at once while the session is younger
    // than the renewal age, and renews an older one silently.
    void aLoginScreenOverASignedInUser_data()
    {
        QTest::addColumn<qint64>("sessionAge");
        QTest::addColumn<bool>("renews");
        // One minute old, far from the renewal age. The other row lies one minute beyond
        // SESSION_RENEW_AFTER_MS, so the pair covers both sides of the limit.
        QTest::newRow("fresh session") << qint64(60000) << false;
        QTest::newRow("old session") << ErrorPromptsMediator::SESSION_RENEW_AFTER_MS + 60000 << true;
    }
    void aLoginScreenOverASignedInUser()
    {
        QFETCH(qint64, sessionAge);
        QFETCH(bool, renews);
        startSignIn(true);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        // The home screen's search has to end before the log is cleared and the session time is
        // changed under it.
        QTRY_COMPARE_WITH_TIMEOUT(HttpService::instance().activeCount(), 0, WAIT_MS);
        m_servers->portal().server().clearLog();
        const auto shell = ModuleShell::getInstance();
        // The existing parameters are taken over and only the start time is replaced, so the rest
        // of the session stays as the sign-in left it.
        QVariantMap parameters = shell->getInitParameters();
        parameters.insert(Marvoss::SESSION_START_TIME_MILLIS, double(QDateTime::currentMSecsSinceEpoch() - sessionAge));
        shell->setInitParametersFromMap(parameters);

        // Watches from before the notification, because the login screen may come and go between
        // two polls of loginView().
        QSignalSpy created(nav(), &ViewNavigator::viewCreated);
        m_app->facade()->sendNotification(Constants::VALIDATE_LOGIN, true);
        QTRY_VERIFY_WITH_TIMEOUT(!created.isEmpty(), WAIT_MS); // then the home screen, made anew
        // The first view created must be the login screen; without this check, a request that
        // opened no login screen at all would look like one that left at once.
        QVERIFY(qobject_cast<LoginView *>(created.first().first().value<OvView *>()));
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome() && nav()->length() == 1, WAIT_MS);
        QCOMPARE(m_servers->portal().server().requests().size(), renews ? 1 : 0);
        // The recorder still holds the initialisation of the start-up, so a renewal brings the
        // count to 2, and 1 means that none took place.
        QCOMPARE(count(ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED), renews ? 2 : 1);
        QVERIFY(popUps<ErrorDialog>().isEmpty());
    }

    void loginAloneOnTheStackPushesTheHomeScreen()
    {
        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(loginView(), WAIT_MS);
        // Empties the stack, so that the login screen pushed next has nothing beneath it to return
        // to.
        m_app->facade()->sendNotification(ApplicationFacade::POP_ALL_VIEWS);
        m_app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                          QVariantList{QVariant::fromValue(&LoginView::staticMetaObject), QVariant()});
        QTRY_VERIFY_WITH_TIMEOUT(loginView() && nav()->length() == 1 && !nav()->isTransitioning(), WAIT_MS);
        submitForm(FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(signedInAtHome(), WAIT_MS);
        // With no home screen below, one is pushed over the login screen, which makes two. After
        // an ordinary start the login screen leaves and the length is 1.
        QCOMPARE(nav()->length(), 2);
    }
};

QTEST_MAIN(TestLoginViewMediator)
#include "tst_LoginViewMediator.moc"
