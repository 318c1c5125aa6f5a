/*
 * Checks what a logout clears, in which order, what it sends to the device and what it leaves
 * behind. init() stores accounts for two users, starts a browsing session and registers a playing
 * collection; the tests then send LOGOUT. ScreensWatcher copies the program's state at the moment
 * the views are cleared, which proves that the local steps came before the screen change. The
 * device's answer arrives later through the event loop, so the tests look at local state first and
 * only then wait for the request to end.
 */
#include "common/Constants.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "platform/Clock.h"
#include "remote/Marvoss.h"
#include "services/AccountDAO.h"
#include "services/DatabaseHelper.h"
#include "shell/ErrorPromptsMediator.h"
#include "shell/LogoutCommand.h"

#include "remote/BrowsingFixture.h"
#include "shell/ShellTestDoubles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString PORTAL = QStringLiteral("https://portal.example/rest/1.0/sessions/marvoss");

// What the program held when the screens were cleared.
struct Snapshot
{
    // hasUser, accounts, playing and cached start with values the tests reject, so a snapshot that
    // was never taken cannot pass for a finished logout. For example, `cached` is -1 while the
    // tests expect 0.
    bool taken = false;
    bool hasUser = true;
    QString release;
    int accounts = -1;
    QStringList playerCalls;
    bool playing = true;
    qsizetype cached = -1;
};

// Records like its base class and also fills the snapshot at the first POP_ALL_VIEWS. The snapshot
// is held by reference and must outlive the watcher.
class ScreensWatcher : public RecordingMediator
{
public:
    ScreensWatcher(Snapshot &snapshot, std::shared_ptr<FakeMediaPlayer> player)
        : RecordingMediator(QStringLiteral("screens"),
                            {ApplicationFacade::POP_ALL_VIEWS, ApplicationFacade::PUSH_VIEW, Constants::VALIDATE_LOGIN,
                             Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR}),
          m_snapshot(snapshot), m_player(std::move(player))
    {
    }
    void handleNotification(const Notification &n) override
    {
        if (n.getName() == ApplicationFacade::POP_ALL_VIEWS && !m_snapshot.taken) {
            const auto shell = ModuleShell::getInstance();
            // The values follow the field order of Snapshot, so a field added or moved there has
            // to be added or moved here as well.
            m_snapshot = {true,
                          shell->user() != nullptr,
                          Marvoss::getInstance()->getReleaseVersion(),
                          AccountDAO::dumpAccounts(),
                          m_player ? m_player->calls : QStringList(),
                          shell->playingAudioCollection() != nullptr,
                          AssetCache::instance().count()};
        }
        RecordingMediator::handleNotification(n);
    }

private:
    Snapshot &m_snapshot;
    std::shared_ptr<FakeMediaPlayer> m_player;
};

// The user names that still have a stored account.
QStringList userNames()
{
    // A name is listed once if either box has an account for it, so "demo" disappears only when
    // both of its accounts are gone.
    QStringList names;
    for (const char *name : {"demo", "other"}) {
        if (AccountDAO::getAccountByUsername(QStringLiteral("demobox"), QString::fromLatin1(name))
            || AccountDAO::getAccountByUsername(QStringLiteral("otherbox"), QString::fromLatin1(name)))
            names << QString::fromLatin1(name);
    }
    return names;
}

} // namespace

// The logout against the fake device: its steps, in order, whatever the device answers.
class TestLogoutCommand : public QObject
{
    Q_OBJECT

private:
    BrowsingFixture m_b;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<FakeMediaPlayer> m_player;
    std::shared_ptr<ScreensWatcher> m_watcher;
    Snapshot m_snapshot;

    ApplicationFacade *facade() { return ApplicationFacade::getInstance(BrowsingFixture::KEY); }

private Q_SLOTS:
    void init()
    {
        BrowsingFixture::reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QCOMPARE(DatabaseHelper::openDatabase(m_dir->filePath("marvoss.db")), DatabaseHelper::OpenResult::Created);
        // Two accounts for "demo" on different boxes and one for "other". A logout of demo has to
        // delete the first two, which leaves the single account the snapshot expects.
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, PORTAL, "demobox", "demo", "pw")));
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, PORTAL, "otherbox", "demo", "pw")));
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, PORTAL, "demobox", "other", "pw")));
        QVERIFY(m_b.start());

        facade()->registerCommand<LogoutCommand>(Constants::LOGOUT);
        // Present so that an error report could set off a silent sign-in, as it can in the running
        // program. The tests count VALIDATE_LOGIN to show that a logout does not cause one.
        facade()->registerMediator(std::make_shared<ErrorPromptsMediator>(nullptr));
        m_player = std::make_shared<FakeMediaPlayer>();
        auto collection = std::make_shared<MediaCollectionVO>(m_b.node(BrowsingFixture::MUSIC));
        collection->setAudioPlayer(m_player);
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);
        m_snapshot = {};
        m_watcher = std::make_shared<ScreensWatcher>(m_snapshot, m_player);
        facade()->registerMediator(m_watcher);
        // Without this check, the later comparison with 0 would also pass for a cache that had
        // never been filled.
        QVERIFY(AssetCache::instance().count() > 0);
    }

    void cleanup()
    {
        m_watcher.reset();
        m_player.reset();
        m_b.stop();
        // Closed before its directory goes, because some systems refuse to delete a file that is
        // still open.
        DatabaseHelper::closeDatabase();
        m_dir.reset();
    }

    void theBackgroundPlayerIsReleasedThoughItsCollectionIsStillHeld()
    {
        auto player = std::make_shared<FakeMediaPlayer>();
        // Watches the player without owning it. The test still holds the collection, so the player
        // can only expire if the logout takes it out of the collection.
        const std::weak_ptr<FakeMediaPlayer> watched = player;
        auto collection = std::make_shared<MediaCollectionVO>(m_b.node(BrowsingFixture::MUSIC));
        collection->setAudioPlayer(player);
        // Takes out the collection from init() first, so that only this test's player is involved
        // in the logout.
        ModuleShell::getInstance()->setPlayingAudioCollection(nullptr);
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);
        // Leaves the program with the only strong references to the player.
        player.reset();
        facade()->sendNotification(Constants::LOGOUT);
        QVERIFY(!collection->audioPlayer());
        QVERIFY(watched.expired());
    }

    void theStepsRunInOrderWhateverTheDeviceAnswers_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("reports");
        // An expired session makes the deletion fail with 401, yet nothing is reported. A request
        // without an answer and a dropped connection each lead to one fatal report.
        QTest::newRow("session deleted") << "ok" << QStringList();
        QTest::newRow("session already expired") << "expired" << QStringList();
        QTest::newRow("no answer") << "silent" << QStringList{Constants::FATAL_SYSTEM_ERROR};
        QTest::newRow("unreachable") << "unreachable" << QStringList{Constants::FATAL_SYSTEM_ERROR};
    }
    void theStepsRunInOrderWhateverTheDeviceAnswers()
    {
        QFETCH(QString, device);
        QFETCH(QStringList, reports);
        // Read before the logout, since the request and the start parameters are compared with it
        // afterwards.
        const QString sessionId = m_b.device().lastSessionId();
        const QString sessions = FakeDevice::API + "/sessions/.*";
        FakeFault fault;
        if (device == u"expired") {
            fault.errors = {{401, "Session has expired"}};
        } else if (device == u"silent") {
            fault.hang = true;
            // Lets the hanging request give up after 300 ms, well within the 10 seconds waited for
            // it below.
            HttpService::setDefaultTimeoutMs(300);
        } else if (device == u"unreachable") {
            fault.drop = true;
        }
        if (device != u"ok")
            m_b.server().script("DELETE", sessions, fault);
        // Long after the sign-in: a session time-out reported now would sign in again silently.
        const qint64 later = Clock::currentTimeMillis() + 2 * 3600 * 1000;
        // Two hours are 7200000 ms, far past the 30 minutes after which a 401 renews the session.
        // The value is captured by copy, so the source stays valid after this function returns.
        Clock::setSource([later] { return later; });

        facade()->sendNotification(Constants::LOGOUT);

        // Everything but the deletion's answer is done before the screens change.
        QVERIFY(m_snapshot.taken);
        QVERIFY(!m_snapshot.hasUser);
        QVERIFY(m_snapshot.release.isEmpty());
        QCOMPARE(m_snapshot.accounts, 1);
        QCOMPARE(m_snapshot.playerCalls, (QStringList{"stop", "exit"}));
        QVERIFY(!m_snapshot.playing);
        QCOMPARE(m_snapshot.cached, 0);
        QCOMPARE(userNames(), QStringList{"other"});
        // Only the two view changes so far: a failure of the device can be reported only after
        // them.
        QCOMPARE(m_watcher->names(), (QStringList{ApplicationFacade::POP_ALL_VIEWS, ApplicationFacade::PUSH_VIEW}));
        const QVariantList push = m_watcher->entries.last().body.toList();
        QCOMPARE(push.value(0).toString(), LogoutCommand::LOGIN_VIEW_CLASS);
        // value(1) is invalid both when the list ends after the class name and when its second
        // element is empty.
        QVERIFY(!push.value(1).isValid());

        // The deletion left with the release and the session it ends.
        QVERIFY(m_b.server().waitForRequests(1));
        const FakeHttpRequest request = m_b.server().requests().first();
        // The verb travels as a query parameter, so it is looked for there and not in the request
        // line.
        QCOMPARE(request.rawQueryValue("method"), QByteArray("DELETE"));
        QCOMPARE(QString::fromLatin1(request.path), FakeDevice::API + "/sessions/" + sessionId);
        // The snapshot shows the release already cleared before the screens changed, so the logout
        // has to take it for the request before that step.
        QCOMPARE(request.queryValue("release"), m_b.device().release());
        QCOMPARE(request.rawQueryValue("VARODADIID"), sessionId.toLatin1());

        QTRY_COMPARE_WITH_TIMEOUT(HttpService::instance().activeCount(), 0, 10000);
        // Gives notifications that follow the end of the request a little time to arrive.
        QTest::qWait(20);
        // Skips the two view changes compared above.
        QStringList after = m_watcher->names().mid(2);
        QCOMPARE(after, reports);
        // The clock is two hours ahead, so a 401 passed on as an error report would have shown up
        // here as a new sign-in.
        QCOMPARE(m_watcher->count(Constants::VALIDATE_LOGIN), 0);
        if (device == u"ok")
            QVERIFY(!m_b.device().hasSession(sessionId));
        // What the logout leaves: the start parameters with the last session id.
        QCOMPARE(ModuleShell::getInstance()->getInitParameters().value(Marvoss::SESSION_ID).toString(), sessionId);
    }

    void withoutAUserNoAccountIsDeleted()
    {
        // The user's name selects the accounts to delete. Without a user that step is left out,
        // while the cache is still emptied and the views still change.
        ModuleShell::getInstance()->setUser(nullptr);
        facade()->sendNotification(Constants::LOGOUT);
        QCOMPARE(userNames(), (QStringList{"demo", "other"}));
        QCOMPARE(m_snapshot.cached, 0);
        QCOMPARE(m_watcher->names(), (QStringList{ApplicationFacade::POP_ALL_VIEWS, ApplicationFacade::PUSH_VIEW}));
    }

    void withoutASessionNothingGoesToTheDevice()
    {
        m_b.fixture().clearClientSession();
        facade()->sendNotification(Constants::LOGOUT);
        // The request would leave through the event loop, so it gets time to arrive before its
        // absence is checked.
        QTest::qWait(50);
        QVERIFY(m_b.server().requests().isEmpty());
        QCOMPARE(userNames(), QStringList{"other"});
        QCOMPARE(m_watcher->names(), (QStringList{ApplicationFacade::POP_ALL_VIEWS, ApplicationFacade::PUSH_VIEW}));
    }
};

QTEST_GUILESS_MAIN(TestLogoutCommand)
#include "tst_LogoutCommand.moc"
