/*
 * Checks which places the history pop-up under a screen's title offers, and what choosing one does
 * to the stack of screens. The list is first computed without the application: a mediator on a
 * bare view is given hand-built folders, albums and collections, and the names it returns are
 * compared. The other tests start the application, push screens, click the title label, select an
 * entry by index and then read the navigator's entries or the last recorded push. They share one
 * application object that is stopped after each test, so each of them has to start it and open its
 * screens again. Listings arrive asynchronously and closed pop-ups may linger, hence the waiting
 * checks.
 */
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "model/UserAlbumVO.h"
#include "screens/AlbumSourcesView.h"
#include "screens/AlbumSourcesViewMediator.h"
#include "screens/AlbumsView.h"
#include "screens/HomeView.h"
#include "shell/ApplicationFacade.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/OvViewMediator.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/frame/ViewRegistry.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/AssetIconFactory.h"
#include "ui/popups/OvViewHistoryList.h"
#include "ui/popups/OvViewHistoryPlaces.h"

#include "support/widgets/DeviceApp.h"
#include "support/widgets/ScreenRegistration.h"

#include <QLabel>
#include <QtTest>

namespace {
// Overrides nothing, so the list of places under test is the one OvViewMediator itself computes.
class PlaceMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("placeMediator");
    explicit PlaceMediator(OvView *view) : OvViewMediator(NAME, view) {}
};

// Any screen with title navigation, on any data.
class PlaceView : public OvView
{
    Q_OBJECT

public:
    // Q_INVOKABLE puts the constructor into the meta-object, which lets the class be instantiated
    // from its QMetaObject.
    Q_INVOKABLE explicit PlaceView(QWidget *parent = nullptr) : OvView(parent)
    {
        setViewMediatorClass<PlaceMediator>();
        // Without title navigation a click on the title would not be expected to open the pop-up,
        // and the tests open it in no other way.
        setEnableTitleNavigation(true);
        setBackButtonVisible(true);
        setTitle(QStringLiteral("Place"));
    }
};

// A folder without a parent is marked as a media-source root, and a chain ending in such a root is
// expected to go on with "Media library". The parent link does not keep the parent alive, so the
// caller must hold on to every ancestor for as long as the child's path is read.
std::shared_ptr<FolderVO> folder(const QString &name, const std::shared_ptr<FolderVO> &parent = nullptr)
{
    auto node = FolderVO::create(nullptr, false);
    node->setName(name);
    node->setHref(QStringLiteral("/api/2.0/rest/files/") + name);
    if (parent)
        node->setParent(parent);
    else
        node->setMediaSourceRoot(true);
    return node;
}

// The owner is a plain name here, with no record behind it. It is what puts an owner entry before
// the albums entry: "Trip" of "Rose Demo" gives "Rose Demo", "Albums", "Home".
std::shared_ptr<AlbumVO> album(const QString &name, const QString &owner)
{
    auto node = AlbumVO::create(nullptr, false);
    node->setName(name);
    node->setHref(QStringLiteral("/api/2.0/rest/albums/") + name);
    node->setOwner(owner);
    return node;
}

// A null entry becomes "?", so a gap in the list shows up as a readable mismatch instead of a
// crash.
QStringList names(const std::vector<AssetVO::Ptr> &entries)
{
    QStringList out;
    for (const AssetVO::Ptr &e : entries)
        out << (e ? e->name() : QStringLiteral("?"));
    return out;
}
} // namespace

class TestOvViewHistoryList : public QObject
{
    Q_OBJECT

private:
    std::vector<AssetVO::Ptr> m_nodes; // parent links are weak: the tree lives here
    ScreenRegistration m_screens;      // first: registered before any window, cleared after
    DeviceApp m_a;

    // Looked up afresh on each call, because the pop-up comes and goes during a test. Null is what
    // the tests take as closed; they poll for it, since the object may outlive the closing click
    // by a few events.
    OvViewHistoryList *popUp() { return m_a.app().findChild<OvViewHistoryList *>(); }
    // Belongs to the screen on top at the moment of the call, so after a push or a choice the same
    // call answers with another screen's label.
    QLabel *title() const { return m_a.active()->findChild<QLabel *>(QStringLiteral("titleLabel")); }
    // Without a pop-up the result is an empty list, which fails the comparison instead of
    // dereferencing null. The rows of the model must hold AssetVO::Ptr values that are not null.
    QStringList shownEntries()
    {
        QStringList out;
        OvList *views = popUp() ? popUp()->views() : nullptr;
        for (int i = 0; views && i < views->count(); ++i)
            out << views->model()->itemAt(i).value<AssetVO::Ptr>()->name();
        return out;
    }
    // The tests compare this with a single class name, so they check both which screen is left and
    // that nothing lies beneath it.
    QStringList stack() const
    {
        QStringList out;
        for (const ViewNavigator::Entry &entry : m_a.navigator()->entries())
            out << QString::fromLatin1(entry.viewClass->className());
        return out;
    }

    // Home (the first screen), album owners and the owner's albums, the listing waited for.
    bool openAlbumsOf(int row)
    {
        m_a.push(QStringLiteral("AlbumSourcesView"));
        auto *owners = m_a.activeAs<AlbumSourcesView>();
        // The rows exist once the listing has arrived, so a selection made earlier would have
        // nothing to select. After ten seconds the helper gives up and the calling test fails on
        // its result.
        if (!owners || !QTest::qWaitFor([owners] { return owners->listing() != nullptr; }, 10000))
            return false;
        // Selecting a row does the work of a tap and has to open the albums screen before the call
        // returns, as the next line does not wait. The tests expect the owner "demo" in row 0 and
        // "Rose Demo" in row 1.
        owners->albumSourcesList()->setSelectedIndex(row);
        return m_a.activeAs<AlbumsView>() != nullptr;
    }

private Q_SLOTS:
    // Makes the screen known to the registry, so that later tests can push it by the name
    // "PlaceView".
    void initTestCase() { ViewRegistry::registerView<PlaceView>(); }
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // test that returns early leaves no running application to the next.
    void cleanup() { m_a.stop(); }

    void entries_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QStringList>("expected");
        const auto root = folder(QStringLiteral("My Library"));
        const auto photos = folder(QStringLiteral("Photos"), root);
        const auto holiday = folder(QStringLiteral("Holiday"), photos);
        const auto day = folder(QStringLiteral("Day one"), holiday);
        const auto trip = album(QStringLiteral("Trip"), QStringLiteral("Rose Demo"));
        const auto owner = std::make_shared<UserAlbumVO>();
        owner->setOwner(QStringLiteral("Rose Demo"));
        // The data rows run after this function has returned and its locals are gone. The row for
        // "Day one" holds that folder alone; without these references "Holiday", "Photos" and "My
        // Library" would be destroyed and the path upwards would be cut off. The owner record has
        // no parent chain and is held by its own row.
        m_nodes = {root, photos, holiday, day, trip};

        // Walking up from "Day one" gives "Holiday", "Photos" and "My Library"; the last is a
        // media-source root, so "Media library" follows, then home.
        QTest::newRow("folder three below a root")
            << QVariant::fromValue(day) << QStringList{"Holiday", "Photos", "My Library", "Media library", "Home"};
        // The root is the current place and is left out, which makes the list start at the fixed
        // entry above it.
        QTest::newRow("media-source root") << QVariant::fromValue(root) << QStringList{"Media library", "Home"};
        QTest::newRow("album") << QVariant::fromValue(trip) << QStringList{"Rose Demo", "Albums", "Home"};
        QTest::newRow("one owner's albums") << QVariant::fromValue(owner) << QStringList{"Albums", "Home"};
        // In the viewer the current place is a photo, not its container, so the container itself
        // heads the list. "Holiday" appears here, and "Trip" in the next row, though a screen
        // showing "Trip" directly leaves it out.
        QTest::newRow("viewer on a folder")
            << QVariant::fromValue(std::make_shared<MediaCollectionVO>(AssetVO::Ptr(holiday)))
            << QStringList{"Holiday", "Photos", "My Library", "Media library", "Home"};
        QTest::newRow("viewer on an album")
            << QVariant::fromValue(std::make_shared<MediaCollectionVO>(AssetVO::Ptr(trip)))
            << QStringList{"Trip", "Rose Demo", "Albums", "Home"};
        // Search results belong to no folder or owner, so nothing but home is left to offer.
        QTest::newRow("viewer on search results")
            << QVariant::fromValue(std::make_shared<MediaCollectionVO>(std::make_shared<SearchResultsVO>()))
            << QStringList{"Home"};
        QTest::newRow("a listing") << QVariant::fromValue(std::make_shared<UserAlbumList>()) << QStringList{"Home"};
        // An invalid QVariant still yields home, so the list has at least one entry for all the
        // data tried here.
        QTest::newRow("none") << QVariant() << QStringList{"Home"};
    }
    // Nearest place first, the current one left out, home last; the fixed places are new
    // entries with their own hrefs.
    void entries()
    {
        QFETCH(QVariant, data);
        QFETCH(QStringList, expected);
        // The names are static state set by hand, as no application runs in this test. The
        // application tests compare with the names HomeView reports instead.
        OvViewHistoryPlaces::setHomeNames(QStringLiteral("Home"), QStringLiteral("Albums"),
                                                                                 QStringLiteral("Media library"));
        PlaceView view;
        view.setData(data);
        const auto mediator = std::make_shared<PlaceMediator>(&view);
        const std::vector<AssetVO::Ptr> list = mediator->getViewHistoryDataProvider();
        QCOMPARE(names(list), expected);
        // The comparison above returns on a mismatch, and each expected list ends in "Home", so
        // back() is not reached with an empty list.
        QCOMPARE(list.back()->href(), OvViewMediator::HOME_HREF);
        mediator->dispose();
    }

    // A title tap opens the pop-up just under the title bar across the window, a second
    // closes it without a choice; hiding the title bar closes it too.
    void aTitleTapTogglesThePopUpUnderTheTitleBar()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openAlbumsOf(1));
        QVERIFY(m_a.showAndSettle());
        QTest::mouseClick(title(), Qt::LeftButton);
        QVERIFY(popUp());
        // The screen shows the albums of "Rose Demo", so that owner is the current place and is
        // missing; the album owners and home remain.
        QCOMPARE(shownEntries(), (QStringList{HomeView::albumsName(), HomeView::productName()}));
        // Two empty names would satisfy the comparison above just as well, so this makes sure
        // there is real text in it.
        QVERIFY(!HomeView::albumsName().isEmpty());
        QWidget *bar = m_a.active()->titleBar();
        // Maps the point just below the bar's lower left corner into the window's coordinates. The
        // pop-up's geometry is relative to its parent, so the two agree when the pop-up is placed
        // directly in the application window.
        QCOMPARE(popUp()->geometry().top(), bar->mapTo(&m_a.app(), QPoint(0, bar->height())).y());
        QCOMPARE(popUp()->geometry().left(), 0);
        QCOMPARE(popUp()->width(), 480);
        QVERIFY(popUp()->isVisible());
        m_a.app().resize(600, 800);
        // Waited for, as the pop-up may follow the new window width only after further events have
        // been handled.
        QTRY_COMPARE(popUp()->width(), 600);
        m_a.app().resize(480, 800);
        QTRY_COMPARE(popUp()->width(), 480);
        QCoreApplication::processEvents();
        m_a.screenshot(QStringLiteral("history-480x800.png"));

        QTest::mouseClick(title(), Qt::LeftButton);
        QTRY_VERIFY(!popUp());
        // Home, the album owners and the albums are all still there: closing by a second tap has
        // navigated nowhere.
        QCOMPARE(m_a.navigator()->length(), 3);

        QTest::mouseClick(title(), Qt::LeftButton);
        QVERIFY(popUp());
        m_a.active()->setActionBarVisible(false);
        QTRY_VERIFY(!popUp());
        m_a.active()->setActionBarVisible(true);
    }

    void aChoiceLeavesOneScreen_data()
    {
        // The index refers to the two entries shown above the albums of "Rose Demo": 0 is the
        // album owners, 1 is home.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("screen");
        QTest::newRow("album owners") << 0 << "AlbumSourcesView";
        QTest::newRow("home") << 1 << "HomeView";
    }
    void aChoiceLeavesOneScreen()
    {
        QFETCH(int, entry);
        QFETCH(QString, screen);
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openAlbumsOf(1));
        QTest::mouseClick(title(), Qt::LeftButton);
        QVERIFY(popUp());
        popUp()->views()->setSelectedIndex(entry);
        // Compared without waiting: three screens must have become one by the time the selection
        // returns. The pop-up itself is allowed to disappear later.
        QCOMPARE(stack(), QStringList{screen});
        QTRY_VERIFY(!popUp());
        // A recorded push is a list with the screen's class name first and its data second.
        // QList::value gives an invalid QVariant for a missing position, so the last check holds
        // both for a push without data and for one with empty data.
        const QVariantList pushed = m_a.pushes().entries.last().body.toList();
        QCOMPARE(pushed.value(0).toString(), screen);
        QVERIFY(!pushed.value(1).isValid());
    }

    // The owner entry of an album opens the albums screen with that owner's record of the
    // last listing; without a listing of this sign-in, the album owners screen.
    void theOwnerEntryOpensTheOwnersAlbums()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openAlbumsOf(1));
        // Held here as shared pointers, so both records outlive the screens that the choices take
        // off.
        const std::shared_ptr<UserAlbumVO> rose = m_a.activeAs<AlbumsView>()->albumsSource();
        const std::shared_ptr<AlbumVO> garden = rose->albums()->at(0);
        m_a.push(QStringLiteral("PlaceView"), QVariant::fromValue(garden));
        QTest::mouseClick(title(), Qt::LeftButton);
        QCOMPARE(shownEntries(), (QStringList{"Rose Demo", HomeView::albumsName(), HomeView::productName()}));
        popUp()->views()->setSelectedIndex(0);
        QCOMPARE(stack(), QStringList{"AlbumsView"});
        // Compares pointers, not names: the screen must get the very record from the listing, not
        // a new one carrying the same owner.
        QCOMPARE(m_a.activeAs<AlbumsView>()->albumsSource(), rose);

        // findChild returns the first match, so the old pop-up has to be gone before a second is
        // opened, or popUp() could answer with the old one.
        QTRY_VERIFY(!popUp());
        // With the stored listing cleared, the name "Rose Demo" can no longer be turned into a
        // record. The entry is still at index 0, but choosing it falls back to the screen of all
        // owners.
        AlbumSourcesViewMediator::setAlbumListing(nullptr);
        m_a.push(QStringLiteral("PlaceView"), QVariant::fromValue(garden));
        QTest::mouseClick(title(), Qt::LeftButton);
        popUp()->views()->setSelectedIndex(0);
        QCOMPARE(stack(), QStringList{"AlbumSourcesView"});
    }

    // A tile of the albums screen opens the album's contents, whose history leads back to
    // the owner's albums as the only screen.
    void theContentsOfAnAlbumLeadBackToItsOwner()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openAlbumsOf(1));
        auto *albums = m_a.activeAs<AlbumsView>();
        const std::shared_ptr<UserAlbumVO> rose = albums->albumsSource();
        albums->albumsList()->setSelectedIndex(0);
        QCOMPARE(QString::fromLatin1(m_a.active()->metaObject()->className()), QStringLiteral("MediaCollectionView"));
        // The asset is unwrapped from whatever form the screen's data has, and the album is
        // converted to AssetVO::Ptr because QCOMPARE needs the same type on both sides.
        QCOMPARE(AssetIconFactory::toAsset(m_a.active()->data()), AssetVO::Ptr(rose->albums()->at(0)));
        QTest::mouseClick(title(), Qt::LeftButton);
        QCOMPARE(shownEntries(), (QStringList{"Rose Demo", HomeView::albumsName(), HomeView::productName()}));
        popUp()->views()->setSelectedIndex(0);
        QCOMPARE(stack(), QStringList{"AlbumsView"});
        QCOMPARE(m_a.activeAs<AlbumsView>()->albumsSource(), rose);
    }

    // The photo viewer on an album: the album itself, its owner, the album owners, home; the
    // pop-up hangs under the viewer's title bar, which lies over the photo.
    void thePhotoViewerOffersItsAlbum()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openAlbumsOf(0));
        const std::shared_ptr<AlbumVO> best = m_a.activeAs<AlbumsView>()->albumsSource()->albums()->at(0);
        // The album's children arrive after the album itself; the viewer is opened once there is
        // at least one to show.
        QTRY_VERIFY(best->loadedChildren() > 0);
        m_a.push(QStringLiteral("PhotoView"),
                                QVariant::fromValue(std::make_shared<MediaCollectionVO>(AssetVO::Ptr(best))));
        QCOMPARE(QString::fromLatin1(m_a.active()->metaObject()->className()), QStringLiteral("PhotoView"));
        QTest::mouseClick(title(), Qt::LeftButton);
        // Four entries instead of the two on the albums screen: the album counts as a place above
        // the photo, and its owner "demo" follows.
        QCOMPARE(shownEntries(), (QStringList{best->name(), "demo", HomeView::albumsName(), HomeView::productName()}));
        QWidget *bar = m_a.active()->titleBar();
        QCOMPARE(popUp()->geometry().top(), bar->mapTo(&m_a.app(), QPoint(0, bar->height())).y());
    }

    // A folder or album entry pushes the contents screen with the entry itself, after every
    // screen has been taken off.
    void aFolderEntryOpensItsContents()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        // Must stay in a local variable: "Photos" does not keep its parent alive, and the pop-up
        // needs "My Library" as its first entry.
        const auto root = folder(QStringLiteral("My Library"));
        const auto photos = folder(QStringLiteral("Photos"), root);
        m_a.push(QStringLiteral("HomeView"));
        m_a.push(QStringLiteral("PlaceView"), QVariant::fromValue(photos));
        QTest::mouseClick(title(), Qt::LeftButton);
        popUp()->views()->setSelectedIndex(0);
        const QVariantList pushed = m_a.pushes().entries.last().body.toList();
        QCOMPARE(pushed.value(0).toString(), QStringLiteral("MediaCollectionView"));
        // The push has to carry the same folder object the entry stood for, so pointers are
        // compared here too.
        QCOMPARE(pushed.value(1).value<AssetVO::Ptr>(), AssetVO::Ptr(root));
    }

    // Leaving the screen closes its pop-up.
    void leavingTheScreenClosesThePopUp()
    {
        QVERIFY2(m_a.start(), qPrintable(m_a.errorString()));
        QVERIFY(openAlbumsOf(0));
        QTest::mouseClick(title(), Qt::LeftButton);
        QVERIFY(popUp());
        // Goes straight to the navigator and does not touch the pop-up, so its closing can come
        // from nothing but the screen's removal.
        m_a.navigator()->popView();
        QTRY_VERIFY(!popUp());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(TestOvViewHistoryList)
#include "tst_OvViewHistoryList.moc"
