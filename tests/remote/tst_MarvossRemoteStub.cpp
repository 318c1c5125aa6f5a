/*
 * Drives the Marvoss client through its IMarvoss interface and checks both ends: what the fake
 * device or portal received, and which callback or shell notice came of the reply. A test calls
 * start() to bring up the servers, mostly signs in, may script a fault, then issues an operation
 * and lets the event loop run until a callback has set a flag. The recorder mediator collects the
 * notices sent to the shell, so tests can also prove that none was sent. Before and after each
 * test the client state is reset, because the client, the facade and the HTTP service are shared
 * instances.
 */
#include "common/Constants.h"
#include "model/CSAuthTokenVO.h"
#include "model/ClientConfigVO.h"
#include "model/MarvossSessionVO.h"
#include "model/ServerConfigVO.h"
#include "model/UserVO.h"
#include "platform/EcmaScript.h"
#include "platform/HttpService.h"
#include "remote/Marvoss.h"
#include "remote/MarvossResponderBase.h"
#include "remote/RequestReleaseScope.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "support/EventWait.h"
#include "support/FakeServerFixture.h"

#include "shell/ShellTestDoubles.h"

#include <QLoggingCategory>
#include <QtTest>

#include <optional>

namespace {

// Reducing the list to its codes lets one comparison check both the number of errors and their
// values.
QList<int> codes(const MarvossErrors &errors)
{
    QList<int> out;
    for (const MarvossError &e : errors)
        out << e.errorID();
    return out;
}

// Everything the program logs while a test runs, with every category switched on.
QStringList *g_log = nullptr;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // The handler may be called while no test is collecting, and then the message is dropped.
    if (g_log)
        g_log->append(message);
}

} // namespace

// A fault the device is set up with, or what is done to it, before a request.
using Scenario = std::function<void(FakeHttpServer &, FakeFault &)>;
Q_DECLARE_METATYPE(Scenario)
// The same for a sign-in at the portal, which may also change the password sent.
using PortalScenario = std::function<void(FakeServerFixture &, FakeFault &, QString &password)>;
Q_DECLARE_METATYPE(PortalScenario)

// The session, configuration and account operations against the fake device and portal
// over real loopback HTTP and HTTPS.
class TestMarvossRemoteStub : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeServerFixture> m_f;
    std::shared_ptr<RecordingMediator> m_recorder;

    // Hands out the shared client through its interface, so the tests use the same operations as
    // the application.
    std::shared_ptr<IMarvoss> api() { return Marvoss::getInstance(); }
    // Dereferences the fixture, so start() must have succeeded first.
    FakeHttpServer &device() { return m_f->device().server(); }

    // A fresh fixture replaces the previous one. The reason for a failed start is logged here,
    // because the caller just sees false and stops at its QVERIFY. With trust set to false the
    // client is left without trust in the portal's certificate.
    bool start(bool portal = false, bool trust = true)
    {
        m_f = std::make_unique<FakeServerFixture>();
        if (!m_f->start(portal, trust)) {
            qWarning() << m_f->errorString();
            return false;
        }
        return true;
    }

    // Keeps the event loop running until the condition holds, for 10 seconds at most, and tells
    // whether it came true. The generous limit costs time just in a failing test.
    template <typename Pred>
    static bool waitFor(Pred pred)
    {
        return EventWait::until(pred, 10000);
    }

    // Runs getUser and returns which callback ran with what.
    struct UserOutcome
    {
        // The optional around the pointer separates "success ran with a null user" from "success
        // did not run", which a bare pointer could not show.
        std::optional<IMarvoss::UserPtr> user;
        std::optional<MarvossErrors> errors;
        bool done() const { return user || errors; }
    };
    // With settleMs at 0 the method returns as soon as one callback has run. A positive value
    // waits for that fixed time instead, for tests in which something must not happen and there is
    // no event to wait for.
    UserOutcome getUser(int settleMs = 0)
    {
        UserOutcome out;
        api()->getUser(FakeDevice::API + QStringLiteral("/accounts/users/demo"),
                       [&](const IMarvoss::UserPtr &u) { out.user = u; },
                       [&](const MarvossErrors &e) { out.errors = e; });
        if (settleMs > 0)
            QTest::qWait(settleMs);
        else
            waitFor([&] { return out.done(); });
        return out;
    }

    // Refers to the newest request the device has received, so a test must first wait until its
    // own has arrived; on an empty list last() would be invalid.
    const FakeHttpRequest &lastRequest() { return device().requests().last(); }

private Q_SLOTS:
    // The state is cleared before the new mediator and the shell are registered, since clearing it
    // afterwards could take them away again. The recorder listens to four notices, and a test that
    // expects an empty list is speaking of these four.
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

    // The servers go first, which ends open connections. The test then waits until the HTTP
    // service has no active request before it resets the client, so that a late reply of one test
    // does not run into the next.
    void cleanup()
    {
        m_f.reset();
        m_recorder.reset();
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        FakeServerFixture::resetClientState();
    }

    void queryKeysRunOwnMethodReleaseSession_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<bool>("session");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("release and session") << "3.2.7" << true << QStringList{"noCache", "method", "release", "VARODADIID"};
        // An empty release and a null one must both drop the key altogether, rather than send
        // "release=" with no value.
        QTest::newRow("empty release") << "" << true << QStringList{"noCache", "method", "VARODADIID"};
        QTest::newRow("no release") << QString() << true << QStringList{"noCache", "method", "VARODADIID"};
        QTest::newRow("no session") << "3.2.7" << false << QStringList{"noCache", "method", "release"};
    }
    void queryKeysRunOwnMethodReleaseSession()
    {
        QFETCH(QString, release);
        QFETCH(bool, session);
        QFETCH(QStringList, keys);
        QVERIFY(start());
        if (session) {
            m_f->signIn();
        } else {
            // Without a sign-in the client still needs to know where the device is, so the address
            // alone is set and no session.
            QVariantMap base{{Marvoss::MARVOSS_URI, m_f->device().baseUrl()}};
            ModuleShell::getInstance()->setInitParametersFromMap(base);
        }
        api()->setReleaseVersion(release);
        bool done = false;
        // Either callback ends the wait, because this test is about the request and not about its
        // outcome.
        api()->getClientConfig([&](const auto &) { done = true; }, [&](const auto &) { done = true; });
        QVERIFY(waitFor([&] { return done; }));
        // Lists are compared in order, so this also fixes the position of the keys: noCache leads,
        // and the session comes last.
        QCOMPARE(lastRequest().queryKeys(), keys);
        QCOMPARE(lastRequest().rawQueryValue("method"), QByteArray("GET"));
    }

    void logicalVerbTravelsInTheQuery_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("httpVerb");
        QTest::addColumn<QByteArray>("logical");
        QTest::addColumn<bool>("hasBody");
        QTest::newRow("GET") << "getUser" << QByteArray("GET") << QByteArray("GET") << false;
        QTest::newRow("POST") << "createUser" << QByteArray("POST") << QByteArray("POST") << true;
        // An update goes out as an HTTP POST while the query says method=PUT; the DELETE row below
        // travels as a GET in the same way. The device has to go by the query to tell them apart.
        QTest::newRow("PUT") << "updateUser" << QByteArray("POST") << QByteArray("PUT") << true;
        QTest::newRow("DELETE") << "deleteUser" << QByteArray("GET") << QByteArray("DELETE") << false;
    }
    void logicalVerbTravelsInTheQuery()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, httpVerb);
        QFETCH(QByteArray, logical);
        QFETCH(bool, hasBody);
        QVERIFY(start());
        m_f->signIn();
        bool done = false;
        // The variadic form fits success callbacks with different values, so one lambda serves for
        // operations that report a user and for deleteUser, which reports a name.
        auto ok = [&](const auto &...) { done = true; };
        auto fail = [&](const MarvossErrors &) { done = true; };
        if (operation == u"getUser")
            api()->getUser(FakeDevice::API + QStringLiteral("/accounts/users/demo"), ok, fail);
        else if (operation == u"createUser")
            api()->createUser("newbie", "New Bie", "pw1", false, true, ok, fail);
        else if (operation == u"updateUser")
            api()->updateUser("demo", "Demo", "pw2", true, true, ok, fail);
        else
            api()->deleteUser("demo", ok, fail);
        QVERIFY(waitFor([&] { return done; }));
        const FakeHttpRequest &r = lastRequest();
        QCOMPARE(r.method, httpVerb);
        QCOMPARE(r.rawQueryValue("method"), logical);
        QCOMPARE(!r.body.isEmpty(), hasBody);
        // For requests without a body an empty value is expected, which means that no Content-Type
        // may be sent.
        QCOMPARE(r.header("Content-Type"), hasBody ? QByteArray("application/xml") : QByteArray());
    }

    void valuesAboveLatin1ArriveAsEscapeWroteThem()
    {
        QVERIFY(start());
        const QString sid = m_f->signIn();
        // The device and the client get the same release, since a different one would be refused
        // as a mismatch and getUser would not succeed.
        m_f->device().setRelease(QStringLiteral("3.2-\u03b2\u20ac \u00e9"));
        api()->setReleaseVersion(m_f->device().release());
        const UserOutcome out = getUser();
        QVERIFY(out.user);
        // The raw query is compared as bytes, so key order and escaping both count. Characters
        // above Latin-1 take the %u form with four digits, as U+03B2 becomes %u03B2, while U+00E9
        // fits in one byte and becomes %E9.
        const QByteArray expected = "method=GET&release=" + EcmaScript::escape(m_f->device().release()).toLatin1()
            + "&VARODADIID=" + sid.toLatin1();
        QCOMPARE(lastRequest().rawQuery, expected);
        QVERIFY(lastRequest().rawQuery.contains("%u03B2%u20AC%20%E9"));
    }

    void userNamesStayOneSegment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("segment");
        QTest::newRow("plain") << "alice9" << QByteArray("alice9");
        // A slash inside a name must become %2F, or the device would see two path segments and
        // address another resource.
        QTest::newRow("slash and space") << "a b/c" << QByteArray("a%20b%2Fc");
        QTest::newRow("query and fragment") << "x?y#z%" << QByteArray("x%3Fy%23z%25");
        // Path segments are encoded from UTF-8, so one letter gives the two bytes C3 AB. The query
        // in the test above uses another scheme, in which a Latin-1 letter gives a single byte.
        QTest::newRow("non-ASCII") << QString::fromUtf8("Zo\u00eb") << QByteArray("Zo%C3%AB");
        QTest::newRow("dot segment") << ".." << QByteArray("..");
    }
    void userNamesStayOneSegment()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, segment);
        QVERIFY(start());
        m_f->signIn();
        int done = 0;
        auto ok = [&](const auto &...) { ++done; };
        auto fail = [&](const MarvossErrors &) { ++done; };
        api()->updateUser(name, "n", "p", false, false, ok, fail);
        api()->deleteUser(name, ok, fail);
        api()->setUserPassword(name, "p", ok, fail);
        // Three requests run at the same time, and a count shows when each has been answered,
        // whether by success or by fault.
        QVERIFY(waitFor([&] { return done == 3; }));
        const QByteArray users = "/api/2.0/rest/accounts/users/";
        QSet<QByteArray> paths;
        for (const FakeHttpRequest &r : device().requests())
            paths.insert(r.path);
        // Three requests leave two distinct paths: update and delete address the user itself and
        // differ in their method, while the password operation adds one more segment. A set is
        // used because the order of arrival does not matter.
        QCOMPARE(paths, (QSet<QByteArray>{users + segment, users + segment + "/password"}));
    }

    void createUserSendsEveryField()
    {
        QVERIFY(start());
        m_f->signIn();
        IMarvoss::UserPtr created;
        api()->createUser("kid", "The Kid", "pw", false, true, [&](const IMarvoss::UserPtr &u) { created = u; }, nullptr);
        // Just success sets the pointer, so a refused creation shows up here as a time-out.
        QVERIFY(waitFor([&] { return bool(created); }));
        QCOMPARE(created->username(), QStringLiteral("kid"));
        XmlElement::Ptr body = XmlElement::parse(lastRequest().body);
        QVERIFY(body && body->hasName(u"user"));
        // The order of the attributes is part of the comparison.
        QCOMPARE(body->attributeNames(), (QStringList{"name", "displayName", "password", "isAdmin", "isFamily", "username",
                                                      "isFamilyMember"}));
        // The name attribute is expected to be present and empty; the user name itself travels in
        // username.
        QCOMPARE(body->attribute(u"name"), QString(""));
        QVERIFY(body->hasAttribute(u"isFamily"));
        // Booleans are written as "0" and "1", here for isAdmin false and isFamilyMember true.
        QCOMPARE(body->attribute(u"isAdmin"), QStringLiteral("0"));
        QCOMPARE(body->attribute(u"isFamilyMember"), QStringLiteral("1"));
    }

    void signInThroughThePortalAndTheDevice()
    {
        QVERIFY(start(true));
        std::optional<IMarvoss::TokenPtr> token;
        QStringList echoed;
        api()->getCentralServerAuthToken(
            m_f->portal().signInUrl(), FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD,
            [&](const QString &d, const QString &u, const QString &p, const IMarvoss::TokenPtr &t) {
                echoed = {d, u, p};
                token = t;
            },
            [&](const QString &, const QString &, const QString &, const MarvossErrors &e) {
                // QFAIL marks the test as failed but returns from this lambda alone. The token
                // then stays unset, and the wait below stops the test function.
                QFAIL(qPrintable(QStringLiteral("portal refused: %1").arg(e.value(0).message())));
            });
        QVERIFY(waitFor([&] { return token.has_value(); }));
        QCOMPARE(echoed, (QStringList{FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD}));
        QCOMPARE((*token)->cpeURL(), m_f->device().baseUrl());
        QVERIFY(!(*token)->authToken().isEmpty());

        const FakeHttpRequest &portalRequest = m_f->portal().server().requests().last();
        QCOMPARE(portalRequest.method, QByteArray("POST"));
        // Nothing has been signed in and no release is held yet, so method is the one key; a later
        // test shows the others being added.
        QCOMPARE(portalRequest.queryKeys(), QStringList{"method"});
        QCOMPARE(portalRequest.rawQueryValue("method"), QByteArray("POST"));
        XmlElement::Ptr body = XmlElement::parse(portalRequest.body);
        QCOMPARE(body->attribute(u"marvoss"), FakeServerFixture::DEVICE_NAME);
        QCOMPARE(body->attribute(u"password"), FakeServerFixture::PASSWORD);

        IMarvoss::SessionPtr session;
        IMarvoss::TokenPtr echoedToken;
        api()->tokenLogin(*token, [&](const IMarvoss::TokenPtr &t, const IMarvoss::SessionPtr &s) {
            echoedToken = t;
            session = s;
        }, nullptr);
        QVERIFY(waitFor([&] { return bool(session); }));
        // The callback must return the same token object and not an equal copy, which lets the
        // caller match the answer to its request.
        QCOMPARE(echoedToken, *token);
        QCOMPARE(session->id(), m_f->device().lastSessionId());
        QVERIFY(m_f->device().hasSession(session->id()));
        // The code that the portal issued is passed to the device in the request body, which links
        // the two steps of the sign-in.
        QCOMPARE(XmlElement::parse(lastRequest().body)->attribute(u"code"), (*token)->authToken());
        QVERIFY(m_recorder->entries.isEmpty());
    }

    void portalRequestCarriesHeldReleaseAndSession()
    {
        QVERIFY(start(true));
        // The client now holds a session with the device, and the release is set next, so both are
        // in place before the portal is asked.
        const QString sid = m_f->signIn();
        api()->setReleaseVersion(QStringLiteral("3.2.7"));
        bool done = false;
        api()->getCentralServerAuthToken(m_f->portal().signInUrl(), FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME,
                                         FakeServerFixture::PASSWORD, [&](const auto &...) { done = true; },
                                         [&](const auto &...) { done = true; });
        QVERIFY(waitFor([&] { return done; }));
        const FakeHttpRequest &r = m_f->portal().server().requests().last();
        // There is no noCache key for the portal, and the remaining keys keep the order used for
        // the device.
        QCOMPARE(r.queryKeys(), (QStringList{"method", "release", "VARODADIID"}));
        QCOMPARE(r.rawQueryValue("VARODADIID"), sid.toLatin1());
    }

    void portalRefusals_data()
    {
        QTest::addColumn<PortalScenario>("scenario");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Builds a scenario that replaces the portal's reply by a fixed body. The lambda keeps
        // just the pointer, which works because the callers pass string literals that live as long
        // as the program.
        const auto reply = [](const char *body) {
            return PortalScenario([body](FakeServerFixture &, FakeFault &f, QString &) { f.body = QByteArray(body); });
        };
        const QString notUnderstood = QStringLiteral("The portal's answer could not be understood.");
        QTest::newRow("wrong password")
            << PortalScenario([](FakeServerFixture &, FakeFault &, QString &password) { password = "wrong"; })
            << int(MarvossError::INVALID_LOGIN) << "Invalid credentials.";
        QTest::newRow("device offline") << PortalScenario([](FakeServerFixture &s, FakeFault &, QString &) {
            s.portal().setDeviceOffline(FakeServerFixture::DEVICE_NAME, true);
        }) << int(MarvossError::DEVICE_OFFLINE) << "The device is offline, please try again later.";
        // The code decides before the content does: code 7 is refused although a session element
        // is there. A missing code ends the same way.
        QTest::newRow("unknown code") << reply("<sessions code=\"7\"><session auth=\"x\"/></sessions>")
                                      << int(MarvossError::OV_ERR_CS_RESPONSE_NOT_ENOUGH_INFO) << notUnderstood;
        QTest::newRow("no code") << reply("<sessions/>") << int(MarvossError::OV_ERR_CS_RESPONSE_NOT_ENOUGH_INFO)
                                 << notUnderstood;
        // Code 0 means success, so here the missing session is what makes the reply unreadable,
        // and the error differs from the two rows above.
        QTest::newRow("code 0 without session") << reply("<sessions code=\"0\"/>") << int(MarvossError::CANNOT_PARSE_XML)
                                                << MarvossResponderBase::UNREADABLE_REPLY_MESSAGE;
        QTest::newRow("transport") << PortalScenario([](FakeServerFixture &, FakeFault &f, QString &) { f.drop = true; })
                                   << int(MarvossError::MARVOSS_CONNECTION) << MarvossResponderBase::NETWORK_ERROR_MESSAGE;
        // An error element sent by the portal passes through with its own code and text.
        QTest::newRow("error element") << PortalScenario([](FakeServerFixture &, FakeFault &f, QString &) {
            f.errors = {{42, QStringLiteral("busy")}};
        }) << 42 << "busy";
    }
    void portalRefusals()
    {
        QFETCH(PortalScenario, scenario);
        QFETCH(int, code);
        QFETCH(QString, message);
        QVERIFY(start(true));
        QString password = FakeServerFixture::PASSWORD;
        FakeFault fault;
        // The scenario has to run before script() gets the fault, because it fills in that fault.
        // It may also change the password or the portal itself, which is why both are set up
        // earlier.
        scenario(*m_f, fault, password);
        m_f->portal().server().script("", ".*", fault);
        std::optional<MarvossErrors> errors;
        QStringList echoed;
        api()->getCentralServerAuthToken(
            m_f->portal().signInUrl(), FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME, password,
            [&](const auto &...) { QFAIL("signed in"); },
            [&](const QString &d, const QString &u, const QString &p, const MarvossErrors &e) {
                echoed = {d, u, p};
                errors = e;
            });
        QVERIFY(waitFor([&] { return errors.has_value(); }));
        QCOMPARE(codes(*errors), QList<int>{code});
        QCOMPARE(errors->first().message(), message);
        // The password is expected back as it was sent, so the "wrong password" row gets "wrong"
        // and not the fixture's password.
        QCOMPARE(echoed, (QStringList{FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME, password}));
        QVERIFY(m_recorder->entries.isEmpty()); // never reported to the shell
    }

    void untrustedPortalIsRefused()
    {
        // The second argument leaves the portal's certificate untrusted; the rest of the set-up
        // equals a normal sign-in.
        QVERIFY(start(true, false));
        std::optional<MarvossErrors> errors;
        api()->getCentralServerAuthToken(m_f->portal().signInUrl(), FakeServerFixture::DEVICE_NAME,
                                         FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD,
                                         [&](const auto &...) { QFAIL("signed in to an untrusted portal"); },
                                         [&](const auto &, const auto &, const auto &, const MarvossErrors &e) { errors = e; });
        QVERIFY(waitFor([&] { return errors.has_value(); }));
        QCOMPARE(codes(*errors), QList<int>{500});
        // An empty request list shows that the connection ended during the TLS handshake, before
        // any HTTP data was sent.
        QVERIFY(m_f->portal().server().requests().isEmpty()); // the password never left
        QVERIFY(m_recorder->entries.isEmpty());
    }

    void tokenLoginFailures_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // A device that cannot be reached counts as offline during sign-in, whereas getUser
        // reports the same condition as a network error in a later test.
        QTest::newRow("refused") << 0 << int(MarvossError::DEVICE_OFFLINE) << "Device Offline";
        QTest::newRow("no href") << 1 << int(MarvossError::CANNOT_PARSE_XML)
                                 << MarvossResponderBase::UNREADABLE_REPLY_MESSAGE;
        QTest::newRow("bad token") << 2 << int(MarvossError::INVALID_LOGIN) << "Invalid login";
    }
    void tokenLoginFailures()
    {
        QFETCH(int, scenario);
        QFETCH(int, code);
        QFETCH(QString, message);
        QVERIFY(start());
        XmlElement::Ptr element = XmlElement::create(u"session");
        element->setAttribute(u"url", m_f->device().baseUrl());
        // Except in the "bad token" case the token is a genuine one, so the failure has to come
        // from the closed device or the scripted reply and not from the token.
        element->setAttribute(u"auth", scenario == 2 ? QStringLiteral("forged") : m_f->device().issueToken("demo"));
        auto token = std::make_shared<CSAuthTokenVO>(element);
        // The address was already read into the token above, so closing the server leaves a valid
        // address at which nobody answers.
        if (scenario == 0)
            device().close();
        if (scenario == 1) {
            FakeFault fault;
            // The reply is well-formed XML but has no href, so the parser accepts it and the
            // missing value makes it count as unreadable.
            fault.body = QByteArray("<session locale=\"en_US\"/>");
            device().script("", ".*", fault);
        }
        std::optional<MarvossErrors> errors;
        IMarvoss::TokenPtr echoed;
        api()->tokenLogin(token, [&](const auto &...) { QFAIL("signed in"); },
                          [&](const IMarvoss::TokenPtr &t, const MarvossErrors &e) {
                              echoed = t;
                              errors = e;
                          });
        QVERIFY(waitFor([&] { return errors.has_value(); }));
        QCOMPARE(codes(*errors), QList<int>{code});
        QCOMPARE(errors->first().message(), message);
        QCOMPARE(echoed, token);
        // Failed sign-ins are reported to the caller alone and cause no notice to the shell.
        QVERIFY(m_recorder->entries.isEmpty());
    }

    void serverConfigHandsOverTheRelease_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("after");
        // Without a held release the client takes over the one in the device's configuration, here
        // 3.2.7. An empty string counts as none held.
        QTest::newRow("none held") << QString() << "3.2.7";
        QTest::newRow("empty held") << "" << "3.2.7";
        QTest::newRow("other held") << "3.2.7" << "3.2.7";
    }
    void serverConfigHandsOverTheRelease()
    {
        QFETCH(QString, held);
        QFETCH(QString, after);
        QVERIFY(start());
        m_f->signIn();
        api()->setReleaseVersion(held);
        if (!held.isEmpty())
            m_f->device().setRelease(QStringLiteral("4.0.0")); // the device names another
        std::shared_ptr<ServerConfigVO> config;
        api()->getServerConfig(FakeDevice::API + QStringLiteral("/server/config"),
                               [&](const std::shared_ptr<ServerConfigVO> &c) { config = c; }, nullptr);
        if (!held.isEmpty()) {
            // The device refuses the old release: the reply rules clear it and call nothing.
            QVERIFY(waitFor([&] { return !m_recorder->entries.isEmpty(); }));
            // The mismatch notice is the one visible result. The release must be null afterwards,
            // so that the next request is sent without it, and config stays unset because success
            // is not called.
            QCOMPARE(m_recorder->names(), QStringList{Constants::SERVER_MISMATCH});
            QVERIFY(api()->getReleaseVersion().isNull());
            QVERIFY(!config);
            return;
        }
        QVERIFY(waitFor([&] { return bool(config); }));
        QCOMPARE(api()->getReleaseVersion(), after);
    }

    void heldReleaseIsKept()
    {
        QVERIFY(start());
        m_f->signIn();
        // A device whose config names another release but accepts the held one.
        m_f->device().addRoute("GET", FakeDevice::API + QStringLiteral("/server/config"), [](const FakeHttpRequest &) {
            XmlElement::Ptr e = XmlElement::create(u"serverConfig");
            e->setAttribute(u"release", QStringLiteral("9.9.9"));
            return FakeDevice::reply(e);
        }, FakeDevice::Access::Open);
        api()->setReleaseVersion(QStringLiteral("3.2.7"));
        std::shared_ptr<ServerConfigVO> config;
        api()->getServerConfig(FakeDevice::API + QStringLiteral("/server/config"),
                               [&](const std::shared_ptr<ServerConfigVO> &c) { config = c; }, nullptr);
        QVERIFY(waitFor([&] { return bool(config); }));
        // The caller sees the release from the reply, while the client keeps its own. Together
        // with the test above this means that the configuration fills an empty release but does
        // not overwrite one.
        QCOMPARE(config->release(), QStringLiteral("9.9.9"));
        QCOMPARE(api()->getReleaseVersion(), QStringLiteral("3.2.7"));
    }

    void clientConfigIgnoresTheReplyRules()
    {
        QVERIFY(start());
        m_f->signIn();
        FakeFault fault;
        fault.errors = {{401, QStringLiteral("expired")}};
        // Limited to one use, because the second half of the test scripts another fault for the
        // same path.
        fault.times = 1;
        device().script("", ".*/config/vekta", fault);
        std::shared_ptr<ClientConfigVO> config;
        api()->getClientConfig([&](const std::shared_ptr<ClientConfigVO> &c) { config = c; }, nullptr);
        // The configuration arrives although the scripted reply carries error 401, which for other
        // operations would lead to a notice instead of a callback.
        QVERIFY(waitFor([&] { return bool(config); }));
        QVERIFY(m_recorder->entries.isEmpty());

        FakeFault status;
        status.status = 503;
        device().script("", ".*/config/vekta", status);
        std::optional<MarvossErrors> errors;
        api()->getClientConfig(nullptr, [&](const MarvossErrors &e) { errors = e; });
        QVERIFY(waitFor([&] { return errors.has_value(); }));
        // HTTP status 503 becomes an error with code 500, and the original number survives in the
        // message text.
        QCOMPARE(codes(*errors), QList<int>{500});
        QCOMPARE(errors->first().message(), QStringLiteral("HTTP status 503"));
        // A notice might come shortly after the callback, so the event loop runs a little longer
        // before the list is checked.
        QTest::qWait(20);
        QVERIFY(m_recorder->entries.isEmpty());
    }

    void logoutEndsTheSession()
    {
        QVERIFY(start());
        const QString sid = m_f->signIn();
        api()->setReleaseVersion(m_f->device().release());
        IMarvoss::UserPtr user;
        api()->logout([&](const IMarvoss::UserPtr &u) { user = u; }, nullptr);
        // The logout command clears the release after sending: the request still carries it.
        api()->setReleaseVersion(QString());
        QVERIFY(waitFor([&] { return bool(user); }));
        // The session to end is named in the path, and the query carries it as well.
        QCOMPARE(lastRequest().path, ("/api/2.0/rest/sessions/" + sid).toLatin1());
        QCOMPARE(lastRequest().queryKeys(), (QStringList{"method", "release", "VARODADIID"}));
        QCOMPARE(lastRequest().rawQueryValue("method"), QByteArray("DELETE"));
        QVERIFY(!m_f->device().hasSession(sid));

        // A second round without a held release: the release key disappears, and logging out still
        // works with the session alone.
        const QString second = m_f->signIn();
        bool done = false;
        api()->logout([&](const auto &) { done = true; }, [&](const auto &) { done = true; });
        QVERIFY(waitFor([&] { return done; }));
        QCOMPARE(lastRequest().queryKeys(), (QStringList{"method", "VARODADIID"}));
        QVERIFY(!m_f->device().hasSession(second));
    }

    void accountOperations()
    {
        QVERIFY(start());
        m_f->signIn();
        QList<IMarvoss::UserPtr> users;
        QString deleted;
        bool restarted = false;
        bool passwordSet = false;
        // The operations are issued one after the other without waiting in between, and the wait
        // further down covers the four that have a success callback.
        api()->getAllUsers([&](const QList<IMarvoss::UserPtr> &u) { users = u; }, nullptr);
        api()->createUser("second", "Second", "pw", false, false, nullptr, nullptr);
        api()->deleteUser("second", [&](const QString &name) { deleted = name; }, nullptr);
        api()->restart([&] { restarted = true; }, nullptr);
        api()->setUserPassword("demo", "new-pw", [&] { passwordSet = true; }, nullptr);
        // createUser was given no callbacks, so its own result is not awaited here.
        QVERIFY(waitFor([&] { return !users.isEmpty() && !deleted.isEmpty() && restarted && passwordSet; }));
        QCOMPARE(users.first()->username(), QStringLiteral("demo"));
        QCOMPARE(deleted, QStringLiteral("second"));
        QCOMPARE(m_f->device().account("demo")->password, QStringLiteral("new-pw"));

        api()->log({QStringLiteral("first line"), QString::fromUtf8("\u00e9t\u00e9")});
        // log() has no callback, so the test waits on the server side until one more request has
        // come in than before.
        QVERIFY(m_f->device().server().waitForRequests(device().requests().size() + 1));
        XmlElement::Ptr debug = XmlElement::parse(lastRequest().body);
        QCOMPARE(debug->childCount(), 2);
        QCOMPARE(debug->children()[1]->attribute(u"level"), QStringLiteral("0"));
        // A log line travels as Base64 of its UTF-8 bytes, which keeps accented letters intact in
        // the XML body.
        QCOMPARE(QByteArray::fromBase64(debug->children()[1]->text().toLatin1()), QString::fromUtf8("\u00e9t\u00e9").toUtf8());
    }

    void failuresGiveTheDocumentedError_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fatal");
        const int network = MarvossError::MARVOSS_CONNECTION;
        const int unreadable = MarvossError::CANNOT_PARSE_XML;
        const QString networkText = MarvossResponderBase::NETWORK_ERROR_MESSAGE;
        const QString unreadableText = MarvossResponderBase::UNREADABLE_REPLY_MESSAGE;
        QTest::newRow("time-out") << Scenario([](FakeHttpServer &, FakeFault &f) { f.hang = true; }) << network
                                  << networkText << true;
        QTest::newRow("refused") << Scenario([](FakeHttpServer &d, FakeFault &) { d.close(); }) << network
                                 << networkText << true;
        // The connection ends after 10 bytes, so the incomplete body counts as a network failure
        // and is not parsed as if it were whole.
        QTest::newRow("truncated body") << Scenario([](FakeHttpServer &, FakeFault &f) { f.truncateAfter = 10; })
                                        << network << networkText << true;
        QTest::newRow("dropped connection")
            << Scenario([](FakeHttpServer &, FakeFault &f) { f.drop = true; }) << network << networkText << true;
        // For getUser a status of 500 gives the general network text and a fatal notice;
        // getClientConfig names the status in its message and stays silent towards the shell.
        QTest::newRow("HTTP 500") << Scenario([](FakeHttpServer &, FakeFault &f) { f.status = 500; }) << network
                                  << networkText << true;
        QTest::newRow("HTML page") << Scenario([](FakeHttpServer &, FakeFault &f) {
            // The transfer succeeds but the content is not the expected XML, so the caller gets an
            // error and the shell gets no fatal notice.
            f.body = QByteArray("<!DOCTYPE html><html><head><title>Login</title></head><body><p>Please sign in<br>"
                                "</body></html>");
            f.contentType = QByteArray("text/html");
        }) << unreadable << unreadableText
                                   << false;
        QTest::newRow("entity bomb") << Scenario([](FakeHttpServer &, FakeFault &f) {
            // Expanding the entity would give 4000 characters times 100000 references, about 400
            // million, from a body of some 300 kilobytes. The client must reject it early, which
            // the time limit in the test checks.
            QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE q [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]><q>";
            for (int i = 0; i < 100000; ++i)
                bomb += "&a;";
            f.body = bomb + "</q>";
        }) << unreadable << unreadableText
                                     << false;
        QTest::newRow("empty body") << Scenario([](FakeHttpServer &, FakeFault &f) { f.body = QByteArray(); })
                                    << unreadable << unreadableText << false;
    }
    void failuresGiveTheDocumentedError()
    {
        QFETCH(Scenario, scenario);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(bool, fatal);
        QVERIFY(start());
        m_f->signIn();
        // The time-out is shortened after the sign-in, so it affects the tested request and lets
        // the "time-out" row end after 300 milliseconds.
        HttpService::setDefaultTimeoutMs(300);
        FakeFault fault;
        scenario(device(), fault);
        device().script("", ".*", fault);
        QElapsedTimer timer;
        timer.start();
        const UserOutcome out = getUser();
        // The wait for a callback allows 10 seconds, so this stricter limit is what catches a
        // client that is slow to give up.
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(!out.user);
        QVERIFY(out.errors);
        QCOMPARE(codes(*out.errors), QList<int>{code});
        QCOMPARE(out.errors->first().message(), message);
        // The whole list is compared, so a fatal case must give exactly one notice and the others
        // none.
        QCOMPARE(m_recorder->names(), fatal ? QStringList{Constants::FATAL_SYSTEM_ERROR} : QStringList{});
    }

    void keptRepliesReleaseTheCaller_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QString>("notice");
        QTest::newRow("session expired") << 0 << Constants::FATAL_SYSTEM_ERROR;
        QTest::newRow("release mismatch") << 1 << Constants::SERVER_MISMATCH;
    }
    void keptRepliesReleaseTheCaller()
    {
        QFETCH(int, scenario);
        QFETCH(QString, notice);
        QVERIFY(start());
        m_f->signIn();
        if (scenario == 0)
            m_f->device().expireSessions();
        else
            api()->setReleaseVersion(QStringLiteral("0.0.1"));
        int released = 0;
        UserOutcome out;
        {
            // The scope covers just the issuing of the request. It is gone when the reply arrives,
            // so the release function must have been attached to the request when getUser was
            // called.
            const RequestReleaseScope scope([&] { ++released; });
            api()->getUser(FakeDevice::API + QStringLiteral("/accounts/users/demo"), [&](const auto &u) { out.user = u; },
                           [&](const MarvossErrors &e) { out.errors = e; });
        }
        QVERIFY(waitFor([&] { return released > 0; }));
        // Gives a second release or a late callback the time to show up before the counts are
        // checked.
        QTest::qWait(20);
        QCOMPARE(released, 1);
        // Neither success nor fault runs for such replies; the caller learns from the release
        // function alone that its request has ended.
        QVERIFY(!out.done());
        QCOMPARE(m_recorder->names(), QStringList{notice});

        // Outside the scope nothing is attached.
        released = 0;
        // A fixed wait is used because the check is that nothing happens to the counter.
        getUser(200);
        QCOMPARE(released, 0);
    }

    void noSecretReachesTheLog()
    {
        QVERIFY(start(true));
        QStringList log;
        g_log = &log;
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        // The rules are set after the handler is installed, so debug messages of the categories go
        // to the collecting list from here on.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));

        IMarvoss::TokenPtr token;
        api()->getCentralServerAuthToken(m_f->portal().signInUrl(), FakeServerFixture::DEVICE_NAME,
                                         FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD,
                                         [&](const auto &, const auto &, const auto &, const IMarvoss::TokenPtr &t) { token = t; },
                                         nullptr);
        QVERIFY(waitFor([&] { return bool(token); }));
        IMarvoss::SessionPtr session;
        api()->tokenLogin(token, [&](const auto &, const IMarvoss::SessionPtr &s) { session = s; }, nullptr);
        QVERIFY(waitFor([&] { return bool(session); }));
        // Makes a second session, so there are two session ids that must stay out of the log.
        const QString sid = m_f->signIn();
        getUser();
        api()->createUser("x", "X", "another-Secret-1", false, false, nullptr, nullptr);
        FakeFault echo; // a device reply that quotes a URL with the session id
        echo.body = ("<r><error code=\"13\" msg=\"bad /x?VARODADIID=" + sid + "\"/></r>").toUtf8();
        device().script("", ".*", echo);
        getUser();
        // With the device gone, the last request takes the connection failure path, whose messages
        // are to be covered too.
        device().close();
        getUser();

        // Logging is put back to normal before the checks, so that messages from the checks
        // themselves do not go into the list.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        g_log = nullptr;
        // Without this, a log that stayed empty would pass the search below and prove nothing.
        QVERIFY(log.size() > 5);
        const QString all = log.join(u'\n');
        // The search covers both passwords, the token from the portal and both session ids, as
        // plain text in the joined messages.
        for (const QString &secret : {FakeServerFixture::PASSWORD, token->authToken(), session->id(), sid,
                                      QStringLiteral("another-Secret-1")})
            QVERIFY2(!all.contains(secret), qPrintable(QStringLiteral("logged: ") + secret));
    }
};

QTEST_GUILESS_MAIN(TestMarvossRemoteStub)
#include "tst_MarvossRemoteStub.moc"
