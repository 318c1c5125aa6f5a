#include "common/Constants.h"
#include "model/ClientConfigVO.h"
#include "platform/Facade.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"

#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"

#include <QtTest>

// The client configuration after sign-in, against the fake device on loopback.
class TestClientConfigLoad : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeServerFixture> m_fixture;
    std::shared_ptr<RecordingMediator> m_recorder;

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<FakeServerFixture>();
        QVERIFY2(m_fixture->start(false), qPrintable(m_fixture->errorString()));
        m_fixture->signIn();
        auto *facade = ApplicationFacade::getInstance(QStringLiteral("orvelle"));
        facade->registerProxy(ModuleShell::getInstance());
        m_recorder = std::make_shared<RecordingMediator>(
            QStringLiteral("recorder"), QStringList{Constants::MODULE_SHELL_PROXY_INITIALIZED, Constants::FATAL_SYSTEM_ERROR});
        facade->registerMediator(m_recorder);
    }

    void cleanup()
    {
        m_recorder.reset();
        m_fixture.reset();
        FakeServerFixture::resetClientState();
    }

    void theConfigurationArrivesAndIsAnnounced()
    {
        QVERIFY(!ModuleShell::getInstance()->clientConfig());
        ModuleShell::getInstance()->loadClientConfig();
        QTRY_COMPARE(m_recorder->entries.size(), 1);
        QCOMPARE(m_recorder->names(), QStringList{Constants::MODULE_SHELL_PROXY_INITIALIZED});
        QVERIFY(ModuleShell::getInstance()->clientConfig());
    }

    void aFailedLoadIsReportedAsFatalAndKeepsTheHeldConfiguration()
    {
        ModuleShell::getInstance()->loadClientConfig();
        QTRY_COMPARE(m_recorder->entries.size(), 1);
        const auto held = ModuleShell::getInstance()->clientConfig();

        FakeFault fault;
        fault.drop = true;
        m_fixture->device().server().script("", QStringLiteral(".*/server/config/vekta.*"), fault);
        ModuleShell::getInstance()->loadClientConfig();
        QTRY_COMPARE(m_recorder->entries.size(), 2);
        QCOMPARE(m_recorder->entries[1].name, Constants::FATAL_SYSTEM_ERROR);
        const auto errors = m_recorder->entries[1].body.value<MarvossErrors>();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].errorID(), MarvossError::MARVOSS_CONNECTION);
        QCOMPARE(ModuleShell::getInstance()->clientConfig(), held);
    }
};

QTEST_GUILESS_MAIN(TestClientConfigLoad)
#include "tst_ClientConfigLoad.moc"
