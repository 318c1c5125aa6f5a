/*
 * Tests the busy indicator, a ring of strokes lit one after another by a timer, each fading back
 * afterwards. The ring is built lazily, by ensureRing() or the first drawing, so tests that look
 * at strokes without showing the widget call ensureRing() first. Many call advance() themselves in
 * place of the timer, which makes the lit stroke predictable. Colours come from the process-wide
 * StyleManager, so tests that fill it clear it again at the end.
 */
#include "platform/StyleManager.h"
#include "ui/skins/Spinner.h"
#include "ui/skins/Tick.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QtTest>

#include <cmath>

class TestSpinner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDefaultRing()
    {
        Spinner spinner;
        spinner.ensureRing();
        QCOMPARE(spinner.sizeHint(), QSize(50, 50));
        QCOMPARE(spinner.size(), QSize(50, 50));
        QCOMPARE(spinner.ticks().size(), 12);
        // A turn of 1000 ms over 12 strokes is 83.3 ms a step, rounded to 83.
        QCOMPARE(spinner.stepInterval(), 83);
        QCOMPARE(spinner.fadeDuration(), 600.0);
        const Tick *up = spinner.ticks().first();
        QCOMPARE(up->thickness(), 6);
        QCOMPARE(up->color(), QColor(Qt::black));
        QCOMPARE(up->opacity(), Tick::DIMMED);
        // Stroke 0 points straight up, from radius 13.37 to 19.
        QVERIFY(std::abs(up->line().p1().x() - 25) < 1e-9);
        // The inner radius is 14 * 6 / (2 * pi), about 13.37, so the stroke starts at y 11.63 and
        // ends at y 6 in a widget whose centre is at 25.
        QVERIFY(std::abs(up->line().p1().y() - (25 - 14 * 6 / (2 * M_PI))) < 1e-9);
        QVERIFY(std::abs(up->line().p2().y() - 6) < 1e-9);
        // Stroke 3 points right: the index grows clockwise.
        QVERIFY(std::abs(spinner.ticks()[3]->line().p2().x() - 44) < 1e-9);
    }

    void drawingProperties_data()
    {
        QTest::addColumn<int>("tickWidth");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("fadeSpeed");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<double>("fade");
        // A width of -1 asks for one derived from the widget's size, which is 5 at the default 50
        // x 50.
        QTest::newRow("width from size") << -1 << 1000 << 600 << 5 << 600.0;
        // A fade speed of 1 is not taken as one millisecond: the fade is then 0.6 of the turn, so
        // 2000 gives 1200.
        QTest::newRow("fade from speed") << 6 << 2000 << 1 << 6 << 1200.0;
        QTest::newRow("fade as given") << 6 << 1000 << 250 << 6 << 250.0;
    }

    void drawingProperties()
    {
        QFETCH(int, tickWidth);
        QFETCH(int, speed);
        QFETCH(int, fadeSpeed);
        QFETCH(int, thickness);
        QFETCH(double, fade);
        Spinner spinner;
        spinner.setTickWidth(tickWidth);
        spinner.setSpeed(speed);
        spinner.setFadeSpeed(fadeSpeed);
        spinner.ensureRing();
        QCOMPARE(spinner.ticks().first()->thickness(), thickness);
        QCOMPARE(spinner.fadeDuration(), fade);
    }

    void theColourComesFromTheSpinnerStyle()
    {
        StyleManager::instance().parseStyleSheet(u"Spinner { tickColor: #336699 }");
        Spinner spinner;
        spinner.ensureRing();
        QCOMPARE(spinner.ticks().first()->color(), QColor(QStringLiteral("#336699")));
        // The rules would otherwise colour the spinners of later tests.
        StyleManager::instance().clear();
    }

    // A change of the style at run time: a running ring takes it at its next step, one that
    // never ran at the next drawing pass (the application's style sheet set afresh, as when
    // it is loaded after the first screens, redraws every widget).
    void theRingFollowsAChangeOfItsColourStyle()
    {
        StyleManager::instance().parseStyleSheet(u"Spinner { tickColor: #336699 }");
        Spinner running;
        running.show();
        QVERIFY(QTest::qWaitForWindowExposed(&running));
        // Showing the widget is enough to get the ring, but it appears with the first drawing,
        // hence the wait.
        QTRY_COMPARE(running.ticks().size(), 12);
        QCOMPARE(running.ticks().first()->color(), QColor(QStringLiteral("#336699")));
        StyleManager::instance().setStyle(QStringLiteral("Spinner"), QStringLiteral("tickColor"),
                                                                                    QStringLiteral("#cc3300"));
        QTRY_COMPARE(running.ticks().first()->color(), QColor(QStringLiteral("#cc3300")));
        QVERIFY(running.isPlaying());

        // A ring that never ran asks for no drawing pass of its own.
        Spinner still;
        // Without a running timer no step can pick up the new colour, which leaves the drawing
        // pass as the one way in.
        still.setAutoPlay(false);
        still.show();
        QVERIFY(QTest::qWaitForWindowExposed(&still));
        QTRY_COMPARE(still.ticks().size(), 12);
        StyleManager::instance().setStyle(QStringLiteral("Spinner"), QStringLiteral("tickColor"),
                                                                                    QStringLiteral("#22aa44"));
        // The rule does not concern spinners at all; what counts is that setting an application
        // sheet makes Qt redraw the widgets.
        qApp->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
        QTRY_COMPARE(still.ticks().first()->color(), QColor(QStringLiteral("#22aa44")));
        qApp->setStyleSheet(QString());
        StyleManager::instance().clear();
    }

    void playTwiceRunsOneTimerAndARestartBeginsAtStrokeOne()
    {
        Spinner spinner;
        spinner.setAutoPlay(false);
        spinner.ensureRing();
        spinner.play();
        spinner.play();
        QCOMPARE(spinner.findChildren<QTimer *>().size(), 1);
        QVERIFY(spinner.isPlaying());
        // No event loop runs in this test, so the timer adds no steps: two calls light strokes 1
        // and 2, and a third would light stroke 3.
        spinner.advance();
        spinner.advance();
        QVERIFY(spinner.ticks()[2]->isFading());
        spinner.stop();
        QVERIFY(!spinner.isPlaying());
        spinner.play();
        spinner.advance();
        QVERIFY(spinner.ticks()[1]->isFading());
        QCOMPARE(spinner.ticks()[1]->opacity(), 1.0);
        // Stroke 1 is still fading from the first run: only the unlit stroke 3 tells where
        // the highlight went on.
        QVERIFY(!spinner.ticks()[3]->isFading());
        QCOMPARE(spinner.ticks()[3]->opacity(), Tick::DIMMED);
    }

    // Each stroke fades with the one animation it made at its first fade.
    void aRunningRingCreatesNothing()
    {
        Spinner spinner;
        spinner.ensureRing();
        // One full turn gives each stroke its first fade, and with it the animation that it is to
        // keep.
        for (int i = 0; i < spinner.numTicks(); ++i)
            spinner.advance();
        // A QPointer turns null when its object is deleted. Comparing bare addresses could be
        // fooled by a new animation placed at the old address.
        QList<QPointer<QVariantAnimation>> fades;
        for (const Tick *tick : spinner.ticks()) {
            QCOMPARE(tick->findChildren<QVariantAnimation *>().size(), 1);
            fades << tick->findChild<QVariantAnimation *>();
        }
        const int objects = spinner.findChildren<QObject *>().size();
        for (int i = 0; i < 3 * spinner.numTicks(); ++i)
            spinner.advance();
        // Objects passed to deleteLater() are destroyed now, so a replaced animation cannot look
        // alive in the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(spinner.findChildren<QObject *>().size(), objects);
        for (int i = 0; i < fades.size(); ++i) {
            QVERIFY(fades[i]);
            QCOMPARE(spinner.ticks()[i]->findChild<QVariantAnimation *>(), fades[i].data());
        }
    }

    void aNewStrokeCountRebuildsAndKeepsRunning()
    {
        Spinner spinner;
        spinner.ensureRing();
        spinner.play();
        // A copy of the stroke pointers; equality later means the same objects, not merely as many
        // of them.
        const QList<Tick *> before = spinner.ticks();
        spinner.setNumTicks(12); // unchanged: nothing rebuilt
        spinner.ensureRing();
        QCOMPARE(spinner.ticks(), before);
        spinner.setNumTicks(8);
        spinner.ensureRing();
        QCOMPARE(spinner.ticks().size(), 8);
        QVERIFY(spinner.isPlaying());
        // 1000 / 8 is 125, so the timer that was already running has taken the new step length.
        QCOMPARE(spinner.findChild<QTimer *>()->interval(), 125);
    }

    void aStoppedSpinnerStaysStoppedWhenItsSpeedChanges()
    {
        Spinner spinner;
        spinner.stop();
        spinner.setSpeed(500);
        QVERIFY(!spinner.isPlaying());
        spinner.play();
        // 500 / 12 is 41.7 and is rounded up to 42, not cut off to 41.
        QCOMPARE(spinner.findChild<QTimer *>()->interval(), 42);
        // Now the spinner is running, so the change must reach its timer at once without stopping
        // it.
        spinner.setSpeed(2400);
        QCOMPARE(spinner.findChild<QTimer *>()->interval(), 200);
        QVERIFY(spinner.findChild<QTimer *>()->isActive());
    }

    void zeroStrokesAndZeroSpeedAreGuarded()
    {
        Spinner spinner;
        spinner.setNumTicks(0);
        QCOMPARE(spinner.numTicks(), 1);
        spinner.ensureRing();
        QCOMPARE(spinner.ticks().size(), 1);
        spinner.advance(); // the only stroke: no division by zero, no out-of-range stroke

        spinner.setSpeed(0);
        spinner.play();
        QVERIFY(!spinner.isPlaying());
        // The ring still has a single stroke, so a turn of 1 ms is also one step of 1 ms.
        spinner.setSpeed(1);
        spinner.play();
        QCOMPARE(spinner.findChild<QTimer *>()->interval(), 1); // never a 0 ms timer
    }

    void aFiringBeforeTheFirstDrawingIsSkipped()
    {
        Spinner spinner;
        spinner.play();
        // The timer can fire before anything has been drawn, when there are no strokes to index
        // yet; the step must then do nothing.
        spinner.advance();
        QVERIFY(spinner.ticks().isEmpty());
    }

    // Running from creation, hidden or shown; what the owner says before the first show holds.
    void startsByItselfAtCreation()
    {
        Spinner spinner;
        QVERIFY(!spinner.isVisible());
        QVERIFY(spinner.isPlaying());
        QVERIFY(spinner.findChild<QTimer *>()->isActive());

        // Stopped before it was ever visible: showing it must not start it again.
        Spinner stopped;
        stopped.stop();
        stopped.show();
        QVERIFY(!stopped.isPlaying());

        Spinner still;
        // Turning the self-start off also ends a run that began by itself, unlike one asked for
        // through play() as in the last case.
        still.setAutoPlay(false);
        QVERIFY(!still.isPlaying());
        still.show();
        QVERIFY(!still.isPlaying());

        Spinner started;
        started.play();
        started.setAutoPlay(false); // asked to run: turning the self-start off does not stop it
        QVERIFY(started.isPlaying());
    }
};

QTEST_MAIN(TestSpinner)
#include "tst_Spinner.moc"
