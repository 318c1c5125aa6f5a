// The media library against the fake device: the first-page requests of the set-up, what a
// second visit asks again, the refresh overlay and its counter, and how a source opens.

#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "screens/MediaSourcesView.h"
#include "screens/MediaSourcesViewMediator.h"
#include "ui/lists/FolderThumbnail.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/FolderThumbnailImage.h"
#include "ui/skins/Spinner.h"

#include "screens/BrowsingScreenFixture.h"
#include "support/widgets/ScreenRegistration.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

namespace {

// Compared as a list with the first six query keys of a request, so the order counts as well as
// the names. Keys that follow these six are not looked at.
const QStringList FIRST_PAGE_KEYS{QStringLiteral("offset"), QStringLiteral("length"), QStringLiteral("folderfilter"),
                                  QStringLiteral("mediafilter"), QStringLiteral("sort"), QStringLiteral("audiodetails")};

// The JPEG colour of a fake thumbnail, give or take the compression.
bool near(QRgb pixel, const QColor &colour)
{
    // The three channel distances are added up, so one channel may be off by 36, or each of them
    // by 12. Against (242, 189, 79) a pixel of (250, 180, 90) gives 8 + 9 + 11 = 28 and matches,
    // while alpha plays no part.
    return qAbs(qRed(pixel) - colour.red()) + qAbs(qGreen(pixel) - colour.green()) + qAbs(qBlue(pixel) - colour.blue()) <= 36;
}

template<class Match> int count(const QImage &shot, const QRect &area, Match match)
{
    int found = 0;
    // Clipped so that pixel() is never called outside the image. An area wholly outside leaves an
    // empty rectangle whose bottom lies above its top, so the loops do not run and the count is 0.
    const QRect inside = area.intersected(shot.rect());
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <=
    // here: an image 480 wide has right() == 479.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            found += match(shot.pixel(x, y)) ? 1 : 0;
    }
    return found;
}

} // namespace

// The usual path of a test is startDevice(), startApp(), openLibrary(), then the fixture's clock
// moved on by INIT_DELAY_MS, which starts the first-page requests, and settle() before the results
// are read. The one fixture is shared by all tests and stopped after each. Sources and faults that
// the first visit must meet are set up before the clock moves.
class TestMediaSourcesView : public QObject
{
    Q_OBJECT

private:
    // Members are built in the order of declaration and destroyed in reverse, so moving this below
    // m_f would undo both halves of that rule.
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    BrowsingScreenFixture m_f;

    // Hands the outcome back for the test's own QVERIFY: that macro returns from the function it
    // stands in, so inside a helper it would not end the test. The reason goes out as a warning.
    bool startDevice()
    {
        QString error;
        const bool started = m_f.startDevice(&error);
        if (!started)
            qWarning("%s", qPrintable(error));
        return started;
    }

    // Gives the view as soon as it is active, before a root is asked for: the caller still has to
    // move the clock. Callers check the pointer first, since another active screen would not be
    // this type.
    MediaSourcesView *openLibrary()
    {
        m_f.push(QStringLiteral("MediaSourcesView"));
        return m_f.active<MediaSourcesView>();
    }

    // Null for a null view or a mediator of another type. The raw pointer keeps nothing alive, so
    // use it only while the view is there.
    static MediaSourcesViewMediator *mediatorOf(MediaSourcesView *view)
    {
        return view ? dynamic_cast<MediaSourcesViewMediator *>(view->viewMediatorInstance().get()) : nullptr;
    }

    // Read anew from the fake library at each call, so a source added in between shows up. The
    // order is that of mediaSourceRoots(), which the tests rely on when they index the result.
    QStringList rootHrefs()
    {
        QStringList hrefs;
        for (const FakeAsset *root : m_f.library().mediaSourceRoots())
            hrefs << root->href;
        return hrefs;
    }

    // Adds up the listing requests logged for the current roots. Clearing the server's log starts
    // the count again, which lets a test count a refresh alone.
    int rootListings()
    {
        int n = 0;
        for (const QString &href : rootHrefs())
            n += int(m_f.listings(href).size());
        return n;
    }

    // A source of `songs` songs.
    QString addJukebox(const QString &name, const QString &id, int songs)
    {
        const QString root = m_f.addSource(name, id);
        for (int i = 1; i <= songs; ++i) {
            FakeAsset song;
            // Padded to two digits, "Track 01.mp3" to "Track 80.mp3", so that sorting by name, as
            // the view asks for, keeps the songs in number order.
            song.name = QStringLiteral("Track %1.mp3").arg(i, 2, 10, QLatin1Char('0'));
            song.type = QStringLiteral("audio");
            song.mimeType = QStringLiteral("audio/mpeg");
            song.seconds = 180;
            song.byteSize = 4000000; // listed without making the song
            m_f.library().add(root, song);
        }
        return root;
    }

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also when a failed QVERIFY
    // has returned early, so no test stops the fixture itself.
    void cleanup() { m_f.stop(); }

    // Three sources: three root folders in the user's order, each asked for its first page
    // 200 ms after the activation, and no overlay.
    void theFirstVisitAsksEachSourceForItsFirstPage()
    {
        QVERIFY(startDevice());
        const QString computers = m_f.addSource(QStringLiteral("My Computers"), QStringLiteral("MyComputers"));
        // The added source needs a child of its own, because the end of this test expects every
        // root to have at least one loaded.
        FakeAsset laptop;
        laptop.name = QStringLiteral("Laptop");
        laptop.type = QStringLiteral("folder");
        m_f.library().add(computers, laptop);
        QVERIFY(m_f.startApp());
        const QStringList hrefs = rootHrefs();
        // Two sources come with the fake library and one was added above.
        QCOMPARE(hrefs.size(), 3);

        MediaSourcesView *view = openLibrary();
        QVERIFY(view);
        const auto directories = m_f.directories();
        // One millisecond short of the delay there must be neither a request nor a list; the
        // single millisecond after it starts both.
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS - 1);
        QVERIFY(directories->pendingTasks().isEmpty());
        QVERIFY(!view->rootFolders());
        m_f.clock().advance(1);

        // Sent in the user's order.
        const QList<DirectoryContentsProxy::Task> tasks = directories->pendingTasks();
        QCOMPARE(tasks.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tasks[i].folder->href(), hrefs[i]);
            // Compares pointers: the task must carry the very node of the identity map, not a
            // second one with the same href.
            QCOMPARE(tasks[i].folder, AssetCache::instance().getAsset(hrefs[i]));
            QVERIFY(tasks[i].folder->mediaSourceRoot());
        }
        QVERIFY(!view->isLoadingOverlayShown());

        QVERIFY(m_f.settle());
        for (const QString &href : hrefs) {
            const QList<FakeHttpRequest> listings = m_f.listings(href);
            QCOMPARE(listings.size(), 1);
            const FakeHttpRequest &r = listings.first();
            // Only the leading keys are compared, so further parameters after them do not fail the
            // test.
            QCOMPARE(r.queryKeys().mid(0, FIRST_PAGE_KEYS.size()), FIRST_PAGE_KEYS);
            QCOMPARE(r.queryValue(QStringLiteral("offset")), QStringLiteral("0"));
            QCOMPARE(r.queryValue(QStringLiteral("length")), QStringLiteral("50"));
            QCOMPARE(r.queryValue(QStringLiteral("folderfilter")), QStringLiteral("true"));
            QCOMPARE(r.queryValue(QStringLiteral("mediafilter")), QStringLiteral("all"));
            QCOMPARE(r.queryValue(QStringLiteral("sort")), QStringLiteral("name"));
            QCOMPARE(r.queryValue(QStringLiteral("audiodetails")), QStringLiteral("true"));
        }
        const std::shared_ptr<AssetList> shown = view->rootFolders();
        QVERIFY(shown);
        QCOMPARE(shown->size(), 3);
        const QStringList names{QStringLiteral("My Library"), QStringLiteral("Family Library"), QStringLiteral("My Computers")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(shown->at(i), AssetCache::instance().getAsset(hrefs[i]));
            QCOMPARE(shown->at(i)->name(), names[i]);
            QVERIFY(shown->at(i)->loadedChildren() > 0);
        }
        QCOMPARE(view->mediaSourceList()->count(), 3);
        QVERIFY(!view->isLoadingOverlayShown());
    }

    // A root whose first page failed holds no child: it alone is asked again, and the screen
    // shows the same nodes.
    void aSecondVisitAsksOnlyRootsWithoutALoadedChild()
    {
        QVERIFY(startDevice());
        QVERIFY(m_f.startApp());
        const QStringList hrefs = rootHrefs();
        FakeFault busy;
        busy.errors = {{7, QStringLiteral("Storage busy")}};
        // Just the first request fails; the one from the second visit gets a normal listing, which
        // the last check of this test depends on.
        busy.times = 1;
        // The path is matched as a regular expression, so it is escaped to have characters such as
        // a dot taken literally.
        m_f.server().script("GET", QRegularExpression::escape(hrefs[0]), busy);
        QVERIFY(openLibrary());
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        QVERIFY(m_f.settle());
        // Holding the shared pointer keeps this list alive after the view is popped, for the
        // comparison with the second visit's list.
        const std::shared_ptr<AssetList> first = m_f.active<MediaSourcesView>()->rootFolders();
        QCOMPARE(first->at(0)->loadedChildren(), 0);
        QVERIFY(first->at(1)->loadedChildren() > 0);

        m_f.pop();
        // Without this the first visit's requests would still be counted, and the numbers below
        // would be 2 and 1 instead of 1 and 0.
        m_f.server().clearLog();
        MediaSourcesView *again = openLibrary();
        QVERIFY(again);
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        QVERIFY(m_f.settle());
        QCOMPARE(m_f.listings(hrefs[0]).size(), 1);
        QCOMPARE(m_f.listings(hrefs[1]).size(), 0);
        const std::shared_ptr<AssetList> second = again->rootFolders();
        // The elements are pointers, so equal vectors mean the same nodes in the same order.
        QCOMPARE(second->toVector(), first->toVector());
        QVERIFY(second->at(0)->loadedChildren() > 0);
    }

    void leavingWithin200MsRequestsNothing()
    {
        QVERIFY(startDevice());
        QVERIFY(m_f.startApp());
        QVERIFY(openLibrary());
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS - 1);
        m_f.pop();
        // Ten delays are far more than the one millisecond that was left, so a timer that outlived
        // the screen would have fired by now.
        m_f.clock().advance(10 * MediaSourcesViewMediator::INIT_DELAY_MS);
        QVERIFY(m_f.settle());
        QCOMPARE(rootListings(), 0);
        for (const QString &href : rootHrefs())
            QVERIFY(!AssetCache::instance().getAsset(href)); // no root was even made
    }

    // The overlay stays until as many answers as requests have come, however each ends; the
    // ones that the pipeline keeps to itself count too.
    void aRefreshShowsTheOverlayUntilEveryRequestHasEnded_data()
    {
        // The codes become error entries in the delayed answer. An empty list with cutOff false
        // leaves a normal, merely late, listing.
        QTest::addColumn<QList<int>>("errors");
        QTest::addColumn<bool>("cutOff");
        QTest::newRow("answered") << QList<int>{} << false;
        QTest::newRow("device error") << QList<int>{7} << false;
        QTest::newRow("session time-out") << QList<int>{401} << false;
        QTest::newRow("forbidden") << QList<int>{403} << false;
        QTest::newRow("release mismatch") << QList<int>{15} << false;
        QTest::newRow("transport failure") << QList<int>{} << true;
    }

    void aRefreshShowsTheOverlayUntilEveryRequestHasEnded()
    {
        QFETCH(QList<int>, errors);
        QFETCH(bool, cutOff);
        QVERIFY(startDevice());
        const QString third = m_f.addSource(QStringLiteral("My Computers"), QStringLiteral("MyComputers"));
        QVERIFY(m_f.startApp());
        MediaSourcesView *view = openLibrary();
        QVERIFY(view);
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        // The first pages must be in before the refresh, else its requests would equal pending
        // ones and not be sent.
        QVERIFY(m_f.settle());

        // The second source answers last, in the row's way.
        FakeFault last;
        // Holds this one answer back while the other two come in, so that the counter can be seen
        // standing at 1.
        last.delayMs = 400;
        last.times = 1;
        for (int code : errors)
            last.errors.append({code, QStringLiteral("refused")});
        if (cutOff)
            last.truncateAfter = 20;
        m_f.server().script("GET", QRegularExpression::escape(rootHrefs()[1]), last);
        // value() gives null when the menu is shorter, so the check below fails cleanly where
        // operator[] would go out of range.
        QAction *refresh = view->viewMenuItems().value(1);
        QVERIFY(refresh);
        refresh->trigger();
        MediaSourcesViewMediator *mediator = mediatorOf(view);
        QVERIFY(mediator);
        // Read before the event loop has run again, so all three requests, one for each root, are
        // still open.
        QCOMPARE(mediator->activeLoadRequests(), 3);
        QVERIFY(view->isLoadingOverlayShown());
        QCOMPARE(view->listOpacity(), MediaSourcesView::FADED_OPACITY);
        QVERIFY(view->loadingAnimation()->isPlaying());

        // Polls while the event loop runs. Two of three answers bring the counter to 1, and the
        // overlay must still be up at that point.
        QTRY_COMPARE(mediator->activeLoadRequests(), 1);
        QVERIFY(view->isLoadingOverlayShown());
        QTRY_VERIFY_WITH_TIMEOUT(!view->isLoadingOverlayShown(), 10000);
        QCOMPARE(mediator->activeLoadRequests(), 0);
        QCOMPARE(view->listOpacity(), 1.0);
        QVERIFY(!view->loadingAnimation()->isPlaying());
        // Once for the visit and once for the refresh.
        QCOMPARE(m_f.listings(third).size(), 2);
    }

    // The refresh's requests equal the pending first pages and are not sent; their answers
    // end the overlay.
    void aRefreshWhileTheFirstPagesArePendingSendsNothingNew()
    {
        QVERIFY(startDevice());
        QVERIFY(m_f.startApp());
        // No limit on how often it applies is set here, unlike in the other tests; both roots are
        // slowed before the screen opens, so both first pages are still pending at the refresh.
        FakeFault slow;
        slow.delayMs = 300;
        for (const QString &href : rootHrefs())
            m_f.server().script("GET", QRegularExpression::escape(href), slow);
        MediaSourcesView *view = openLibrary();
        QVERIFY(view);
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        QCOMPARE(m_f.directories()->pendingTasks().size(), 2);
        view->viewMenuItems().value(1)->trigger();
        QVERIFY(view->isLoadingOverlayShown());
        // The refresh adds no task, yet its overlay is up: the two answers already awaited have to
        // count for it too.
        QCOMPARE(m_f.directories()->pendingTasks().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!view->isLoadingOverlayShown(), 10000);
        QVERIFY(m_f.settle());
        QCOMPARE(rootListings(), 2);
    }

    void leavingDuringARefreshHidesTheOverlayAtOnce()
    {
        QVERIFY(startDevice());
        QVERIFY(m_f.startApp());
        MediaSourcesView *view = openLibrary();
        QVERIFY(view);
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        QVERIFY(m_f.settle());
        // Set only after the first pages are in, so it is the refresh's request that is still
        // under way when the screen is left.
        FakeFault slow;
        slow.delayMs = 500;
        m_f.server().script("GET", QRegularExpression::escape(rootHrefs()[0]), slow);
        view->viewMenuItems().value(1)->trigger();
        QVERIFY(view->isLoadingOverlayShown());
        // A QPointer turns null when its object is destroyed, so the next checks can tell a hidden
        // view from a deleted one.
        const QPointer<MediaSourcesView> left(view);
        m_f.push(QStringLiteral("MediaCollectionView"), QVariant::fromValue(AssetCache::instance().getAsset(rootHrefs()[0])));
        QVERIFY(left); // deleted later
        QVERIFY(!left->isLoadingOverlayShown());
        QVERIFY(!left->loadingAnimation()->isPlaying());
    }

    // Only a source whose every child is loaded and is a song opens in the music player.
    void aSourceOpensByWhatItHolds_data()
    {
        // The columns are the source to open, whether its listing is in before it is opened, and
        // the screen expected. Of the 80 songs a first page of 50 leaves 30 unloaded, so that
        // source does not count as all songs.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("screen");
        QTest::newRow("12 songs, all loaded") << "Jukebox" << true << "MusicView";
        QTest::newRow("first listing not in") << "Jukebox" << false << "MediaCollectionView";
        QTest::newRow("80 songs, 50 loaded") << "Big band" << true << "MediaCollectionView";
        QTest::newRow("mixed, all loaded") << "Family Library" << true << "MediaCollectionView";
    }

    void aSourceOpensByWhatItHolds()
    {
        QFETCH(QString, source);
        QFETCH(bool, listed);
        QFETCH(QString, screen);
        QVERIFY(startDevice());
        addJukebox(QStringLiteral("Jukebox"), QStringLiteral("MyComputers"), 12);
        addJukebox(QStringLiteral("Big band"), QStringLiteral("ExternalStorage"), 80);
        QVERIFY(m_f.startApp());
        // The tile is found by the source's name, as its position follows the user's order. It
        // stays -1 when no root has that name, and the check after the loop stops the test.
        int index = -1;
        QString href;
        const QList<const FakeAsset *> roots = m_f.library().mediaSourceRoots();
        for (int i = 0; i < roots.size(); ++i) {
            if (roots[i]->name == source) {
                index = i;
                href = roots[i]->href;
            }
        }
        QVERIFY(index >= 0);
        // With the answer held back and no settle() below, the source is opened while none of its
        // children is known.
        if (!listed) {
            FakeFault slow;
            slow.delayMs = 1000;
            m_f.server().script("GET", QRegularExpression::escape(href), slow);
        }
        MediaSourcesView *view = openLibrary();
        QVERIFY(view);
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        if (listed)
            QVERIFY(m_f.settle());
        // Drops what was recorded on the way here, so that exactly one entry stands for the opened
        // source.
        m_f.pushes->entries.clear();

        view->mediaSourceList()->setSelectedIndex(index);
        QCOMPARE(m_f.pushes->entries.size(), 1);
        // The body is a list: the name of the screen first, then the data handed to it.
        const QVariantList body = m_f.pushes->entries.first().body.toList();
        QCOMPARE(body.value(0).toString(), screen);
        const AssetVO::Ptr root = AssetCache::instance().getAsset(href);
        // The music player gets a collection around the source, with no song picked and no
        // automatic start; the other screen gets the folder node itself.
        if (screen == u"MusicView") {
            const auto collection = body.value(1).value<std::shared_ptr<MediaCollectionVO>>();
            QVERIFY(collection);
            QCOMPARE(collection->dataProviderAsset(), root);
            QVERIFY(!collection->startAsset());
            QVERIFY(!collection->autoStart());
        } else {
            QCOMPARE(body.value(1).value<std::shared_ptr<FolderVO>>(), root);
        }
    }

    // The tiles are the signed-in user's media sources at every listing, each the record the
    // identity map already holds for it, else a new one.
    void theTilesFollowTheUsersMediaSources_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a root already in the map") << "known root";
        QTest::newRow("a source added, next visit") << "next visit";
        QTest::newRow("a source added, refresh") << "refresh";
    }

    void theTilesFollowTheUsersMediaSources()
    {
        QFETCH(QString, how);
        QVERIFY(startDevice());
        QVERIFY(m_f.startApp());
        QStringList hrefs = rootHrefs();
        // Reached the map another way: as a search result or a listed entry would.
        const AssetVO::Ptr known = how == u"known root" ? m_f.listedNode(m_f.library().find(hrefs[1])) : nullptr;
        MediaSourcesView *view = openLibrary();
        QVERIFY(view);
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        QVERIFY(m_f.settle());
        // A copy of the pointers, taken before the sources change, so the nodes can be compared
        // one by one afterwards.
        const std::vector<AssetVO::Ptr> before = view->rootFolders()->toVector();
        QCOMPARE(before.size(), size_t(2));
        QCOMPARE(before[0]->name(), QStringLiteral("My Library"));
        QCOMPARE(before[1]->name(), QStringLiteral("Family Library"));
        // This row ends here: the node made before the visit must be the one behind the second
        // tile.
        if (known) {
            QCOMPARE(before[1], known);
            return;
        }

        // The user record of a later sign-in names one more source.
        hrefs << m_f.addSource(QStringLiteral("My Computers"), QStringLiteral("MyComputers"));
        const FakeDevice::Account *account = m_f.device().account(FakeServerFixture::USER_NAME);
        QVERIFY(account);
        // Built from the account after addSource(), so the record names the new source; set any
        // earlier, it would still list two.
        ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(m_f.device().userElement(*account)));
        if (how == u"next visit") {
            m_f.pop();
            view = openLibrary();
            QVERIFY(view);
            m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        } else {
            // A refresh on the open screen does not wait for the set-up delay, so the clock is not
            // moved in this branch.
            view->viewMenuItems().value(1)->trigger();
        }
        QVERIFY(m_f.settle());
        const std::vector<AssetVO::Ptr> after = view->rootFolders()->toVector();
        QCOMPARE(after.size(), size_t(3));
        // The old nodes must stay the same objects; just the third is new, and it is asked for
        // once whichever way it arrived.
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after[1], before[1]);
        QCOMPARE(after[2], AssetCache::instance().getAsset(hrefs[2]));
        QCOMPARE(after[2]->name(), QStringLiteral("My Computers"));
        QCOMPARE(m_f.listings(hrefs[2]).size(), 1);
        QCOMPARE(view->mediaSourceList()->count(), 3);
        QVERIFY(!view->isLoadingOverlayShown());
    }

    // A listing the device refused, or answered with something that is no XML, is shown as
    // such through the error dialog, with the error's text; the tiles show no counts they do
    // not know; a refresh asks again.
    void aFailedListingSaysSo_data()
    {
        QTest::addColumn<int>("error"); // 0: a body that is no XML
        QTest::newRow("error document") << 1001;
        QTest::newRow("not XML") << 0;
    }

    void aFailedListingSaysSo()
    {
        QFETCH(int, error);
        QVERIFY(startDevice());
        QVERIFY(m_f.startApp());
        m_f.app().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_f.app()));
        for (const QString &href : rootHrefs())
            m_f.server().script("GET", QRegularExpression::escape(href), BrowsingScreenFixture::failedListing(error));
        MediaSourcesView *view = openLibrary();
        QVERIFY(view);
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        QVERIFY(m_f.settle());

        const QList<ErrorDialog *> dialogs = m_f.errorDialogs();
        // Both listings fail, yet a single dialog is expected.
        QCOMPARE(dialogs.size(), 1);
        // Row 1001 expects its own code back; row 0 stands for the unreadable body and expects
        // CANNOT_PARSE_XML.
        QCOMPARE(dialogs.first()->error().errorID(), error ? error : int(MarvossError::CANNOT_PARSE_XML));
        QVERIFY(!dialogs.first()->messageText().isEmpty());
        // A missing tile gives a text of its own, so it cannot pass for a tile whose details are
        // empty.
        const auto details = [view](int i) {
            auto *tile = dynamic_cast<FolderThumbnail *>(view->mediaSourceList()->rendererAt(i));
            return tile ? tile->detailsLabel()->text() : QStringLiteral("no tile");
        };
        view->mediaSourceList()->layoutNow();
        QCOMPARE(details(0), QString());
        QCOMPARE(details(1), QString());

        QVERIFY(m_f.closeErrorDialogs());
        // The faults go first, so that the refresh gets real listings, and the log with them, so
        // that the two requests counted below are the refresh's own.
        m_f.server().clearScripts();
        m_f.server().clearLog();
        view->viewMenuItems().value(1)->trigger();
        QVERIFY(m_f.settle());
        QCOMPARE(rootListings(), 2);
        QVERIFY(m_f.errorDialogs().isEmpty());
        QVERIFY(details(0).startsWith(u'('));
        QVERIFY(view->rootFolders()->at(1)->loadedChildren() > 0);
    }

    // The demo library: its two sources as folder tiles, one above the other, each showing
    // its first children; the family's photo in its own colour inside the family's tile.
    void screenshotOfTheMediaLibrary()
    {
        QVERIFY(startDevice());
        QVERIFY(m_f.startApp());
        m_f.app().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_f.app()));
        MediaSourcesView *view = openLibrary();
        QVERIFY(view);
        m_f.clock().advance(MediaSourcesViewMediator::INIT_DELAY_MS);
        QVERIFY(m_f.settle());

        const QList<const FakeAsset *> roots = m_f.library().mediaSourceRoots();
        // value() gives null when there is no second source, which the next line catches before
        // the pointer is used.
        const FakeAsset *family = roots.value(1);
        QVERIFY(family);
        const QColor garden = m_f.library().thumbnailColour(family->children.value(0));
        OvList *list = view->findChild<OvList *>(QStringLiteral("mediaSourceList"));
        QVERIFY(list);
        // itemRect() is in the viewport's coordinates while the screenshot is of the whole window,
        // so the corner is mapped: an item at y = 0 in a viewport that starts at y = 100 is found
        // at y = 100. Worked out anew at each call, it follows a changed layout.
        const auto tileRect = [&](int i) {
            const QRect r = list->itemRect(i);
            return QRect(list->viewport()->mapTo(&m_f.app(), r.topLeft()), r.size());
        };
        const auto gardenIn = [&](const QImage &shot, int i) {
            return count(shot, tileRect(i), [&](QRgb p) { return near(p, garden); });
        };
        QImage shot;
        // Each poll takes a new picture and then tests it. The outer parentheses keep the comma
        // from splitting the macro's arguments, and the picture that passed stays in shot for all
        // the checks below.
        QTRY_VERIFY_WITH_TIMEOUT((shot = m_f.app().grab().toImage().convertToFormat(QImage::Format_RGB32),
                                  gardenIn(shot, 1) > 400),
                                 10000);
        QCOMPARE(shot.size(), QSize(480, 800));
        QVERIFY(shot.save(BrowsingScreenFixture::screenshotPath(QStringLiteral("media-library-480x800.png"))));

        // Both tiles on screen, one above the other, each with its folder's front.
        const QRect mine = tileRect(0);
        const QRect theirs = tileRect(1);
        // bottom() is the last row inside the upper tile, so < means that the two share no row.
        QVERIFY(mine.bottom() < theirs.top());
        // Only the centre has to be visible; the lower tile may run past the edge of the window,
        // and count() clips it there.
        QVERIFY(shot.rect().contains(theirs.center()));
        const QColor front(0xf2, 0xbd, 0x4f);
        for (int i : {0, 1})
            QVERIFY2(count(shot, tileRect(i), [&](QRgb p) { return near(p, front); }) > 2000, qPrintable(QString::number(i)));
        // My Library shows its sub-folders closed in its folder; the garden is the family's only.
        const QColor paper(0xfb, 0xf4, 0xe4);
        QVERIFY(count(shot, mine, [&](QRgb p) { return near(p, paper); }) > 300);
        // Exactly none: a single pixel near the garden's colour in the first tile fails this, so
        // that colour must stay apart from the others drawn there.
        QCOMPARE(gardenIn(shot, 0), 0);
        QVERIFY(!view->isLoadingOverlayShown());
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("folderName"))->text().isEmpty(), false);
    }
};

QTEST_MAIN(TestMediaSourcesView)
#include "tst_MediaSourcesView.moc"
