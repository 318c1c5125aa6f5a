/*
 * Feeds replies to the responders, some parsed from byte strings and some arriving late from a
 * fake server, and checks which callbacks, notifications and release functions follow. The direct
 * tests pass the result of XmlRequest::parseReply to result() and then read what the callbacks
 * stored and what m_recorder collected. The late-reply test pairs a LateRequest with a Meanwhile:
 * it sends the request, changes the session while the answer is held back, waits for the traffic
 * to end and compares counts. The session user, the identity map and the facade are shared by the
 * whole process, so init() and cleanup() reset the client state around each test.
 */
#include "common/Constants.h"
#include "fakes/FakeAdminRoutes.h"
#include "model/FolderVO.h"
#include "model/UserVO.h"
#include "platform/XmlRequest.h"
#include "remote/Marvoss.h"
#include "remote/MarvossResponder.h"
#include "remote/RequestReleaseScope.h"
#include "remote/ServerAdminResponder.h"
#include "services/AlbumsProxy.h"
#include "services/DirectoryContentsProxy.h"
#include "services/MarvossMediaSourceProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "support/FakeServerFixture.h"

#include "remote/BrowsingFixture.h"
#include "shell/ShellTestDoubles.h"

#include <QtTest>

#include <functional>

namespace {

// The caller of a request whose reply comes late: the proxies it may go through, what it
// heard and what it still holds.
struct Caller
{
    BrowsingFixture &b;
    std::shared_ptr<DirectoryContentsProxy> folders;
    std::shared_ptr<AlbumsProxy> albums;
    std::shared_ptr<MarvossMediaSourceProxy> sources;
    std::shared_ptr<RecordingMediator> heard; // the proxies' answers and progress dialogs
    // Filled in by the folder page request and null for the other requests, so only that request's
    // landed function may read it. Holding the pointer here keeps the record readable after
    // AssetCache has been disposed.
    std::shared_ptr<AssetVO> node;            // the node the request is about
    int answers = 0;                          // calls of the callbacks of a request made directly
    bool released = false;                    // its release function ran

    // Counts what the proxies reported as a result, leaving out the two dialog notifications that
    // the same mediator records. Entries of show, hide and MV_SEARCH_SUCCESS give 1.
    int proxyAnswers() const
    {
        int n = 0;
        for (const RecordingMediator::Entry &e : heard->entries)
            n += e.name == Constants::SHOW_PROGRESS_DIALOG || e.name == Constants::HIDE_PROGRESS_DIALOG ? 0 : 1;
        return n;
    }
    bool progressShown() const
    {
        // Compares totals instead of looking at the last entry. One show and no hide means the
        // dialog is open; one of each means it is closed. A surplus of hides also reads as closed.
        return heard->count(Constants::SHOW_PROGRESS_DIALOG) > heard->count(Constants::HIDE_PROGRESS_DIALOG);
    }
};

// A request and the device's late answer to it.
struct LateRequest
{
    // Has to script the delayed reply before it asks, and has to cause at least one request,
    // because the test waits for one to reach the server.
    std::function<void(Caller &)> send;
    // True while the caller still holds a mark for the request (a pending task, a dialog).
    std::function<bool(const Caller &)> marked;
    // True when the answer reached the records.
    std::function<bool(const Caller &)> landed;
};

// What happens to the session while the reply travels.
struct Meanwhile
{
    std::function<void(BrowsingFixture &)> run;
    // Has to agree with run: when true, the test demands that AssetCache is still empty after the
    // reply has come in, which makes sense only if run disposed it.
    bool userLeaves = false; // and the identity map is emptied, as the logout does
};

// Changes the delay and nothing else, so a body, an error list or a drop set by the caller
// survives; a delay set by the caller is overwritten. The 150 ms leave room to change the session
// between the arrival of the request and its answer.
FakeFault late(FakeFault fault = {})
{
    fault.delayMs = 150;
    return fault;
}

// Asks directly through the server API, inside a release scope of its own.
LateRequest direct(FakeFault reply, std::function<void(Caller &, IMarvoss::Callback<>)> ask)
{
    // The three lambdas fill send, marked and landed in that order. reply and ask are captured by
    // value because the struct is copied into the test table and send runs long after this
    // function has returned.
    return {[reply, ask](Caller &c) {
                c.b.server().script("", ".*", late(reply));
                // The scope ends when send returns, while the reply is still on its way, so ask
                // must issue its request before it returns. The release function refers to the
                // Caller, which therefore has to outlive the request; the test waits for the
                // traffic to end before it lets the Caller go.
                const RequestReleaseScope release([&c] { c.released = true; });
                // The requests built here pass this one counter as both success and fault
                // callback, so an answer of 1 says that a callback ran, not which one. A refusal
                // therefore counts as landed too.
                ask(c, [&c] { ++c.answers; });
            },
            [](const Caller &c) { return !c.released && c.answers == 0; },
            [](const Caller &c) { return c.answers > 0; }};
}

FakeFault withErrors(QList<std::pair<int, QString>> errors)
{
    FakeFault f;
    f.errors = std::move(errors);
    return f;
}

FakeFault dropped()
{
    FakeFault f;
    f.drop = true;
    return f;
}

} // namespace

// QTest::addColumn and QFETCH carry these structs through the meta-type system. The macro has to
// stand outside any namespace and after the full definition of the type.
Q_DECLARE_METATYPE(LateRequest)
Q_DECLARE_METATYPE(Meanwhile)

// The reply rules on replies handed straight to a responder, as the HTTP service would.
class TestMarvossResponderBase : public QObject
{
    Q_OBJECT

private:
    // Listens to the four notifications named in init() and to no others, so an empty list here
    // does not rule out progress or result notifications.
    std::shared_ptr<RecordingMediator> m_recorder;
    // Started by the late-reply test alone, but stopped in cleanup() after every test, so stop()
    // has to cope with a fixture that was never started.
    BrowsingFixture m_b;

    struct Outcome
    {
        bool success = false;
        bool fault = false;
        bool released = false;
        XmlElement::Ptr document;
        MarvossErrors errors;
    };

    // The callbacks and the release listener write through a reference, so the Outcome must be
    // declared before the responder and outlive its last use.
    std::shared_ptr<MarvossResponder<>> responder(Outcome &outcome)
    {
        auto r = std::make_shared<MarvossResponder<>>(
            [&outcome](const XmlElement::Ptr &doc) {
                outcome.success = true;
                outcome.document = doc;
            },
            [&outcome](const MarvossErrors &errors) {
                outcome.fault = true;
                outcome.errors = errors;
            });
        r->setReleaseListener([&outcome] {
            outcome.released = true;
        });
        return r;
    }

    static std::shared_ptr<IMarvoss> api() { return Marvoss::getInstance(); }

    // Keeps order and duplicates, so comparing the result also checks the order in which the
    // errors were listed.
    QList<int> codes(const MarvossErrors &errors)
    {
        QList<int> out;
        for (const MarvossError &e : errors)
            out << e.errorID();
        return out;
    }

private Q_SLOTS:
    // QtTest runs this before each test function and each data row. The reset comes first, so the
    // recorder and the shell proxy are registered on the client state the test will use.
    void init()
    {
        FakeServerFixture::resetClientState();
        auto *facade = ApplicationFacade::getInstance(QStringLiteral("orvelle"));
        m_recorder = std::make_shared<RecordingMediator>(
            QStringLiteral("recorder"), QStringList{Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR,
                                                    Constants::SERVER_MISMATCH, Constants::DISPLAY_DISK_SPACE_ALERT});
        facade->registerMediator(m_recorder);
        facade->registerProxy(ModuleShell::getInstance());
    }

    // Also runs after a failed check, which leaves the test function early, so clean-up that must
    // happen belongs here and not at the end of a test.
    void cleanup()
    {
        m_recorder.reset();
        m_b.stop();
        FakeServerFixture::resetClientState();
    }

    // The rows fix an order of precedence among error codes: 401 and 403 end in a fatal report, 15
    // beats 50, and other codes go to the fault callback. In these rows released is true exactly
    // where neither callback runs, since the caller would otherwise never learn that its request
    // is over.
    void replyRules_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("callback");     // "success", "fault" or "" (none)
        QTest::addColumn<QStringList>("notices");  // notifications sent, in order
        QTest::addColumn<bool>("releaseCleared");
        QTest::addColumn<bool>("released");

        const QStringList none;
        QTest::newRow("no errors") << QByteArray("<file name=\"a\"/>") << "success" << none << false << false;
        // Together with the next row this pins down where errors are looked for: among the direct
        // children of the root. An error element as the root itself, or one level deeper, leaves
        // the reply a success.
        QTest::newRow("root is an error") << QByteArray("<error code=\"401\" msg=\"x\"/>") << "success" << none << false << false;
        QTest::newRow("nested error ignored")
            << QByteArray("<files><file><error code=\"401\"/></file></files>") << "success" << none << false << false;
        QTest::newRow("other error") << QByteArray("<r><error code=\"13\" msg=\"bad\"/></r>") << "fault" << none << false << false;
        // The code decides, not the position: 13 comes first and alone would call the fault
        // callback, but the 401 behind it silences both callbacks.
        QTest::newRow("401 after 13")
            << QByteArray("<r><error code=\"13\" msg=\"bad\"/><error code=\"401\" msg=\"late\"/></r>") << ""
            << QStringList{Constants::FATAL_SYSTEM_ERROR} << false << true;
        QTest::newRow("403") << QByteArray("<r><error code=\"403\"/></r>") << ""
                             << QStringList{Constants::FATAL_SYSTEM_ERROR} << false << true;
        QTest::newRow("401 over 403 and 15")
            << QByteArray("<r><error code=\"15\"/><error code=\"403\"/><error code=\"401\"/></r>") << ""
            << QStringList{Constants::FATAL_SYSTEM_ERROR} << false << true;
        // The mismatch suppresses the disk space alert although 50 is listed first, and this is
        // the one row that clears the stored release version.
        QTest::newRow("15 over 50") << QByteArray("<r><error code=\"50\"/><error code=\"15\"/></r>") << ""
                                    << QStringList{Constants::SERVER_MISMATCH} << true << true;
        // Unlike the fatal codes, a full disk is told to both sides: the shell gets its alert and
        // the caller still gets its fault callback.
        QTest::newRow("50") << QByteArray("<r><error code=\"50\" msg=\"full\"/></r>") << "fault"
                            << QStringList{Constants::DISPLAY_DISK_SPACE_ALERT} << false << false;
        // A code that cannot be read as a number still makes the reply an error and must not pass
        // as a success.
        QTest::newRow("code not a number") << QByteArray("<r><error code=\"x\"/></r>") << "fault" << none << false << false;
    }
    void replyRules()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, callback);
        QFETCH(QStringList, notices);
        QFETCH(bool, releaseCleared);
        QFETCH(bool, released);

        // A version has to be present beforehand; otherwise a null version afterwards would not
        // show that the reply cleared it.
        Marvoss::getInstance()->setReleaseVersion(QStringLiteral("3.2"));
        Outcome outcome;
        // The responder is a temporary that is gone after this statement, so the effects checked
        // below have to happen during the call and not later from the event loop.
        responder(outcome)->result(XmlRequest::parseReply(reply, 200));

        // A row with an empty callback column expects false from both comparisons, meaning that
        // neither callback ran.
        QCOMPARE(outcome.success, callback == u"success");
        QCOMPARE(outcome.fault, callback == u"fault");
        QCOMPARE(m_recorder->names(), notices);
        QCOMPARE(Marvoss::getInstance()->getReleaseVersion().isNull(), releaseCleared);
        QCOMPARE(outcome.released, released);
    }

    // The 401 triggers the report, yet the body carries the 13 as well and in document order, so a
    // receiver must not assume that the first error is the fatal one.
    void fatalReportCarriesTheWholeListInOrder()
    {
        Outcome outcome;
        responder(outcome)->result(XmlRequest::parseReply(
            "<r><error code=\"13\" msg=\"first\"/><error code=\"401\" msg=\"second\"/></r>", 200));
        QCOMPARE(m_recorder->entries.size(), 1);
        const MarvossErrors reported = m_recorder->entries.first().body.value<MarvossErrors>();
        QCOMPARE(codes(reported), (QList<int>{13, 401}));
        QCOMPARE(reported.first().message(), QStringLiteral("first"));
        QVERIFY(reported.first().getXML());
    }

    void releaseRunsBeforeTheShellHears()
    {
        // A silent sign-in started by the report may show its own progress dialog; the
        // caller's release must not come after it and hide that.
        auto *facade = ApplicationFacade::getInstance(QStringLiteral("orvelle"));
        auto order = std::make_shared<RecordingMediator>(QStringLiteral("order"), QStringList{Constants::FATAL_SYSTEM_ERROR});
        facade->registerMediator(order);
        Outcome outcome;
        auto r = responder(outcome);
        bool releasedBeforeReport = false;
        // The flag turns true only if the listener runs while the mediator has recorded nothing. A
        // listener that never runs leaves it false, so a missing release fails the test as well.
        r->setReleaseListener([&] { releasedBeforeReport = order->entries.isEmpty(); });
        r->result(XmlRequest::parseReply("<r><error code=\"401\"/></r>", 200));
        QVERIFY(releasedBeforeReport);
        // Proves that the report did follow; without it, an empty list in the listener would say
        // nothing about order.
        QCOMPARE(order->entries.size(), 1);
    }

    // A failed connection differs from a 401 in a reply: the caller's fault callback runs and the
    // shell gets a fatal report, in that order.
    void transportFailureCallsTheFaultFirstThenReportsFatal()
    {
        Outcome outcome;
        // Starts at -1 so that a fault callback that was never called cannot be mistaken for one
        // that ran before any notification, which gives 0.
        int notificationsAtFault = -1;
        auto checking = std::make_shared<MarvossResponder<>>(nullptr, [&](const MarvossErrors &errors) {
            notificationsAtFault = int(m_recorder->entries.size());
            outcome.errors = errors;
        });
        FaultEvent event;
        event.error = HttpError::Timeout;
        event.faultString = QStringLiteral("timed out");
        checking->fault(event);
        QCOMPARE(notificationsAtFault, 0);
        // The timeout becomes a single error with code 500. Its message is the fixed network text,
        // not the "timed out" of the event.
        QCOMPARE(codes(outcome.errors), QList<int>{500});
        QCOMPARE(outcome.errors.first().message(), MarvossResponderBase::NETWORK_ERROR_MESSAGE);
        QCOMPARE(m_recorder->names(), QStringList{Constants::FATAL_SYSTEM_ERROR});
        QCOMPARE(codes(m_recorder->entries.first().body.value<MarvossErrors>()), QList<int>{500});
    }

    // Each row names a request, a change of session, the number of answers the caller may hear and
    // the notifications m_recorder must hold. A changed user means no answer; the same user signed
    // in again still gets one.
    void aReplyForAUserWhoHasLeftReachesNoCallback_data()
    {
        QTest::addColumn<LateRequest>("request");
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QStringList>("reports");

        const LateRequest folderPage{[](Caller &c) {
                                         c.b.server().script(
                                             "GET", QRegularExpression::escape(BrowsingFixture::HOLIDAY), late());
                                         // Fetched before the session changes, because afterwards
                                         // the identity map may be empty. The landed check then
                                         // reads this very record, which shows whether a late page
                                         // was written into an object the old session still holds.
                                         c.node = c.b.node<FolderVO>(BrowsingFixture::HOLIDAY);
                                         c.folders->loadDirectoryContents(std::static_pointer_cast<FolderVO>(c.node), 0,
                                                                          {}, 2, true, "all", "name");
                                     },
                                     [](const Caller &c) { return !c.folders->pendingTasks().isEmpty(); },
                                     [](const Caller &c) { return c.node->loadedChildren() == 2; }};
        // Serves both as the href in the scripted listing and as the key looked up in AssetCache,
        // so the two must stay equal for the landed check to mean anything.
        const QString firstAlbum = QStringLiteral("/api/2.0/rest/albums/a1");
        const LateRequest albumListing{
            [firstAlbum](Caller &c) {
                FakeFault listing;
                listing.body =
                    QStringLiteral("<files><file type=\"folder\" canDownload=\"true\" name=\"a1\" href=\"%1\" "
                                              "nbFiles=\"0\" ownerFullName=\"Ann\"/></files>")
                                       .arg(firstAlbum)
                                       .toUtf8();
                c.b.server().script("GET", ".*/gallery", late(listing));
                // The user is read at the moment of sending, so the request belongs to the session
                // that existed before the change.
                c.albums->getAlbumListing(ModuleShell::getInstance()->user());
            },
            [](const Caller &) { return false; },
            [firstAlbum](const Caller &) { return AssetCache::instance().getAsset(firstAlbum) != nullptr; }};
        // The mark here is the open dialog: if the reply is discarded without a hide notification,
        // progressShown() stays true and the test fails.
        const LateRequest searchWithProgress{[](Caller &c) {
                                                 c.b.server().script("GET", ".*/search", late());
                                                 c.sources->search(QStringLiteral("tone"), true);
                                             },
                                             [](const Caller &c) { return c.progressShown(); },
                                             [](const Caller &c) { return c.proxyAnswers() > 0; }};
        // Takes the reply as a parameter so that rows can run the same request against a normal
        // answer, a refusal with code 18 or a dropped connection.
        const auto newFolder = [](FakeFault reply) {
            return direct(reply, [](Caller &c, IMarvoss::Callback<> answered) {
                api()->createDirectory(
                    c.b.node<FolderVO>(BrowsingFixture::PHOTOS), "Late", [answered](const auto &...) { answered(); },
                    [answered](const auto &) { answered(); });
            });
        };
        const LateRequest copy = direct({}, [](Caller &c, IMarvoss::Callback<> answered) {
            api()->copyAssets(
                c.b.node<FolderVO>(BrowsingFixture::PHOTOS), {c.b.node(BrowsingFixture::BEACH)},
                [answered](const auto &...) { answered(); }, [answered](const auto &) { answered(); });
        });
        // With signedInFirst false the user is removed before the request goes out, so the request
        // is sent by nobody and has no departed user to be compared with. The reply is a 401 in
        // both variants.
        const auto user = [](bool signedInFirst) {
            return direct(withErrors({{401, "expired"}}), [signedInFirst](Caller &c, IMarvoss::Callback<> answered) {
                if (!signedInFirst)
                    ModuleShell::getInstance()->setUser(nullptr);
                api()->getUser(
                    FakeDevice::API + "/accounts/users/" + FakeServerFixture::USER_NAME,
                    [answered](const auto &) { answered(); }, [answered](const auto &) { answered(); });
            });
        };

        const Meanwhile signedOut{[](BrowsingFixture &) {
                                      AssetCache::instance().dispose();
                                      ModuleShell::getInstance()->setUser(nullptr);
                                  },
                                  true};
        // Both the username and the URI are changed, so the new session differs from the sender in
        // either respect. The identity map is emptied too, and anything found in it later must
        // come from the late reply.
        const Meanwhile someoneElse{[](BrowsingFixture &b) {
                                        AssetCache::instance().dispose();
                                        auto other = b.deviceUser();
                                        other->setUsername(QStringLiteral("someone"));
                                        other->setUri(FakeDevice::API + "/accounts/users/someone");
                                        ModuleShell::getInstance()->setUser(other);
                                    },
                                    true};
        // A silent sign-in after a time-out: a new user record, the same identity map.
        const Meanwhile sameUserAgain{[](BrowsingFixture &b) { ModuleShell::getInstance()->setUser(b.deviceUser()); }};
        const Meanwhile nothing{[](BrowsingFixture &) {}};

        const QStringList none;
        const QStringList fatal{Constants::FATAL_SYSTEM_ERROR};
        QTest::newRow("folder page, signed out") << folderPage << signedOut << 0 << none;
        QTest::newRow("folder page, someone else signed in") << folderPage << someoneElse << 0 << none;
        QTest::newRow("folder page, the same user again") << folderPage << sameUserAgain << 1 << none;
        QTest::newRow("album listing, signed out") << albumListing << signedOut << 0 << none;
        QTest::newRow("album listing, someone else signed in") << albumListing << someoneElse << 0 << none;
        QTest::newRow("album listing, the same user again") << albumListing << sameUserAgain << 1 << none;
        QTest::newRow("search with its progress dialog, signed out") << searchWithProgress << signedOut << 0 << none;
        QTest::newRow("new folder, signed out") << newFolder({}) << signedOut << 0 << none;
        QTest::newRow("copy, signed out") << copy << signedOut << 0 << none;
        QTest::newRow("refused, signed out") << newFolder(withErrors({{18, "gone"}})) << signedOut << 0 << none;
        QTest::newRow("refused, the same user again")
            << newFolder(withErrors({{18, "gone"}})) << sameUserAgain << 1 << none;
        // The shell still hears of a failed connection, as the logout's own request shows.
        QTest::newRow("no connection, signed out") << newFolder(dropped()) << signedOut << 0 << fatal;
        // Reporting it would sign the next stored account in silently, over the login screen.
        QTest::newRow("session expired, signed out") << user(true) << signedOut << 0 << none;
        // A request made while nobody is signed in (the sign-in itself) is still answered.
        QTest::newRow("session expired, sent before the sign-in") << user(false) << nothing << 0 << fatal;
    }
    // The order of steps matters: register the listeners, send, wait until the server has the
    // request, change the session, then wait for the end. Changing the session any earlier could
    // send the request on behalf of the new user.
    void aReplyForAUserWhoHasLeftReachesNoCallback()
    {
        QFETCH(LateRequest, request);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(int, answers);
        QFETCH(QStringList, reports);
        QVERIFY(m_b.start());
        const FakeAdminRoutes editing(&m_b.device());
        auto *facade = ApplicationFacade::getInstance(BrowsingFixture::KEY);
        // Members are filled in declaration order, and answers and released keep their defaults. A
        // new member placed before node would shift these values.
        Caller caller{
            m_b, std::make_shared<DirectoryContentsProxy>(), std::make_shared<AlbumsProxy>(),
            std::make_shared<MarvossMediaSourceProxy>(),
            std::make_shared<RecordingMediator>(QStringLiteral("heard"),
                QStringList{Constants::SHOW_PROGRESS_DIALOG, Constants::HIDE_PROGRESS_DIALOG,
                            Constants::GET_DIRECTORY_CONTENTS_SUCCESS, Constants::GET_DIRECTORY_CONTENTS_FAILURE,
                            Constants::GET_ALBUM_LISTING_SUCCESS, Constants::GET_ALBUM_LISTING_FAULT,
                            Constants::MV_SEARCH_SUCCESS, Constants::MV_SEARCH_FAULT}),
            nullptr};
        facade->registerProxy(caller.folders);
        facade->registerProxy(caller.albums);
        facade->registerProxy(caller.sources);
        facade->registerMediator(caller.heard);

        request.send(caller);
        QVERIFY(m_b.server().waitForRequests(1));
        meanwhile.run(m_b);
        // The active count reaches zero when the delayed reply has been received; the 10 seconds
        // are an upper limit, not a fixed wait.
        QTRY_COMPARE_WITH_TIMEOUT(HttpService::instance().activeCount(), 0, 10000);
        // Keeps the event loop running a little longer, so that a callback or notification queued
        // behind the reply is counted instead of missed.
        QTest::qWait(30);

        // Direct requests are counted in answers and proxy requests through the recorded
        // notifications, so the sum fits both kinds of row.
        QCOMPARE(caller.answers + caller.proxyAnswers(), answers);
        QCOMPARE(request.landed(caller), answers > 0 && !reports.contains(Constants::FATAL_SYSTEM_ERROR));
        // Must hold even when no callback ran. For a new folder after sign-out answers is 0, so
        // this passes only if the release function was called.
        QVERIFY(!request.marked(caller));
        QCOMPARE(m_recorder->names(), reports);
        // Nothing of a reply for the user who left lands in the next session's identity map.
        if (meanwhile.userLeaves)
            QCOMPARE(AssetCache::instance().count(), 0);
    }

    void replyWithoutDocumentGoesToTheFaultPath_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        // The p and br elements are never closed, so this is not well-formed XML although it looks
        // like markup.
        QTest::newRow("html") << QByteArray("<html><body><p>Sign in to the hotel Wi-Fi<br></body></html>");
        QTest::newRow("text") << QByteArray("OK");
        QTest::newRow("truncated xml") << QByteArray("<files><file name=\"a\"");
        // The entity b repeats a, and the root repeats b, so the text multiplies at each level.
        // The syntax is valid, yet the reply must end up as unreadable like the others.
        QTest::newRow("entity bomb")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE q [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><q>&b;&b;&b;&b;</q>");
    }
    // The status is 200 in all rows, so the body alone sends the reply to the fault callback.
    // Unlike a failed connection, this reports nothing to the shell.
    void replyWithoutDocumentGoesToTheFaultPath()
    {
        QFETCH(QByteArray, body);
        Outcome outcome;
        responder(outcome)->result(XmlRequest::parseReply(body, 200));
        QVERIFY(!outcome.success);
        QVERIFY(outcome.fault);
        QCOMPARE(codes(outcome.errors), QList<int>{MarvossError::CANNOT_PARSE_XML});
        QCOMPARE(outcome.errors.first().message(), MarvossResponderBase::UNREADABLE_REPLY_MESSAGE);
        QVERIFY(m_recorder->entries.isEmpty());
    }

    // Shows where two responders differ: MarvossResponder treats an empty body as unreadable,
    // while ServerAdminResponder accepts it, as its success callback takes no document.
    void emptyReplyIsASuccessWhereNothingIsRead()
    {
        bool done = false;
        MarvossErrors errors;
        auto r = std::make_shared<ServerAdminResponder>([&] { done = true; }, [&](const MarvossErrors &e) { errors = e; });
        // Whitespace alone counts as empty, not as broken XML.
        r->result(XmlRequest::parseReply("  \n", 200));
        QVERIFY(done);
        QVERIFY(errors.isEmpty());

        // ...but an answer that is not XML at all is still a failure.
        done = false;
        // A second responder is needed because callbacks are dropped once a reply has been
        // handled. The errors list is still empty here, so the code checked below comes from this
        // reply.
        auto html = std::make_shared<ServerAdminResponder>([&] { done = true; }, [&](const MarvossErrors &e) { errors = e; });
        html->result(XmlRequest::parseReply("<html>", 200));
        QVERIFY(!done);
        QCOMPARE(codes(errors), QList<int>{MarvossError::CANNOT_PARSE_XML});
    }

    // A responder serves one reply. The second result() finds no callback to call, so the counter
    // stays at 1 instead of reaching 2.
    void callbacksAreForgottenAfterUse()
    {
        int calls = 0;
        auto r = std::make_shared<MarvossResponder<>>([&](const XmlElement::Ptr &) { ++calls; }, nullptr);
        r->result(XmlRequest::parseReply("<a/>", 200));
        r->result(XmlRequest::parseReply("<a/>", 200));
        QCOMPARE(calls, 1);
    }
};

// Creates a QCoreApplication without a GUI, which supplies the event loop the late replies need.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestMarvossResponderBase)
#include "tst_MarvossResponderBase.moc"
