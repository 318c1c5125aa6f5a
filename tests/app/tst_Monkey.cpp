// A seeded monkey on the whole client: pseudo-random taps, drags and keys on the application
// window, signed in to the demo device and portal (in this process), for a bounded time. It
// fails on a crash or a sanitizer report (the process ends), on a hang (the event loop does
// not come back, or the window does not change for long while input goes in) and on a
// spinner that turns with nothing under way.
//
// Each run prints its seed; ORVELLE_MONKEY_SEED=<seed> replays it, ORVELLE_MONKEY_SECONDS
// sets the time (default 75). Every action is printed as it goes in, so a failure's log is
// its trace. An action depends only on the seed and on what the window shows: the client's
// timers run on a manual clock that moves a fixed step per action, and the monkey waits for
// the requests under way before the next one, except inside its quick bursts. What replays
// less than exactly is what runs on its own time: songs and videos, and the network inside
// a burst.
//
// The device has moods that change now and then: well, slow pictures (every one held 1.5 s),
// a slow device, listings that fail, connections dropped, and sessions that expire (after
// the renewal age, so that the client signs in again by itself).
//
// The monkey stays in the application: it never closes the window, signs in again through
// the form after a logout, and taps the buttons of a modal pop-up now and then.

#include "app/OrvelleScreens.h"
#include "fakes/FakeDemoServers.h"
#include "model/AssetCache.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "services/DatabaseHelper.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/popups/PopUpManager.h"
#include "ui/skins/Spinner.h"

#include "support/ManualClock.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <pthread.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Manual time per action, and the most a "wait" moves it on.
constexpr qint64 STEP_MS = 120;
constexpr qint64 LONGEST_WAIT_MS = 8000;
// How long the monkey waits at most for the requests under way after an action.
constexpr int SETTLE_CAP_MS = 1500;
// The event loop silent this long is a hang.
constexpr int STUCK_SECONDS = 45;
// The window unchanged this long, with at least FROZEN_EVENTS actions in, is a hang.
constexpr int FROZEN_SECONDS = 30;
constexpr int FROZEN_EVENTS = 60;
// A spinner turning this long in manual time with no request under way turns for ever.
constexpr qint64 SPINNER_MS = 60000;

std::atomic<qint64> g_beat{0};
pthread_t g_mainThread;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

void heartbeat()
{
    g_beat.store(steadyMs(), std::memory_order_relaxed);
}

// The main thread's stack, asked for by the watchdog.
void printStack(int)
{
    static const char head[] = "monkey: the user-interface thread is here:\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, head, sizeof head - 1);
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
}

// Ends the process when the event loop has not come back for STUCK_SECONDS.
class Watchdog
{
public:
    explicit Watchdog(quint64 seed) : m_seed(seed)
    {
        g_mainThread = pthread_self();
        std::signal(SIGUSR2, printStack);
        heartbeat();
        m_thread = std::thread([this] { run(); });
    }
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void run()
    {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (steadyMs() - g_beat.load(std::memory_order_relaxed) < STUCK_SECONDS * 1000)
                continue;
            std::fprintf(stderr, "monkey: FAIL: the event loop has not come back for %d s (seed %llu)\n", STUCK_SECONDS,
                         static_cast<unsigned long long>(m_seed));
            pthread_kill(g_mainThread, SIGUSR2);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            std::fflush(stderr);
            _exit(3);
        }
    }

    quint64 m_seed;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

quint64 seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("ORVELLE_MONKEY_SEED").toULongLong(&ok);
    return ok ? seed : QRandomGenerator::system()->generate64();
}

int secondsFromEnvironment()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("ORVELLE_MONKEY_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 75;
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(button->text().left(24));
    return name;
}

class Monkey
{
public:
    Monkey(quint64 seed, Orvelle &window, FakeDemoServers &demo, ManualClock &clock)
        : m_seed(seed), m_random(seed), m_window(window), m_demo(demo), m_clock(clock)
    {
    }

    // Runs for `seconds`; returns the reason it failed, empty when it did not.
    QString run(int seconds)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        m_lastChange.start();
        m_lastFrame = frameHash();
        while (elapsed.elapsed() < seconds * 1000LL && m_failure.isEmpty()) {
            act();
            check();
        }
        std::printf("monkey: %d actions in %lld s, %d screens seen (seed %llu)\n", m_actions,
                    static_cast<long long>(elapsed.elapsed() / 1000), int(m_screensSeen.size()),
                    static_cast<unsigned long long>(m_seed));
        return m_failure;
    }

private:
    int below(int n) { return n <= 1 ? 0 : int(m_random() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }

    QWindow *handle() const { return m_window.windowHandle(); }
    QSize size() const { return m_window.size(); }
    QPoint anywhere() { return QPoint(below(size().width()), below(size().height())); }

    void log(const QString &action)
    {
        const OvView *view = m_window.navigator()->activeView();
        const QString screen = view ? QString::fromLatin1(view->metaObject()->className()) : QStringLiteral("-");
        m_screensSeen.insert(screen);
        std::printf("monkey #%d %s: %s\n", m_actions, qPrintable(screen), qPrintable(action));
        std::fflush(stdout);
    }

    // What input may reach: the top modal pop-up, else the whole window.
    QWidget *inputRoot() const
    {
        PopUpManager *popUps = m_window.popUpManager();
        QWidget *modal = popUps ? popUps->topModalPopUp() : nullptr;
        return modal ? modal : static_cast<QWidget *>(&m_window);
    }

    // Where the widget lies in the window, cut to the window (empty when outside it, as a
    // screen sliding in is at first).
    QRect shownArea(const QWidget *widget) const
    {
        const QRect area(widget->mapTo(&m_window, QPoint(1, 1)), widget->size() - QSize(2, 2));
        return area.intersected(m_window.rect());
    }

    // The controls a tap may aim at, in a fixed order: buttons, fields and lists on show.
    QList<QWidget *> controls(QWidget *root, bool buttonsOnly = false) const
    {
        QList<QWidget *> found;
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(&m_window) || !w->isEnabled() || shownArea(w).width() < 2 || shownArea(w).height() < 2)
                continue;
            if (qobject_cast<QAbstractButton *>(w)
                || (!buttonsOnly && (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractScrollArea *>(w))))
                found.append(w);
        }
        return found;
    }

    QPoint pointIn(const QWidget *widget)
    {
        const QRect area = shownArea(widget);
        return QPoint(area.left() + below(area.width()), area.top() + below(area.height()));
    }

    void tap(const QPoint &at) { QTest::mouseClick(handle(), Qt::LeftButton, {}, at); }

    void drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(handle(), Qt::LeftButton, {}, from);
        const int steps = 2 + below(4);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(handle(), from + (to - from) * i / steps);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, to);
    }

    void act()
    {
        ++m_actions;
        if (--m_moodLeft <= 0)
            changeMood();
        if (signInIfSignedOut())
            return;
        // Now and then a quick burst: the next actions follow without waiting for anything.
        const bool burst = m_burst > 0 || chance(8);
        if (m_burst == 0 && burst)
            m_burst = 2 + below(4);
        if (m_burst > 0)
            --m_burst;

        QWidget *root = inputRoot();
        const bool modal = root != &m_window;
        const int kind = below(100);
        if (modal && kind < 35) {
            // A dialog is up: one of its buttons, else whatever the draw below gives.
            const QList<QWidget *> buttons = controls(root, true);
            if (!buttons.isEmpty()) {
                QWidget *button = buttons.at(below(int(buttons.size())));
                log(QStringLiteral("dialog button %1").arg(describe(button)));
                tap(pointIn(button));
                settle(burst);
                return;
            }
        }
        if (kind < 30) {
            const QPoint at = anywhere();
            log(QStringLiteral("tap (%1, %2) on %3").arg(at.x()).arg(at.y()).arg(describe(m_window.childAt(at))));
            tap(at);
        } else if (kind < 60) {
            const QList<QWidget *> targets = controls(root);
            if (targets.isEmpty()) {
                log(QStringLiteral("no control to tap"));
            } else {
                QWidget *target = targets.at(below(int(targets.size())));
                const QPoint at = pointIn(target);
                log(QStringLiteral("tap %1 at (%2, %3)").arg(describe(target)).arg(at.x()).arg(at.y()));
                tap(at);
            }
        } else if (kind < 78) {
            const QPoint from = anywhere();
            // Mostly sideways swipes, the photo viewer's and the lists' flicks.
            const bool sideways = chance(60);
            const int length = 50 + below(300);
            const int sign = chance(50) ? 1 : -1;
            QPoint to =
                from + (sideways ? QPoint(sign * length, below(21) - 10) : QPoint(below(21) - 10, sign * length));
            to.setX(qBound(0, to.x(), size().width() - 1));
            to.setY(qBound(0, to.y(), size().height() - 1));
            log(QStringLiteral("drag (%1, %2) to (%3, %4)").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()));
            drag(from, to);
        } else if (kind < 92) {
            key();
        } else {
            const qint64 ms = STEP_MS * (1 + below(int(LONGEST_WAIT_MS / STEP_MS)));
            log(QStringLiteral("wait %1 ms").arg(ms));
            for (qint64 waited = 0; waited < ms; waited += STEP_MS) {
                m_clock.advance(STEP_MS);
                QTest::qWait(2);
                heartbeat();
            }
        }
        settle(burst);
    }

    void key()
    {
        struct Key
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *name;
        };
        // No quit, no window close: the monkey stays in the application.
        static const Key keys[] = {
            {Qt::Key_Escape, {}, "Escape"}, {Qt::Key_Menu, {}, "Menu"},         {Qt::Key_Search, {}, "Search"},
            {Qt::Key_Up, {}, "Up"},         {Qt::Key_Down, {}, "Down"},         {Qt::Key_Left, {}, "Left"},
            {Qt::Key_Right, {}, "Right"},   {Qt::Key_PageDown, {}, "PageDown"}, {Qt::Key_PageUp, {}, "PageUp"},
            {Qt::Key_Home, {}, "Home"},     {Qt::Key_End, {}, "End"},           {Qt::Key_Return, {}, "Return"},
            {Qt::Key_Space, {}, "Space"},   {Qt::Key_Tab, {}, "Tab"},           {Qt::Key_Backspace, {}, "Backspace"},
        };
        // Into a field: a few characters, some of them ones that URLs escape.
        if (qobject_cast<QLineEdit *>(QApplication::focusWidget()) && chance(60)) {
            static const QString alphabet = QStringLiteral("abcdeorv gmn%#?&+/1\u00e9");
            QString typed;
            for (int i = 0, n = 1 + below(6); i < n; ++i)
                typed += alphabet.at(below(int(alphabet.size())));
            log(QStringLiteral("type \"%1\"").arg(typed));
            for (const QChar c : std::as_const(typed))
                QTest::sendKeyEvent(QTest::Click, handle(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            return;
        }
        const Key &k = keys[below(int(std::size(keys)))];
        log(QStringLiteral("key %1").arg(QLatin1String(k.name)));
        QTest::keyClick(handle(), k.key, k.modifiers);
    }

    void changeMood()
    {
        FakeHttpServer &device = m_demo.device().server();
        device.clearScripts();
        m_moodLeft = 40 + below(120);
        const QString media = QStringLiteral(".*/(webview|thumbnail|src)");
        FakeFault fault;
        switch (below(10)) {
        case 0:
            log(QStringLiteral("device: pictures held 1.5 s"));
            fault.delayMs = 1500;
            device.script("GET", QStringLiteral(".*/(webview|thumbnail)"), fault);
            break;
        case 1:
            log(QStringLiteral("device: slow"));
            fault.delayMs = 700;
            device.script("", QStringLiteral("/api/.*"), fault);
            break;
        case 2:
            log(QStringLiteral("device: listings fail"));
            fault.errors = {{7, QStringLiteral("Storage unavailable")}};
            fault.times = 3;
            // Every request but the media and the session's.
            device.script("GET", QStringLiteral("/api/2\\.0/rest/files/.*"), fault);
            device.script("GET", media, FakeFault());
            break;
        case 3:
            log(QStringLiteral("device: connections dropped"));
            fault.drop = true;
            fault.times = 2;
            device.script("GET", QStringLiteral("/api/.*"), fault);
            break;
        case 4:
            // Older than the renewal age: the next 401 signs in again without a word.
            log(QStringLiteral("device: sessions expired"));
            m_clock.advance(31 * 60 * 1000);
            m_demo.device().expireSessions();
            break;
        default: log(QStringLiteral("device: well")); break;
        }
    }

    // After a logout the login form shows: the monkey signs in again through it, so that it
    // goes on exploring rather than typing into the form for the rest of the run.
    bool signInIfSignedOut()
    {
        OvView *view = m_window.navigator()->activeView();
        if (!view || QLatin1String(view->metaObject()->className()) != QLatin1String("LoginView")
            || inputRoot() != &m_window)
            return false;
        auto *form = view->findChild<QWidget *>(QStringLiteral("frm"));
        if (!form || !form->isVisibleTo(&m_window) || ++m_loginActions < 3 + below(4))
            return false;
        m_loginActions = 0;
        const FakeDemoServers::Options &options = m_demo.options();
        const QString portal = QStringLiteral("127.0.0.1:%1").arg(m_demo.portal().server().port());
        const std::pair<const char *, QString> fields[] = {
            {"portalURL", portal},
            {"marvossName", options.deviceName},
            {"username", options.userName},
            {"password", options.password},
        };
        for (const auto &[name, value] : fields) {
            if (auto *field = view->findChild<QLineEdit *>(QLatin1String(name)))
                field->setText(value);
        }
        auto *submit = view->findChild<QAbstractButton *>(QStringLiteral("submitBtn"));
        log(QStringLiteral("sign in through the form"));
        if (submit && submit->isVisibleTo(&m_window))
            tap(pointIn(submit));
        settle(false);
        return true;
    }

    bool busy() const { return HttpService::instance().activeCount() > 0 || m_window.navigator()->isTransitioning(); }

    // The client's time moves one step; outside a burst, the requests under way end first.
    void settle(bool burst)
    {
        m_clock.advance(STEP_MS);
        if (burst) {
            QCoreApplication::processEvents();
            heartbeat();
            return;
        }
        QElapsedTimer total, quiet;
        total.start();
        quiet.start();
        while (total.elapsed() < SETTLE_CAP_MS) {
            QTest::qWait(4);
            heartbeat();
            if (busy())
                quiet.restart();
            else if (quiet.elapsed() >= 20)
                break;
        }
    }

    size_t frameHash() const
    {
        const QImage frame = m_window.grab().toImage();
        return qHash(QByteArrayView(reinterpret_cast<const char *>(frame.constBits()), frame.sizeInBytes()));
    }

    void check()
    {
        // The window: the same picture for long while input goes in.
        if (m_lastCheck.isValid() && m_lastCheck.elapsed() < 1000)
            return;
        m_lastCheck.start();
        const size_t frame = frameHash();
        if (frame != m_lastFrame) {
            m_lastFrame = frame;
            m_lastChange.start();
            m_actionsAtChange = m_actions;
        } else if (m_lastChange.elapsed() > FROZEN_SECONDS * 1000 && m_actions - m_actionsAtChange >= FROZEN_EVENTS) {
            fail(QStringLiteral("the window has not changed for %1 s while %2 actions went in")
                                    .arg(m_lastChange.elapsed() / 1000)
                                    .arg(m_actions - m_actionsAtChange));
        }
        // A spinner that turns while nothing is under way.
        bool turning = false;
        for (const Spinner *spinner : m_window.findChildren<Spinner *>())
            turning = turning || (spinner->isPlaying() && spinner->isVisibleTo(&m_window));
        const qint64 now = m_clock.now();
        if (!turning || HttpService::instance().activeCount() > 0)
            m_idleSpinnerSince = now;
        else if (now - m_idleSpinnerSince > SPINNER_MS)
            fail(QStringLiteral("a spinner has turned for %1 s with no request under way").arg(
                (now - m_idleSpinnerSince) / 1000));
    }

    void fail(const QString &reason)
    {
        m_failure = QStringLiteral("%1 (seed %2, action #%3; replay with ORVELLE_MONKEY_SEED=%2)") .arg(reason).arg(m_seed).arg(m_actions);
    }

    quint64 m_seed;
    std::mt19937_64 m_random;
    Orvelle &m_window;
    FakeDemoServers &m_demo;
    ManualClock &m_clock;
    int m_actions = 0;
    int m_moodLeft = 0;
    int m_burst = 0;
    int m_loginActions = 0;
    QSet<QString> m_screensSeen;
    QElapsedTimer m_lastCheck;
    QElapsedTimer m_lastChange;
    size_t m_lastFrame = 0;
    int m_actionsAtChange = 0;
    qint64 m_idleSpinnerSince = 0;
    QString m_failure;
};

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exploresWithoutCrashOrHang()
    {
        const quint64 seed = seedFromEnvironment();
        const int seconds = secondsFromEnvironment();
        std::printf("monkey: seed %llu for %d s (replay: ORVELLE_MONKEY_SEED=%llu)\n",
                    static_cast<unsigned long long>(seed), seconds, static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        const Watchdog watchdog(seed);

        FakeDemoServers demo;
        QVERIFY2(demo.start(FakeDemoServers::Options()), qPrintable(demo.errorString()));
        demo.device().server().setLogging(false);
        demo.portal().server().setLogging(false);
        qputenv("ORVELLE_CA_FILE", QFile::encodeName(demo.caFile()));
        QTemporaryDir storage;
        QVERIFY(storage.isValid());
        DatabaseHelper::setStorageDirectory(storage.path());
        QVERIFY2(demo.writeAccountStore(DatabaseHelper::databasePath(Orvelle::DB_FILE)),
                 qPrintable(demo.errorString()));
        // Documents would open in the system browser.
        QStringList opened;
        ToolBox::setUrlOpener([&opened](const QString &url, const QString &) { opened << url; });

        // Made before the window's timers, so that they keep its time.
        ManualClock clock(QDateTime::currentMSecsSinceEpoch());
        OrvelleScreens::registerAll();
        QString failure;
        {
            Orvelle window;
            window.resize(480, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.activateWindow();
            Monkey monkey(seed, window, demo, clock);
            failure = monkey.run(seconds);
            window.close();
        }
        ToolBox::setUrlOpener({});
        ModuleShell::resetInstance();
        AssetCache::instance().dispose();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_Monkey.moc"
