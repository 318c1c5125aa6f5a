/*
 * Checks the client configuration read from XML, with its modules, services and features, and then
 * how a service drives its plugin and tracks jobs. Several tests parse the same CONFIG text, whose
 * duplicates and gaps exercise the lookup rules. ModelContext providers are global and are reset
 * by cleanup(). Plugin factories are registered globally too, but the test that adds one removes
 * it itself.
 */
#include "common/IServicePlugin.h"
#include "model/ClientConfigVO.h"
#include "model/FeatureVO.h"
#include "model/ModelContext.h"
#include "model/ServerConfigVO.h"
#include "platform/Facade.h"

#include "model/ModelTestUtil.h"

#include <QTest>

namespace {

// Appends one entry per lifecycle call, so a test can compare the exact order. The log is
// borrowed, not owned, and must outlive the plugin.
class RecordingPlugin : public IServicePlugin
{
public:
    explicit RecordingPlugin(QStringList *log) : m_log(log) {}
    // Logging the name shows which service was handed over. The Facade is ignored, which lets the
    // test pass nullptr.
    void init(Facade *, ServiceVO *service) override { m_log->append("init " + service->name()); }
    QString getPluginName() const override { return "recording"; }
    void startup() override { m_log->append("startup"); }
    QVariant createUI(std::int32_t) override { return {}; }
    QVariantList getMenuItems(std::int32_t, const QVariantList &items) override { return items; }
    void shutdown() override { m_log->append("shutdown"); }

private:
    QStringList *m_log;
};

// The irregular entries are needed by the tests: "TRUE" in capitals, a module with only a uri, two
// services sharing a name, a blank after a comma and a repeated feature id.
const char *const CONFIG = R"(<clientConfig version="3" pollingInterval="120">
  <modules>
    <module uri="photos" root="modules" runtime="photos.swf" isDefault="true" isPublic="TRUE" labelKey="m.label" state="enabled"/>
    <module uri="backup" root="modules" runtime="backup.swf" state="disabledLANOnly"/>
    <module uri="bare"/>
  </modules>
  <services>
    <service id="s1" name="druvelsso" targetModules="photos,backup"/>
    <service id="s2" name="sync" targetModules="photos, backup"/>
    <service id="s3" name="druvelsso"/>
  </services>
  <features><feature id="cooliris"/><feature id="cooliris"/><feature id="tags"/></features>
</clientConfig>)";

} // namespace

class TestClientConfigVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Removes providers set by modules() and moduleLabelUsesProductName(), along with whatever
    // their lambdas captured.
    void cleanup() { ModelContext::setProviders({}); }
    void pollingInterval_data();
    void pollingInterval();
    void modules();
    void moduleLabelUsesProductName();
    void servicesByNameAndInOrder();
    void targetModulesKeepBlanks();
    void features();
    void updateVOTakesOverLists();
    void pluginLifecycle();
    void unknownPluginClass();
    void activeJobsMergeByHref();
};

void TestClientConfigVO::pollingInterval_data()
{
    QTest::addColumn<QString>("text"); // "<absent>" for none
    QTest::addColumn<int>("value");
    QTest::newRow("absent") << "<absent>" << 0;
    QTest::newRow("no polling") << "-1" << -1;
    QTest::newRow("plain") << "120" << 120;
    // The text is read as a floating-point number and then cut to an integer: "2.5" gives 2 and
    // "1e3" gives 1000. Text that is no number gives 0, the same as an absent attribute.
    QTest::newRow("fraction cut") << "2.5" << 2;
    QTest::newRow("not a number") << "soon" << 0;
    QTest::newRow("exponent") << "1e3" << 1000;
}

void TestClientConfigVO::pollingInterval()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const auto e = XmlElement::create(u"clientConfig");
    // The marker row leaves the attribute unset, so it tests real absence and not some text value.
    if (text != "<absent>")
        e->setAttribute(u"pollingInterval", text);
    ClientConfigVO config(e);
    QCOMPARE(config.pollingInterval(), value);
    // config works on the same element as e, so the setter's effect is visible through e.
    config.setPollingInterval(-1);
    QCOMPARE(e->attribute(u"pollingInterval"), QStringLiteral("-1"));
}

void TestClientConfigVO::modules()
{
    // A module url is this path, then root, a slash and runtime: "app/" + "modules" + "/" +
    // "photos.swf". The bare module has neither root nor runtime, which leaves "app//".
    ModelContext::setProviders({.fullpath = [] { return QStringLiteral("app/"); }});
    ClientConfigVO config(xml(CONFIG));
    const auto modules = config.modules();
    QCOMPARE(modules.size(), 3);
    QCOMPARE(modules[0]->url(), QStringLiteral("app/modules/photos.swf"));
    QVERIFY(modules[0]->isDefault());
    QVERIFY(!modules[0]->isPublic()); // exactly "true"
    QVERIFY(!modules[0]->disabled());
    // Being disabled only for the LAN still counts as disabled here.
    QVERIFY(modules[1]->disabled());
    QVERIFY(modules[2]->disabled()); // no state
    QCOMPARE(modules[2]->url(), QStringLiteral("app//"));
    // Modules are looked up by uri, and the lookup returns the same object as the list; an unknown
    // uri gives null.
    QCOMPARE(config.getModule("backup"), modules[1]);
    QVERIFY(!config.getModule("none"));
}

void TestClientConfigVO::moduleLabelUsesProductName()
{
    auto server = std::make_shared<ServerConfigVO>(xml(R"(<serverConfig productName="HomeBox"/>)"));
    // The lambda holds its own shared pointer, so the server configuration lives as long as the
    // provider does.
    ModelContext::setProviders({.serverConfig = [server] { return server; }});
    ModuleVO module("u", "x", false, false, "folder.contents.childCount.notEnclosed", "", "enabled", "");
    // The label argument is a message key. The product name is filled in, while {1} stays in the
    // text because label() supplies no folder count.
    QCOMPARE(module.label(), QStringLiteral("HomeBox files, {1} folders"));
    ChangeSpy spy(module);
    module.setLoaded(true);
    // Setting the same value again must not notify, so the spy sees "loaded" once.
    module.setLoaded(true);
    QCOMPARE(spy.properties(), QStringList{"loaded"});
}

void TestClientConfigVO::servicesByNameAndInOrder()
{
    ClientConfigVO config(xml(CONFIG));
    // Three services share two names. In the map by name the later one wins, so "druvelsso" is s3,
    // while servicesOrdered() keeps all three in document order.
    QCOMPARE(config.services().size(), 2);
    QCOMPARE(config.services().value("druvelsso")->id(), QStringLiteral("s3"));
    QCOMPARE(config.servicesOrdered().size(), 3);
    QCOMPARE(config.servicesOrdered()[0]->id(), QStringLiteral("s1"));
}

void TestClientConfigVO::targetModulesKeepBlanks()
{
    ClientConfigVO config(xml(CONFIG));
    const auto s1 = config.servicesOrdered()[0];
    const auto s2 = config.servicesOrdered()[1];
    const auto backup = config.getModule("backup");
    QVERIFY(s1->isTargetModule(*backup));
    // The list is split at commas without trimming. " backup" therefore does not equal the uri
    // "backup", and s2 does not target that module while s1 does.
    QCOMPARE(s2->targetModules(), QStringList({"photos", " backup"}));
    QVERIFY(!s2->isTargetModule(*backup));
    // A service without the attribute yields a list with one entry, not an empty list, so callers
    // cannot use its size to detect absence.
    QCOMPARE(config.servicesOrdered()[2]->targetModules(), QStringList{""});
}

void TestClientConfigVO::features()
{
    ClientConfigVO config(xml(CONFIG));
    // The repeated "cooliris" counts once, so three elements give two features.
    QCOMPARE(config.features().size(), 2);
    QVERIFY(config.isFeatureSupported(FeatureVO::CoolIris));
    QVERIFY(!config.isFeatureSupported("other"));
}

void TestClientConfigVO::updateVOTakesOverLists()
{
    ClientConfigVO held(xml(R"(<clientConfig version="1"/>)"));
    ClientConfigVO fresh(xml(CONFIG));
    held.updateVO(fresh);
    // Equality means the very same module objects: the held configuration takes over the lists of
    // the fresh one. Its own version stays "1", although the fresh one has "3".
    QCOMPARE(held.modules(), fresh.modules());
    QCOMPARE(held.services().value("sync"), fresh.services().value("sync"));
    QVERIFY(held.isFeatureSupported("tags"));
    QCOMPARE(held.version(), QStringLiteral("1"));
}

void TestClientConfigVO::pluginLifecycle()
{
    QStringList log;
    // The key must match pluginClassName in the XML below, as init() finds the factory by that
    // name.
    ServiceVO::registerPluginClass("RecordingPlugin", [&log] { return std::make_shared<RecordingPlugin>(&log); });
    ServiceVO service(xml(R"(<service name="svc" pluginClassName="RecordingPlugin"/>)"));
    QVERIFY(service.init(nullptr));
    QVERIFY(service.initialized());
    service.startup();
    service.shutdown();
    QVERIFY(!service.initialized());
    // shutdown() clears the initialized flag but keeps the plugin; only dispose() drops it,
    // together with the XML.
    QVERIFY(service.plugin());
    service.dispose();
    QVERIFY(!service.plugin());
    QVERIFY(!service.getXML());
    // The second "shutdown" comes from dispose(), which shuts the plugin down again even after an
    // explicit shutdown(). Plugins must therefore tolerate being shut down twice.
    QCOMPARE(log, QStringList({"init svc", "startup", "shutdown", "shutdown"}));
    // The factory captured a reference to the local log, so it must not stay registered after this
    // function ends.
    ServiceVO::unregisterPluginClass("RecordingPlugin");
}

void TestClientConfigVO::unknownPluginClass()
{
    // No factory is registered under this name, so init() returns false, fills the optional error
    // text and leaves the service without a plugin.
    ServiceVO service(xml(R"(<service name="svc" pluginClassName="Nowhere"/>)"));
    QString error;
    QVERIFY(!service.init(nullptr, &error));
    // Compared letter by letter, so any change to the message wording has to be made here too.
    QCOMPARE(error, QStringLiteral("Plugin instance could not be instanciated, class definition could not be found..."));
    QVERIFY(!service.plugin());
    QVERIFY(!service.initialized());
}

void TestClientConfigVO::activeJobsMergeByHref()
{
    ServiceVO service(xml(R"(<service name="svc"/>)"));
    auto first = std::make_shared<JobVO>(xml(R"(<job href="/j/1" progress="1"/>)"));
    auto second = std::make_shared<JobVO>(xml(R"(<job href="/j/1" progress="2"/>)"));
    service.addActiveJob(first);
    // Both jobs have the href /j/1, so the second is merged into the first instead of being
    // appended. The list keeps the first object, whose state() then reads "2".
    service.addActiveJob(second);
    QCOMPARE(service.activeJobs()->size(), 1);
    QCOMPARE(service.activeJobs()->at(0), first);
    QCOMPARE(first->state(), QStringLiteral("2"));
    QCOMPARE(service.getActiveJob("/j/1"), first);
    QVERIFY(service.hasActiveJobs());
    service.removeActiveJob(first);
    QVERIFY(!service.hasActiveJobs());
    QVERIFY(!service.getActiveJob("/j/1"));
    service.clearJobHistory(); // none set: nothing
    service.setJobHistory(std::make_shared<JobList>(std::vector<std::shared_ptr<JobVO>>{second}));
    service.clearJobHistory();
    // Clearing empties the list but keeps it set, so jobHistory() can still be dereferenced.
    QCOMPARE(service.jobHistory()->size(), 0);
}

QTEST_GUILESS_MAIN(TestClientConfigVO)
#include "tst_ClientConfigVO.moc"
