// The search screen as the user sees it, against the fake device: its controls, the rows of
// an answer with their thumbnails, the filter bar, the thin scroll bar, and the two layouts.

#include "model/SearchResultsVO.h"
#include "model/UserVO.h"
#include "platform/HttpService.h"
#include "screens/MediaCollectionView.h"
#include "screens/SearchView.h"
#include "screens/SearchViewInnerClass0.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/AssetIconFactory.h"
#include "ui/popups/PopUpManager.h"
#include "ui/skins/OvStyle.h"
#include "ui/skins/Spinner.h"

#include "screens/SearchTestLibrary.h"
#include "support/FakeServerFixture.h"
#include "support/widgets/ScreenRegistration.h"

#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace {
std::shared_ptr<UserVO> makeUser()
{
    return std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\" href=\"/api/2.0/rest/users/demo\"/>"));
}

// Each channel is held to the tolerance by itself, not the sum: with 24, a channel of 100 accepts
// 76 to 124, whatever the other two do within their own limits.
bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Pictures land beside the test program, whatever the working directory is.
QString shotPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}
} // namespace

class TestSearchView : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    std::unique_ptr<FakeServerFixture> m_device;
    // Declared after the device and so destroyed before it, the order that cleanup() also follows.
    std::unique_ptr<Orvelle> m_app;

    // Looked up anew at each call and null when another screen is active, so it follows the
    // navigator and needs m_app to exist.
    SearchView *search() const { return qobject_cast<SearchView *>(m_app->navigator()->activeView()); }
    const FakeLibrary &library() { return m_device->device().library(); }

    // Device, library and user are in place before the window is made, because opening the screen
    // already sends a search. A QVERIFY that fails here leaves this helper only; the calling test
    // goes on.
    void openSearch(const QSize &window)
    {
        QString error;
        m_device = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(m_device, qPrintable(error));
        searchtest::install(m_device->device(), searchtest::seaLibrary());
        ModuleShell::getInstance()->setUser(makeUser());
        m_app = std::make_unique<Orvelle>();
        m_app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        // Without a transition the search view is the active one right after the signal, which the
        // check below counts on.
        m_app->navigator()->setTransitionDuration(0);
        m_app->resize(window);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        Q_EMIT m_app->showSearchView();
        QVERIFY(search());
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
    }

    // Waits until the answer on show carries this query. The screen sends queries in lower case
    // and from three characters on, so `query` has to be written that way: "Sea" would wait for a
    // match that does not come.
    void searchFor(const QString &query)
    {
        search()->searchQueryInput()->setText(query);
        search()->searchBtn()->click();
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        QTRY_VERIFY(search()->currentSearchResults() && search()->currentSearchResults()->query() == query);
        // Lays the rows out now, so that their rectangles and renderers can be read without
        // waiting for a paint.
        search()->searchResultsList()->layoutNow();
    }

    QImage shot() const { return m_app->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Where the row's icon shows in the window, and the colour its thumbnail has there.
    struct Thumbnail
    {
        QPoint centre;
        QColor colour;
    };
    // Lists what the picture checks can compare: folders are left out, as are rows without a
    // renderer of the expected type. The result may be empty, so callers wait for a minimum number
    // first; all_of over an empty list would pass.
    QList<Thumbnail> visibleThumbnails()
    {
        QList<Thumbnail> out;
        OvList *list = search()->searchResultsList();
        const auto [first, last] = list->visibleRange();
        // The test for row >= 0 ends the loop at once when the range starts below zero.
        for (int row = first; row >= 0 && row <= last; ++row) {
            auto *renderer = dynamic_cast<SearchViewInnerClass0 *>(list->rendererAt(row));
            const AssetVO::Ptr asset = AssetIconFactory::toAsset(list->model()->itemAt(row));
            if (!renderer || !asset || asset->type() == AssetVO::FOLDER_TYPE)
                continue;
            const QRect icon = renderer->iconGeometry();
            // A last row that is cut off at the bottom is skipped, since its centre may lie
            // outside the list. Visibility is judged in viewport coordinates, the centre is given
            // in window coordinates to suit shot().
            if (!list->viewport()->rect().contains(
                    renderer->rendererWidget()->mapTo(list->viewport(), icon.bottomRight())))
                continue;
            out.append({renderer->rendererWidget()->mapTo(m_app.get(), icon.center()),
                        library().thumbnailColour(asset->href())});
        }
        return out;
    }

private Q_SLOTS:
    void cleanup()
    {
        // Requests must end before the window and the device go; the client state that outlives
        // both is reset last.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        m_app.reset();
        m_device.reset();
        FakeServerFixture::resetClientState();
    }

    void everyControlCarriesItsName()
    {
        openSearch(QSize(480, 800));
        const QStringList names{"searchQueryInput", "searchBtn",         "viewContent",      "mediaFilterControls",
                                "allMediaButton",   "photoMediaButton",  "musicMediaButton", "videoMediaButton",
                                "docMediaButton",   "searchResultsList", "loadingPrompt",    "loadingAnimation"};
        for (const QString &name : names)
            QVERIFY2(search()->findChild<QWidget *>(name), qPrintable(name));
        QCOMPARE(search()->filterButton(SearchView::SEARCH_ALL_MEDIA)->objectName(), QStringLiteral("allMediaButton"));
        QVERIFY(search()->searchQueryInput()->hasFocus());
        QVERIFY(OvStyle::hasButtonSkin(search()->filterButton(SearchView::SEARCH_MUSIC_MEDIA)));
    }

    // The loading prompt shows with its spinner turning while the indicator is on.
    void theIndicatorShowsTheTurningSpinner()
    {
        openSearch(QSize(480, 800));
        search()->setShowLoadingIndicator(true);
        QVERIFY(search()->loadingPrompt()->isVisible());
        QVERIFY(search()->loadingAnimation()->isPlaying());
        search()->setShowLoadingIndicator(false);
        QVERIFY(!search()->loadingPrompt()->isVisible());
        QVERIFY(!search()->loadingAnimation()->isPlaying());
    }

    // Rows of the answer with the device's thumbnails, the chosen filter's selected picture,
    // and the list's thin scroll bar; saved for looking at.
    void showsTheResultsWithTheirThumbnails()
    {
        openSearch(QSize(480, 800));
        searchFor(QStringLiteral("sea"));
        OvList *list = search()->searchResultsList();
        QCOMPARE(list->count(), 7);
        QCOMPARE(list->listLayout(), OvList::Layout::Vertical);

        QList<Thumbnail> thumbnails;
        QTRY_VERIFY((thumbnails = visibleThumbnails()).size() >= 4);
        // The macro evaluates the whole expression at each poll, so shot() takes one fresh picture
        // per poll and the lambda shares it among all thumbnails.
        QTRY_VERIFY2(std::all_of(thumbnails.cbegin(), thumbnails.cend(),
                                 [image = shot()](const Thumbnail &t) {
                                     return near(image.pixelColor(t.centre), t.colour, 24);
                                 }),
                     "every visible thumbnail shows its picture");
        const QImage image = shot();
        QVERIFY(image.save(shotPath(QStringLiteral("search-480x800.png"))));

        // The selected "all" button shows its selected picture (blue square), the others
        // their plain one (nothing behind the symbol).
        const auto pictureEdge = [&](const QString &filter) {
            QToolButton *button = search()->filterButton(filter);
            const QPoint centre = button->mapTo(m_app.get(), button->rect().center());
            return image.pixelColor(centre.x() - 17, centre.y() - 12);
        };
        QVERIFY(near(pictureEdge(SearchView::SEARCH_ALL_MEDIA), QColor(0x2b, 0x5d, 0x8c), 30));
        QVERIFY(near(pictureEdge(SearchView::SEARCH_PHOTO_MEDIA), Qt::white, 10));
    }

    // Tiles side by side, more than fit: the list's thin scroll bar shows its thumb in the
    // selection colour at the right edge.
    void landscapeLaysTheResultsOutAsTiles()
    {
        openSearch(QSize(800, 480));
        searchFor(QStringLiteral("sea"));
        QVERIFY(search()->isLandscape());
        OvList *list = search()->searchResultsList();
        QCOMPARE(list->listLayout(), OvList::Layout::Tile);
        QCOMPARE(list->itemRect(1).top(), list->itemRect(0).top());
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QCOMPARE(list->verticalScrollBar()->width(), OvStyle::SCROLL_BAR_THICKNESS);
        QCOMPARE(list->verticalScrollBar()->mapTo(list, QPoint(7, 0)).x(), list->width() - 1);
        QList<Thumbnail> thumbnails;
        QTRY_VERIFY((thumbnails = visibleThumbnails()).size() >= 3);
        QTRY_VERIFY(std::all_of(thumbnails.cbegin(), thumbnails.cend(), [image = shot()](const Thumbnail &t) {
            return near(image.pixelColor(t.centre), t.colour, 24);
        }));
        const QImage image = shot();
        QVERIFY(image.save(shotPath(QStringLiteral("search-800x480.png"))));
        const QPoint thumb = list->verticalScrollBar()->mapTo(m_app.get(), QPoint(4, 10));
        QVERIFY2(near(image.pixelColor(thumb), OvStyle::thumbColor(Qt::Vertical), 16),
                 qPrintable(image.pixelColor(thumb).name()));
    }
    // The application's sheets are one sheet, and the contents screen's filter bar has the
    // same name as this one: each bar keeps its own look, and these buttons the kit's skin
    // (at least 80 x 80, the frame, the pressed overlay), drawn over the bar's white.
    void bothFilterBarsKeepTheirOwnLook()
    {
        openSearch(QSize(480, 800));
        QTRY_VERIFY(!qApp->styleSheet().isEmpty());
        QWidget *bar = search()->findChild<QWidget *>(QStringLiteral("mediaFilterControls"));
        QVERIFY(bar);
        QCOMPARE(bar->grab().toImage().pixelColor(1, 1), QColor(Qt::white));
        // In the window as shown: the frame darkens the bar's white along the button's edge,
        // the overlay darkens all of it while it is down.
        const auto darkening = [](const QColor &c) { return 255 - qMin(c.red(), qMin(c.green(), c.blue())); };
        for (const QString &filter : SearchView::searchFilters()) {
            QToolButton *button = search()->filterButton(filter);
            QVERIFY2(button->width() >= OvStyle::BUTTON_MINIMUM_SIZE
                         && button->height() >= OvStyle::BUTTON_MINIMUM_SIZE,
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(filter).arg(button->width()).arg(button->height())));
            const QPoint edge = button->mapTo(m_app.get(), QPoint(0, button->height() / 2));
            const QPoint inside = button->mapTo(m_app.get(), QPoint(3, 3));
            const QImage up = shot();
            QVERIFY2(darkening(up.pixelColor(edge)) >= 20, qPrintable(filter + u' ' + up.pixelColor(edge).name()));
            QVERIFY(near(up.pixelColor(inside), Qt::white, 2));
            button->setDown(true);
            const QImage down = shot();
            button->setDown(false);
            QVERIFY2(darkening(down.pixelColor(inside)) >= 40,
                     qPrintable(filter + u' ' + down.pixelColor(inside).name()));
        }
        QVERIFY(shot().save(shotPath(QStringLiteral("search-filters-480x800.png"))));

        // The contents screen's bar: its own ground, its buttons without frame or overlay.
        MediaCollectionView contents;
        contents.resize(480, 800);
        contents.show();
        QVERIFY(QTest::qWaitForWindowExposed(&contents));
        QWidget *contentsBar = contents.findChild<QWidget *>(QStringLiteral("mediaFilterControls"));
        QVERIFY(contentsBar);
        const QColor ground(0xf8, 0xfa, 0xfc);
        const QImage contentsShot = contents.grab().toImage();
        QCOMPARE(contentsShot.pixelColor(contentsBar->mapTo(&contents, QPoint(1, 1))), ground);
        for (const MediaCollectionView::MediaFilter &filter : MediaCollectionView::mediaFilters()) {
            QToolButton *button = contents.filterButton(filter.id);
            QVERIFY(!OvStyle::hasButtonSkin(button));
            const QPoint edge = button->mapTo(&contents, QPoint(0, button->height() / 2));
            QVERIFY2(contentsShot.pixelColor(edge) == ground, qPrintable(filter.id));
        }
        QVERIFY(contentsShot.save(shotPath(QStringLiteral("contents-filters-480x800.png"))));
    }
};

QTEST_MAIN(TestSearchView)
#include "tst_SearchView.moc"
