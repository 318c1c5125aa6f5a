/*
 * Checks when a ClockTimer fires, in what order, and what happens when a handler stops, restarts
 * or destroys a timer. Most tests run on a ManualClock, whose advance() fires the timers that fall
 * due before it returns, so results can be compared at once without an event loop. The last tests
 * do use the event loop: one on the system clock, one with a clock that stands still, and one with
 * a source that jumps without telling the timer.
 */
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "support/ManualClock.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// One step of a script that a single timer follows on the manual clock.
struct Step
{
    // Only Advance uses ms; Start and Stop leave it at 0.
    enum Op { Start, Stop, Advance } op;
    qint64 ms = 0;
};

Step advance(qint64 ms)
{
    return {Step::Advance, ms};
}
const Step START{Step::Start};
const Step STOP{Step::Stop};

// What the handler of the first timer does in aTimerEndedByAHandlerFiresNoMore().
enum class Ending { StopsItself, DestroysItself, DestroysTheSecond };

} // namespace

// Test data columns store their values through Qt's meta-type system, so both types must be known
// to it. QList<Step> is then covered through Step.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Ending)

class TestClockTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The clock source is global. Clearing it after each test puts the system clock back, which
    // matters most after the last test, since that one installs a source and leaves it in place.
    void cleanup() { Clock::setSource(nullptr); }

    // The firing times are counted from the clock's start, as each handler reads them.
    void aTimerFiresAtEachDeadlineTheClockPasses_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("singleShot");
        QTest::addColumn<QList<Step>>("script");
        QTest::addColumn<QList<qint64>>("fired");
        QTest::addColumn<bool>("active");
        QTest::newRow("a one-shot fires once when the clock reaches its deadline")
            << 3000 << true << QList<Step>{START, advance(2999), advance(1), advance(10000)} << QList<qint64>{3000}
            << false;
        // Started at 0, the timer would be due at 3000, but the restart at 2000 moves that to
        // 5000. The clock reaches 4000 with no firing, then 5000 with one. The third start would
        // be due at 8000, but the stop cancels it before the clock goes on to 10000.
        QTest::newRow("a restart counts from the restart and a stop cancels")
            << 3000 << true
            << QList<Step>{START, advance(2000), START, advance(2000), advance(1000), START, STOP, advance(5000)}
            << QList<qint64>{5000} << false;
        // The restart at 300 moves the deadline from 400 to 700. The clock goes on to 800, so the
        // timer fires once, and it stays active for 1100.
        QTest::newRow("restarting a repeating timer puts its deadline one interval from now")
            << 400 << false << QList<Step>{START, advance(300), START, advance(500)} << QList<qint64>{700} << true;
        QTest::newRow("a repeating timer fires every interval")
            << 400 << false << QList<Step>{START, advance(400), advance(400), advance(400), advance(400), advance(400)}
            << QList<qint64>{400, 800, 1200, 1600, 2000} << true;
        // advance(0) moves no time but still fires what is already due.
        QTest::newRow("a zero interval fires at once")
            << 0 << true << QList<Step>{START, advance(0)} << QList<qint64>{0} << false;
    }

    void aTimerFiresAtEachDeadlineTheClockPasses()
    {
        QFETCH(int, interval);
        QFETCH(bool, singleShot);
        QFETCH(QList<Step>, script);
        QFETCH(QList<qint64>, fired);
        QFETCH(bool, active);
        ManualClock clock(1000);
        ClockTimer timer;
        timer.setInterval(interval);
        timer.setSingleShot(singleShot);
        QList<qint64> firedAt;
        // The time is read inside the handler, so this also proves that the clock stands at the
        // deadline during the call, not yet at the end of the advance. The start value of 1000 is
        // taken off to match the table.
        connect(&timer, &ClockTimer::timeout, this, [&] { firedAt.append(Clock::currentTimeMillis() - 1000); });
        for (const Step &step : std::as_const(script)) {
            switch (step.op) {
            case Step::Start: timer.start(); break;
            case Step::Stop: timer.stop(); break;
            case Step::Advance: clock.advance(step.ms); break;
            }
        }
        QCOMPARE(firedAt, fired);
        QCOMPARE(timer.isActive(), active);
    }

    void timersFireAtTheirDeadlinesInOrder()
    {
        ManualClock clock(1000);
        ClockTimer fast;
        fast.setInterval(400);
        ClockTimer slow;
        slow.setInterval(1000);
        slow.setSingleShot(true);
        QList<std::pair<QString, qint64>> fired;
        connect(&fast, &ClockTimer::timeout, this, [&] { fired.append({"fast", Clock::currentTimeMillis()}); });
        connect(&slow, &ClockTimer::timeout, this, [&] { fired.append({"slow", Clock::currentTimeMillis()}); });
        fast.start();
        slow.start();
        // One step from 1000 to 2300 must interleave both timers: fast is due at 1400, 1800 and
        // 2200, and slow at 2000. The next deadline of fast, 2600, lies beyond the step.
        clock.advance(1300);
        const QList<std::pair<QString, qint64>> expected{
            {"fast", 1400}, {"fast", 1800}, {"slow", 2000}, {"fast", 2200}};
        QCOMPARE(fired, expected);
        // The clock ends at the full 2300, not at the last firing.
        QCOMPARE(Clock::currentTimeMillis(), 2300);
        QVERIFY(fast.isActive());
        QVERIFY(!slow.isActive());
    }

    void equalDeadlinesFireInTheOrderTheyWereSet()
    {
        ManualClock clock;
        ClockTimer first;
        ClockTimer second;
        first.setInterval(100);
        second.setInterval(100);
        QStringList fired;
        connect(&first, &ClockTimer::timeout, this, [&] { fired << "first"; });
        connect(&second, &ClockTimer::timeout, this, [&] { fired << "second"; });
        first.start();
        second.start();
        first.start(); // now set after the second
        // Both are due at 100. Restarting the first leaves its deadline the same but puts it
        // behind the second, so the order follows the latest start, not construction.
        clock.advance(100);
        QCOMPARE(fired, (QStringList{"second", "first"}));
    }

    // Two timers fall due together every 100 ms, the first (set first) before the second, and
    // the first one's handler ends a timer. The first repeats unless the row says otherwise.
    void aTimerEndedByAHandlerFiresNoMore_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("firstSingleShot");
        QTest::addColumn<int>("secondFires");
        // Ending the first timer must not disturb the second, which still fires at 100, 200 and so
        // on up to 1000, ten times.
        QTest::newRow("it stops itself") << Ending::StopsItself << false << 10;
        QTest::newRow("it destroys itself") << Ending::DestroysItself << false << 10;
        // The first is single-shot here because its handler does not end it; otherwise it would go
        // on firing. It runs first at 100 and destroys the second, which was due at the same
        // moment and must not be called any more.
        QTest::newRow("it destroys the second timer") << Ending::DestroysTheSecond << true << 0;
    }

    void aTimerEndedByAHandlerFiresNoMore()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, firstSingleShot);
        QFETCH(int, secondFires);
        ManualClock clock;
        auto first = std::make_unique<ClockTimer>();
        first->setInterval(100);
        first->setSingleShot(firstSingleShot);
        auto second = std::make_unique<ClockTimer>();
        second->setInterval(100);
        int firstFired = 0;
        int secondFired = 0;
        // With DestroysItself the timer is deleted while it is still emitting timeout. ClockTimer
        // must therefore not touch its own members after the signal if the object may be gone, and
        // the clock must not go back to it.
        connect(first.get(), &ClockTimer::timeout, this, [&] {
            ++firstFired;
            switch (ending) {
            case Ending::StopsItself: first->stop(); break;
            case Ending::DestroysItself: first.reset(); break;
            case Ending::DestroysTheSecond: second.reset(); break;
            }
        });
        connect(second.get(), &ClockTimer::timeout, this, [&] { ++secondFired; });
        first->start();
        second->start();
        clock.advance(1000);
        QCOMPARE(firstFired, 1);
        QCOMPARE(secondFired, secondFires);
        // Null when the timer destroyed itself, so there is nothing left to ask.
        if (first)
            QVERIFY(!first->isActive());
    }

    void aHandlerThatRestartsItsTimerWaitsForTheNewDeadline()
    {
        ManualClock clock;
        ClockTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(3000);
        int fired = 0;
        connect(&timer, &ClockTimer::timeout, this, [&] {
            ++fired;
            timer.start();
        });
        timer.start();
        clock.advance(3000);
        QCOMPARE(fired, 1);
        // The restart happens at 3000, so the new deadline is 6000. The first advance ends before
        // that and must not fire a second time.
        QCOMPARE(timer.deadline(), clock.now() + 3000);
        clock.advance(3000);
        QCOMPARE(fired, 2);
    }

    // A handler that restarts a zero-interval timer makes it due at once, for ever.
    void aTimerDueAgainAtOnceFiresAMillisecondLater()
    {
        ManualClock clock(1000);
        ClockTimer timer;
        timer.setSingleShot(true);
        QList<qint64> fired;
        connect(&timer, &ClockTimer::timeout, this, [&] {
            fired << Clock::currentTimeMillis();
            timer.start();
        });
        // No interval is set, so the timer is due at once. It fires at 1000 and each restart is
        // held back by one millisecond: 1001, 1002, 1003. That makes four firings in a 3 ms
        // advance. Without the delay the clock would never move on and advance() would not return.
        timer.start();
        clock.advance(3);
        QCOMPARE(fired, (QList<qint64>{1000, 1001, 1002, 1003}));
        QCOMPARE(clock.now(), 1003);
        QVERIFY(timer.isActive());
    }

    void onTheSystemClockItWaitsForRealTime()
    {
        ClockTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(20);
        QSignalSpy fired(&timer, &ClockTimer::timeout);
        timer.start();
        // wait() runs the event loop, which the timer needs on the system clock. The 2000 ms is an
        // upper limit for slow machines, not the expected time.
        QVERIFY(fired.wait(2000));
        QCOMPARE(fired.count(), 1);
        QVERIFY(!timer.isActive());
        // A single-shot timer must stay silent after its one firing.
        QVERIFY(!fired.wait(50));
    }

    void aClockThatStandsStillHoldsTheTimerBack()
    {
        ManualClock clock;
        ClockTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(20);
        QSignalSpy fired(&timer, &ClockTimer::timeout);
        timer.start();
        // The system timer runs out meanwhile; the clock has not moved, so nothing fires.
        QVERIFY(!fired.wait(200));
        clock.advance(20);
        QCOMPARE(fired.count(), 1);
    }

    // A clock that jumps past several periods while the event loop waits (as a busy event
    // loop wakes a timer second) fires the timer once, then keeps its period.
    void aRepeatingTimerWokenLateDropsThePeriodsItMissed()
    {
        // Shared with the lambda, because the source stays installed until cleanup(), after this
        // function has returned.
        auto now = std::make_shared<qint64>(0);
        Clock::setSource([now] { return *now; });
        ClockTimer timer;
        timer.setInterval(20);
        QSignalSpy fired(&timer, &ClockTimer::timeout);
        timer.start();
        *now = 70;
        // The assignment above moves the clock without notice, unlike ManualClock::advance(), so
        // the timer finds out when the event loop wakes it.
        QVERIFY(fired.wait(2000));
        // The timer was due at 20 and wakes at 70. The periods at 40 and 60 are dropped, and the
        // next deadline stays on the 20 ms grid at 80, instead of 70 + 20 = 90.
        QCOMPARE(timer.deadline(), 80);
        // The clock stays at 70, short of 80, so real time passing must not fire the timer.
        QVERIFY(!fired.wait(100));
        *now = 80;
        QVERIFY(fired.wait(2000));
        QCOMPARE(fired.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestClockTimer)
#include "tst_ClockTimer.moc"
