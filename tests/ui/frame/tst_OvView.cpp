/*
 * Checks the base class of the screens, OvView: its advertising strip, its mediator and
 * activation, the back, menu and title actions, the action bar and the now-playing cover. Small
 * screens defined here are pushed on the navigator of a real window, while fake web views note in
 * a shared log what the strip asks of them. The web view factory, the URL opener and the shell are
 * process-wide, so init() and cleanup() set and restore them around each test. startApp() must run
 * before nav() and active(), and its client configuration must be set before a strip can show.
 */
#include "common/Constants.h"
#include "model/AssetCache.h"
#include "model/MediaCollectionVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/OvViewMediator.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/frame/ViewRegistry.h"
#include "ui/pictures/OvImage.h"
#include "ui/popups/ViewMenu.h"
#include "ui/webview/IWebView.h"

#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/widgets/ScreenRegistration.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

namespace {
// Kept outside the web views because OvView owns and destroys them in the middle of a test; the
// counts have to survive that.
struct WebViewLog
{
    int made = 0;
    // Goes up in the constructor and down in the destructor, so it is 0 again when no view has
    // been left behind.
    int alive = 0;
    // Adds up over a whole test and is not cleared with a view: a strip that is built twice leaves
    // two addresses.
    QList<QUrl> loads;
    int reloads = 0;
};
WebViewLog g_web;

// Draws and loads nothing. It keeps what it was last told, the surface and the viewport, and sends
// the rest to the log.
class FakeWebView : public IWebView
{
public:
    FakeWebView() { ++g_web.made, ++g_web.alive; }
    ~FakeWebView() override { --g_web.alive; }
    void attach(QWidget *surface) override { m_surface = surface; }
    void detach() override { m_surface = nullptr; }
    void setViewport(const QRect &viewport) override { m_viewport = viewport; }
    QRect viewport() const override { return m_viewport; }
    void load(const QUrl &url) override { g_web.loads << url; }
    void reload() override { ++g_web.reloads; }
    void historyBack() override {}
    void setLocationChanging(LocationChanging handler) override { m_handler = std::move(handler); }
    // Plays a click on a link: asks the handler, as an engine would before it leaves the page.
    // True means the address may load in the strip, false that the strip stays where it is. With
    // no handler set, every address may load.
    bool navigate(const QUrl &url) { return m_handler ? m_handler(url) : true; }
    QWidget *surface() const { return m_surface; }

private:
    QWidget *m_surface = nullptr;
    QRect m_viewport;
    LocationChanging m_handler;
};

// A web view drawn as the real one is: a child of the window, raised over its other children
// when attached, here in one plain colour.
class DrawnWebView : public FakeWebView
{
public:
    static inline const QColor COLOUR = QColor(0, 200, 0);
    // The child has no parent yet and belongs to this object. Filling the background is needed
    // because a child widget does not paint its window colour on its own, and the pixel test looks
    // for that colour.
    DrawnWebView() : m_view(new QWidget)
    {
        m_view->setAutoFillBackground(true);
        QPalette palette = m_view->palette();
        palette.setColor(QPalette::Window, COLOUR);
        m_view->setPalette(palette);
    }
    // Once attached, the child can be deleted by the window that is its parent. The QPointer is
    // then null, and deleting null does nothing, so it is not deleted twice.
    ~DrawnWebView() override { delete m_view.data(); }
    void attach(QWidget *surface) override
    {
        FakeWebView::attach(surface);
        m_view->setParent(surface);
        m_view->show();
        // Puts the strip over its siblings, including a pop-up that is already open. Anything that
        // should lie above it must be raised again after attach().
        m_view->raise();
    }
    // Giving up the parent hands the child back to this object; otherwise it would still be tied
    // to the life of the window.
    void detach() override
    {
        FakeWebView::detach();
        m_view->hide();
        m_view->setParent(nullptr);
    }
    void setViewport(const QRect &viewport) override
    {
        FakeWebView::setViewport(viewport);
        m_view->setGeometry(viewport);
    }

private:
    QPointer<QWidget> m_view;
};

// Puts an environment variable back as it was.
class ScopedVariable
{
public:
    // Keeps the pointer to the name and not a copy, so pass a literal. m_had is stored apart from
    // the value because qgetenv() gives an empty array both for a variable that is empty and for
    // one that is not set.
    explicit ScopedVariable(const char *name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_value;
};

// Counts the activations that reach a mediator. An activation that only asks for the sign-in does
// not count.
int g_handledActivations = 0;

class PlainMediator : public OvViewMediator
{
public:
    // The name is the same for each instance, so a test can ask the facade whether the mediator of
    // the active screen is still registered.
    explicit PlainMediator(OvView *view) : OvViewMediator(QStringLiteral("plainMediator"), view) {}

protected:
    void handleViewActivate() override { ++g_handledActivations; }
};
} // namespace

class PlainView : public OvView
{
    Q_OBJECT

public:
    // Invokable, because the navigator is handed only the meta-object and a screen can be created
    // through it only if moc knows the constructor.
    Q_INVOKABLE explicit PlainView(QWidget *parent = nullptr) : OvView(parent)
    {
        setViewMediatorClass<PlainMediator>();
        setTitle(QStringLiteral("Plain"));
        // The logout test triggers the first menu item and relies on this one being it.
        addLogoutMenuItem();
    }
};

// A screen with title content and right-hand content of its own, as the search and viewer
// screens have.
class OwnTitleView : public OvView
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit OwnTitleView(QWidget *parent = nullptr) : OvView(parent)
    {
        setTitleContent(new QLabel(QStringLiteral("own title")));
        setActionContent(new QToolButton);
    }
};

// A screen whose filter reads a part of its own that its constructor makes after setting a
// flag, as the search screen's does: the base's widgets must not call it before then.
class FilteringView : public OvView
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit FilteringView(QWidget *parent = nullptr) : OvView(parent)
    {
        // This runs while m_list is still null. Inside this constructor's body virtual calls
        // already reach the filter below, so an event passed to it from here would crash on
        // m_list.
        setBackButtonVisible(true);
        m_list = new QScrollArea(contentArea());
        m_list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Reads m_list without a null check on purpose of the test: the filter may be called only
        // after the constructor has made the list.
        if (watched == m_list->viewport() && event->type() == QEvent::Resize)
            m_list->ensureVisible(0, 0);
        // Whatever the list does not need goes on to the base, which may be watching widgets of
        // its own.
        return OvView::eventFilter(watched, event);
    }

private:
    QScrollArea *m_list = nullptr;
};

class TestOvView : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    std::unique_ptr<Orvelle> m_app;
    std::unique_ptr<FakeServerFixture> m_fixture;
    std::shared_ptr<RecordingMediator> m_recorder;
    // Filled by the opener that init() installs, so a link followed in the strip is noted here and
    // no browser starts.
    QStringList m_opened;

    ViewNavigator *nav() const { return m_app->navigator(); }
    OvView *active() const { return nav()->activeView(); }
    // The cast holds because startApp() and the pop-up test install only factories that make
    // FakeWebView or a class derived from it. Null means that no strip is shown.
    FakeWebView *web() const { return static_cast<FakeWebView *>(OvView::adWebView()); }
    static std::shared_ptr<UserVO> user()
    {
        return std::make_shared<UserVO>(XmlElement::parse("<user username=\"ann\"/>"));
    }

    // Belongs to the default adHost of startApp(): change one and the other must follow.
    static inline const QUrl AD_PAGE = QUrl(QStringLiteral("http://ads.example.net/support/admob/indexLive.html"));

    // Sets up the conditions for the strip that lie outside the screen: web views, the switch, the
    // host and the user. The flag of the screen itself is left to pushPlain().
    void startApp(bool signedIn, bool adSwitch, bool webViews = true,
                  const QString &adHost = QStringLiteral("ads.example.net"))
    {
        if (webViews)
            OvView::setWebViewFactory([] { return std::unique_ptr<IWebView>(new FakeWebView); });
        else
            OvView::setWebViewFactory(nullptr);
        if (signedIn) {
            // Every signed-in activation sends the quiet search: give it a device to answer.
            if (!m_fixture) {
                QString error;
                m_fixture = FakeServerFixture::signedInDevice(&error);
                QVERIFY2(m_fixture, qPrintable(error));
            }
            ModuleShell::getInstance()->setUser(user());
        }
        m_app = std::make_unique<Orvelle>();
        m_app->setSettingsFile(QStringLiteral("/nonexistent/settings.xml"));
        m_app->resize(480, 800);
        nav()->setTransitionDuration(0);
        m_app->start();
        // Waits for the settings load to end, so that the configuration set below comes after it
        // and not in the middle of it.
        QTRY_VERIFY(m_app->isSettingsLoaded());
        XmlElement::Ptr settings = XmlElement::create(u"clientConfig");
        // The rows that expect a strip depend on the upper-case TRUE being read as on.
        settings->setAttribute(u"enableAdMob", adSwitch ? QStringLiteral("TRUE") : QStringLiteral("false"));
        settings->setAttribute(u"adMobHost", adHost);
        m_app->setMobileClientConfig(settings);
        // Registered after the start, so the navigation of start-up does not show up in what the
        // tests compare.
        m_recorder = std::make_shared<RecordingMediator>(
            QStringLiteral("recorder"), QStringList{Constants::VALIDATE_LOGIN, Constants::LOGOUT,
                                                    ApplicationFacade::POP_VIEW, ApplicationFacade::PUSH_VIEW});
        m_app->facade()->registerMediator(m_recorder);
    }

    // Never returns null. The ad flag can be set only once the view exists, which is after its
    // activation, and so the strip is asked for again explicitly.
    PlainView *pushPlain(bool enableAds = true)
    {
        nav()->pushView(&PlainView::staticMetaObject);
        auto *view = qobject_cast<PlainView *>(active());
        // The hand-made view is a child of the window and not on the navigator's stack; it goes
        // when the window does.
        if (!view) // signed out, the sign-in came on top: ask a screen of our own
            view = new PlainView(m_app.get());
        view->setEnableAds(enableAds);
        view->showAdMob(); // as at the end of its activation, now with the flag set
        return view;
    }

private Q_SLOTS:
    void init()
    {
        g_web = {};
        g_handledActivations = 0;
        m_opened.clear();
        // The opener captures this test object, so cleanup() replaces it with an empty one.
        ToolBox::setUrlOpener([this](const QString &url, const QString &) { m_opened << url; });
    }

    void cleanup()
    {
        // No answer of this test may land in the next one.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        // The window must be gone before the shell is reset and before the last check, which
        // counts the web views that are still alive.
        m_recorder.reset();
        m_app.reset();
        m_fixture.reset();
        ModuleShell::resetInstance();
        OvView::restoreDefaultWebViewFactory();
        ToolBox::setUrlOpener({});
        // Each web view made in the test must have gone with its window; a count above 0 means
        // that one was left behind.
        QCOMPARE(g_web.alive, 0);
    }

    // One row has everything on, and each other row takes away a single condition, so the name of
    // a failing row says which condition is not respected.
    void theStripNeedsAllFourConditions_data()
    {
        QTest::addColumn<bool>("webViews");
        QTest::addColumn<bool>("adSwitch");
        QTest::addColumn<bool>("enableAds");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("adHost");
        QTest::addColumn<bool>("shown");
        const QString host = QStringLiteral("ads.example.net");
        QTest::newRow("all") << true << true << true << true << host << true;
        QTest::newRow("no web views") << false << true << true << true << host << false;
        QTest::newRow("switch off") << true << false << true << true << host << false;
        QTest::newRow("screen without ads") << true << true << false << true << host << false;
        QTest::newRow("signed out") << true << true << true << false << host << false;
        // No ad page set (the shipped default): nothing is loaded, and no room is kept for it.
        QTest::newRow("no ad host") << true << true << true << true << QString() << false;
    }

    void theStripNeedsAllFourConditions()
    {
        QFETCH(bool, webViews);
        QFETCH(bool, adSwitch);
        QFETCH(bool, enableAds);
        QFETCH(bool, signedIn);
        QFETCH(QString, adHost);
        QFETCH(bool, shown);
        startApp(signedIn, adSwitch, webViews, adHost);
        pushPlain(enableAds);
        QCOMPARE(web() != nullptr, shown);
        QCOMPARE(g_web.made, shown ? 1 : 0);
        if (shown) {
            // The strip is attached to the window and not to the screen, which is why its viewport
            // is given in window coordinates.
            QCOMPARE(web()->surface(), m_app.get());
            // The full width at the bottom edge of the 480 by 800 window. If AD_HEIGHT were 50,
            // the strip would start at y = 750.
            QCOMPARE(web()->viewport(), QRect(0, 800 - OvView::AD_HEIGHT, 480, OvView::AD_HEIGHT));
            QCOMPARE(g_web.loads, QList<QUrl>{AD_PAGE});
        } else {
            QVERIFY(g_web.loads.isEmpty());
        }
        // The room is kept while the switch is on and a page can show, whatever the screen
        // and whoever is signed in; else no empty band stays at the bottom.
        const int room = adSwitch && webViews && !adHost.isEmpty() ? OvView::AD_HEIGHT : 0;
        // A screen that shows no ads itself must still report and keep the same room, since the
        // room follows the switch, the host and the web views, not the screen's flag.
        PlainView *other = pushPlain(false);
        QCOMPARE(other->getAdViewBottom(), room);
        QCOMPARE(other->findChild<QWidget *>(QStringLiteral("adRoom"))->maximumHeight(), room);
    }

    void theViewMenuTakesTheStripAwayAndBringsItBackAfresh()
    {
        startApp(true, true);
        pushPlain();
        QCOMPARE(g_web.made, 1);
        m_app->setViewMenuOpen(true);
        QVERIFY(m_app->viewMenuOpen());
        // The view is destroyed while the menu is open, not just hidden.
        QVERIFY(!web());
        m_app->setViewMenuOpen(false);
        QVERIFY(web());
        // A second view and a second load: the strip is built anew when the menu closes. Had it
        // been hidden and shown again, both numbers would still be 1.
        QCOMPARE(g_web.made, 2);
        QCOMPARE(g_web.loads.size(), 2);
    }

    // Shown while a modal pop-up is up (a screen activating under the progress or the error
    // dialog), the strip stays under the dimming; a pop-up opened later lies over it too.
    void theStripStaysUnderOpenPopUps()
    {
        startApp(true, true);
        // Has to follow startApp(), which installs a factory of its own, and come before
        // pushPlain(), which makes the strip.
        OvView::setWebViewFactory([] { return std::unique_ptr<IWebView>(new DrawnWebView); });
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        auto *dialog = new QLabel(QStringLiteral("a modal pop-up"));
        // The pop-up opens before the strip is made. This is the harder order, because the web
        // view raises itself when it is attached and would end up over the dimming.
        ModuleShell::getInstance()->showPopUp(dialog, m_app.get(), true, {}, true);
        pushPlain();
        QVERIFY(web());
        // Ten pixels from the left edge and halfway up the strip, clear of its borders.
        const QPoint inStrip(10, 800 - OvView::AD_HEIGHT / 2);
        const auto dimmed = [&] {
            const QColor shown = m_app->grab().toImage().pixelColor(inStrip);
            // The bare strip has a green value of 200, so a pixel counts as dimmed below 160. The
            // margin of 40 keeps small differences in drawing from deciding the result.
            return shown.green() < DrawnWebView::COLOUR.green() - 40;
        };
        QVERIFY2(dimmed(), "the strip lies over the dimming");
        ModuleShell::getInstance()->hidePopUp(dialog);
        // hidePopUp() only takes the label down; deleting it is left to the test.
        delete dialog;
        QVERIFY(!dimmed());

        auto *later = new QLabel(QStringLiteral("another"));
        // The opposite order: the strip is already there, and the pop-up and its dimming must come
        // to lie over it.
        ModuleShell::getInstance()->showPopUp(later, m_app.get(), true, {}, true);
        QVERIFY(dimmed());
        ModuleShell::getInstance()->hidePopUp(later);
        delete later;
    }

    void theStripFollowsTheWindow()
    {
        startApp(true, true);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        pushPlain();
        m_app->resize(800, 480);
        // Lets the pending layout and resize events run before the viewport is read.
        QCoreApplication::processEvents();
        // With width and height swapped, the strip must span all 800 pixels and end at the new
        // lower edge of 480.
        QCOMPARE(web()->viewport(), QRect(0, 480 - OvView::AD_HEIGHT, 800, OvView::AD_HEIGHT));
    }

    void linksInTheStripOpenInTheSystemBrowser_data()
    {
        QTest::addColumn<QUrl>("target");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("opened");
        QTest::newRow("the ad page") << AD_PAGE << true << false;
        QTest::newRow("http link") << QUrl(QStringLiteral("http://shop.example.com/x?a=1")) << false << true;
        QTest::newRow("https link") << QUrl(QStringLiteral("https://shop.example.com/")) << false << true;
        QTest::newRow("script") << QUrl(QStringLiteral("javascript:alert(1)")) << false << false;
        QTest::newRow("local file") << QUrl(QStringLiteral("file:///etc/passwd")) << false << false;
    }

    // There are three outcomes. The ad page stays in the strip, http and https links leave it for
    // the system browser, and addresses of another scheme do neither: they are refused and not
    // passed on.
    void linksInTheStripOpenInTheSystemBrowser()
    {
        QFETCH(QUrl, target);
        QFETCH(bool, stays);
        QFETCH(bool, opened);
        startApp(true, true);
        pushPlain();
        QCOMPARE(web()->navigate(target), stays);
        // The address goes out fully percent-encoded, so the expected text is encoded in the same
        // way.
        QCOMPARE(m_opened, opened ? QStringList{target.toString(QUrl::FullyEncoded)} : QStringList());
    }

    // The setting names the host and, if need be, the port; scheme and path are fixed.
    void theAdPageAddressComesFromTheHostSetting_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QUrl>("address");
        QTest::newRow("host") << "ads.example.net" << AD_PAGE;
        // Blanks around the setting are cut off, and the port is kept in the address.
        QTest::newRow("host and port") << " ads.example.net:8080 "
                                       << QUrl("http://ads.example.net:8080/support/admob/indexLive.html");
        QTest::newRow("unset") << "" << QUrl();
        QTest::newRow("blank") << "  " << QUrl();
        // From here on the setting holds more than a host and port, or no valid host. It is
        // refused as a whole, and no part of it is used.
        QTest::newRow("with a path") << "ads.example.net/other" << QUrl();
        QTest::newRow("with a query") << "ads.example.net?x=1" << QUrl();
        QTest::newRow("with a user") << "me@ads.example.net" << QUrl();
        QTest::newRow("not a host") << "ads example" << QUrl();
    }

    void theAdPageAddressComesFromTheHostSetting()
    {
        QFETCH(QString, host);
        QFETCH(QUrl, address);
        // Only a setting that was filled in and refused gives a warning. An unset or blank one is
        // an ordinary case and stays silent, and expecting a message there would fail the row.
        if (address.isEmpty() && !host.trimmed().isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ad host setting .* no ad page")));
        QLoggingCategory::setFilterRules(QStringLiteral("clients.mobile.common.view.components.OvView.warning=true"));
        QCOMPARE(OvView::adMobUri(host), address);
        QLoggingCategory::setFilterRules(QString());
    }

    // The platform's web views are there only when their engine can run.
    void webViewsFollowTheEngineThatIsThere()
    {
        // These come first, so their destructors restore both variables even when a check below
        // fails and returns early.
        const ScopedVariable helper("QTWEBENGINEPROCESS_PATH");
        const ScopedVariable sandbox("QTWEBENGINE_DISABLE_SANDBOX");
        OvView::restoreDefaultWebViewFactory();
        // With the sandbox off the account that runs the test does not matter, and the next two
        // checks depend on the helper's path alone.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
        QVERIFY(!OvView::webViewsSupported());
        // Any program that exists and can be run will do as the helper; it only has to pass the
        // check and is not used as an engine.
        qputenv("QTWEBENGINEPROCESS_PATH", "/bin/true");
        QVERIFY(OvView::webViewsSupported());
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        // With the sandbox on, the engine does not run as root, so the expected answer depends on
        // who runs the test.
        QCOMPARE(OvView::webViewsSupported(), ::geteuid() != 0);
        // A factory of one's own is taken as it is.
        OvView::setWebViewFactory([] { return std::unique_ptr<IWebView>(new FakeWebView); });
        QVERIFY(OvView::webViewsSupported());
    }

    void oneMediatorPerActivation()
    {
        startApp(true, false);
        nav()->pushView(&PlainView::staticMetaObject);
        OvView *view = active();
        QSignalSpy activations(view, &OvView::ovViewActivate);
        // Holding this pointer keeps the first mediator alive after it is removed. Its view() can
        // then be read, and the second mediator cannot get the same address, which would spoil the
        // comparison at the end.
        auto first = view->viewMediatorInstance();
        view->activate(); // already active
        QCOMPARE(activations.count(), 0);
        QCOMPARE(view->viewMediatorInstance(), first);
        // This one comes from the push; the repeated activate() has added nothing.
        QCOMPARE(g_handledActivations, 1);
        view->deactivate();
        QVERIFY(!m_app->facade()->hasMediator(QStringLiteral("plainMediator")));
        // The removed mediator must let go of its view, since others may still hold it after the
        // view is gone.
        QVERIFY(!first->view());
        view->activate();
        QVERIFY(view->viewMediatorInstance() != first);
        QCOMPARE(g_handledActivations, 2);
    }

    void aSignedOutActivationOnlyAsksForTheSignIn()
    {
        startApp(false, false);
        // Clears what start-up may have left, so the count below belongs to the push alone.
        m_recorder->entries.clear();
        nav()->pushView(&PlainView::staticMetaObject);
        QCOMPARE(m_recorder->count(Constants::VALIDATE_LOGIN), 1);
        QCOMPARE(m_recorder->entries.first().body, QVariant(true));
        // Signed out, the activation stops at the request to sign in and never reaches the
        // mediator's handler.
        QCOMPARE(g_handledActivations, 0);
    }

    void backPopsOrPutsTheFirstScreenOnTop()
    {
        startApp(true, false);
        // Empties the stack, so the next screen is the only one and going back has nothing to
        // return to.
        nav()->popAll();
        nav()->pushView(&PlainView::staticMetaObject);
        Q_EMIT active()->navigateBack();
        QCOMPARE(m_recorder->names(), QStringList{ApplicationFacade::PUSH_VIEW});
        const QVariantList body = m_recorder->entries[0].body.toList();
        // The body may name the screen by class or by registration; toViewClass() turns either
        // into the class to compare.
        QCOMPARE(ViewRegistry::toViewClass(body.value(0)), nav()->firstView());
        QVERIFY(!body.value(1).isValid());

        m_recorder->entries.clear();
        nav()->pushView(&PlainView::staticMetaObject);
        // The plain screen, the first screen that going back put on top, and the new plain screen.
        // Now there is something underneath, so going back pops.
        QCOMPARE(nav()->length(), 3);
        Q_EMIT active()->navigateBack();
        QCOMPARE(m_recorder->names(), QStringList{ApplicationFacade::POP_VIEW});
    }

    void theMenusLogoutClosesTheMenuAndSendsLogoutOnce()
    {
        startApp(true, false);
        nav()->pushView(&PlainView::staticMetaObject);
        m_app->setViewMenuOpen(true);
        QVERIFY(m_app->viewMenuOpen());
        active()->viewMenuItems().first()->trigger();
        QVERIFY(!m_app->viewMenuOpen());
        QCOMPARE(m_recorder->count(Constants::LOGOUT), 1);
        QVERIFY(!m_recorder->entries.last().body.isValid());
    }

    void aSignedInActivationSendsTheQuietSearch()
    {
        startApp(true, false);
        // The home screen's activation searched first; its request may still be on its way.
        QTRY_COMPARE(m_fixture->device().server().requestsTo(QStringLiteral("/api/2\\.0/rest/files/search")).size(), 1);
        QList<QByteArray> keywords;
        // Declared after the list, so it is destroyed before it, and no late request can write to
        // a list that is gone.
        QObject listening; // ends the connection with this function
        connect(&m_fixture->device().server(), &FakeHttpServer::requestReceived, &listening,
                [&](const FakeHttpRequest &r) {
                    if (r.path == "/api/2.0/rest/files/search")
                        keywords << r.rawQueryValue(QStringLiteral("kw"));
                });
        nav()->pushView(&PlainView::staticMetaObject);
        // Comparing the whole list also proves that the push sent one search and not two.
        QTRY_COMPARE(keywords, QList<QByteArray>{"ov"});
        // Quiet: no progress dialog for it.
        QVERIFY(!ModuleShell::getInstance()->isShowingProgress());
    }

    void aTitleTapOpensTheHistoryOnlyWhenAllowed()
    {
        startApp(true, false);
        nav()->pushView(&PlainView::staticMetaObject);
        QSignalSpy history(active(), &OvView::showNavigationHistory);
        auto *title = active()->findChild<QLabel *>(QStringLiteral("titleLabel"));
        QTest::mouseClick(title, Qt::LeftButton);
        QCOMPARE(history.count(), 0);
        // Label and click are the same as before and only the flag has changed, so the single
        // signal is due to it.
        active()->setEnableTitleNavigation(true);
        QTest::mouseClick(title, Qt::LeftButton);
        QCOMPARE(history.count(), 1);
    }

    // The base's title lines and cover are gone; the titles are still kept, and activation
    // does not touch the cover.
    void aScreenWithItsOwnTitleContentKeepsItsTitles()
    {
        startApp(true, false);
        nav()->pushView(&OwnTitleView::staticMetaObject);
        auto *view = qobject_cast<OwnTitleView *>(active());
        QVERIFY(view);
        view->setTitle(QStringLiteral("Search"));
        view->setSubTitle(QStringLiteral("all media"));
        QCOMPARE(view->title(), QStringLiteral("Search"));
        QCOMPARE(view->subTitle(), QStringLiteral("all media"));
        QVERIFY(!view->isNowPlayingShown());
    }

    void anOverlaidActionBarLiesOverTheContent()
    {
        // Made without a window or a navigator and never activated: only the layout is tested
        // here.
        PlainView view;
        view.resize(480, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *bar = view.findChild<QWidget *>(QStringLiteral("titleBar"));
        auto *content = view.findChild<QWidget *>(QStringLiteral("content"));
        // QRect::bottom() is the last row inside, so a bar 60 pixels high ends at 59 and the
        // content may start at 60.
        QVERIFY(content->geometry().top() >= bar->geometry().bottom());

        view.setActionBarOverlay(true);
        QTRY_COMPARE(content->geometry(), QRect(0, 0, 480, 800));
        QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(bar->width(), 480);
        // childAt() returns the topmost child at a point. In the middle of the bar it must find
        // the bar or something inside it; finding the content would mean that the content covers
        // the bar.
        QVERIFY(bar->isAncestorOf(view.childAt(bar->geometry().center()))
                || view.childAt(bar->geometry().center()) == bar);
        // While it lies over the content, the bar must still follow the width of the view.
        view.resize(800, 480);
        QTRY_COMPARE(bar->width(), 800);

        view.setActionBarOverlay(false);
        QTRY_VERIFY(content->geometry().top() >= bar->geometry().bottom());
    }

    void aScreenFilterIsNotCalledBeforeItsScreenIsBuilt()
    {
        startApp(true, false);
        // The failure this guards against is a crash while the screen is being built; reaching the
        // next line is the real result.
        nav()->pushView(&FilteringView::staticMetaObject);
        QVERIFY(qobject_cast<FilteringView *>(active()));
    }

    void theNowPlayingCoverShowsTheSongThatPlays()
    {
        startApp(true, false);
        ModuleShell::getInstance()->setInitParametersFromMap(
            {{QStringLiteral("marvossURI"), QStringLiteral("http://dev")}});
        // Two songs in one folder. The blank in the first path shows the encoding, and the
        // different times, 42 and 43, tell the two cover addresses apart.
        const QByteArray xml =
            R"(<file href="/f" type="folder" count="2"><file href="/f/a b" type="audio" mtime="42"/>)"
            R"(<file href="/f/c" type="audio" mtime="43"/></file>)";
        AssetVO::Ptr folder = ToolBox::buildAssetVO(XmlElement::parse(xml), 0, false);
        auto player = std::make_shared<FakeMediaPlayer>();
        player->setMediaSource(std::dynamic_pointer_cast<MultimediaAssetVO>(folder->getChildAt(0)));
        auto collection = std::make_shared<MediaCollectionVO>(folder);
        // The shell must know the collection before the push, because activation decides whether
        // the cover is shown.
        collection->setAudioPlayer(player);
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);

        nav()->pushView(&PlainView::staticMetaObject);
        QVERIFY(active()->isNowPlayingShown());
        // The session pair follows; the fixture's session id is not the point here.
        QVERIFY(QUrl(active()->nowPlayingSource())
                    .toString(QUrl::FullyEncoded)
                    .startsWith(QStringLiteral("http://dev/f/a%20b/webview?lastModified=42")));
        // The cover loads that address itself.
        QCOMPARE(active()->nowPlayingCover()->source().urlText(), active()->nowPlayingSource());
        QCOMPARE(active()->nowPlayingCover()->asset(), folder->getChildAt(0));

        // The shell moves on to the next song at the end of this one; the cover follows.
        Q_EMIT player->playbackComplete();
        // The player has moved on when the signal returns, but the cover may follow later, so the
        // next check waits for it.
        QCOMPARE(player->mediaSource(), folder->getChildAt(1));
        QTRY_COMPARE(active()->nowPlayingCover()->asset(), folder->getChildAt(1));
        QVERIFY(
            active()->nowPlayingCover()->source().urlText().contains(QStringLiteral("/f/c/webview?lastModified=43")));

        active()->deactivate();
        // Changed while the screen is inactive, so the check below is about what the next
        // activation makes of the flag, with a song still playing.
        active()->setNowPlayingButtonEnabled(false);
        active()->activate();
        QVERIFY(!active()->isNowPlayingShown());
        ModuleShell::getInstance()->setPlayingAudioCollection(nullptr);
        // The cache is shared by the process and cleanup() does not empty it, so the assets of
        // this test are dropped here.
        AssetCache::instance().dispose();
    }
};

// Provides main() and the application object; the moc output below is needed for the Q_OBJECT
// classes declared in this .cpp file.
QTEST_MAIN(TestOvView)
#include "tst_OvView.moc"
