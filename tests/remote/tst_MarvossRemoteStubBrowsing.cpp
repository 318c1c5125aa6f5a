/*
 * Calls the stub's browsing, playback-position, batch and logout operations through the IMarvoss
 * interface, and checks both the requests that reach a fake device and the values handed to the
 * callbacks. Calls are asynchronous: a test starts one, lets its callback store the answer in a
 * local, waits for that local, and only then compares. Faults and odd replies are scripted on the
 * fake server before the call that should meet them. The fixture is reset and started before a
 * test and stopped after it, and a recording mediator collects the error notifications meant for
 * the shell.
 */
#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/JobVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/RPCVO.h"
#include "model/SearchResultsVO.h"
#include "remote/Marvoss.h"
#include "remote/MarvossRemoteStub.h"
#include "remote/MarvossResponderBase.h"
#include "services/HttpByteFetcher.h"
#include "common/Constants.h"

#include "remote/BrowsingFixture.h"
#include "shell/ShellTestDoubles.h"
#include "support/EventWait.h"

#include <QtTest>

#include <optional>

namespace {

// Reduces errors to their codes, in order, so that a comparison checks both the number of errors
// and their sequence without depending on message texts.
QList<int> codes(const MarvossErrors &errors)
{
    QList<int> out;
    for (const MarvossError &e : errors)
        out << e.errorID();
    return out;
}

// The list is taken by value and moved in, so callers can pass a braced list such as {{18,
// "gone"}}.
FakeFault withErrors(QList<std::pair<int, QString>> errors, int times = -1)
{
    FakeFault f;
    f.errors = std::move(errors);
    f.times = times;
    return f;
}

// Answers with exactly these bytes. An empty array is a valid choice too: the reset test uses it
// for a reply without a document.
FakeFault withBody(const QByteArray &body)
{
    FakeFault f;
    f.body = body;
    return f;
}

FakeFault dropped()
{
    FakeFault f;
    f.drop = true;
    return f;
}

// Gives tests one common limit for waiting. It returns the outcome rather than failing by itself,
// so callers wrap it in QVERIFY to stop at that point when the condition stays false.
bool waitFor(const std::function<bool()> &pred)
{
    return EventWait::until(pred, 10000);
}

// A callback of any shape that counts its calls and keeps the codes of the errors it got.
struct Heard
{
    // Lives apart from the callback object because callbacks are passed and stored by copy.
    struct Log
    {
        int calls = 0;
        QList<int> codes;
    };
    // The copies made of a Heard share this log, so the test can read from its own object what a
    // copy deep inside the stub was told. The pointer also lets the const call operator count.
    std::shared_ptr<Log> log = std::make_shared<Log>();

    // Accepts whatever argument list an operation's callback has. The fold hands the arguments to
    // keep one at a time, and overload resolution picks out the errors: a call with a folder, an
    // error list holding one code and an int adds 1 to calls and one entry to codes.
    template<typename... Args>
    void operator()(const Args &...args) const
    {
        ++log->calls;
        (keep(args), ...);
    }
    // Chosen over the template below when the argument is a MarvossErrors, since a plain function
    // wins over a template of equal match.
    void keep(const MarvossErrors &errors) const
    {
        for (const MarvossError &e : errors)
            log->codes << e.errorID();
    }
    // Swallows the arguments that are not error lists, so that the fold compiles for folders,
    // strings, numbers and the rest.
    template<typename T>
    void keep(const T &) const
    {
    }
};

} // namespace

// One operation called with a success and a fault callback.
using Call = std::function<void(IMarvoss &, Heard, Heard)>;
// Lets a Call travel through the test table as a QVariant, which addColumn and QFETCH need. The
// macro has to stand at global scope, so the alias is declared after the unnamed namespace has
// closed.
Q_DECLARE_METATYPE(Call)

// The browsing, playback-position and batch operations of the server stub against the fake
// device over loopback HTTP.
class TestMarvossRemoteStubBrowsing : public QObject
{
    Q_OBJECT

private:
    // One fixture object serves the whole class. Its state is renewed by init and cleanup, so
    // nothing a test scripts or adds to the device library should be relied on in another test.
    BrowsingFixture m_b;
    // Holds the error notifications sent to the shell during the running test. An empty entries
    // list shows that a failure stayed with the caller's own callbacks.
    std::shared_ptr<RecordingMediator> m_reports;

    // Looked up anew at each use instead of being kept in a member, because the fixture is reset
    // between tests.
    std::shared_ptr<IMarvoss> api() { return Marvoss::getInstance(); }
    // Needs at least one logged request, as last() on an empty list is not allowed. Call it only
    // after waiting for an answer.
    const FakeHttpRequest &lastRequest() { return m_b.server().requests().last(); }

    // An RPC for the batch, recording what its callbacks got.
    struct CallLog
    {
        // One entry for each success call, holding its whole value list, so size() counts the
        // calls and value(0) and value(1) read the arguments.
        QList<QVariantList> successes;
        QList<MarvossErrors> faults;
    };
    // Both lambdas keep a reference to log, so the log has to outlive the RPC. Tests therefore
    // declare their logs before the list of calls. Calls left at frequency 0 are expected to go
    // out with the first batch.
    std::shared_ptr<RPCVO> call(const QString &target, const QVariantList &args, CallLog &log, int frequency = 0)
    {
        auto rpc = std::make_shared<RPCVO>(
            target, args, [&log](const QVariantList &values) { log.successes.append(values); },
            [&log](const MarvossErrors &errors) { log.faults.append(errors); });
        rpc->setFrequency(frequency);
        return rpc;
    }

private Q_SLOTS:
    // QtTest runs this before each test function and again for each data row, so rows do not see
    // one another's requests or reports. If the fixture cannot start, the failed QVERIFY keeps the
    // test itself from running.
    void init()
    {
        BrowsingFixture::reset();
        QVERIFY(m_b.start());
        // Listens to just three notifications: system errors, fatal system errors and server
        // mismatches. A test that finds entries empty has proved the absence of these three and
        // nothing more.
        m_reports = std::make_shared<RecordingMediator>(
            QStringLiteral("reports"), QStringList{Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR, Constants::SERVER_MISMATCH});
        ApplicationFacade::getInstance(BrowsingFixture::KEY)->registerMediator(m_reports);
    }

    // Gives up this object's reference to the mediator before the fixture is stopped. The next
    // init creates a new one with an empty record.
    void cleanup()
    {
        m_reports.reset();
        m_b.stop();
    }

    // QtTest finds this table by the _data suffix. The operation column selects the branch in the
    // test below, while the other columns describe the request that must result from it.
    void eachOperationAsksForItsPathAndKeysInOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QStringList>("keys");
        // Appended to each row's own keys, which fixes these three as the end of the query in this
        // order. Rows made of the tail alone state that the operation adds no parameter of its
        // own.
        const QStringList tail{"method", "release", "VARODADIID"};
        QTest::newRow("folder page from an offset") << "page" << BrowsingFixture::HOLIDAY << QByteArray("GET")
                                                    << QStringList{"offset", "length", "folderfilter", "mediafilter", "sort"} + tail;
        // The offset key is missing here because the test passes -1 as offset, and audiodetails
        // appears because it passes true as the last argument. The two neighbouring folder rows
        // leave that argument out and expect no such key.
        QTest::newRow("folder page from a start href, with song details")
            << "pageFromHref" << BrowsingFixture::HOLIDAY << QByteArray("GET")
            << QStringList{"startHref", "length", "folderfilter", "mediafilter", "sort", "audiodetails"} + tail;
        QTest::newRow("folder page with offset and start href")
            << "pageBoth" << BrowsingFixture::HOLIDAY << QByteArray("GET")
            << QStringList{"offset", "startHref", "length", "folderfilter", "mediafilter", "sort"} + tail;
        // The album call takes no folder filter argument, yet the key is expected in the query;
        // its value is checked separately in the test.
        QTest::newRow("album page") << "album" << BrowsingFixture::BEST_ALBUM << QByteArray("GET")
                                    << QStringList{"offset", "length", "folderfilter", "mediafilter", "sort", "audiodetails"} + tail;
        QTest::newRow("search") << "search" << MarvossRemoteStub::SEARCH_URI << QByteArray("GET") << QStringList{"kw"} + tail;
        QTest::newRow("modification time") << "mtime" << BrowsingFixture::HOLIDAY + "/mtime" << QByteArray("GET") << tail;
        QTest::newRow("node modification time") << "fsMtime" << BrowsingFixture::BEACH + "/mtime" << QByteArray("GET") << tail;
        QTest::newRow("details of a folder") << "folderDetails" << BrowsingFixture::HOLIDAY + "/details" << QByteArray("GET") << tail;
        QTest::newRow("details of an album") << "albumDetails" << BrowsingFixture::BEST_ALBUM + "/details" << QByteArray("GET") << tail;
        QTest::newRow("details of a photo") << "photoDetails" << BrowsingFixture::BEACH << QByteArray("GET") << tail;
        QTest::newRow("album gallery") << "gallery" << FakeDevice::API + "/accounts/users/demo/gallery" << QByteArray("GET") << tail;
        QTest::newRow("media sources") << "sources" << FakeDevice::API + "/accounts/users/demo/mediaSources" << QByteArray("GET") << tail;
        QTest::newRow("ancestors") << "ancestors" << BrowsingFixture::BEACH + "/ancestortree" << QByteArray("GET") << tail;
        QTest::newRow("directory tree") << "tree" << BrowsingFixture::PHOTOS + "/directorytree" << QByteArray("GET") << tail;
        QTest::newRow("album list") << "albumList" << BrowsingFixture::BEST_ALBUM << QByteArray("GET") << tail;
        // Saving and resetting share one path and one set of keys, so the verb is what tells them
        // apart.
        QTest::newRow("save position") << "save" << BrowsingFixture::MORNING + "/savedPosition" << QByteArray("PUT") << tail;
        QTest::newRow("reset position") << "reset" << BrowsingFixture::MORNING + "/savedPosition" << QByteArray("DELETE") << tail;
    }
    // Runs one operation per row and then inspects the logged request. The keys are compared as a
    // list, so a changed order fails as well as a missing or extra key.
    void eachOperationAsksForItsPathAndKeysInOrder()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QByteArray, verb);
        QFETCH(QStringList, keys);
        bool done = false;
        // Serves as success and fault callback alike, whatever their arguments. So done says only
        // that an answer came; the request is what this test judges.
        auto ok = [&](const auto &...) { done = true; };
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        const auto song = m_b.node<MultimediaAssetVO>(BrowsingFixture::MORNING);
        const QString start = BrowsingFixture::BEACH;
        // The three folder rows cover the ways to name the start of a page: offset 0 without a
        // start href, -1 with one, and 5 with one. They yield offset alone, startHref alone and
        // both keys.
        if (operation == u"page")
            api()->getDirectoryContents(folder, 0, {}, 50, true, "all", "name", ok, ok);
        else if (operation == u"pageFromHref")
            api()->getDirectoryContents(folder, -1, start, 50, false, "image", "name", ok, ok, true);
        else if (operation == u"pageBoth")
            api()->getDirectoryContents(folder, 5, start, 50, false, "image", "name", ok, ok);
        else if (operation == u"album")
            api()->getAlbumContents(m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM), 0, {}, 10, "image", "userOrdered", ok, ok, true);
        else if (operation == u"search")
            api()->search("beach", false, ok, ok);
        else if (operation == u"mtime")
            api()->getDirectoryLastModified(folder, ok, ok);
        else if (operation == u"fsMtime")
            api()->getFileSystemLastModified(m_b.node(BrowsingFixture::BEACH), ok, ok);
        else if (operation == u"folderDetails")
            api()->getAssetDetails(folder, ok, ok);
        else if (operation == u"albumDetails")
            api()->getAssetDetails(m_b.node(BrowsingFixture::BEST_ALBUM), ok, ok);
        else if (operation == u"photoDetails")
            api()->getAssetDetails(m_b.node(BrowsingFixture::BEACH), ok, ok);
        else if (operation == u"gallery")
            api()->getGalleryListing(ModuleShell::getInstance()->user(), ok, ok);
        else if (operation == u"sources")
            api()->getMediaSources(ok, ok);
        else if (operation == u"ancestors")
            api()->getDirectoryAncestors(BrowsingFixture::BEACH, ok, ok);
        else if (operation == u"tree")
            api()->getDirectoryListing(BrowsingFixture::PHOTOS, ok, ok);
        else if (operation == u"albumList")
            api()->getAlbumList(BrowsingFixture::BEST_ALBUM, ok, ok);
        else if (operation == u"save")
            api()->saveMediaPlaybackSession(song, 12.9, ok, ok);
        else
            api()->resetMediaPlaybackSession(song, ok, ok);
        // The request must have been answered before the log is read, since lastRequest needs an
        // entry.
        QVERIFY(waitFor([&] { return done; }));

        const FakeHttpRequest &r = lastRequest();
        QCOMPARE(QString::fromLatin1(r.path), path);
        QCOMPARE(r.queryKeys(), keys);
        // The verb is read from the method query parameter, not from the HTTP request line.
        QCOMPARE(r.rawQueryValue("method"), verb);
        // Ties the request to the session the fake device opened last, so a stale or missing id
        // would fail.
        QCOMPARE(r.rawQueryValue("VARODADIID"), m_b.device().lastSessionId().toLatin1());
        // The prefix matches the three folder rows. A key that was not sent compares equal to an
        // empty string here; that it is really absent was settled by the key list above.
        if (operation.startsWith(u"page")) {
            QCOMPARE(r.queryValue("offset"), operation == u"page" ? QStringLiteral("0") : operation == u"pageBoth" ? "5" : QString());
            QCOMPARE(r.queryValue("startHref"), operation == u"page" ? QString() : start);
            QCOMPARE(r.queryValue("folderfilter"), operation == u"page" ? QStringLiteral("true") : QStringLiteral("false"));
        }
        // The folder filter is false without the caller asking for it, and audiodetails follows
        // the true passed as the last argument.
        if (operation == u"album") {
            QCOMPARE(r.queryValue("folderfilter"), QStringLiteral("false"));
            QCOMPARE(r.queryValue("audiodetails"), QStringLiteral("true"));
        }
        // The position was given as 12.9 and must go out as 12: the fraction is cut off, where
        // rounding would have given 13.
        if (operation == u"save")
            QCOMPARE(XmlElement::parse(r.body)->attribute(u"savedPosition"), QStringLiteral("12"));
        QVERIFY(m_reports->entries.isEmpty());
    }

    // Takes one folder and one photo with awkward names through three routes, namely a folder
    // page, asset details and a thumbnail fetch, to show that the href survives encoding and
    // decoding in each.
    void hrefsWithSpacesAndLettersBeyondAsciiReachTheDevice()
    {
        // Device hrefs carry file names as they are.
        const QString folderHref = FakeLibrary::FILES_ROOT + QStringLiteral("My Photos");
        // Builds the hard case: a space from the folder name, another in the file name, an
        // accented Latin letter and a Chinese character.
        const QString photoHref = folderHref + QString::fromUtf8("/Café 中.jpg");
        FakeLibrary &library = m_b.device().library();
        FakeAsset folder;
        folder.href = folderHref;
        folder.name = QStringLiteral("My Photos");
        folder.type = QStringLiteral("folder");
        // The folder goes in before the photo, which names it as its parent.
        library.add(BrowsingFixture::MY_LIBRARY, folder);
        FakeAsset photo;
        photo.href = photoHref;
        photo.name = QString::fromUtf8("Café 中.jpg");
        photo.type = QStringLiteral("image");
        photo.mimeType = QStringLiteral("image/jpeg");
        photo.format = QStringLiteral("JPEG");
        photo.width = 64;
        photo.height = 48;
        library.add(folderHref, photo);

        XmlElement::Ptr page;
        // The generic tail of the lambda takes the remaining callback values, which do not matter
        // here.
        api()->getDirectoryContents(m_b.node<FolderVO>(folderHref), 0, {}, 10, true, "all", "name",
                                    [&](const XmlElement::Ptr &d, const auto &...) { page = d; }, nullptr);
        QVERIFY(waitFor([&] { return bool(page); }));
        QCOMPARE(page->attribute(u"href"), folderHref);
        // The single child is the photo added above, as the new folder holds nothing else.
        QCOMPARE(page->childCount(), 1);

        IMarvoss::AssetPtr details;
        api()->getAssetDetails(m_b.node<ImageVO>(photoHref), [&](const IMarvoss::AssetPtr &a) { details = a; }, nullptr);
        QVERIFY(waitFor([&] { return bool(details); }));
        QCOMPARE(details->name(), photo.name);

        // An optional tells a reply that has not come yet from one that came with an empty body or
        // an error status.
        std::optional<ByteFetchReply> picture;
        // Goes through the byte fetcher instead of the API, so the URL made by ToolBox::buildURL
        // has to carry the raw href correctly by itself.
        HttpByteFetcher::shared()->fetch(ToolBox::buildURL(photoHref + QStringLiteral("/thumbnail"), {}, true),
                                         [&](const ByteFetchReply &r) { picture = r; });
        QVERIFY(waitFor([&] { return picture.has_value(); }));
        QCOMPARE(picture->status, 200);
        QCOMPARE(picture->body, library.thumbnail(photoHref));
        // The href is escaped because its dot would otherwise match any character. The two hits
        // are the details request, sent to the href itself, and the thumbnail request; the folder
        // page has a shorter path and does not match.
        QCOMPARE(m_b.server().requestsTo(QRegularExpression::escape(photoHref) + ".*").size(), 2);
        QVERIFY(m_reports->entries.isEmpty());
    }

    // Callers get their request's values back with the answer, so one handler can tell which page
    // it is looking at. The test checks this for a success and then for a fault.
    void aFolderPageComesBackWithTheValuesOfItsRequest()
    {
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        XmlElement::Ptr document;
        // Stays empty until the callback runs, which doubles as the signal to stop waiting.
        std::optional<std::tuple<IMarvoss::FolderPtr, int, QString, int, QString>> values;
        api()->getDirectoryContents(folder, -1, BrowsingFixture::BEACH, 2, false, "image", "name",
                                    [&](const XmlElement::Ptr &d, const IMarvoss::FolderPtr &f, int o, const QString &h, int l,
                                        const QString &m) {
                                        document = d;
                                        values.emplace(f, o, h, l, m);
                                    },
                                    nullptr);
        QVERIFY(waitFor([&] { return values.has_value(); }));
        // The offset comes back as the -1 that was passed, although a start href was given instead
        // of an offset.
        QCOMPARE(*values, std::make_tuple(folder, -1, BrowsingFixture::BEACH, 2, QStringLiteral("image")));
        QCOMPARE(document->attribute(u"href"), BrowsingFixture::HOLIDAY);
        // The page was requested with a length of 2, and the document holds just that many
        // children.
        QCOMPARE(document->childCount(), 2);

        // Scripted only now, after the successful page, so that the first call above still meets
        // the real folder.
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::HOLIDAY), withErrors({{18, "gone"}}, 1));
        std::optional<std::tuple<MarvossErrors, IMarvoss::FolderPtr, int>> failed;
        // A null success callback is allowed, and the fault carries the same trailing values as a
        // success would. Offset 3 differs from the first call, so values left over from it would
        // be noticed.
        api()->getDirectoryContents(folder, 3, {}, 2, true, "all", "name", nullptr,
                                    [&](const MarvossErrors &e, const IMarvoss::FolderPtr &f, int o, const QString &, int,
                                        const QString &) { failed.emplace(e, f, o); });
        QVERIFY(waitFor([&] { return failed.has_value(); }));
        QCOMPARE(codes(std::get<0>(*failed)), QList<int>{18});
        QCOMPARE(std::get<1>(*failed), folder);
        QCOMPARE(std::get<2>(*failed), 3);
    }

    // The first column is raw markup that is pasted into the reply's root element, which lets a
    // row leave the attribute out altogether.
    void searchResultsAreTheSharedNodesInReplyOrder_data()
    {
        QTest::addColumn<QString>("moreAttribute");
        QTest::addColumn<bool>("more");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("empty") << "moreResults=\"\"" << false;
        // Any text that is not empty turns the flag on, even the word false. Only an absent or
        // empty attribute, as in the two rows above, leaves it off.
        QTest::newRow("false still counts") << "moreResults=\"false\"" << true;
        QTest::newRow("true") << "moreResults=\"true\"" << true;
    }
    void searchResultsAreTheSharedNodesInReplyOrder()
    {
        QFETCH(QString, moreAttribute);
        QFETCH(bool, more);
        // Held from before the search, so the result can be compared with a node that already
        // existed.
        const auto held = m_b.node(BrowsingFixture::MORNING);
        // The names are deliberately out of alphabetical order, so a sorted result would show. The
        // entry of type nonsense stands between valid ones to prove that it is skipped without
        // ending the list.
        const QString reply = QStringLiteral(
                                  "<files href=\"/api/2.0/rest/files/search\" keywords=\"ton\" %1>"
                                  "<file type=\"image\" name=\"Zebra.jpg\" href=\"/z\"/>"
                                  "<file type=\"audio\" name=\"Morning Tone.wav\" href=\"%2\"/>"
                                  "<file type=\"nonsense\" href=\"/x\"/>"
                                  "<file type=\"document\" name=\"Alpha.txt\" href=\"/a\"/></files>")
                                  .arg(moreAttribute, BrowsingFixture::MORNING);
        m_b.server().script("GET", QRegularExpression::escape(MarvossRemoteStub::SEARCH_URI), withBody(reply.toUtf8()));
        std::shared_ptr<SearchResultsVO> results;
        // Starts as the opposite of the value passed to search, so the check proves that the
        // callback really delivered false.
        bool flag = true;
        api()->search("ton", false, [&](const std::shared_ptr<SearchResultsVO> &r, bool p) {
            results = r;
            flag = p;
        }, nullptr);
        QVERIFY(waitFor([&] { return bool(results); }));
        QVERIFY(!flag);
        QStringList hrefs;
        for (const auto &item : results->storedItems())
            hrefs << item->href();
        // Four entries were sent and three remain: the unknown type is gone and the others keep
        // their order.
        QCOMPARE(hrefs, (QStringList{"/z", BrowsingFixture::MORNING, "/a"}));
        // Compares pointers: the result holds the very node the test already had, not a second
        // object with the same href.
        QCOMPARE(results->storedItems().at(1), held);
        QCOMPARE(results->href(), QStringLiteral("/api/2.0/rest/files/search"));
        QCOMPARE(results->query(), QStringLiteral("ton"));
        QCOMPARE(results->moreResults(), more);
    }

    // The fault hands back the keywords as the caller wrote them, not in their encoded form,
    // together with the flag.
    void aSearchFailureComesBackWithItsKeywordsAndFlag()
    {
        m_b.server().script("GET", QRegularExpression::escape(MarvossRemoteStub::SEARCH_URI), withErrors({{5, "bad"}}));
        std::optional<std::tuple<MarvossErrors, QString, bool>> failed;
        api()->search(QString::fromUtf8("caf\u00e9 & tea"), true, nullptr,
                      [&](const MarvossErrors &e, const QString &k, bool p) { failed.emplace(e, k, p); });
        QVERIFY(waitFor([&] { return failed.has_value(); }));
        QCOMPARE(codes(std::get<0>(*failed)), QList<int>{5});
        QCOMPARE(std::get<1>(*failed), QString::fromUtf8("caf\u00e9 & tea"));
        QVERIFY(std::get<2>(*failed));
        // The ampersand would start a new parameter if it were sent raw, so reading back the full
        // text shows that it was encoded.
        QCOMPARE(lastRequest().queryValue("kw"), QString::fromUtf8("caf\u00e9 & tea"));
    }

    // Text that starts with digits yields those digits, so 42abc gives 42. Text without leading
    // digits and a missing attribute both give 0, which makes 0 mean that no time is known.
    void modificationTimes_data()
    {
        QTest::addColumn<QString>("mtime");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << "1700000123" << 1700000123;
        QTest::newRow("not a number") << "soon" << 0;
        QTest::newRow("absent") << QString() << 0;
        QTest::newRow("leading digits") << "42abc" << 42;
    }
    void modificationTimes()
    {
        QFETCH(QString, mtime);
        QFETCH(int, expected);
        // Relies on null and empty strings being different in Qt: the absent row passes a null
        // QString and so gets a reply without the attribute.
        const QString body = mtime.isNull() ? QStringLiteral("<file href=\"/h\"/>")
                                            : QStringLiteral("<file href=\"/h\" mtime=\"%1\"/>").arg(mtime);
        // The pattern covers both operations below, as each asks for a path ending in /mtime.
        m_b.server().script("GET", ".*/mtime", withBody(body.toUtf8()));
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        std::optional<std::pair<IMarvoss::FolderPtr, qint32>> folderTime;
        std::optional<std::pair<QString, qint32>> nodeTime;
        api()->getDirectoryLastModified(folder, [&](const IMarvoss::FolderPtr &f, qint32 t) { folderTime.emplace(f, t); }, nullptr);
        api()->getFileSystemLastModified(folder, [&](const QString &h, qint32 t) { nodeTime.emplace(h, t); }, nullptr);
        // Both calls are under way together, so the wait needs both answers, in whichever order
        // they come.
        QVERIFY(waitFor([&] { return folderTime && nodeTime; }));
        // The folder operation returns the folder object the caller passed, even though the reply
        // names another href.
        QCOMPARE(*folderTime, std::make_pair(folder, qint32(expected)));
        // The file system operation returns the href found in the reply, here /h, and not the href
        // of the folder that was asked about.
        QCOMPARE(*nodeTime, std::make_pair(QStringLiteral("/h"), qint32(expected)));
    }

    // Each row wraps its call in a function, so that it runs inside the test, after init, and not
    // while the table is being filled.
    void withoutAnInputNothingIsSentAndTheFaultHearsWhy_data()
    {
        QTest::addColumn<Call>("call");
        QTest::newRow("folder time, no folder")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.getDirectoryLastModified(nullptr, s, f); });
        QTest::newRow("node time, no node")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.getFileSystemLastModified(nullptr, s, f); });
        QTest::newRow("folder page, no folder") << Call([](IMarvoss &api, Heard s, Heard f) {
            api.getDirectoryContents(nullptr, 0, {}, 1, true, "all", "name", s, f);
        });
        // A folder object that exists but has no href counts as a missing argument, just like a
        // null folder.
        QTest::newRow("folder page, folder without href") << Call([](IMarvoss &api, Heard s, Heard f) {
            api.getDirectoryContents(FolderVO::create(), 0, {}, 1, true, "all", "name", s, f);
        });
        QTest::newRow("details, no node")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.getAssetDetails(nullptr, s, f); });
        QTest::newRow("listing, no href")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.getDirectoryListing(QString(), s, f); });
        QTest::newRow("ancestors, no href")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.getDirectoryAncestors(QString(), s, f); });
        QTest::newRow("album list, no URI")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.getAlbumList(QString(), s, f); });
        QTest::newRow("album page, no album") << Call(
            [](IMarvoss &api, Heard s, Heard f) { api.getAlbumContents(nullptr, 0, {}, 1, "all", "name", s, f); });
        QTest::newRow("save position, no node")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.saveMediaPlaybackSession(nullptr, 3, s, f); });
        QTest::newRow("reset position, no node")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.resetMediaPlaybackSession(nullptr, s, f); });
        QTest::newRow("gallery, no user")
            << Call([](IMarvoss &api, Heard s, Heard f) { api.getGalleryListing(nullptr, s, f); });
        // Signing out belongs inside the call: done while the table is built, it would come before
        // the fixture is set up for the row.
        QTest::newRow("media sources, nobody signed in") << Call([](IMarvoss &api, Heard s, Heard f) {
            ModuleShell::getInstance()->setUser(nullptr);
            api.getMediaSources(s, f);
        });
    }
    // Missing input is reported like a failed request: later, once, and to the fault callback
    // only. Callers can therefore rely on not being called back before their own call has
    // returned.
    void withoutAnInputNothingIsSentAndTheFaultHearsWhy()
    {
        QFETCH(Call, call);
        Heard succeeded, failed;
        call(*api(), succeeded, failed);
        QCOMPARE(failed.log->calls, 0); // on a later turn, as a reply would come
        QVERIFY(waitFor([&] { return failed.log->calls > 0; }));
        // Gives a second callback or a stray request time to show up before the counts are read.
        // Without the pause the checks below could pass too early.
        QTest::qWait(20);
        QCOMPARE(failed.log->calls, 1);
        // Holds for each row, so a missing argument looks the same to callers whichever operation
        // they used.
        QCOMPARE(failed.log->codes, QList<int>{MarvossError::OV_ERR_MISSING_ARGUMENTS});
        QCOMPARE(succeeded.log->calls, 0);
        QVERIFY(m_b.server().requests().isEmpty());
        QVERIFY(m_reports->entries.isEmpty());
    }

    // The caller's node is updated in place by the reply, so other holders of that node see the
    // new details as well.
    void detailsMergeIntoTheSharedNodeAndAnswerTheCallersNode()
    {
        const auto photo = m_b.node<ImageVO>(BrowsingFixture::BEACH);
        // Changes the name on the device only, after the local node was obtained. The new name can
        // reach the node solely through the details reply.
        m_b.device().library().find(BrowsingFixture::BEACH)->name = QStringLiteral("Beach at dawn.jpg");
        IMarvoss::AssetPtr answered;
        api()->getAssetDetails(photo, [&](const IMarvoss::AssetPtr &a) { answered = a; }, nullptr);
        QVERIFY(waitFor([&] { return bool(answered); }));
        // The cast brings both sides to the same pointer type, which QCOMPARE requires.
        QCOMPARE(answered, std::static_pointer_cast<AssetVO>(photo));
        QCOMPARE(photo->name(), QStringLiteral("Beach at dawn.jpg"));
        QCOMPARE(AssetCache::instance().getAsset(BrowsingFixture::BEACH), answered);
    }

    // A reply can be well-formed XML and still be unusable. An unknown type is reported with the
    // same code as unreadable XML, and nothing is made from it.
    void aReplyOfNoKnownKindIsNoDetailsAndNoAncestors()
    {
        // One pattern serves both calls, since a folder's details and a node's ancestors are asked
        // for under these two path endings.
        m_b.server().script("GET", ".*/(details|ancestortree)", withBody("<file type=\"hologram\" href=\"/h\"/>"));
        std::optional<MarvossErrors> details, ancestors;
        // QFAIL records the failure but returns only from the lambda, so the test would still run
        // on to its wait.
        api()->getAssetDetails(m_b.node(BrowsingFixture::HOLIDAY), [](const auto &) { QFAIL("details of no kind"); },
                               [&](const IMarvoss::AssetPtr &, const MarvossErrors &e) { details = e; });
        api()->getDirectoryAncestors(BrowsingFixture::BEACH, [](const auto &...) { QFAIL("ancestors of no kind"); },
                                     [&](const QString &, const MarvossErrors &e) { ancestors = e; });
        QVERIFY(waitFor([&] { return details && ancestors; }));
        QCOMPARE(codes(*details), QList<int>{MarvossError::CANNOT_PARSE_XML});
        QCOMPARE(details->first().message(), MarvossResponderBase::UNREADABLE_REPLY_MESSAGE);
        QCOMPARE(codes(*ancestors), QList<int>{MarvossError::CANNOT_PARSE_XML});
        // The reply's href must not have left a node behind in the cache.
        QVERIFY(!AssetCache::instance().getAsset("/h"));
    }

    // The success callback gets the node that was sent, the node rebuilt from the reply and the
    // position as the caller gave it.
    void aSavedPositionComesBackRebuiltAndAResetNeedsNoReplyBody()
    {
        const auto song = m_b.node<MultimediaAssetVO>(BrowsingFixture::MORNING);
        std::optional<std::tuple<std::shared_ptr<MultimediaAssetVO>, std::shared_ptr<MultimediaAssetVO>, double>> saved;
        api()->saveMediaPlaybackSession(song, 3.75, [&](const auto &sent, const auto &rebuilt, double p) { saved.emplace(sent, rebuilt, p); },
                                        nullptr);
        QVERIFY(waitFor([&] { return saved.has_value(); }));
        QCOMPARE(std::get<0>(*saved), song);
        QCOMPARE(std::get<1>(*saved), song); // the identity map's node of that href
        QCOMPARE(std::get<2>(*saved), 3.75);
        // The callback keeps 3.75, but the node shows 3.0, because only whole seconds travel to
        // the device and back.
        QCOMPARE(song->savedPosition(), 3.0);

        // The reset has to succeed on a body with no document at all, so it cannot depend on
        // parsing the reply.
        m_b.server().script("DELETE", ".*/savedPosition", withBody(QByteArray()));
        std::shared_ptr<MultimediaAssetVO> reset;
        api()->resetMediaPlaybackSession(song, [&](const auto &a) { reset = a; }, nullptr);
        QVERIFY(waitFor([&] { return bool(reset); }));
        QCOMPARE(reset, song);
    }

    // NaN has no whole-number form to send, so it is turned down before a request is made. The
    // code is the one for an invalid parameter, not the one for a missing argument.
    void aPositionThatIsNoNumberIsRefusedWithoutARequest()
    {
        const auto song = m_b.node<MultimediaAssetVO>(BrowsingFixture::MORNING);
        std::optional<MarvossErrors> failed;
        api()->saveMediaPlaybackSession(song, qQNaN(), nullptr,
                                        [&](const MarvossErrors &e, const auto &, double) { failed = e; });
        QVERIFY(waitFor([&] { return failed.has_value(); }));
        QCOMPARE(codes(*failed), QList<int>{MarvossError::INVALID_PARAMETER});
        QVERIFY(m_b.server().requests().isEmpty());
    }

    // The fault carries the user object of the call itself, so a handler need not ask the shell
    // who is signed in by then.
    void theGalleryFailsWithTheUserWhoAsked()
    {
        m_b.server().script("GET", ".*/gallery", withErrors({{4, "disk"}}));
        const auto user = ModuleShell::getInstance()->user();
        std::optional<std::pair<IMarvoss::UserPtr, MarvossErrors>> failed;
        api()->getGalleryListing(user, nullptr, [&](const IMarvoss::UserPtr &u, const MarvossErrors &e) { failed.emplace(u, e); });
        QVERIFY(waitFor([&] { return failed.has_value(); }));
        QCOMPARE(failed->first, user);
        QCOMPARE(codes(failed->second), QList<int>{4});
    }

    // The answer pairs the href that was asked about with the topmost ancestor, from which the
    // chain leads down. The top node must be the cached one, so that the tree joins the nodes
    // already in use.
    void ancestorsAreBuiltFromTheTopDown()
    {
        std::optional<std::pair<QString, IMarvoss::AssetPtr>> answer;
        api()->getDirectoryAncestors(BrowsingFixture::BEACH, [&](const QString &h, const IMarvoss::AssetPtr &a) { answer.emplace(h, a); },
                                     nullptr);
        QVERIFY(waitFor([&] { return answer.has_value(); }));
        QCOMPARE(answer->first, BrowsingFixture::BEACH);
        QCOMPARE(answer->second->href(), BrowsingFixture::MY_LIBRARY);
        QCOMPARE(answer->second, AssetCache::instance().getAsset(BrowsingFixture::MY_LIBRARY));
    }

    void mediaSourcesNeedASignedInUser()
    {
        MediaSourceList sources;
        // A separate flag is needed because an empty list would be a valid answer and could not
        // serve as the signal.
        bool answered = false;
        api()->getMediaSources([&](const MediaSourceList &s) {
            sources = s;
            answered = true;
        }, nullptr);
        QVERIFY(waitFor([&] { return answered; }));
        QCOMPARE(sources.size(), 2);
        QCOMPARE(sources.first()->id(), QStringLiteral("MyLibrary"));
        QCOMPARE(sources.first()->uri(), BrowsingFixture::MY_LIBRARY);

        ModuleShell::getInstance()->setUser(nullptr);
        // Clears the request of the first half, so that an empty log afterwards speaks for the
        // second call alone.
        m_b.server().clearLog();
        api()->getMediaSources([&](const MediaSourceList &) { QFAIL("answered without a user"); }, nullptr);
        // Nothing will signal the end here, as no success is expected and no fault callback was
        // given, so the test waits a fixed time instead.
        QTest::qWait(50);
        QVERIFY(m_b.server().requests().isEmpty());
    }

    // Batch calls

    void aBatchSendsOnlyDueCallsAndRoutesEachAnswerToItsCall()
    {
        // Runs the same three calls through two batches. The first call has frequency 1 and the
        // others 2, so the first batch carries one request and the second all three.
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        CallLog everyTick, everySecond, sources;
        const QList<std::shared_ptr<RPCVO>> calls{
            call(MarvossRemoteStub::RPC_GET_DIRECTORY_LAST_MODIFIED, {QVariant::fromValue(folder)}, everyTick, 1),
            call(MarvossRemoteStub::RPC_GET_FILE_SYSTEM_LAST_MODIFIED, {QVariant::fromValue(m_b.node(BrowsingFixture::BEACH))}, everySecond, 2),
            call(MarvossRemoteStub::RPC_GET_MEDIA_SOURCES, {}, sources, 2)};
        int batches = 0;
        QList<std::shared_ptr<RPCVO>> handed;
        auto run = [&] {
            // Remembers the count, so the wait ends on this batch's callback and not on the one
            // before.
            const int before = batches;
            api()->executeBatchRPC(calls, [&](const QList<std::shared_ptr<RPCVO>> &c) {
                // With n batches finished, the first call has n answers. Finding the same number
                // here shows that the new answer has not been handed over yet.
                QVERIFY(everyTick.successes.size() == before); // before the answers are routed
                handed = c;
                ++batches;
            }, nullptr);
            QVERIFY(waitFor([&] { return batches > before; }));
        };
        run();
        // The callback receives the full list as it was passed in, including the two calls that
        // were not due and sent nothing.
        QCOMPARE(handed, calls);
        XmlElement::Ptr body = XmlElement::parse(lastRequest().body);
        QCOMPARE(QString::fromLatin1(lastRequest().path), MarvossRemoteStub::BATCH_OPERATION_URI);
        QCOMPARE(lastRequest().rawQueryValue("method"), QByteArray("POST"));
        // Only the call with frequency 1 is due the first time.
        QCOMPARE(body->childCount(), 1);
        QCOMPARE(body->children().front()->attribute(u"href"), BrowsingFixture::HOLIDAY + "/mtime");
        // Each part of the batch names its own verb, GET here, while the batch as a whole goes out
        // as a POST.
        QCOMPARE(body->children().front()->attribute(u"method"), QStringLiteral("GET"));
        QCOMPARE(everyTick.successes.size(), 1);
        QCOMPARE(everyTick.successes.first().value(0).value<std::shared_ptr<FolderVO>>(), folder);
        // The values keep the order of the direct operation's callback: the folder first, then its
        // time.
        QCOMPARE(everyTick.successes.first().value(1).toInt(), int(m_b.device().library().find(BrowsingFixture::HOLIDAY)->mtime));

        run();
        body = XmlElement::parse(lastRequest().body);
        // In the second round the calls with frequency 2 fall due and join the first one.
        QCOMPARE(body->childCount(), 3);
        QCOMPARE(everyTick.successes.size(), 2);
        QCOMPARE(everySecond.successes.size(), 1);
        // This operation answers with an href string rather than a node, as its direct form does.
        QCOMPARE(everySecond.successes.first().value(0).toString(), BrowsingFixture::BEACH);
        QCOMPARE(sources.successes.size(), 1);
        QCOMPARE(sources.successes.first().value(0).value<MediaSourceList>().size(), 2);
        QVERIFY(everyTick.faults.isEmpty() && everySecond.faults.isEmpty() && sources.faults.isEmpty());
    }

    // Two rounds stay below the frequency of 3, so neither batch has anything to send. An empty
    // batch is dropped silently: the success and fault callbacks both remain uncalled.
    void aBatchWithNoDueCallSendsNothingAndCallsNoOne()
    {
        CallLog log;
        const QList<std::shared_ptr<RPCVO>> calls{call(MarvossRemoteStub::RPC_GET_MEDIA_SOURCES, {}, log, 3),
                                                  call(MarvossRemoteStub::RPC_GET_MEDIA_SOURCES, {}, log, 3)};
        bool called = false;
        api()->executeBatchRPC(calls, [&](const auto &) { called = true; }, [&](const auto &) { called = true; });
        api()->executeBatchRPC(calls, [&](const auto &) { called = true; }, [&](const auto &) { called = true; });
        QTest::qWait(50);
        QVERIFY(!called);
        QVERIFY(m_b.server().requests().isEmpty());
    }

    // Feeds the batch an answer with stray, empty, repeated and surplus responses, to pin down how
    // responses find their calls.
    void batchAnswersAreMatchedByExactHrefOnce()
    {
        const auto folder = m_b.node<FolderVO>(BrowsingFixture::HOLIDAY);
        CallLog first, second, empty, unknown;
        const QString mtime = BrowsingFixture::HOLIDAY + "/mtime";
        // The second and third calls ask for the same href, so matching by href alone cannot tell
        // them apart and the order in this list decides.
        const QList<std::shared_ptr<RPCVO>> calls{
            call(QStringLiteral("noSuchOperation"), {}, unknown),
            call(MarvossRemoteStub::RPC_GET_DIRECTORY_LAST_MODIFIED, {QVariant::fromValue(folder)}, first),
            call(MarvossRemoteStub::RPC_GET_DIRECTORY_LAST_MODIFIED, {QVariant::fromValue(folder)}, second),
            call(MarvossRemoteStub::RPC_GET_FILE_SYSTEM_LAST_MODIFIED, {QVariant::fromValue(m_b.node(BrowsingFixture::BEACH))}, empty)};
        // A call of an operation without a request has no href; a response without one names
        // no call.
        const QByteArray answer = QStringLiteral("<responses>"
                                                 "<response><file mtime=\"2\"/></response>"
                                                 "<response href=\"\"><file mtime=\"3\"/></response>"
                                                 "<response href=\"/nobody/mtime\"><file mtime=\"1\"/></response>"
                                                 "<response href=\"%1\"><file mtime=\"7\"/></response>"
                                                 "<response href=\"%2\"/>"
                                                 "<response href=\"%1\"><file mtime=\"8\"/></response>"
                                                 "<response href=\"%1\"><file mtime=\"9\"/></response>"
                                                 "</responses>")
                                      .arg(mtime, BrowsingFixture::BEACH + "/mtime")
                                      .toUtf8();
        m_b.server().script("POST", ".*/aggregator/xml", withBody(answer));
        bool done = false;
        api()->executeBatchRPC(calls, [&](const auto &) { done = true; }, nullptr);
        QVERIFY(waitFor([&] { return done; }));
        // Three responses carry the shared href, with 7, 8 and 9. The first call takes 7 and is
        // then used up, the second takes 8, and 9 finds no call left.
        QCOMPARE(first.successes.size(), 1);
        QCOMPARE(first.successes.first().value(1).toInt(), 7);
        QCOMPARE(second.successes.size(), 1);
        QCOMPARE(second.successes.first().value(1).toInt(), 8);
        // An empty response reaches its call's responder without a document.
        QCOMPARE(empty.faults.size(), 1);
        QCOMPARE(codes(empty.faults.first()), QList<int>{MarvossError::CANNOT_PARSE_XML});
        // The unknown operation hears nothing at all, not even from the two responses whose href
        // is missing or empty.
        QVERIFY(unknown.successes.isEmpty() && unknown.faults.isEmpty());
        // Responder and href belong to a single batch and are gone afterwards, which leaves the
        // same call object ready for another round.
        for (const auto &c : calls) {
            QVERIFY(!c->responder());
            QVERIFY(c->href().isEmpty());
        }
    }

    // Unlike the modification times, which are listed by path, this call is listed under its full
    // address with query and session id, and its answer has to be matched by that same text.
    void theActiveJobsCallIsMatchedByItsWholeURL()
    {
        m_b.device().addRoute("GET", FakeDevice::API + "/jobs/users/([^/]+)", [](const FakeHttpRequest &request) {
            XmlElement::Ptr jobs = XmlElement::create(u"jobs");
            XmlElement::Ptr job = XmlElement::create(u"job");
            job->setAttribute(u"href", QString(FakeDevice::API + "/jobs/1"));
            // Echoes the filter into the job, so that the finished JobVO reveals what the device
            // received.
            job->setAttribute(u"service", request.queryValue("filter"));
            jobs->appendChild(job);
            return FakeDevice::reply(jobs);
        });
        CallLog log;
        const auto rpc = call(MarvossRemoteStub::RPC_GET_ACTIVE_JOBS, {QStringLiteral("demo user")}, log);
        bool done = false;
        api()->executeBatchRPC({rpc}, [&](const auto &) { done = true; }, nullptr);
        QVERIFY(waitFor([&] { return done; }));
        const QString href = XmlElement::parse(lastRequest().body)->children().front()->attribute(u"href");
        // The space in the user name has become %20, and the session id is part of the href
        // itself.
        QCOMPARE(href, m_b.device().baseUrl() + FakeDevice::API + "/jobs/users/demo%20user?filter=recentlyActive&VARODADIID="
                           + m_b.device().lastSessionId());
        QCOMPARE(log.successes.size(), 1);
        const auto jobs = log.successes.first().value(0).value<QList<std::shared_ptr<JobVO>>>();
        QCOMPARE(jobs.size(), 1);
        // The value has gone the whole way: from the href's query through the route into the job
        // and back out as its service name.
        QCOMPARE(jobs.first()->serviceName(), QStringLiteral("recentlyActive"));
    }

    // When the batch request as a whole fails, only the batch's fault callback hears of it. The
    // calls inside get neither a success nor a fault.
    void aBatchFailureReachesOnlyTheBatch()
    {
        m_b.server().script("POST", ".*/aggregator/xml", withErrors({{33, "not xml"}}));
        CallLog log;
        std::optional<MarvossErrors> failed;
        api()->executeBatchRPC({call(MarvossRemoteStub::RPC_GET_MEDIA_SOURCES, {}, log)}, nullptr,
                               [&](const MarvossErrors &e) { failed = e; });
        QVERIFY(waitFor([&] { return failed.has_value(); }));
        QCOMPARE(codes(*failed), QList<int>{33});
        QVERIFY(log.successes.isEmpty() && log.faults.isEmpty());
    }

    // The logout's own answer

    void aLogoutAnswerOfSessionOverStaysOutOfTheShell_data()
    {
        // Three codes that mean the session is over or cannot go on, which during a logout is no
        // news for the user.
        QTest::addColumn<int>("code");
        QTest::newRow("session time-out") << int(MarvossError::SESSION_TIMEOUT);
        QTest::newRow("forbidden") << int(MarvossError::FORBIDDEN);
        QTest::newRow("release mismatch") << int(MarvossError::RELEASE_VERSION);
    }
    // The caller still gets the code, but no notification goes to the shell.
    void aLogoutAnswerOfSessionOverStaysOutOfTheShell()
    {
        QFETCH(int, code);
        m_b.server().script("DELETE", ".*/sessions/.*", withErrors({{code, "over"}}));
        std::optional<MarvossErrors> failed;
        api()->logout(nullptr, [&](const MarvossErrors &e) { failed = e; });
        QVERIFY(waitFor([&] { return failed.has_value(); }));
        QCOMPARE(codes(*failed), QList<int>{code});
        QVERIFY(m_reports->entries.isEmpty());
        // The release number must survive a logout, including the row that answers with a release
        // mismatch.
        QCOMPARE(api()->getReleaseVersion(), m_b.device().release());
    }

    // The counterpart to the test above: the connection is cut without an answer, and that is
    // reported to the shell as well as to the caller.
    void aLogoutThatCannotReachTheDeviceIsStillShown()
    {
        m_b.server().script("DELETE", ".*/sessions/.*", dropped());
        bool failed = false;
        api()->logout(nullptr, [&](const MarvossErrors &) { failed = true; });
        QVERIFY(waitFor([&] { return failed; }));
        // Comparing the whole list shows that there was exactly one report and that it was the
        // fatal kind.
        QCOMPARE(m_reports->names(), QStringList{Constants::FATAL_SYSTEM_ERROR});
        // The notification carries the error list in its body, so the shell can name the cause.
        QCOMPARE(codes(m_reports->entries.first().body.value<MarvossErrors>()), QList<int>{MarvossError::MARVOSS_CONNECTION});
    }
};

// Runs the tests on a QCoreApplication, which still gives them the event loop their callbacks
// need. The moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestMarvossRemoteStubBrowsing)
#include "tst_MarvossRemoteStubBrowsing.moc"
