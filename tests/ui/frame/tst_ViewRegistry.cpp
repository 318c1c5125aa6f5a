/*
 * Checks how ViewRegistry finds a screen class from a name or a meta-object and how it makes a
 * screen, either through a registered factory or through the class's invokable constructor. The
 * registry is static and shared by the tests, so cleanup() empties it after each one. Created
 * screens are handed to the caller, and the tests hold them in unique_ptr.
 */
#include "ui/frame/OvView.h"
#include "ui/frame/ViewRegistry.h"

#include <QtTest>

#include <memory>

// The registry can make this one from its meta-object alone, with or without a registration.
class PlainScreen : public OvView
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit PlainScreen(QWidget *parent = nullptr) : OvView(parent) {}
};

// A screen the invokable constructor cannot make: only a factory can.
class BuiltScreen : public OvView
{
    Q_OBJECT

public:
    explicit BuiltScreen(const QString &tag) : OvView(nullptr) { setObjectName(tag); }
};

// Could be made from its meta-object but is no OvView, so its base class is the one reason to
// refuse it.
class NotAScreen : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit NotAScreen(QWidget *parent = nullptr) : QWidget(parent) {}
};

class TestViewRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Also drops factories that hold references to a test's local variables, which are gone once
    // the test has returned.
    void cleanup() { ViewRegistry::clear(); }

    void classesAreFoundByRegisteredName()
    {
        ViewRegistry::registerView<PlainScreen>();
        QCOMPARE(ViewRegistry::toViewClass(QStringLiteral("PlainScreen")), &PlainScreen::staticMetaObject);
        // A meta-object inside the variant comes back as it is, though BuiltScreen was never
        // registered. A name has to be registered first, and a value of another type, such as 42,
        // gives null.
        QCOMPARE(ViewRegistry::toViewClass(QVariant::fromValue(&BuiltScreen::staticMetaObject)),
                 &BuiltScreen::staticMetaObject);
        QVERIFY(!ViewRegistry::toViewClass(QStringLiteral("NoSuchView")));
        QVERIFY(!ViewRegistry::toViewClass(42));
        ViewRegistry::clear();
        QVERIFY(!ViewRegistry::viewClassNamed(QStringLiteral("PlainScreen")));
    }

    void somethingThatIsNoScreenIsNotRegistered()
    {
        ViewRegistry::registerView(&NotAScreen::staticMetaObject);
        ViewRegistry::registerView(nullptr);
        QVERIFY(!ViewRegistry::viewClassNamed(QStringLiteral("NotAScreen")));
        // Refusing the registration is not enough: create() also accepts classes that were never
        // registered, so it has to check the type itself.
        QVERIFY(!ViewRegistry::create(&NotAScreen::staticMetaObject));
        QVERIFY(!ViewRegistry::create(nullptr));
    }

    void theFactoryMakesARegisteredScreen()
    {
        int made = 0;
        // The counter becomes the tag. Two calls to create() must give "1" and "2", which shows
        // that the factory runs for each call and that no screen is reused.
        ViewRegistry::registerView<BuiltScreen>([&made] { return new BuiltScreen(QString::number(++made)); });
        std::unique_ptr<OvView> first(ViewRegistry::create(&BuiltScreen::staticMetaObject));
        std::unique_ptr<OvView> second(ViewRegistry::create(&BuiltScreen::staticMetaObject));
        QVERIFY(qobject_cast<BuiltScreen *>(first.get()));
        QCOMPARE(first->objectName(), QStringLiteral("1"));
        QCOMPARE(second->objectName(), QStringLiteral("2"));
        // Without a factory, and for a class never registered: the invokable constructor.
        ViewRegistry::registerView<PlainScreen>();
        std::unique_ptr<OvView> plain(ViewRegistry::create(&PlainScreen::staticMetaObject));
        QVERIFY(qobject_cast<PlainScreen *>(plain.get()));
        ViewRegistry::clear();
        // After clear() the class is unknown to the registry, yet its invokable constructor still
        // serves.
        plain.reset(ViewRegistry::create(&PlainScreen::staticMetaObject));
        QVERIFY(qobject_cast<PlainScreen *>(plain.get()));
        // Nothing can make a screen without an invokable constructor once its factory is gone.
        QVERIFY(!ViewRegistry::create(&BuiltScreen::staticMetaObject));
    }

    void aLaterRegistrationOfTheNameReplacesTheFactory()
    {
        ViewRegistry::registerView<BuiltScreen>([] { return new BuiltScreen(QStringLiteral("old")); });
        // Same class and so the same name. The tag of the created screen tells which of the two
        // factories was used.
        ViewRegistry::registerView<BuiltScreen>([] { return new BuiltScreen(QStringLiteral("new")); });
        std::unique_ptr<OvView> view(ViewRegistry::create(&BuiltScreen::staticMetaObject));
        QCOMPARE(view->objectName(), QStringLiteral("new"));
    }
};

QTEST_MAIN(TestViewRegistry)
#include "tst_ViewRegistry.moc"
