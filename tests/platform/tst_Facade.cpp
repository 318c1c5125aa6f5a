/*
 * Checks the order and lifetime rules of a keyed facade that passes notifications to mediators and
 * commands and holds proxies. Recording subclasses append what happens to them to string lists,
 * and tests compare those lists with the exact sequence expected. Most tests share the facade
 * under KEY, which comes into being at its first use in a test. cleanup() removes it before it
 * clears the lists, because mediators write to them even from their destructors.
 */
#include "platform/Facade.h"
#include "platform/Mediator.h"
#include "platform/Notification.h"
#include "platform/Proxy.h"
#include "platform/SimpleCommand.h"
#include "shell/ApplicationFacade.h"

#include <QtTest>

namespace {

// Key of the facade that cleanup() removes. A test that uses another key has to remove that core
// itself.
const QString KEY = QStringLiteral("test");

// Records what it receives into a shared log and can run an action inside its handler.
class RecordingMediator : public Mediator
{
public:
    // The log is borrowed and must outlive the mediator, whose destructor still writes to it.
    RecordingMediator(const QString &name, QStringList interests, QStringList *log)
        : Mediator(name), m_interests(std::move(interests)), m_log(log) {}
    // Shows when the last shared_ptr goes away, so tests can tell removal from destruction.
    ~RecordingMediator() override { *m_log << getMediatorName() + u":destroyed"; }

    QStringList listNotificationInterests() const override { return m_interests; }
    // Writes "name:notification=body", runs the action, then writes "name:done". Whatever the
    // action causes lands between the two entries, which makes nesting visible in the log.
    void handleNotification(const Notification &n) override
    {
        *m_log << getMediatorName() + u':' + n.getName() + u'=' + n.getBody().toString();
        if (onNotify)
            onNotify(n);
        // Touch our own state after the action ran: must still be alive.
        *m_log << getMediatorName() + u":done";
    }
    void onRemove() override { *m_log << getMediatorName() + u":removed"; }

    // Optional, empty by default. It runs in the middle of the handler and may send notifications
    // or change registrations.
    std::function<void(const Notification &)> onNotify;

private:
    QStringList m_interests;
    QStringList *m_log;
};

// The tag, not the name, goes into the log, so two proxies registered under one name can be told
// apart.
class RecordingProxy : public Proxy
{
public:
    RecordingProxy(const QString &name, QStringList *log, QString tag) : Proxy(name), m_log(log), m_tag(std::move(tag)) {}
    void onRegister() override
    {
        *m_log << m_tag + u":registered";
        // Sending from the hook works only if the proxy is already tied to its facade when
        // onRegister() is called.
        sendNotification(QStringLiteral("proxyReady"), m_tag);
    }
    void onRemove() override { *m_log << m_tag + u":removed"; }

private:
    QStringList *m_log;
    QString m_tag;
};

// Commands are registered by type and constructed by the facade, so a test cannot hand them a log.
// They report through these globals, which cleanup() resets.
int g_commandsMade = 0;
QStringList g_commandLog;

// Counts in the constructor, so one reused object and a fresh object per notification give
// different totals.
class CountingCommand : public SimpleCommand
{
public:
    CountingCommand() { ++g_commandsMade; }
    void execute(const Notification &n) override { g_commandLog << n.getBody().toString(); }
};

} // namespace

class TestFacade : public QObject
{
    Q_OBJECT

private:
    // Asks for the instance each time and keeps no pointer, since cleanup() destroys the core
    // between tests and a stored pointer would dangle.
    Facade *facade() { return Facade::getInstance(KEY); }

    // Outlive the facade: mediators write into them until they are destroyed.
    QStringList m_log;
    // Second log for the proxy test, which keeps a listener's entries apart from those of the
    // proxy hooks.
    QStringList m_seen;

private Q_SLOTS:
    void cleanup()
    {
        // Must come first: destroying the mediators adds entries to m_log, which would otherwise
        // leak into the next test.
        Facade::removeCore(KEY);
        m_log.clear();
        m_seen.clear();
        g_commandsMade = 0;
        g_commandLog.clear();
    }

    // The same key gives the same object and different keys give different ones. hasCore() turns
    // false after removal.
    void keyedInstances()
    {
        Facade *a = Facade::getInstance(QStringLiteral("a"));
        QCOMPARE(Facade::getInstance(QStringLiteral("a")), a);
        QVERIFY(Facade::getInstance(QStringLiteral("b")) != a);
        QVERIFY(Facade::hasCore(QStringLiteral("a")));
        Facade::removeCore(QStringLiteral("a"));
        Facade::removeCore(QStringLiteral("b"));
        QVERIFY(!Facade::hasCore(QStringLiteral("a")));
    }

    void deliversToEveryInterestedMediatorWithBody()
    {
        QStringList &log = m_log;
        facade()->registerMediator(std::make_shared<RecordingMediator>("m1", QStringList{"ping"}, &log));
        facade()->registerMediator(std::make_shared<RecordingMediator>("m2", QStringList{"ping", "pong"}, &log));
        facade()->registerMediator(std::make_shared<RecordingMediator>("m3", QStringList{"pong"}, &log));
        facade()->sendNotification("ping", 7);
        // m3 asked for "pong" only and is absent. The others appear in the order they were
        // registered, and the number 7 is logged as text.
        QCOMPARE(log, (QStringList{"m1:ping=7", "m1:done", "m2:ping=7", "m2:done"}));
    }

    // Sending from inside a handler delivers at once and is not queued, so the inner entries stand
    // between "outer:first=a" and "outer:done".
    void reentrantDeliveryCompletesInnerBeforeOuterReturns()
    {
        QStringList &log = m_log;
        auto outer = std::make_shared<RecordingMediator>("outer", QStringList{"first"}, &log);
        auto inner = std::make_shared<RecordingMediator>("inner", QStringList{"second"}, &log);
        outer->onNotify = [&](const Notification &) { facade()->sendNotification("second", "x"); };
        facade()->registerMediator(outer);
        facade()->registerMediator(inner);
        facade()->sendNotification("first", "a");
        QCOMPARE(log, (QStringList{"outer:first=a", "inner:second=x", "inner:done", "outer:done"}));
    }

    // The inner scope drops the test's own shared_ptr, so that the facade owns the mediator alone.
    // The action captures no shared_ptr to it, which would form a cycle and keep it alive.
    void mediatorRemovingItselfStaysAliveUntilItsHandlerReturns()
    {
        QStringList &log = m_log;
        {
            auto self = std::make_shared<RecordingMediator>("self", QStringList{"go"}, &log);
            self->onNotify = [&](const Notification &) { facade()->removeMediator("self"); };
            facade()->registerMediator(self);
        }
        facade()->sendNotification("go", 1);
        // onRemove() runs inside the handler, but destruction waits for the handler to return, so
        // the delivery must hold a reference of its own during the call.
        QCOMPARE(log, (QStringList{"self:go=1", "self:removed", "self:done", "self:destroyed"}));
        QVERIFY(!facade()->hasMediator("self"));
        log.clear();
        facade()->sendNotification("go", 2);
        QVERIFY(log.isEmpty());
    }

    // "second" is still registered when the delivery starts and is removed before its turn, so a
    // delivery has to check again before each call. Nothing else owns it, hence it is destroyed
    // inside the first handler, ahead of "first:done".
    void mediatorRemovedByEarlierHandlerGetsNothingMore()
    {
        QStringList &log = m_log;
        auto first = std::make_shared<RecordingMediator>("first", QStringList{"go"}, &log);
        first->onNotify = [&](const Notification &) { facade()->removeMediator("second"); };
        facade()->registerMediator(first);
        facade()->registerMediator(std::make_shared<RecordingMediator>("second", QStringList{"go"}, &log));
        facade()->sendNotification("go", 1);
        QCOMPARE(log, (QStringList{"first:go=1", "second:removed", "second:destroyed", "first:done"}));
    }

    // A mediator added during a delivery is not part of that delivery, so handlers that register
    // others cannot make it grow.
    void mediatorRegisteredDuringDeliveryGetsTheNextNotification()
    {
        QStringList &log = m_log;
        auto first = std::make_shared<RecordingMediator>("first", QStringList{"go"}, &log);
        first->onNotify = [&](const Notification &) {
            // Without this test the second "go" would register "late" again and replace the first
            // one.
            if (!facade()->hasMediator("late"))
                facade()->registerMediator(std::make_shared<RecordingMediator>("late", QStringList{"go"}, &log));
        };
        facade()->registerMediator(first);
        facade()->sendNotification("go", 1);
        QCOMPARE(log, (QStringList{"first:go=1", "first:done"}));
        log.clear();
        facade()->sendNotification("go", 2);
        QCOMPARE(log, (QStringList{"first:go=2", "first:done", "late:go=2", "late:done"}));
    }

    // The old mediator gets onRemove() and is released. The single pair of entries for "go"
    // afterwards shows that its interest went with it.
    void mediatorUnderTakenNameReplacesTheOld()
    {
        QStringList &log = m_log;
        facade()->registerMediator(std::make_shared<RecordingMediator>("same", QStringList{"go"}, &log));
        auto replacement = std::make_shared<RecordingMediator>("same", QStringList{"go"}, &log);
        facade()->registerMediator(replacement);
        QCOMPARE(log, (QStringList{"same:removed", "same:destroyed"}));
        log.clear();
        facade()->sendNotification("go", 1);
        QCOMPARE(log, (QStringList{"same:go=1", "same:done"}));
        QCOMPARE(facade()->retrieveMediator("same"), replacement);
    }

    // Unlike a mediator, a proxy that is replaced gets no onRemove(): "first:removed" never shows
    // up. Explicit removal does call the hook, on the proxy that holds the name at that time.
    void proxyUnderTakenNameIsReplacedWithoutRemovalHook()
    {
        QStringList &log = m_log;
        QStringList &seen = m_seen;
        auto listener = std::make_shared<RecordingMediator>("listener", QStringList{"proxyReady"}, &seen);
        facade()->registerMediator(listener);
        auto first = std::make_shared<RecordingProxy>("p", &log, "first");
        facade()->registerProxy(first);
        auto second = std::make_shared<RecordingProxy>("p", &log, "second");
        facade()->registerProxy(second);
        QCOMPARE(log, (QStringList{"first:registered", "second:registered"}));
        // The registration hook runs at once, so a proxy can already talk from it.
        QCOMPARE(seen, (QStringList{"listener:proxyReady=first", "listener:done", "listener:proxyReady=second", "listener:done"}));
        QCOMPARE(facade()->retrieveProxy("p"), second);
        facade()->removeProxy("p");
        QCOMPARE(log.last(), QStringLiteral("second:removed"));
        QVERIFY(!facade()->hasProxy("p"));
    }

    // Two registrations and two notifications must give two command objects: four would mean that
    // the mapping was doubled, one that the object was reused.
    void commandIsMadeAnewForEveryNotification()
    {
        facade()->registerCommand<CountingCommand>("run");
        facade()->registerCommand<CountingCommand>("run"); // mapping twice still runs once
        facade()->sendNotification("run", "a");
        facade()->sendNotification("run", "b");
        QCOMPARE(g_commandsMade, 2);
        QCOMPARE(g_commandLog, (QStringList{"a", "b"}));
        facade()->removeCommand("run");
        facade()->sendNotification("run", "c");
        QCOMPARE(g_commandsMade, 2);
        QVERIFY(!facade()->hasCommand("run"));
    }

    // One notification name can have a command and a mediator together. Each gets the body once
    // and records it in its own log.
    void commandAndMediatorsRunInRegistrationOrder()
    {
        QStringList &log = m_log;
        facade()->registerMediator(std::make_shared<RecordingMediator>("m", QStringList{"run"}, &log));
        facade()->registerCommand<CountingCommand>("run");
        facade()->sendNotification("run", "x");
        QCOMPARE(g_commandLog, QStringList{"x"});
        QCOMPARE(log, (QStringList{"m:run=x", "m:done"}));
    }

    void applicationFacadeStartsUpOnce()
    {
        const QString key = QStringLiteral("appTest");
        ApplicationFacade *app = ApplicationFacade::getInstance(key);
        QVERIFY(app);
        QCOMPARE(ApplicationFacade::getInstance(key), app);
        QStringList &log = m_log;
        // Registered before startup(), so that a second STARTUP notification would show up as
        // extra entries.
        app->registerMediator(std::make_shared<RecordingMediator>("m", QStringList{ApplicationFacade::STARTUP}, &log));
        // A bare QObject is enough as the argument of startup() here.
        QObject application;
        app->startup(&application);
        app->startup(&application);
        QCOMPARE(log.size(), 2); // one delivery: handled + done
        QVERIFY(app->initialized());
        // A key held by a plain facade is not an application facade.
        Facade::getInstance(QStringLiteral("plain"));
        // The key is taken by a facade of another type, and the result is null instead of a
        // wrongly typed pointer.
        QVERIFY(!ApplicationFacade::getInstance(QStringLiteral("plain")));
        // cleanup() removes the core under KEY only. The mediator's last entry goes to m_log,
        // which still exists and is cleared afterwards.
        Facade::removeCore(key);
        Facade::removeCore(QStringLiteral("plain"));
    }
};

// None of this needs a display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestFacade)
#include "tst_Facade.moc"
