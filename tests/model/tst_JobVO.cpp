/*
 * Checks how job, log and remote-call objects read and change the XML elements they are built
 * from. initTestCase writes a small properties bundle into a temporary directory, makes it the
 * override directory of the ResourceManager and installs a client configuration through
 * ModelContext. Both settings are global and stay in force for the test functions that follow,
 * which is how a job naming the service "backup" finds its texts. Most other state is local to a
 * test: an object is parsed from inline XML, changed, and compared through its getters or its
 * element.
 */
#include "model/ClientConfigVO.h"
#include "model/JobVO.h"
#include "model/LogVO.h"
#include "model/ModelContext.h"
#include "model/RPCVO.h"
#include "platform/ResourceManager.h"

#include "model/ModelTestUtil.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Jobs refer to a service by its name, "backup", while text keys and icon names start with its id,
// "backupSvc". The two differ here so that a mix-up makes localizedTexts fail.
const char *const CONFIG = R"(<clientConfig><services>
    <service id="backupSvc" name="backup" resourceBundleName="backupBundle"/></services></clientConfig>)";
}

class TestJobVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { ModelContext::setProviders({}); }
    void stateUndo();
    void equalStateKeepsUndo();
    void dates();
    void updateVOSkipsTarget();
    void localizedTexts_data();
    void localizedTexts();
    void withoutService();
    void logsTakeServiceBundle();
    void logText();
    void isDue_data();
    void isDue();
    void callClone();
    void callDispose();

private:
    QTemporaryDir m_bundles;
    std::shared_ptr<ClientConfigVO> m_config;
};

void TestJobVO::initTestCase()
{
    // The service's own bundle, as a device service would ship it.
    QVERIFY(m_bundles.isValid());
    // QFile::open does not create missing directories, so the locale directory has to exist first.
    QDir(m_bundles.path()).mkpath("en_US");
    QFile f(m_bundles.filePath("en_US/backupBundle.properties"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A job key is made of the service id, "job", the task, an optional underscore with the
    // target, and "name". In the log texts {0} takes the date and {1} the details.
    f.write("backupSvc.job.copy.name=Copy\nbackupSvc.job.copy_usb.name=Copy to USB\nlog.code.5=At {0}: {1}\nlog.code.6=Only {0}\n");
    f.close();
    ResourceManager::instance().setOverrideDirectory(m_bundles.path());
    m_config = std::make_shared<ClientConfigVO>(xml(CONFIG));
    // The local copy lets the lambda share ownership of the configuration; naming m_config in the
    // lambda would need a capture of this instead.
    auto config = m_config;
    ModelContext::setProviders({.clientConfig = [config] { return config; }});
}

void TestJobVO::stateUndo()
{
    JobVO job(xml(R"(<job progress="2"/>)"));
    job.setState(JobVO::CANCEL_PENDING);
    job.resetState();
    QCOMPARE(job.state(), QStringLiteral("2"));
    // The undo is one step deep and works both ways. The first reset returns from CANCEL_PENDING
    // to "2" and remembers the state it left, so the second goes forward again to "3".
    job.resetState();
    QCOMPARE(job.state(), QStringLiteral("3"));
    JobVO fresh(xml(R"(<job progress="1"/>)"));
    fresh.resetState(); // nothing to undo
    QCOMPARE(fresh.state(), QStringLiteral("1"));
}

void TestJobVO::equalStateKeepsUndo()
{
    JobVO job(xml(R"(<job progress="1"/>)"));
    job.setState("2");
    ChangeSpy spy(job);
    // Writing the state the job already has must not touch the remembered one. If it did, the
    // reset below would give "2" instead of "1".
    job.setState("2");
    QVERIFY(spy.events.empty());
    job.resetState();
    QCOMPARE(job.state(), QStringLiteral("1"));
}

void TestJobVO::dates()
{
    JobVO job(xml(R"(<job creationDate="1300000000"/>)"));
    QCOMPARE(job.start().toSecsSinceEpoch(), 1300000000);
    QVERIFY(!job.terminated());
    QVERIFY(!job.hasLogs());
    QVERIFY(job.terminatedFormatted().isNull());
    job.setTerminated(QDateTime::fromSecsSinceEpoch(1300000500));
    QCOMPARE(job.getXML()->attribute(u"terminationDate"), QStringLiteral("1300000500"));
    QVERIFY(!job.terminatedFormatted().isEmpty());
    // Clearing the date leaves the attribute reading as empty text, and empty text counts as not
    // terminated.
    job.setTerminated(std::nullopt);
    QCOMPARE(job.getXML()->attribute(u"terminationDate"), QString(""));
    QVERIFY(!job.terminated());
    // Unreadable dates differ from missing ones: terminated() then holds a value, but an invalid
    // QDateTime, so a caller has to check both the optional and isValid().
    JobVO odd(xml(R"(<job creationDate="soon" terminationDate="later"/>)"));
    QVERIFY(!odd.start().isValid());
    QVERIFY(odd.terminated() && !odd.terminated()->isValid());
}

void TestJobVO::updateVOSkipsTarget()
{
    JobVO held(xml(R"(<job href="/j" progress="1" serviceTarget="usb" totalNbFiles="3"/>)"));
    held.setShowLogs(true);
    JobVO newer(xml(R"(<job href="/j" progress="5" serviceTarget="online" totalNbFiles="4" nbProcessedFiles="4" creationDate="10"/>)"));
    ChangeSpy spy(held);
    held.updateVO(newer);
    QCOMPARE(held.state(), QStringLiteral("5"));
    QCOMPARE(held.serviceTarget(), QStringLiteral("usb"));
    QCOMPARE(held.numberProcessedItems(), QStringLiteral("4"));
    QVERIFY(held.showLogs());
    // The list fixes the order of the events as well as their number. serviceTarget is missing
    // because the merge leaves it at "usb", though the newer job says "online".
    QCOMPARE(spy.properties(), QStringList({"start", "state", "totalNumberItems", "numberProcessedItems"}));
    // The merge remembers the old state just as setState does, so the job can go back from "5" to
    // "1".
    held.resetState();
    QCOMPARE(held.state(), QStringLiteral("1"));
}

void TestJobVO::localizedTexts_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("name");
    QTest::newRow("no target") << R"(<job service="backup" serviceTask="copy"/>)" << "Copy";
    QTest::newRow("target") << R"(<job service="backup" serviceTask="copy" serviceTarget="usb"/>)" << "Copy to USB";
}

void TestJobVO::localizedTexts()
{
    QFETCH(QString, element);
    QFETCH(QString, name);
    JobVO job(xml(element.toUtf8().constData()));
    QCOMPARE(job.nameLocalized(), name);
    QCOMPARE(job.iconStyleName(), QStringLiteral("backupSvcJobIcon"));
    // The texts for the state and the item count are not among the four keys of the test bundle,
    // so they show that the override directory does not hide the other texts.
    job.setState(JobVO::QUEUED);
    QCOMPARE(job.stateLocalized(), QStringLiteral("Queued"));
    job.setNumberProcessedItems("2");
    job.setTotalNumberItems("9");
    QCOMPARE(job.statusLocalized(), QStringLiteral("2 of 9 items"));
}

void TestJobVO::withoutService()
{
    JobVO job(xml(R"(<job service="unknown" serviceTask="copy"/>)"));
    QVERIFY(job.nameLocalized().isNull());
    QVERIFY(job.iconStyleName().isNull());
    // With no service found there is no bundle name to hand to the log lines, yet the lines must
    // still be stored.
    job.setLogs({std::make_shared<LogVO>(xml("<log/>"))});
    QVERIFY(job.hasLogs());
}

void TestJobVO::logsTakeServiceBundle()
{
    JobVO job(xml(R"(<job service="backup"/>)"));
    auto line = std::make_shared<LogVO>(xml(R"(<log code="6"/>)"));
    // A log line cannot find its text alone; it gets the bundle name of the job's service when
    // setLogs takes it in.
    QVERIFY(line->toLocaleString().isNull()); // no bundle yet
    job.setLogs({line});
    QCOMPARE(line->resourceBundleName(), QStringLiteral("backupBundle"));
    job.dispose();
    QVERIFY(!job.hasLogs());
}

void TestJobVO::logText()
{
    LogVO withDetails(xml(R"(<log date="0" code="5" details="disk full"/>)"));
    withDetails.setResourceBundleName("backupBundle");
    // The expected year is computed, because second 0 falls in 1969 in time zones west of
    // Greenwich and in 1970 elsewhere.
    const QString local = QDateTime::fromSecsSinceEpoch(0).toLocalTime().toString("yyyy");
    QCOMPARE(withDetails.toLocaleString("yyyy"), "At " + local + ": disk full");
    LogVO plain(xml(R"(<log date="0" code="6"/>)"));
    plain.setResourceBundleName("backupBundle");
    QCOMPARE(plain.toLocaleString("yyyy"), "Only " + local);
}

void TestJobVO::isDue_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QString>("answers");
    QTest::newRow("every third") << 3 << "ffTffT";
    QTest::newRow("zero") << 0 << "TTT";
    QTest::newRow("one") << 1 << "TTT";
}

void TestJobVO::isDue()
{
    QFETCH(int, frequency);
    QFETCH(QString, answers);
    RPCVO call("getActiveJobs", {}, nullptr, nullptr);
    call.setFrequency(frequency);
    QString got;
    // isDue() counts its own calls, so a single object is asked in sequence. With frequency 3 the
    // first two answers are no and the third is yes; 0 and 1 both mean due every time.
    for (int i = 0; i < answers.size(); ++i)
        got += call.isDue() ? u'T' : u'f';
    QCOMPARE(got, answers);
}

void TestJobVO::callClone()
{
    int called = 0;
    RPCVO call("getMediaSources", {QVariant(7)}, [&](const QVariantList &) { ++called; }, nullptr);
    call.setFrequency(5);
    call.isDue();
    call.setHref("/x");
    call.setMethod("GET");
    // The copy starts as a new request: target, arguments and success listener come along, but the
    // frequency is back at 0 and the attributes of the original's element are not taken over.
    const auto copy = call.cloneCall();
    QCOMPARE(copy->target(), QStringLiteral("getMediaSources"));
    QCOMPARE(copy->args(), QVariantList{QVariant(7)});
    QCOMPARE(copy->frequency(), 0);
    QVERIFY(!copy->responder());
    QCOMPARE(copy->getXML()->attributeCount(), 0);
    QCOMPARE(copy->getXML()->name(), QStringLiteral("request"));
    copy->successListener()({});
    QCOMPARE(called, 1);
    QVERIFY(std::dynamic_pointer_cast<RPCVO>(call.clone()));
}

void TestJobVO::callDispose()
{
    RPCVO call("x", {1}, [](const QVariantList &) {}, [](const MarvossErrors &) {});
    call.dispose();
    QVERIFY(!call.successListener());
    QVERIFY(!call.faultListener());
    QVERIFY(call.args().isEmpty());
    // After dispose() the element is gone too, so getXML() must not be dereferenced any more.
    QVERIFY(!call.getXML());
}

QTEST_GUILESS_MAIN(TestJobVO)
#include "tst_JobVO.moc"
