/*
 * Checks loading the client configuration through ModuleShell: a good answer is held and
 * announced, a lost connection is reported as fatal. The answer comes through the event loop, so
 * the tests wait for the recorder's total to grow before they read the shell's state. That total
 * runs on through a test, so a second load is awaited with 2.
 */
#include "common/Constants.h"
#include "model/ClientConfigVO.h"
#include "platform/Facade.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"

#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/SignedInBus.h"

#include <QtTest>

// The client configuration after sign-in, against the fake device on loopback.
class TestClientConfigLoad : public QObject
{
    Q_OBJECT

private:
    SignedInBus m_bus;
    std::shared_ptr<RecordingMediator> m_recorder;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_bus.start({Constants::MODULE_SHELL_PROXY_INITIALIZED, Constants::FATAL_SYSTEM_ERROR}));
        m_recorder = m_bus.recorder();
    }

    void cleanup()
    {
        m_recorder.reset();
        m_bus.stop();
    }

    void theConfigurationArrivesAndIsAnnounced()
    {
        QVERIFY(!ModuleShell::getInstance()->clientConfig());
        ModuleShell::getInstance()->loadClientConfig();
        // Counts entries of either name, so a fatal report ends the wait as well and the next
        // comparison tells which one came.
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
        // Scripted only after the first load has succeeded, since the test needs a held
        // configuration to begin with.
        m_bus.device().server().script("", QStringLiteral(".*/server/config/vekta.*"), fault);
        ModuleShell::getInstance()->loadClientConfig();
        QTRY_COMPARE(m_recorder->entries.size(), 2);
        QCOMPARE(m_recorder->entries[1].name, Constants::FATAL_SYSTEM_ERROR);
        const auto errors = m_recorder->entries[1].body.value<MarvossErrors>();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].errorID(), MarvossError::MARVOSS_CONNECTION);
        // Compares pointers, so a failed load may not even replace the configuration with an equal
        // one.
        QCOMPARE(ModuleShell::getInstance()->clientConfig(), held);
    }
};

QTEST_GUILESS_MAIN(TestClientConfigLoad)
#include "tst_ClientConfigLoad.moc"
