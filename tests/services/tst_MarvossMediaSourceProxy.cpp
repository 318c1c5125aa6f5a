/*
 * Runs a MarvossMediaSourceProxy against a fake device and checks the notifications it sends,
 * their order and their bodies. Before a test, init starts the fixture, registers a recording
 * mediator and then a proxy without polling. The polling tests first set a client configuration
 * and then register a polling proxy in place of that one. Most tests wait for a recorded
 * notification, while the active-jobs test swaps in a double that answers at once and needs no
 * wait.
 */
#include "common/Constants.h"
#include "model/ClientConfigVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/JobVO.h"
#include "model/RPCVO.h"
#include "model/SearchResultsVO.h"
#include "model/ServiceVO.h"
#include "remote/Marvoss.h"
#include "remote/MarvossRemoteStub.h"
#include "services/MarvossMediaSourceProxy.h"

#include "remote/BrowsingFixture.h"
#include "remote/ForwardingMarvoss.h"
#include "shell/ShellTestDoubles.h"

#include <QtTest>

namespace {

// Passes no limit on the number of uses, unlike a fault meant for a single request.
FakeFault withErrors(QList<std::pair<int, QString>> errors)
{
    FakeFault f;
    f.errors = std::move(errors);
    return f;
}

// The state goes into the progress attribute, which is where JobVO's state() reads it from, as the
// active-jobs test shows.
std::shared_ptr<JobVO> job(const QString &href, const QString &service, const QString &state = QStringLiteral("2"))
{
    XmlElement::Ptr e = XmlElement::create(u"job");
    e->setAttribute(u"href", href);
    e->setAttribute(u"service", service);
    e->setAttribute(u"progress", state);
    return std::make_shared<JobVO>(e);
}

// The purge flag decides what happens to a held job that is absent from a new answer: it is
// removed if the flag is set and kept if not.
std::shared_ptr<ServiceVO> service(const QString &name, bool purge)
{
    XmlElement::Ptr e = XmlElement::create(u"service");
    e->setAttribute(u"name", name);
    auto s = std::make_shared<ServiceVO>(e);
    s->setPurgeTerminated(purge);
    return s;
}

QStringList jobHrefs(const ServiceVO &s)
{
    QStringList out;
    for (const auto &j : s.activeJobs()->storedItems())
        out << j->href();
    return out;
}

// Answers the active jobs with a fixed list; everything else goes to the server stub.
class ActiveJobsMarvoss : public ForwardingMarvoss
{
public:
    QList<JobPtr> jobs;
    // Success is called before this returns, so a test can compare results straight after asking
    // the proxy, without running the event loop. The fault callback is never used.
    void getActiveJobs(const QString &, Callback<const QList<JobPtr> &> success, Fault) override { success(jobs); }
};

} // namespace

// Search, modification times, details, ancestors, media sources, active jobs and polling
// through the media-source proxy, against the fake device.
class TestMarvossMediaSourceProxy : public QObject
{
    Q_OBJECT

private:
    BrowsingFixture m_b;
    std::shared_ptr<MarvossMediaSourceProxy> m_proxy;
    std::shared_ptr<RecordingMediator> m_events;

    // Replaces m_proxy, so the helpers and tests that follow work on the new one. A polling test
    // has to set the client configuration first, because the presence of a timer is checked right
    // after registration.
    void registerProxy(bool polling)
    {
        m_proxy = std::make_shared<MarvossMediaSourceProxy>(polling);
        ApplicationFacade::getInstance(BrowsingFixture::KEY)->registerProxy(m_proxy);
    }
    // An interval of -1 leaves a polling proxy without a timer, so its queue can be examined
    // without calls going out. A positive one, such as 20, starts the timer.
    void useClientConfig(int pollingInterval, const ServiceMap &services = {})
    {
        auto config = std::make_shared<ClientConfigVO>(XmlElement::create(u"clientConfig"));
        config->setPollingInterval(pollingInterval);
        config->setServices(services);
        ModuleShell::getInstance()->setClientConfig(config);
    }
    // True once at least this many have been recorded, false after ten seconds. Notifications with
    // other names do not count.
    bool waitForEvent(const QString &name, int count = 1)
    {
        return QTest::qWaitFor([&] { return m_events->count(name) >= count; }, 10000);
    }
    // Searches from the newest entry backwards. The result is empty if nothing of that name was
    // recorded, and also if the body is not a list, so a notification that carries a single object
    // has to be read from the entries directly.
    QVariantList lastBody(const QString &name) const
    {
        for (qsizetype i = m_events->entries.size() - 1; i >= 0; --i) {
            if (m_events->entries[i].name == name)
                return m_events->entries[i].body.toList();
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        BrowsingFixture::reset();
        QVERIFY(m_b.start());
        // Several tests compare the complete list of recorded names, so adding a name here can
        // change what they see.
        m_events = std::make_shared<RecordingMediator>(QStringLiteral("events"),
            QStringList{Constants::SHOW_PROGRESS_DIALOG, Constants::HIDE_PROGRESS_DIALOG, Constants::MV_SEARCH_SUCCESS,
                        Constants::MV_SEARCH_FAULT, Constants::GET_DIRECTORY_LAST_MODIFIED_SUCCESS,
                        Constants::GET_DIRECTORY_LAST_MODIFIED_FAILURE, Constants::GET_ASSET_DETAILS_SUCCESS,
                        Constants::GET_ASSET_DETAILS_FAULT, Constants::GET_DIRECTORY_ANCESTOR_TREE_SUCCESS,
                        Constants::GET_MEDIA_SOURCES_SUCCESS, Constants::GET_MEDIA_SOURCES_FAULT,
                        Constants::MEDIA_SOURCES_UPDATED, Constants::GET_ACTIVE_JOBS_SUCCESS, Constants::SYSTEM_ERROR,
                        Constants::FATAL_SYSTEM_ERROR});
        ApplicationFacade::getInstance(BrowsingFixture::KEY)->registerMediator(m_events);
        registerProxy(false);
    }

    void cleanup()
    {
        m_events.reset();
        m_proxy.reset();
        m_b.stop();
    }

    // The lists are exact and in order: a shown dialog is hidden before the outcome is announced,
    // and a quiet search sends neither dialog notification. An expired session ends in the fatal
    // report with no search fault, but the dialog must still go.
    void theProgressDialogGoesWithEveryEndOfASearch_data()
    {
        QTest::addColumn<bool>("progress");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("events");
        const QString show = Constants::SHOW_PROGRESS_DIALOG;
        const QString hide = Constants::HIDE_PROGRESS_DIALOG;
        QTest::newRow("quiet, found") << false << "ok" << QStringList{Constants::MV_SEARCH_SUCCESS};
        QTest::newRow("quiet, failed") << false << "error" << QStringList{Constants::MV_SEARCH_FAULT};
        QTest::newRow("shown, found") << true << "ok" << QStringList{show, hide, Constants::MV_SEARCH_SUCCESS};
        QTest::newRow("shown, failed") << true << "error" << QStringList{show, hide, Constants::MV_SEARCH_FAULT};
        QTest::newRow("shown, session expired")
            << true << "timeout" << QStringList{show, hide, Constants::FATAL_SYSTEM_ERROR};
    }
    void theProgressDialogGoesWithEveryEndOfASearch()
    {
        QFETCH(bool, progress);
        QFETCH(QString, outcome);
        QFETCH(QStringList, events);
        const QString search = QRegularExpression::escape(MarvossRemoteStub::SEARCH_URI);
        if (outcome == u"error")
            m_b.server().script("GET", search, withErrors({{5, "bad"}}));
        else if (outcome == u"timeout")
            m_b.server().script("GET", search, withErrors({{401, "expired"}}));
        m_proxy->search(QStringLiteral("tone"), progress);
        // Waits for the HTTP service to fall idle and not for a notification, because the rows end
        // in different ones and the expired session brings neither a search success nor a search
        // fault.
        QTRY_COMPARE_WITH_TIMEOUT(HttpService::instance().activeCount(), 0, 10000);
        // Comparing all names also rules out a second outcome or a stray report. For a fault, the
        // body checked below begins with the keyword that was searched for.
        QCOMPARE(m_events->names(), events);
        if (outcome == u"error")
            QCOMPARE(lastBody(Constants::MV_SEARCH_FAULT).value(0).toString(), QStringLiteral("tone"));
    }

    // Two equal searches in a row are both sent; the second is not merged into the pending first.
    // Each result then carries the keyword exactly as it was typed, with its capital letter.
    void everySearchIsSentAndMarksItsResults()
    {
        m_proxy->search(QStringLiteral("Tone"), false);
        m_proxy->search(QStringLiteral("Tone"), false);
        QVERIFY(waitForEvent(Constants::MV_SEARCH_SUCCESS, 2));
        QCOMPARE(m_b.requestsTo(MarvossRemoteStub::SEARCH_URI).size(), 2);
        const auto results = m_events->entries.last().body.value<std::shared_ptr<SearchResultsVO>>();
        QCOMPARE(results->size(), 3);
        for (const auto &item : results->storedItems())
            QCOMPARE(item->matchedKeyword(), QStringLiteral("Tone"));
    }

    // The three requests are started together and their answers may arrive in any order. That is
    // why each is waited for by name and looked up by name, never by its place in the list.
    void timesDetailsAndAncestorsAreAnnouncedWithWhatTheyAnswer()
    {
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        const auto photo = m_b.node(BrowsingFixture::BEACH);
        m_proxy->getDirectoryLastModified(folder);
        m_proxy->getAssetDetails(photo);
        m_proxy->loadDirectoryAncestors(BrowsingFixture::BEACH);
        QVERIFY(waitForEvent(Constants::GET_DIRECTORY_LAST_MODIFIED_SUCCESS));
        QVERIFY(waitForEvent(Constants::GET_ASSET_DETAILS_SUCCESS));
        QVERIFY(waitForEvent(Constants::GET_DIRECTORY_ANCESTOR_TREE_SUCCESS));

        // The body holds the folder and then its modification time as the device's library has it.
        const QVariantList time = lastBody(Constants::GET_DIRECTORY_LAST_MODIFIED_SUCCESS);
        QCOMPARE(time.value(0).value<std::shared_ptr<FolderVO>>(), folder);
        QCOMPARE(time.value(1).toInt(), int(m_b.device().library().find(BrowsingFixture::HOLIDAY)->mtime));
        // The body here is the asset itself and not a list, so lastBody would return nothing. It
        // must be the very node that was asked about.
        QCOMPARE(m_events->entries.at(m_events->names().indexOf(Constants::GET_ASSET_DETAILS_SUCCESS)).body.value<std::shared_ptr<AssetVO>>(),
                 photo);
        // The body holds the href that was asked for and then the top of the tree, here the
        // library folder above the picture.
        const QVariantList tree = lastBody(Constants::GET_DIRECTORY_ANCESTOR_TREE_SUCCESS);
        QCOMPARE(tree.value(0).toString(), BrowsingFixture::BEACH);
        QCOMPARE(tree.value(1).value<std::shared_ptr<AssetVO>>()->href(), BrowsingFixture::MY_LIBRARY);
        // The ancestor tree always shows the dialog, and takes it away.
        QCOMPARE(m_events->count(Constants::SHOW_PROGRESS_DIALOG), 1);
        QCOMPARE(m_events->count(Constants::HIDE_PROGRESS_DIALOG), 1);
    }

    void failuresCarryWhatTheyAreAbout()
    {
        // One pattern fails the modification time and the details alike, and also any request to
        // the picture's own address.
        m_b.server().script("GET", ".*/(mtime|details)|.*/beach-jpg", withErrors({{18, "gone"}}));
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        const auto photo = m_b.node(BrowsingFixture::BEACH);
        m_proxy->getDirectoryLastModified(folder);
        m_proxy->getAssetDetails(photo);
        QVERIFY(waitForEvent(Constants::GET_DIRECTORY_LAST_MODIFIED_FAILURE));
        QVERIFY(waitForEvent(Constants::GET_ASSET_DETAILS_FAULT));
        QCOMPARE(lastBody(Constants::GET_DIRECTORY_LAST_MODIFIED_FAILURE).value(0).value<std::shared_ptr<FolderVO>>(), folder);
        QCOMPARE(lastBody(Constants::GET_ASSET_DETAILS_FAULT).value(0).value<std::shared_ptr<AssetVO>>(), photo);
        QCOMPARE(lastBody(Constants::GET_ASSET_DETAILS_FAULT).value(1).value<MarvossErrors>().value(0).errorID(), 18);
        // Each failure goes to its own notification, with its subject first and the errors second,
        // and must not be reported a second time as a system error.
        QCOMPARE(m_events->count(Constants::SYSTEM_ERROR), 0);
    }

    // The device offers two sources, so holding 2, 1 or 3 gives the same count, one more or one
    // fewer. Only a changed count sends the update, and it comes before the success.
    void mediaSourcesReplaceTheUsersOnlyWhenTheCountChanges_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("larger");
        QTest::newRow("same count") << 2 << QStringList{Constants::GET_MEDIA_SOURCES_SUCCESS} << false;
        QTest::newRow("one more") << 1 << QStringList{Constants::MEDIA_SOURCES_UPDATED, Constants::GET_MEDIA_SOURCES_SUCCESS} << true;
        QTest::newRow("one fewer") << 3 << QStringList{Constants::MEDIA_SOURCES_UPDATED, Constants::GET_MEDIA_SOURCES_SUCCESS} << false;
    }
    void mediaSourcesReplaceTheUsersOnlyWhenTheCountChanges()
    {
        QFETCH(int, held);
        QFETCH(QStringList, events);
        QFETCH(bool, larger);
        const auto user = ModuleShell::getInstance()->user();
        // The held sources get ids such as S0, which differ from the device's, so the first id
        // tells afterwards which list the user has.
        MediaSourceList mine;
        for (int i = 0; i < held; ++i)
            mine << std::make_shared<MediaSourceVO>(QStringLiteral("S%1").arg(i), QStringLiteral("/s%1").arg(i), QString(), QString());
        user->setMediaSources(mine);
        m_proxy->getMediaSources();
        QVERIFY(waitForEvent(Constants::GET_MEDIA_SOURCES_SUCCESS));
        QCOMPARE(m_events->names(), events);
        const bool replaced = events.size() == 2;
        // With equal counts the held list stays although its ids differ from those on the device:
        // the number of sources is compared, not their content.
        QCOMPARE(user->mediaSources().first()->id(), replaced ? QStringLiteral("MyLibrary") : QStringLiteral("S0"));
        // The update's body is a boolean, true when the new list is longer than the held one and
        // false when it is shorter.
        if (replaced)
            QCOMPARE(m_events->entries.first().body.toBool(), larger);
    }

    void mediaSourcesAskedForWithNobodySignedInFailWithoutARequest()
    {
        ModuleShell::getInstance()->setUser(nullptr);
        // Requests logged before this point would otherwise make the check for an empty log fail.
        m_b.server().clearLog();
        m_proxy->getMediaSources();
        QVERIFY(waitForEvent(Constants::GET_MEDIA_SOURCES_FAULT));
        QCOMPARE(m_events->names(), QStringList{Constants::GET_MEDIA_SOURCES_FAULT});
        QVERIFY(m_b.server().requests().isEmpty());
    }

    // One answer is merged into two services. In "backup", which purges, /j1 is updated and /j2,
    // absent from the answer, goes. In "sync" /j3 stays though it is absent, and /j4 is added. The
    // service of /j5 is not configured, so the job ends up in neither list and the success is
    // still announced.
    void activeJobsReconcileTheServicesLists()
    {
        const auto purged = service(QStringLiteral("backup"), true);
        const auto kept = service(QStringLiteral("sync"), false);
        purged->addActiveJob(job("/j1", "backup"));
        purged->addActiveJob(job("/j2", "backup"));
        kept->addActiveJob(job("/j3", "sync"));
        useClientConfig(-1, {{QStringLiteral("backup"), purged}, {QStringLiteral("sync"), kept}});
        // Kept to show that a known job is updated in place; replacing it would leave other
        // holders with an old state.
        const auto held = purged->activeJobs()->at(0);

        auto marvoss = std::make_shared<ActiveJobsMarvoss>();
        marvoss->jobs = {job("/j1", "backup", "5"), job("/j4", "sync"), job("/j5", "nobody")};
        // The double has to be in place before the proxy asks for the jobs.
        Marvoss::setInstance(marvoss);
        m_proxy->getActiveJobs(QStringLiteral("demo"));

        QCOMPARE(jobHrefs(*purged), QStringList{"/j1"});
        QCOMPARE(purged->activeJobs()->at(0), held); // the known job, updated
        QCOMPARE(held->state(), QStringLiteral("5"));
        QCOMPARE(jobHrefs(*kept), (QStringList{"/j3", "/j4"}));
        QCOMPARE(m_events->names(), QStringList{Constants::GET_ACTIVE_JOBS_SUCCESS});
    }

    // Polling

    void theProxyAsBuiltAtStartUpPollsNothing()
    {
        // The returned optional holds an error when the call is refused and is empty when it is
        // queued.
        const std::optional<MarvossError> error =
            m_proxy->addPollingFunctionCall(MarvossMediaSourceProxy::Operation::GetMediaSources, {});
        QVERIFY(error.has_value());
        QCOMPARE(error->errorID(), MarvossMediaSourceProxy::ERROR_POLLING_NOT_SUPPORTED_ID);
        QCOMPARE(error->message(), QStringLiteral("The specified function does not support polling..."));
        MarvossError removeError;
        // Removal reports through its boolean result and fills in the error only through the last
        // argument, which the other removals here leave out.
        QVERIFY(!m_proxy->removePollingFunctionCall(MarvossMediaSourceProxy::Operation::GetMediaSources, {}, &removeError));
        QCOMPARE(removeError.errorID(), MarvossMediaSourceProxy::ERROR_POLLING_NOT_SUPPORTED_ID);
        QVERIFY(!m_proxy->hasPollingTimer());
    }

    // Follows one queued call through two consumers: adding it again raises the consumer count
    // instead of the queue length, and it leaves the queue with its last consumer.
    void equalPollingCallsShareOneQueuedCall()
    {
        useClientConfig(-1);
        registerProxy(true);
        QVERIFY(m_proxy->isPolling());
        QVERIFY(!m_proxy->hasPollingTimer()); // -1: no timer at all
        using Op = MarvossMediaSourceProxy::Operation;
        const auto folder = QVariant::fromValue(m_b.node<FolderVO>(BrowsingFixture::HOLIDAY));
        QVERIFY(!m_proxy->addPollingFunctionCall(Op::GetDirectoryLastModified, {folder}));
        QVERIFY(!m_proxy->addPollingFunctionCall(Op::GetDirectoryLastModified, {folder}));
        QCOMPARE(m_proxy->pollingQueue().size(), 1);
        QCOMPARE(m_proxy->consumerCount(m_proxy->pollingQueue().first()), 2);
        // Even a polling proxy refuses an operation that cannot be polled; a search is one.
        QVERIFY(m_proxy->addPollingFunctionCall(Op::Search, {QStringLiteral("x")}).has_value());

        // False means the call is still queued, here for the remaining consumer. The next removal
        // takes it out and returns true, and one more finds nothing and returns false again.
        QVERIFY(!m_proxy->removePollingFunctionCall(Op::GetDirectoryLastModified, {folder}));
        QCOMPARE(m_proxy->pollingQueue().size(), 1);
        QVERIFY(m_proxy->removePollingFunctionCall(Op::GetDirectoryLastModified, {folder}));
        QVERIFY(m_proxy->pollingQueue().isEmpty());
        QVERIFY(!m_proxy->removePollingFunctionCall(Op::GetDirectoryLastModified, {folder}));
    }

    // A call queued without arguments also takes in a later call that has some: the second add
    // joins it as a consumer. The opposite order is not covered here.
    void aQueuedCallWithoutArgsMatchesAnyArgs()
    {
        useClientConfig(-1);
        registerProxy(true);
        using Op = MarvossMediaSourceProxy::Operation;
        QVERIFY(!m_proxy->addPollingFunctionCall(Op::GetFileSystemLastModified, {}));
        QVERIFY(!m_proxy->addPollingFunctionCall(Op::GetFileSystemLastModified, {QStringLiteral("anything")}));
        QCOMPARE(m_proxy->pollingQueue().size(), 1);
        QCOMPARE(m_proxy->consumerCount(m_proxy->pollingQueue().first()), 2);
    }

    // Both calls are queued with the same value of 2 and fall due together, so the first batch
    // request must hold two operations.
    void dueCallsGoOutTogetherInOneBatch()
    {
        useClientConfig(20);
        registerProxy(true);
        QVERIFY(m_proxy->hasPollingTimer());
        using Op = MarvossMediaSourceProxy::Operation;
        QVERIFY(!m_proxy->addPollingFunctionCall(Op::GetDirectoryLastModified,
                                                 {QVariant::fromValue(m_b.node<FolderVO>(BrowsingFixture::HOLIDAY))}, 2));
        QVERIFY(!m_proxy->addPollingFunctionCall(Op::GetMediaSources, {}, 2));
        const QString batch = QRegularExpression::escape(MarvossRemoteStub::BATCH_OPERATION_URI);
        QTRY_VERIFY_WITH_TIMEOUT(m_events->count(Constants::GET_MEDIA_SOURCES_SUCCESS) >= 1, 10000);
        const QList<FakeHttpRequest> batches = m_b.server().requestsTo(batch);
        QVERIFY(!batches.isEmpty());
        QCOMPARE(XmlElement::parse(batches.first().body)->childCount(), 2);
        // Checked without a further wait, since both answers come from the same batch.
        QVERIFY(m_events->count(Constants::GET_DIRECTORY_LAST_MODIFIED_SUCCESS) >= 1);
        // The timer goes on after the answer.
        QTRY_VERIFY_WITH_TIMEOUT(m_b.server().requestsTo(batch).size() >= 2, 10000);
        // Disposing stops the timer and empties the queue, so nothing goes on polling while the
        // fixture is taken down.
        m_proxy->dispose();
        QVERIFY(!m_proxy->hasPollingTimer());
        QVERIFY(m_proxy->pollingQueue().isEmpty());
    }
};

// A QCoreApplication is enough here: its event loop serves the polling timer and the network
// answers.
QTEST_GUILESS_MAIN(TestMarvossMediaSourceProxy)
#include "tst_MarvossMediaSourceProxy.moc"
