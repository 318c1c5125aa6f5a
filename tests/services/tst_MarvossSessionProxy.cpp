/*
 * Signs in through a fake portal and a fake device, then checks which notifications were sent and
 * which start parameters ModuleShell holds. A test calls loginCentralServer(), turns the event
 * loop in waitForEnd() until a success or a fault is heard, and reads the order of events from the
 * recording mediator. init() plants the parameters of an earlier session, so a sign-in that works
 * can be seen to replace them and one that fails to leave them. The facade core and the shell are
 * reached through static calls, so cleanup() has to take them down between tests.
 */
#include "common/Constants.h"
#include "model/MarvossSessionVO.h"
#include "platform/Clock.h"
#include "platform/Facade.h"
#include "platform/XmlElement.h"
#include "remote/Marvoss.h"
#include "services/MarvossSessionProxy.h"
#include "shell/ModuleShell.h"
#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"

#include <QtTest>

#include <optional>

// Lets a test column carry the type through Qt's meta-type system, which addColumn() and QFETCH
// rely on.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
const QString KEY = QStringLiteral("orvelle");
// Built when asked for: the names are defined in another file, whose initialisation may come
// after this file's.
QStringList heard()
{
    // The mediator is made with these six names, so the exact comparisons of names() speak for
    // these and for no other notification.
    return {Constants::VALIDATE_LOGIN_SUCCESS, Constants::VALIDATE_LOGIN_FAULT, Constants::SHOW_PROGRESS_DIALOG,
            Constants::HIDE_PROGRESS_DIALOG,   Constants::SYSTEM_ERROR,         Constants::FATAL_SYSTEM_ERROR};
}
} // namespace

class TestMarvossSessionProxy : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServerFixture> m_servers;
    std::shared_ptr<MarvossSessionProxy> m_proxy;
    std::shared_ptr<RecordingMediator> m_heard;

    // Counts from the start of the test, as the mediator is new each time, and so also returns at
    // once when the end has already been heard. After 20 seconds without an end it gives false.
    bool waitForEnd()
    {
        return QTest::qWaitFor([this] {
            return m_heard->count(Constants::VALIDATE_LOGIN_SUCCESS) + m_heard->count(Constants::VALIDATE_LOGIN_FAULT) > 0;
        }, 20000);
    }
    // Takes the first fault heard. Without a fault the list is empty, and the caller's comparison
    // fails on its size or code.
    MarvossErrors faultErrors() const
    {
        for (const auto &entry : m_heard->entries) {
            if (entry.name == Constants::VALIDATE_LOGIN_FAULT)
                return entry.body.value<MarvossErrors>();
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        m_servers = std::make_unique<FakeServerFixture>();
        QVERIFY2(m_servers->start(), qPrintable(m_servers->errorString()));

        Facade *facade = Facade::getInstance(KEY);
        facade->registerProxy(ModuleShell::getInstance());
        m_proxy = std::make_shared<MarvossSessionProxy>();
        facade->registerProxy(m_proxy);
        m_heard = std::make_shared<RecordingMediator>("heard", heard());
        facade->registerMediator(m_heard);
        // Left from an earlier session: must not survive a new one.
        ModuleShell::getInstance()->setInitParametersFromMap(
            {{"stale", 1}, {Marvoss::MARVOSS_URI, m_servers->device().baseUrl()}, {Marvoss::SESSION_ID, "old-sid"}});
    }
    void cleanup()
    {
        // The test's own references go before the core and the shell, and the servers after them,
        // so the next init() does not meet this test's proxy, mediator or parameters.
        m_proxy.reset();
        m_heard.reset();
        Facade::removeCore(KEY);
        ModuleShell::resetInstance();
        m_servers.reset();
        FakeServerFixture::resetClientState();
    }

    void signInReplacesTheStartParameters()
    {
        // A fixed time makes the session's start predictable. The map below expects it as a
        // double, which holds 1700000000123 exactly because it is far below 2^53.
        Clock::setSource([] { return qint64(1700000000123); });
        m_proxy->loginCentralServer(m_servers->portal().signInUrl(), FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QVERIFY(waitForEnd());

        QCOMPARE(m_heard->names(), (QStringList{Constants::SHOW_PROGRESS_DIALOG, Constants::HIDE_PROGRESS_DIALOG,
                                                 Constants::VALIDATE_LOGIN_SUCCESS}));
        QCOMPARE(m_heard->entries.first().body.toList().value(0).toString(), QString("Signing in..."));
        // A whole sign-in costs one request to the portal and one to the device; a repeated or
        // extra request would show here.
        QCOMPARE(m_servers->portal().server().requests().size(), 1);
        QCOMPARE(m_servers->device().server().requests().size(), 1);
        const QString sessionId = m_servers->device().lastSessionId();
        QVERIFY(m_servers->device().hasSession(sessionId));

        // Compared as a whole map, so a leftover key such as "stale" fails the test just as a
        // wrong value does.
        const QVariantMap expected{
            {Marvoss::MARVOSS_URI, m_servers->device().baseUrl()},
            {Marvoss::SESSION_ID, sessionId},
            {Marvoss::SESSION_START_TIME_MILLIS, 1700000000123.0},
            {Marvoss::LOCALE, "en_US"},
            {Marvoss::USER_URI, "/api/2.0/rest/accounts/users/demo"},
            {Marvoss::SUPPORT_URL, QString(m_servers->device().baseUrl() + "/support")},
            {Marvoss::SERVER_CONFIG_URI, "/api/2.0/rest/server/config"},
        };
        QCOMPARE(ModuleShell::getInstance()->getInitParameters(), expected);
        QVERIFY(ModuleShell::getInstance()->marvossSession());
        QCOMPARE(ModuleShell::getInstance()->marvossSession()->id(), sessionId);
    }

    void portalRefusalEndsWithoutReport_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("portalDown");
        QTest::addColumn<std::optional<QString>>("deviceUrl");
        QTest::addColumn<int>("code");
        // An empty optional leaves the device's address as the portal has it. An optional holding
        // an empty string is a value, so the row "no device address" does overwrite the address.
        const std::optional<QString> own;
        const int incomplete = MarvossError::OV_ERR_CS_RESPONSE_NOT_ENOUGH_INFO;
        // The row names give the portal's own code and the last column the one reported: 1 becomes
        // 13 and 2 becomes 52. Each row spoils one thing in a sign-in that would otherwise work.
        QTest::newRow("wrong password (code 1)") << "wrong" << false << false << own << 13;
        QTest::newRow("device offline (code 2)") << FakeServerFixture::PASSWORD << true << false << own << 52;
        QTest::newRow("portal unreachable") << FakeServerFixture::PASSWORD << false << true << own << 500;
        // Nothing may go to the device of the session before.
        QTest::newRow("no device address") << FakeServerFixture::PASSWORD << false << false
                                           << std::optional<QString>(QString()) << incomplete;
        QTest::newRow("device address without a host") << FakeServerFixture::PASSWORD << false << false
                                                       << std::optional<QString>("/api") << incomplete;
        QTest::newRow("device address not http") << FakeServerFixture::PASSWORD << false << false
                                                 << std::optional<QString>("file:///tmp") << incomplete;
    }
    void portalRefusalEndsWithoutReport()
    {
        QFETCH(QString, password);
        QFETCH(bool, offline);
        QFETCH(bool, portalDown);
        QFETCH(std::optional<QString>, deviceUrl);
        QFETCH(int, code);
        m_servers->portal().setDeviceOffline(FakeServerFixture::DEVICE_NAME, offline);
        if (deviceUrl)
            m_servers->portal().setDeviceUrl(FakeServerFixture::DEVICE_NAME, *deviceUrl);
        // Read before the portal may be closed below, while its server is still listening.
        const QString url = m_servers->portal().signInUrl();
        if (portalDown)
            m_servers->portal().server().close();

        m_proxy->loginCentralServer(url, FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME, password);
        QVERIFY(waitForEnd());

        // SYSTEM_ERROR is among the recorded names and missing from this list: a failure at the
        // portal ends in the fault alone, which carries the error.
        QCOMPARE(m_heard->names(), (QStringList{Constants::SHOW_PROGRESS_DIALOG, Constants::HIDE_PROGRESS_DIALOG,
                                                 Constants::VALIDATE_LOGIN_FAULT}));
        const MarvossErrors errors = faultErrors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().errorID(), code);
        // The sign-in stops at the portal's step, so the device hears nothing and the earlier
        // session's id stays in place.
        QVERIFY(m_servers->device().server().requests().isEmpty());
        QCOMPARE(ModuleShell::getInstance()->getInitParameters().value(Marvoss::SESSION_ID).toString(), QString("old-sid"));
    }

    void tokenLoginFailureIsReportedOnce_data()
    {
        QTest::addColumn<bool>("deviceDown");
        QTest::addColumn<int>("code");
        QTest::newRow("device refuses the token") << false << 13;
        QTest::newRow("device unreachable") << true << 52;
    }
    void tokenLoginFailureIsReportedOnce()
    {
        QFETCH(bool, deviceDown);
        QFETCH(int, code);
        // The portal does its part in both rows; what fails is the second step, where the device
        // is to open a session.
        if (deviceDown) {
            m_servers->device().server().close();
        } else {
            // The token is refused, as when it was already used.
            FakeFault refused;
            refused.errors = {{13, "Invalid login"}};
            m_servers->device().server().script("POST", "/api/2.0/rest/sessions", refused);
        }
        m_proxy->loginCentralServer(m_servers->portal().signInUrl(), FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD);
        QVERIFY(waitForEnd());

        // Unlike a refusal at the portal, a failure at the device is also reported as a system
        // error, once and not as a fatal one. The fault still comes last.
        QCOMPARE(m_heard->count(Constants::SYSTEM_ERROR), 1);
        QCOMPARE(m_heard->count(Constants::FATAL_SYSTEM_ERROR), 0);
        QCOMPARE(m_heard->names().last(), Constants::VALIDATE_LOGIN_FAULT);
        QVERIFY(m_heard->names().indexOf(Constants::HIDE_PROGRESS_DIALOG)
                < m_heard->names().indexOf(Constants::SYSTEM_ERROR));
        // value(0) gives a default error for an empty list, so a fault without errors shows up as
        // a wrong code and not as an access out of range.
        QCOMPARE(faultErrors().value(0).errorID(), code);
        QCOMPARE(ModuleShell::getInstance()->getInitParameters().value(Marvoss::SESSION_ID).toString(), QString("old-sid"));
        QVERIFY(!ModuleShell::getInstance()->marvossSession());
    }
};

QTEST_GUILESS_MAIN(TestMarvossSessionProxy)
#include "tst_MarvossSessionProxy.moc"
