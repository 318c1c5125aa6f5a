/*
 * Drives a LoginView by itself through taps, keys and property checks, then once inside the whole
 * application to render it at phone size. Tests that need focus or real geometry call showView,
 * which leaves the view in m_view until cleanup destroys it; the others build a local view that is
 * never shown. fill writes the four fields in one fixed order, and the keyboard rows name the
 * expected field by its index in that order.
 */
#include "screens/LoginView.h"
#include "screens/LoginViewMediator.h"
#include "services/DatabaseHelper.h"
#include "shell/ModuleShell.h"
#include "support/widgets/ScreenRegistration.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestLoginView : public QObject
{
    Q_OBJECT

    ScreenRegistration m_screens; // first: registered before any window, cleared after
    // Held by the fixture rather than by a test, so cleanup destroys the window even when a failed
    // check returns from the test early.
    std::unique_ptr<LoginView> m_view;

    void showView(const QSize &size = QSize(480, 800))
    {
        m_view = std::make_unique<LoginView>();
        m_view->setDisplayForm(true);
        m_view->resize(size);
        m_view->show();
        m_view->activateWindow();
        // A widget reports hasFocus() only inside the active window, so the focus checks depend on
        // this wait. A failure here returns from showView alone; the calling test runs on.
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    }
    void fill(const QStringList &values)
    {
        const QList<QLineEdit *> fields = {m_view->portalURL(), m_view->marvossName(), m_view->username(),
                                           m_view->password()};
        // QStringList::value gives an empty string past the end, so a shorter list clears the
        // remaining fields instead of reading out of range.
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(values.value(i));
    }

private Q_SLOTS:
    void cleanup() { m_view.reset(); }

    void silentOnlyForTheBooleanTrue_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<bool>("silent");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("none") << QVariant() << false;
        // QVariant::toBool would turn both this text and the number 1 into true. The two rows
        // therefore tell a check of the type from a mere conversion.
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("number 1") << QVariant(1) << false;
    }
    void silentOnlyForTheBooleanTrue()
    {
        QFETCH(QVariant, data);
        QFETCH(bool, silent);
        LoginView view;
        view.setData(data);
        QCOMPARE(view.isSilentSignIn(), silent);
    }

    void formShowsOnlyWhenAsked()
    {
        LoginView view;
        // isVisibleTo asks whether the form would show if the view did, so the test needs no
        // window.
        QVERIFY(!view.form()->isVisibleTo(&view));
        QSignalSpy changed(&view, &LoginView::displayFormChanged);
        view.setDisplayForm(true);
        QVERIFY(view.form()->isVisibleTo(&view));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view.password()->echoMode(), QLineEdit::Password);
    }

    // The password is left empty and login is still emitted: a mouse tap skips the empty-field
    // check that a keyboard submit goes through.
    void tapSubmitsWhateverTheFieldsHold()
    {
        showView();
        QSignalSpy login(m_view.get(), &LoginView::login);
        fill({"portal", "box", "ann", ""});
        QTest::mouseClick(m_view->submitBtn(), Qt::LeftButton);
        QCOMPARE(login.count(), 1);
    }

    // A press that ends off the button submits nothing and leaves no tap behind: the
    // keyboard's activation that follows visits the empty field.
    void aPressDraggedOffTheButtonIsNoTap()
    {
        showView();
        QSignalSpy login(m_view.get(), &LoginView::login);
        fill({"portal", "box", "ann", ""});
        QPushButton *submit = m_view->submitBtn();
        // In the button's own coordinates, x = -10 lies left of its edge, at half its height.
        const QPoint outside(-10, submit->height() / 2);
        QTest::mousePress(submit, Qt::LeftButton);
        // The move comes before the release so that the button sees the pointer leave while it is
        // still pressed.
        QTest::mouseMove(submit, outside);
        QTest::mouseRelease(submit, Qt::LeftButton, {}, outside);
        QCOMPARE(login.count(), 0);
        QTest::keyClick(submit, Qt::Key_Space);
        QCOMPARE(login.count(), 0);
        QVERIFY(m_view->password()->hasFocus());
        // A complete tap still submits after the abandoned press and the refused key.
        QTest::mouseClick(submit, Qt::LeftButton);
        QCOMPARE(login.count(), 1);
    }

    void keyboardSubmitVisitsTheFirstEmptyField_data()
    {
        QTest::addColumn<QStringList>("values");
        // Index of the field that must hold the focus, counted as portal 0, marvossName 1,
        // username 2, password 3. The row "empty device" leaves both 1 and 3 empty and expects 1,
        // so the first gap wins.
        QTest::addColumn<int>("focused"); // -1: submitted
        QTest::newRow("empty portal") << QStringList{"", "box", "ann", "pw"} << 0;
        QTest::newRow("empty device") << QStringList{"portal", "", "ann", ""} << 1;
        QTest::newRow("empty password") << QStringList{"portal", "box", "ann", ""} << 3;
        QTest::newRow("all filled") << QStringList{"portal", "box", "ann", "pw"} << -1;
    }
    void keyboardSubmitVisitsTheFirstEmptyField()
    {
        QFETCH(QStringList, values);
        QFETCH(int, focused);
        showView();
        QSignalSpy login(m_view.get(), &LoginView::login);
        fill(values);
        m_view->username()->setFocus();
        QTest::keyClick(m_view->username(), Qt::Key_Return);
        const QList<QLineEdit *> fields = {m_view->portalURL(), m_view->marvossName(), m_view->username(),
                                           m_view->password()};
        if (focused < 0) {
            QCOMPARE(login.count(), 1);
            for (QLineEdit *field : fields)
                QVERIFY(!field->hasFocus());
        } else {
            QCOMPARE(login.count(), 0);
            QVERIFY(fields[focused]->hasFocus());
        }
        // Activating the button from the keyboard is not a tap either.
        if (focused >= 0) {
            // click() activates the button without a mouse event. The fields are still as filled
            // above, so the gap is found again and nothing is submitted.
            m_view->submitBtn()->click();
            QCOMPARE(login.count(), 0);
        }
    }

    void orientationPicksTheFormStyle_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("style");
        QTest::newRow("portrait") << QSize(480, 800) << "stackedForm";
        QTest::newRow("landscape") << QSize(800, 480) << "form";
    }
    void orientationPicksTheFormStyle()
    {
        QFETCH(QSize, size);
        QFETCH(QString, style);
        showView(size);
        // For 480x800 the test 480 > 800 is false, so the view is portrait and uses stackedForm;
        // 800x480 gives landscape and form.
        QCOMPARE(m_view->isLandscape(), size.width() > size.height());
        QCOMPARE(m_view->form()->property("styleName").toString(), style);
    }

    void rendersAtPhoneSize()
    {
        QTemporaryDir storage;
        DatabaseHelper::setStorageDirectory(storage.path());
        // The silent sign-in state is static and outlives any view, so it is reset before the
        // application starts.
        LoginViewMediator::resetSilentSignIn();
        {
            // The inner scope destroys the application before the database is closed and the
            // storage directory is reset below.
            Orvelle app;
            app.setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
            app.navigator()->setTransitionDuration(0);
            app.resize(480, 800);
            app.show();
            QVERIFY(QTest::qWaitForWindowExposed(&app));
            QTRY_VERIFY(qobject_cast<LoginView *>(app.navigator()->activeView()));
            auto *view = qobject_cast<LoginView *>(app.navigator()->activeView());
            QTRY_VERIFY(view->displayForm());
            view->portalURL()->setText(QStringLiteral("portal.example.net"));
            view->marvossName()->setText(QStringLiteral("homebox"));
            view->username()->setText(QStringLiteral("ann"));
            view->password()->setText(QStringLiteral("secret"));
            QTest::qWait(50);

            const QImage shot = app.grab().toImage();
            // grab() returns device pixels, so the two sizes agree only at a scale factor of 1.
            QCOMPARE(shot.size(), QSize(480, 800));
            const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("login-480x800.png"));
            QVERIFY(shot.save(path));
            QSet<QRgb> colours;
            // Every fourth pixel in both directions gives 120 x 200 = 24000 samples. A window left
            // blank would yield only a few colours and fail the limit below.
            for (int y = 0; y < shot.height(); y += 4)
                for (int x = 0; x < shot.width(); x += 4)
                    colours.insert(shot.pixel(x, y));
            QVERIFY2(colours.size() > 20, qPrintable(QStringLiteral("only %1 colours").arg(colours.size())));
        }
        DatabaseHelper::closeDatabase();
        DatabaseHelper::setStorageDirectory(QString());
        ModuleShell::resetInstance();
    }
};

QTEST_MAIN(TestLoginView)
#include "tst_LoginView.moc"
