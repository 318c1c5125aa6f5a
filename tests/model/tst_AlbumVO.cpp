/*
 * Checks how an album turns the sharing and service elements of a reply into flags, dates and a
 * contact list, and how getXML writes them back into the same element. Fixtures are mostly parsed
 * with xml() and passed to AlbumVO::create, which skips the asset cache; getXmlTwiceIsStable goes
 * through ToolBox to get real file children. The last tests cover merging one album into another
 * and the group that holds the albums of one owner.
 */
#include "model/AlbumVO.h"
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/UserAlbumVO.h"
#include "remote/ToolBox.h"

#include "model/ModelTestUtil.h"

#include <QTest>

namespace {
// Collects the "with" value of each share in document order. The element must already have a
// sharing child, since the result of firstChild is used unchecked; getXML on an album supplies one
// even when nothing is shared.
QStringList shareOrder(const XmlElement::Ptr &e)
{
    QStringList order;
    for (const auto &share : e->firstChild(u"sharing")->children())
        order.append(share->attribute(u"with"));
    return order;
}
} // namespace

class TestAlbumVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The cache is one object for the whole process, so nodes registered by a test that builds
    // through ToolBox would otherwise be found by the next one.
    void cleanup() { AssetCache::instance().dispose(); }
    void withoutElement();
    void canDownloadIsExact();
    void readsSharing();
    void writesSharesInFixedOrder();
    void datesWrittenWithTwoDigits();
    void emptyContactShareIsLeftOut();
    void getXmlTwiceIsStable();
    void externalServices();
    void newContacts();
    void updateVOTakesSharing();
    void ownerGroup();
};

// An album made from nothing has usable defaults: type "folder", download allowed, nothing shared.
// Its XML still carries an empty sharing element.
void TestAlbumVO::withoutElement()
{
    const auto album = AlbumVO::create();
    QCOMPARE(album->type(), QStringLiteral("folder"));
    QVERIFY(album->canDownload());
    QVERIFY(!album->isShared());
    const auto e = album->getXML();
    QVERIFY(e->firstChild(u"sharing"));
    QCOMPARE(e->firstChild(u"sharing")->childCount(), 0);
}

// The value is compared with exactly "true", so "TRUE" reads as false. An album with no element at
// all reads true instead, as withoutElement shows.
void TestAlbumVO::canDownloadIsExact()
{
    QVERIFY(!AlbumVO::create(xml(R"(<file type="folder" canDownload="TRUE"/>)"))->canDownload());
    QVERIFY(!AlbumVO::create(xml(R"(<file type="folder" canDownload="false"/>)"))->canDownload());
}

void TestAlbumVO::readsSharing()
{
    // One reply holds the known kinds of share plus a share with an unknown "with" and one with no
    // attributes; those two must not disturb the reading of the others. The second contact has
    // neither a name nor an href.
    const auto album = AlbumVO::create(xml(R"(<file type="folder" canDownload="true">
        <sharing><share with="public" until="2012-03-05"/><share with="family"/><share with="dma"/>
          <share with="contacts" withPassword="true" until="2012-01-02">
            <contact DisplayName="Bo" email="bo@x" href="/c/bo"/><contact email="new@x"/></share>
          <share with="somebody"/><share/></sharing></file>)"));
    QVERIFY(album->shareWithDMA());
    QVERIFY(album->shareWithFamily());
    QVERIFY(!album->shareWithFamilyExpires().isValid());
    // A date without a time is read as local midnight, so the expected value is built with
    // Qt::LocalTime rather than UTC.
    QCOMPARE(album->shareWithPublicExpires(), QDateTime(QDate(2012, 3, 5), QTime(0, 0), Qt::LocalTime));
    QVERIFY(album->shareWithPassword());
    QCOMPARE(album->shareWithContactsList()->size(), 2);
    QCOMPARE(album->shareWithContactsList()->at(0)->contactURI(), QStringLiteral("/c/bo"));
    QCOMPARE(album->shareWithContactsList()->at(1)->contactName(), QString(""));
    QVERIFY(album->isShared());
}

void TestAlbumVO::writesSharesInFixedOrder()
{
    // The input order is public, family, dma, the reverse of what is written, so a writer that
    // merely kept the incoming order would fail here.
    const auto album = AlbumVO::create(xml(R"(<file type="folder" canDownload="true">
        <sharing><share with="public"/><share with="family" until="2013-11-20"/><share with="dma"/></sharing></file>)"));
    const auto e = album->getXML();
    QCOMPARE(shareOrder(e), QStringList({"dma", "family", "public"}));
    const auto shares = e->firstChild(u"sharing")->children();
    QCOMPARE(shares[1]->attribute(u"until"), QStringLiteral("2013-11-20"));
    // Index 2 is the public share, which came without a date and must not gain one.
    QVERIFY(!shares[2]->hasAttribute(u"until"));
}

void TestAlbumVO::datesWrittenWithTwoDigits()
{
    const auto album = AlbumVO::create();
    album->setShareWithPublic(true);
    // The time of day is dropped on writing: 5 March 2012 at 15:00 becomes "2012-03-05", with
    // month and day padded to two digits.
    album->setShareWithPublicExpires(QDateTime(QDate(2012, 3, 5), QTime(15, 0), Qt::LocalTime));
    QCOMPARE(album->getXML()->firstChild(u"sharing")->children()[0]->attribute(u"until"), QStringLiteral("2012-03-05"));
    QVERIFY(!AlbumVO::readShareDate("soon").isValid());
    // The text has the right shape but names a day that doesn't exist, and reads as an invalid
    // date instead of rolling over into March.
    QVERIFY(!AlbumVO::readShareDate("2012-02-30").isValid());
}

void TestAlbumVO::emptyContactShareIsLeftOut()
{
    const auto album = AlbumVO::create();
    // Switching the contacts share on is not enough to get it written; it appears once the list
    // has a contact.
    album->setShareWithContacts(true);
    QCOMPARE(shareOrder(album->getXML()), QStringList());
    album->addContactEmail("a@x");
    // The same address is added twice on purpose: the single child checked below shows that the
    // second call adds no duplicate.
    album->addContactEmail("a@x");
    const auto share = album->getXML()->firstChild(u"sharing")->children()[0];
    QCOMPARE(share->attribute(u"with"), QStringLiteral("contacts"));
    QVERIFY(!share->hasAttribute(u"withPassword"));
    QCOMPARE(share->childCount(), 1);
    QCOMPARE(share->children()[0]->attributeNames(), QStringList({"DisplayName", "href", "email"}));
}

void TestAlbumVO::getXmlTwiceIsStable()
{
    // The fixture has two sharing elements, which getXML must merge into one, and is built through
    // ToolBox so that the files become child nodes to be written as well.
    const auto album = std::dynamic_pointer_cast<AlbumVO>(ToolBox::buildAssetVO(xml(R"(<file type="folder" canDownload="true" href="/al" nbFiles="2" mediafilter="all">
        <sharing><share with="dma"/></sharing><sharing><share with="family"/></sharing>
        <file type="image" href="/al/1"/><file type="image" href="/al/2"/></file>)")));
    QVERIFY(album);
    const auto first = album->getXML();
    // The text is copied before getXML runs again. Both calls return the same live element, so
    // comparing the elements afterwards could not reveal a change.
    const QString once = first->toXmlString();
    QCOMPARE(album->getXML(), first);
    QCOMPARE(album->getXML()->toXmlString(), once);
    QCOMPARE(first->childrenNamed(u"sharing").size(), size_t(1));
    QCOMPARE(first->childrenNamed(u"file").size(), size_t(2));
    QVERIFY(first->children().back()->hasName(u"file")); // files after the sharing parts
    QVERIFY(first->children().front()->hasName(u"sharing"));
}

void TestAlbumVO::externalServices()
{
    const auto album = AlbumVO::create(xml(R"(<file type="folder" canDownload="true">
        <externalServices><service name="flickr"/><service name="picasa"/></externalServices></file>)"));
    QVERIFY(album->shareWithFlickr());
    QVERIFY(!album->shareWithFacebook());
    album->setShareWithFacebook(true);
    QVERIFY(!album->isShared()); // outside services do not count
    auto services = album->getXML()->firstChild(u"externalServices");
    // Flickr and picasa came in and facebook was switched on, yet the count is 2 and not 3: with
    // one of the two known services on, the element is rewritten rather than added to.
    QCOMPARE(services->childCount(), 2);
    QCOMPARE(services->children()[0]->attribute(u"name"), QStringLiteral("facebook"));
    // Both off: the two services leave the element, another service stays.
    const auto other = AlbumVO::create(xml(R"(<file type="folder" canDownload="true">
        <externalServices><service name="flickr"/><service name="picasa"/></externalServices></file>)"));
    other->setShareWithFlickr(false);
    services = other->getXML()->firstChild(u"externalServices");
    QCOMPARE(services->childCount(), 1);
    QCOMPARE(services->children()[0]->attribute(u"name"), QStringLiteral("picasa"));
}

void TestAlbumVO::newContacts()
{
    // A contact counts as new while its href is empty, so the one with "/c/a" is passed over and
    // "B" is returned.
    const auto album = AlbumVO::create();
    album->shareWithContactsList()->append(std::make_shared<ContactVO>("A", "a@x", "/c/a"));
    QVERIFY(!album->hasNewContacts());
    album->shareWithContactsList()->append(std::make_shared<ContactVO>("B", "b@x", ""));
    QVERIFY(album->hasNewContacts());
    QCOMPARE(album->getNewContacts().size(), size_t(1));
    QCOMPARE(album->getNewContacts()[0]->contactEmail(), QStringLiteral("b@x"));
    const auto contactXml = album->getNewContacts()[0]->getXML();
    // A contact's own XML leaves out an empty href, whereas the share an album writes lists href
    // even for a contact added by address alone, as emptyContactShareIsLeftOut shows.
    QVERIFY(!contactXml->hasAttribute(u"href"));
    QCOMPARE(ContactVO().getXML()->attribute(u"DisplayName"), QString(""));
}

void TestAlbumVO::updateVOTakesSharing()
{
    // The mediaSourceRoot value would make a plain folder keep its name in a merge; it is set here
    // to show that an album takes the new one.
    const auto live = AlbumVO::create(xml(R"(<file type="folder" canDownload="true" name="old" mediaSourceRoot="x"/>)"));
    const auto fresh = AlbumVO::create(xml(R"(<file type="folder" canDownload="false" name="new" ownerFullName="Ann" coverURI="/c">
        <sharing><share with="family" until="2014-01-01"/><share with="contacts"><contact email="e@x"/></share></sharing></file>)"));
    live->updateVO(*fresh);
    // This compares pointers: after the merge both albums hold the same list object, so a contact
    // added through one is seen through the other.
    QCOMPARE(live->shareWithContactsList(), fresh->shareWithContactsList());
    QVERIFY(live->shareWithFamily());
    QCOMPARE(live->shareWithFamilyExpires(), fresh->shareWithFamilyExpires());
    QVERIFY(!live->canDownload());
    QCOMPARE(live->owner(), QStringLiteral("Ann"));
    QCOMPARE(live->albumCover(), QStringLiteral("/c"));
    QCOMPARE(live->name(), QStringLiteral("new")); // albums always take the name
    // A plain folder carries no sharing, so merging one into the album must leave the existing
    // shares as they are.
    const auto folder = FolderVO::create(xml(R"(<file type="folder" name="plain"/>)"));
    live->updateVO(*folder);
    QVERIFY(live->shareWithFamily());
}

void TestAlbumVO::ownerGroup()
{
    UserAlbumVO group;
    QVERIFY(group.owner().isEmpty());
    // Both getters return the same list object, not copies.
    QCOMPARE(group.getAlbums(), group.albums());
    ChangeSpy spy(group);
    group.setOwner("Ann");
    const auto album = AlbumVO::create();
    group.addAlbum(album);
    QCOMPARE(group.albums()->size(), 1);
    QCOMPARE(group.albums()->at(0), album);
    // Only the owner change is announced by the group; adding an album raises no propertyChange on
    // it.
    QCOMPARE(spy.properties(), QStringList{"owner"});
}

QTEST_GUILESS_MAIN(TestAlbumVO)
#include "tst_AlbumVO.moc"
