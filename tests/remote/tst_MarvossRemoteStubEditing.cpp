/*
 * Calls the stub's editing operations one after another, lets the event loop run until a callback
 * has recorded something, then compares that with what the fake device received or now stores. A
 * Client is started before each test row and stopped after it, so requests, library changes and
 * scripted replies belong to one row. The table-driven test names its operation as text and `send`
 * turns the name into a call; the other tests make their calls directly and follow the records
 * passed in. Looking up records through the Client adds no request, which the exact request counts
 * depend on. Later tests cover refused input, logging, and the albums proxy that sits above the
 * stub.
 */
#include "model/AlbumVO.h"
#include "model/ContactVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "remote/MarvossRemoteStub.h"
#include "remote/RequestBodies.h"
#include "services/AlbumsProxy.h"

#include "remote/AdminTestSupport.h"

#include <QLoggingCategory>
#include <QtTest>

#include <optional>

using namespace admintest;

namespace {

// These hrefs serve twice: as keys for looking up records in the demo library and as the request
// paths the device is expected to see. The longer ones are built from the shorter, so the
// definitions must stay in this order.
const QString HOLIDAY = files("my-library/photos/holiday-2024");
const QString BEACH = HOLIDAY + "/beach-jpg";
const QString HARBOUR = HOLIDAY + "/harbour-jpg";
const QString PHOTOS = files("my-library/photos");
const QString OLD_TOWN = PHOTOS + "/old-town-jpg";
const QString DOCS = files("my-library/documents");
const QString MANUAL = DOCS + "/manual-pdf";
const QString ALBUM = albums("best-of-the-holiday");

// A Qt message handler is a plain function and can't capture a local list, so the list to fill is
// reached through this pointer. It is borrowed, not owned, and null means that messages are
// dropped.
QStringList *g_log = nullptr;
// While installed, this handler replaces the previous one and passes nothing on, so messages end
// up in the list and not in the test output.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (g_log)
        g_log->append(message);
}

} // namespace

// The editing and sharing operations against the fake device over loopback HTTP: what each
// request carries, what its callbacks receive, and how failures reach the caller.
class TestMarvossRemoteStubEditing : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs init and cleanup around each data row, so although this is one member, each row
    // works on a freshly started session.
    Client m_c;
    std::shared_ptr<IMarvoss> api() { return Client::api(); }

    // Puts the contact on the fake device and returns a record that already carries the matching
    // href. deleteContact needs that href: a contact without one is refused before anything is
    // sent, as missingRecordsSendNothing shows.
    std::shared_ptr<ContactVO> storedContact(const QString &name, const QString &email)
    {
        m_c.routes->addContact(FakeServerFixture::USER_NAME, {name, email});
        return std::make_shared<ContactVO>(name, email, FakeAdminRoutes::contactHref(FakeServerFixture::USER_NAME, email));
    }

    // Sends the named operation with records of the demo library; both callbacks count in
    // `done`.
    void send(const QString &op, int &done)
    {
        // The variadic generic lambda fits each callback signature, success or failure, so one
        // object can be passed for both. A count of 1 therefore means that the call has ended, not
        // how it ended. It counts through a reference, so the caller's `done` must outlive the
        // reply.
        auto any = [&done](const auto &...) { ++done; };
        const auto beach = m_c.node(BEACH);
        if (op == u"createDirectory")
            api()->createDirectory(m_c.node<FolderVO>(PHOTOS), "New folder", any, any);
        else if (op == u"renameAsset")
            api()->renameAsset(beach, "Sea", any, any);
        else if (op == u"setDirectoryDMASharing")
            api()->setDirectoryDMASharing(m_c.node<FolderVO>(PHOTOS), false, any, any);
        else if (op == u"deleteMediaAsset")
            api()->deleteMediaAsset(beach, any, any);
        else if (op == u"deleteMultipleMediaAssets") {
            // The list mixes a library folder, loaded with its children, with a photo reached
            // through the album. That one album child is enough to send the whole list to the
            // album's trash, which the "trash in an album" row expects.
            const auto album = m_c.node<AlbumVO>(ALBUM, true);
            api()->deleteMultipleMediaAssets({m_c.node(DOCS, true), album->findChildByHref(BEACH)}, any, any);
        } else if (op == u"deleteNothing")
            api()->deleteMultipleMediaAssets({}, any, any);
        else if (op == u"copyAssets")
            api()->copyAssets(m_c.node<FolderVO>(DOCS), {beach, m_c.node(HARBOUR)}, any, any);
        else if (op == u"moveAssets")
            api()->moveAssets(m_c.node<FolderVO>(HOLIDAY), m_c.node<FolderVO>(PHOTOS), {beach}, any, any);
        else if (op == u"getDownloadURL")
            api()->getDownloadURL({m_c.node(OLD_TOWN), m_c.node(DOCS, true)}, any, any);
        else if (op == u"getDownloadURL album")
            api()->getDownloadURL({m_c.node(OLD_TOWN), m_c.node<AlbumVO>(ALBUM, true)->findChildByHref(BEACH)}, any, any);
        else if (op == u"updateAlbumCover")
            api()->updateAlbumCover(m_c.node<AlbumVO>(ALBUM), beach, any, any);
        else if (op == u"createAlbum") {
            // The new album has only a name and no href. The request must therefore go to the
            // collection of albums and not to an address of the record's own.
            auto album = AlbumVO::create();
            album->setName("Winter");
            api()->createAlbum(m_c.user, album, any, any);
        } else if (op == u"sendSharingEmail")
            api()->sendSharingEmail(m_c.node<AlbumVO>(ALBUM), any, any);
        else if (op == u"setAssetDetails")
            api()->setAssetDetails(m_c.node(HOLIDAY, true), any, any);
        else if (op == u"getAssetDetailsTags")
            api()->getAssetDetailsTags(beach, any, any);
        else if (op == u"setAssetDetailsTags") {
            // The comma-separated text becomes one element per tag: "sea,sand" is expected in the
            // body as a tag "sea" followed by a tag "sand".
            beach->setTags("sea,sand");
            api()->setAssetDetailsTags(beach, any, any);
        } else if (op == u"setAssetDetailsTags none")
            api()->setAssetDetailsTags(m_c.node(PHOTOS), any, any); // a folder writes no tags
        else if (op == u"setImageRotateLeft")
            api()->setImageRotateLeft(beach, any, any);
        else if (op == u"setImageRotateRight")
            api()->setImageRotateRight(beach, any, any);
        else if (op == u"getContacts")
            api()->getContacts(m_c.user, any, any);
        else if (op == u"createContact")
            api()->createContact(m_c.user, std::make_shared<ContactVO>("Ann", "ann@example.org"), any, any);
        else if (op == u"createContacts")
            api()->createContacts(m_c.user, {std::make_shared<ContactVO>("Ann", "ann@example.org"),
                                             std::make_shared<ContactVO>("Bo", "bo@example.org")}, any, any);
        else if (op == u"editContact")
            api()->editContact(m_c.user, storedContact("Cy", "c y/z@example.org"), "c y/z@example.org", any, any);
        else if (op == u"deleteContact")
            api()->deleteContact(m_c.user, storedContact("Di", "di@example.org"), any, any);
        else
            QFAIL(qPrintable("unknown operation " + op));
    }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the test row, so no test runs against a device that
    // did not start.
    void init() { QVERIFY(m_c.start()); }
    void cleanup() { m_c.stop(); }

    // Each row gives the operation name for `send`, then the path, the logical verb, the query
    // keys and the body expected in the single request. Rows that share an operation family differ
    // in the kind of record passed, which can change the path as well as the body.
    void requestsCarryPathVerbQueryAndBody_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("verb"); // logical; the HTTP verb follows from the body
        QTest::addColumn<QStringList>("keys");
        // Expected bodies use the short notation of `describe`: attributes in round brackets,
        // children in square brackets separated by semicolons, and "-" for no body. A file with an
        // href is written as "file:" and its path below the collection, so BEACH becomes
        // "file:my-library/photos/holiday-2024/beach-jpg".
        QTest::addColumn<QString>("body");
        // The keys that the plain requests carry. They are compared as a list, so a missing key,
        // an additional one or a different order fails the row.
        const QStringList plain{"method", "release", "VARODADIID"};
        QTest::newRow("createDirectory") << "createDirectory" << PHOTOS << QByteArray("POST") << plain
                                         << "file(name=New folder,type=folder)";
        QTest::newRow("renameAsset") << "renameAsset" << BEACH + "/name" << QByteArray("PUT") << plain << "file(name=Sea)";
        QTest::newRow("setDirectoryDMASharing") << "setDirectoryDMASharing" << PHOTOS << QByteArray("PUT") << plain
                                                << "file(sharingWithDMA=false)";
        QTest::newRow("deleteMediaAsset") << "deleteMediaAsset" << BEACH << QByteArray("DELETE") << plain << "-";
        QTest::newRow("trash in an album") << "deleteMultipleMediaAssets" << ALBUM + "/trash" << QByteArray("POST") << plain
                                           << "files[file:my-library/documents[file:my-library/documents/manual-pdf[tags[tag]];"
                                              "file:my-library/documents/shopping-list-txt[tags[tag]]];"
                                              "file:my-library/photos/holiday-2024/beach-jpg[tags[tag]]]";
        // An empty list is still sent. With no album child in it, it goes to the general trash,
        // and the body is a `files` element without children.
        QTest::newRow("trash nothing") << "deleteNothing" << files("trash") << QByteArray("POST") << plain << "files";
        QTest::newRow("copyAssets") << "copyAssets" << DOCS << QByteArray("POST") << plain
                                    << "files[file:my-library/photos/holiday-2024/beach-jpg[tags[tag]];"
                                       "file:my-library/photos/holiday-2024/harbour-jpg[tags[tag]]]";
        QTest::newRow("moveAssets") << "moveAssets" << PHOTOS + "/movelist" << QByteArray("POST") << plain
                                    << "files[file:my-library/photos/holiday-2024/beach-jpg[tags[tag]]]";
        // The download list goes without the folders' children.
        QTest::newRow("download files") << "getDownloadURL" << files("download/zip") << QByteArray("POST") << plain
                                        << "files[file:my-library/photos/old-town-jpg[tags[tag]];file:my-library/documents]";
        // One file reached through an album moves the request from the files collection to the
        // albums collection, although the other file comes from the library. The row above sends
        // library records only and stays with files.
        QTest::newRow("download from an album") << "getDownloadURL album" << albums("download/zip") << QByteArray("POST") << plain
                                                << "files[file:my-library/photos/old-town-jpg[tags[tag]];"
                                                   "file:my-library/photos/holiday-2024/beach-jpg[tags[tag]]]";
        QTest::newRow("updateAlbumCover") << "updateAlbumCover" << ALBUM + "/cover" << QByteArray("PUT") << plain
                                          << "file(href=" + BEACH + ")";
        // Dropping the last character leaves the address of the collection itself, without the
        // separator that would precede an album's name.
        QTest::newRow("createAlbum") << "createAlbum" << albums("").chopped(1) << QByteArray("POST") << plain
                                     << "file(type=folder,canDownload=true,name=Winter)[sharing]";
        QTest::newRow("sendSharingEmail") << "sendSharingEmail" << ALBUM + "/email" << QByteArray("POST") << plain << "email";
        QTest::newRow("setAssetDetails") << "setAssetDetails" << HOLIDAY << QByteArray("PUT") << plain
                                         << "file:my-library/photos/holiday-2024";
        QTest::newRow("getAssetDetailsTags") << "getAssetDetailsTags" << BEACH << QByteArray("GET") << plain << "-";
        QTest::newRow("setAssetDetailsTags") << "setAssetDetailsTags" << BEACH + "/tags" << QByteArray("PUT") << plain
                                             << "tags[tag\"sea\";tag\"sand\"]";
        // The photos folder has no tags to write, so the request goes out with no body while its
        // logical verb remains PUT.
        QTest::newRow("tags without a tags child") << "setAssetDetailsTags none" << PHOTOS + "/tags" << QByteArray("PUT") << plain
                                                   << "-";
        // A quarter turn to the left is sent as a rotation of 270 and one to the right as 90. Both
        // use the image's own path and repeat its href in the body.
        QTest::newRow("setImageRotateLeft") << "setImageRotateLeft" << BEACH << QByteArray("PUT") << plain
                                            << "file(href=" + BEACH + ",rotation=270)";
        QTest::newRow("setImageRotateRight") << "setImageRotateRight" << BEACH << QByteArray("PUT") << plain
                                             << "file(href=" + BEACH + ",rotation=90)";
        const QString contacts = FakeDevice::API + "/accounts/users/demo/contacts";
        QTest::newRow("getContacts") << "getContacts" << contacts << QByteArray("GET") << plain << "-";
        QTest::newRow("createContact") << "createContact" << contacts << QByteArray("POST") << plain
                                       << "contact(DisplayName=Ann,email=ann@example.org)";
        QTest::newRow("createContacts") << "createContacts" << contacts << QByteArray("POST") << plain
                                        << "contacts[contact(DisplayName=Ann,email=ann@example.org);"
                                           "contact(DisplayName=Bo,email=bo@example.org)]";
        // The previous address is one segment of the path.
        QTest::newRow("editContact") << "editContact" << contacts + "/c%20y%2Fz@example.org" << QByteArray("PUT") << plain
                                     << "contact(DisplayName=Cy,email=c y/z@example.org)";
        // Deleting a contact is the one row with an additional query key, "force"; its value is
        // checked separately in the test body.
        QTest::newRow("deleteContact") << "deleteContact" << contacts + "/di@example.org" << QByteArray("DELETE")
                                       << QStringList{"force", "method", "release", "VARODADIID"} << "-";
    }
    void requestsCarryPathVerbQueryAndBody()
    {
        QFETCH(QString, op);
        QFETCH(QString, path);
        QFETCH(QByteArray, verb);
        QFETCH(QStringList, keys);
        QFETCH(QString, body);
        int done = 0;
        send(op, done);
        // qWaitFor runs the event loop, which the loopback replies need in order to arrive. It
        // returns as soon as the count is 1 and gives up after ten seconds.
        QVERIFY(QTest::qWaitFor([&] { return done == 1; }, 10000));
        // Exactly one request also proves that the operation did not first fetch something or send
        // its data in pieces.
        QCOMPARE(m_c.server().requests().size(), 1);
        const FakeHttpRequest &r = m_c.server().requests().first();
        QCOMPARE(QString::fromLatin1(r.path), path);
        QCOMPARE(r.rawQueryValue("method"), verb);
        // The logical verb travels in the "method" query value, while HTTP itself uses only GET or
        // POST, depending on whether there is a body. deleteMediaAsset thus has the logical verb
        // DELETE but arrives as an HTTP GET, and renameAsset has PUT but arrives as a POST.
        QCOMPARE(r.method, QByteArray(r.body.isEmpty() ? "GET" : "POST"));
        QCOMPARE(r.queryKeys(), keys);
        if (keys.contains(u"force"))
            QCOMPARE(r.rawQueryValue("force"), QByteArray("1"));
        QCOMPARE(describe(r.body), body);
        QVERIFY(m_c.recorder->entries.isEmpty());
    }

    // Folders travel one per body, in list order, and the remaining assets share one `files` body
    // at the end. For holiday, old town, documents, beach this gives three bodies: holiday,
    // documents, then old town and beach together.
    void albumAdditionsSplitFoldersFromOtherAssets_data()
    {
        QTest::addColumn<QStringList>("assets");
        QTest::addColumn<QStringList>("bodies");
        QTest::newRow("folders and photos") << QStringList{HOLIDAY, OLD_TOWN, DOCS, BEACH}
                                            << QStringList{"file:my-library/photos/holiday-2024", "file:my-library/documents",
                                                           "files[file:my-library/photos/old-town-jpg[tags[tag]];"
                                                           "file:my-library/photos/holiday-2024/beach-jpg[tags[tag]]]"};
        QTest::newRow("folders only") << QStringList{HOLIDAY, DOCS}
                                      << QStringList{"file:my-library/photos/holiday-2024", "file:my-library/documents"};
        // An album is also sent as a file of type folder, so the split can't go by that type
        // alone. Here the album has to land in the shared `files` body next to the photo.
        QTest::newRow("albums are no folders") << QStringList{ALBUM, BEACH}
                                               << QStringList{"files[file:best-of-the-holiday[sharing];"
                                                              "file:my-library/photos/holiday-2024/beach-jpg[tags[tag]]]"};
        // No assets means no bodies, no request and no callback. The wait below is then satisfied
        // at once with zero successes.
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void albumAdditionsSplitFoldersFromOtherAssets()
    {
        QFETCH(QStringList, assets);
        QFETCH(QStringList, bodies);
        IMarvoss::Assets list;
        for (const QString &href : assets)
            list.append(m_c.node(href));
        // The sending order, as the bodies are made.
        QStringList made;
        for (const XmlElement::Ptr &body : RequestBodies::albumAdditions(list))
            made.append(describe(body));
        QCOMPARE(made, bodies);

        // Over the wire: one request and one callback per body, each to the album.
        const auto album = m_c.node<AlbumVO>(albums("road-trip-mix"));
        int successes = 0;
        api()->addAssetsToAlbum(album, list, [&](const IMarvoss::AlbumPtr &a, const XmlElement::Ptr &reply) {
            QCOMPARE(a, album);
            QVERIFY(reply && reply->hasName(u"file"));
            ++successes;
        }, [](const MarvossErrors &e) { QFAIL(qPrintable(e.value(0).message())); });
        // The wait ends as soon as enough callbacks have arrived. Counting once more after
        // settling catches a callback too many, which the first condition alone would miss.
        QVERIFY(QTest::qWaitFor([&] { return successes == bodies.size(); }, 10000));
        QVERIFY(m_c.settle());
        QCOMPARE(successes, bodies.size());
        QStringList sent;
        for (const FakeHttpRequest &r : m_c.server().requests()) {
            QCOMPARE(QString::fromLatin1(r.path), album->href());
            sent.append(describe(r.body));
        }
        // The requests are separate and may reach the device in another order than they were made.
        // The order of making was already compared above, so here both lists are sorted and only
        // their contents have to match.
        std::sort(sent.begin(), sent.end());
        std::sort(bodies.begin(), bodies.end());
        QCOMPARE(sent, bodies);
        // The device now holds the files of the folders and the other assets.
        if (assets.contains(DOCS))
            QVERIFY(m_c.library().find(album->href())->children.contains(m_c.library().find(DOCS)->children.first()));
    }

    // An index that names a child anchors before that child; an index at or beyond the end anchors
    // after the last one. With five children, 0 gives "before sunset" and 4 gives "before old
    // town", while 5 and 40 both give "after old town".
    void orderAlbumAnchorsAtTheIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("first") << 0 << "orderBeforeHref=" + HOLIDAY + "/sunset-jpg";
        QTest::newRow("last") << 4 << "orderBeforeHref=" + PHOTOS + "/old-town-jpg";
        QTest::newRow("just past the end") << 5 << "orderAfterHref=" + PHOTOS + "/old-town-jpg";
        QTest::newRow("far past the end") << 40 << "orderAfterHref=" + PHOTOS + "/old-town-jpg";
    }
    void orderAlbumAnchorsAtTheIndex()
    {
        QFETCH(int, index);
        QFETCH(QString, anchor);
        // Five children, in the album's own order: the three photos, then two more.
        FakeAsset *stored = m_c.library().find(ALBUM);
        // The two photos are added to the device's stored album before its page is made, so the
        // record built from that page and the device agree on the same five children.
        stored->children.append({HARBOUR, OLD_TOWN});
        XmlElement::Ptr page = m_c.library().page(*stored, 0, {}, -1, false, "all", "userOrdered");
        const auto album = std::dynamic_pointer_cast<AlbumVO>(ToolBox::buildAssetVO(page));
        // The rows for 4 and 5 stand on either side of the end only while the album has exactly
        // five children.
        QCOMPARE(album->getchildren()->size(), 5);
        // An optional tells "no answer yet" apart from an echoed index of 0, which the first row
        // expects.
        std::optional<qint32> echoed;
        const IMarvoss::Assets moved{album->getChildAt(1)};
        api()->orderAlbum(album, moved, index, [&](const IMarvoss::AlbumPtr &a, const IMarvoss::Assets &list, qint32 i) {
            QCOMPARE(a, album);
            QCOMPARE(list, moved);
            echoed = i;
        }, [](const MarvossErrors &e, const auto &...) { QFAIL(qPrintable(e.value(0).message())); });
        QVERIFY(QTest::qWaitFor([&] { return echoed.has_value(); }, 10000));
        QCOMPARE(*echoed, index);
        const FakeHttpRequest &r = m_c.server().requests().last();
        QCOMPARE(QString::fromLatin1(r.path), ALBUM + "/order");
        QCOMPARE(r.rawQueryValue("method"), QByteArray("POST"));
        const XmlElement::Ptr body = XmlElement::parse(r.body);
        // Exactly one anchor attribute may be present, either before or after. Its name and value
        // are then joined so that one comparison checks both the choice and the target.
        QCOMPARE(body->attributeNames().size(), 1);
        const QString name = body->attributeNames().first();
        QCOMPARE(name + u'=' + body->attribute(name), anchor);
        // The child at position 1 is the beach photo. It travels as the content of the body, while
        // the anchor is an attribute of the root.
        QCOMPARE(describe(body->children().front()), QStringLiteral("file:my-library/photos/holiday-2024/beach-jpg[tags[tag]]"));
    }

    // Three ways to have no child to anchor at: an index below zero, an album without children,
    // and an index within the announced count whose child has not been loaded.
    void orderAlbumWithoutAnAnchorSendsNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("empty");
        QTest::newRow("negative index") << -1 << false;
        QTest::newRow("empty album") << 0 << true;
        QTest::newRow("anchor slot not loaded") << 2 << false;
    }
    void orderAlbumWithoutAnAnchorSendsNothing()
    {
        QFETCH(int, index);
        QFETCH(bool, empty);
        // Both endings close the href quote opened just before. The empty form ends the element at
        // once; the other announces four files but supplies only one, so index 2 lies within the
        // count yet has no child behind it.
        const QByteArray xml = "<file type=\"folder\" canDownload=\"true\" href=\"" + ALBUM.toLatin1()
            + (empty ? "\"/>" : "\" nbFiles=\"4\"><file type=\"image\" href=\"/a\"/></file>");
        auto album = AlbumVO::create(XmlElement::parse(xml), false);
        std::optional<MarvossErrors> errors;
        api()->orderAlbum(album, {}, index, [](const auto &...) { QFAIL("ordered"); },
                          [&](const MarvossErrors &e, const IMarvoss::AlbumPtr &a, const IMarvoss::Assets &, qint32 i) {
                              QCOMPARE(a, album);
                              QCOMPARE(i, index);
                              errors = e;
                          });
        QVERIFY(!errors); // later, as any reply
        QVERIFY(QTest::qWaitFor([&] { return errors.has_value(); }, 10000));
        QCOMPARE(codes(*errors), QList<int>{MarvossError::OV_ERR_MISSING_ARGUMENTS});
        QVERIFY(m_c.server().requests().isEmpty());
    }

    // The steps share one device and build on each other: the photos folder that gets the new
    // child is later the target of the move, and beach is renamed, copied and then moved. The move
    // comes last because it changes beach's parent.
    void resultsGoThroughTheIdentityMapWhereTheyShould()
    {
        // A new folder enters the map and hangs under its parent.
        const auto photos = m_c.node<FolderVO>(PHOTOS, true);
        IMarvoss::AssetPtr made;
        QString echoedName;
        // With nullptr as the failure callback, a refused call shows up only as the wait below
        // running out. The returned pointer doubles as the signal that the answer has arrived.
        api()->createDirectory(photos, "Winter", [&](const IMarvoss::FolderPtr &parent, const QString &name, const IMarvoss::AssetPtr &f) {
            QCOMPARE(parent, photos);
            echoedName = name;
            made = f;
        }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(made); }, 10000));
        QCOMPARE(echoedName, QStringLiteral("Winter"));
        QVERIFY(std::dynamic_pointer_cast<FolderVO>(made));
        // These comparisons are between pointers: the map must hand back the very object that the
        // callback received, not an equal copy.
        QCOMPARE(AssetCache::instance().getAsset(made->href()), made);
        QCOMPARE(made->parent(), IMarvoss::AssetPtr(photos));

        // Sharing answers with the map's own folder.
        IMarvoss::AssetPtr shared;
        api()->setDirectoryDMASharing(photos, true, [&](const auto &, const IMarvoss::AssetPtr &f) { shared = f; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(shared); }, 10000));
        QCOMPARE(shared, IMarvoss::AssetPtr(photos));
        // The sharing state is kept as text, so the comparison is with "true" and not with a
        // boolean.
        QCOMPARE(photos->sharingWithDMA(), QStringLiteral("true"));

        // A rename answers with a detached copy; the map's node keeps its name until merged.
        const auto beach = m_c.node(BEACH);
        IMarvoss::AssetPtr renamed;
        api()->renameAsset(beach, "Sea.jpg", [&](const auto &, const IMarvoss::AssetPtr &r) { renamed = r; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(renamed); }, 10000));
        QVERIFY(renamed != beach);
        QCOMPARE(renamed->name(), QStringLiteral("Sea.jpg"));
        QCOMPARE(beach->name(), QStringLiteral("Beach.jpg"));
        QCOMPARE(AssetCache::instance().getAsset(BEACH), beach);

        // Copies are new nodes of the map; moved nodes are the map's own.
        IMarvoss::Assets copies;
        api()->copyAssets(m_c.node<FolderVO>(DOCS), {beach}, [&](const auto &, const auto &, const IMarvoss::Assets &c) { copies = c; },
                          nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !copies.isEmpty(); }, 10000));
        // The slash belongs to the check: without it, a sibling whose name merely begins like the
        // documents folder would pass too.
        QVERIFY(copies.first()->href().startsWith(DOCS + "/"));
        QCOMPARE(AssetCache::instance().getAsset(copies.first()->href()), copies.first());
        IMarvoss::Assets moved;
        api()->moveAssets(m_c.node<FolderVO>(HOLIDAY), photos, {beach},
                          [&](const auto &, const auto &, const auto &, const IMarvoss::Assets &m) { moved = m; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !moved.isEmpty(); }, 10000));
        // The move updates the existing node in place. Code that already holds beach therefore
        // sees the new parent href without another lookup.
        QCOMPARE(moved.first(), beach);
        QCOMPARE(beach->parentHref(), PHOTOS);
    }

    // Each part sends a request that is refused and one that is accepted, then checks that only
    // the accepted one altered the record passed in. The contact steps run in order, since the
    // edit needs the contact created before it.
    void recordsChangeOnlyOnSuccess()
    {
        const auto album = m_c.node<AlbumVO>(ALBUM, true);
        // The cover is remembered before the refused call, because the check afterwards is that it
        // has not changed.
        const QString cover = album->albumCover();
        // The device refuses a cover from outside the album.
        std::optional<MarvossErrors> refused;
        api()->updateAlbumCover(album, m_c.node(OLD_TOWN), [](const auto &) { QFAIL("cover taken"); },
                                [&](const MarvossErrors &e) { refused = e; });
        QVERIFY(QTest::qWaitFor([&] { return refused.has_value(); }, 10000));
        QCOMPARE(codes(*refused), QList<int>{MarvossError::INVALID_PARAMETER});
        QCOMPARE(album->albumCover(), cover);
        bool covered = false;
        // The lighthouse photo is taken from the album's own children, which satisfies the rule
        // that the old town photo broke. On success the stub writes the new cover into the record
        // that was passed in.
        api()->updateAlbumCover(album, album->findChildByHref(HOLIDAY + "/lighthouse-jpg"),
                                [&](const IMarvoss::AlbumPtr &a) { covered = a == album; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return covered; }, 10000));
        QCOMPARE(album->albumCover(), HOLIDAY + "/lighthouse-jpg");

        // A contact gets the device's href only once the device holds it.
        auto ann = std::make_shared<ContactVO>("Ann", "ann@example.org");
        IMarvoss::ContactPtr created;
        api()->createContact(m_c.user, ann, [&](const auto &, const IMarvoss::ContactPtr &c) { created = c; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return bool(created); }, 10000));
        QCOMPARE(created, ann);
        QCOMPARE(ann->contactURI(), FakeAdminRoutes::contactHref("demo", "ann@example.org"));
        // Same address but another name: the duplicate is recognised by the address. The refused
        // record must come back as the same object and still have no href.
        auto twin = std::make_shared<ContactVO>("Ann again", "ann@example.org");
        std::optional<MarvossErrors> duplicate;
        api()->createContact(m_c.user, twin, nullptr,
                             [&](const IMarvoss::UserPtr &u, const IMarvoss::ContactPtr &c, const MarvossErrors &e) {
                                 QCOMPARE(u, m_c.user);
                                 QCOMPARE(c, twin);
                                 duplicate = e;
                             });
        QVERIFY(QTest::qWaitFor([&] { return duplicate.has_value(); }, 10000));
        QCOMPARE(codes(*duplicate), QList<int>{MarvossError::DUPLICATE_EMAIL});
        QVERIFY(twin->contactURI().isEmpty());

        // An edit moves the contact to its new address.
        ann->setContactEmail("ann@example.net");
        QString previous;
        api()->editContact(m_c.user, ann, "ann@example.org",
                           [&](const auto &, const auto &, const QString &p) { previous = p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !previous.isEmpty(); }, 10000));
        QCOMPARE(previous, QStringLiteral("ann@example.org"));
        QCOMPARE(ann->contactURI(), FakeAdminRoutes::contactHref("demo", "ann@example.net"));
        IMarvoss::Contacts listed;
        api()->getContacts(m_c.user, [&](const auto &, const IMarvoss::Contacts &c) { listed = c; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !listed.isEmpty(); }, 10000));
        // A single entry shows two things: the edit replaced the contact instead of adding a
        // second one, and the refused twin was not stored.
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first()->contactEmail(), QStringLiteral("ann@example.net"));
        QCOMPARE(listed.first()->contactName(), QStringLiteral("Ann"));
    }

    // A file of type folder counts as an album only if it has a canDownload value. Without the
    // attribute, or with an empty one, the call still succeeds, but the callback receives a null
    // album.
    void createAlbumAnswersWithTheDevicesAlbum_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the device's own answer
        QTest::addColumn<bool>("album");
        QTest::newRow("an album") << QByteArray() << true;
        QTest::newRow("a folder without canDownload") << QByteArray("<file type=\"folder\" href=\"/x\"/>") << false;
        QTest::newRow("a folder with empty canDownload") << QByteArray("<file type=\"folder\" href=\"/x\" canDownload=\"\"/>") << false;
    }
    void createAlbumAnswersWithTheDevicesAlbum()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, album);
        // The scripted reply has to be in place before the call, so that the request meets it.
        // With an empty reply column nothing is scripted and the device really creates the album.
        if (!reply.isEmpty()) {
            FakeFault fault;
            fault.body = reply;
            m_c.server().script("", ".*", fault);
        }
        auto winter = AlbumVO::create();
        winter->setName("Winter");
        // A separate flag is needed because a null `created` is a valid result here and can't also
        // mean "still waiting".
        bool done = false;
        IMarvoss::AlbumPtr created;
        api()->createAlbum(m_c.user, winter, [&](const IMarvoss::AlbumPtr &a, const IMarvoss::AlbumPtr &c) {
            QCOMPARE(a, winter);
            created = c;
            done = true;
        }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return done; }, 10000));
        QCOMPARE(bool(created), album);
        if (album) {
            QCOMPARE(created->name(), QStringLiteral("Winter"));
            // The stub answers with a new record and leaves the one passed in alone, in contrast
            // to createContact, which returns the caller's own object.
            QVERIFY(created != winter);
            QVERIFY(!AssetCache::instance().getAsset(created->href())); // the albums proxy merges it
        }
    }

    // The path is put together from a fixed base and the token in the reply. The base depends on
    // the assets: a list with an album child uses the album address, and a list of library files
    // alone uses the files one.
    void downloadPathCarriesTheToken()
    {
        const auto album = m_c.node<AlbumVO>(ALBUM, true);
        const IMarvoss::Assets assets{m_c.node(OLD_TOWN), album->findChildByHref(BEACH)};
        QString path;
        api()->getDownloadURL(assets, [&](const IMarvoss::Assets &a, const QString &p) {
            QCOMPARE(a, assets);
            path = p;
        }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !path.isEmpty(); }, 10000));
        QCOMPARE(path, MarvossRemoteStub::MULTI_ALBUM_FILE_OR_ALBUM_DOWNLOAD_URI + "/" + m_c.routes->lastDownloadToken());

        FakeFault fault;
        fault.body = QByteArray("<download/>");
        // Scripted only after the first download, because the pattern matches any request and
        // would have replaced the real token there too.
        m_c.server().script("", ".*", fault);
        path.clear();
        api()->getDownloadURL({m_c.node(OLD_TOWN)}, [&](const auto &, const QString &p) { path = p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !path.isEmpty(); }, 10000));
        // A reply without a token is not treated as a failure: the callback gets the base followed
        // by a slash and nothing more.
        QCOMPARE(path, MarvossRemoteStub::MULTI_FILE_OR_FOLDER_DOWNLOAD_URI + "/");
    }

    // Scenarios 0 and 1 are well-formed replies that contain an error element, and 2 is a failure
    // of HTTP itself. Only the last is announced as fatal; what is announced for each is checked
    // at the end of the test.
    void faultsCarryTheCallsValues_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QList<int>>("errors");
        QTest::addColumn<bool>("fatal");
        QTest::newRow("error element") << 0 << QList<int>{MarvossError::IO_ERROR} << false;
        QTest::newRow("full disk") << 1 << QList<int>{MarvossError::DISK_FULL} << false;
        QTest::newRow("transport") << 2 << QList<int>{MarvossError::MARVOSS_CONNECTION} << true;
    }
    void faultsCarryTheCallsValues()
    {
        QFETCH(int, scenario);
        QFETCH(QList<int>, errors);
        QFETCH(bool, fatal);
        FakeFault fault;
        // Scenario 0 puts code 4 into the error element and expects IO_ERROR, scenario 1 puts in
        // 50 and expects DISK_FULL. Scenario 2 sets only the status 503 and expects the connection
        // error.
        if (scenario == 2)
            fault.status = 503;
        else
            fault.body = QStringLiteral("<reply><error code=\"%1\" msg=\"refused\"/></reply>").arg(scenario == 0 ? 4 : 50).toUtf8();
        m_c.server().script("", ".*", fault);

        const auto album = m_c.node<AlbumVO>(ALBUM, true);
        const auto beach = album->findChildByHref(BEACH);
        const auto ann = std::make_shared<ContactVO>("Ann", "ann@example.org");
        int faults = 0;
        // The operations place the errors at different positions among their callback arguments,
        // so each callback below checks its own values and then hands the errors to this shared
        // check.
        auto check = [&](const MarvossErrors &e) {
            QCOMPARE(codes(e), errors);
            ++faults;
        };
        api()->createAlbum(m_c.user, album, nullptr, [&](const IMarvoss::AlbumPtr &a, const MarvossErrors &e) {
            QCOMPARE(a, album);
            check(e);
        });
        // The failure callback returns the album, the list and the index of the call, so a caller
        // can tell which of several pending calls failed without keeping its own record.
        api()->orderAlbum(album, {beach}, 0, nullptr,
                          [&](const MarvossErrors &e, const IMarvoss::AlbumPtr &a, const IMarvoss::Assets &l, qint32 i) {
                              QCOMPARE(a, album);
                              QCOMPARE(l, IMarvoss::Assets{beach});
                              QCOMPARE(i, 0);
                              check(e);
                          });
        api()->setImageRotateLeft(beach, nullptr, [&](const MarvossErrors &e, const IMarvoss::AssetPtr &a) {
            QCOMPARE(a, beach);
            check(e);
        });
        api()->getDownloadURL({beach}, nullptr, [&](const IMarvoss::Assets &a, const MarvossErrors &e) {
            QCOMPARE(a, IMarvoss::Assets{beach});
            check(e);
        });
        api()->editContact(m_c.user, ann, "old@example.org", nullptr,
                           [&](const IMarvoss::UserPtr &u, const IMarvoss::ContactPtr &c, const QString &p, const MarvossErrors &e) {
                               QCOMPARE(u, m_c.user);
                               QCOMPARE(c, ann);
                               QCOMPARE(p, QStringLiteral("old@example.org"));
                               check(e);
                           });
        // This failure callback takes nothing but the errors, so the shared check fits directly.
        // It counts through a reference, so a copy of it would add to the same total.
        api()->deleteMediaAsset(beach, nullptr, check);
        QVERIFY(QTest::qWaitFor([&] { return faults == 6; }, 10000));
        QVERIFY(m_c.settle());
        // The six faults are already in. The additional turns of the event loop give a second
        // callback for the same call the chance to show itself before the final count.
        QTest::qWait(20);
        QCOMPARE(faults, 6);
        if (fatal)
            QCOMPARE(m_c.recorder->count(Constants::FATAL_SYSTEM_ERROR), 6);
        else if (scenario == 1)
            QCOMPARE(m_c.recorder->names(), QStringList(6, Constants::DISPLAY_DISK_SPACE_ALERT));
        else
            QVERIFY(m_c.recorder->entries.isEmpty());
        // The failed edit must not give the contact an href, just as a refused creation doesn't.
        QVERIFY(ann->contactURI().isEmpty());
    }

    // Each call lacks something needed to form its request: a folder, an href, a user, a contact's
    // address or an album. The stub answers with the missing-arguments error itself, and still
    // does so asynchronously.
    void missingRecordsSendNothing()
    {
        int faults = 0;
        QList<int> seen;
        // Collects codes and calls side by side, so eight calls must yield eight codes, one each.
        // The wrappers below only drop the additional arguments that some callbacks pass.
        auto count = [&](const MarvossErrors &e) {
            seen += codes(e);
            ++faults;
        };
        api()->createDirectory(nullptr, "x", nullptr, count);
        api()->renameAsset(AssetVO::create(), "x", nullptr, count); // no href
        api()->createAlbum(nullptr, AlbumVO::create(), nullptr, [&](const auto &, const MarvossErrors &e) { count(e); });
        api()->getContacts(nullptr, nullptr, [&](const auto &, const MarvossErrors &e) { count(e); });
        // The contact has an address but no href from the device, and the deletion relies on the
        // href.
        api()->deleteContact(m_c.user, std::make_shared<ContactVO>("New", "new@example.org"), nullptr,
                             [&](const auto &, const auto &, const MarvossErrors &e) { count(e); });
        // An edit can do without the href as long as the previous address names the contact, as
        // faultsCarryTheCallsValues does. Here the previous address is missing too, so no path can
        // be formed.
        api()->editContact(m_c.user, std::make_shared<ContactVO>(), QString(), nullptr,
                           [&](const auto &, const auto &, const auto &, const MarvossErrors &e) { count(e); });
        api()->setAssetDetailsTags(nullptr, nullptr, [&](const MarvossErrors &e, const auto &) { count(e); });
        // A null album is a fault even when the list is empty, whereas an empty list for a real
        // album ends without any callback.
        api()->addAssetsToAlbum(nullptr, {}, nullptr, count);
        // Nothing may be reported while the calls are still being made. A caller can therefore
        // finish its own setup before the failure arrives through the event loop.
        QCOMPARE(faults, 0);
        QVERIFY(QTest::qWaitFor([&] { return faults == 8; }, 10000));
        QCOMPARE(seen, QList<int>(8, MarvossError::OV_ERR_MISSING_ARGUMENTS));
        QVERIFY(m_c.server().requests().isEmpty());
        QVERIFY(m_c.recorder->entries.isEmpty());
    }

    void downloadTokenNeverReachesTheLog()
    {
        QStringList log;
        // The pointer is set before the handler is installed and cleared after the old handler is
        // back, so the handler doesn't run with a list that is no longer meant for it. The list is
        // local, so the pointer must not outlast this function.
        g_log = &log;
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        // Debug output is switched on for all categories, since a token could appear in a message
        // that is normally filtered out. The empty rules set afterwards withdraw this.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        QString path;
        api()->getDownloadURL({m_c.node(OLD_TOWN)}, [&](const auto &, const QString &p) { path = p; }, nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !path.isEmpty(); }, 10000));
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        g_log = nullptr;
        // An empty log would contain no token either, so the test first makes sure that messages
        // were really captured.
        QVERIFY(!log.isEmpty());
        const QString token = m_c.routes->lastDownloadToken();
        // An empty string is found in any text, so an empty token would make the next check fail
        // for the wrong reason.
        QVERIFY(!token.isEmpty());
        QVERIFY2(!log.join(u'\n').contains(token), "the download token was logged");
    }

    // Goes one level above the stub: results arrive as notifications and not as callbacks. A
    // mediator registered before the first call collects them, and each step waits for the next
    // entry, so the entries lie in the order of the calls.
    void theAlbumsProxyCreatesAndOrdersThroughTheDevice()
    {
        auto *facade = ApplicationFacade::getInstance(QStringLiteral("orvelle"));
        auto proxy = std::make_shared<AlbumsProxy>();
        facade->registerProxy(proxy);
        auto heard = std::make_shared<RecordingMediator>(
            QStringLiteral("albums"), QStringList{Constants::CREATE_ALBUM_SUCCESS, Constants::CREATE_ALBUM_FAULT,
                                                  Constants::ORDER_ALBUM_SUCCESS, Constants::ORDER_ALBUM_FAULT});
        facade->registerMediator(heard);

        auto winter = AlbumVO::create();
        winter->setName("Winter");
        proxy->createAlbum(m_c.user, winter);
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 1; }, 10000));
        QCOMPARE(heard->names(), QStringList{Constants::CREATE_ALBUM_SUCCESS});
        // The notification carries the caller's own album. The proxy merges the device's answer
        // into it, so it gains an href and enters the identity map, which the stub alone does not
        // do.
        QCOMPARE(heard->entries[0].body.value<IMarvoss::AlbumPtr>(), winter);
        QCOMPARE(winter->href(), albums("winter"));
        QCOMPARE(AssetCache::instance().getAsset(winter->href()), IMarvoss::AssetPtr(winter));

        // The device already has an album of that name.
        auto twin = AlbumVO::create();
        twin->setName("Winter");
        // The name determines the href, so a second "Winter" would lie at the same address. The
        // device refuses it and the proxy reports the fault.
        proxy->createAlbum(m_c.user, twin);
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 2; }, 10000));
        QCOMPARE(heard->entries[1].name, Constants::CREATE_ALBUM_FAULT);

        const auto album = m_c.node<AlbumVO>(ALBUM, true);
        const IMarvoss::Assets moved{album->getChildAt(1)};
        proxy->orderAssets(album, moved, 0);
        QVERIFY(QTest::qWaitFor([&] { return heard->entries.size() == 3; }, 10000));
        QCOMPARE(heard->entries[2].name, Constants::ORDER_ALBUM_SUCCESS);
        // The body is a list of the album, the moved assets and the index, the same values that
        // the stub's own callback returns.
        const QVariantList body = heard->entries[2].body.toList();
        QCOMPARE(body.value(0).value<IMarvoss::AlbumPtr>(), album);
        QCOMPARE(body.value(1).value<IMarvoss::Assets>(), moved);
        QCOMPARE(body.value(2).toInt(), 0);
        // The device put it just before the first child.
        const QStringList order = m_c.library().find(ALBUM)->children;
        // The local album still has its old first child at position 0. With beach placed before
        // sunset, the device holds them at 0 and 1, and 0 + 1 equals 1.
        QCOMPARE(order.indexOf(moved.first()->href()) + 1, order.indexOf(album->getChildAt(0)->href()));
        // The facade is obtained by name and is not owned by this test, so the mediator is taken
        // out again and won't hear later notifications.
        facade->removeMediator(heard->getMediatorName());
    }

    // The text contains the sequence that closes a CDATA section, so it can't be written as one
    // section unchanged. Reading the output back must still give a single, identical text.
    void cdataHoldsAnyText()
    {
        const XmlElement::Ptr e = MarvossRemoteStub::CDATA("note", "a <b> & ]]> c");
        QCOMPARE(e->name(), QStringLiteral("note"));
        const XmlElement::Ptr back = XmlElement::parse(e->toXmlString().toUtf8());
        QVERIFY(back);
        QCOMPARE(back->text(), QStringLiteral("a <b> & ]]> c"));
        // Escaping the characters individually would pass the round trip as well; this check
        // ensures that a CDATA section is really used.
        QVERIFY(e->toXmlString().startsWith("<note><![CDATA["));
    }
};

// The requests need an event loop but no display, so the main function without a GUI is enough.
QTEST_GUILESS_MAIN(TestMarvossRemoteStubEditing)
#include "tst_MarvossRemoteStubEditing.moc"
