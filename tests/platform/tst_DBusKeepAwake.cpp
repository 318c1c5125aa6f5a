/*
 * Checks that DBusKeepAwake turns its idle mode into Inhibit and UnInhibit calls on the
 * screen-saver service, and gives back each cookie it receives. A private dbus-daemon is started
 * once for all tests; each test then connects a fake service and a client as separate parties.
 * Calls and answers travel between them asynchronously, so the tests wait for recorded calls or
 * for serviceAnswered before they compare. The last two tests take away the service and then the
 * bus.
 */
#include "platform/DBusKeepAwake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The desktop's screen-saver service as far as inhibiting goes: it hands out cookies and
// records every call.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;
    // The cookies handed out and not yet returned; empty means that no inhibition is left.
    QList<quint32> held;
    QString lastApplication;

public Q_SLOTS:
    // ExportAllSlots publishes the slots by name and parameter types, and the class info above
    // gives the interface. Renaming a slot or changing its types would stop the client's calls
    // from arriving.
    quint32 Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit");
        lastApplication = application;
        Q_UNUSED(reason);
        // The counter is raised first, so each new service hands out 41 as its first cookie. The
        // tests below compare with that number.
        held << ++m_next;
        // Emitted after the lists are updated, so that a test woken by it sees the call already
        // recorded.
        Q_EMIT called();
        return m_next;
    }
    void UnInhibit(quint32 cookie)
    {
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
        held.removeAll(cookie);
        Q_EMIT called();
    }

Q_SIGNALS:
    void called();

private:
    quint32 m_next = 40;
};

class TestDBusKeepAwake : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_bus;
    // Set by initTestCase() from the daemon's output; connect() cannot work before that.
    QString m_address;
    QStringList m_connections;

    // A connection of its own for each party; all are closed after each test.
    QDBusConnection connect(const char *role)
    {
        // The counter runs on across tests, because Qt hands back the existing connection when a
        // name is used again. Inside this class the method hides QObject::connect.
        static int made = 0;
        const QString name = QStringLiteral("%1-%2").arg(QLatin1String(role)).arg(++made);
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

    // A service on the bus; the caller keeps the object alive.
    bool serve(FakeScreenSaver &service, QDBusConnection bus)
    {
        // Registering fails if another connection still owns the service name, so each test
        // depends on cleanup() having closed the previous ones.
        return bus.registerService(DBusKeepAwake::SERVICE)
               && bus.registerObject(DBusKeepAwake::PATH, &service, QDBusConnection::ExportAllSlots);
    }

    static bool waitForCalls(FakeScreenSaver &service, int count)
    {
        QSignalSpy spy(&service, &FakeScreenSaver::called);
        // The count is checked before waiting, since the calls may have arrived before the spy
        // existed. The five seconds apply to each wait, not to the total.
        while (service.calls.size() < count) {
            if (!spy.wait(5000))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A bus of the test's own: nothing of the machine's desktop is touched.
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                     "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir="
                     + m_dir.path().toUtf8()
                     + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy></busconfig>\n");
        // Closing flushes the text to disk before the daemon reads it.
        config.close();
        // With --nofork the daemon stays the process that m_bus controls, so terminate() reaches
        // it later. --print-address=1 writes the address to standard output, where it is read
        // below.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                                    QStringLiteral("--config-file=") + config.fileName()});
        QVERIFY2(m_bus.waitForStarted(5000), "dbus-daemon (package dbus-daemon) is needed");
        // The address appears once the daemon is listening, so this wait also keeps clients from
        // connecting too early.
        QVERIFY(m_bus.waitForReadyRead(5000));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY2(!m_address.isEmpty(), "dbus-daemon printed no address");
    }

    void cleanup()
    {
        // Dropping a QDBusConnection object does not close a named connection; it has to be
        // disconnected by name. This also frees the service name for the next test.
        for (const QString &name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        m_connections.clear();
    }

    void cleanupTestCase()
    {
        m_bus.terminate();
        // Waits for the end of the process, so that it is not still running when its QProcess is
        // destroyed.
        m_bus.waitForFinished(5000);
    }

    void keepAwakeInhibitsOnceAndNormalGivesTheCookieBack()
    {
        FakeScreenSaver service;
        QVERIFY(serve(service, connect("service")));
        DBusKeepAwake keepAwake(connect("client"));
        keepAwake.setIdleMode(IKeepAwake::IdleMode::KeepAwake);
        // The repeated request must not send a second Inhibit; the full call list compared below
        // would show it.
        keepAwake.setIdleMode(IKeepAwake::IdleMode::KeepAwake);
        QVERIFY(waitForCalls(service, 1));
        QSignalSpy answered(&keepAwake, &DBusKeepAwake::serviceAnswered);
        // A recorded call proves that the service was reached, not that its answer is back. The
        // answer may already have come during the wait above, so the state is tested first and the
        // signal is awaited only if needed.
        QVERIFY(keepAwake.isInhibited() || answered.wait(5000));
        QVERIFY(keepAwake.isInhibited());
        QCOMPARE(service.held, QList<quint32>{41});
        QVERIFY(!service.lastApplication.isEmpty());

        keepAwake.setIdleMode(IKeepAwake::IdleMode::Normal);
        QCOMPARE(keepAwake.idleMode(), IKeepAwake::IdleMode::Normal);
        // The mode changes at once, but the UnInhibit still has to cross the bus.
        QVERIFY(waitForCalls(service, 2));
        QCOMPARE(service.calls, (QStringList{QStringLiteral("Inhibit"), QStringLiteral("UnInhibit 41")}));
        QVERIFY(service.held.isEmpty());
        QVERIFY(!keepAwake.isInhibited());
    }

    void normalBeforeTheAnswerReleasesTheCookieWhenItComes()
    {
        FakeScreenSaver service;
        QVERIFY(serve(service, connect("service")));
        DBusKeepAwake keepAwake(connect("client"));
        keepAwake.setIdleMode(IKeepAwake::IdleMode::KeepAwake);
        // Set back before the event loop has run, so the client has no cookie yet and cannot
        // release anything. It has to remember this and send UnInhibit 41 as soon as the answer
        // brings the cookie; otherwise the screen would stay inhibited.
        keepAwake.setIdleMode(IKeepAwake::IdleMode::Normal);
        QVERIFY(waitForCalls(service, 2));
        QCOMPARE(service.calls, (QStringList{QStringLiteral("Inhibit"), QStringLiteral("UnInhibit 41")}));
        QVERIFY(service.held.isEmpty());
        QVERIFY(!keepAwake.isInhibited());
    }

    void goingAwayWhileAwakeReleasesTheInhibition()
    {
        FakeScreenSaver service;
        QVERIFY(serve(service, connect("service")));
        {
            DBusKeepAwake keepAwake(connect("client"));
            keepAwake.setIdleMode(IKeepAwake::IdleMode::KeepAwake);
            QSignalSpy answered(&keepAwake, &DBusKeepAwake::serviceAnswered);
            QVERIFY(answered.wait(5000));
            QVERIFY(keepAwake.isInhibited());
        }
        // The block's end destroyed the client while it held the cookie, so the release must come
        // from its destruction. The named connection stays open until cleanup(), which lets that
        // last call go out.
        QVERIFY(waitForCalls(service, 2));
        QVERIFY(service.held.isEmpty());
    }

    void withoutTheServiceTheModeIsKeptAndNothingIsHeld()
    {
        DBusKeepAwake keepAwake(connect("client"));
        QSignalSpy answered(&keepAwake, &DBusKeepAwake::serviceAnswered);
        keepAwake.setIdleMode(IKeepAwake::IdleMode::KeepAwake);
        // Nobody owns the service name on this bus, so the answer is an error. serviceAnswered is
        // emitted for that as well.
        QVERIFY(answered.wait(5000));
        // idleMode() reports what was asked for, and isInhibited() whether a cookie is really
        // held. The two differ when the service is missing.
        QCOMPARE(keepAwake.idleMode(), IKeepAwake::IdleMode::KeepAwake);
        QVERIFY(!keepAwake.isInhibited());
        keepAwake.setIdleMode(IKeepAwake::IdleMode::Normal);
        QCOMPARE(keepAwake.idleMode(), IKeepAwake::IdleMode::Normal);
    }

    void withoutABusNothingIsSent()
    {
        // A name that was never connected gives a QDBusConnection that is not connected. Setting
        // the mode must still work as plain state, with no answer to wait for.
        DBusKeepAwake keepAwake(QDBusConnection(QStringLiteral("never-connected")));
        keepAwake.setIdleMode(IKeepAwake::IdleMode::KeepAwake);
        QCOMPARE(keepAwake.idleMode(), IKeepAwake::IdleMode::KeepAwake);
        QVERIFY(!keepAwake.isInhibited());
        // There is no cookie to give back here, so the return to Normal must pass without a call.
        keepAwake.setIdleMode(IKeepAwake::IdleMode::Normal);
    }
};

QTEST_GUILESS_MAIN(TestDBusKeepAwake)
#include "tst_DBusKeepAwake.moc"
