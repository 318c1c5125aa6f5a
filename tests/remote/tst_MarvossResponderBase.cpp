#include "common/Constants.h"
#include "model/UserVO.h"
#include "platform/XmlRequest.h"
#include "remote/Marvoss.h"
#include "remote/MarvossResponder.h"
#include "remote/ServerAdminResponder.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "support/FakeServerFixture.h"

#include "shell/ShellTestDoubles.h"

#include <QtTest>

// The reply rules on replies handed straight to a responder, as the HTTP service would.
class TestMarvossResponderBase : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<RecordingMediator> m_recorder;

    struct Outcome
    {
        bool success = false;
        bool fault = false;
        bool released = false;
        XmlElement::Ptr document;
        MarvossErrors errors;
    };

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

    QList<int> codes(const MarvossErrors &errors)
    {
        QList<int> out;
        for (const MarvossError &e : errors)
            out << e.errorID();
        return out;
    }

private Q_SLOTS:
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

    void cleanup()
    {
        m_recorder.reset();
        FakeServerFixture::resetClientState();
    }

    void replyRules_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("callback");     // "success", "fault" or "" (none)
        QTest::addColumn<QStringList>("notices");  // notifications sent, in order
        QTest::addColumn<bool>("releaseCleared");
        QTest::addColumn<bool>("released");

        const QStringList none;
        QTest::newRow("no errors") << QByteArray("<file name=\"a\"/>") << "success" << none << false << false;
        QTest::newRow("root is an error") << QByteArray("<error code=\"401\" msg=\"x\"/>") << "success" << none << false << false;
        QTest::newRow("nested error ignored")
            << QByteArray("<files><file><error code=\"401\"/></file></files>") << "success" << none << false << false;
        QTest::newRow("other error") << QByteArray("<r><error code=\"13\" msg=\"bad\"/></r>") << "fault" << none << false << false;
        QTest::newRow("401 after 13")
            << QByteArray("<r><error code=\"13\" msg=\"bad\"/><error code=\"401\" msg=\"late\"/></r>") << ""
            << QStringList{Constants::FATAL_SYSTEM_ERROR} << false << true;
        QTest::newRow("403") << QByteArray("<r><error code=\"403\"/></r>") << ""
                             << QStringList{Constants::FATAL_SYSTEM_ERROR} << false << true;
        QTest::newRow("401 over 403 and 15")
            << QByteArray("<r><error code=\"15\"/><error code=\"403\"/><error code=\"401\"/></r>") << ""
            << QStringList{Constants::FATAL_SYSTEM_ERROR} << false << true;
        QTest::newRow("15 over 50") << QByteArray("<r><error code=\"50\"/><error code=\"15\"/></r>") << ""
                                    << QStringList{Constants::SERVER_MISMATCH} << true << true;
        QTest::newRow("50") << QByteArray("<r><error code=\"50\" msg=\"full\"/></r>") << "fault"
                            << QStringList{Constants::DISPLAY_DISK_SPACE_ALERT} << false << false;
        QTest::newRow("code not a number") << QByteArray("<r><error code=\"x\"/></r>") << "fault" << none << false << false;
    }
    void replyRules()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, callback);
        QFETCH(QStringList, notices);
        QFETCH(bool, releaseCleared);
        QFETCH(bool, released);

        Marvoss::getInstance()->setReleaseVersion(QStringLiteral("3.2"));
        Outcome outcome;
        responder(outcome)->result(XmlRequest::parseReply(reply, 200));

        QCOMPARE(outcome.success, callback == u"success");
        QCOMPARE(outcome.fault, callback == u"fault");
        QCOMPARE(m_recorder->names(), notices);
        QCOMPARE(Marvoss::getInstance()->getReleaseVersion().isNull(), releaseCleared);
        QCOMPARE(outcome.released, released);
    }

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
        r->setReleaseListener([&] { releasedBeforeReport = order->entries.isEmpty(); });
        r->result(XmlRequest::parseReply("<r><error code=\"401\"/></r>", 200));
        QVERIFY(releasedBeforeReport);
        QCOMPARE(order->entries.size(), 1);
    }

    void transportFailureCallsTheFaultFirstThenReportsFatal()
    {
        Outcome outcome;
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
        QCOMPARE(codes(outcome.errors), QList<int>{500});
        QCOMPARE(outcome.errors.first().message(), MarvossResponderBase::NETWORK_ERROR_MESSAGE);
        QCOMPARE(m_recorder->names(), QStringList{Constants::FATAL_SYSTEM_ERROR});
        QCOMPARE(codes(m_recorder->entries.first().body.value<MarvossErrors>()), QList<int>{500});
    }

    void sessionTimeoutOfASignedOutUserIsNotReported()
    {
        // Sent while signed in; the user signs out before the answer comes. Reporting it
        // would sign the next stored account in silently.
        const auto shell = ModuleShell::getInstance();
        shell->setUser(std::make_shared<UserVO>(XmlElement::parse("<user username=\"ann\" uri=\"/u/ann\"/>")));
        Outcome expired;
        auto expiredResponder = responder(expired);
        shell->setUser(nullptr);
        expiredResponder->result(XmlRequest::parseReply("<r><error code=\"401\"/></r>", 200));
        QVERIFY(expired.released);
        QVERIFY(m_recorder->entries.isEmpty());

        // A request made while nobody is signed in (the sign-in itself) is still reported.
        Outcome signIn;
        responder(signIn)->result(XmlRequest::parseReply("<r><error code=\"401\"/></r>", 200));
        QCOMPARE(m_recorder->names(), QStringList{Constants::FATAL_SYSTEM_ERROR});
    }

    void replyWithoutDocumentGoesToTheFaultPath_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html><body><p>Sign in to the hotel Wi-Fi<br></body></html>");
        QTest::newRow("text") << QByteArray("OK");
        QTest::newRow("truncated xml") << QByteArray("<files><file name=\"a\"");
        QTest::newRow("entity bomb")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE q [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><q>&b;&b;&b;&b;</q>");
    }
    void replyWithoutDocumentGoesToTheFaultPath()
    {
        QFETCH(QByteArray, body);
        Outcome outcome;
        responder(outcome)->result(XmlRequest::parseReply(body, 200));
        QVERIFY(!outcome.success);
        QVERIFY(outcome.fault);
        QCOMPARE(codes(outcome.errors), QList<int>{MarvossError::MARVOSS_CONNECTION});
        QCOMPARE(outcome.errors.first().message(), MarvossResponderBase::UNREADABLE_REPLY_MESSAGE);
        QVERIFY(m_recorder->entries.isEmpty());
    }

    void emptyReplyIsASuccessWhereNothingIsRead()
    {
        bool done = false;
        MarvossErrors errors;
        auto r = std::make_shared<ServerAdminResponder>([&] { done = true; }, [&](const MarvossErrors &e) { errors = e; });
        r->result(XmlRequest::parseReply("  \n", 200));
        QVERIFY(done);
        QVERIFY(errors.isEmpty());

        // ...but an answer that is not XML at all is still a failure.
        done = false;
        auto html = std::make_shared<ServerAdminResponder>([&] { done = true; }, [&](const MarvossErrors &e) { errors = e; });
        html->result(XmlRequest::parseReply("<html>", 200));
        QVERIFY(!done);
        QCOMPARE(codes(errors), QList<int>{500});
    }

    void callbacksAreForgottenAfterUse()
    {
        int calls = 0;
        auto r = std::make_shared<MarvossResponder<>>([&](const XmlElement::Ptr &) { ++calls; }, nullptr);
        r->result(XmlRequest::parseReply("<a/>", 200));
        r->result(XmlRequest::parseReply("<a/>", 200));
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestMarvossResponderBase)
#include "tst_MarvossResponderBase.moc"
