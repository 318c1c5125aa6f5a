#include "ui/media/OvSwipeRecognizer.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {
enum class Input { Mouse, Touch };
const QPoint START(200, 300);
} // namespace
Q_DECLARE_METATYPE(Input)

class TestOvSwipeRecognizer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_area;
    OvSwipeRecognizer *m_swipes = nullptr;
    QPointingDevice *m_touchScreen = nullptr;

    // A mouse event as the mouse sends it, or as Qt makes it from a touch (the touch screen
    // as its device).
    void mouse(QEvent::Type type, const QPoint &at, bool fromTouch = false)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const QPointingDevice *device = fromTouch ? m_touchScreen : QPointingDevice::primaryPointingDevice();
        QMouseEvent event(type, at, at, m_area->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier, device);
        QCoreApplication::sendEvent(m_area.get(), &event);
    }

    void drag(Input input, const QPoint &from, const QPoint &to)
    {
        if (input == Input::Mouse) {
            mouse(QEvent::MouseButtonPress, from);
            mouse(QEvent::MouseMove, (from + to) / 2);
            mouse(QEvent::MouseButtonRelease, to);
            return;
        }
        QTest::touchEvent(m_area.get(), m_touchScreen).press(0, from, m_area.get());
        QTest::touchEvent(m_area.get(), m_touchScreen).move(0, (from + to) / 2, m_area.get());
        QTest::touchEvent(m_area.get(), m_touchScreen).release(0, to, m_area.get());
    }

private Q_SLOTS:
    void initTestCase() { m_touchScreen = QTest::createTouchDevice(); }
    // The test owns the device it registered.
    void cleanupTestCase() { delete m_touchScreen; }

    void init()
    {
        m_area = std::make_unique<QWidget>();
        m_area->resize(480, 800);
        m_swipes = new OvSwipeRecognizer(m_area.get());
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
    }

    void cleanup() { m_area.reset(); }

    void aPressThatTravelsFarEnoughIsASwipeElseATap_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<QPoint>("offsets"); // (0, 0): a tap
        const int min = OvSwipeRecognizer::DEFAULT_MINIMUM_DISTANCE;
        for (Input input : {Input::Mouse, Input::Touch}) {
            const char *by = input == Input::Mouse ? "mouse" : "touch";
            QTest::addRow("%s: to the left", by) << input << QPoint(-150, 10) << QPoint(-1, 0);
            QTest::addRow("%s: to the right", by) << input << QPoint(150, -20) << QPoint(1, 0);
            QTest::addRow("%s: upwards", by) << input << QPoint(30, -160) << QPoint(0, -1);
            QTest::addRow("%s: a trembling click", by) << input << QPoint(min - 1, -(min - 1)) << QPoint();
            QTest::addRow("%s: just far enough", by) << input << QPoint(-min, 0) << QPoint(-1, 0);
        }
    }

    void aPressThatTravelsFarEnoughIsASwipeElseATap()
    {
        QFETCH(Input, input);
        QFETCH(QPoint, travel);
        QFETCH(QPoint, offsets);
        QSignalSpy swiped(m_swipes, &OvSwipeRecognizer::swiped);
        QSignalSpy tapped(m_swipes, &OvSwipeRecognizer::tapped);
        drag(input, START, START + travel);
        if (offsets.isNull()) {
            QCOMPARE(swiped.count(), 0);
            QCOMPARE(tapped.count(), 1);
            QCOMPARE(tapped.first().first().toPoint(), START + travel);
        } else {
            QCOMPARE(tapped.count(), 0);
            QCOMPARE(swiped.count(), 1);
            QCOMPARE(QPoint(swiped.first().at(0).toInt(), swiped.first().at(1).toInt()), offsets);
        }
    }

    void mouseEventsMadeFromTouchesDoNotCountAgain()
    {
        QSignalSpy swiped(m_swipes, &OvSwipeRecognizer::swiped);
        QSignalSpy tapped(m_swipes, &OvSwipeRecognizer::tapped);
        mouse(QEvent::MouseButtonPress, START, true);
        mouse(QEvent::MouseButtonRelease, START + QPoint(-200, 0), true);
        QCOMPARE(swiped.count() + tapped.count(), 0);
    }

    void aReleaseWithoutItsPressIsNothing()
    {
        QSignalSpy tapped(m_swipes, &OvSwipeRecognizer::tapped);
        mouse(QEvent::MouseButtonRelease, START);
        QCOMPARE(tapped.count(), 0);
    }

    void theMinimumDistanceCanBeSet()
    {
        m_swipes->setMinimumDistance(200);
        QSignalSpy swiped(m_swipes, &OvSwipeRecognizer::swiped);
        QSignalSpy tapped(m_swipes, &OvSwipeRecognizer::tapped);
        drag(Input::Mouse, START, START + QPoint(-150, 0));
        QCOMPARE(tapped.count(), 1);
        drag(Input::Mouse, START, START + QPoint(-200, 0));
        QCOMPARE(swiped.count(), 1);
    }
};

QTEST_MAIN(TestOvSwipeRecognizer)
#include "tst_OvSwipeRecognizer.moc"
