/*
 * Drives the album owners screen against a fake device and checks its rows, its spinner and the
 * listing that is kept between visits. A test starts the app, pushes the screen, then compares
 * what the list shows with the view's listing() and with the static
 * AlbumSourcesViewMediator::albumListing(). Tests that need a waiting or failing device script the
 * gallery request before the step that sends it: a held answer freezes the waiting state until
 * releaseHeld(), an error code refuses the request. The helpers look up the active screen afresh
 * at each call, because pushing and popping change it.
 */
#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/UserAlbumVO.h"
#include "model/UserVO.h"
#include "platform/ResourceManager.h"
#include "screens/AlbumSourcesView.h"
#include "screens/AlbumSourcesViewInnerClass0.h"
#include "screens/AlbumSourcesViewMediator.h"
#include "screens/AlbumsView.h"
#include "screens/HomeView.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/lists/OvList.h"
#include "ui/skins/Spinner.h"

#include "support/widgets/DeviceApp.h"
#include "support/widgets/ScreenRegistration.h"

#include <QAction>
#include <QtTest>

#include <cstddef>
#include <new>

namespace {
// One place for one record: every record made through it stands at the same address, as a
// record made after a freed one may.
struct alignas(std::max_align_t) Slot
{
    // Has to hold the record together with the control block that std::allocate_shared places in
    // the same allocation; allocate() refuses anything larger.
    unsigned char bytes[4096];
    // One record at a time: a second one asked for while the first still holds the place gets
    // std::bad_alloc instead of overwriting it.
    bool used = false;
};
// Shared by all instantiations of SameAddress, since allocate_shared asks for memory through a
// rebound type and not through SameAddress<UserVO> itself.
Slot g_slot;

template<class T>
struct SameAddress
{
    using value_type = T;
    SameAddress() = default;
    // Needed for rebinding: allocate_shared converts the allocator to one for its own internal
    // type. There is no state to carry over.
    template<class U>
    SameAddress(const SameAddress<U> &)
    {
    }
    T *allocate(std::size_t n)
    {
        if (g_slot.used || n * sizeof(T) > sizeof(g_slot.bytes))
            throw std::bad_alloc();
        g_slot.used = true;
        // Raw storage, the same start address each time; allocate_shared constructs the record in
        // it.
        return reinterpret_cast<T *>(g_slot.bytes);
    }
    // With allocate_shared this runs only when the last weak_ptr has gone as well as the last
    // shared_ptr, so a forgotten reference of either kind keeps the place taken.
    void deallocate(T *, std::size_t) { g_slot.used = false; }
    template<class U>
    bool operator==(const SameAddress<U> &) const
    {
        // All instances use the one slot, so memory taken through one may be given back through
        // another.
        return true;
    }
};

FakeFault held()
{
    FakeFault f;
    f.held = true;
    return f;
}

FakeFault withError(int code)
{
    FakeFault f;
    f.errors = {{code, QStringLiteral("refused")}};
    return f;
}

const QString GALLERY = QStringLiteral(".*/gallery");

// Looked up when a test compares its rows, by which time the app has been started, so the expected
// text follows the resource bundle.
QString allAlbums()
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME,
                                                 QStringLiteral("mobile.modules.albums.all.title"));
}
} // namespace

class TestAlbumSourcesView : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    DeviceApp m_a;

    AlbumSourcesView *owners() const { return m_a.activeAs<AlbumSourcesView>(); }

    // The rows as the list shows them.
    QStringList rows() const
    {
        QStringList out;
        OvList *list = owners() ? owners()->albumSourcesList() : nullptr;
        // Without an active owners screen the loop does not run, and the result is empty, just as
        // for a list without rows.
        for (int i = 0; list && i < list->count(); ++i) {
            const auto source = list->model()->itemAt(i).value<std::shared_ptr<UserAlbumVO>>();
            // A row that holds no album source still counts, as "?", so that it shows up in a
            // failed comparison.
            out << (source ? AlbumSourcesViewInnerClass0::getSourceLabel(*source) : QStringLiteral("?"));
        }
        return out;
    }

    // Also false when the owners screen is not the active one.
    bool spinning() const { return owners() && owners()->loadingAnimation()->isPlaying(); }

    // Opens the screen and waits for its listing.
    bool openOwners()
    {
        m_a.push(QStringLiteral("AlbumSourcesView"));
        // A stopped spinner alone is not enough, because a failed listing stops it too; in that
        // case this waits out the ten seconds and returns false.
        return owners() && QTest::qWaitFor([this] { return owners() && !spinning() && owners()->listing(); }, 10000);
    }

private Q_SLOTS:
    // Qt Test calls this after every test and every data row, even when a failed check has
    // returned early.
    void cleanup() { m_a.stop(); }

    void withoutAlbumsTheOnlyRowIsAllAlbumsWithNone()
    {
        QVERIFY2(m_a.start([](FakeDevice &d) { d.setLibrary(FakeLibrary()); }), qPrintable(m_a.errorString()));
        QVERIFY(openOwners());
        QCOMPARE(rows(), QStringList{allAlbums() + " (0)"});
    }

    // Owners in the order of their first album, then the owner of all albums, whose albums
    // are the very records of the owners' lists, owner by owner.
    void theAllAlbumsRowHoldsTheOwnersAlbumsInOrder()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwners());
        QCOMPARE(rows(), (QStringList{"demo (2)", "Rose Demo (2)", allAlbums() + " (4)"}));
        const auto listing = owners()->listing();
        std::vector<std::shared_ptr<AlbumVO>> owned;
        for (int i = 0; i < 2; ++i) {
            for (const auto &album : listing->at(i)->albums()->storedItems())
                owned.push_back(album);
        }
        // Compares shared pointers element by element, so equal copies of the albums would fail.
        // The first owner has two albums (0 and 1), which makes index 2 the second owner's first.
        QVERIFY(listing->at(2)->albums()->storedItems() == owned);
        QCOMPARE(owned.at(2)->name(), QStringLiteral("Garden days"));
        QCOMPARE(AlbumSourcesViewMediator::albumListing(), listing);
    }

    // The last listing shows at once, without the spinner, while a new one is asked for; the
    // new one takes its place when it arrives.
    void aSecondVisitShowsTheLastListingUntilTheNewOneArrives()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwners());
        const auto first = owners()->listing();
        m_a.push(QStringLiteral("HomeView"));
        FakeAsset more;
        more.name = QStringLiteral("Winter");
        more.type = QStringLiteral("folder");
        more.album = true;
        more.owner = FakeServerFixture::USER_NAME;
        m_a.device().library().add({}, more);
        // Scripted before popView(), which makes the screen ask again; the old listing can then be
        // looked at while the answer is held.
        m_a.server().script("GET", GALLERY, held());

        m_a.navigator()->popView();
        QVERIFY(owners());
        QCOMPARE(owners()->listing(), first);
        QVERIFY(!spinning());
        QTRY_COMPARE(m_a.server().heldCount(), 1);
        QCOMPARE(rows().size(), 3);

        m_a.server().releaseHeld();
        QTRY_VERIFY(owners()->listing() != first);
        // The added album belongs to the demo user: that row goes from 2 to 3, and the total from
        // 4 to 5.
        QCOMPARE(rows(), (QStringList{"demo (3)", "Rose Demo (2)", allAlbums() + " (5)"}));
        QCOMPARE(AlbumSourcesViewMediator::albumListing(), owners()->listing());
    }

    // Both records of a data row carry the same userName, so the name never tells the two sign-ins
    // apart; the second row makes their addresses equal as well.
    void anotherSignInStartsWithoutTheListing_data()
    {
        QTest::addColumn<bool>("sameAddress");
        QTest::addColumn<QString>("userName");
        QTest::newRow("another user") << false << "ann";
        QTest::newRow("a new record where the freed one stood") << true << "demo";
    }
    // Signed out and in again: the first visit shows no row under the turning spinner,
    // whoever signs in and wherever the new user record lies.
    void anotherSignInStartsWithoutTheListing()
    {
        QFETCH(bool, sameAddress);
        QFETCH(QString, userName);
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
        const auto makeUser = [this, sameAddress, userName]() -> std::shared_ptr<UserVO> {
            XmlElement::Ptr element = m_a.device().userElement(*m_a.device().account(FakeServerFixture::USER_NAME));
            element->setAttribute(u"username", userName);
            element->setAttribute(u"href", QString(FakeDevice::API + "/accounts/users/" + userName));
            if (sameAddress)
                return std::allocate_shared<UserVO>(SameAddress<UserVO>(), element);
            return std::make_shared<UserVO>(element);
        };
        std::shared_ptr<UserVO> before = makeUser();
        // Kept only to compare addresses; it is not dereferenced once the record is gone.
        const UserVO *address = before.get();
        shell->setUser(before);
        QVERIFY(openOwners());
        QVERIFY(AlbumSourcesViewMediator::albumListing());
        m_a.push(QStringLiteral("HomeView"));

        // The shell's reference and the local one must both go before makeUser() runs again. With
        // sameAddress set, a record still alive would keep the slot taken and the second
        // allocation would throw.
        shell->setUser(nullptr);
        before.reset();
        const std::shared_ptr<UserVO> after = makeUser();
        if (sameAddress)
            QCOMPARE(after.get(), address);
        shell->setUser(after);
        m_a.server().script("GET", GALLERY, held());
        m_a.push(QStringLiteral("AlbumSourcesView"));
        QVERIFY(owners());
        QCOMPARE(rows(), QStringList());
        QVERIFY(spinning());
        QVERIFY(!AlbumSourcesViewMediator::albumListing());

        QTRY_COMPARE(m_a.server().heldCount(), 1);
        m_a.server().releaseHeld();
        QTRY_VERIFY(!spinning());
        QCOMPARE(rows().size(), 3);
    }

    void aFailedListingEndsTheSpinner_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("device error") << 4;
        QTest::newRow("session time-out") << 401;
        QTest::newRow("forbidden") << 403;
        QTest::newRow("release mismatch") << 15;
    }
    // Whether or not the failure reaches the albums proxy's caller, the spinner stops and the
    // list stays empty.
    void aFailedListingEndsTheSpinner()
    {
        QFETCH(int, code);
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        // Set before the push, since opening the screen sends the request.
        m_a.server().script("GET", GALLERY, withError(code));
        m_a.push(QStringLiteral("AlbumSourcesView"));
        QVERIFY(spinning());
        QTRY_VERIFY_WITH_TIMEOUT(!spinning(), 10000);
        QCOMPARE(rows(), QStringList());
        QVERIFY(!AlbumSourcesViewMediator::albumListing());
    }

    // Refresh empties the list and turns the spinner until the new listing arrives; the last
    // listing stays kept until then.
    void refreshEmptiesTheListUntilTheAnswer()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwners());
        const auto first = owners()->listing();
        m_a.server().script("GET", GALLERY, held());
        owners()->viewMenuItems().at(1)->trigger(); // Search, Refresh, Logout
        QCOMPARE(rows(), QStringList());
        QVERIFY(spinning());
        QCOMPARE(AlbumSourcesViewMediator::albumListing(), first);
        QTRY_COMPARE(m_a.server().heldCount(), 1);
        m_a.server().releaseHeld();
        QTRY_VERIFY(!spinning());
        QCOMPARE(rows().size(), 3);
    }

    void aRowOpensThatOwnersAlbums()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwners());
        // Taken before the selection: once the albums screen is active, owners() no longer gives
        // the owners screen.
        const auto rose = owners()->listing()->at(1);
        owners()->albumSourcesList()->setSelectedIndex(1);
        auto *albums = m_a.activeAs<AlbumsView>();
        QVERIFY(albums);
        QCOMPARE(albums->albumsSource(), rose);
        QCOMPARE(m_a.navigator()->length(), 3);
    }

    // Against the fake device: three rows under the title bar, each with its picture and its
    // text, the family picture on the last one only.
    void rendersAtPhoneSize()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openOwners());
        QVERIFY(m_a.showAndSettle());
        OvList *list = owners()->albumSourcesList();
        list->layoutNow();
        const QImage shot = m_a.screenshot(QStringLiteral("album-owners-480x800.png"));
        QCOMPARE(shot.size(), QSize(480, 800));

        // Each channel may differ by up to 23: for a wanted red of 0x2f (47), 24 to 70 passes.
        // This leaves room for smoothed edges.
        const auto near = [](QRgb c, QRgb want) {
            return qAbs(qRed(c) - qRed(want)) < 24 && qAbs(qGreen(c) - qGreen(want)) < 24
                   && qAbs(qBlue(c) - qBlue(want)) < 24;
        };
        // QRect's bottom() and right() are the last pixels inside, hence <=: a rectangle of height
        // 10 at top 0 has bottom 9.
        const auto count = [&shot](const QRect &area, auto match) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += match(shot.pixel(x, y)) ? 1 : 0;
            return n;
        };
        const QRgb person = qRgb(0x2f, 0x67, 0x98);
        const QRgb family = qRgb(0xc0, 0x7a, 0x1c);
        // Judged by the brightest channel, so neither picture colour counts as text: their highest
        // channels are 0x98 (152) and 0xc0 (192), well above 90.
        const auto dark = [](QRgb c) { return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 90; };
        for (int row = 0; row < 3; ++row) {
            // itemRect() is relative to the list's viewport, while the screenshot is read in the
            // app window's coordinates.
            const QRect item = list->itemRect(row).translated(list->viewport()->mapTo(&m_a.app(), QPoint(0, 0)));
            // Checked before any pixel is read, so that the rows of pixels counted below lie
            // within the 800-pixel-high shot.
            QVERIFY2(item.bottom() < 800 && item.top() > 56,
                     qPrintable(QStringLiteral("row %1 at %2").arg(row).arg(item.top())));
            // The left 110 pixels are searched for the picture and the rest for the text; an item
            // 480 wide leaves 370 for text.
            const QRect icon(item.left(), item.top(), 110, item.height());
            const QRect text(item.left() + 110, item.top(), item.width() - 110, item.height());
            const int people = count(icon, [&](QRgb c) { return near(c, person); });
            const int families = count(icon, [&](QRgb c) { return near(c, family); });
            const QString seen = QStringLiteral("row %1: person %2, family %3").arg(row).arg(people).arg(families);
            // Rows 0 and 1 are single owners and must show only the person colour; row 2 holds all
            // albums and must show only the family colour. Requiring zero of the other colour
            // catches swapped pictures.
            QVERIFY2(row < 2 ? people > 600 && families == 0 : families > 600 && people == 0, qPrintable(seen));
            QVERIFY2(count(text, dark) > 80, qPrintable(QStringLiteral("row %1 has no text").arg(row)));
        }
    }
};

// The class with Q_OBJECT is defined in this source, so its moc output is included here, after the
// class, for the test to link.
QTEST_MAIN(TestAlbumSourcesView)
#include "tst_AlbumSourcesView.moc"
