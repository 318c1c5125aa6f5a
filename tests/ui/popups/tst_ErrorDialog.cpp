/*
 * Reports errors through the module shell and checks the dialog that comes up in a running
 * application: its text, how OK and Escape close it, and what goes out on the bus afterwards. A
 * recording mediator listens for the notification that the error was seen, so the tests can read
 * which error it carried. The application is built and torn down around each test, and the shell
 * singleton is reset with it, so no open prompt is carried over.
 */
#include "common/Constants.h"
#include "platform/Facade.h"
#include "platform/ResourceManager.h"
#include "shell/ApplicationFacade.h"
#include "shell/ErrorPromptsMediator.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/popups/ErrorDialog.h"
#include "ui/popups/ErrorDialogMediator.h"
#include "ui/popups/PopUpManager.h"

#include "shell/ShellTestDoubles.h"
#include "support/widgets/ScreenRegistration.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestErrorDialog : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    std::unique_ptr<Orvelle> m_app;
    // Stands in for whatever reacts to a seen error; it keeps the notifications it receives in
    // entries.
    std::shared_ptr<RecordingMediator> m_recorder;

    // Asks the popup manager instead of searching for widgets, so a dialog that was taken down but
    // not yet deleted no longer counts.
    QList<ErrorDialog *> dialogs() const
    {
        QList<ErrorDialog *> out;
        for (QWidget *w : m_app->popUpManager()->popUps())
            if (auto *d = qobject_cast<ErrorDialog *>(w))
                out << d;
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<Orvelle>();
        // The path does not exist, so settings stored on the machine cannot influence the tests.
        m_app->setSettingsFile(QStringLiteral("/nonexistent/settings.xml"));
        // Without transitions there is nothing to wait for after start().
        m_app->navigator()->setTransitionDuration(0);
        m_app->resize(480, 800);
        m_app->start();
        m_recorder = std::make_shared<RecordingMediator>(QStringLiteral("recorder"),
                                                                        QStringList{ApplicationFacade::ERROR_REPORTED});
        m_app->facade()->registerMediator(m_recorder);
    }

    void cleanup()
    {
        m_recorder.reset();
        m_app.reset();
        // Comes last, once the application that worked with the shell is gone; the next init()
        // then begins with a new shell.
        ModuleShell::resetInstance();
    }

    void okTakesTheDialogDownAndReportsTheErrorAsSeen()
    {
        ModuleShell::getInstance()->reportSystemErrors({MarvossError(QStringLiteral("x"), MarvossError::DISK_FULL)});
        QCOMPARE(dialogs().size(), 1);
        // Becomes null by itself when the dialog is deleted, which the test checks further down.
        QPointer<ErrorDialog> dialog = dialogs().first();
        // The uid makes the mediator's name unique to this dialog, so the test can ask for exactly
        // this one.
        const QString name = ErrorDialogMediator::NAME + dialog->uid();
        QVERIFY(m_app->facade()->hasMediator(name));
        QCOMPARE(dialog->width(), ErrorDialog::WIDTH);

        // The mediator removes itself from the bus inside its own handler.
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(!m_app->facade()->hasMediator(name));
        QVERIFY(dialogs().isEmpty());
        QCOMPARE(m_recorder->entries.size(), 1);
        QCOMPARE(m_recorder->entries[0].body.value<MarvossError>().errorID(), MarvossError::DISK_FULL);
        QVERIFY(!ModuleShell::getInstance()->isShowingModalPopUp());
        // deleteLater() takes effect in the event loop, which does not run here, so the pending
        // deletion is carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());

        // The prompts are free again.
        ModuleShell::getInstance()->reportSystemErrors({MarvossError(QStringLiteral("y"), 4)});
        // Had the first dialog left the shell believing that a prompt is still open, the second
        // report would show nothing.
        QCOMPARE(dialogs().size(), 1);
    }

    // As desktop dialogs do: Escape takes it down the way OK does.
    void escapeClosesTheDialogAsOkDoes()
    {
        m_app->show();
        // Keyboard focus exists only in an active window, and the key below is sent to the widget
        // that has it.
        QVERIFY(QTest::qWaitForWindowActive(m_app.get()));
        ModuleShell::getInstance()->reportSystemErrors({MarvossError(QStringLiteral("x"), MarvossError::DISK_FULL)});
        QCOMPARE(dialogs().size(), 1);
        ErrorDialog *dialog = dialogs().first();
        // The dialog must have taken the focus by itself; otherwise Escape would go to the window
        // behind it.
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(dialogs().isEmpty());
        QCOMPARE(m_recorder->entries.size(), 1);
        QCOMPARE(m_recorder->entries[0].body.value<MarvossError>().errorID(), MarvossError::DISK_FULL);
        QVERIFY(!ModuleShell::getInstance()->isShowingModalPopUp());
    }

    void theShownTextIsChosenAndNeverRich_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        // Fetches the expected text from the same bundle as the dialog, so the rows name keys
        // instead of wordings.
        const auto text = [](const char *key) {
            return ResourceManager::instance().getString(Constants::BUNDLE_NAME, QString::fromLatin1(key));
        };
        // A localized text for the code wins over the server's message. Code 777 has none, so the
        // message itself is shown, and with neither left the generic text steps in.
        QTest::newRow("localized") << "server text" << int(MarvossError::DISK_FULL) << text("error.marvoss.diskFull");
        QTest::newRow("server text") << "<b>bold</b> <a href='x'>link</a>" << 777 << "<b>bold</b> <a href='x'>link</a>";
        QTest::newRow("nothing") << QString() << 0 << text("mobile.errorDialog.genericMessage");
    }

    void theShownTextIsChosenAndNeverRich()
    {
        QFETCH(QString, message);
        QFETCH(int, code);
        QFETCH(QString, expected);
        ErrorDialog dialog;
        dialog.setError(MarvossError(message, code));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("errorMessage"));
        QCOMPARE(label->text(), expected);
        // The tags have to appear as typed: with automatic detection QLabel would take this
        // message for rich text and render the link.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // A missing resource could make both sides of the comparison empty, and the row would pass
        // without testing anything.
        QVERIFY(!expected.isEmpty());
    }

    void anEmptyReportShowsTheGenericText()
    {
        // With no error in the list there is neither a code nor a message, yet one dialog must
        // still open.
        ModuleShell::getInstance()->reportSystemErrors({}, true);
        QCOMPARE(dialogs().size(), 1);
        QCOMPARE(dialogs().first()->messageText(),
                 ResourceManager::instance().getString(Constants::BUNDLE_NAME,
                                                       QStringLiteral("mobile.errorDialog.genericMessage")));
    }
};

QTEST_MAIN(TestErrorDialog)
#include "tst_ErrorDialog.moc"
