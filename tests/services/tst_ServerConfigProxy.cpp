/*
 * Checks how the server configuration is fetched, announced and updated, against a fake device
 * behind a signed-in bus. Registering the proxy with the facade starts the request; the reply
 * arrives through the event loop and goes out as a notification, which a recording mediator
 * collects in order. Tests therefore script the device first, register the proxy second and then
 * wait on the recorded entries. Preferences are tested on a proxy that is never registered, so
 * that part needs no request.
 */
#include "common/Constants.h"
#include "model/ServerConfigVO.h"
#include "platform/Facade.h"
#include "remote/Marvoss.h"
#include "services/ServerConfigProxy.h"
#include "shell/ModuleShell.h"
#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/SignedInBus.h"

#include <QtTest>

namespace {
// The facade is looked up by this key. The shell test depends on the shell finding the proxy under
// the same one.
const QString KEY = QStringLiteral("orvelle");

// Goes through an XML element because the preference object is built from one, as it would be from
// a reply.
std::shared_ptr<PreferenceVO> preference(const QString &name, const QString &value)
{
    auto element = XmlElement::create(u"preference");
    element->setAttribute(u"name", name);
    element->setAttribute(u"value", value);
    return std::make_shared<PreferenceVO>(element);
}
} // namespace

class TestServerConfigProxy : public QObject
{
    Q_OBJECT

    SignedInBus m_bus;
    // Taken from the bus after each start and released before it stops. It holds what was heard in
    // the current test only.
    std::shared_ptr<RecordingMediator> m_heard;

    // Registration itself triggers the fetch, so any route or fault for the first request must be
    // set before this call. A second call puts a new proxy in the place of the first.
    std::shared_ptr<ServerConfigProxy> registerProxy()
    {
        auto proxy = std::make_shared<ServerConfigProxy>();
        Facade::getInstance(KEY)->registerProxy(proxy);
        return proxy;
    }
    // Keeps the order of arrival, so index 1 is the second announcement. The bodies are shared
    // pointers, which lets tests compare identity and not only content.
    QList<std::shared_ptr<ServerConfigVO>> sentConfigs() const
    {
        QList<std::shared_ptr<ServerConfigVO>> out;
        for (const auto &entry : m_heard->entries) {
            if (entry.name == Constants::SERVER_CONFIG_PROXY_INITIALIZED)
                out << entry.body.value<std::shared_ptr<ServerConfigVO>>();
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // Names the notifications the tests look at, the success and the two kinds of error.
        QVERIFY(m_bus.start(
            {Constants::SERVER_CONFIG_PROXY_INITIALIZED, Constants::FATAL_SYSTEM_ERROR, Constants::SYSTEM_ERROR}));
        m_heard = m_bus.recorder();
    }
    void cleanup()
    {
        m_heard.reset();
        m_bus.stop();
    }

    void registrationFetchesTheConfiguration()
    {
        auto proxy = registerProxy();
        QTRY_COMPARE_WITH_TIMEOUT(sentConfigs().size(), 1, 20000);
        QCOMPARE(sentConfigs().first(), proxy->serverConfig());
        QCOMPARE(proxy->serverConfig()->release(), m_bus.device().release());
        const auto requests = m_bus.device().server().requestsTo("/api/2.0/rest/server/config");
        QCOMPARE(requests.size(), 1);
        // The total over all paths is also 1, so registration asks for the configuration and
        // nothing else.
        QCOMPARE(m_bus.device().server().requests().size(), 1);
    }

    void secondAnswerUpdatesTheSameRecord()
    {
        auto proxy = registerProxy();
        QTRY_COMPARE_WITH_TIMEOUT(sentConfigs().size(), 1, 20000);
        // Held from before the refresh to show that the record is updated in place: the pointers
        // stay equal and the new product name shows through the old one. Code that kept the record
        // needs no second lookup.
        const auto first = proxy->serverConfig();
        m_bus.device().addRoute("GET", "/api/2.0/rest/server/config", [](const FakeHttpRequest &) {
            return FakeHttpResponse::xml("<serverConfig release=\"3.2.7\" productName=\"Box\"/>");
        });
        proxy->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(sentConfigs().size(), 2, 20000);
        QCOMPARE(sentConfigs().at(1), first);
        QCOMPARE(proxy->serverConfig(), first);
        QCOMPARE(first->productName(), QString("Box"));
    }

    void theShellReachesTheRegisteredProxy()
    {
        auto shell = ModuleShell::getInstance();
        shell->refreshServerConfig(); // none registered yet: nothing is asked
        // Nothing signals that no request was made, so the test gives a stray one time to arrive
        // before counting.
        QTest::qWait(20);
        QCOMPARE(m_bus.device().server().requests().size(), 0);

        registerProxy();
        QTRY_COMPARE_WITH_TIMEOUT(sentConfigs().size(), 1, 20000);
        // The second announcement can only come from this call, as registration has already
        // delivered its own.
        shell->refreshServerConfig();
        QTRY_COMPARE_WITH_TIMEOUT(sentConfigs().size(), 2, 20000);
    }

    void replyErrorsAreReportedFatal()
    {
        FakeFault fault;
        // The reply carries an error with ID 4, and the same ID must come back in the body of the
        // fatal notification.
        fault.errors = {{4, "disk trouble"}};
        m_bus.device().server().script("GET", "/api/2.0/rest/server/config", fault);
        registerProxy();
        QTRY_COMPARE_WITH_TIMEOUT(m_heard->count(Constants::FATAL_SYSTEM_ERROR), 1, 20000);
        // Leaves time for a second report or a late success, which the exact counts below would
        // then catch.
        QTest::qWait(50);
        QCOMPARE(m_heard->count(Constants::SERVER_CONFIG_PROXY_INITIALIZED), 0);
        QCOMPARE(m_heard->count(Constants::FATAL_SYSTEM_ERROR), 1);
        const auto errors = m_heard->entries.last().body.value<MarvossErrors>();
        QCOMPARE(errors.value(0).errorID(), 4);
    }

    // A chain that starts again replaces the proxy; the answer to the replaced one must not
    // count for the new chain.
    void replacedProxyDropsItsAnswer()
    {
        FakeFault slow;
        slow.delayMs = 300;
        // Only the first request is delayed, by 300 ms. The one from the second proxy is answered
        // at once and overtakes it.
        slow.times = 1;
        m_bus.device().server().script("GET", "/api/2.0/rest/server/config", slow);
        registerProxy();
        auto current = registerProxy();
        QTRY_COMPARE_WITH_TIMEOUT(sentConfigs().size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_bus.device().server().requests().size(), 2, 20000);
        // Longer than the 300 ms delay, so the late answer has arrived by now. The count must
        // still be 1, and the record announced must be that of the current proxy.
        QTest::qWait(500);
        QCOMPARE(sentConfigs().size(), 1);
        QCOMPARE(sentConfigs().first(), current->serverConfig());
    }

    void preferencesAreReplacedOrAppended()
    {
        ServerConfigProxy proxy;
        proxy.setServerPreferences({preference("a", "1"), preference("b", "2")});
        // A known name is replaced at its position, an unknown one goes to the end: a=1, b=2
        // becomes a=1, b=3 and then a=1, b=3, c=4.
        proxy.updatePreference(preference("b", "3"));
        proxy.updatePreference(preference("c", "4"));
        const PreferenceList held = proxy.serverPreferences();
        QCOMPARE(held.size(), 3);
        QCOMPARE(held.at(1)->name(), QString("b"));
        QCOMPARE(held.at(1)->value(), QString("3"));
        QCOMPARE(held.at(2)->name(), QString("c"));
        // The lookup returns the held object itself and not a copy; a name that isn't there gives
        // null.
        QCOMPARE(proxy.getPreference("c"), held.at(2));
        QVERIFY(!proxy.getPreference("missing"));
    }
};

QTEST_GUILESS_MAIN(TestServerConfigProxy)
#include "tst_ServerConfigProxy.moc"
