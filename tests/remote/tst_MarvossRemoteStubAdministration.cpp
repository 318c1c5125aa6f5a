/*
 * Drives the administration calls of an IMarvoss client against a fake device and checks both
 * sides: the request that left and the objects or error codes that came back. Test functions start
 * calls through api(), spin the event loop with qWaitFor until a callback has filled a local
 * variable, then compare that with the device's request log or with the state held in m_c.routes.
 * init() and cleanup() start and stop the shared Client around each test function and each data
 * row, so request counts begin afresh. Tests that need a special answer must script it before
 * making the call. The wait has to come before any result is read, because replies arrive
 * asynchronously.
 */
#include "model/AdVO.h"
#include "model/AlbumTheme.h"
#include "model/AlbumVO.h"
#include "model/BackupAssetVO.h"
#include "model/BackupJobVO.h"
#include "model/JobVO.h"
#include "model/PreferenceVO.h"
#include "model/ServiceVO.h"
#include "model/StorageAvailabilityVO.h"
#include "model/StorageDeviceVO.h"
#include "model/StorageReportVO.h"
#include "services/MarvossMediaSourceProxy.h"

#include "remote/AdminTestSupport.h"

#include <QLoggingCategory>
#include <QtTest>

#include <optional>

using namespace admintest;

namespace {

const QString API = FakeDevice::API;
const QString BACKUP = FakeAdminRoutes::BACKUP_ROOT;

// Destination for capture(). While it is null, messages are dropped; the log test points it at a
// local list for the time it listens.
QStringList *g_log = nullptr;
// Qt takes a plain function pointer as message handler, so this cannot capture a list and has to
// reach it through g_log. Type and context are ignored: a message counts the same at whatever
// level it was logged.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (g_log)
        g_log->append(message);
}

// The id is built from the first word of the name only, so "photo print" gets the id "svc-photo".
// Id and name therefore differ, and a request path containing "photo%20print" proves that the name
// was used.
std::shared_ptr<ServiceVO> service(const QString &name)
{
    XmlElement::Ptr e = XmlElement::create(u"service");
    e->setAttribute(u"id", QString(QStringLiteral("svc-") + name.section(u' ', 0, 0)));
    e->setAttribute(u"name", name);
    return std::make_shared<ServiceVO>(e);
}

// A job that knows nothing but its address, which is enough for cancelling, clearing and reading
// logs. An empty href serves as the missing-argument case.
std::shared_ptr<JobVO> jobAt(const QString &href)
{
    XmlElement::Ptr e = XmlElement::create(u"job");
    e->setAttribute(u"href", href);
    return std::make_shared<JobVO>(e);
}

// Builds a preference that belongs to no user and no document. The category matters for server
// preferences, where it ends up in the request path.
std::shared_ptr<PreferenceVO> preference(const QString &name, const QString &value, const QString &category)
{
    XmlElement::Ptr e = XmlElement::create(u"preference");
    e->setAttribute(u"name", name);
    e->setAttribute(u"value", value);
    e->setAttribute(u"categoryID", category);
    return std::make_shared<PreferenceVO>(e);
}

} // namespace

// Declared ahead because Send names the class in its signature, while the class itself uses Send
// in its data tables.
class TestMarvossRemoteStubAdministration;

// Calls back any callback shape, counting the calls.
struct Counter
{
    // A pointer, so that the copies handed over as success and failure callback raise the same
    // count.
    int *done;
    // Accepts any number of arguments, including none, so one object fits callbacks as different
    // as the one of downloadSoftwareUpdate() and the five-argument one of
    // getDirectoryBackupContents().
    template<typename... Args>
    void operator()(const Args &...) const
    {
        ++*done;
    }
};
// One operation sent, its callbacks counting.
using Self = TestMarvossRemoteStubAdministration;
using Send = std::function<void(Self &, Counter)>;
// Lets a Send be stored in a QVariant, which QTest::addColumn and QFETCH need for a column of this
// type.
Q_DECLARE_METATYPE(Send)

// The administration operations against the fake device over loopback HTTP: jobs and logs,
// preferences, themes and advertisements, updates, backup, storage and disk space.
class TestMarvossRemoteStubAdministration : public QObject
{
    Q_OBJECT

private:
    // Holds the fake server, its routes, the signed-in user and the session id. The data lambdas
    // reach it through their Self argument, since they run only later, inside the test function.
    Client m_c;
    std::shared_ptr<IMarvoss> api() { return Client::api(); }

    // Every node gets the same type "2", whether its address is a folder or a file. Tests that
    // care about the difference would have to set the attribute themselves.
    std::shared_ptr<BackupAssetVO> backupNode(const QString &href)
    {
        XmlElement::Ptr e = XmlElement::create(u"file");
        e->setAttribute(u"href", href);
        e->setAttribute(u"type", QStringLiteral("2"));
        return BackupAssetVO::create(e);
    }

    // The query as written, the session id and release shown as S and R.
    QString query(const FakeHttpRequest &r)
    {
        // The session id is replaced by its value wherever it occurs, since it is not known when
        // the expected strings are written. Percent escapes stay untouched because the raw query
        // is used.
        QString text = QString::fromLatin1(r.rawQuery).replace(m_c.sessionId, QStringLiteral("S"));
        // Replaced only when present, so a request without a release keeps looking different from
        // one with it. The checkUpdateDownloadProgress row depends on that.
        if (r.hasQueryKey(QStringLiteral("release")))
            text.replace("release=" + QString::fromLatin1(r.rawQueryValue("release")), QStringLiteral("release=R"));
        return text;
    }

private Q_SLOTS:
    // A failed start fails init(), and QtTest then skips the test function instead of running it
    // against a dead server.
    void init() { QVERIFY(m_c.start()); }
    void cleanup() { m_c.stop(); }

    // Each row holds a call and the four things expected of its request. The same counter is
    // passed as success and failure callback, so a row checks what was sent and not whether the
    // device liked it. To cover a new operation, add a row; the test function needs no change.
    void requestsCarryPathVerbQueryAndBody_data()
    {
        QTest::addColumn<Send>("send");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        const QString jobs = API + "/jobs/users/";
        const QString job = API + "/jobs/1";
        const QString admin = API + "/server/config/admin";
        const QString prefs = API + "/server/config/prefs";
        // Puts an operation's own parameters before the common ones, in the order they are
        // expected on the wire. The own part must bring its trailing "&": q("filter=terminated&",
        // "GET") gives "filter=terminated&method=GET&release=R&VARODADIID=S", and an empty own
        // part starts at "method=".
        auto q = [](const char *own, const char *verb) -> QString {
            return QString::fromLatin1(own) + "method=" + verb + "&release=R&VARODADIID=S";
        };
        // The space in the user name must arrive as %20 in the path. The "-" in the last column is
        // what describe() is expected to return for an empty body.
        QTest::newRow("getActiveJobs") << Send([](Self &t, Counter any) { t.api()->getActiveJobs("jo ann", any, any); })
                                       << jobs + "jo%20ann" << q("filter=recentlyActive&", "GET") << "-";
        // Here the user comes as an object, and its name "demo" forms the path segment before the
        // service.
        QTest::newRow("getTerminatedJobs") << Send(
            [](Self &t, Counter any) { t.api()->getTerminatedJobs(t.m_c.user, service("photo print"), any, any); })
                                           << jobs + "demo/photo%20print" << q("filter=terminated&", "GET") << "-";
        // PUT stands in the query, while the HTTP request itself is a POST because it has a body.
        // The test function derives that from the body.
        QTest::newRow("cancelJob") << Send([](Self &t, Counter any) {
            t.api()->cancelJob(jobAt(FakeAdminRoutes::jobHref("1")), any, any);
        }) << job << q("", "PUT") << "job(progress=4)";
        // DELETE also travels only in the query. As there is no body, the HTTP method of this
        // request is GET.
        QTest::newRow("clearJob") << Send(
            [](Self &t, Counter any) { t.api()->clearJob(jobAt(FakeAdminRoutes::jobHref("1")), any, any); })
                                  << job << q("", "DELETE") << "-";
        // Same path as getTerminatedJobs; the verb and the absent filter are all that tell the two
        // requests apart.
        QTest::newRow("clearAllJobs") << Send(
            [](Self &t, Counter any) { t.api()->clearAllJobs(t.m_c.user, service("photo print"), any, any); })
                                      << jobs + "demo/photo%20print" << q("", "DELETE") << "-";
        QTest::newRow("getLogs") << Send(
            [](Self &t, Counter any) { t.api()->getLogs(jobAt(FakeAdminRoutes::jobHref("1")), any, any); })
                                 << job + "/logs" << q("", "GET") << "-";
        // The type=string in the expected body is not given in the call. It comes along from the
        // user's own preference element.
        QTest::newRow("setUserPreference") << Send([](Self &t, Counter any) {
            t.api()->setUserPreference({{t.m_c.user->getPreference("locale"), "fr_FR"}}, any, any);
        }) << API + "/accounts/users/demo/prefs"
                                           << q("", "PUT")
                                           << "preferences[preference(name=locale,value=fr_FR,type=string)]";
        // Every pair goes to the category of the last one.
        QTest::newRow("setServerPreference")
            << Send([](Self &t, Counter any) {
                   // The order of the pairs is part of the case: "general" comes last and decides
                   // the path, although the first pair still carries categoryID=network in its
                   // element. The old values HOME and demobox must not show up in the body.
                   t.api()->setServerPreference({{preference("workgroup", "HOME", "network"), "OFFICE"},
                                                 {preference("marvoss_name", "demobox", "general"), "den"}},
                                                any, any);
               })
            << prefs + "/general" << q("", "PUT")
            << "preferences[preference(name=workgroup,value=OFFICE,categoryID=network);"
               "preference(name=marvoss_name,value=den,categoryID=general)]";
        // An empty list is not refused. It sends an empty element, and with no last pair to take a
        // category from, the path stays at the bare prefs address.
        QTest::newRow("setServerPreference, no pairs")
            << Send([](Self &t, Counter any) { t.api()->setServerPreference({}, any, any); }) << prefs << q("", "PUT")
            << "preferences";
        // No user is passed, so the path shows that the signed-in one is used.
        QTest::newRow("getUserPreferences") << Send([](Self &t, Counter any) { t.api()->getUserPreferences(any, any); })
                                            << API + "/accounts/users/demo/prefs" << q("", "GET") << "-";
        QTest::newRow("getServerPreferences")
            << Send([](Self &t, Counter any) { t.api()->getServerPreferences(any, any); }) << prefs << q("", "GET")
            << "-";
        // The category is an optional argument after both callbacks and becomes a further path
        // segment.
        QTest::newRow("getServerPreferences of a category")
            << Send([](Self &t, Counter any) { t.api()->getServerPreferences(any, any, "network"); })
            << prefs + "/network" << q("", "GET") << "-";
        // The locale is passed in but expected nowhere in the request: path, query and body are
        // the same for any language.
        QTest::newRow("getThemesListing")
            << Send([](Self &t, Counter any) { t.api()->getThemesListing(t.m_c.user->themesURI(), "en_US", any, any); })
            << API + "/albums/themes" << q("", "GET") << "-";
        // The path is the album's theme address as it stands; nothing else of the album is needed.
        QTest::newRow("getTheme") << Send([](Self &t, Counter any) {
            auto album = AlbumVO::create();
            album->setTheme(API + "/albums/themes/ocean");
            t.api()->getTheme(album, "en_US", any, any);
        }) << API + "/albums/themes/ocean"
                                  << q("", "GET") << "-";
        QTest::newRow("getAd") << Send([](Self &t, Counter any) { t.api()->getAd("7", any, any); })
                               << API + "/ads/pages/7" << q("", "GET") << "-";
        QTest::newRow("checkSoftwareUpdates")
            << Send([](Self &t, Counter any) { t.api()->checkSoftwareUpdates(any, any); })
            << API + "/server/config/updates/web" << q("", "GET") << "-";
        QTest::newRow("checkLocalSoftwareUpdates")
            << Send([](Self &t, Counter any) { t.api()->checkLocalSoftwareUpdates(any, any); })
            << API + "/server/config/updates/local" << q("", "GET") << "-";
        // The update commands share the admin address, so the command name in the body is the only
        // thing that separates one from another.
        QTest::newRow("downloadSoftwareUpdate")
            << Send([](Self &t, Counter any) { t.api()->downloadSoftwareUpdate(any, any); }) << admin << q("", "PUT")
            << "command(name=downloadUpdate)";
        // The file name becomes an attribute of the command, not part of the path.
        QTest::newRow("applySoftwareUpdate")
            << Send([](Self &t, Counter any) { t.api()->applySoftwareUpdate("firmware-4.1.bin", any, any); }) << admin
            << q("", "PUT") << "command(name=applyUpdate,filename=firmware-4.1.bin)";
        QTest::newRow("cancelUpdateDownload")
            << Send([](Self &t, Counter any) { t.api()->cancelUpdateDownload(any, any); }) << admin << q("", "PUT")
            << "command(name=cancelUpdateDownload)";
        QTest::newRow("cancelUpdate") << Send([](Self &t, Counter any) { t.api()->cancelUpdate(any, any); }) << admin
                                      << q("", "PUT") << "command(name=cancelUpdate)";
        // The one request without the release, although one is held.
        QTest::newRow("checkUpdateDownloadProgress")
            << Send([](Self &t, Counter any) { t.api()->checkUpdateDownloadProgress(any, any); }) << admin
            << "method=PUT&VARODADIID=S"
            << "command(name=checkUpdateDownloadProgress)";
        QTest::newRow("checkUpdateApplyProgress")
            << Send([](Self &t, Counter any) { t.api()->checkUpdateApplyProgress(any, any); }) << admin << q("", "PUT")
            << "command(name=checkUpdateApplyProgress)";
        QTest::newRow("deleteUpdate") << Send([](Self &t, Counter any) {
            t.api()->deleteUpdate("firmware-4.1.bin", any, any);
        }) << admin << q("", "PUT") << "command(name=deleteUpdate,filename=firmware-4.1.bin)";
        // As with services, a module name containing a space is escaped within its path segment.
        QTest::newRow("checkModuleUpdates")
            << Send([](Self &t, Counter any) { t.api()->checkModuleUpdates("media library", any, any); })
            << API + "/modules/media%20library/updates" << q("", "GET") << "-";
        // An offset of -1 means no offset, and the parameter is left out rather than sent as -1.
        // The boolean argument is false here and true in the next row, yet folderfilter=true is
        // expected in both, so it does not steer the query.
        QTest::newRow("getDirectoryBackupContents") << Send([](Self &t, Counter any) {
            t.api()->getDirectoryBackupContents(t.backupNode(BACKUP), -1, 50, false, any, any);
        }) << BACKUP << q("length=50&folderfilter=true&mediafilter=all&", "GET")
                                                    << "-";
        // With a real offset the parameter appears, placed before the length.
        QTest::newRow("getDirectoryBackupContents, a page") << Send([](Self &t, Counter any) {
            t.api()->getDirectoryBackupContents(t.backupNode(BACKUP), 5, 10, true, any, any);
        }) << BACKUP << q("offset=5&length=10&folderfilter=true&mediafilter=all&", "GET")
                                                            << "-";
        // This and the next operation send identical requests. They differ in what the caller
        // receives: the raw XML here, a storage report there.
        QTest::newRow("getDiskspace") << Send([](Self &t, Counter any) { t.api()->getDiskspace(any, any); })
                                      << API + "/server/diskspace" << q("", "GET") << "-";
        QTest::newRow("getBackupDiskspace") << Send([](Self &t, Counter any) { t.api()->getBackupDiskspace(any, any); })
                                            << API + "/server/diskspace" << q("", "GET") << "-";
        QTest::newRow("isStorageAvailable")
            << Send([](Self &t, Counter any) { t.api()->isStorageAvailable("online", t.m_c.user, any, any); })
            << API + "/backup/storage/availability/online" << q("", "GET") << "-";
        QTest::newRow("getStorageReport")
            << Send([](Self &t, Counter any) { t.api()->getStorageReport("usb", t.m_c.user, any, any); })
            << API + "/backup/storage/stats/usb" << q("", "GET") << "-";
        // No asset list at all in a backup job means everything, hence selectAll=true.
        // backupJobBodies covers the other combinations.
        QTest::newRow("executeBackupJob") << Send([](Self &t, Counter any) {
            t.api()->executeBackupJob(
                std::make_shared<BackupJobVO>(std::nullopt, t.m_c.user, BackupJobVO::BACKUP, BackupJobVO::ONLINE), any,
                any);
        }) << API + "/backup/storage" << q("", "POST")
                                          << "jobRequest(task=0,target=online)[files(selectAll=true)]";
        QTest::newRow("getDiskSpaceWarnings")
            << Send([](Self &t, Counter any) { t.api()->getDiskSpaceWarnings(any, any); })
            << API + "/server/diskspace/warnings" << q("", "GET") << "-";
    }
    // Sends the row's operation once and takes the request apart. The comparison with the expected
    // text goes through query() and describe(), which turn varying values and XML into fixed
    // strings.
    void requestsCarryPathVerbQueryAndBody()
    {
        QFETCH(Send, send);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);
        int done = 0;
        send(*this, Counter{&done});
        // Waits for exactly one call. If both callbacks had run by the time of the check, the
        // count would be 2 and the wait would time out.
        QVERIFY(QTest::qWaitFor([&] { return done == 1; }, 10000));
        // Catches helper requests that an operation might send in addition to its own.
        QCOMPARE(m_c.server().requests().size(), 1);
        const FakeHttpRequest &r = m_c.server().requests().first();
        QCOMPARE(QString::fromLatin1(r.path), path);
        // The local variable fetched above hides the member function of the same name, so the call
        // needs this->.
        QCOMPARE(this->query(r), query);
        // Only two HTTP methods are in use: GET without a body and POST with one. PUT and DELETE
        // exist solely as the method parameter, so cancelJob is a POST with method=PUT and
        // clearJob a GET with method=DELETE.
        QCOMPARE(r.method, QByteArray(r.body.isEmpty() ? "GET" : "POST"));
        QCOMPARE(describe(r.body), body);
    }

    // Covers how job type, storage class and list combine into one body. The task is 0 for a
    // backup and 1 for the restore, delete and unschedule rows, so those three cannot be told
    // apart by the task number.
    void backupJobBodies_data()
    {
        QTest::addColumn<int>("jobType");
        QTest::addColumn<int>("storageClass");
        QTest::addColumn<int>("assets"); // -1: no list at all
        QTest::addColumn<QString>("body");
        // Only the href is expected in the body. The type attribute that backupNode() sets must
        // not be carried over.
        const QString photos = "file(href=" + BACKUP + "/photos)";
        const QString notes = "file(href=" + BACKUP + "/notes.txt)";
        // A missing list and an empty one mean opposite things for a backup: this row selects
        // everything, the next one selects nothing.
        QTest::newRow("back up everything") << int(BackupJobVO::BACKUP) << int(BackupJobVO::ONLINE) << -1
                                            << "jobRequest(task=0,target=online)[files(selectAll=true)]";
        QTest::newRow("back up nothing") << int(BackupJobVO::BACKUP) << int(BackupJobVO::ONLINE) << 0
                                         << "jobRequest(task=0,target=online)[files]";
        QTest::newRow("restore two") << int(BackupJobVO::RESTORE) << int(BackupJobVO::ONLINE) << 2
                                     << "jobRequest(task=1,target=online)[files[" + photos + ";" + notes + "]]";
        QTest::newRow("delete on USB") << int(BackupJobVO::DELETE) << int(BackupJobVO::USB) << 1
                                       << "jobRequest(task=1,target=usb)[files[" + photos + "]]";
        // Without a list, only a backup falls back to everything. Here the files element stays
        // empty, so forgetting the list does not unschedule the whole store.
        QTest::newRow("unschedule without a list") << int(BackupJobVO::UNSCHEDULE) << int(BackupJobVO::USB) << -1
                                                   << "jobRequest(task=1,target=usb)[files]";
    }
    // Builds the list from the row's count, sends the job and compares the body of the last
    // request.
    void backupJobBodies()
    {
        QFETCH(int, jobType);
        QFETCH(int, storageClass);
        QFETCH(int, assets);
        QFETCH(QString, body);
        // Left unset for a count of -1, which is how the job tells "no list" from "an empty list".
        std::optional<BackupJobVO::Assets> list;
        if (assets >= 0) {
            list.emplace();
            // Two addresses are available, so a row may ask for at most 2 assets.
            const QStringList hrefs{BACKUP + "/photos", BACKUP + "/notes.txt"};
            for (int i = 0; i < assets; ++i)
                list->append(backupNode(hrefs[i]));
            // The extra entry is added for a count of 0 too. The "back up nothing" row therefore
            // sends a list holding one null, and the result must still be an empty files element
            // rather than selectAll.
            list->append(nullptr); // empty entries are skipped
        }
        auto job = std::make_shared<BackupJobVO>(list, m_c.user, jobType, storageClass);
        XmlElement::Ptr reply;
        api()->executeBackupJob(job, [&](const XmlElement::Ptr &d) { reply = d; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(reply); }, 10000));
        QCOMPARE(reply->name(), QStringLiteral("job"));
        QCOMPARE(describe(m_c.server().requests().last().body), body);
    }

    // The storage class picks the attribute name and the job type its value: 1 for delete, 0 for
    // backup, and an empty value for restore.
    void scheduleBackupJobSendsOneRequestPerNode_data()
    {
        QTest::addColumn<int>("jobType");
        QTest::addColumn<int>("storageClass");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("delete on USB") << int(BackupJobVO::DELETE) << int(BackupJobVO::USB) << "scheduled_storage_operation_usb=1";
        QTest::newRow("back up online") << int(BackupJobVO::BACKUP) << int(BackupJobVO::ONLINE)
                                        << "scheduled_storage_operation_online=0";
        QTest::newRow("restore") << int(BackupJobVO::RESTORE) << int(BackupJobVO::ONLINE) << "scheduled_storage_operation_online=";
    }
    // One job with several nodes fans out into a request per node, each answered separately. The
    // second half checks the opposite end, a job that has no nodes.
    void scheduleBackupJobSendsOneRequestPerNode()
    {
        QFETCH(int, jobType);
        QFETCH(int, storageClass);
        QFETCH(QString, attribute);
        // The null sits in the middle on purpose: the nodes after it must still be sent. The valid
        // entries are therefore at indexes 0, 2 and 3.
        const BackupJobVO::Assets nodes{backupNode(BACKUP + "/photos"), nullptr, backupNode(BACKUP + "/notes.txt"),
                                        backupNode(BACKUP + "/photos/beach.jpg")};
        auto job = std::make_shared<BackupJobVO>(nodes, m_c.user, jobType, storageClass);
        // A set, because the requests are independent and their answers may come in any order.
        QSet<IMarvoss::AssetPtr> answered;
        api()->scheduleBackupJob(job, [&](const XmlElement::Ptr &reply, const IMarvoss::AssetPtr &node) {
            // Checks that each reply is paired with the node it belongs to. A failing QCOMPARE
            // leaves only the lambda, so the node is not recorded and the wait below runs out as
            // well.
            QCOMPARE(reply->attribute(u"href"), node->href());
            answered.insert(node);
        }, [](const MarvossErrors &e, const auto &) { QFAIL(qPrintable(e.value(0).message())); });
        QVERIFY(QTest::qWaitFor([&] { return answered.size() == 3; }, 10000));
        QCOMPARE(answered, (QSet<IMarvoss::AssetPtr>{nodes[0], nodes[2], nodes[3]}));
        // Collected as a set for the same reason as the answers. Comparing it with three addresses
        // also shows that the null entry caused no request of its own.
        QSet<QString> paths;
        for (const FakeHttpRequest &r : m_c.server().requests()) {
            paths.insert(QString::fromLatin1(r.path));
            QCOMPARE(r.rawQueryValue("method"), QByteArray("PUT"));
            QCOMPARE(describe(r.body), "file(" + attribute + ")");
        }
        QCOMPARE(paths, (QSet<QString>{BACKUP + "/photos", BACKUP + "/notes.txt", BACKUP + "/photos/beach.jpg"}));
        // The expected "1" belongs to the delete row, the one USB row in the table. A further USB
        // row with another job type would need its own expected value here.
        if (storageClass == BackupJobVO::USB)
            QCOMPARE(m_c.routes->backupNode(BACKUP + "/notes.txt")->scheduledUSB, QStringLiteral("1"));

        // Without nodes nothing is sent and nothing called.
        m_c.server().clearLog();
        // Both callbacks raise this count, so a success and a failure would be noticed alike.
        int calls = 0;
        api()->scheduleBackupJob(std::make_shared<BackupJobVO>(std::nullopt, m_c.user, jobType, storageClass),
                                 [&](const auto &...) { ++calls; }, [&](const auto &...) { ++calls; });
        // There is no event to wait for when nothing should happen. The short pause gives a stray
        // request or callback the chance to show itself.
        QTest::qWait(50);
        QCOMPARE(calls, 0);
        QVERIFY(m_c.server().requests().isEmpty());
    }

    // Each row is a reply and the verdict drawn from it. An error code that applies decides first;
    // otherwise the available attribute does.
    void storageAvailability_data()
    {
        QTest::addColumn<QString>("storageClass");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("availability"); // 99: none
        // Code 47 counts for online storage, and it does so without any available attribute.
        QTest::newRow("online without an account") << "online" << QByteArray("<s><error code=\"47\"/></s>")
                                                   << int(StorageAvailabilityVO::ACCOUNT_NOT_PROVISIONED);
        // The same code on USB is passed over, and available="true" decides.
        QTest::newRow("the account code means nothing for USB") << "usb" << QByteArray("<s available=\"true\"><error code=\"47\"/></s>")
                                                                << int(StorageAvailabilityVO::AVAILABLE);
        // Code 29 outweighs available="true": the result is NOT_ENABLED although the attribute
        // says yes.
        QTest::newRow("service disabled") << "usb" << QByteArray("<s available=\"true\"><error code=\"29\"/></s>")
                                          << int(StorageAvailabilityVO::NOT_ENABLED);
        // A code is considered only when it is the single one. With 29 and 35 together both are
        // ignored, although 29 alone would have decided, as the row before shows.
        QTest::newRow("two codes decide nothing") << "online"
                                                  << QByteArray("<s available=\"true\"><error code=\"29\"/><error code=\"35\"/></s>")
                                                  << int(StorageAvailabilityVO::AVAILABLE);
        // The comparison is case-sensitive, so "TRUE" counts as unavailable.
        QTest::newRow("available only when exactly true") << "online" << QByteArray("<s available=\"TRUE\"/>")
                                                          << int(StorageAvailabilityVO::UNAVAILABLE);
        // Neither the code nor a missing attribute makes this a failure. The test function also
        // checks that such an answer leaves the session in place.
        QTest::newRow("a session time-out is just an answer") << "online" << QByteArray("<s><error code=\"401\"/></s>")
                                                              << int(StorageAvailabilityVO::UNAVAILABLE);
        // A class that is neither online nor usb still ends in the success callback, but with a
        // null object.
        QTest::newRow("unknown class") << "cloud" << QByteArray("<s available=\"true\"/>") << 99;
    }
    // Scripts the row's reply for whatever request comes next and reads the verdict. The failure
    // callback fails the test, since each of these replies has to count as an answer.
    void storageAvailability()
    {
        QFETCH(QString, storageClass);
        QFETCH(QByteArray, reply);
        QFETCH(int, availability);
        FakeFault fault;
        fault.body = reply;
        m_c.server().script("", ".*", fault);
        // Kept apart from the answer, because a null answer is a valid outcome and could not be
        // told from none having come yet.
        bool done = false;
        std::shared_ptr<StorageAvailabilityVO> answer;
        api()->isStorageAvailable(storageClass, m_c.user, [&](const std::shared_ptr<StorageAvailabilityVO> &a) {
            answer = a;
            done = true;
        }, [](const MarvossErrors &e, const QString &) { QFAIL(qPrintable(e.value(0).message())); });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 10000));
        if (availability == 99) {
            QVERIFY(!answer);
        } else {
            QVERIFY(answer);
            QCOMPARE(answer->storageClass(), storageClass == u"usb" ? StorageAvailabilityVO::USB : StorageAvailabilityVO::ONLINE);
            QCOMPARE(answer->available(), availability);
        }
        // Gives a notification sent after the callback time to reach the recorder before it is
        // checked for being empty.
        QTest::qWait(20);
        QVERIFY(m_c.recorder->entries.isEmpty());
        // The session id must survive, which matters for the row with code 401: the reply is not
        // taken as a reason to drop the session.
        QVERIFY(ModuleShell::getInstance()->getInitParameters().contains(Marvoss::SESSION_ID));
    }

    // Two ways to get no verdict: a reply that is not XML, and an HTTP status that says the
    // request failed.
    void storageAvailabilityFailures_data()
    {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<int>("code");
        QTest::newRow("no XML") << false << int(MarvossError::CANNOT_PARSE_XML);
        QTest::newRow("transport") << true << int(MarvossError::MARVOSS_CONNECTION);
    }
    // Checks that a failure carries one error code and names the storage class that was asked for,
    // so a caller with several questions open can match them.
    void storageAvailabilityFailures()
    {
        QFETCH(bool, transport);
        QFETCH(int, code);
        FakeFault fault;
        if (transport)
            fault.status = 502;
        else
            fault.body = QByteArray("not xml");
        m_c.server().script("", ".*", fault);
        std::optional<MarvossErrors> errors;
        QString echoed;
        api()->isStorageAvailable("usb", m_c.user, [](const auto &) { QFAIL("answered"); },
                                  [&](const MarvossErrors &e, const QString &c) {
                                      errors = e;
                                      echoed = c;
                                  });
        QVERIFY(QTest::qWaitFor([&] { return errors.has_value(); }, 10000));
        QCOMPARE(codes(*errors), QList<int>{code});
        QCOMPARE(echoed, QStringLiteral("usb"));
        // The HTTP status is passed on in the message, so a 502 stays recognisable behind the
        // general connection error.
        if (transport)
            QCOMPARE(errors->first().message(), QStringLiteral("HTTP status 502"));
        QTest::qWait(20);
        QVERIFY(m_c.recorder->entries.isEmpty()); // never fatal
    }

    // Follows one job through its life: listed as active, logs read, cancelled, refused a second
    // cancel, cleared. The steps build on each other and on the device's state, so their order
    // matters. In each step the callback must return the very object that was passed in.
    void jobsAndTheirLogs()
    {
        // The device assigns the address and returns it; the later checks find the job by it. This
        // job has two log codes and state "2", which the device lists as active.
        const QString running = m_c.routes->addJob({{}, "demo", "photo print", "2", {"11", "12"}});
        // State "5" puts this job among the terminated ones, so it must be missing from the active
        // list.
        const QString done = m_c.routes->addJob({{}, "demo", "photo print", "5", {}});
        // Another user's job on the same service. It is there to be left out: if the user were
        // ignored, two jobs would come back as active instead of one.
        m_c.routes->addJob({{}, "someone", "photo print", "2", {}});

        QList<IMarvoss::JobPtr> active;
        api()->getActiveJobs("demo", [&](const QList<IMarvoss::JobPtr> &j) { active = j; }, nullptr);
        // An empty answer would look like no answer here and run into the time-out. That is
        // acceptable because a job is expected.
        QVERIFY(QTest::qWaitFor([&] { return !active.isEmpty(); }, 10000));
        QCOMPARE(active.size(), 1);
        QCOMPARE(active.first()->href(), running);

        const auto print = service("photo print");
        QList<IMarvoss::JobPtr> terminated;
        api()->getTerminatedJobs(m_c.user, print, [&](const IMarvoss::ServicePtr &s, const QList<IMarvoss::JobPtr> &j) {
            QCOMPARE(s, print);
            terminated = j;
        }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !terminated.isEmpty(); }, 10000));
        QCOMPARE(terminated.first()->href(), done);

        const auto job = active.first();
        QList<std::shared_ptr<LogVO>> logs;
        api()->getLogs(job, [&](const IMarvoss::JobPtr &j, const QList<std::shared_ptr<LogVO>> &l) {
            QCOMPARE(j, job);
            logs = l;
        }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !logs.isEmpty(); }, 10000));
        QCOMPARE(logs.size(), 2);
        QCOMPARE(logs[1]->code(), QStringLiteral("12"));

        IMarvoss::JobPtr after;
        api()->cancelJob(job, [&](const IMarvoss::JobPtr &j, const IMarvoss::JobPtr &a) {
            QCOMPARE(j, job);
            after = a;
        }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(after); }, 10000));
        // The state after cancelling arrives in a new object; the job passed in is not the one
        // returned. MarvossMediaSourceProxy behaves differently and updates the job it was given.
        QVERIFY(after != job);
        QCOMPARE(after->state(), JobVO::CANCELED);
        // Cancelled once, the device refuses a second time.
        std::optional<MarvossErrors> refused;
        // A null success callback is allowed, and the refusal still arrives with the job it
        // concerns.
        api()->cancelJob(job, nullptr, [&](const IMarvoss::JobPtr &j, const MarvossErrors &e) {
            QCOMPARE(j, job);
            refused = e;
        });
        QVERIFY(QTest::qWaitFor([&] { return refused.has_value(); }, 10000));
        QCOMPARE(codes(*refused), QList<int>{MarvossError::CANNOT_CANCEL_JOBS});

        IMarvoss::JobPtr cleared;
        api()->clearJob(job, [&](const IMarvoss::JobPtr &j) { cleared = j; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(cleared); }, 10000));
        QVERIFY(!m_c.routes->job(running));
        // Clearing the service's jobs removes the terminated one added at the start. It is still
        // there at this point, since clearJob() took only the other.
        IMarvoss::ServicePtr emptied;
        api()->clearAllJobs(m_c.user, print, [&](const IMarvoss::ServicePtr &s) { emptied = s; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(emptied); }, 10000));
        QCOMPARE(emptied, print);
        QVERIFY(!m_c.routes->job(done));
    }

    // Contrasts the two kinds of preferences. A user preference changes in the local record at
    // once, while a server preference leaves the caller's record alone and changes only on the
    // device.
    void preferencesWrittenAndRead()
    {
        // The user's record takes the values before the request goes out, whatever the reply,
        // and keeps its own preference elements.
        const auto locale = m_c.user->getPreference("locale");
        FakeFault refuse;
        refuse.body = QByteArray("<preferences><error code=\"5\" msg=\"no\"/></preferences>");
        // The refusal applies to one request, so that the second write further down reaches the
        // real route.
        refuse.times = 1;
        m_c.server().script("", ".*", refuse);
        const IMarvoss::PreferencePairs pairs{{locale, "de_DE"}};
        std::optional<MarvossErrors> refused;
        api()->setUserPreference(pairs, nullptr, [&](const IMarvoss::PreferencePairs &p, const MarvossErrors &e) {
            QCOMPARE(p, pairs);
            refused = e;
        });
        // Checked before the event loop has run, so no reply can have arrived: the new value was
        // set during the call itself.
        QCOMPARE(locale->value(), QStringLiteral("de_DE"));
        QVERIFY(QTest::qWaitFor([&] { return refused.has_value(); }, 10000));
        // The code 5 in the device's reply is translated into the client's own error value.
        QCOMPARE(codes(*refused), QList<int>{MarvossError::INVALID_PARAMETER});
        // An XML element has one parent. Putting the original into the request body would have
        // taken it out of the user's record, so the count and the parent prove that the request
        // carried a copy.
        QCOMPARE(m_c.user->getXML()->firstChild(u"preferences")->childCount(), 1);
        QCOMPARE(locale->getXML()->parent(), m_c.user->getXML()->firstChild(u"preferences"));

        IMarvoss::Preferences stored;
        api()->setUserPreference({{locale, "fr_FR"}}, [&](const IMarvoss::Preferences &p) { stored = p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !stored.isEmpty(); }, 10000));
        QCOMPARE(stored.first()->value(), QStringLiteral("fr_FR"));
        // The stored preferences are built from the reply and are not the objects that were sent.
        QVERIFY(stored.first() != locale);
        QCOMPARE(m_c.routes->userPreference("demo", "locale"), QStringLiteral("fr_FR"));

        // Server preferences travel as copies: the records stay as they were.
        const auto workgroup = preference("workgroup", "HOME", "network");
        IMarvoss::Preferences network;
        api()->setServerPreference({{workgroup, "OFFICE"}}, [&](const IMarvoss::Preferences &p) { network = p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !network.isEmpty(); }, 10000));
        QCOMPARE(workgroup->value(), QStringLiteral("HOME"));
        QCOMPARE(m_c.routes->serverPreference("workgroup"), QStringLiteral("OFFICE"));
        QStringList names;
        for (const auto &p : network)
            names << p->name();
        // One preference was written but two come back: the reply holds the whole category,
        // including the dhcp entry the test never touched.
        QCOMPARE(names, (QStringList{"workgroup", "dhcp"}));

        IMarvoss::Preferences all;
        api()->getServerPreferences([&](const IMarvoss::Preferences &p) { all = p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !all.isEmpty(); }, 10000));
        // Without a category the listing reaches beyond the two network entries.
        QCOMPARE(all.size(), 3);
    }

    // Reads themes as a list and one by one, then advertisements in their three outcomes: shown,
    // hidden and missing.
    void themesAndAdvertisements()
    {
        AlbumThemeList themes;
        api()->getThemesListing(m_c.user->themesURI(), "fr_FR", [&](const AlbumThemeList &t) { themes = t; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !themes.isEmpty(); }, 10000));
        QCOMPARE(themes.size(), 2);
        // A name with a non-ASCII letter shows that the text is decoded as UTF-8 on its way from
        // the device.
        QCOMPARE(themes[1]->name(), QString::fromUtf8("For\u00eat"));
        QCOMPARE(themes[1]->getStyleByName(AlbumTheme::BACKGROUND_COLOR), QStringLiteral("#114411"));

        auto album = AlbumVO::create();
        album->setTheme(API + "/albums/themes/ocean");
        std::shared_ptr<AlbumTheme> theme;
        api()->getTheme(album, "en_US", [&](const IMarvoss::AlbumPtr &a, const std::shared_ptr<AlbumTheme> &t) {
            QCOMPARE(a, album);
            theme = t;
        }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(theme); }, 10000));
        QCOMPARE(theme->name(), QStringLiteral("Ocean"));
        QCOMPARE(theme->stylePropertiesList(), (QStringList{"background-color", "color"}));

        // Both requests are under way at once, and each callback fills its own variable, so the
        // order of the replies does not matter.
        std::shared_ptr<AdVO> shown, hidden;
        api()->getAd("7", [&](const std::shared_ptr<AdVO> &a) { shown = a; }, nullptr);
        api()->getAd("hidden", [&](const std::shared_ptr<AdVO> &a) { hidden = a; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return shown && hidden; }, 10000));
        QVERIFY(shown->display());
        QCOMPARE(shown->id(), 7.0);
        QCOMPARE(shown->width(), 320.0);
        QCOMPARE(shown->linkHref(), QStringLiteral("https://ads.example/7"));
        // A hidden advertisement is a success with an object that says not to display it. Only one
        // the device does not know, such as "8" below, is an error.
        QVERIFY(!hidden->display());
        std::optional<MarvossErrors> missing;
        api()->getAd("8", nullptr, [&](const MarvossErrors &e) { missing = e; });
        QVERIFY(QTest::qWaitFor([&] { return missing.has_value(); }, 10000));
        QCOMPARE(codes(*missing), QList<int>{MarvossError::CANNOT_GET_AD});
    }

    // Plays an update from offer to cancellation. The device remembers each command, so the
    // progress values and the final refusal depend on the order of the calls.
    void softwareAndModuleUpdates()
    {
        QStringList offered;
        api()->checkSoftwareUpdates([&](const QString &f, const QString &c) { offered = {f, c}; }, nullptr);
        QStringList local;
        api()->checkLocalSoftwareUpdates([&](const QString &f, const QString &c) { local = {f, c}; }, nullptr);
        // Each callback stores two strings, so a list stops being empty even when both strings
        // are. That is how the local check, which finds nothing, is still seen to have answered.
        QVERIFY(QTest::qWaitFor([&] { return !offered.isEmpty() && !local.isEmpty(); }, 10000));
        QCOMPARE(offered, (QStringList{"firmware-4.1.bin", "Faster thumbnails, fewer bugs."}));
        // Having no update is reported as success with an empty file name and an empty
        // description, not as an error.
        QCOMPARE(local, (QStringList{"", ""}));

        QStringList progress;
        bool downloaded = false;
        api()->downloadSoftwareUpdate([&] { downloaded = true; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return downloaded; }, 10000));
        api()->checkUpdateDownloadProgress([&](const QString &p) { progress << p; }, nullptr);
        // Waiting before the next call fixes the positions in the list: 0 is the download, 1 the
        // apply and 2 the cancellation.
        QVERIFY(QTest::qWaitFor([&] { return progress.size() == 1; }, 10000));
        api()->checkUpdateApplyProgress([&](const QString &p) { progress << p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return progress.size() == 2; }, 10000));
        api()->cancelUpdate([&](const QString &p) { progress << p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return progress.size() == 3; }, 10000));
        QCOMPARE(progress[0], QStringLiteral("100"));
        // A root with children comes as its XML.
        QVERIFY(progress[1].startsWith("<progress><step "));
        // Parsing the text again shows that it is complete XML and not just a matching beginning.
        QCOMPARE(XmlElement::parse(progress[1].toUtf8())->childCount(), 2);
        QCOMPARE(progress[2], QStringLiteral("cancelled"));

        std::optional<MarvossErrors> gone;
        // The update was cancelled above, so its file is no longer there to apply. Success at this
        // point would mean the cancellation had no effect.
        api()->applySoftwareUpdate("firmware-4.1.bin", [] { QFAIL("applied a cancelled update"); },
                                   [&](const MarvossErrors &e) { gone = e; });
        QVERIFY(QTest::qWaitFor([&] { return gone.has_value(); }, 10000));
        QCOMPARE(codes(*gone), QList<int>{MarvossError::OV_ERR_MISSING_UPDATE_FILE});

        std::optional<double> count, none, junk;
        api()->checkModuleUpdates("mediaLibrary", [&](double n) { count = n; }, nullptr);
        api()->checkModuleUpdates("albums", [&](double n) { none = n; }, nullptr);
        FakeFault fault;
        fault.body = QByteArray("<module updates=\"many\"/>");
        // The pattern names one module only, so the other two requests get the device's regular
        // answers even though all three are in flight together.
        m_c.server().script("", ".*/modules/odd/updates", fault);
        api()->checkModuleUpdates("odd", [&](double n) { junk = n; }, nullptr);
        // Tests whether the values are present, not what they are. A count of 0 therefore ends the
        // wait just as a count of 2 does.
        QVERIFY(QTest::qWaitFor([&] { return count && none && junk; }, 10000));
        QCOMPARE(*count, 2.0);
        QCOMPARE(*none, 0.0);
        // The text "many" is no number and comes through as NaN, distinct from the 0 of a module
        // without updates. NaN equals nothing, not even itself, so QCOMPARE with a fixed number
        // would not do.
        QVERIFY(qIsNaN(*junk));
    }

    // Starts all the storage requests at once and waits for them together. The classes, sizes and
    // device entries are then read from the collected results.
    void storageReports()
    {
        std::map<QString, IMarvoss::StorageReportPtr> reports;
        // The class name is captured by value because it is gone when the reply arrives; the map
        // outlives the wait and is captured by reference.
        for (const QString c : {"online", "usb", "other"})
            api()->getStorageReport(c, m_c.user, [&reports, c](const IMarvoss::StorageReportPtr &r) { reports[c] = r; }, nullptr);
        IMarvoss::StorageReportPtr disk;
        api()->getBackupDiskspace([&](const IMarvoss::StorageReportPtr &r) { disk = r; }, nullptr);
        XmlElement::Ptr raw;
        api()->getDiskspace([&](const XmlElement::Ptr &d) { raw = d; }, nullptr);
        StorageDeviceList devices;
        api()->getDiskSpaceWarnings([&](const StorageDeviceList &d) { devices = d; }, nullptr);
        // A report nobody waits for is still read.
        api()->getBackupDiskspace(nullptr, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return reports.size() == 3 && disk && raw && !devices.isEmpty(); }, 10000));
        // The request without callbacks leaves nothing to wait on, so this lets the outstanding
        // traffic finish before the test goes on.
        QVERIFY(m_c.settle());

        QCOMPARE(reports["online"]->storageClass(), StorageReportVO::ONLINE);
        // Exactly 5 * 1024 * 1024 * 1024. The value does not fit in 32 bits, whereas a double
        // holds it without loss.
        QCOMPARE(reports["online"]->total(), 5368709120.0);
        QCOMPARE(reports["online"]->available(), 2147483648.0);
        QCOMPARE(reports["usb"]->storageClass(), StorageReportVO::USB);
        // A class that is neither online nor usb becomes MARVOSS here, whereas
        // isStorageAvailable() answers an unknown class with null.
        QCOMPARE(reports["other"]->storageClass(), StorageReportVO::MARVOSS);
        QCOMPARE(reports["other"]->reserved(), 0.0);
        QCOMPARE(disk->storageClass(), StorageReportVO::MARVOSS);
        QCOMPARE(disk->total(), 976762584.0);
        QCOMPARE(disk->available(), 48838129.0);
        // The raw form keeps the device's text. It is the same number that the report gives as
        // available, under the attribute name free.
        QCOMPARE(raw->attribute(u"free"), QStringLiteral("48838129"));

        QCOMPARE(devices.size(), 2);
        QVERIFY(devices[0]->isMainStorage());
        QCOMPARE(devices[0]->size(), 953870.0);
        // For the main storage the locations are source names taken from the user; for the stick
        // below they are mount paths. Several are joined with a comma and a space.
        QCOMPARE(devices[0]->storageLocations(), QStringLiteral("My Library, Family Library"));
        QCOMPARE(devices[1]->name(), QStringLiteral("Stick Co"));
        QCOMPARE(devices[1]->storageLocations(), QStringLiteral("/media/usb1, /media/usb2"));
        QCOMPARE(devices[1]->spaceWarning(), StorageDeviceVO::WARNING_ALMOST_FULL);
    }

    void diskSpaceWarningsWithoutAUser()
    {
        // The main storage's locations come from the signed-in user's sources; without one
        // the devices still come, without locations.
        ModuleShell::getInstance()->setUser(nullptr);
        StorageDeviceList devices;
        api()->getDiskSpaceWarnings([&](const StorageDeviceList &d) { devices = d; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !devices.isEmpty(); }, 10000));
        QCOMPARE(devices.size(), 2);
        // The string is null and not merely empty: it was never set. The second device does not
        // depend on the user and keeps its paths.
        QVERIFY(devices[0]->storageLocations().isNull());
        QCOMPARE(devices[1]->storageLocations(), QStringLiteral("/media/usb1, /media/usb2"));
    }

    // Offset, length and flag come back with each page, so a caller with several pages open can
    // tell where one belongs. This holds for success and failure.
    void backupPagesCarryTheirRequest()
    {
        const auto root = backupNode(BACKUP);
        XmlElement::Ptr page;
        std::tuple<IMarvoss::AssetPtr, int, int, bool> echoed;
        api()->getDirectoryBackupContents(root, 1, 5, true,
                                          [&](const XmlElement::Ptr &d, const std::shared_ptr<BackupAssetVO> &a, int o, int l, bool b) {
                                              page = d;
                                              echoed = {a, o, l, b};
                                          }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(page); }, 10000));
        // The tuple holds the base pointer type, so the backup node is converted before comparing.
        // The comparison is by identity: the callback must return the same node.
        QCOMPARE(echoed, std::make_tuple(IMarvoss::AssetPtr(root), 1, 5, true));
        // The page builds backup nodes, none of them in the identity map.
        const auto node = BackupAssetVO::buildAssetVO(page);
        // Up to five entries were asked for from position 1, and one came. That entry, notes.txt,
        // stands at index 0 of the built node, so children count from the start of the page and
        // not of the folder.
        QCOMPARE(node->loadedChildren(), 1);
        QCOMPARE(node->getChildAt(0)->href(), BACKUP + "/notes.txt");
        QCOMPARE(AssetCache::instance().count(), 0);

        std::optional<MarvossErrors> errors;
        api()->getDirectoryBackupContents(backupNode(BACKUP + "/gone"), -1, 5, false, nullptr,
                                          [&](const MarvossErrors &e, const auto &, int o, int l, bool b) {
                                              // The -1 is echoed as passed, although the query
                                              // leaves the offset out for it.
                                              QCOMPARE(std::make_tuple(o, l, b), std::make_tuple(-1, 5, false));
                                              errors = e;
                                          });
        QVERIFY(QTest::qWaitFor([&] { return errors.has_value(); }, 10000));
        QCOMPARE(codes(*errors), QList<int>{MarvossError::COULD_NOT_RETRIEVE_RESOURCE});
    }

    // Runs the same job steps through the proxy, which reports by notification instead of
    // callback. Here the job object is updated in place, so its state and logs are checked on the
    // one pointer from the first listing.
    void theMediaSourceProxyReachesJobsLogsAndDiskSpace()
    {
        auto *facade = ApplicationFacade::getInstance(QStringLiteral("orvelle"));
        auto proxy = std::make_shared<MarvossMediaSourceProxy>();
        facade->registerProxy(proxy);
        // Only the notifications listed here are recorded. A step answered by any other leaves the
        // count unchanged, and its wait times out.
        auto heard = std::make_shared<RecordingMediator>(
            QStringLiteral("jobs"), QStringList{Constants::GET_ACTIVE_JOBS_SUCCESS, Constants::CANCEL_JOB_SUCCESS,
                                                Constants::CANCEL_JOB_FAULT, Constants::GET_LOGS_SUCCESS,
                                                Constants::CLEAR_JOB_SUCCESS, Constants::GET_DISK_SPACE_WARNINGS_SUCCESS});
        facade->registerMediator(heard);
        const QString href = m_c.routes->addJob({{}, "demo", "photo print", "2", {"11"}});

        proxy->getActiveJobs("demo");
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 1; }, 10000));
        // The body is a QVariant, and a body of another type would turn into an empty list here.
        // The size check that follows would catch it.
        const auto jobs = heard->entries[0].body.value<QList<IMarvoss::JobPtr>>();
        QCOMPARE(jobs.size(), 1);
        const IMarvoss::JobPtr job = jobs.first();

        proxy->getLogs(job);
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 2; }, 10000));
        QCOMPARE(heard->entries[1].name, Constants::GET_LOGS_SUCCESS);
        // The logs are stored on the job itself and do not have to be taken from the notification.
        QCOMPARE(job->logs().size(), 1);

        proxy->cancelJob(job);
        // Read before the event loop runs again: the pending state is set by the call, not by the
        // reply.
        QCOMPARE(job->state(), JobVO::CANCEL_PENDING);
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 3; }, 10000));
        QCOMPARE(heard->entries[2].name, Constants::CANCEL_JOB_SUCCESS);
        QCOMPARE(job->state(), JobVO::CANCELED);
        // A second cancel is refused: the job goes back to the state it had.
        proxy->cancelJob(job);
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 4; }, 10000));
        QCOMPARE(heard->entries[3].name, Constants::CANCEL_JOB_FAULT);
        // Cancelling sets the pending state again, and the fault must undo it. The job returns to
        // CANCELED, the state before this attempt, and does not stay pending.
        QCOMPARE(job->state(), JobVO::CANCELED);

        proxy->clearJob(job);
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 5; }, 10000));
        QCOMPARE(heard->entries[4].name, Constants::CLEAR_JOB_SUCCESS);
        QVERIFY(!m_c.routes->job(href));

        proxy->getDiskSpaceWarnings();
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 6; }, 10000));
        QCOMPARE(heard->entries[5].body.value<StorageDeviceList>().size(), 2);
        // The facade is shared by name, so the recorder is taken off to stop it from hearing what
        // later tests cause.
        facade->removeMediator(heard->getMediatorName());
    }

    // Calls that lack what they need must fail through the failure callback with one particular
    // code, and without a request. The missing part differs: an empty name, a null object, an
    // object without an address, or a session without its URIs.
    void missingInputsSendNothing()
    {
        m_c.bus.servers().clearClientSession(); // no userURI or serverConfigURI either
        int faults = 0;
        QList<int> seen;
        // The failure callbacks differ in argument order and number. The lambdas below pick out
        // the errors and pass them on here.
        auto count = [&](const MarvossErrors &e) {
            seen += codes(e);
            ++faults;
        };
        api()->getActiveJobs(QString(), nullptr, count);
        api()->getTerminatedJobs(m_c.user, nullptr, nullptr, [&](const auto &, const MarvossErrors &e) { count(e); });
        api()->cancelJob(nullptr, nullptr, [&](const auto &, const MarvossErrors &e) { count(e); });
        api()->getLogs(jobAt(QString()), nullptr, [&](const auto &, const MarvossErrors &e) { count(e); });
        api()->setUserPreference({}, nullptr, [&](const auto &, const MarvossErrors &e) { count(e); });
        api()->getServerPreferences(nullptr, count);
        // The album exists but has no theme, so there is no address to ask.
        api()->getTheme(AlbumVO::create(), "en_US", nullptr, count);
        api()->executeBackupJob(nullptr, nullptr, [&](const auto &, const MarvossErrors &e) { count(e); });
        // A null job is an error, unlike a job without nodes, which calls nothing back.
        api()->scheduleBackupJob(nullptr, nullptr, [&](const MarvossErrors &e, const auto &) { count(e); });
        api()->getDirectoryBackupContents(nullptr, 0, 1, false, nullptr, [&](const MarvossErrors &e, const auto &...) { count(e); });
        api()->getAd(QString(), nullptr, count);
        // Even when the fault is known at once, the callback does not run within the call. Callers
        // may rely on the call returning first.
        QCOMPARE(faults, 0);
        QVERIFY(QTest::qWaitFor([&] { return faults == 11; }, 10000));
        // Eleven calls and eleven equal codes: each fault brought exactly one error. An operation
        // added above needs both numbers raised.
        QCOMPARE(seen, QList<int>(11, MarvossError::OV_ERR_MISSING_ARGUMENTS));
        QVERIFY(m_c.server().requests().isEmpty());
    }

    // Listens to all log output while a confidential preference is written and read back, then
    // searches it for the value.
    void preferenceValuesNeverReachTheLog()
    {
        QStringList log;
        g_log = &log;
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        // Turns on debug output for all categories, so that a value written at a level that is
        // normally silent is found too.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const QString secret = QStringLiteral("ddns-Pa55word");
        IMarvoss::Preferences stored;
        // The record starts with an empty value, so the confidential text enters only as the new
        // value of the pair.
        api()->setServerPreference({{preference("ddns_password", "", "network"), secret}},
                                   [&](const IMarvoss::Preferences &p) { stored = p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !stored.isEmpty(); }, 10000));
        IMarvoss::Preferences read;
        // Reading matters as much as writing, because the value now comes back in the reply and
        // could be logged from there.
        api()->getServerPreferences([&](const IMarvoss::Preferences &p) { read = p; }, nullptr, "network");
        QVERIFY(QTest::qWaitFor([&] { return !read.isEmpty(); }, 10000));
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        g_log = nullptr;
        // Proves that the value really travelled to the device. Otherwise its absence from the log
        // would mean nothing.
        QCOMPARE(m_c.routes->serverPreference("ddns_password"), secret);
        // With no message captured at all, the next check would pass without having tested
        // anything.
        QVERIFY(!log.isEmpty());
        QVERIFY2(!log.join(u'\n').contains(secret), "a preference value was logged");
    }
};

// Runs the tests with a core application, which supplies the event loop that qWaitFor needs, and
// without a display. The include after it brings in the meta-object code, required because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMarvossRemoteStubAdministration)
#include "tst_MarvossRemoteStubAdministration.moc"
