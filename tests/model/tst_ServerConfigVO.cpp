/*
 * Checks how a ServerConfigVO reads the attributes of its XML element and how updateVO() merges
 * another record into it. The tests build records over small elements and compare getters, stored
 * attribute text, or the change events that a ChangeSpy collects. Setters write through to the
 * element, so stored text is read back from it directly or through getXML().
 */
#include "model/ServerConfigVO.h"

#include "model/ModelTestUtil.h"

#include <QTest>

class TestServerConfigVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void remoteAccess_data();
    void remoteAccess();
    void fieldsOverAttributes();
    void updateVOWritesOnlyDifferences();
    void updateVONormalisesFlags();
};

void TestServerConfigVO::remoteAccess_data()
{
    QTest::addColumn<QString>("noCS"); // "<absent>" for none
    QTest::addColumn<bool>("enabled");
    // The flag is negative: a missing noCS or "false" leaves remote access on, while "1" and
    // "TRUE" turn it off.
    QTest::newRow("absent") << "<absent>" << true;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("TRUE") << "TRUE" << false;
    QTest::newRow("false") << "false" << true;
}

void TestServerConfigVO::remoteAccess()
{
    QFETCH(QString, noCS);
    QFETCH(bool, enabled);
    const auto e = XmlElement::create(u"serverConfig");
    if (noCS != "<absent>")
        e->setAttribute(u"noCS", noCS);
    ServerConfigVO config(e);
    QCOMPARE(config.isRemoteAccessEnabled(), enabled);
    config.setIsRemoteAccessEnabled(false);
    QVERIFY(!config.isRemoteAccessEnabled());
    // Turning access off stores the inverse, noCS="true", whether the attribute was absent or
    // "false" before.
    if (enabled)
        QCOMPARE(e->attribute(u"noCS"), QStringLiteral("true"));
}

void TestServerConfigVO::fieldsOverAttributes()
{
    // Several getters are named differently from their attributes, such as termsURL for
    // termsOfUseURL() and brandingLogoLink for bannerLink().
    ServerConfigVO config(xml(R"(<serverConfig release="2.1" termsURL="/t" quickTourVideoURL="/q" brandingLogoLink="/b" isOnlyUSBStorage="1" portal="p"/>)"));
    QCOMPARE(config.release(), QStringLiteral("2.1"));
    QCOMPARE(config.termsOfUseURL(), QStringLiteral("/t"));
    QCOMPARE(config.quickTourURL(), QStringLiteral("/q"));
    QCOMPARE(config.bannerLink(), QStringLiteral("/b"));
    QCOMPARE(config.portalName(), QStringLiteral("p"));
    QVERIFY(config.isUSBSoloStorage());
    QVERIFY(!config.isRemote());
}

void TestServerConfigVO::updateVOWritesOnlyDifferences()
{
    const char *text = R"(<serverConfig release="2.1" productName="Box" isRemote="true"/>)";
    ServerConfigVO held(xml(text));
    ChangeSpy spy(held);
    held.updateVO(ServerConfigVO(xml(text)));
    QVERIFY(spy.events.empty());
    // Still the three attributes of the text: an update adds none for fields that neither record
    // has.
    QCOMPARE(held.getXML()->attributeCount(), 3);

    held.updateVO(ServerConfigVO(xml(R"(<serverConfig release="2.2" productName="Box" isRemote="true"/>)")));
    QCOMPARE(spy.properties(), QStringList{"release"});
    QCOMPARE(held.release(), QStringLiteral("2.2"));
}

void TestServerConfigVO::updateVONormalisesFlags()
{
    ServerConfigVO held(xml(R"(<serverConfig/>)"));
    // The incoming "1" is stored as the word "true", not copied as it stands.
    held.updateVO(ServerConfigVO(xml(R"(<serverConfig isRemote="1" noCS="1"/>)")));
    QCOMPARE(held.getXML()->attribute(u"isRemote"), QStringLiteral("true"));
    QCOMPARE(held.getXML()->attribute(u"noCS"), QStringLiteral("true"));
    QVERIFY(!held.isRemoteAccessEnabled());
}

QTEST_GUILESS_MAIN(TestServerConfigVO)
#include "tst_ServerConfigVO.moc"
