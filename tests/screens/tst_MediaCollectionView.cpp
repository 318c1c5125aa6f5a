// The folder and album contents screen against the fake device: the first filter and the
// one load of the set-up, the filter buttons, the freshness check, opening by type and on
// which collection, names that URLs must encode, the end of the indicator however a load
// ends, failed listings, and how rows and tiles look.

#include "app/OrvelleScreens.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MediaCollectionVO.h"
#include "model/VideoVO.h"
#include "screens/MediaCollectionView.h"
#include "screens/MediaCollectionViewMediator.h"
#include "services/AlbumsProxy.h"
#include "ui/frame/ViewRegistry.h"
#include "ui/lists/OvIconItemRenderer.h"
#include "ui/lists/OvList.h"
#include "ui/skins/Spinner.h"
#include "viewers/MusicView.h"
#include "viewers/PhotoView.h"
#include "viewers/VideoView.h"

#include "screens/BrowsingScreenFixture.h"
#include "support/widgets/ScreenRegistration.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

// Compares by the sum of the three channel differences, alpha ignored. A pixel that is off by 10
// on each channel sums to 30 and passes; one that is off by 40 on a single channel fails.
bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) + qAbs(qGreen(pixel) - colour.green()) + qAbs(qBlue(pixel) - colour.blue()) <= 36;
}

// Counts the pixels of one colour inside an area. The callers weigh the count against the area's
// size, so a border, a letterbox or some smoothing inside a thumbnail does not decide the result.
int pixelsNear(const QImage &shot, const QRect &area, const QColor &colour)
{
    int found = 0;
    // Clipping keeps pixel() within the image. An area wholly outside gives an empty rectangle,
    // whose bottom lies above its top, so neither loop runs and the count is 0.
    const QRect inside = area.intersected(shot.rect());
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            found += near(shot.pixel(x, y), colour) ? 1 : 0;
    }
    return found;
}

// Dark, nearly grey: the text of a label.
int textPixels(const QImage &shot, const QRect &area)
{
    int found = 0;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            const int high = qMax(qRed(c), qMax(qGreen(c), qBlue(c)));
            const int low = qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
            // The brightest channel must be dark and the spread between channels small: (40, 40,
            // 40) counts, while (110, 20, 20) has a spread of 90 and does not. Strong thumbnail
            // colours and a light background are thus left out.
            found += high < 120 && high - low < 45 ? 1 : 0;
        }
    }
    return found;
}

// How the collection is known when the screen opens.
enum class Known { Listed, Loaded, FirstFifty, PhotosOnly };

} // namespace

// Lets Known travel through QVariant as a test data column. The macro specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Known)

class TestMediaCollectionView : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    BrowsingScreenFixture m_f;

    // Every test calls this first, because cleanup() stops the fixture after each data row. The
    // library is filled between the start of the device and the start of the app, so the app finds
    // the added folders from its first request on. A failure is logged here and reported to the
    // caller's QVERIFY as false.
    bool start()
    {
        QString error;
        if (!m_f.startDevice(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        // A large folder, a sub-folder among the family's things.
        m_f.library().addPhotoFolder(m_f.fake({})->href, QStringLiteral("Camera roll"), 120);
        FakeAsset drawings;
        drawings.name = QStringLiteral("Drawings");
        drawings.type = QStringLiteral("folder");
        // Makes Drawings the sixth entry of Family Library, next to five files. The lengths,
        // counts and subtitles expected below (6 entries, "5 files, 1 folders") depend on it.
        m_f.library().add(m_f.fake({}, QStringLiteral("Family Library"))->href, drawings);
        return m_f.startApp();
    }

    // Turns a plain name from a data row into the fake asset. Albums are tried first, so an album
    // would win over a folder of the same name; then come the two names that need more than a
    // top-level path, and anything else is taken as a top-level folder.
    const FakeAsset *fakeNamed(const QString &name)
    {
        if (const FakeAsset *album = m_f.fakeAlbum(name))
            return album;
        if (name == u"Family Library")
            return m_f.fake({}, name);
        if (name == u"Holiday 2024")
            return m_f.fake({QStringLiteral("Photos"), name});
        return m_f.fake({name});
    }

    // Builds the app's node for the named asset in the state a test wants, before any screen is
    // open. For Camera roll, FirstFifty leaves 70 of the 120 children unloaded; PhotosOnly is a
    // load under the "image" filter with no limit given.
    AssetVO::Ptr node(const QString &name, Known known)
    {
        const FakeAsset *asset = fakeNamed(name);
        switch (known) {
        case Known::Listed:
            return m_f.listedNode(asset);
        case Known::Loaded:
            return m_f.loadedNode(asset);
        case Known::FirstFifty:
            return m_f.loadedNode(asset, 50);
        case Known::PhotosOnly:
            return m_f.loadedNode(asset, -1, QStringLiteral("image"));
        }
        // Reached only by a value outside the enumeration, as each enumerator returns above.
        return nullptr;
    }

    // The screen on the node, its set-up run.
    MediaCollectionView *open(const AssetVO::Ptr &collection, bool setUp = true)
    {
        // The collection travels as the data of the push, in the same way as the screens' own
        // pushes that are examined further down.
        m_f.push(QStringLiteral("MediaCollectionView"), QVariant::fromValue(collection));
        auto *view = m_f.active<MediaCollectionView>();
        // The set-up waits on the fixture's clock, not on real time, so advancing it by exactly
        // the delay runs the set-up before this returns. With setUp false it stays pending and the
        // caller can look at the screen as it was built.
        if (view && setUp)
            m_f.clock().advance(MediaCollectionViewMediator::INIT_DELAY_MS);
        return view;
    }

    // Searches the list's model for the first entry of that name and gives its index, or -1. Slots
    // not yet loaded hold a null pointer and are passed over, so a half-loaded list can be
    // searched too.
    static int indexNamed(OvList *list, const QString &name)
    {
        for (int i = 0; i < list->count(); ++i) {
            const AssetVO::Ptr item = list->model()->itemAt(i).value<AssetVO::Ptr>();
            if (item && item->name() == name)
                return i;
        }
        return -1;
    }

    // Checks that a request asks for the collection from its start, in one piece, with the given
    // filter and order. A failed comparison returns from this helper only: the test is marked as
    // failed, but the calling function runs on.
    static void checkListing(const FakeHttpRequest &r, int length, bool folders, const QString &filter, const QString &sort)
    {
        QCOMPARE(r.queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        // The key must be absent altogether, not merely empty.
        QVERIFY(!r.hasQueryKey(QStringLiteral("startHref")));
        QCOMPARE(r.queryValue(QStringLiteral("length")), QString::number(length));
        QCOMPARE(r.queryValue(QStringLiteral("folderfilter")), folders ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(r.queryValue(QStringLiteral("mediafilter")), filter);
        QCOMPARE(r.queryValue(QStringLiteral("sort")), sort);
        QCOMPARE(r.queryValue(QStringLiteral("audiodetails")), QStringLiteral("true"));
    }

private Q_SLOTS:
    // QtTest calls this after each data row, also after one that failed, so no device or app is
    // carried over into the next row.
    void cleanup() { m_f.stop(); }

    // The first filter comes from what the node holds; only a node whose children are not
    // all loaded is loaded, in one request; a ready folder gets one freshness check, an album
    // never.
    void theSetUpChoosesTheFilterFromTheNode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Known>("known");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("length"); // of the one listing; 0: no listing
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<int>("mtimeRequests");
        // A fully loaded folder needs no listing, only the freshness check. As it holds nothing
        // but photos, the set-up picks the photo filter and with it the tiles.
        QTest::newRow("photos only, all loaded") << "Holiday 2024" << Known::Loaded << "showPhotoMedia" << 0 << false << "" << 1;
        QTest::newRow("mixed, all loaded") << "Photos" << Known::Loaded << "showAllMedia" << 0 << false << "" << 1;
        // The length asked for is the full 120, not the 70 still to come, since the listing starts
        // again at offset 0. No freshness check goes along with a load.
        QTest::newRow("120 children, 50 loaded") << "Camera roll" << Known::FirstFifty << "showAllMedia" << 120 << true << "name" << 0;
        // An album is listed without folders and in its user's order, where a folder is sorted by
        // name; its three entries are requested at once.
        QTest::newRow("album not loaded") << "Best of the holiday" << Known::Listed << "showAllMedia" << 3 << false << "userOrdered" << 0;
    }

    void theSetUpChoosesTheFilterFromTheNode()
    {
        QFETCH(QString, name);
        QFETCH(Known, known);
        QFETCH(QString, filter);
        QFETCH(int, length);
        QFETCH(bool, folders);
        QFETCH(QString, sort);
        QFETCH(int, mtimeRequests);
        QVERIFY(start());
        const AssetVO::Ptr collection = node(name, known);
        QVERIFY(collection);
        // Opened without the set-up, to show that the screen starts under the filter for all media
        // and with no collection of its own until the delay has passed.
        MediaCollectionView *view = open(collection, false);
        QVERIFY(view);
        QCOMPARE(view->currentMediaFilter(), MediaCollectionView::SHOW_ALL_MEDIA);
        QVERIFY(!view->parentAsset());
        m_f.clock().advance(MediaCollectionViewMediator::INIT_DELAY_MS);
        QCOMPARE(view->currentMediaFilter(), filter);
        // Only the photo filter uses the tile list; any other filter in these rows shows the
        // vertical one.
        QCOMPARE(view->getCurrentListView(), filter == u"showPhotoMedia" ? view->tileList() : view->verticalList());
        QVERIFY(!view->getCurrentListView()->isHidden());
        // Looked at before settling, while requests are still open. The rows with a freshness
        // check but no listing expect no indicator, so the check alone must not raise it.
        QCOMPARE(view->showingLoadingIndicator(), length > 0);
        QVERIFY(m_f.settle());

        const QList<FakeHttpRequest> listings = m_f.listings(collection->href());
        QCOMPARE(listings.size(), length > 0 ? 1 : 0);
        if (length > 0)
            checkListing(listings.first(), length, folders, QStringLiteral("all"), sort);
        // The album row expects 0 here as well: albums get no freshness check, whether or not they
        // are loaded by this screen.
        QCOMPARE(m_f.mtimeRequests(collection->href()).size(), mtimeRequests);
        // An unchanged time sends nothing more; every answer leaves the screen ready.
        QCOMPARE(view->parentAsset(), collection);
        QVERIFY(!view->showingLoadingIndicator());
        // Holds for the rows without a listing from the start; for Camera roll the one listing has
        // to take the count from 50 to 120.
        QCOMPARE(collection->loadedChildren(), qsizetype(collection->totalChildren()));
    }

    // A tap loads the whole collection under its button's filter, again at a second tap.
    void eachFilterButtonLoadsTheCollectionUnderItsFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("serverFilter");
        QTest::addColumn<int>("entries");
        // The entry counts add up: 2 photos, 1 song, 1 video and 1 document are the five files,
        // and the Drawings folder makes the sixth entry under "all".
        for (const auto &[id, server, entries] :
             {std::tuple{"showAllMedia", "all", 6}, std::tuple{"showPhotoMedia", "image", 2}, std::tuple{"showMusicMedia", "audio", 1},
              std::tuple{"showVideoMedia", "video", 1}, std::tuple{"showDocumentMedia", "document", 1}})
            QTest::newRow(id) << QString::fromLatin1(id) << QString::fromLatin1(server) << entries;
    }

    void eachFilterButtonLoadsTheCollectionUnderItsFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, serverFilter);
        QFETCH(int, entries);
        QVERIFY(start());
        const AssetVO::Ptr family = node(QStringLiteral("Family Library"), Known::Loaded);
        MediaCollectionView *view = open(family);
        QVERIFY(view);
        QVERIFY(m_f.settle());
        // Drops what the set-up sent, so that the number of listings in the log equals the number
        // of taps.
        m_f.server().clearLog();

        QString buttonName;
        // Finds the button through the view's own filter table, so that the id, the object name
        // and filterButton() are shown to agree on one and the same button.
        for (const MediaCollectionView::MediaFilter &f : MediaCollectionView::mediaFilters()) {
            if (f.id == filter)
                buttonName = f.buttonName;
        }
        auto *button = view->findChild<QToolButton *>(buttonName);
        QVERIFY(button);
        QCOMPARE(button, view->filterButton(filter));
        // The second tap hits the filter already in force. It must send a new listing too and not
        // be taken for a change to the same value.
        for (int tap = 1; tap <= 2; ++tap) {
            button->click();
            QCOMPARE(view->currentMediaFilter(), filter);
            QVERIFY(view->showingLoadingIndicator());
            QVERIFY(m_f.settle());
            const QList<FakeHttpRequest> listings = m_f.listings(family->href());
            QCOMPARE(listings.size(), tap);
            // The length stays 6 under every filter, although only two entries match "image", for
            // example. At the second tap it is still 6, not the number of entries the first tap
            // left in the node. Folders are asked for only under "all".
            checkListing(listings.last(), 6, serverFilter == u"all", serverFilter, QStringLiteral("name"));
            QVERIFY(!view->showingLoadingIndicator());
        }
        QCOMPARE(view->getCurrentListView()->count(), entries);
        // No slot may be left empty, and under a single kind each child must be of that kind: the
        // filtered answer replaces the former children rather than being added to them.
        for (const AssetVO::Ptr &child : family->getchildren()->toVector()) {
            QVERIFY(child);
            if (serverFilter != u"all")
                QCOMPARE(child->type(), serverFilter);
        }
        // Under "all" the subtitle counts files and folders apart; under another filter it is the
        // number of entries followed by the filter's label, so 2 and the photo label for the photo
        // button.
        QCOMPARE(view->subTitle(), serverFilter == u"all" ? QStringLiteral("5 files, 1 folders")
                                                         : QStringLiteral("%1 %2").arg(entries).arg(MediaCollectionView::getMediaFilterLabel(filter)));
    }

    // Photos serves here because it holds two images and the Holiday 2024 folder but no video, so
    // the video filter gives a successful listing with nothing in it.
    void aFilterWithoutEntriesShowsTheEmptyPrompt()
    {
        QVERIFY(start());
        MediaCollectionView *view = open(node(QStringLiteral("Photos"), Known::Loaded));
        QVERIFY(view);
        QVERIFY(m_f.settle());
        QLabel *empty = view->findChild<QLabel *>(QStringLiteral("noAssetsPrompt"));
        QVERIFY(empty);
        QVERIFY(empty->isHidden());
        view->filterButton(MediaCollectionView::SHOW_VIDEO_MEDIA)->click();
        QVERIFY(empty->isHidden()); // not while it loads
        QVERIFY(m_f.settle());
        QVERIFY(!empty->isHidden());
        // The prompt's text belongs to the filter in force, and the subtitle still gives a count:
        // an empty answer counts as 0, unlike a failed listing, which leaves the subtitle blank.
        QCOMPARE(empty->text(), MediaCollectionView::getNoMediaLabel(MediaCollectionView::SHOW_VIDEO_MEDIA));
        QCOMPARE(view->subTitle(), QStringLiteral("0 ") + MediaCollectionView::getMediaFilterLabel(MediaCollectionView::SHOW_VIDEO_MEDIA));
    }

    // A changed time reloads the folder under the filter shown; a folder that no listing has
    // reached gets its first page, not a request for none.
    void aChangedTimeReloadsUnderTheFilterShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("serverFilter");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("entries");
        // The folder has three entries, two of them images. The reload asks for all 3 under
        // "image" and must end with 2, without bringing the sub-folder back.
        QTest::newRow("photos shown in a mixed folder") << "Photos" << false << "showPhotoMedia" << "image" << 3 << 2;
        // Before its first listing the root knows no number of children, so the request falls back
        // to a page of 50, and the six entries arrive in it.
        QTest::newRow("root before its first listing") << "Family Library" << true << "showAllMedia" << "all" << 50 << 6;
    }

    void aChangedTimeReloadsUnderTheFilterShown()
    {
        QFETCH(QString, name);
        QFETCH(bool, root);
        QFETCH(QString, filter);
        QFETCH(QString, serverFilter);
        QFETCH(int, length);
        QFETCH(int, entries);
        QVERIFY(start());
        // Looked up again in the library by its href, because fakeNamed() gives a const asset and
        // the modification time is changed below.
        FakeAsset *fake = m_f.library().find(fakeNamed(name)->href);
        AssetVO::Ptr collection;
        if (root) {
            collection = BrowsingScreenFixture::madeRoot(*fake);
        } else {
            // The node has to be made before the time is moved, so that it carries the old time
            // and the freshness check finds a difference. Loaded under the "image" filter, it also
            // makes the set-up choose the photo filter.
            collection = node(name, Known::PhotosOnly);
            fake->mtime += 3600; // changed on the device since
        }
        MediaCollectionView *view = open(collection);
        QVERIFY(view);
        QCOMPARE(view->currentMediaFilter(), filter);
        QVERIFY(m_f.settle());

        QCOMPARE(m_f.mtimeRequests(fake->href).size(), 1);
        const QList<FakeHttpRequest> listings = m_f.listings(fake->href);
        // Exactly one listing: the reload comes from the answer to the freshness check, and the
        // set-up must not send a load of its own beside it.
        QCOMPARE(listings.size(), 1);
        checkListing(listings.first(), length, serverFilter == u"all", serverFilter, QStringLiteral("name"));
        QCOMPARE(view->currentMediaFilter(), filter);
        QVERIFY(!view->showingLoadingIndicator());
        QCOMPARE(view->getCurrentListView()->count(), entries);
        for (const AssetVO::Ptr &child : collection->getchildren()->toVector()) {
            QVERIFY(child);
            if (serverFilter != u"all")
                QVERIFY(std::dynamic_pointer_cast<ImageVO>(child));
        }
    }

    // What each kind opens, with what; a document goes to the system browser and the screen
    // stays; an empty slot does nothing.
    void anEntryOpensByItsType_data()
    {
        // The rows pair an entry of Family Library with the screen it should push and with whether
        // the browser is called. At most one of the two happens, and neither for the empty slot.
        QTest::addColumn<QString>("entry"); // empty: the last slot, not loaded
        QTest::addColumn<QString>("screen"); // empty: no screen
        QTest::addColumn<bool>("browser");
        QTest::newRow("photo") << "Grandma's garden.jpg" << "PhotoView" << false;
        QTest::newRow("song") << "Lullaby.mp3" << "MusicView" << false;
        QTest::newRow("video") << "Birthday.avi" << "VideoView" << false;
        QTest::newRow("folder") << "Drawings" << "MediaCollectionView" << false;
        QTest::newRow("document") << "Recipes.pdf" << "" << true;
        QTest::newRow("empty slot") << "" << "" << false;
    }

    void anEntryOpensByItsType()
    {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        QFETCH(bool, browser);
        // The viewers stand in as plain screens: what they do when opened is theirs to test.
        ViewRegistry::registerView<PhotoView>([] { return new OvView; });
        ViewRegistry::registerView<VideoView>([] { return new OvView; });
        QVERIFY(start());
        QList<std::pair<QString, QString>> opened;
        // Records the address and the window name in place of starting a browser, so a test can
        // count and compare them.
        ToolBox::setUrlOpener([&](const QString &url, const QString &window) { opened.append({url, window}); });
        const FakeAsset *family = fakeNamed(QStringLiteral("Family Library"));
        // The empty slot: the set-up's load of a half-listed folder is still on its way.
        if (entry.isEmpty()) {
            // Holding the answer back for a second keeps the last slot empty while the test
            // selects it; for the same reason this row does not settle before the selection.
            FakeFault slow;
            slow.delayMs = 1000;
            // The script takes a regular expression, so the href is escaped to be matched
            // literally.
            m_f.server().script("GET", QRegularExpression::escape(family->href), slow);
        }
        // With two of six children loaded, the list still has a slot for every child, and its last
        // one holds no asset. The other rows load everything.
        const AssetVO::Ptr collection = entry.isEmpty() ? m_f.loadedNode(family, 2) : m_f.loadedNode(family);
        MediaCollectionView *view = open(collection);
        QVERIFY(view);
        if (!entry.isEmpty())
            QVERIFY(m_f.settle());
        QCOMPARE(view->currentMediaFilter(), MediaCollectionView::SHOW_ALL_MEDIA);
        OvList *list = view->getCurrentListView();
        const int index = entry.isEmpty() ? list->count() - 1 : indexNamed(list, entry);
        QVERIFY(index >= 0);
        const AssetVO::Ptr item = collection->getChildAt(index);
        QCOMPARE(bool(item), !entry.isEmpty());
        // Forgets the push that opened this screen, so that only what the selection causes is
        // counted.
        m_f.pushes->entries.clear();

        // Selecting an index stands for the user's tap on that entry.
        list->setSelectedIndex(index);
        if (screen.isEmpty()) {
            QVERIFY(m_f.pushes->entries.isEmpty());
            QCOMPARE(m_f.active<MediaCollectionView>(), view);
        } else {
            QCOMPARE(m_f.pushes->entries.size(), 1);
            // A push carries a list: the name of the screen first, then the data for it.
            const QVariantList body = m_f.pushes->entries.first().body.toList();
            QCOMPARE(body.value(0).toString(), screen);
            const QVariant data = body.value(1);
            // Photo and music viewers get the whole collection and the entry to begin with, so
            // they can move on to its neighbours; only music starts playing by itself. A video or
            // a folder is handed over as the single asset.
            if (screen == u"PhotoView" || screen == u"MusicView") {
                const auto viewerInput = data.value<std::shared_ptr<MediaCollectionVO>>();
                QVERIFY(viewerInput);
                QCOMPARE(viewerInput->dataProviderAsset(), collection);
                QCOMPARE(viewerInput->startAsset(), item);
                QCOMPARE(viewerInput->autoStart(), screen == u"MusicView");
            } else {
                QCOMPARE(data.value<AssetVO::Ptr>(), item);
            }
        }
        QCOMPARE(opened.size(), browser ? 1 : 0);
        if (browser) {
            const QString session = ToolBox::urlContext().sessionId;
            // The address is the device's base, the raw href, the download suffix and the session
            // id as a query value, so the browser's request carries the app's session.
            QCOMPARE(opened.first().first, m_f.device().baseUrl() + item->href() + QStringLiteral("/download?VARODADIID=") + session);
            QCOMPARE(opened.first().second, QStringLiteral("_blank"));
            // Chosen again, it opens again.
            list->setSelectedIndex(index);
            QCOMPARE(opened.size(), 2);
        }
    }

    // A record that a folder and an album share, as on the device, opens its viewer on the
    // collection on screen, whichever of the two listed it last.
    void aViewerOpensOnTheCollectionOnScreen_data()
    {
        // The rows come in two pairs with the roles swapped, once for photos and once for songs. A
        // viewer that simply followed the entry's parent would open on the wrong collection in
        // each of them.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("listedLast");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        QTest::newRow("folder's photo, album listed last") << "Holiday 2024"
                                                           << "Best of the holiday"
                                                           << "Beach.jpg"
                                                           << "PhotoView";
        QTest::newRow("album's photo, folder listed last") << "Best of the holiday"
                                                           << "Holiday 2024"
                                                           << "Beach.jpg"
                                                           << "PhotoView";
        QTest::newRow("folder's song, album listed last") << "Music"
                                                          << "Road trip mix"
                                                          << "Night Tone.mp3"
                                                          << "MusicView";
        QTest::newRow("album's song, folder listed last") << "Road trip mix"
                                                          << "Music"
                                                          << "Night Tone.mp3"
                                                          << "MusicView";
    }

    void aViewerOpensOnTheCollectionOnScreen()
    {
        QFETCH(QString, shown);
        QFETCH(QString, listedLast);
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        ViewRegistry::registerView<PhotoView>([] { return new OvView; });
        ViewRegistry::registerView<MusicView>([] { return new OvView; });
        QVERIFY(start());
        // The order of these two loads matters: the second listing takes over the parent of the
        // shared record, which the comparison with item->parent() below confirms before anything
        // is opened.
        const AssetVO::Ptr collection = node(shown, Known::Loaded);
        const AssetVO::Ptr other = node(listedLast, Known::Loaded);
        MediaCollectionView *view = open(collection);
        QVERIFY(view);
        QVERIFY(m_f.settle());
        OvList *list = view->getCurrentListView();
        const int index = indexNamed(list, entry);
        QVERIFY(index >= 0);
        const AssetVO::Ptr item = list->model()->itemAt(index).value<AssetVO::Ptr>();
        QCOMPARE(item->parent(), other); // the shared record, as the last listing left it
        m_f.pushes->entries.clear();

        list->setSelectedIndex(index);
        QCOMPARE(m_f.pushes->entries.size(), 1);
        const QVariantList body = m_f.pushes->entries.first().body.toList();
        QCOMPARE(body.value(0).toString(), screen);
        const auto viewerInput = body.value(1).value<std::shared_ptr<MediaCollectionVO>>();
        QVERIFY(viewerInput);
        // The viewer's collection must be the one on screen, although the entry's own parent is
        // the other one at this moment.
        QCOMPARE(viewerInput->dataProviderAsset(), collection);
        QCOMPARE(viewerInput->startAsset(), item);
    }

    // Device hrefs are raw names: a "#", "?", "%" or "+" in one reaches the device as part of
    // the name, for the tiles' thumbnails and for the viewer's picture.
    void namesWithUrlCharactersReachTheDevice()
    {
        QVERIFY(start());
        OrvelleScreens::registerAll(); // the real viewer, whatever an earlier test put in its place
        m_f.app().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_f.app()));
        FakeAsset summer;
        summer.name = QStringLiteral("Summer 2024");
        summer.type = QStringLiteral("folder");
        // The folder and its photos are added under raw names, so that their hrefs hold the
        // special characters as they are, without any escaping.
        const QString folder = m_f.library().addRawNamed(m_f.fake({})->href, summer).href;
        QStringList hrefs;
        // Placed bare into a URL, "#" would begin the fragment and "?" the query, "%" would begin
        // an escape, and "+" is read as a space in some places. The accented letter adds a
        // character outside ASCII, which has to travel as UTF-8.
        for (const QString &name : {QStringLiteral("na\u00EFve #1.jpg"),
                 QStringLiteral("why?.jpg"), QStringLiteral("100% sure.jpg"), QStringLiteral("1+1=2.jpg")}) {
            FakeAsset photo;
            photo.name = name;
            photo.type = QStringLiteral("image");
            photo.mimeType = QStringLiteral("image/jpeg");
            photo.format = QStringLiteral("JPEG");
            photo.width = 640;
            photo.height = 480;
            hrefs << m_f.library().addRawNamed(folder, photo).href;
        }
        // Sorted once here, because the lambda below returns its finds sorted and the two lists
        // are compared as wholes.
        hrefs.sort();
        // The hrefs the device found for what it was asked, by the asked suffix.
        const auto asked = [this](const QString &suffix) {
            QStringList found;
            for (const FakeHttpRequest &r : m_f.server().requests()) {
                // A percent sign in a name is turned back from "%25" to "%", so "100%25 sure.jpg"
                // becomes "100% sure.jpg" and equals the raw href.
                const QString path = r.routedPath().replace(QStringLiteral("%25"), QStringLiteral("%"));
                // Cutting off the suffix leaves the asset's href: a path that ends in "/thumbnail"
                // gives what stood before it.
                if (path.endsWith(suffix))
                    found << path.chopped(suffix.size());
            }
            // Sorting and removing repeats make the result independent of the order in which
            // requests arrive and of a picture asked for twice.
            found.sort();
            found.removeDuplicates();
            return found;
        };

        const AssetVO::Ptr collection = m_f.loadedNode(m_f.library().find(folder));
        MediaCollectionView *view = open(collection);
        QVERIFY(view);
        QCOMPARE(view->currentMediaFilter(), MediaCollectionView::SHOW_PHOTO_MEDIA);
        m_f.clock().advance(1000); // the renderers' thumbnail delay
        // The comparison is for equality, so one missing name fails it and so does one name cut
        // short or changed on the way.
        QTRY_COMPARE_WITH_TIMEOUT(asked(QStringLiteral("/thumbnail")), hrefs, 10000);

        const int index = indexNamed(view->tileList(), QStringLiteral("na\u00EFve #1.jpg"));
        QVERIFY(index >= 0);
        view->tileList()->setSelectedIndex(index);
        QVERIFY(m_f.active<PhotoView>());
        // The viewer asks for its picture some time after it opens, hence the wait. Only the
        // tapped photo is required here.
        QTRY_VERIFY_WITH_TIMEOUT(
            asked(QStringLiteral("/webview")).contains(folder + QStringLiteral("/na\u00EFve #1.jpg")), 10000);
        QVERIFY(m_f.settle());
        // The viewer may ask for other photos of the folder too, but each href it asks for must be
        // one that exists on the device.
        for (const QString &href : asked(QStringLiteral("/webview")))
            QVERIFY2(hrefs.contains(href), qPrintable(href));
    }

    // Only an http or https address on the device's own origin reaches the browser.
    void aDocumentOpensOnlyFromTheDevice_data()
    {
        // Each row gives the href of one document and whether choosing it may call the browser.
        // Only the first is a path from the device's root; the others name a different origin, a
        // different scheme or no root at all.
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("opens");
        QTest::newRow("on the device") << "/api/2.0/rest/files/my-library/documents/notes-txt" << true;
        QTest::newRow("another host") << "http://elsewhere.example/notes.txt" << false;
        // A different port makes a different origin, even where the host is the same.
        QTest::newRow("another port") << "http://127.0.0.1:1/api/2.0/rest/files/notes" << false;
        QTest::newRow("script") << "javascript:alert(document.cookie)//" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        // Without its leading slash such an href would run into the end of the base address if the
        // two were simply joined.
        QTest::newRow("no scheme") << "api/2.0/rest/files/notes" << false;
    }

    void aDocumentOpensOnlyFromTheDevice()
    {
        QFETCH(QString, href);
        QFETCH(bool, opens);
        QVERIFY(start());
        QStringList opened;
        ToolBox::setUrlOpener([&](const QString &url, const QString &) { opened.append(url); });
        // The collection is built from an element made by hand, so the document carries exactly
        // the href of the row, whatever form it has.
        auto element = XmlElement::create(u"file");
        element->setAttribute(u"type", QStringLiteral("folder"));
        element->setAttribute(u"name", QStringLiteral("Shared"));
        element->setAttribute(u"href", QStringLiteral("/api/2.0/rest/files/shared"));
        // The counts agree with the single child below. The folder is therefore fully loaded, and
        // the set-up does not need a listing that would replace the child.
        element->setAttribute(u"nbFiles", QStringLiteral("1"));
        element->setAttribute(u"nbFolders", QStringLiteral("0"));
        element->setAttribute(u"mediafilter", QStringLiteral("all"));
        auto doc = XmlElement::create(u"file");
        doc->setAttribute(u"type", QStringLiteral("document"));
        doc->setAttribute(u"name", QStringLiteral("notes.txt"));
        doc->setAttribute(u"href", href);
        doc->setAttribute(u"size", QStringLiteral("12"));
        element->appendChild(doc);
        const AssetVO::Ptr collection = ToolBox::buildAssetVO(element, 0, true);
        MediaCollectionView *view = open(collection);
        QVERIFY(view);
        // With a document as its only entry, the set-up picks the document filter, so index 0 of
        // the list is that document.
        QCOMPARE(view->currentMediaFilter(), MediaCollectionView::SHOW_DOCUMENT_MEDIA);
        view->getCurrentListView()->setSelectedIndex(0);
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QVERIFY(opened.first().startsWith(m_f.device().baseUrl() + href + QStringLiteral("/download?VARODADIID=")));
    }

    // However the load ends, the indicator does: answered, refused by the device, kept by
    // the pipeline for the shell (time-out, forbidden, release mismatch), cut off.
    void theIndicatorEndsWithItsLoad_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<int>("error"); // 0: none
        QTest::addColumn<bool>("cutOff");
        // Every ending is run for a folder and for an album, which gives twelve rows in all. An
        // error of 0 with no cut-off is the plain answer; the transport failure has no error code
        // and is made by cutting the answer short.
        for (const char *name : {"Family Library", "Best of the holiday"}) {
            const QString kind = QString::fromLatin1(name) == u"Family Library" ? QStringLiteral("folder") : QStringLiteral("album");
            QTest::addRow("%s answered", qPrintable(kind)) << QString::fromLatin1(name) << 0 << false;
            QTest::addRow("%s device error", qPrintable(kind)) << QString::fromLatin1(name) << 7 << false;
            QTest::addRow("%s session time-out", qPrintable(kind)) << QString::fromLatin1(name) << 401 << false;
            QTest::addRow("%s forbidden", qPrintable(kind)) << QString::fromLatin1(name) << 403 << false;
            QTest::addRow("%s release mismatch", qPrintable(kind)) << QString::fromLatin1(name) << 15 << false;
            QTest::addRow("%s transport failure", qPrintable(kind)) << QString::fromLatin1(name) << 0 << true;
        }
    }

    void theIndicatorEndsWithItsLoad()
    {
        QFETCH(QString, collection);
        QFETCH(int, error);
        QFETCH(bool, cutOff);
        QVERIFY(start());
        const AssetVO::Ptr shown = node(collection, Known::Loaded);
        MediaCollectionView *view = open(shown);
        QVERIFY(view);
        // The set-up's own requests have to be over before the fault is scripted, because it
        // applies only once and is meant for the load that the tap starts.
        QVERIFY(m_f.settle());
        FakeFault fault;
        // The delay keeps the load open long enough for the indicator to be seen before it ends.
        fault.delayMs = 200;
        fault.times = 1;
        if (error)
            fault.errors = {{error, QStringLiteral("refused")}};
        if (cutOff)
            fault.truncateAfter = 20;
        m_f.server().script("GET", QRegularExpression::escape(shown->href()), fault);
        view->filterButton(MediaCollectionView::SHOW_PHOTO_MEDIA)->click();
        // The indicator is checked as the user sees it, by the prompt's visibility and the running
        // animation, and not only by what the view reports about itself.
        QWidget *prompt = view->findChild<QWidget *>(QStringLiteral("loadingPrompt"));
        QVERIFY(prompt);
        QVERIFY(!prompt->isHidden());
        QVERIFY(view->loadingAnimation()->isPlaying());
        // The wait ends as soon as the indicator does, so a load that never ends it fails here
        // after ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!view->showingLoadingIndicator(), 10000);
        QVERIFY(prompt->isHidden());
        QVERIFY(!view->loadingAnimation()->isPlaying());
        // A failed load must not take the collection off the screen.
        QCOMPARE(view->parentAsset(), shown);
    }

    // Another album's load that fails while this screen's album loads (another screen's,
    // still on its way after the user left it) is not this screen's failure: no failure
    // prompt shows, and its own answer fills it.
    void anotherAlbumsFailedLoadIsNotThisScreens()
    {
        QVERIFY(start());
        const AssetVO::Ptr shown = node(QStringLiteral("Best of the holiday"), Known::Loaded);
        // This album is only listed, not loaded, so its contents really have to be requested.
        // loadAlbumContents() below is given an AlbumVO, hence the cast.
        const auto other = std::dynamic_pointer_cast<AlbumVO>(node(QStringLiteral("Road trip mix"), Known::Listed));
        QVERIFY(other);
        MediaCollectionView *view = open(shown);
        QVERIFY(view);
        QVERIFY(m_f.settle());
        FakeFault slow;
        // Half a second of delay lets the other album's failure come in while this screen is still
        // waiting for its own answer, which is the overlap under test.
        slow.delayMs = 500;
        slow.times = 1;
        m_f.server().script("GET", QRegularExpression::escape(shown->href()), slow);
        FakeFault refused;
        refused.errors = {{7, QStringLiteral("refused")}};
        m_f.server().script("GET", QRegularExpression::escape(other->href()), refused);
        view->filterButton(MediaCollectionView::SHOW_PHOTO_MEDIA)->click();
        QVERIFY(view->showingLoadingIndicator());
        const auto albums = m_f.app().facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME);
        QVERIFY(albums);
        // The load goes straight to the proxy that this screen uses as well, as another screen's
        // load would. A result other than 0 shows that a request was started.
        QVERIFY(albums->loadAlbumContents(other, 0, {}, other->numberFiles(), QStringLiteral("all")) != 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_f.errorDialogs().size(), 1, 10000); // the other album's failure
        // Checked as soon as the other album's dialog is up, when a screen that took any album's
        // failure for its own would already show the prompt.
        QVERIFY(view->listingFailedPrompt()->isHidden());
        QVERIFY(m_f.settle());
        QCOMPARE(m_f.listings(shown->href()).size(), 1); // its own, under the photo filter
        // Checked again after this screen's own answer, so that the other failure does not show up
        // late either.
        QVERIFY(view->listingFailedPrompt()->isHidden());
        QCOMPARE(view->parentAsset(), shown);
        QVERIFY(!view->getCurrentListView()->isHidden());
    }

    // A listing the device refused, or answered with something that is no XML, is shown as
    // such: the error dialog with the error's text, the failure prompt, never the empty one
    // nor counts that no listing gave; a refresh asks again.
    void aFailedListingSaysSo_data()
    {
        QTest::addColumn<bool>("root"); // a media-source root before its first listing, else a listed folder
        QTest::addColumn<int>("error"); // 0: a body that is no XML
        QTest::newRow("root, error document") << true << 1001;
        QTest::newRow("root, not XML") << true << 0;
        QTest::newRow("folder, error document") << false << 1001;
        QTest::newRow("folder, not XML") << false << 0;
    }

    void aFailedListingSaysSo()
    {
        QFETCH(bool, root);
        QFETCH(int, error);
        QVERIFY(start());
        const FakeAsset *family = fakeNamed(QStringLiteral("Family Library"));
        // A root gets its first listing by itself once the freshness check is answered; a loaded
        // folder sends none at its set-up, so there a tap on the photo filter provides the listing
        // that fails.
        const AssetVO::Ptr collection =
            root ? BrowsingScreenFixture::madeRoot(*family) : node(QStringLiteral("Family Library"), Known::Loaded);
        // Scripted before the screen opens, as the root's listing follows without any action of
        // the test, and kept in force until clearScripts() below.
        m_f.server().script("GET", QRegularExpression::escape(family->href),
                            BrowsingScreenFixture::failedListing(error));
        MediaCollectionView *view = open(collection);
        QVERIFY(view);
        if (root) {
            // It reloads once its modification time is in.
            QTRY_COMPARE_WITH_TIMEOUT(m_f.listings(family->href).size(), 1, 10000);
        } else {
            QVERIFY(m_f.settle());
            view->filterButton(MediaCollectionView::SHOW_PHOTO_MEDIA)->click();
        }
        QVERIFY(m_f.settle());
        // One listing only: a failed one is not repeated by itself.
        QCOMPARE(m_f.listings(family->href).size(), 1);
        QVERIFY(!view->showingLoadingIndicator());
        const QList<ErrorDialog *> dialogs = m_f.errorDialogs();
        QCOMPARE(dialogs.size(), 1);
        // An error document keeps its own number, 1001 here; a body that is no XML is reported
        // under the parser's error instead.
        QCOMPARE(dialogs.first()->error().errorID(), error ? error : int(MarvossError::CANNOT_PARSE_XML));
        QVERIFY(!dialogs.first()->messageText().isEmpty());
        QVERIFY(view->noAssetsPrompt()->isHidden());
        QVERIFY(!view->listingFailedPrompt()->isHidden());
        // A blank subtitle, not one with zeros: the number of entries is unknown after a failure,
        // also for the folder that was fully listed before.
        QCOMPARE(view->subTitle(), QString());

        // The dialog is closed first, so that the check for no dialogs further down speaks of the
        // refresh alone.
        QVERIFY(m_f.closeErrorDialogs());
        // From here on the device answers normally, and the refresh can succeed.
        m_f.server().clearScripts();
        // The second entry of the view's menu is the refresh.
        view->viewMenuItems().value(1)->trigger();
        // The failure prompt goes as soon as the new load starts, before any answer is in.
        QVERIFY(view->listingFailedPrompt()->isHidden());
        QVERIFY(m_f.settle());
        // The log was not cleared, so the failed listing and the refreshed one make two.
        QCOMPARE(m_f.listings(family->href).size(), 2);
        QVERIFY(m_f.errorDialogs().isEmpty());
        QVERIFY(view->listingFailedPrompt()->isHidden());
        QVERIFY(view->noAssetsPrompt()->isHidden());
        QVERIFY(collection->loadedChildren() > 0);
        QVERIFY(!view->subTitle().isEmpty());
    }

    void leavingWithin200MsRequestsNothing()
    {
        QVERIFY(start());
        // A half-loaded folder is used because its set-up would certainly send a listing, as the
        // row with 50 of 120 children shows. With a loaded one the missing listing would prove
        // nothing.
        const AssetVO::Ptr partial = node(QStringLiteral("Camera roll"), Known::FirstFifty);
        QVERIFY(open(partial, false));
        // Stops one millisecond short of the set-up, so its timer is still pending when the screen
        // is left.
        m_f.clock().advance(MediaCollectionViewMediator::INIT_DELAY_MS - 1);
        m_f.pop();
        // Goes far beyond the delay: a timer that outlived its screen would fire here and show up
        // in the log.
        m_f.clock().advance(10 * MediaCollectionViewMediator::INIT_DELAY_MS);
        QVERIFY(m_f.settle());
        QCOMPARE(m_f.listings(partial->href()).size(), 0);
        QCOMPARE(m_f.mtimeRequests(partial->href()).size(), 0);
    }

    // Rows: each entry's own thumbnail at its left, its name beside it. Tiles: each photo's
    // thumbnail in its own tile, four across.
    void screenshotsOfRowsAndTiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("file");
        QTest::newRow("rows") << "Family Library" << "showAllMedia" << "contents-rows-480x800.png";
        QTest::newRow("tiles") << "Holiday 2024" << "showPhotoMedia" << "contents-tiles-480x800.png";
    }

    void screenshotsOfRowsAndTiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, file);
        QVERIFY(start());
        m_f.app().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_f.app()));
        const AssetVO::Ptr collection = node(name, Known::Loaded);
        MediaCollectionView *view = open(collection);
        QVERIFY(view);
        QCOMPARE(view->currentMediaFilter(), filter);
        QVERIFY(m_f.settle());
        OvList *list = view->getCurrentListView();
        QCOMPARE(list->objectName(), filter == u"showPhotoMedia" ? QStringLiteral("tileList") : QStringLiteral("verticalList"));
        // Brings the layout up to date, so that the renderers exist and the rectangles read from
        // them below are the ones that will be painted.
        list->layoutNow();

        // Every entry with a thumbnail of its own colour, in its icon's place.
        struct Shown
        {
            // Both rectangles are in the window's coordinates, so they can be laid directly over
            // the screenshot.
            QRect icon;
            QRect text;
            QColor colour;
            bool folder = false;
        };
        QList<Shown> entries;
        for (int i = 0; i < list->count(); ++i) {
            // The child's index and the renderer's index are the same, which ties each place on
            // screen to the asset expected in it.
            const AssetVO::Ptr item = collection->getChildAt(i);
            auto *renderer = dynamic_cast<OvIconItemRenderer *>(list->rendererAt(i));
            QVERIFY(item && renderer);
            const QPoint origin = renderer->mapTo(&m_f.app(), QPoint(0, 0));
            const QRect icon = renderer->iconGeometry().translated(origin);
            // Everything in the row to the right of the icon. With the row at x 0, 480 wide, and
            // an icon that ends at pixel 89, the text area starts at 90 and is 480 - 89 + 0 - 1 =
            // 390 wide, so it ends at pixel 479.
            const QRect text(icon.right() + 1, origin.y(), renderer->width() - icon.right() + origin.x() - 1, renderer->height());
            entries.append({icon, text, m_f.library().thumbnailColour(item->href()), item->isFolderType()});
            if (filter == u"showAllMedia")
                QCOMPARE(renderer->labelText(), item->name());
        }
        // Guards the use of entries[3] in the tile checks below.
        QVERIFY(entries.size() >= 4);
        QImage shot;
        const auto thumbnailsIn = [&] {
            // The window is painted anew at each attempt, and the picture is kept outside the
            // lambda, so the later checks look at the same shot that was accepted here.
            shot = m_f.app().grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const Shown &e : entries) {
                // A thumbnail counts as arrived when at least half of its icon has its colour:
                // 3200 of the 6400 pixels of an 80 by 80 icon. Folders are left out of the wait.
                if (!e.folder && pixelsNear(shot, e.icon, e.colour) < e.icon.width() * e.icon.height() / 2)
                    return false;
            }
            return true;
        };
        // The renderers' thumbnail delay runs on the clock.
        m_f.clock().advance(1000);
        // The wait runs in real time, as the thumbnails still have to come from the device. Its
        // result is kept and checked only after the shot is saved, so a failed run leaves its
        // picture behind as well.
        const bool arrived = QTest::qWaitFor(thumbnailsIn, 10000);
        QVERIFY(shot.save(BrowsingScreenFixture::screenshotPath(file)));
        QVERIFY(arrived);
        // This also shows that one unit of the layout is one pixel of the shot. On a scaled
        // display the shot would be larger, and the rectangles taken from the widgets would miss
        // their places.
        QCOMPARE(shot.size(), QSize(480, 800));

        for (int i = 0; i < entries.size(); ++i) {
            const Shown &e = entries[i];
            QVERIFY(shot.rect().contains(e.icon));
            // No other entry's colour stands in this one's place.
            for (int j = 0; j < entries.size(); ++j) {
                // Another entry's colour may cover less than a tenth of this icon, under 640
                // pixels of an 80 by 80 one. That leaves room for smoothed edges but not for a
                // thumbnail in the wrong place.
                if (j != i && !entries[j].folder && !e.folder)
                    QVERIFY2(pixelsNear(shot, e.icon, entries[j].colour) < e.icon.width() * e.icon.height() / 10,
                             qPrintable(QStringLiteral("entry %1 shows entry %2's colour").arg(i).arg(j)));
            }
            // Rows only, since only there a name stands beside the icon. A few stray dark pixels
            // do not pass for a text.
            if (filter == u"showAllMedia")
                QVERIFY2(textPixels(shot, e.text) > 100, qPrintable(QStringLiteral("no text in row %1").arg(i)));
        }
        if (filter == u"showPhotoMedia") {
            // Four across the first row of tiles.
            QCOMPARE(entries[3].icon.top(), entries[0].icon.top());
            // The same top alone would also hold for tiles lying on one another, so the fourth
            // must begin to the right of the third.
            QVERIFY(entries[3].icon.left() > entries[2].icon.right());
            // Four tiles of 109 take 436 of the 480 pixels across, which leaves 44 for the gaps
            // and margins.
            QCOMPARE(entries[0].icon.size(), QSize(109, 109));
        } else {
            QCOMPARE(entries[0].icon.size(), QSize(80, 80));
            // The second row has to begin below the end of the first icon, so rows neither overlap
            // nor stand side by side.
            QVERIFY(entries[1].icon.top() > entries[0].icon.bottom());
        }
        QVERIFY(view->findChild<QLabel *>(QStringLiteral("noAssetsPrompt"))->isHidden());
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("loadingPrompt"))->isHidden());
        QVERIFY(!view->subTitle().isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include that follows is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestMediaCollectionView)
#include "tst_MediaCollectionView.moc"
