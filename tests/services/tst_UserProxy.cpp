/*
 * Checks what a UserProxy does once it is registered with the facade: it requests the user record
 * from the fake server, publishes the record in a notification, and reports a failed request as
 * fatal. Registration alone sets the fetch off, so the tests prepare the proxy's flag or the
 * server's fault before they call registerProxy(). The answer comes through the event loop, and
 * the recorder taken from the bus logs the notifications that the tests wait for and compare.
 */
#include "common/Constants.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "remote/Marvoss.h"
#include "services/UserProxy.h"
#include "shell/ModuleShell.h"
#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/SignedInBus.h"

#include <QtTest>

namespace {
const QString KEY = QStringLiteral("orvelle");
}

class TestUserProxy : public QObject
{
    Q_OBJECT

    SignedInBus m_bus;
    std::shared_ptr<RecordingMediator> m_heard;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_bus.start({Constants::USER_PROXY_INITIALIZED, Constants::LOGOUT, Constants::FATAL_SYSTEM_ERROR}));
        m_heard = m_bus.recorder();
    }
    void cleanup()
    {
        m_heard.reset();
        m_bus.stop();
    }

    void registrationFetchesTheUser_data()
    {
        QTest::addColumn<bool>("pendingLogout");
        QTest::newRow("plain") << false;
        QTest::newRow("pending logout") << true;
    }
    void registrationFetchesTheUser()
    {
        QFETCH(bool, pendingLogout);
        auto proxy = std::make_shared<UserProxy>();
        proxy->setPendingLogout(pendingLogout);
        Facade::getInstance(KEY)->registerProxy(proxy);
        // The facade knows the proxy under a name that differs from its class name.
        QCOMPARE(Facade::getInstance(KEY)->retrieveProxy("UserSessionProxy"), proxy);
        QTRY_COMPARE_WITH_TIMEOUT(m_heard->count(Constants::USER_PROXY_INITIALIZED), 1, 20000);

        QCOMPARE(m_bus.device().server().requests().size(), 1);
        QCOMPARE(m_bus.device().server().requests().first().path, QByteArray("/api/2.0/rest/accounts/users/demo"));
        const auto user = m_heard->entries.first().body.value<std::shared_ptr<UserVO>>();
        QVERIFY(user);
        // Compares pointers: the notification hands out the very object the proxy holds, not a
        // copy with equal data.
        QCOMPARE(user, proxy->user());
        QCOMPARE(user->username(), FakeServerFixture::USER_NAME);
        // With a logout pending, LOGOUT has to come after the initialization notice. There is no
        // second wait for it, so it must already be recorded when the wait above ends.
        QCOMPARE(m_heard->names(), pendingLogout ? (QStringList{Constants::USER_PROXY_INITIALIZED, Constants::LOGOUT})
                                                 : QStringList{Constants::USER_PROXY_INITIALIZED});
        QVERIFY(!proxy->pendingLogout());
    }

    void failureIsReportedFatal()
    {
        FakeFault fault;
        fault.errors = {{18, "no such user"}};
        m_bus.device().server().script("GET", "/api/2.0/rest/accounts/users/.*", fault);
        Facade::getInstance(KEY)->registerProxy(std::make_shared<UserProxy>());
        QTRY_COMPARE_WITH_TIMEOUT(m_heard->count(Constants::FATAL_SYSTEM_ERROR), 1, 20000);
        QCOMPARE(m_heard->count(Constants::USER_PROXY_INITIALIZED), 0);
        // value(0) yields a default error if the body holds no list, so a wrong body fails the
        // comparison instead of reading past the end.
        QCOMPARE(m_heard->entries.first().body.value<MarvossErrors>().value(0).errorID(), 18);
    }
};

QTEST_GUILESS_MAIN(TestUserProxy)
#include "tst_UserProxy.moc"
