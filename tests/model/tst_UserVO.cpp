/*
 * Checks the user record and its smaller companions, the session and the token, as views over XML
 * elements. A UserVO shares the element it is given: getters read from it, setters write to it,
 * and preference records built from its children write into the same tree. A ChangeSpy confirms
 * that a setter reports a change just when the value it reads differs from the new one. The
 * remaining tests cover missing elements, cloning and use after dispose().
 */
#include "model/CSAuthTokenVO.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"

#include "model/ModelTestUtil.h"

#include <QTest>

class TestUserVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionId_data();
    void sessionId();
    void tokenFields();
    void recordSharesItsElement();
    void cloneIsBaseRecordOverCopy();
    void disposedRecordReadsEmpty();
    void flagsFollowToolboxRule();
    void usernameEvents();
    void listsFromChildren();
    void emptyUser();
    void preferencesShareUserElement();
    void updatePreference();
};

void TestUserVO::sessionId_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("id");
    // The id is what follows the last slash of href. Without a slash it is the whole text, and
    // with a trailing slash nothing is left, so the id is empty, as it is when href is missing.
    QTest::newRow("path") << R"(<session href="/api/2.0/rest/sessions/abc123"/>)" << "abc123";
    QTest::newRow("no slash") << R"(<session href="abc123"/>)" << "abc123";
    QTest::newRow("trailing slash") << R"(<session href="/sessions/"/>)" << "";
    QTest::newRow("absent") << R"(<session/>)" << "";
}

void TestUserVO::sessionId()
{
    QFETCH(QString, element);
    QFETCH(QString, id);
    const auto e = xml(element.toUtf8().constData());
    MarvossSessionVO session(e);
    QCOMPARE(session.id(), id);
    e->setAttribute(u"href", u"/sessions/other");
    QCOMPARE(session.id(), id); // taken once, when built
    // href() reads the element afresh each time, so from here on it no longer matches the stored
    // id.
    QCOMPARE(session.href(), QStringLiteral("/sessions/other"));
}

void TestUserVO::tokenFields()
{
    // The attribute names differ from the getters: marvoss feeds portalName(), auth feeds
    // authToken() and url feeds cpeURL().
    CSAuthTokenVO token(xml(R"(<session marvoss="home" username="ann" auth="T0K" url="https://10.0.0.2:443"/>)"));
    QCOMPARE(token.portalName(), QStringLiteral("home"));
    QCOMPARE(token.username(), QStringLiteral("ann"));
    QCOMPARE(token.authToken(), QStringLiteral("T0K"));
    QCOMPARE(token.cpeURL(), QStringLiteral("https://10.0.0.2:443"));
}

void TestUserVO::recordSharesItsElement()
{
    const auto e = xml(R"(<user username="ann"/>)");
    UserVO user(e);
    // Compares pointers: the record keeps the caller's element, not a copy. The steps below show
    // it in both directions, first an outside edit seen by the getter, then a setter seen in the
    // element.
    QCOMPARE(user.getXML(), e);
    e->setAttribute(u"username", u"bob");
    QCOMPARE(user.username(), QStringLiteral("bob"));
    user.setDisplayName("Bob");
    QCOMPARE(e->attribute(u"displayName"), QStringLiteral("Bob"));
}

void TestUserVO::cloneIsBaseRecordOverCopy()
{
    UserVO user(xml(R"(<user username="ann"><mediaSources><mediaSource id="MyLibrary"/></mediaSources></user>)"));
    const std::shared_ptr<RemoteVOBase> copy = user.clone();
    // The clone is a plain RemoteVOBase, so the typed getters are gone and its values have to be
    // read with getAttribute(). Code that needs a UserVO cannot cast the clone back to one.
    QVERIFY(!std::dynamic_pointer_cast<UserVO>(copy));
    QVERIFY(copy->getXML() != user.getXML());
    // The element is copied too, so a write to the clone must not reach the original.
    copy->getXML()->setAttribute(u"username", u"changed");
    QCOMPARE(user.username(), QStringLiteral("ann"));
    QCOMPARE(copy->getAttribute(u"username"), QStringLiteral("changed"));
}

void TestUserVO::disposedRecordReadsEmpty()
{
    UserVO user(xml(R"(<user username="ann"/>)"));
    user.dispose();
    // After dispose() the record has no element. Text then reads empty and flags read false, so
    // late callers get defaults.
    QVERIFY(!user.getXML());
    QCOMPARE(user.username(), QString());
    user.setUsername("x"); // ignored, no crash
    QVERIFY(!user.isAdmin());
}

void TestUserVO::flagsFollowToolboxRule()
{
    // "1" and "true" in any case count as true. Other text, such as "yes", and a missing attribute
    // count as false.
    const auto e = xml(R"(<user isAdmin="1" isGuest="TRUE" isMarvossUser="yes"/>)");
    UserVO user(e);
    QVERIFY(user.isAdmin());
    QVERIFY(user.isGuest());
    QVERIFY(!user.isMarvossUser());
    QVERIFY(!user.isFamilyMember());
    ChangeSpy spy(user);
    user.setIsAdmin(true); // reads true already: "1" stays
    QCOMPARE(e->attribute(u"isAdmin"), QStringLiteral("1"));
    QVERIFY(spy.events.empty());
    user.setIsAdmin(false);
    QCOMPARE(e->attribute(u"isAdmin"), QStringLiteral("false"));
    user.setIsFamilyMember(false); // absent reads false: not created
    QVERIFY(!e->hasAttribute(u"isFamilyMember"));
    // Three setter calls leave one event, because the first and the last asked for the value that
    // the flag already read as.
    QCOMPARE(spy.properties(), QStringList{"isAdmin"});
}

void TestUserVO::usernameEvents()
{
    UserVO user(xml(R"(<user username="ann"/>)"));
    ChangeSpy spy(user);
    user.setUsername("ann");
    QVERIFY(spy.events.empty());
    user.setUsername("bob");
    QCOMPARE(spy.events.size(), size_t(1));
    QCOMPARE(spy.events[0].property, QStringLiteral("username"));
    // The event carries both values, so the old one must be read before the element is
    // overwritten.
    QCOMPARE(spy.events[0].oldValue.toString(), QStringLiteral("ann"));
    QCOMPARE(spy.events[0].newValue.toString(), QStringLiteral("bob"));
}

void TestUserVO::listsFromChildren()
{
    // The lists come from container children of the user element, and uri() comes from href. This
    // user has no contacts container, which gives an empty list rather than an error.
    UserVO user(xml(R"(<user href="/u/ann" albumsURI="/u/ann/a">
        <mediaSources><mediaSource id="MyLibrary" href="/m1" backupHref="/b1" name="Mine"/>
                      <mediaSource id="FamilyLibrary" href="/m2" name="Family"/></mediaSources>
        <preferences><preference name="theme" value="dark"/><preference name="locale" value="fr_FR"/></preferences></user>)"));
    QCOMPARE(user.uri(), QStringLiteral("/u/ann"));
    const auto sources = user.mediaSources();
    QCOMPARE(sources.size(), 2);
    QCOMPARE(sources[0]->id(), QStringLiteral("MyLibrary"));
    QCOMPARE(sources[0]->backupUri(), QStringLiteral("/b1"));
    QCOMPARE(sources[1]->uri(), QStringLiteral("/m2"));
    QCOMPARE(sources[1]->backupUri(), QString(""));
    QCOMPARE(user.getPreference("locale")->value(), QStringLiteral("fr_FR"));
    QVERIFY(user.contacts().isEmpty());
}

void TestUserVO::emptyUser()
{
    UserVO user(xml("<user/>"));
    QVERIFY(user.mediaSources().isEmpty());
    QVERIFY(user.userPreferences().isEmpty());
    // A lookup in a missing list gives a null pointer, so callers must test the result before
    // using it.
    QVERIFY(!user.getPreference("locale"));
    QVERIFY(!user.getContact("a@b"));
}

void TestUserVO::preferencesShareUserElement()
{
    const auto e = xml(R"(<user><preferences><preference name="locale" value="en_US"/></preferences></user>)");
    UserVO user(e);
    // The preference record wraps the child element inside the user's tree. Setting its value
    // therefore changes the XML of the user, with no separate step to write it back.
    user.getPreference("locale")->setValue("de_DE");
    QVERIFY(e->toXmlString().contains(R"(value="de_DE")"));
}

void TestUserVO::updatePreference()
{
    UserVO user(xml(R"(<user><preferences><preference name="a"/><preference name="locale"/><preference name="c"/></preferences></user>)"));
    auto replacement = std::make_shared<PreferenceVO>(xml(R"(<preference name="locale" value="x"/>)"));
    user.updatePreference(replacement);
    // The entry with the same name is replaced in place: the new object itself sits at index 1,
    // and the list keeps its length and order.
    QCOMPARE(user.userPreferences().at(1), replacement);
    QCOMPARE(user.userPreferences().size(), 3);
    const auto before = user.userPreferences();
    user.updatePreference(std::make_shared<PreferenceVO>(xml(R"(<preference name="unknown"/>)")));
    // A name that is not in the list is ignored, not appended. The lists hold pointers, so
    // equality means the very same records.
    QCOMPARE(user.userPreferences(), before);
}

QTEST_GUILESS_MAIN(TestUserVO)
#include "tst_UserVO.moc"
