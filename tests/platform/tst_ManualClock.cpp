/*
 * Checks that timers follow a clock moved by hand. The first three cases install the manual clock,
 * start timers, advance the time and compare what the handlers recorded. The clock is shared by
 * the whole process, so it is uninstalled after each case; the last case depends on that, since
 * its timer has to run on the real event loop.
 */
#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "platform/Timer.h"

#include <QtTest>

#include <memory>

class TestManualClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ManualClock::uninstall(); }

    void timersFireAtTheirDeadlinesInOrder()
    {
        ManualClock::install(1000);
        Timer fast(400);
        Timer slow(1000);
        slow.setSingleShot(true);
        QList<std::pair<QString, qint64>> fired;
        connect(&fast, &Timer::timeout, this, [&] { fired.append({"fast", Clock::currentTimeMillis()}); });
        connect(&slow, &Timer::timeout, this, [&] { fired.append({"slow", Clock::currentTimeMillis()}); });
        fast.start();
        slow.start();
        // The clock goes from 1000 to 2300. The fast timer is due at 1400, 1800 and 2200, the slow
        // one at 2000, and each handler must read its own deadline as the current time, not the
        // final 2300.
        ManualClock::advance(1300);
        const QList<std::pair<QString, qint64>> expected{{"fast", 1400}, {"fast", 1800}, {"slow", 2000}, {"fast", 2200}};
        QCOMPARE(fired, expected);
        QCOMPARE(Clock::currentTimeMillis(), 2300);
        QVERIFY(fast.isActive());
        QVERIFY(!slow.isActive());
    }

    void aHandlerThatStopsOrDestroysItsTimerEndsIt()
    {
        ManualClock::install();
        Timer stopping(100);
        int stops = 0;
        connect(&stopping, &Timer::timeout, this, [&] {
            ++stops;
            stopping.stop();
        });
        // Held by pointer so that the handler can delete the timer while its own timeout signal is
        // being delivered.
        auto destroyed = std::make_unique<Timer>(100);
        int destroys = 0;
        connect(destroyed.get(), &Timer::timeout, this, [&] {
            ++destroys;
            destroyed.reset();
        });
        stopping.start();
        destroyed->start();
        // Ten intervals fit into this step, so a count of 1 shows that nothing fires after the
        // stop or the deletion.
        ManualClock::advance(1000);
        QCOMPARE(stops, 1);
        QCOMPARE(destroys, 1);
        QVERIFY(!stopping.isActive());
    }

    void restartingPutsTheDeadlineOneIntervalFromNow()
    {
        ManualClock::install();
        Timer t(400);
        QList<qint64> fired;
        connect(&t, &Timer::timeout, this, [&] { fired.append(Clock::currentTimeMillis()); });
        t.start();
        ManualClock::advance(300);
        // The second start at 300 drops the deadline at 400 and sets 300 + 400 = 700. The next
        // one, 1100, lies past the 800 reached here.
        t.start();
        ManualClock::advance(500);
        QCOMPARE(fired, (QList<qint64>{700}));
    }

    void withoutTheManualClockTimersRunOnTheEventLoop()
    {
        Timer t(5);
        t.setSingleShot(true);
        QSignalSpy spy(&t, &Timer::timeout);
        t.start();
        QVERIFY(spy.wait(2000));
        QVERIFY(!t.isActive());
        // A repeating timer would fire about ten times in this span; wait() returns false because
        // no further signal comes.
        QVERIFY(!spy.wait(50));
    }
};

QTEST_GUILESS_MAIN(TestManualClock)
#include "tst_ManualClock.moc"
