#include "platform/ClockTimer.h"
#include "support/ManualClock.h"

#include <QSignalSpy>
#include <QtTest>

class TestClockTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aOneShotFiresOnceWhenTheClockReachesItsDeadline()
    {
        ManualClock clock;
        ClockTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(3000);
        QSignalSpy fired(&timer, &ClockTimer::timeout);
        timer.start();
        clock.advance(2999);
        QCOMPARE(fired.count(), 0);
        clock.advance(1);
        QCOMPARE(fired.count(), 1);
        QVERIFY(!timer.isActive());
        clock.advance(10000);
        QCOMPARE(fired.count(), 1);
    }

    void aRestartCountsFromTheRestartAndStopCancels()
    {
        ManualClock clock;
        ClockTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(3000);
        QSignalSpy fired(&timer, &ClockTimer::timeout);
        timer.start();
        clock.advance(2000);
        timer.start();
        clock.advance(2000);
        QCOMPARE(fired.count(), 0);
        clock.advance(1000);
        QCOMPARE(fired.count(), 1);
        timer.start();
        timer.stop();
        clock.advance(5000);
        QCOMPARE(fired.count(), 1);
    }

    void aRepeatingTimerFiresEveryInterval()
    {
        ManualClock clock;
        ClockTimer timer;
        timer.setInterval(400);
        QSignalSpy fired(&timer, &ClockTimer::timeout);
        timer.start();
        for (int i = 0; i < 5; ++i)
            clock.advance(400);
        QCOMPARE(fired.count(), 5);
        QVERIFY(timer.isActive());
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
        QCOMPARE(timer.deadline(), clock.now() + 3000);
        clock.advance(3000);
        QCOMPARE(fired, 2);
    }

    void aTimerDeletedByAnEarlierHandlerIsNotFired()
    {
        ManualClock clock;
        ClockTimer first;
        auto *second = new ClockTimer;
        first.setSingleShot(true);
        second->setSingleShot(true);
        first.setInterval(100);
        second->setInterval(200);
        connect(&first, &ClockTimer::timeout, this, [second] { delete second; });
        first.start();
        second->start();
        clock.advance(500); // both due; the first runs first and deletes the second
        QVERIFY(!first.isActive());
    }

    void onTheSystemClockItWaitsForRealTime()
    {
        ClockTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(20);
        QSignalSpy fired(&timer, &ClockTimer::timeout);
        timer.start();
        QVERIFY(fired.wait(2000));
        QCOMPARE(fired.count(), 1);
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
};

QTEST_GUILESS_MAIN(TestClockTimer)
#include "tst_ClockTimer.moc"
