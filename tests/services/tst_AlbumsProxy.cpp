/*
 * Drives AlbumsProxy against a fake device whose replies are scripted per path, and checks both
 * the notifications sent and the requests the device logged. Each test starts from a fresh proxy
 * and a fresh recorder registered on the facade, so counts begin at zero. A test scripts its reply
 * first, then calls the proxy, then spins the event loop until the recorder or the server's log
 * shows the expected number. The load tests hold replies back on purpose, which freezes the proxy
 * with some loads sent and others waiting. Release counters tell whether a load that ends without
 * a success still lets its caller go.
 */
#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/UserAlbumVO.h"
#include "remote/RequestReleaseScope.h"
#include "services/AlbumsProxy.h"
#include "services/ContentsRequestNumber.h"

#include "remote/BrowsingFixture.h"
#include "shell/ShellTestDoubles.h"

#include <QtTest>

namespace {

// The body replaces what the device would have answered by itself; a delay of 0 is the default.
FakeFault withBody(const QByteArray &body, int delayMs = 0)
{
    FakeFault f;
    f.body = body;
    f.delayMs = delayMs;
    return f;
}

// A request that meets this fault stays unanswered until the test calls releaseHeld(), so the
// number of loads in flight is under the test's control and not a matter of timing.
FakeFault held()
{
    FakeFault f;
    f.held = true;
    return f;
}

FakeFault withErrors(QList<std::pair<int, QString>> errors)
{
    FakeFault f;
    f.errors = std::move(errors);
    return f;
}

// A null owner leaves the attribute out altogether, while an empty but non-null one would still
// write ownerFullName="". For example, album("a1", "Ann") yields name="a1",
// href="/api/2.0/rest/albums/a1" and ownerFullName="Ann".
QByteArray album(const QString &slug, const QString &owner)
{
    const QString ownerAttribute = owner.isNull() ? QString() : QStringLiteral(" ownerFullName=\"%1\"").arg(owner);
    // Both values go in through one arg() call, so a percent sign and digit inside the slug or the
    // owner is not taken for a placeholder.
    return QStringLiteral("<file type=\"folder\" canDownload=\"true\" name=\"%1\" href=\"/api/2.0/rest/albums/%1\" nbFiles=\"0\"%2/>")
        .arg(slug, ownerAttribute)
        .toUtf8();
}

} // namespace

// The album listing and album pages through the albums proxy, against the fake device.
class TestAlbumsProxy : public QObject
{
    Q_OBJECT

private:
    BrowsingFixture m_b;
    std::shared_ptr<AlbumsProxy> m_proxy;
    std::shared_ptr<RecordingMediator> m_events;

    // The path is a regular expression, so any prefix before /gallery matches. It must be scripted
    // before the proxy is asked.
    void scriptGallery(const QByteArray &files, int delayMs = 0)
    {
        m_b.server().script("GET", ".*/gallery", withBody("<files>" + files + "</files>", delayMs));
    }
    // Returns null after ten seconds without a success. It reads the last entry, not the first
    // success, so it fits tests where the listing is the latest thing recorded.
    std::shared_ptr<UserAlbumList> listing()
    {
        if (!QTest::qWaitFor([&] { return m_events->count(Constants::GET_ALBUM_LISTING_SUCCESS) > 0; }, 10000))
            return nullptr;
        return m_events->entries.last().body.value<std::shared_ptr<UserAlbumList>>();
    }

private Q_SLOTS:
    // Runs before each test. The fixture is reset and started before the facade is fetched, so the
    // proxy and the recorder are registered on the facade this test will use.
    void init()
    {
        BrowsingFixture::reset();
        QVERIFY(m_b.start());
        auto *facade = ApplicationFacade::getInstance(BrowsingFixture::KEY);
        m_proxy = std::make_shared<AlbumsProxy>();
        facade->registerProxy(m_proxy);
        // A count of zero in a test says something only about a name in this list.
        m_events = std::make_shared<RecordingMediator>(
            QStringLiteral("events"),
            QStringList{Constants::GET_ALBUM_LISTING_SUCCESS, Constants::GET_ALBUM_LISTING_FAULT, Constants::GET_ALBUM_CONTENT_SUCCESS,
                        Constants::GET_ALBUM_SELECTION_CONTENTS_SUCCESS, Constants::GET_ALBUM_CONTENT_FAILURE,
                        Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR});
        facade->registerMediator(m_events);
    }

    // Gives up the test's own shares before the fixture stops; the facade was handed the same
    // pointers in init().
    void cleanup()
    {
        m_events.reset();
        m_proxy.reset();
        m_b.stop();
    }

    void theListingGroupsAlbumsByOwnerInOrderOfFirstAppearance()
    {
        // Kept alive through the listing so that the entry with the same href can be compared with
        // it by pointer. Inside this test the name hides the held() helper.
        const auto held = m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM);
        // The order is chosen to exercise the grouping: Ann comes back after Bob, n1 has no owner,
        // the image must be dropped, "ann" differs from "Ann" only in case, and the last folder
        // returns to Bob's group long after it was opened.
        scriptGallery(album("a1", "Ann") + album("b1", "Bob") + album("a2", "Ann") + album("n1", QString())
                      + "<file type=\"image\" name=\"stray.jpg\" href=\"/stray\"/>" + album("ann", "ann")
                      + QStringLiteral("<file type=\"folder\" canDownload=\"true\" href=\"%1\" ownerFullName=\"Bob\"/>")
                            .arg(BrowsingFixture::BEST_ALBUM)
                            .toUtf8());
        m_proxy->getAlbumListing(ModuleShell::getInstance()->user());
        const auto groups = listing();
        QVERIFY(groups);
        QStringList seen;
        // Each group is flattened to its owner and the last segment of each href, so Ann's two
        // albums become "Ann:a1,a2" and the group without an owner starts with a bare colon.
        for (const auto &group : groups->storedItems()) {
            QStringList names;
            for (const auto &a : group->albums()->storedItems())
                names << a->href().section(u'/', -1);
            seen << group->owner() + u':' + names.join(u',');
        }
        QCOMPARE(seen, (QStringList{"Ann:a1,a2", "Bob:b1,best-of-the-holiday", ":n1", "ann:ann"}));
        // The albums are the shared nodes of their hrefs.
        QCOMPARE(groups->at(1)->albums()->at(1), held);
        QCOMPARE(AssetCache::instance().getAsset("/api/2.0/rest/albums/a1"), groups->at(0)->albums()->at(0));
        QCOMPARE(m_events->count(Constants::SYSTEM_ERROR), 0);
    }

    void anEmptyListingIsAnEmptyList()
    {
        // The empty argument makes the reply "<files></files>", a valid answer without entries.
        scriptGallery({});
        m_proxy->getAlbumListing(ModuleShell::getInstance()->user());
        const auto groups = listing();
        // Null here would mean that no success arrived in time; an empty listing is a real list of
        // size 0.
        QVERIFY(groups);
        QCOMPARE(groups->size(), 0);
    }

    // The list objects differ from one answer to the next, but the albums in them are the same
    // shared nodes, so a holder of an old list still sees the current album objects.
    void eachListingIsANewList()
    {
        m_proxy->getAlbumListing(ModuleShell::getInstance()->user());
        m_proxy->getAlbumListing(ModuleShell::getInstance()->user());
        QTRY_COMPARE_WITH_TIMEOUT(m_events->count(Constants::GET_ALBUM_LISTING_SUCCESS), 2, 10000);
        const auto first = m_events->entries.at(0).body.value<std::shared_ptr<UserAlbumList>>();
        const auto second = m_events->entries.at(1).body.value<std::shared_ptr<UserAlbumList>>();
        QVERIFY(first && second && first != second);
        QCOMPARE(first->size(), 2); // the demo library: two owners, two albums each
        QCOMPARE(first->at(0)->albums()->size(), 2);
        QCOMPARE(first->at(0)->albums()->at(0), second->at(0)->albums()->at(0));
    }

    void aListingFailureNamesTheUserWhoAskedAndReportsNothing()
    {
        // The gallery fails with error 4, which must come back unchanged in the notification's
        // body.
        m_b.server().script("GET", ".*/gallery", withErrors({{4, "disk"}}));
        const auto user = ModuleShell::getInstance()->user();
        m_proxy->getAlbumListing(user);
        QTRY_COMPARE_WITH_TIMEOUT(m_events->count(Constants::GET_ALBUM_LISTING_FAULT), 1, 10000);
        // The body is a pair: the user at index 0, the errors at index 1. value() gives a default
        // for an index out of range, so a body that is too short fails the comparison instead of
        // stopping the run.
        const QVariantList body = m_events->entries.last().body.toList();
        QCOMPARE(body.value(0).value<std::shared_ptr<UserVO>>(), user);
        QCOMPARE(body.value(1).value<MarvossErrors>().value(0).errorID(), 4);
        QCOMPARE(m_events->count(Constants::SYSTEM_ERROR), 0);
    }

    // The albums screen asks with the shell's user: with nobody signed in it must still hear
    // an answer, or its spinner turns for ever.
    void aListingAskedForWithNobodySignedInFailsWithoutARequest()
    {
        ModuleShell::getInstance()->setUser(nullptr);
        // Clears what was logged up to now, so that the empty log at the end speaks for this call
        // alone.
        m_b.server().clearLog();
        m_proxy->getAlbumListing(nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(m_events->count(Constants::GET_ALBUM_LISTING_FAULT), 1, 10000);
        const QVariantList body = m_events->entries.last().body.toList();
        QCOMPARE(body.value(1).value<MarvossErrors>().value(0).errorID(), -10006);
        QVERIFY(m_b.server().requests().isEmpty());
    }

    // Unlike folder requests, album loads are not matched against pending ones: two calls with
    // identical arguments make two requests, two numbers and two answers.
    void equalAlbumLoadsAreAllSent()
    {
        const auto best = m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM);
        const quint64 first = m_proxy->loadAlbumContents(best, 0, {}, 50, "all", "userOrdered", true);
        const quint64 second = m_proxy->loadAlbumContents(best, 0, {}, 50, "all", "userOrdered", true);
        QTRY_COMPARE_WITH_TIMEOUT(m_events->count(Constants::GET_ALBUM_CONTENT_SUCCESS), 2, 10000);
        QCOMPARE(m_b.requestsTo(BrowsingFixture::BEST_ALBUM).size(), 2);
        QCOMPARE(m_events->entries.last().body.value<std::shared_ptr<AlbumVO>>(), best);
        // Each answer names its own load.
        QVERIFY(first != 0 && second != 0 && first != second);
        // Both sides are sorted because the two answers may arrive in either order.
        QStringList types{m_events->entries.at(0).type, m_events->entries.at(1).type};
        types.sort();
        QStringList expected{ContentsRequestNumber::toType(first), ContentsRequestNumber::toType(second)};
        expected.sort();
        QCOMPARE(types, expected);
        // The owner's order, merged into the shared album.
        QCOMPARE(best->loadedChildren(), 3);
        // The "userOrdered" sort puts sunset-jpg first, although it comes last by name in the
        // holiday folder.
        QCOMPARE(best->getChildAt(0)->href(), BrowsingFixture::HOLIDAY + "/sunset-jpg");
        QCOMPARE(best->getChildAt(0), AssetCache::instance().getAsset(BrowsingFixture::HOLIDAY + "/sunset-jpg"));
    }

    // Six loads: four go out; each answer lets the next waiting one go, in the order asked.
    void albumLoadsGoOutFourAtATime()
    {
        // Escaped because script() takes a pattern, in which a dot in the path would otherwise
        // match any character.
        const QString path = QRegularExpression::escape(BrowsingFixture::BEST_ALBUM);
        m_b.server().script("GET", path, held());
        const auto best = m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM);
        // The length serves as a label: each load has its own, so the log shows which ones went
        // out and in what order.
        for (int length = 1; length <= 6; ++length)
            m_proxy->loadAlbumContents(best, 0, {}, length, "all");
        const auto sentLengths = [this] {
            QStringList lengths;
            for (const FakeHttpRequest &r : m_b.requestsTo(BrowsingFixture::BEST_ALBUM))
                lengths << r.queryValue("length");
            return lengths;
        };
        QTRY_COMPARE_WITH_TIMEOUT(m_b.server().heldCount(), 4, 10000);
        // The wait above ends as soon as four are held; this pause gives a wrongly sent fifth
        // request time to show up.
        QTest::qWait(100);
        QCOMPARE(sentLengths(), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(m_proxy->waitingLoads(), 2);
        // One answer frees one place, so length 5 goes out and length 6 stays behind. Four are
        // held again: 2, 3, 4 and 5.
        m_b.server().releaseHeld(1);
        QTRY_COMPARE_WITH_TIMEOUT(sentLengths().size(), 5, 10000);
        QTest::qWait(100);
        QCOMPARE(sentLengths().size(), 5);
        QCOMPARE(sentLengths().last(), QStringLiteral("5"));
        // Answers those four, which lets length 6 out. It meets the same script and is held in
        // turn, hence the second release below.
        m_b.server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(sentLengths().size(), 6, 10000);
        m_b.server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(m_events->count(Constants::GET_ALBUM_CONTENT_SUCCESS), 6, 10000);
        QCOMPARE(m_proxy->activeLoads(), 0);
    }

    // A reply that reaches no callback (session time-out) still ends its load: the waiting
    // ones go out, and each caller's release runs once.
    void aKeptReplyEndsItsLoad()
    {
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::BEST_ALBUM),
                            withErrors({{401, "expired"}}));
        const auto best = m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM);
        int released = 0;
        {
            // The scope closes before any reply is handled, so each load has to keep the release
            // for itself. Six loads made under one scope run it six times.
            const RequestReleaseScope release([&released] { ++released; });
            for (int i = 0; i < 6; ++i)
                m_proxy->loadAlbumContents(best, 0, {}, 50, "all");
        }
        QTRY_COMPARE_WITH_TIMEOUT(released, 6, 10000);
        // All six were sent, which shows that the four failed replies gave their places to the two
        // waiting loads.
        QCOMPARE(m_b.requestsTo(BrowsingFixture::BEST_ALBUM).size(), 6);
        QCOMPARE(m_events->count(Constants::GET_ALBUM_CONTENT_FAILURE), 0);
        QCOMPARE(m_proxy->activeLoads(), 0);
    }

    void waitingLoadsAreNotSentOnceTheirUserLeft()
    {
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::BEST_ALBUM), held());
        const auto best = m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM);
        for (int i = 0; i < 6; ++i)
            m_proxy->loadAlbumContents(best, 0, {}, 50, "all");
        QTRY_COMPARE_WITH_TIMEOUT(m_b.server().heldCount(), 4, 10000);
        // The user has to go while the replies are still held. Released earlier, they would free
        // places and the two waiting loads would be sent.
        ModuleShell::getInstance()->setUser(nullptr);
        m_b.server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(m_proxy->activeLoads(), 0, 10000);
        // Leaves time for a late fifth request before the log is counted.
        QTest::qWait(100);
        QCOMPARE(m_b.requestsTo(BrowsingFixture::BEST_ALBUM).size(), 4);
        QCOMPARE(m_proxy->waitingLoads(), 0);
    }

    // A screen that leaves drops its own waiting loads, each with its caller's release; the
    // loads of every other asker wait on and are sent in their turn.
    void anAskerDropsOnlyItsOwnWaitingLoads()
    {
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::BEST_ALBUM), held());
        const auto best = m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM);
        // Only the addresses of these two matter, as the identity of each asker; their values are
        // not used.
        const int leaving = 0;
        const int staying = 0;
        int leavingReleased = 0;
        int stayingReleased = 0;
        for (int i = 0; i < 6; ++i) {
            // Even turns belong to the leaving screen, which gets lengths 1, 3 and 5; the staying
            // one gets 2, 4 and 6.
            const bool mine = i % 2 == 0;
            // The flag is captured by value because it is gone when the release runs, while the
            // counters outlive the loop and are taken by reference. The scope is made anew for
            // each load, so each load carries its own owner's counter.
            const RequestReleaseScope release([&, mine] { ++(mine ? leavingReleased : stayingReleased); });
            m_proxy->loadAlbumContents(best, 0, {}, i + 1, "all", "name", false, AlbumsProxy::ALBUM_REQUEST,
                                       mine ? &leaving : &staying);
        }
        // Lengths 1 to 4 are sent; 5 (the leaving screen's) and 6 (the other's) wait.
        QTRY_COMPARE_WITH_TIMEOUT(m_b.server().heldCount(), 4, 10000);
        QCOMPARE(m_proxy->waitingLoads(), 2);
        // Removes length 5 and runs its release before returning, as the checks right below need
        // no wait. Lengths 1 and 3, from the same asker, are already sent and still get their
        // answers.
        m_proxy->dropWaitingLoads(&leaving);
        QCOMPARE(m_proxy->waitingLoads(), 1);
        QCOMPARE(leavingReleased, 1);
        QCOMPARE(stayingReleased, 0);
        m_b.server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(m_b.requestsTo(BrowsingFixture::BEST_ALBUM).size(), 5, 10000);
        QCOMPARE(m_b.requestsTo(BrowsingFixture::BEST_ALBUM).last().queryValue("length"), QStringLiteral("6"));
        m_b.server().releaseHeld();
        // Five answers: lengths 1, 2, 3, 4 and 6. The dropped load produces none.
        QTRY_COMPARE_WITH_TIMEOUT(m_events->count(Constants::GET_ALBUM_CONTENT_SUCCESS), 5, 10000);
        QCOMPARE(m_proxy->activeLoads(), 0);
        QCOMPARE(leavingReleased, 1); // answered loads release nothing
    }

    // After a sign-out no load is left without an end: the sent ones' replies and the waiting
    // ones that are not sent all run their caller's release, once each.
    void everyLoadOfAUserWhoLeftIsReleasedOnce()
    {
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::BEST_ALBUM), held());
        const auto best = m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM);
        int released = 0;
        {
            // One release is shared by the four loads that will be sent and the two that will
            // wait, so the expected total is 4 + 2 = 6.
            const RequestReleaseScope release([&released] { ++released; });
            for (int i = 0; i < 6; ++i)
                m_proxy->loadAlbumContents(best, 0, {}, 50, "all");
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_b.server().heldCount(), 4, 10000);
        ModuleShell::getInstance()->setUser(nullptr);
        m_b.server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(released, 6, 10000);
        // The count has just reached 6; the pause and the second check catch a load released
        // twice, which would bring it to 7.
        QTest::qWait(100);
        QCOMPARE(released, 6);
        QCOMPARE(m_b.requestsTo(BrowsingFixture::BEST_ALBUM).size(), 4);
        // The device did answer the four held requests, but with their user gone none of them is
        // announced.
        QCOMPARE(m_events->count(Constants::GET_ALBUM_CONTENT_SUCCESS), 0);
    }

    // A selection uses the same album path but has its own success notification, so a listener can
    // tell it from an ordinary page. Its request turns folders off and leaves out the song details
    // key.
    void anAlbumSelectionIsAnnouncedAsSuch()
    {
        const auto best = m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM);
        m_proxy->loadSelectionContents(best, 0, {}, 50, "image", "userOrdered");
        QTRY_COMPARE_WITH_TIMEOUT(m_events->count(Constants::GET_ALBUM_SELECTION_CONTENTS_SUCCESS), 1, 10000);
        const FakeHttpRequest request = m_b.requestsTo(BrowsingFixture::BEST_ALBUM).first();
        QCOMPARE(request.queryValue("folderfilter"), QStringLiteral("false"));
        QVERIFY(!request.hasQueryKey("audiodetails"));
    }

    void anAlbumFailureIsAnnouncedThenShown()
    {
        m_b.server().script("GET", QRegularExpression::escape(BrowsingFixture::BEST_ALBUM), withErrors({{18, "gone"}}));
        const quint64 number =
            m_proxy->loadAlbumContents(m_b.node<AlbumVO>(BrowsingFixture::BEST_ALBUM), 0, {}, 50, "all");
        // Both notifications are awaited because their order is checked next: the failure must
        // come before the error report.
        QTRY_COMPARE_WITH_TIMEOUT(m_events->entries.size(), 2, 10000);
        QCOMPARE(m_events->names(), (QStringList{Constants::GET_ALBUM_CONTENT_FAILURE, Constants::SYSTEM_ERROR}));
        QVERIFY(!m_events->entries.first().body.isValid());
        // Without a body, the number tells whose load failed.
        QCOMPARE(m_events->entries.first().type, ContentsRequestNumber::toType(number));
        QCOMPARE(m_events->entries.last().body.value<MarvossErrors>().value(0).errorID(), 18);
    }
};

// Supplies a main() with an event loop but no GUI. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAlbumsProxy)
#include "tst_AlbumsProxy.moc"
