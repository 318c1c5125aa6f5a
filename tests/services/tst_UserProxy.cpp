#include "common/Constants.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "remote/Marvoss.h"
#include "services/UserProxy.h"
#include "shell/ModuleShell.h"
#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"

#include <QtTest>

namespace {
const QString KEY = QStringLiteral("orvelle");
}

class TestUserProxy : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServerFixture> m_servers;
    std::shared_ptr<RecordingMediator> m_heard;

private Q_SLOTS:
    void init()
    {
        m_servers = std::make_unique<FakeServerFixture>();
        QVERIFY2(m_servers->start(false), qPrintable(m_servers->errorString()));
        m_servers->signIn();
        Facade *facade = Facade::getInstance(KEY);
        facade->registerProxy(ModuleShell::getInstance());
        m_heard = std::make_shared<RecordingMediator>(
            "heard", QStringList{Constants::USER_PROXY_INITIALIZED, Constants::LOGOUT, Constants::FATAL_SYSTEM_ERROR});
        facade->registerMediator(m_heard);
    }
    void cleanup()
    {
        m_heard.reset();
        m_servers.reset();
        FakeServerFixture::resetClientState();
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
        QCOMPARE(Facade::getInstance(KEY)->retrieveProxy("UserSessionProxy"), proxy);
        QTRY_COMPARE_WITH_TIMEOUT(m_heard->count(Constants::USER_PROXY_INITIALIZED), 1, 20000);

        QCOMPARE(m_servers->device().server().requests().size(), 1);
        QCOMPARE(m_servers->device().server().requests().first().path, QByteArray("/api/2.0/rest/accounts/users/demo"));
        const auto user = m_heard->entries.first().body.value<std::shared_ptr<UserVO>>();
        QVERIFY(user);
        QCOMPARE(user, proxy->user());
        QCOMPARE(user->username(), FakeServerFixture::USER_NAME);
        QCOMPARE(m_heard->names(), pendingLogout ? (QStringList{Constants::USER_PROXY_INITIALIZED, Constants::LOGOUT})
                                                 : QStringList{Constants::USER_PROXY_INITIALIZED});
        QVERIFY(!proxy->pendingLogout());
    }

    void failureIsReportedFatal()
    {
        FakeFault fault;
        fault.errors = {{18, "no such user"}};
        m_servers->device().server().script("GET", "/api/2.0/rest/accounts/users/.*", fault);
        Facade::getInstance(KEY)->registerProxy(std::make_shared<UserProxy>());
        QTRY_COMPARE_WITH_TIMEOUT(m_heard->count(Constants::FATAL_SYSTEM_ERROR), 1, 20000);
        QCOMPARE(m_heard->count(Constants::USER_PROXY_INITIALIZED), 0);
        QCOMPARE(m_heard->entries.first().body.value<MarvossErrors>().value(0).errorID(), 18);
    }
};

QTEST_GUILESS_MAIN(TestUserProxy)
#include "tst_UserProxy.moc"
