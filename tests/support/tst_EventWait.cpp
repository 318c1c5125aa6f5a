#include "support/EventWait.h"

#include <QPointer>
#include <QThread>
#include <QtTest>

class TestEventWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aConditionThatHoldsReturnsWithoutRunningTheLoop()
    {
        bool ran = false;
        QMetaObject::invokeMethod(this, [&] { ran = true; }, Qt::QueuedConnection);
        QVERIFY(EventWait::until([] { return true; }));
        QVERIFY(!ran);
        QCoreApplication::sendPostedEvents();
    }

    // The condition is met by an event from another thread: the loop sleeps until it arrives.
    void endsWithTheEventThatMeetsTheCondition()
    {
        bool done = false;
        QThread *worker = QThread::create([this, &done] {
            QMetaObject::invokeMethod(this, [&done] { done = true; }, Qt::QueuedConnection);
        });
        worker->start();
        QVERIFY(EventWait::until([&] { return done; }));
        worker->wait();
        delete worker;
    }

    void falseWhenTheTimeRunsOut()
    {
        QVERIFY(!EventWait::until([] { return false; }, 50));
    }

    // A real event loop: objects let go with deleteLater are deleted while it waits.
    void deferredDeletionsRunWhileWaiting()
    {
        QPointer<QObject> doomed = new QObject;
        doomed->deleteLater();
        QVERIFY(EventWait::until([&] { return doomed.isNull(); }, 1000));
    }
};

QTEST_GUILESS_MAIN(TestEventWait)
#include "tst_EventWait.moc"
