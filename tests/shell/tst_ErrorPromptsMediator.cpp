/*
 * Checks when ErrorPromptsMediator shows an error dialog and when it asks for a new sign-in
 * instead. Reports go through ModuleShell, which sends them as notifications; the mediator then
 * either gets a dialog from FakeDialogs and shows it on the fake pop-up layer, or sends
 * VALIDATE_LOGIN, which the recorder counts. The clock stands still at NOW, so the age of the
 * session depends only on the start time that setSessionAge() stores. All of this happens within
 * the calls, so nothing has to be waited for.
 */
#include "common/Constants.h"
#include "common/IErrorDialogFactory.h"
#include "platform/Clock.h"
#include "platform/Facade.h"
#include "shell/ApplicationFacade.h"
#include "shell/ErrorPromptsMediator.h"
#include "shell/ModuleShell.h"

#include "shell/ShellTestDoubles.h"

#include <QtTest>

namespace {
const QString KEY = QStringLiteral("orvelle");
// In milliseconds. A fixed value lets a test hit the age limit exactly, which a running clock
// would not allow.
constexpr qint64 NOW = 1'700'000'000'000;

// Hands out plain objects as dialogs and logs the error each one was made for. They are children
// of `owner`, so deleting the factory deletes them too.
class FakeDialogs : public IErrorDialogFactory
{
public:
    QObject *createErrorDialog(const MarvossError &error) override
    {
        shownErrors.append(error);
        auto *dialog = new QObject(&owner);
        // The number is taken after the append, so the first dialog is "dialog1" and its mediator
        // "errorDialogMediatordialog1".
        dialog->setObjectName(QStringLiteral("dialog%1").arg(shownErrors.size()));
        return dialog;
    }
    std::shared_ptr<IMediator> createErrorDialogMediator(QObject *dialog) override
    {
        return std::make_shared<Mediator>(QStringLiteral("errorDialogMediator") + dialog->objectName(), dialog);
    }
    QObject *errorDialogParent() override { return &application; }

    QObject owner;
    QObject application;
    QList<MarvossError> shownErrors;
};
} // namespace

class TestErrorPromptsMediator : public QObject
{
    Q_OBJECT

private:
    // Owned by the test. The mediator gets the bare pointer, so the object has to outlive the
    // facade core.
    FakeDialogs *m_dialogs = nullptr;
    FakePopUpManager m_popUps;
    std::shared_ptr<RecordingMediator> m_recorder;

    Facade *facade() { return Facade::existingInstance(KEY); }
    void report(const QList<int> &codes, bool fatal = false)
    {
        MarvossErrors errors;
        for (int code : codes)
            errors.append(MarvossError(QStringLiteral("m%1").arg(code), code));
        ModuleShell::getInstance()->reportSystemErrors(errors, fatal);
    }
    // Needs a pop-up on the layer, because last() must not be called on an empty list.
    void confirmDialog()
    {
        // What the dialog's mediator does on OK: off the screen, then "errorReported".
        ModuleShell::getInstance()->hidePopUp(m_popUps.shown.last());
        facade()->sendNotification(ApplicationFacade::ERROR_REPORTED);
    }
    // Stores the start time that makes the session `ageMs` old: an age of 1000 gives
    // 1699999999000. A double holds whole milliseconds of this size exactly.
    void setSessionAge(qint64 ageMs)
    {
        ModuleShell::getInstance()->setInitParametersFromMap(
            {{QStringLiteral("sessionStartTime"), double(NOW - ageMs)}});
    }

private Q_SLOTS:
    void init()
    {
        Clock::setSource([] { return NOW; });
        m_dialogs = new FakeDialogs;
        m_popUps = FakePopUpManager();
        auto *f = ApplicationFacade::getInstance(KEY);
        ModuleShell::getInstance()->setPopUpManager(&m_popUps);
        f->registerProxy(ModuleShell::getInstance());
        m_recorder = std::make_shared<RecordingMediator>(QStringLiteral("recorder"),
                                                         QStringList{Constants::VALIDATE_LOGIN});
        f->registerMediator(m_recorder);
        f->registerMediator(std::make_shared<ErrorPromptsMediator>(m_dialogs));
    }

    void cleanup()
    {
        // The mediator in this core still points at m_dialogs, so the core is removed before the
        // dialogs are deleted.
        Facade::removeCore(KEY);
        ModuleShell::resetInstance();
        delete m_dialogs;
        Clock::setSource({});
    }

    void oneDialogAtATimeWithTheFirstErrorOfItsReport()
    {
        setSessionAge(1000);
        report({403, 500});
        // Comes while the dialog for 403 is open, so no second dialog is made.
        report({52});
        QCOMPARE(m_dialogs->shownErrors.size(), 1);
        QCOMPARE(m_dialogs->shownErrors[0].errorID(), 403);
        QCOMPARE(m_popUps.shown.size(), 1);
        QVERIFY(m_popUps.lastModal);
        QCOMPARE(m_popUps.lastParent, &m_dialogs->application);
        QVERIFY(facade()->hasMediator(QStringLiteral("errorDialogMediatordialog1")));

        confirmDialog();
        report({52}, true);
        QCOMPARE(m_dialogs->shownErrors.size(), 2);
        QCOMPARE(m_dialogs->shownErrors[1].errorID(), 52);
    }

    void sessionTimeoutRenewsOnlyStrictlyAfterThirtyMinutes_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("silentSignIn");
        // The limit is 30 * 60 * 1000 = 1800000 ms. An age equal to it still counts as fresh; one
        // millisecond more renews the session.
        QTest::newRow("one ms past") << qint64(1800001) << true;
        QTest::newRow("exactly 30 min") << qint64(1800000) << false;
        QTest::newRow("fresh") << qint64(5) << false;
    }

    void sessionTimeoutRenewsOnlyStrictlyAfterThirtyMinutes()
    {
        QFETCH(qint64, age);
        QFETCH(bool, silentSignIn);
        setSessionAge(age);
        // The 401 stands second, so the whole report has to be searched for it. If the session is
        // too young to renew, the dialog shows the first error, 403. The report is fatal, which
        // does not prevent a renewal.
        report({403, 401}, true);
        QCOMPARE(m_recorder->count(Constants::VALIDATE_LOGIN), silentSignIn ? 1 : 0);
        if (silentSignIn) {
            QCOMPARE(m_recorder->entries[0].body, QVariant(true));
            QVERIFY(m_dialogs->shownErrors.isEmpty());
        } else {
            QCOMPARE(m_dialogs->shownErrors.size(), 1);
            QCOMPARE(m_dialogs->shownErrors[0].errorID(), 403);
        }
    }

    void aSecondTimeoutDuringTheSilentSignInShowsTheDialogInstead()
    {
        setSessionAge(ErrorPromptsMediator::SESSION_RENEW_AFTER_MS + 1);
        report({401});
        // The first 401 has already asked for a sign-in and none has succeeded yet. Asking again
        // here could go round without end if the sign-in itself kept failing with 401.
        report({401});
        QCOMPARE(m_recorder->count(Constants::VALIDATE_LOGIN), 1);
        QCOMPARE(m_dialogs->shownErrors.size(), 1);

        // A successful sign-in ends the mark; the next old-session timeout renews again.
        confirmDialog();
        facade()->sendNotification(Constants::VALIDATE_LOGIN_SUCCESS);
        // The clock and the start time have not moved, so the session still looks old. Only the
        // cleared mark lets this report renew again.
        report({401});
        QCOMPARE(m_recorder->count(Constants::VALIDATE_LOGIN), 2);
        QCOMPARE(m_dialogs->shownErrors.size(), 1);
    }

    void aTimeoutBeforeAnySignInRenewsTheSession()
    {
        // No start time has been stored in this test, and a session without one is treated as old
        // enough to renew.
        report({401});
        QCOMPARE(m_recorder->count(Constants::VALIDATE_LOGIN), 1);
    }

    void renewalDoesNotCloseAnOpenDialog()
    {
        setSessionAge(10);
        report({500});
        setSessionAge(ErrorPromptsMediator::SESSION_RENEW_AFTER_MS + 10);
        // An open dialog holds back further dialogs but not a renewal: the sign-in is asked for
        // and the dialog for 500 stays up.
        report({401});
        QCOMPARE(m_recorder->count(Constants::VALIDATE_LOGIN), 1);
        QCOMPARE(m_popUps.shown.size(), 1);
        QCOMPARE(m_dialogs->shownErrors.size(), 1);
    }

    void anEmptyReportShowsAGenericError()
    {
        ModuleShell::getInstance()->reportSystemErrors({});
        // The body is a string and not an error list. The dialog from the empty report is still
        // open, so the count stays at 1.
        facade()->sendNotification(Constants::SYSTEM_ERROR, QStringLiteral("not a list"));
        QCOMPARE(m_dialogs->shownErrors.size(), 1);
        QCOMPARE(m_dialogs->shownErrors[0].errorID(), 0);
        QVERIFY(m_dialogs->shownErrors[0].message().isNull());
    }
};

QTEST_GUILESS_MAIN(TestErrorPromptsMediator)
#include "tst_ErrorPromptsMediator.moc"
