/*
 * Drives a PhotoView over photo folders built in memory, with its surroundings replaced by
 * doubles. The manual clock moves the control bar and slideshow timers, the loader holds each
 * picture request until a test answers it, and the platform double records display and idle modes.
 * Tests open a viewer through openFolder or open, act on it, and then read its position, title,
 * layers and timers. Slides and fades take no time by default; tests that need to catch one
 * halfway pass real durations and wait in real time.
 */
#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/AudioVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "model/UserVO.h"
#include "platform/ClockTimer.h"
#include "platform/Facade.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/pictures/OvImage.h"
#include "ui/skins/Spinner.h"
#include "viewers/PhotoView.h"
#include "viewers/PhotoViewMediator.h"

#include "support/ManualClock.h"
#include "ui/KitTestSupport.h"
#include "viewers/ViewerTestDoubles.h"

#include <QGraphicsOpacityEffect>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// The name goes into the address, so photos of different names have different addresses, which the
// checks on the loader's requests rely on. It carries no extension, hence titles such as "Photo 1
// (1/4)".
std::shared_ptr<ImageVO> photo(const QString &name)
{
    auto e = XmlElement::parse("<file type=\"image\"/>");
    e->setAttribute(u"href", QStringLiteral("/api/2.0/rest/files/Photos/%1.jpg").arg(name));
    e->setAttribute(u"name", name);
    e->setAttribute(u"mtime", QStringLiteral("1700000000"));
    return ImageVO::create(e);
}

// A folder whose whole child list is loaded with photos named "Photo 1" ... "Photo n".
std::shared_ptr<FolderVO> photoFolder(int count)
{
    auto folder = FolderVO::create();
    folder->setHref(QStringLiteral("/api/2.0/rest/files/Photos"));
    // Names count from 1 while positions count from 0, so at(2) is "Photo 3".
    for (int i = 1; i <= count; ++i)
        folder->addChild(photo(QStringLiteral("Photo %1").arg(i)));
    return folder;
}

// Uses the viewer's own function, so the result can be compared with the addresses the loader
// recorded.
QString url(const AssetVO::Ptr &asset)
{
    return PhotoView::getImageSource(*asset);
}

qreal opacityOf(OvImage *layer)
{
    // Precondition: the layer already carries an opacity effect, as the cast does not check it.
    return static_cast<QGraphicsOpacityEffect *>(layer->graphicsEffect())->opacity();
}

} // namespace

class TestPhotoView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<RecordedPlatform> m_platform;
    // The viewer gets only a raw pointer to it, so it has to outlive m_view.
    std::unique_ptr<kittest::CountingLoader> m_loader;
    std::unique_ptr<PhotoView> m_view;
    // The folder of the latest openFolder call; at() reads from it, so positions refer to that
    // folder and not to one of an earlier viewer.
    std::shared_ptr<FolderVO> m_folder;

    PhotoView *open(const std::shared_ptr<MediaCollectionVO> &collection, int slideMs = 0, int fadeMs = 0)
    {
        // An earlier viewer is deactivated before it is replaced. Pointers returned by previous
        // calls are invalid from then on, since m_view owns the viewer.
        if (m_view)
            m_view->deactivate();
        m_view = std::make_unique<PhotoView>();
        // Loader and durations are set before the data, so that the first picture request already
        // reaches the counting loader.
        m_view->setContentLoader(m_loader.get());
        m_view->setTransitionDurations(slideMs, fadeMs);
        m_view->resize(480, 800);
        m_view->setData(QVariant::fromValue(collection));
        m_view->show();
        m_view->activate();
        return m_view.get();
    }

    // Opens the viewer on the folder's photos at the start position (-1: a photo not in it).
    PhotoView *openFolder(int count, int start, int slideMs = 0, int fadeMs = 0)
    {
        m_folder = photoFolder(count);
        // "Stray" has an address that no child of the folder has, so the viewer cannot find it in
        // the list.
        const AssetVO::Ptr first = start < 0 ? AssetVO::Ptr(photo(QStringLiteral("Stray"))) : m_folder->getChildAt(start);
        return open(std::make_shared<MediaCollectionVO>(m_folder, first), slideMs, fadeMs);
    }

    AssetVO::Ptr at(int index) const { return m_folder->getChildAt(index); }

    void answerAll()
    {
        // Covers the pictures asked for so far. They do not show at once: a test that needs one on
        // screen waits for the layer to become READY.
        for (const QString &requested : std::as_const(m_loader->requested))
            m_loader->answer(requested, Qt::darkGreen);
    }

    // The layers at rest: one fully opaque and in place, the other hidden.
    void verifyAtRest()
    {
        // A failing check in here leaves only this helper; the test is marked as failed but its
        // next lines still run. The hidden layer must be back at the origin as well, so that no
        // offset of a slide is carried into the next change.
        OvImage *front = m_view->getForegroundImage();
        OvImage *back = m_view->getBackgroundImage();
        QCOMPARE(opacityOf(front), 1.0);
        QCOMPARE(front->pos(), QPoint(0, 0));
        QVERIFY(front->isVisible());
        QCOMPARE(opacityOf(back), 0.0);
        QVERIFY(back->isHidden());
        QCOMPARE(back->pos(), QPoint(0, 0));
    }

    // The same core that cleanup removes, so each test has its own set of registered listeners.
    static Facade *bus() { return ApplicationFacade::getInstance(Orvelle::NAME); }

private Q_SLOTS:
    void init()
    {
        // Clock and platform come first, so that they are in place before a viewer is built.
        m_clock = std::make_unique<ManualClock>();
        m_platform = std::make_unique<RecordedPlatform>();
        m_loader = std::make_unique<kittest::CountingLoader>();
        ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"ann\"/>")));
    }

    void cleanup()
    {
        // The viewer goes first, while the loader, platform and clock it works with still exist.
        // The facade core and the shell are process-wide and would otherwise carry listeners and
        // the user into the next test.
        if (m_view)
            m_view->deactivate();
        m_view.reset();
        m_folder.reset();
        m_loader.reset();
        Facade::removeCore(Orvelle::NAME);
        ModuleShell::resetInstance();
        m_platform.reset();
        m_clock.reset();
    }

    void titleAndNeighbours_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start"); // -1: a photo that is not in the list
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("ahead"); // -1: nothing loaded ahead
        QTest::addColumn<bool>("forwardActs");
        QTest::addColumn<bool>("backActs");
        QTest::addColumn<bool>("playActs");
        // Play acts only where a photo lies ahead, so it follows forwardActs in each row, not
        // backActs.
        QTest::newRow("first") << 4 << 0 << "Photo 1 (1/4)" << 1 << true << false << true;
        QTest::newRow("in the middle") << 4 << 2 << "Photo 3 (3/4)" << 3 << true << true << true;
        QTest::newRow("last") << 4 << 3 << "Photo 4 (4/4)" << -1 << false << true << false;
        QTest::newRow("only") << 1 << 0 << "Photo 1 (1/1)" << -1 << false << false << false;
        // Without a position the title is the name and the blank that would precede the brackets;
        // the expected text keeps that blank.
        QTest::newRow("not in the list") << 4 << -1 << "Stray " << -1 << false << false << false;
    }

    void titleAndNeighbours()
    {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QString, title);
        QFETCH(int, ahead);
        QFETCH(bool, forwardActs);
        QFETCH(bool, backActs);
        QFETCH(bool, playActs);

        PhotoView *view = openFolder(count, start);
        QCOMPARE(view->title(), title);
        QCOMPARE(view->currentImageIndex(), start);
        const AssetVO::Ptr first = view->slideshowCollection()->startAsset();
        // The start photo is asked for first, then the one ahead: from position 2 of 4 that is
        // Photo 3, then Photo 4. From the last position there is just the one request.
        QStringList loads{url(first)};
        if (ahead >= 0)
            loads << url(at(ahead));
        QCOMPARE(m_loader->requested, loads);
        QCOMPARE(view->getForegroundImage()->asset(), first);

        // Each action on a viewer of its own, opened the same way.
        view->onSwipe(-1);
        QCOMPARE(view->currentImageIndex(), forwardActs ? start + 1 : start);
        // This replaces the viewer and the folder, so view must not be used any more; the
        // remaining checks go through m_view.
        openFolder(count, start)->onSwipe(1);
        QCOMPARE(m_view->currentImageIndex(), backActs ? start - 1 : start);
        // The spy sits on the new viewer before the click, so the signal of that click is counted.
        QSignalSpy playing(openFolder(count, start), &PhotoView::slideshowPlaying);
        QTest::mouseClick(m_view->playButton(), Qt::LeftButton);
        QCOMPARE(m_view->isPlayingSlideshow(), playActs);
        QCOMPARE(playing.count(), playActs ? 1 : 0);
    }

    void swipeOffsets_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("forward");
        // Only a negative offset goes forward; zero counts as backward. The start is the middle
        // one of three photos, so both directions have somewhere to go.
        QTest::newRow("-1: next") << -1 << 2 << true;
        QTest::newRow("0: previous") << 0 << 0 << false;
        QTest::newRow("+1: previous") << 1 << 0 << false;
    }

    void swipeOffsets()
    {
        QFETCH(int, offset);
        QFETCH(int, index);
        QFETCH(bool, forward);
        PhotoView *view = openFolder(3, 1);
        view->onSwipe(offset);
        QCOMPARE(view->currentImageIndex(), index);
        QCOMPARE(view->navigatingForward(), forward);
        QCOMPARE(view->getForegroundImage()->asset(), at(index));
        QCOMPARE(view->title(), QStringLiteral("Photo %1 (%2/3)").arg(index + 1).arg(index + 1));
        // With durations of zero the change is over when onSwipe returns, so the layers can be
        // checked without waiting.
        verifyAtRest();
    }

    void aBackwardSwipeLoadsTheOtherNeighbourFirst()
    {
        PhotoView *view = openFolder(4, 1);
        // From position 1 the viewer has prepared position 2. The backward swipe needs position 0
        // instead, so it must not simply bring up the layer that was made ready.
        QCOMPARE(view->getBackgroundImage()->asset(), at(2));
        view->onSwipe(1);
        QCOMPARE(view->getForegroundImage()->asset(), at(0));
        // At the first photo nothing lies further back: a backward swipe changes nothing.
        view->onSwipe(1);
        QCOMPARE(view->currentImageIndex(), 0);
        // The refused swipe leaves the direction as backward; the next forward swipe turns it
        // round and again prepares the photo at position 2.
        QVERIFY(!view->navigatingForward());
        view->onSwipe(-1);
        QCOMPARE(view->currentImageIndex(), 1);
        QCOMPARE(view->title(), QStringLiteral("Photo 2 (2/4)"));
        QCOMPARE(view->getBackgroundImage()->asset(), at(2));
    }

    // A swipe while a change is still sliding ends that change first: the position moves
    // once per swipe and one layer is the opaque foreground at the end.
    void swipesDuringAChangeFinishItFirst_data()
    {
        QTest::addColumn<QList<int>>("swipes");
        QTest::addColumn<int>("index");
        QTest::newRow("three forward") << QList<int>{-1, -1, -1} << 3;
        QTest::newRow("forward then back") << QList<int>{-1, 1} << 0;
        // The second swipe returns to position 0 and the third is refused there, so the index goes
        // 1, 0, 0.
        QTest::newRow("back past the first") << QList<int>{-1, 1, 1} << 0;
        // Five swipes over four photos: the index goes 1, 2, 3 and then stays at 3.
        QTest::newRow("forward past the last") << QList<int>{-1, -1, -1, -1, -1} << 3;
    }

    void swipesDuringAChangeFinishItFirst()
    {
        QFETCH(QList<int>, swipes);
        QFETCH(int, index);
        PhotoView *view = openFolder(4, 0, 400, 400);
        for (int offset : swipes) {
            view->onSwipe(offset);
            // Either a change is running, or the swipe was refused at an end of the list and the
            // index is already the final one.
            QVERIFY(view->isTransitioning() || view->currentImageIndex() == index);
        }
        QTRY_VERIFY(!view->isTransitioning());
        QCOMPARE(view->currentImageIndex(), index);
        QCOMPARE(view->getForegroundImage()->asset(), at(index));
        QCOMPARE(view->title(), QStringLiteral("Photo %1 (%2/4)").arg(index + 1).arg(index + 1));
        verifyAtRest();
    }

    void aDragSwipesAndAClickTaps()
    {
        PhotoView *view = openFolder(3, 0);
        QWidget *area = view->findChild<QWidget *>(QStringLiteral("viewContent"));
        // The bar is hidden first because a tap would show it; if it is still hidden after the
        // drag, the drag was not taken for a tap as well.
        m_clock->advance(PhotoView::HIDE_CONTROLS_DELAY);
        QVERIFY(!view->actionBarVisible());
        // The pointer goes 300 pixels to the left, which means forward; the drift of 20 pixels
        // downwards does not matter.
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(400, 400));
        QTest::mouseMove(area, QPoint(250, 410));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(100, 420));
        QCOMPARE(view->currentImageIndex(), 1);
        QVERIFY(!view->actionBarVisible());
        // The change has ended, so the next click is a tap again.
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(240, 400));
        QVERIFY(view->actionBarVisible());
    }

    void theFirstTapAfterASwipeIsIgnoredUntilTheChangeEnds_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::newRow("tap during the change") << false;
        QTest::newRow("tap after the change") << true;
    }

    void theFirstTapAfterASwipeIsIgnoredUntilTheChangeEnds()
    {
        QFETCH(bool, ended);
        PhotoView *view = openFolder(3, 0, 300, 300);
        m_clock->advance(PhotoView::HIDE_CONTROLS_DELAY);
        QVERIFY(!view->actionBarVisible());
        view->onSwipe(-1);
        QVERIFY(view->isTransitioning());
        if (ended)
            QTRY_VERIFY(!view->isTransitioning());
        // During the change this tap is swallowed and the bar stays hidden. Only one tap is lost:
        // the next one follows without a wait and must show the bar in both rows.
        view->onClick();
        QCOMPARE(view->actionBarVisible(), ended);
        view->onClick();
        QVERIFY(view->actionBarVisible());
    }

    void theActionBarHides3000msAfterOpeningOrTheLastTap()
    {
        PhotoView *view = openFolder(3, 0);
        QVERIFY(view->actionBarVisible());
        // Checked one millisecond before the limit and exactly at it, so a timer that is off by
        // one in either direction fails.
        m_clock->advance(PhotoView::HIDE_CONTROLS_DELAY - 1);
        QVERIFY(view->actionBarVisible());
        m_clock->advance(1);
        QVERIFY(!view->actionBarVisible());

        view->onClick();
        QVERIFY(view->actionBarVisible());
        // Without a restart the bar would go 1000 ms after the second tap. It must still be there
        // 2999 ms after that tap, 4999 ms after the first, and be gone at 5000.
        m_clock->advance(2000);
        view->onClick(); // a tap on the shown bar keeps it and starts the 3000 ms again
        QVERIFY(view->actionBarVisible());
        m_clock->advance(PhotoView::HIDE_CONTROLS_DELAY - 1);
        QVERIFY(view->actionBarVisible());
        m_clock->advance(1);
        QVERIFY(!view->actionBarVisible());
    }

    void fullScreenWhileShownAndNormalWhenLeft()
    {
        PhotoView *view = openFolder(3, 0);
        // The recorded list has one entry, so opening sets the mode exactly once and does not pass
        // through another one.
        QCOMPARE(m_platform->display.modes, QList<IDisplayState::Mode>{IDisplayState::Mode::FullScreenInteractive});
        view->deactivate();
        QCOMPARE(m_platform->display.displayMode(), IDisplayState::Mode::Normal);
        // The hide timer is stopped on leaving, so it cannot fire for a viewer that is no longer
        // shown.
        QVERIFY(!view->hideControlsTimer()->isActive());
    }

    // The photo the slideshow moved to is still loading when it is paused: its arrival
    // starts nothing.
    void pausingWhileAPhotoLoadsStartsNothingWhenItArrives()
    {
        PhotoView *view = openFolder(3, 0);
        // Only the first photo is answered. The second stays open, which is what makes the
        // slideshow wait after its step.
        QVERIFY(m_loader->answer(url(at(0)), Qt::red));
        QTRY_COMPARE(view->getForegroundImage()->skinState(), OvImage::READY);
        QSignalSpy paused(view, &PhotoView::slideshowPaused);
        view->onPlayPauseClick();
        QCOMPARE(m_platform->keepAwake->idleMode(), IKeepAwake::IdleMode::KeepAwake);
        m_clock->advance(PhotoView::SLIDESHOW_DELAY);
        QCOMPARE(view->currentImageIndex(), 1);
        QVERIFY(view->isWaitingForForeground());
        // While a picture is awaited the step timer rests, yet the device is still kept awake,
        // because the slideshow counts as playing.
        QVERIFY(!view->slideshowTimer()->isActive());

        view->onPlayPauseClick();
        QCOMPARE(paused.count(), 1);
        // Pausing has to clear the wait, or the picture arriving below would start the timer
        // again.
        QVERIFY(!view->isWaitingForForeground());
        QCOMPARE(m_platform->keepAwake->idleMode(), IKeepAwake::IdleMode::Normal);
        QVERIFY(m_loader->answer(url(at(1)), Qt::blue));
        QTRY_COMPARE(view->getForegroundImage()->skinState(), OvImage::READY);
        QVERIFY(!view->isPlayingSlideshow());
        QVERIFY(!view->slideshowTimer()->isActive());
        m_clock->advance(3 * PhotoView::SLIDESHOW_DELAY);
        QCOMPARE(view->currentImageIndex(), 1);
        QCOMPARE(m_platform->keepAwake->idleMode(), IKeepAwake::IdleMode::Normal);
    }

    void aSwipeStopsTheSlideshowAndMovesOnePhoto()
    {
        PhotoView *view = openFolder(4, 1);
        answerAll();
        view->onPlayPauseClick();
        view->onSwipe(1);
        QVERIFY(!view->isPlayingSlideshow());
        QCOMPARE(view->currentImageIndex(), 0);
        QCOMPARE(m_platform->keepAwake->idleMode(), IKeepAwake::IdleMode::Normal);
        // Three full delays pass, enough for several steps if the timer were still running.
        m_clock->advance(3 * PhotoView::SLIDESHOW_DELAY);
        QCOMPARE(view->currentImageIndex(), 0);
    }

    // Leaving the viewer in any slideshow state: the device may sleep again, the display is
    // normal and no photo changes afterwards.
    void leavingDuringASlideshow_data()
    {
        QTest::addColumn<QString>("state");
        // Here the clock is not advanced, so the slideshow is still counting towards its first
        // step.
        QTest::newRow("waiting for the next step") << "waiting";
        QTest::newRow("waiting for a photo to load") << "loading";
        QTest::newRow("in a cross-fade") << "fading";
    }

    void leavingDuringASlideshow()
    {
        QFETCH(QString, state);
        // With no fade the step ends at once and the viewer waits for the unanswered second
        // picture. With 300 ms the same step is caught in mid-fade.
        const int fade = state == u"fading" ? 300 : 0;
        PhotoView *view = openFolder(4, 0, 0, fade);
        QVERIFY(m_loader->answer(url(at(0)), Qt::red));
        QTRY_COMPARE(view->getForegroundImage()->skinState(), OvImage::READY);
        QSignalSpy paused(view, &PhotoView::slideshowPaused);
        view->onPlayPauseClick();
        if (state != u"waiting")
            m_clock->advance(PhotoView::SLIDESHOW_DELAY);
        // Makes sure that the row has really reached its state before the viewer is left.
        QCOMPARE(view->isTransitioning(), state == u"fading");
        QCOMPARE(view->isWaitingForForeground(), state == u"loading");
        const int index = view->currentImageIndex();

        view->deactivate();
        QCOMPARE(m_platform->keepAwake->idleMode(), IKeepAwake::IdleMode::Normal);
        QCOMPARE(m_platform->display.displayMode(), IDisplayState::Mode::Normal);
        QVERIFY(!view->isTransitioning());
        // Late answers reach a viewer that has been left; they must neither move it nor start its
        // timer.
        answerAll();
        // Long enough for the answers to arrive and for a cross-fade that went on to end.
        QTest::qWait(fade + 200);
        m_clock->advance(3 * PhotoView::SLIDESHOW_DELAY);
        QCOMPARE(view->currentImageIndex(), index);
        QVERIFY(!view->slideshowTimer()->isActive());
        // Leaving ends the slideshow without the paused signal, which belongs to an actual pause.
        QCOMPARE(paused.count(), 0);
    }

    void searchResultsGiveTheirPhotosInAnswerOrder()
    {
        auto folder = FolderVO::create();
        auto song = AudioVO::create(XmlElement::parse("<file type=\"audio\" href=\"/s\" name=\"Song\"/>"));
        const auto a = photo(QStringLiteral("A")), b = photo(QStringLiteral("B")), c = photo(QStringLiteral("C"));
        // The song and the folder drop out and the order of the photos stays, so B is second of
        // three and not fourth of five. The requests are then B and, as the one ahead, C.
        auto results = std::make_shared<SearchResultsVO>(std::vector<AssetVO::Ptr>{a, song, folder, b, c});
        PhotoView *view = open(std::make_shared<MediaCollectionVO>(results, b));
        QCOMPARE(view->images()->toVector(), (std::vector<AssetVO::Ptr>{a, b, c}));
        QCOMPARE(view->title(), QStringLiteral("B (2/3)"));
        QCOMPARE(m_loader->requested, (QStringList{url(b), url(c)}));
    }

    void aPhotoCollectionGivesItsPhotosWithoutALoad()
    {
        PhotoView *view = openFolder(3, 0);
        // The folder's children are all loaded, so the list is there as soon as the viewer is
        // opened, with no answer to wait for.
        QCOMPARE(view->images()->toVector(), m_folder->getchildren()->toVector());
        QVERIFY(!view->animation()->isPlaying());
    }

    // Contents answers reach every registered screen; one that answers no request of the
    // viewer's leaves it as it was, also one for its own folder.
    void answersToOtherRequestsLeaveTheViewerAlone_data()
    {
        QTest::addColumn<QString>("notification");
        QTest::addColumn<QString>("body");
        QTest::newRow("another folder") << Constants::GET_DIRECTORY_CONTENTS_SUCCESS << "other";
        QTest::newRow("an album") << Constants::GET_ALBUM_CONTENT_SUCCESS << "album";
        QTest::newRow("its own folder") << Constants::GET_DIRECTORY_CONTENTS_SUCCESS << "own";
        QTest::newRow("its own folder's failure") << Constants::GET_DIRECTORY_CONTENTS_FAILURE << "own";
    }

    void answersToOtherRequestsLeaveTheViewerAlone()
    {
        QFETCH(QString, notification);
        QFETCH(QString, body);
        PhotoView *view = openFolder(3, 0);
        // Moves off the start position, so that a viewer that wrongly took the answer and began
        // again at 0 would be noticed.
        view->onSwipe(-1);
        QCOMPARE(view->currentImageIndex(), 1);
        const auto list = view->images();

        QVariant value;
        if (body == u"own") {
            value = QVariant::fromValue(m_folder);
        } else if (body == u"album") {
            auto album = AlbumVO::create(XmlElement::parse("<file type=\"folder\" href=\"/al\" canDownload=\"true\"/>"));
            album->addChild(photo(QStringLiteral("Elsewhere")));
            value = QVariant::fromValue(album);
        } else {
            // Five photos instead of three, so taking over this list would also change the count
            // in the title.
            auto other = photoFolder(5);
            other->setHref(QStringLiteral("/api/2.0/rest/files/Other"));
            value = QVariant::fromValue(other);
        }
        if (notification == Constants::GET_DIRECTORY_CONTENTS_FAILURE)
            value = QVariantList{value, QVariant::fromValue(MarvossErrors{})};
        // A request number, but not one of the viewer's: it asked for nothing.
        bus()->sendNotification(notification, value, QStringLiteral("1"));
        QCOMPARE(view->currentImageIndex(), 1);
        // Compares the list object itself, so a list rebuilt with the same photos would fail too.
        QCOMPARE(view->images(), list);
        QCOMPARE(view->title(), QStringLiteral("Photo 2 (2/3)"));
    }

    void withoutAListNothingMoves()
    {
        auto folder = FolderVO::create(); // three slots, none loaded, and no proxy to ask
        folder->setNumberFiles(3);
        folder->invalidateChildren();
        const auto first = photo(QStringLiteral("Alone"));
        PhotoView *view = open(std::make_shared<MediaCollectionVO>(folder, first));
        QVERIFY(!view->images());
        QCOMPARE(view->title(), QStringLiteral("Alone "));
        view->onSwipe(-1);
        view->onSwipe(1);
        view->onPlayPauseClick();
        // -1 stands for no position, as for a photo missing from its list. Swipes and play have no
        // neighbour to go to, and the start photo stays in front.
        QCOMPARE(view->currentImageIndex(), -1);
        QVERIFY(!view->isPlayingSlideshow());
        QCOMPARE(view->getForegroundImage()->asset(), first);
    }
};

QTEST_MAIN(TestPhotoView)
#include "tst_PhotoView.moc"
