/*
 * Checks the position slider of an audio player: the download bar, the played part, the thumb, the
 * tip shown while dragging, and the disabled look. Each test gets a fresh slider in a plain
 * window, with a manual clock in place of real time. Byte counts come from a fake player and pass
 * through the slider to its skin, which redraws the bar when the player signals a change. Most
 * expected numbers follow from the slider's 300 px width and its range of 0 to 200, both set in
 * init.
 */
#include "platform/ClockTimer.h"
#include "platform/StyleManager.h"
#include "ui/media/OvHSliderSkin.h"
#include "ui/media/OvHSliderSkinInnerClass0.h"
#include "ui/media/OvMP3PositionControl.h"
#include "ui/skins/OvHSliderTrackSkin.h"
#include "ui/skins/OvSliderThumbSkin.h"

#include "shell/ShellTestDoubles.h"
#include "support/ManualClock.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QtTest>

#include <limits>

namespace {

// A player whose byte counts the test sets.
class CountingPlayer : public FakeMediaPlayer
{
public:
    qint32 bytesLoaded() const override { return loaded; }
    qint32 bytesTotal() const override { return total; }
    qint32 loaded = 0;
    qint32 total = 0;
};

} // namespace

class TestOvMP3PositionControl : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so resetting the window deletes it.
    OvMP3PositionControl *m_slider = nullptr;
    std::unique_ptr<ManualClock> m_clock;

private Q_SLOTS:
    void init()
    {
        // The clock is made before the slider and destroyed after it, so the slider never outlives
        // the clock it was made under.
        m_clock = std::make_unique<ManualClock>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(480, 200);
        m_slider = new OvMP3PositionControl(m_window.get());
        m_slider->setGeometry(40, 100, 300, 80);
        m_slider->setRange(0, 200);
    }

    void cleanup()
    {
        m_window.reset();
        // StyleManager is shared by the whole process, so a colour set by one test would otherwise
        // carry over into the next.
        StyleManager::instance().clearStyle(QStringLiteral("OvHSliderSkin"), QStringLiteral("progressColor"));
        m_clock.reset();
    }

    void downloadFillWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint32>("loaded");
        QTest::addColumn<qint32>("total");
        QTest::addColumn<qint32>("guard");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("nothing known of the file") << 300 << 50 << 0 << 300 << 0;
        QTest::newRow("none of it") << 300 << 0 << 100 << 300 << 0;
        // The width is multiplied by the loaded share: 300 * 50 / 100 = 150.
        QTest::newRow("half") << 300 << 50 << 100 << 300 << 150;
        // The 10 px inset applies only once the file is complete. At 99 of 100 bytes the bar is
        // 297 px wide, and at 100 it steps back to 290.
        QTest::newRow("nearly all") << 300 << 99 << 100 << 300 << 297;
        QTest::newRow("all: short of the end") << 300 << 100 << 100 << 300 << 290;
        // 301 / 2 = 150.5, cut to 150 rather than rounded up.
        QTest::newRow("the fraction is cut") << 301 << 1 << 2 << 300 << 150;
        QTest::newRow("third input 0") << 300 << 50 << 100 << 0 << 0;
        QTest::newRow("more bytes than the total") << 300 << 150 << 100 << 300 << 290;
        // 300 times the largest qint32 does not fit in 32 bits, so this row fails if the product
        // is formed in that type.
        QTest::newRow("the most bytes of all") << 300 << std::numeric_limits<qint32>::max() << 1 << 300 << 290;
        QTest::newRow("negative count") << 300 << -20 << 100 << 300 << 0;
        QTest::newRow("negative total") << 300 << 20 << -100 << 300 << 0;
        // 6 px less the 10 px inset would be negative; the result stops at 0.
        QTest::newRow("narrower than the inset") << 6 << 100 << 100 << 300 << 0;
    }

    void downloadFillWidth()
    {
        QFETCH(int, width);
        QFETCH(qint32, loaded);
        QFETCH(qint32, total);
        QFETCH(qint32, guard);
        QFETCH(qint32, expected);
        QCOMPARE(OvHSliderSkin::downloadProgressWidth(loaded, total, guard, width), expected);
        // The slider as drawn is its track, under the thumb picture's travel; laid out or not.
        m_slider->resize(width + OvSliderThumbSkin::MINIMUM_SIZE - 2, 80);
        QCOMPARE(m_slider->skin()->calcDownloadProgressWidth(loaded, total, guard), expected);
    }

    void theDownloadBarFollowsThePlayerWithinTheTrack_data()
    {
        QTest::addColumn<qint32>("loaded");
        QTest::addColumn<qint32>("total");
        QTest::addColumn<int>("expected");
        // From the 222 px track under the thumb's centre (300 px less the 80 px thumb, and its
        // border): the bar in its 220 px groove ends at the fill width from the track's start.
        QTest::newRow("half") << 500 << 1000 << 110;
        QTest::newRow("all: 10 px short of the end") << 1000 << 1000 << 211;
        QTest::newRow("more than the total") << 5000 << 1000 << 211;
        QTest::newRow("negative") << -5 << 1000 << 0;
    }

    void theDownloadBarFollowsThePlayerWithinTheTrack()
    {
        QFETCH(qint32, loaded);
        QFETCH(qint32, total);
        QFETCH(int, expected);
        auto player = std::make_shared<CountingPlayer>();
        m_slider->setMediaPlayer(player); // after the skin was made: an adopted player
        OvHSliderSkin *skin = m_slider->skin();
        QCOMPARE(skin->mp3AudioPlayer(), std::static_pointer_cast<IMediaPlayer>(player));
        // The window is not shown in this test, so isVisible would be false in any case;
        // isVisibleTo asks whether the bar would show along with its skin.
        QVERIFY(!skin->progressFill()->isVisibleTo(skin));
        player->loaded = loaded;
        player->total = total;
        // No timer of the slider's own: the bar moves when the player says its counts did.
        QVERIFY(!ClockTimer::nextDeadline());
        // Two seconds pass on the manual clock with the new counts already set, and the bar must
        // still not appear: only the signal may move it.
        m_clock->advance(2000);
        QVERIFY(!skin->progressFill()->isVisibleTo(skin));
        Q_EMIT player->byteCountsChanged();
        QCOMPARE(skin->progressFill()->isVisibleTo(skin), expected > 0);
        if (expected > 0) {
            QCOMPARE(skin->progressFill()->width(), expected);
            QVERIFY(skin->track()->geometry().contains(skin->progressFill()->geometry()));
        }
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 on both sides. The
        // bar ends COMPLETE_INSET short of the track's outer edge, border included.
        if (loaded >= total)
            QCOMPARE(skin->progressFill()->geometry().right() + 1,
                     skin->track()->geometry().right() + 1 - OvHSliderSkin::COMPLETE_INSET);
    }

    void theBarTakesTheStyleColourAtEachRedraw()
    {
        auto player = std::make_shared<CountingPlayer>();
        player->loaded = 10;
        player->total = 10;
        m_slider->setMediaPlayer(player);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        StyleManager::instance().setStyle(QStringLiteral("OvHSliderSkin"), QStringLiteral("progressColor"),
                                                                                          QStringLiteral("#ff0000"));
        m_slider->skin()->update();
        // Read before the event loop runs again. update() only queues a repaint, so all that is
        // asked of this colour is that it is valid; the red is waited for on the next line.
        const QColor colour = m_slider->skin()->progressFill()->palette().color(QPalette::Window);
        QTRY_COMPARE(m_slider->skin()->progressFill()->palette().color(QPalette::Window), QColor(Qt::red));
        QVERIFY(colour.isValid());
        const QImage shot = m_window->grab().toImage();
        // The bar's geometry is in the skin's coordinates, so the slider's position is added to
        // find the same point in the window's grab.
        const QPoint inBar = m_slider->skin()->progressFill()->geometry().center() + m_slider->pos();
        QCOMPARE(shot.pixelColor(inBar), QColor(Qt::red));
    }

    // The thumb is far wider than the picture in its middle: the track runs under the
    // picture's whole travel, so nothing looks played before anything has.
    void theThumbStandsOnTheTracksEnds_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("fraction");
        // With a maximum of 0 there is no range to divide by; the thumb must stand at the start
        // and nothing may look played.
        QTest::newRow("duration not known yet") << 0 << 0 << 0.0;
        QTest::newRow("start") << 200 << 0 << 0.0;
        QTest::newRow("middle") << 200 << 100 << 0.5;
        QTest::newRow("end") << 200 << 200 << 1.0;
    }

    void theThumbStandsOnTheTracksEnds()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(double, fraction);
        m_slider->setRange(0, maximum);
        m_slider->setValue(value);
        OvHSliderSkin *skin = m_slider->skin();
        const QRect groove = skin->track()->groove().translated(skin->track()->pos());
        const int centre = skin->thumb()->x() + skin->thumb()->width() / 2;
        // For the middle row the groove starts at 40 and is 220 px wide, so the expected centre is
        // 40 + 0.5 * 219 = 149.5. The 1 px of slack absorbs such halves.
        QVERIFY2(qAbs(centre - (groove.left() + fraction * (groove.width() - 1))) <= 1,
                 qPrintable(QStringLiteral("thumb centre %1, groove %2..%3").arg(centre).arg(groove.left()).arg(groove.right())));
        QCOMPARE(skin->playedFill()->isVisibleTo(skin), fraction > 0);
        if (fraction > 0)
            QVERIFY(qAbs(skin->playedFill()->geometry().right() - centre) <= 1);
        // A tap on the picture's centre asks for the value it shows.
        if (maximum > 0)
            QCOMPARE(m_slider->valueAt(centre), value);
    }

    void theMeasuredSizeDoesNotDependOnTheThumb()
    {
        m_slider->setValue(0);
        const QSize atStart = m_slider->sizeHint();
        m_slider->setValue(200);
        // Proves that the thumb really moved; without that, equal size hints would show nothing.
        QVERIFY(m_slider->skin()->thumb()->x() > 0);
        QCOMPARE(m_slider->sizeHint(), atStart);
        QCOMPARE(m_slider->minimumSizeHint().height(), OvHSliderSkin::MINIMUM_HEIGHT);
        QVERIFY(m_slider->skin()->thumb()->width() >= OvSliderThumbSkin::MINIMUM_SIZE);
    }

    // Follows one drag from press to release. While the button is down only sliderPosition and the
    // thumb move; value changes, and valueCommitted is emitted once, on release.
    void draggingShowsTheTipAboveAndCommitsOnRelease()
    {
        auto player = std::make_shared<CountingPlayer>();
        player->loaded = 700;
        player->total = 1000;
        m_slider->setMediaPlayer(player);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QSignalSpy committed(m_slider, &OvMP3PositionControl::valueCommitted);
        QSignalSpy changed(m_slider, &QAbstractSlider::valueChanged);
        m_slider->setValue(10); // the program's changes are no seek
        QCOMPARE(committed.count(), 0);

        const int y = m_slider->height() / 2;
        QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(40, y));
        // (150 - 40) / 220 * 200 = 100, which the tip shows as minutes and seconds: 100 s is 1:40.
        QTest::mouseMove(m_slider, QPoint(150, y)); // the thumb's centre: 40 px in, 220 px of travel
        OvHSliderSkinInnerClass0 *tip = m_slider->skin()->dataTip();
        QVERIFY(tip);
        QVERIFY(tip->isVisible());
        QCOMPARE(m_slider->sliderPosition(), 100);
        QCOMPARE(m_slider->value(), 10); // dragging moves only the thumb
        QCOMPARE(tip->labelDisplay()->text(), QStringLiteral("1:40"));
        // Above the slider, in the window.
        QCOMPARE(tip->parentWidget(), m_window.get());
        QCOMPARE(tip->y(), m_slider->y() + OvHSliderSkinInnerClass0::OFFSET_Y);
        QVERIFY(tip->width() >= OvHSliderSkinInnerClass0::MINIMUM_WIDTH);
        const QPoint thumbCentre = m_slider->skin()->thumb()->geometry().center();
        QVERIFY(qAbs(thumbCentre.x() - 150) <= 1); // the thumb follows the drag
        QVERIFY(qAbs(tip->geometry().center().x() - (thumbCentre.x() + m_slider->x())) <= 1);
        m_window->grab().save(QStringLiteral("OvMP3PositionControl-dragging.png"));

        // x = 340 lies beyond the 300 px slider, so the position is held at the maximum of 200.
        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(340, y));
        QCOMPARE(committed.count(), 1);
        QCOMPARE(committed.first().first().toInt(), 200);
        QCOMPARE(m_slider->value(), 200);
        // Waited for, since the tip need not be gone as soon as the release returns.
        QTRY_VERIFY(!m_slider->skin()->dataTip());
    }

    void aDisabledSliderShowsAtHalfOpacity()
    {
        QCOMPARE(m_slider->skin()->currentState(), QStringLiteral("normal"));
        m_slider->setEnabled(false);
        QCOMPARE(m_slider->skin()->currentState(), QStringLiteral("disabled"));
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_slider->skin()->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.5);
        m_slider->setEnabled(true);
        // Enabling removes the effect altogether instead of leaving one at full opacity.
        QVERIFY(!m_slider->skin()->graphicsEffect());
    }
};

QTEST_MAIN(TestOvMP3PositionControl)
#include "tst_OvMP3PositionControl.moc"
