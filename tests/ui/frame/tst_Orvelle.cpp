/*
 * Drives the real application window through start-up, settings, screen styles, background
 * changes, the search key and full screen. Most tests write a small settings file with settings(),
 * pass it to startWith() and then look at the window, its navigator or a process-wide service.
 * Settings are read after start() returns, so tests of their values wait for isSettingsLoaded().
 * cleanup() drops the window and the shell after each test; tests that touch the media cache or
 * sign in reset that state themselves.
 */
#include "model/UserVO.h"
#include "platform/DisplayState.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "screens/HomeView.h"
#include "screens/SearchView.h"
#include "services/MediaCacheManager.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "support/FakeServerFixture.h"
#include "support/widgets/ScreenRegistration.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/skins/OvStyle.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestOrvelle : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    QTemporaryDir m_dir;
    std::unique_ptr<Orvelle> m_app;

    // Each call overwrites the same file in the temporary folder. The local QFile closes as the
    // function returns, so the content is written out before the caller uses the path. An empty
    // path means that the file could not be opened.
    QString settings(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("Orvelle-settings.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(content);
        return path;
    }

    // The settings path, transition time and size are set before start(), which makes the first
    // screen. With a transition time of 0, tests can look at the navigator straight after a push.
    void startWith(const QString &path, const QString &firstView = Orvelle::FIRST_VIEW)
    {
        m_app = std::make_unique<Orvelle>(nullptr, firstView);
        m_app->setSettingsFile(path);
        m_app->navigator()->setTransitionDuration(0);
        m_app->resize(480, 800);
        m_app->start();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // ignoreMessage() fails a test whose expected message does not come, so the warnings of
        // this category must be switched on.
        QLoggingCategory::setFilterRules(QStringLiteral("Orvelle.warning=true"));
    }

    void cleanup()
    {
        // The window goes before the shell it works with. This runs after a failed test too, so
        // the next one does not inherit either.
        m_app.reset();
        ModuleShell::resetInstance();
    }

    void theSwitchesAndThePortal_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("roaming");
        QTest::addColumn<bool>("ads");
        QTest::addColumn<QString>("portal");
        QTest::addColumn<QString>("adHost");
        QTest::newRow("shipped") << QByteArray(
            R"(<clientConfig enableRoaming="false" portalURL="p.example" enableAdMob="false" adMobHost=""/>)")
                                 << false << false << "p.example"
                                 << "";
        // The root element has another name in each row: the values come from the attributes,
        // whatever the root is called.
        QTest::newRow("capitals and one")
            << QByteArray(R"(<settings enableRoaming="TRUE" enableAdMob="1" adMobHost="ads.example"/>)") << true << true
            << ""
            << "ads.example";
        // On means "1" or "true" in any mix of capitals. The text is not trimmed, so " true" with
        // its leading space is off.
        QTest::newRow("other texts are off")
            << QByteArray(R"(<c enableRoaming="yes" enableAdMob=" true"/>)") << false << false << ""
            << "";
    }

    void theSwitchesAndThePortal()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, roaming);
        QFETCH(bool, ads);
        QFETCH(QString, portal);
        QFETCH(QString, adHost);
        startWith(settings(content));
        // Nothing waits for the file: until it is read, the switches are off.
        QVERIFY(!m_app->isSettingsLoaded());
        QVERIFY(m_app->mobileClientConfig());
        QVERIFY(!m_app->isRoamingEnabled() && !m_app->isAdMobEnabled());
        QCOMPARE(m_app->getPortalURL(), QString());
        // Runs the event loop, which lets the reading finish; the checks above come before any
        // event is handled.
        QTRY_VERIFY(m_app->isSettingsLoaded());
        QCOMPARE(m_app->isRoamingEnabled(), roaming);
        QCOMPARE(m_app->isAdMobEnabled(), ads);
        QCOMPARE(m_app->getPortalURL(), portal);
        QCOMPARE(m_app->getAdMobHost(), adHost);
    }

    void anUnusableFileLeavesTheDefaultsWithAWarning_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << true << QByteArray();
        QTest::newRow("not xml") << false << QByteArray("enableAdMob=true");
        // The tag is never closed, so the enableAdMob="true" inside it must not take effect.
        QTest::newRow("truncated") << false << QByteArray(R"(<clientConfig enableAdMob="true")");
    }

    void anUnusableFileLeavesTheDefaultsWithAWarning()
    {
        QFETCH(bool, missing);
        QFETCH(QByteArray, content);
        // Announced before start-up, because the warning may come at any time from then on.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings file .* defaults apply")));
        startWith(missing ? m_dir.filePath(QStringLiteral("none.xml")) : settings(content));
        QTRY_VERIFY(m_app->isSettingsLoaded());
        QVERIFY(!m_app->isAdMobEnabled());
        QCOMPARE(m_app->getPortalURL(), QString());
        // Start-up went on: the first screen is there.
        QVERIFY(m_app->navigator()->length() >= 1);
        // Looks at the first entry rather than the active view, since another screen may lie on
        // top by now. Comparing the meta-object's address demands exactly this class.
        QCOMPARE(m_app->navigator()->entries().first().viewClass, &HomeView::staticMetaObject);
    }

    void theFirstScreenIsTheRegisteredScreenNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first"); // the class of the first entry; empty for none
        QTest::newRow("the home screen") << "HomeView"
                                         << "HomeView";
        QTest::newRow("another registered screen") << "SearchView"
                                                   << "SearchView";
        QTest::newRow("a name not registered") << "NoSuchView"
                                               << "";
    }

    void theFirstScreenIsTheRegisteredScreenNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        // An empty class name also marks the row that expects the warning, which must be announced
        // before startWith().
        if (first.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("no screen registered as \"NoSuchView\"")));
        }
        startWith(settings("<c/>"), name);
        const QList<ViewNavigator::Entry> entries = m_app->navigator()->entries();
        if (first.isEmpty()) {
            QVERIFY(entries.isEmpty());
            // An unknown name leaves the navigator empty; no other screen takes its place.
            QVERIFY(!m_app->navigator()->firstView());
        } else {
            QVERIFY(!entries.isEmpty());
            QCOMPARE(QString::fromLatin1(entries.first().viewClass->className()), first);
        }
    }

    // The kit's style lies under every screen and its style sheets: a scroll bar there keeps
    // its thin size and a skinned button its square.
    void everyScreenTakesTheKitStyle_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"HomeView", "LoginView", "SearchView", "ImageCacheView"})
            QTest::newRow(name) << name;
    }

    void everyScreenTakesTheKitStyle()
    {
        QFETCH(QString, name);
        // Spelled out instead of calling startWith(), because the handler below must be connected
        // before start() creates the first screen.
        m_app = std::make_unique<Orvelle>(nullptr, name);
        QPointer<OvView> screen;
        connect(m_app->navigator(), &ViewNavigator::viewCreated, this, [&](OvView *view) {
            // Keeps the first view of the wanted class and passes over others, such as a sign-in
            // screen pushed on top. The QPointer turns null if the view is deleted, which the
            // check after start() would catch.
            if (!screen && QString::fromLatin1(view->metaObject()->className()) == name)
                screen = view;
        });
        m_app->setSettingsFile(settings("<c/>"));
        m_app->navigator()->setTransitionDuration(0);
        m_app->resize(480, 800);
        m_app->start();
        QVERIFY(screen);
        // The probes are children of the screen, so they take its style and style sheets and are
        // deleted with it.
        auto *bar = new QScrollBar(Qt::Vertical, screen.data());
        QCOMPARE(bar->sizeHint(), QSize(8, 40));
        auto *sideways = new QScrollBar(Qt::Horizontal, screen.data());
        QCOMPARE(sideways->sizeHint(), QSize(40, 8));
        auto *button = new QToolButton(screen.data());
        button->setText(QStringLiteral("Go"));
        OvStyle::setButtonSkin(button);
        // The short text "Go" would need far less room, so a size of 80 or more both ways shows
        // that the skin sets it.
        QVERIFY(button->sizeHint().width() >= 80 && button->sizeHint().height() >= 80);
    }

    void startUpRunsOnce()
    {
        startWith(settings("<c/>"));
        QVERIFY(m_app->facade()->initialized());
        const int length = m_app->navigator()->length();
        // Neither a second start() nor showing the window again may push the first screen a second
        // time.
        m_app->start();
        m_app->hide();
        m_app->show();
        QCOMPARE(m_app->navigator()->length(), length);
    }

    // What the desktop reports: the window minimised or hidden, or the application inactive.
    // Each going to the background trims the disk cache once, however many reports it takes.
    void goingToTheBackgroundTrimsTheDiskCacheOnce()
    {
        // Keeps the cache in the test's temporary folder instead of the user's documents.
        MediaCacheManager::setDocumentsFolder(m_dir.filePath(QStringLiteral("documents")));
        MediaCacheManager &cache = MediaCacheManager::instance();
        // Work queued when the cache was made must end first, so that it does not mix with the
        // trims below.
        QTRY_COMPARE(cache.pendingOperations(), 0);
        const auto applicationState = [](Qt::ApplicationState state) {
            // Emits the application's own signal by name, as no desktop can be made to do it on
            // demand. The receivers on this thread have run when it returns, so the counts below
            // can be compared at once.
            QMetaObject::invokeMethod(qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, state));
        };
        startWith(settings("<c/>"));
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        applicationState(Qt::ApplicationActive);
        // Made after the first activation, so the count starts at 0 with the window in the
        // foreground.
        QSignalSpy trims(m_app.get(), &Orvelle::deactivated);

        cache.setNewEntriesEnabled(false); // as after a write error; the trim allows writes again
        m_app->showMinimized();
        // The second report of the same departure: minimising has already left the foreground, so
        // the count stays at 1.
        applicationState(Qt::ApplicationInactive);
        QCOMPARE(trims.count(), 1);
        // Shows that the trim reached the cache itself and not just that the signal was sent.
        QVERIFY(cache.newEntriesEnabled());

        m_app->showNormal();
        applicationState(Qt::ApplicationActive);
        QCOMPARE(trims.count(), 1);
        // Inactivity alone is enough, with the window still visible: the count goes from 1 to 2.
        applicationState(Qt::ApplicationInactive);
        QCOMPARE(trims.count(), 2);
        applicationState(Qt::ApplicationActive);
        // Hiding alone is enough too, with the application still active: the count goes from 2 to
        // 3.
        m_app->hide();
        QCOMPARE(trims.count(), 3);

        // The window goes first so that it can start no more cache work; what is queued then ends
        // before the instance is dropped. The empty folder undoes the setting for the tests that
        // follow.
        m_app.reset();
        QTRY_COMPARE(cache.pendingOperations(), 0);
        MediaCacheManager::resetInstance();
        MediaCacheManager::setDocumentsFolder(QString());
    }

    // Signed in, so that the search screen stays on top (signed out, it sends the user to the
    // sign-in); the device answers its activation's quiet search.
    void theSearchKeyOpensTheSearchScreen()
    {
        QString error;
        const std::unique_ptr<FakeServerFixture> device = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(device, qPrintable(error));
        // Signing in gives the client a session, but the shell needs a user of its own; a record
        // with just a name will do here.
        ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\"/>")));
        startWith(settings("<c/>"));
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        QTest::keyClick(m_app.get(), Qt::Key_Search);
        QVERIFY(qobject_cast<SearchView *>(m_app->navigator()->activeView()));
        const int length = m_app->navigator()->length();
        // With the search screen already on top, Ctrl+F must not push a second one.
        QTest::keyClick(m_app.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(m_app->navigator()->length(), length);
        // The device is a local object, so its requests must end while it still exists; then the
        // window goes and the signed-in state is cleared.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        m_app.reset();
        FakeServerFixture::resetClientState();
    }

    void theWindowIsTheDisplayStateAndGoesFullScreenAndBack()
    {
        startWith(settings("<c/>"));
        m_app->show();
        // The cast gives both sides the same pointer type and adjusts the address to the window's
        // IDisplayState part.
        QCOMPARE(DisplayState::instance(), static_cast<IDisplayState *>(m_app.get()));
        DisplayState::setMode(IDisplayState::Mode::FullScreenInteractive);
        QVERIFY(m_app->windowState() & Qt::WindowFullScreen);
        QCOMPARE(m_app->displayMode(), IDisplayState::Mode::FullScreenInteractive);
        DisplayState::setMode(IDisplayState::Mode::Normal);
        QVERIFY(!(m_app->windowState() & Qt::WindowFullScreen));
        // Dropped here and not left to cleanup(), so that the next check can show that the window
        // withdraws itself from DisplayState.
        m_app.reset();
        QCOMPARE(DisplayState::instance(), nullptr);
    }

    void backToNormalTheWindowIsAsItWasBefore_data()
    {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::newRow("a normal window") << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized);
        // Here full screen is the earlier state, so going back to normal mode must leave the
        // window full screen.
        QTest::newRow("made full screen by the user") << Qt::WindowStates(Qt::WindowFullScreen);
    }

    void backToNormalTheWindowIsAsItWasBefore()
    {
        QFETCH(Qt::WindowStates, before);
        startWith(settings("<c/>"));
        m_app->show();
        // Set before the mode changes, as this is the state that has to come back.
        m_app->setWindowState(before);
        DisplayState::setMode(IDisplayState::Mode::FullScreenInteractive);
        QVERIFY(m_app->windowState() & Qt::WindowFullScreen);
        DisplayState::setMode(IDisplayState::Mode::Normal);
        // Compares the whole set of flags: a maximised window must be maximised again, with no
        // full-screen flag left over.
        QCOMPARE(m_app->windowState(), before);
        m_app.reset();
    }
};

// Widgets need a full QApplication, which this macro creates before the test object and its
// members.
QTEST_MAIN(TestOrvelle)
#include "tst_Orvelle.moc"
