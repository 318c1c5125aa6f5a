/*
 * Checks how DirectoryContentsProxy loads pages of a folder: which requests it sends, where the
 * children land and which notification ends each request. Every test gets a new proxy and
 * recorder, asks for pages of one holiday folder on the fake device, and waits until enough final
 * answers are recorded. Notifications that a page is being updated are recorded too, but do not
 * count as answers. Much rests on the proxy's list of pending tasks: an entry suppresses equal
 * requests while it is there, so it has to go on success, on failure and when the shell takes the
 * reply over.
 */
#include "common/Constants.h"
#include "model/FolderVO.h"
#include "remote/MarvossRemoteStub.h"
#include "remote/RequestReleaseScope.h"
#include "services/ContentsRequestNumber.h"
#include "services/DirectoryContentsProxy.h"

#include "remote/BrowsingFixture.h"
#include "shell/ShellTestDoubles.h"

#include <QtTest>

namespace {

// With times set to 1 the fault hits a single request and the next one gets the device's ordinary
// answer, which the tests that ask again depend on.
FakeFault withErrors(QList<std::pair<int, QString>> errors, int times = -1)
{
    FakeFault f;
    f.errors = std::move(errors);
    f.times = times;
    return f;
}

FakeFault withBody(const QByteArray &body, int delayMs = 0)
{
    FakeFault f;
    f.body = body;
    f.delayMs = delayMs;
    return f;
}

// An empty slot is written as "-" instead of being skipped, so each later entry keeps its position
// in the folder.
QStringList hrefs(const AssetVO &folder)
{
    QStringList out;
    for (const auto &child : folder.getchildren()->toVector())
        out << (child ? child->href() : QStringLiteral("-"));
    return out;
}

} // namespace

// Folder pages through the directory-contents proxy, against the fake device.
class TestDirectoryContentsProxy : public QObject
{
    Q_OBJECT

private:
    BrowsingFixture m_b;
    std::shared_ptr<DirectoryContentsProxy> m_proxy;
    std::shared_ptr<RecordingMediator> m_events;

    int folderRequests() { return int(m_b.requestsTo(BrowsingFixture::HOLIDAY).size()); }
    // Counts the notifications that end a request, whichever way it ended. The updating notice and
    // the shell's error reports are left out, so a request taken over by the shell adds nothing
    // here.
    int answers() const
    {
        return m_events->count(Constants::GET_DIRECTORY_CONTENTS_SUCCESS) + m_events->count(Constants::GET_DIRECTORY_SELECTION_CONTENTS_SUCCESS)
            + m_events->count(Constants::GET_DIRECTORY_CONTENTS_FAILURE);
    }
    // The count runs from the start of the test, so after a second request the caller waits for 2,
    // not 1. More answers than asked for also satisfy it; a test that cares compares the exact
    // number afterwards.
    bool waitForAnswers(int count) { return QTest::qWaitFor([&] { return answers() >= count; }, 10000); }

private Q_SLOTS:
    // Runs before each row of a data-driven test as well, so no pending task or recorded event
    // carries over from one row to the next. The fixture has to be up before the proxy is
    // registered on its facade.
    void init()
    {
        BrowsingFixture::reset();
        QVERIFY(m_b.start());
        auto *facade = ApplicationFacade::getInstance(BrowsingFixture::KEY);
        m_proxy = std::make_shared<DirectoryContentsProxy>();
        facade->registerProxy(m_proxy);
        m_events = std::make_shared<RecordingMediator>(
            QStringLiteral("events"),
            QStringList{Constants::UPDATING_DIRECTORY_CONTENTS, Constants::GET_DIRECTORY_CONTENTS_SUCCESS,
                        Constants::GET_DIRECTORY_SELECTION_CONTENTS_SUCCESS, Constants::GET_DIRECTORY_CONTENTS_FAILURE,
                        Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR, Constants::SERVER_MISMATCH});
        facade->registerMediator(m_events);
    }

    // The test's shares are dropped first, then the fixture is stopped.
    void cleanup()
    {
        m_events.reset();
        m_proxy.reset();
        m_b.stop();
    }

    // Each row changes one thing against the same first request; "requests" is 1 where the second
    // call counts as equal. Sort, folder filter, song details and selection kind are ignored in
    // that comparison, while length, offset, start href, media filter and the folder object count.
    void aRequestEqualToAPendingOneIsSkipped_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("requests");
        QTest::newRow("same values") << "same" << 1;
        QTest::newRow("other sort") << "sort" << 1;
        QTest::newRow("other folder filter") << "folderFilter" << 1;
        QTest::newRow("with song details") << "audioDetails" << 1;
        QTest::newRow("selection kind") << "selection" << 1;
        QTest::newRow("other length") << "length" << 2;
        QTest::newRow("other offset") << "offset" << 2;
        QTest::newRow("a start href") << "startHref" << 2;
        QTest::newRow("other media filter") << "mediaFilter" << 2;
        // Folders are told apart by object, not by href: a separate copy needs its own request,
        // since the first answer would not fill it.
        QTest::newRow("same href, another folder object") << "otherObject" << 2;
    }
    void aRequestEqualToAPendingOneIsSkipped()
    {
        QFETCH(QString, second);
        QFETCH(int, requests);
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        const quint64 first = m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name");
        // No event loop has run yet, so the task is entered during the call itself. The second
        // call below is therefore certain to find the first one pending.
        QCOMPARE(m_proxy->pendingTasks().size(), 1);
        QVERIFY(first != 0);
        quint64 number = 0;

        // Each branch repeats the first call with the one argument named by the row altered. The
        // last one passes an uncached folder built from a copy of the same XML.
        if (second == u"same")
            number = m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name");
        else if (second == u"sort")
            number = m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "userOrdered");
        else if (second == u"folderFilter")
            number = m_proxy->loadDirectoryContents(folder, 0, {}, 2, false, "all", "name");
        else if (second == u"audioDetails")
            number = m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name", true);
        else if (second == u"selection")
            number = m_proxy->loadSelectionContents(folder, 0, {}, 2, true, "all", "name");
        else if (second == u"length")
            number = m_proxy->loadDirectoryContents(folder, 0, {}, 3, true, "all", "name");
        else if (second == u"offset")
            number = m_proxy->loadDirectoryContents(folder, 1, {}, 2, true, "all", "name");
        else if (second == u"startHref")
            number = m_proxy->loadDirectoryContents(folder, 0, BrowsingFixture::BEACH, 2, true, "all", "name");
        else if (second == u"mediaFilter")
            number = m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "image", "name");
        else
            number = m_proxy->loadDirectoryContents(FolderVO::create(folder->getXML()->deepCopy(), false), 0, {}, 2,
                                                    true, "all", "name");

        QVERIFY(waitForAnswers(requests));
        // Gives a surplus request or answer time to appear before the exact counts are compared.
        QTest::qWait(50);
        QCOMPARE(folderRequests(), requests);
        QCOMPARE(answers(), requests);
        // A skipped request shares the pending one's number, and so its answer; the answers
        // carry their request's number.
        QCOMPARE(number == first, requests == 1);
        // Gathers the types of all entries except the updating notices, leaving one per answer to
        // compare with the request numbers.
        QStringList types;
        for (const RecordingMediator::Entry &e : std::as_const(m_events->entries)) {
            if (e.name != Constants::UPDATING_DIRECTORY_CONTENTS)
                types << e.type;
        }
        // A skipped second call adds nothing here, because it was given the first one's number.
        // The sort below makes the order of two answers irrelevant.
        QStringList expected{ContentsRequestNumber::toType(first)};
        if (requests == 2)
            expected << ContentsRequestNumber::toType(number);
        types.sort();
        expected.sort();
        QCOMPARE(types, expected);
        QVERIFY(m_proxy->pendingTasks().isEmpty());
    }

    // Only a pending request suppresses an equal one. The first call ends in a failure and the
    // second in an answer of its own, and after each the same arguments go out again, which makes
    // three requests.
    void anEqualRequestGoesOutOnceTheFirstIsAnswered()
    {
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::HOLIDAY), withErrors({{4, "busy"}}, 1));
        m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name");
        QVERIFY(waitForAnswers(1));
        QCOMPARE(m_events->names().last(), Constants::GET_DIRECTORY_CONTENTS_FAILURE);

        m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name");
        QVERIFY(waitForAnswers(2));
        m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name");
        QVERIFY(waitForAnswers(3));
        QCOMPARE(folderRequests(), 3);
    }

    // Pairs each error code with the notification the shell sends in place of an answer. The
    // release mismatch has a report of its own; the other two share the fatal one.
    void aRequestTheShellTookOverIsReleased_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("report");
        QTest::newRow("session time-out") << int(MarvossError::SESSION_TIMEOUT) << Constants::FATAL_SYSTEM_ERROR;
        QTest::newRow("forbidden") << int(MarvossError::FORBIDDEN) << Constants::FATAL_SYSTEM_ERROR;
        QTest::newRow("release mismatch") << int(MarvossError::RELEASE_VERSION) << Constants::SERVER_MISMATCH;
    }
    void aRequestTheShellTookOverIsReleased()
    {
        QFETCH(int, code);
        QFETCH(QString, report);
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        // The fault is used up by the first request, so the repeat at the end of the test can
        // succeed.
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::HOLIDAY), withErrors({{code, "no"}}, 1));
        // The caller's own release (a screen's indicator) is let go with the task, before the report.
        int callerReleased = 0;
        // Starts at -1, which a count can't be. The 0 checked below thus proves both that the
        // release ran and that no report had been sent by then.
        int reportsAtRelease = -1;
        {
            // This scope ends before the reply comes, so the release must be kept with the task.
            const RequestReleaseScope caller([&] {
                ++callerReleased;
                reportsAtRelease = m_events->count(report);
            });
            m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name");
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_events->count(report), 1, 10000);
        QVERIFY(m_proxy->pendingTasks().isEmpty());
        // None of the three final notifications is sent, so a caller learns of the end only
        // through its release.
        QCOMPARE(answers(), 0);
        QCOMPARE(callerReleased, 1);
        QCOMPARE(reportsAtRelease, 0);

        // The same page can be asked for again, once the session is renewed.
        RemoteStubBase::storeReleaseVersion(m_b.device().release());
        m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name");
        QVERIFY(waitForAnswers(1));
        // Had the first task stayed in the pending list, the repeat would have been skipped and
        // the count would still be 1.
        QCOMPARE(folderRequests(), 2);
        QCOMPARE(m_events->names().last(), Constants::GET_DIRECTORY_CONTENTS_SUCCESS);
    }

    // One href has one shared node, so a page loaded through one pointer shows up for all who hold
    // it. Pages may come in any order: positions 2 and 3 are filled first, then 0 and 1, and the
    // children still end up in place.
    void pagesMergeIntoTheNodeEveryHolderSees()
    {
        const auto screen = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        const auto viewer = std::dynamic_pointer_cast<FolderVO>(AssetCache::instance().getAsset(BrowsingFixture::HOLIDAY));
        QCOMPARE(screen, viewer);
        // The folder knows its total before any page is loaded; total and loaded children are
        // separate counts.
        QCOMPARE(screen->totalChildren(), 4);
        QCOMPARE(screen->loadedChildren(), 0);

        m_proxy->loadDirectoryContents(screen, 2, {}, 2, true, "all", "name");
        QVERIFY(waitForAnswers(1));
        m_proxy->loadDirectoryContents(viewer, 0, {}, 2, true, "all", "name");
        QVERIFY(waitForAnswers(2));

        const QString h = BrowsingFixture::HOLIDAY;
        QCOMPARE(hrefs(*viewer), (QStringList{h + "/beach-jpg", h + "/harbour-jpg", h + "/lighthouse-jpg", h + "/sunset-jpg"}));
        // Each request gives an updating notice followed by its success, and both carry the shared
        // folder as body.
        QCOMPARE(m_events->names(), (QStringList{Constants::UPDATING_DIRECTORY_CONTENTS, Constants::GET_DIRECTORY_CONTENTS_SUCCESS,
                                                 Constants::UPDATING_DIRECTORY_CONTENTS, Constants::GET_DIRECTORY_CONTENTS_SUCCESS}));
        for (const auto &e : m_events->entries)
            QCOMPARE(e.body.value<std::shared_ptr<FolderVO>>(), screen);
        // The children are the shared nodes too.
        QCOMPARE(viewer->getChildAt(0), AssetCache::instance().getAsset(h + "/beach-jpg"));
    }

    // The last column is the index where the first child must land. Without a usable assetsOffset
    // the page goes to 0, not to the offset the caller passed.
    void aPageFromAStartHrefLandsWhereTheDeviceSays_data()
    {
        QTest::addColumn<QString>("offsetAttribute");
        QTest::addColumn<int>("position");
        QTest::newRow("at 120") << "assetsOffset=\"120\"" << 120;
        QTest::newRow("missing") << QString() << 0;
        QTest::newRow("not a number") << "assetsOffset=\"later\"" << 0;
    }
    void aPageFromAStartHrefLandsWhereTheDeviceSays()
    {
        QFETCH(QString, offsetAttribute);
        QFETCH(int, position);
        const QString h = BrowsingFixture::HOLIDAY;
        const auto folder = m_b.node<FolderVO>(h);
        // The reply claims 200 files, so indexes 120 and 121 lie within the folder, and it repeats
        // the folder's own mtime, so the folder is described as unchanged. In the "missing" row
        // the third placeholder simply becomes empty.
        const QString reply = QStringLiteral("<file type=\"folder\" name=\"Holiday 2024\" href=\"%1\" nbFiles=\"200\" nbFolders=\"0\" "
                                             "mediafilter=\"image\" nbFilteredAssets=\"200\" mtime=\"%2\" %3>"
                                             "<file type=\"image\" name=\"p1.jpg\" href=\"%1/p1\"/>"
                                             "<file type=\"image\" name=\"p2.jpg\" href=\"%1/p2\"/></file>")
                                  .arg(h, folder->lastModified(), offsetAttribute);
        m_b.server().script("GET", QRegularExpression::escape(h), withBody(reply.toUtf8()));
        // The offset 7 matches no expected position, so a page placed by the caller's value
        // instead of the device's would be noticed.
        m_proxy->loadDirectoryContents(folder, 7, h + "/p1", 2, false, "image", "name");
        QVERIFY(waitForAnswers(1));
        QCOMPARE(folder->getChildAt(position)->href(), h + "/p1");
        QCOMPARE(folder->getChildAt(position + 1)->href(), h + "/p2");
        // Counts filled slots only: with the page at 120 the result is 2, not 122.
        QCOMPARE(folder->loadedChildren(), 2);
    }

    // A copy that does not allow caching is filled directly. Asking from offset 1 fills its slots
    // 1 and 2 and leaves slot 0 null, while the shared node of the same href stays without
    // children.
    void aFolderWithoutCachingTakesThePageItself()
    {
        const auto shared = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        const auto copy = std::dynamic_pointer_cast<FolderVO>(shared->clone(false));
        QVERIFY(!copy->allowCaching());
        m_proxy->loadDirectoryContents(copy, 1, {}, 2, true, "all", "name");
        QVERIFY(waitForAnswers(1));
        QCOMPARE(copy->loadedChildren(), 2);
        QVERIFY(!copy->getChildAt(0));
        QCOMPARE(copy->getChildAt(1)->href(), BrowsingFixture::HOLIDAY + "/harbour-jpg");
        QCOMPARE(shared->loadedChildren(), 0);
        QCOMPARE(m_events->entries.last().body.value<std::shared_ptr<FolderVO>>(), copy);
    }

    // The body holds the folder first and the errors second, so a listener can tell whose page
    // failed. Comparing the whole list of names also shows that neither an updating notice nor a
    // system error was sent.
    void aFailureNamesTheFolderAndReportsNothing()
    {
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::HOLIDAY), withErrors({{18, "gone"}}));
        m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name");
        QVERIFY(waitForAnswers(1));
        QCOMPARE(m_events->names(), QStringList{Constants::GET_DIRECTORY_CONTENTS_FAILURE});
        const QVariantList body = m_events->entries.first().body.toList();
        QCOMPARE(body.value(0).value<std::shared_ptr<FolderVO>>(), folder);
        const auto errors = body.value(1).value<MarvossErrors>();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().errorID(), 18);
        QVERIFY(m_proxy->pendingTasks().isEmpty());
    }

    void aSelectionGoesWithoutSongDetailsAndIsAnnouncedAsSuch()
    {
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        // Song details are requested with true, yet the selection kind wins and the key stays out
        // of the query. The kind also decides the name of the success notification.
        m_proxy->loadDirectoryContents(folder, 0, {}, 2, true, "all", "name", true, DirectoryContentsProxy::SELECTION_REQUEST);
        QVERIFY(waitForAnswers(1));
        QVERIFY(!m_b.requestsTo(BrowsingFixture::HOLIDAY).first().hasQueryKey("audiodetails"));
        QCOMPARE(m_events->names().last(), Constants::GET_DIRECTORY_SELECTION_CONTENTS_SUCCESS);
    }
};

// The tests need an event loop for replies and timers but no GUI, and this main() provides just
// that.
QTEST_GUILESS_MAIN(TestDirectoryContentsProxy)
#include "tst_DirectoryContentsProxy.moc"
