/*
 * Pushes and pops probe screens on the ViewNavigator of a real Orvelle window and checks what each
 * step leaves behind: stack length, active screen, its data and the mediator held by the facade.
 * Screens and mediators append to one shared log, so the order of leaving, arriving, removing and
 * registering can be compared as a list of strings. init() builds a new window with a transition
 * duration of zero, which lets a test read the result right after the call. The slide tests show
 * the window, raise the duration after their first push and then wait for the slide to end.
 */
#include "platform/Facade.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "support/EventWait.h"
#include "support/widgets/ScreenRegistration.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/OvViewMediator.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/frame/ViewRegistry.h"

#include <QtTest>

#include <functional>

namespace {
// Written by both the screens and their mediators, so one list holds the order across the two.
// init() empties it after building the window, and some tests empty it again to drop the entries
// of their own set-up.
QStringList g_log;

// Every probe screen's mediator has the same name, as a folder screen over a folder screen.
class ProbeMediator : public OvViewMediator
{
public:
    explicit ProbeMediator(OvView *view) : OvViewMediator(QStringLiteral("probeMediator"), view) {}
    void onRegister() override { g_log << QStringLiteral("register %1").arg(view()->objectName()); }
    // By then the mediator has let its screen go.
    void onRemove() override
    {
        // The expected logs contain "remove -", so a mediator that still held its screen at this
        // point would write a name instead and fail the comparison.
        g_log << QStringLiteral("remove %1").arg(view() ? view()->objectName() : QStringLiteral("-"));
    }
    void onViewActivate() override {} // no sign-in check here
};
} // namespace

class ProbeView : public OvView
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit ProbeView(QWidget *parent = nullptr) : OvView(parent)
    {
        // The count runs through the whole process and also goes up for derived screens, so the
        // number in a name depends on the tests that ran before. Tests therefore read the name
        // from the active view or cut the number out of the log.
        static int made = 0;
        setObjectName(QStringLiteral("probe%1").arg(++made));
        setViewMediatorClass<ProbeMediator>();
    }
    // What the screen does when it activates, once (to navigate from inside an activation).
    static inline std::function<void(ProbeView *)> onNextActivation;

protected:
    // The entry is written before the base call, in which the mediator gets registered, so
    // "activate" stands before "register" in the log. The hook comes last and finds the mediator
    // already in place.
    void onViewActivate() override
    {
        g_log << QStringLiteral("activate %1 data=%2").arg(objectName(), data().toString());
        OvView::onViewActivate();
        // The exchange empties the static before the hook runs. A hook that pushes another probe
        // screen is thus not run again by that screen's activation.
        if (auto hook = std::exchange(onNextActivation, nullptr))
            hook(this);
    }
    // Logged before the base call, so that whatever the base sets off is listed after it.
    void onViewDeactivate() override
    {
        g_log << QStringLiteral("deactivate %1").arg(objectName());
        OvView::onViewDeactivate();
    }
};

// Behaves like its base and differs in class alone, which lets a test tell which push made the
// active screen. It is still a ProbeView, so a cast to ProbeView succeeds for both and telling
// them apart takes a cast to OtherView.
class OtherView : public ProbeView
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit OtherView(QWidget *parent = nullptr) : ProbeView(parent) {}
};

// Made only by the factory a test registers.
class BuiltView : public ProbeView
{
    Q_OBJECT

public:
    // Takes a string and is not invokable, so the meta-object offers no way to make one. The given
    // name replaces the "probeN" that the base constructor has just set.
    explicit BuiltView(const QString &name) { setObjectName(name); }
};

// A screen that the program puts up by itself: it comes and goes without a slide.
class InstantView : public ProbeView
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit InstantView(QWidget *parent = nullptr) : ProbeView(parent) { setAnimatedTransitions(false); }
};

// Runs a function from inside an event being delivered.
class InEvent : public QObject
{
public:
    // sendEvent delivers before it returns, so the work is done when run() returns, and the target
    // and the event can both live on the stack.
    static void run(std::function<void()> work)
    {
        InEvent target(std::move(work));
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&target, &event);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_work();
        return true;
    }

private:
    explicit InEvent(std::function<void()> work) : m_work(std::move(work)) {}
    std::function<void()> m_work;
};

// Has the same kind of invokable constructor as the screens but does not derive from OvView. When
// the navigator turns it down, the reason is its type and not that it could not be made.
class NotAScreen : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit NotAScreen(QWidget *parent = nullptr) : QWidget(parent) {}
};

class TestViewNavigator : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    std::unique_ptr<Orvelle> m_app;
    // Belongs to the window, so it can be used from init() until cleanup() resets m_app.
    ViewNavigator *nav() const { return m_app->navigator(); }
    static QString nameOf(OvView *v) { return v ? v->objectName() : QString(); }

private Q_SLOTS:
    // The window is not shown here, and the stack starts empty: tests that never show it count
    // their lengths from zero. Those that show it first have to allow for the screens that
    // start-up puts there.
    void init()
    {
        m_app = std::make_unique<Orvelle>();
        m_app->resize(480, 800);
        nav()->setTransitionDuration(0);
        g_log.clear();
    }

    // The hook is cleared first because a test that fails early may leave it unused. It would
    // otherwise fire in the first activation of the next test.
    void cleanup()
    {
        ProbeView::onNextActivation = nullptr;
        m_app.reset();
        ModuleShell::resetInstance();
    }

    void theOutgoingScreenLeavesBeforeTheIncomingArrives()
    {
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("a"));
        const QString first = nameOf(nav()->activeView());
        g_log.clear();
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("b"));
        const QString second = nameOf(nav()->activeView());
        // The push of "b" gives four entries. The old mediator must be gone before the new one
        // registers, since both go by the same name.
        QCOMPARE(g_log, (QStringList{QStringLiteral("deactivate ") + first,
                            QStringLiteral("remove -"), QStringLiteral("activate %1 data=b").arg(second),
                                                                       QStringLiteral("register ") + second}));
        // Looking up the shared name must give the mediator of the screen now on top, not the one
        // of the screen that left.
        QCOMPARE(m_app->facade()->retrieveMediatorAs<OvViewMediator>(QStringLiteral("probeMediator"))->view(),
                                                                     nav()->activeView());
    }

    void aScreenIsMadeAfreshWhenItComesBackWithTheDataItLeftWith()
    {
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("a"));
        // A QPointer turns null when its object is destroyed, so the wait below proves that the
        // old screen is really gone and not merely hidden.
        QPointer<OvView> first = nav()->activeView();
        // Changed on the living screen after the push. Getting "a2" back later shows that the
        // stack keeps the data as it was on leaving, not the "a" it was pushed with.
        first->setData(QStringLiteral("a2"));
        nav()->pushView(&OtherView::staticMetaObject, QStringLiteral("b"));
        QVERIFY(EventWait::until([&] { return first.isNull(); }));
        g_log.clear();
        nav()->popView();
        QVERIFY(qobject_cast<ProbeView *>(nav()->activeView()));
        QVERIFY(!qobject_cast<OtherView *>(nav()->activeView()));
        QCOMPARE(nav()->activeView()->data().toString(), QStringLiteral("a2"));
        QCOMPARE(nav()->length(), 1);
    }

    void aScreenLeftBeforeTheEventLoopRunsGoesOnceItRuns()
    {
        // As at start-up: the first screen is left for the sign-in from inside an event being
        // delivered, before the application's event loop runs.
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("a"));
        QPointer<OvView> first = nav()->activeView();
        InEvent::run([this] { nav()->pushView(&OtherView::staticMetaObject, QStringLiteral("b")); });
        // Leaving does not delete the screen on the spot. Its destruction needs the event loop,
        // which has not run yet at this point.
        QVERIFY(first);
        QVERIFY(EventWait::until([&] { return first.isNull(); }, 5000)); // a loop as the application's
    }

    // Each row starts from three screens with the data 1, 2 and 3. One pop leaves 1 and 2 with 2
    // on top, popping to the first leaves 1, and popping all leaves no active view, written here
    // as empty data.
    void stackOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("activeData");
        QTest::newRow("pop") << "pop" << 2 << "2";
        QTest::newRow("pop all") << "popAll" << 0 << "";
        QTest::newRow("pop to first") << "popToFirst" << 1 << "1";
    }

    void stackOperations()
    {
        QFETCH(QString, operation);
        QFETCH(int, length);
        QFETCH(QString, activeData);
        for (const char *d : {"1", "2", "3"})
            nav()->pushView(&ProbeView::staticMetaObject, QString::fromLatin1(d));
        if (operation == u"pop")
            nav()->popView();
        else if (operation == u"popAll")
            nav()->popAll();
        else
            nav()->popToFirstView();
        QCOMPARE(nav()->length(), length);
        QCOMPARE(nav()->activeView() ? nav()->activeView()->data().toString() : QString(), activeData);
        // With the last screen gone its mediator must be gone too, or the facade would hold one
        // for a screen that no longer exists.
        if (length == 0)
            QVERIFY(!m_app->facade()->hasMediator(QStringLiteral("probeMediator")));
    }

    void navigationAskedForDuringAnActivationWaitsForIt()
    {
        // Runs inside the first screen's activation. The push in it returns without changing
        // screens, which is why "asked" comes before "deactivate P" in the expected log.
        ProbeView::onNextActivation = [this](ProbeView *) {
            nav()->pushView(&OtherView::staticMetaObject, QStringLiteral("queued"));
            g_log << QStringLiteral("asked");
        };
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("first"));
        // The waiting push is carried out before the outer pushView returns, so both screens are
        // on the stack here without any event loop.
        QCOMPARE(nav()->length(), 2);
        QVERIFY(qobject_cast<OtherView *>(nav()->activeView()));
        // The first activation ran to its end (its mediator registered) before the queued push.
        QStringList log = g_log;
        // Turns an entry such as "activate probe7 data=first" into "activate P data=first",
        // because the numbers depend on earlier tests.
        log.replaceInStrings(QRegularExpression(QStringLiteral("probe\\d+")), QStringLiteral("P"));
        QCOMPARE(log, (QStringList{"activate P data=first", "register P", "asked", "deactivate P", "remove -",
                                   "activate P data=queued", "register P"}));
    }

    void navigationDuringASlideRunsInOrderWhenItEnds()
    {
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        const int base = nav()->length(); // the start-up's screens
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("1"));
        // Set after the first push, so screen 1 is in place at once and the push of 2 is the first
        // to slide.
        nav()->setTransitionDuration(40);
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("2"));
        QVERIFY(nav()->isTransitioning());
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("3"));
        nav()->popView();
        // Screens 1 and 2 count already, although 2 is still sliding in. Once the queue has run, 3
        // has come and gone and the length is base + 2 again, so the length alone cannot prove
        // that the queue ran; the list of activations does.
        QCOMPARE(nav()->length(), base + 2); // the push of 3 and the pop wait
        QTRY_VERIFY(!nav()->isTransitioning() && nav()->length() == base + 2 && nav()->activeView()
                    && nav()->activeView()->data().toString() == u"2");
        // The anchor matters: "deactivate probe5" also contains "activate ", and without it the
        // departures would be counted as arrivals.
        QStringList activations = g_log.filter(QRegularExpression(QStringLiteral("^activate ")));
        activations.replaceInStrings(QRegularExpression(QStringLiteral("probe\\d+ ")), QString());
        QCOMPARE(activations,
                 (QStringList{"activate data=1", "activate data=2", "activate data=3", "activate data=2"}));
    }

    void aChangeSlidesOnlyWhenBothScreensAllowIt_data()
    {
        QTest::addColumn<bool>("belowSlides");
        QTest::addColumn<bool>("aboveSlides");
        QTest::newRow("both") << true << true;
        QTest::newRow("not the one above") << true << false;
        QTest::newRow("not the one below") << false << true;
    }
    void aChangeSlidesOnlyWhenBothScreensAllowIt()
    {
        QFETCH(bool, belowSlides);
        QFETCH(bool, aboveSlides);
        const auto screenClass = [](bool slides) {
            return slides ? &ProbeView::staticMetaObject : &InstantView::staticMetaObject;
        };
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        // Pushed while the duration is still zero, so it is settled before the change under test
        // begins.
        nav()->pushView(screenClass(belowSlides), QStringLiteral("below"));
        nav()->setTransitionDuration(40);
        // Forward and back alike.
        nav()->pushView(screenClass(aboveSlides), QStringLiteral("above"));
        // One screen that refuses is enough to stop the slide. For the row true and false the
        // change is already over when pushView returns; for true and true it is still running.
        QCOMPARE(nav()->isTransitioning(), belowSlides && aboveSlides);
        QTRY_VERIFY(!nav()->isTransitioning() && nav()->activeView()->data().toString() == u"above");
        nav()->popView();
        QCOMPARE(nav()->isTransitioning(), belowSlides && aboveSlides);
        QTRY_VERIFY(!nav()->isTransitioning() && nav()->activeView()->data().toString() == u"below");
    }

    void somethingThatIsNoScreenLeavesTheStackAlone()
    {
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("1"));
        OvView *before = nav()->activeView();
        nav()->pushView(&NotAScreen::staticMetaObject, {});
        nav()->pushView(nullptr, {});
        QCOMPARE(nav()->length(), 1);
        QCOMPARE(nav()->activeView(), before);
        // A refused class must be noticed before the current screen is told to leave. Comparing
        // the length and the pointer alone would miss a screen that stayed on the stack but was
        // deactivated.
        QVERIFY(before->isActive());
    }

    void aRegisteredFactoryMakesThePushedScreen()
    {
        int made = 0;
        ViewRegistry::registerView<BuiltView>([&made] { return new BuiltView(QStringLiteral("built%1").arg(++made)); });
        nav()->pushView(&BuiltView::staticMetaObject, QStringLiteral("a"));
        // Covering the built screen makes the navigator give it up, so the pop has to ask the
        // factory again: "built1" for the push, "built2" for the return.
        nav()->pushView(&ProbeView::staticMetaObject, QStringLiteral("b"));
        nav()->popView();
        // Made afresh by the factory each time it comes to the top, with its data.
        QCOMPARE(made, 2);
        QCOMPARE(nameOf(nav()->activeView()), QStringLiteral("built2"));
        QCOMPARE(nav()->activeView()->data(), QVariant(QStringLiteral("a")));
    }
};

QTEST_MAIN(TestViewNavigator)
#include "tst_ViewNavigator.moc"
