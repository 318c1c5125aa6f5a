/*
 * Checks the ToolBox functions that turn XML into model records (ads, themes, storage devices,
 * contacts, media sources, assets) and the queries that run on the finished records. Most tests
 * parse a small literal document, call one builder and compare the result field by field. Some
 * results also depend on shared state: the current user comes from the provider set in
 * ModelContext, and built assets can be looked up in AssetCache. Both are reset after each test.
 */
#include "model/AdVO.h"
#include "model/AlbumTheme.h"
#include "model/AlbumVO.h"
#include "model/AssetCache.h"
#include "model/ContactVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/ModelContext.h"
#include "model/StorageDeviceVO.h"
#include "model/ToolBoxBuilders.h"
#include "model/UserVO.h"

#include "model/ModelTestUtil.h"

#include <QTest>

class TestToolBoxBuilders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // The providers and the cache outlive a test object's method, so a user or an asset left
        // here would show up in the next test. mainStorageNames() in particular starts by relying
        // on there being no user.
        ModelContext::setProviders({});
        AssetCache::instance().dispose();
    }
    void ad_data();
    void ad();
    void themesInLocale();
    void themeKeepsEveryStyle();
    void storageDevicesPermanentFirst();
    void mainStorageNames();
    void contactsAndSources();
    void contentsLabel();
    void externalStorageChild();
    void recordQueries();
};

void TestToolBoxBuilders::ad_data()
{
    QTest::addColumn<QString>("display"); // "<absent>" for none
    QTest::addColumn<bool>("shown");
    // The match is exact and case-sensitive: lower-case "no" hides the ad, but "No" and even
    // "false" leave it shown.
    QTest::newRow("no") << "no" << false;
    QTest::newRow("No") << "No" << true;
    QTest::newRow("false") << "false" << true;
    QTest::newRow("absent") << "<absent>" << true;
}

void TestToolBoxBuilders::ad()
{
    QFETCH(QString, display);
    QFETCH(bool, shown);
    const auto e = xml(R"(<ad id="7"><content href="/c" height="60" duration="x" type="image"/><link href="/l"/></ad>)");
    if (display != "<absent>")
        e->setAttribute(u"display", display);
    const auto ad = ToolBox::buildAd(e);
    QCOMPARE(ad->display(), shown);
    // A hidden ad takes nothing from its element. Although the XML has id 7 and height 60, the
    // numbers read -1 and the strings are null. The test uses isNull() because a null QString
    // compares equal to an empty one.
    if (!shown) {
        QCOMPARE(ad->id(), -1.0);
        QCOMPARE(ad->width(), -1.0);
        QCOMPARE(ad->height(), -1.0);
        QCOMPARE(ad->duration(), -1.0);
        QVERIFY(ad->contentHref().isNull() && ad->linkHref().isNull() && ad->type().isNull());
        return;
    }
    QCOMPARE(ad->id(), 7.0);
    QCOMPARE(ad->contentHref(), QStringLiteral("/c"));
    QCOMPARE(ad->linkHref(), QStringLiteral("/l"));
    // Numbers have three outcomes here: a missing attribute gives 0, "60" gives 60, and text that
    // is no number, such as "x", gives NaN.
    QCOMPARE(ad->width(), 0.0); // no width attribute
    QCOMPARE(ad->height(), 60.0);
    QVERIFY(qIsNaN(ad->duration()));
    QCOMPARE(ad->type(), QStringLiteral("image"));
}

void TestToolBoxBuilders::themesInLocale()
{
    // The first theme sits inside a group and the second directly under the root; both must be
    // found, in document order. The requested locale picks the name, so the first theme reads
    // "Blue" although "Bleu" comes first.
    const auto themes = ToolBox::buildThemes(xml(R"(<themes><group>
        <theme id="1" href="/t/1"><names><name locale="fr_FR" value="Bleu"/><name locale="en_US" value="Blue"/></names>
          <styles><style property="color" value="red"/><style property="background-color" value="#00f"/></styles></theme></group>
        <theme id="2" href="/t/2"><names><name locale="fr_FR" value="Vert"/></names></theme></themes>)"), "en_US");
    QCOMPARE(themes.size(), 2);
    QCOMPARE(themes[0]->name(), QStringLiteral("Blue"));
    QCOMPARE(themes[0]->locale(), QStringLiteral("en_US"));
    // "background-image-tile" is listed although the XML has no such style, and its value is
    // empty. "color" is in the XML but not in the list, and asking for it gives the text
    // "undefined", as for an unknown style. Compare buildTheme() in the next test, which does keep
    // "color".
    QCOMPARE(themes[0]->stylePropertiesList(), QStringList({"background-image-tile", "background-color"}));
    QCOMPARE(themes[0]->getStyleByName("background-color"), QStringLiteral("#00f"));
    QCOMPARE(themes[0]->getStyleByName("background-image-tile"), QString(""));
    QCOMPARE(themes[0]->getStyleByName("color"), QStringLiteral("undefined"));
    // This theme has just a French name. There is no fallback to another locale: both name and
    // locale stay empty.
    QCOMPARE(themes[1]->name(), QString(""));
    QCOMPARE(themes[1]->locale(), QString(""));
    QCOMPARE(AlbumTheme("i", "h", "n").locale(), QStringLiteral("en_US"));
}

void TestToolBoxBuilders::themeKeepsEveryStyle()
{
    // The second style lies one level deeper, under another element, and is still collected. The
    // later value wins, so "color" reads "blue", but the property list is not stripped of
    // duplicates and names it twice.
    const auto theme = ToolBox::buildTheme(xml(R"(<theme id="1"><styles><style property="color" value="red"/>
        <x><style property="color" value="blue"/></x></styles></theme>)"), "en_US");
    QCOMPARE(theme->getStyleByName("color"), QStringLiteral("blue"));
    QCOMPARE(theme->stylePropertiesList(), QStringList({"color", "color"}));
    QCOMPARE(theme->getStyleByName("font-family"), QStringLiteral("undefined"));
}

void TestToolBoxBuilders::storageDevicesPermanentFirst()
{
    auto user = std::make_shared<UserVO>(xml(R"(<user><mediaSources><mediaSource id="MyLibrary" name="Mine"/>
        <mediaSource id="ExternalStorage" name="USB"/><mediaSource id="FamilyLibrary" name="Family"/></mediaSources></user>)"));
    // The lambda holds its own shared pointer, so the user lives as long as the provider does.
    ModelContext::setProviders({.user = [user] { return user; }});
    // The USB stick comes first in the report, yet the permanent device must come first in the
    // result.
    const auto devices = ToolBox::buildStorageDevices(xml(R"(<report>
        <usb_device><isMainStorage>false</isMainStorage><vendor>Stick</vendor><bustype>usb2</bustype><capacity>2048</capacity>
          <freespace>10</freespace><space_warning>almost_full</space_warning>
          <partitions><partition mountpoint="A"/><partition mountpoint="B"/></partitions></usb_device>
        <permanent_device><capacity>1.5</capacity><freespace>1</freespace><space_warning>full</space_warning></permanent_device>
        </report>)"));
    QCOMPARE(devices.size(), 2);
    // The permanent device gives no vendor, and its name is "Internal disk"; the stick is named
    // after its vendor.
    QCOMPARE(devices[0]->name(), QStringLiteral("Internal disk"));
    QVERIFY(devices[0]->isMainStorage());
    // The locations of the main storage are the names of the user's media sources without
    // ExternalStorage, hence "Mine, Family" and no "USB". A USB device lists the mount points of
    // its partitions instead, "A, B".
    QCOMPARE(devices[0]->storageLocations(), QStringLiteral("Mine, Family"));
    QVERIFY(devices[0]->isDeviceFull());
    QCOMPARE(devices[0]->size(), 1.5);
    QCOMPARE(devices[1]->name(), QStringLiteral("Stick"));
    QCOMPARE(devices[1]->port(), QStringLiteral("usb2"));
    QVERIFY(!devices[1]->isMainStorage());
    QCOMPARE(devices[1]->storageLocations(), QStringLiteral("A, B"));
    QCOMPARE(devices[1]->spaceWarning(), QStringLiteral("almost_full"));
}

void TestToolBoxBuilders::mainStorageNames()
{
    QVERIFY(ToolBox::getMainStorageMediaSourcesNamesCSV().isNull()); // no user
    auto user = std::make_shared<UserVO>(xml(R"(<user><mediaSources><mediaSource id="ExternalStorage" name="USB"/></mediaSources></user>)"));
    ModelContext::setProviders({.user = [user] { return user; }});
    // A user whose one source is ExternalStorage has nothing on the main storage. The result is
    // null, the same as with no user at all.
    QVERIFY(ToolBox::getMainStorageMediaSourcesNamesCSV().isNull());
    QVERIFY(ToolBox::getExternalStorageMountsCSV(xml("<usb_device/>")).isNull());
}

void TestToolBoxBuilders::contactsAndSources()
{
    // The second contact has no attributes but still yields a record, so the list keeps one entry
    // per element; its missing email reads as empty text.
    const auto root = xml(R"(<r><contact DisplayName="Bo" email="bo@x" href="/c/1"/><contact/>
        <mediaSource id="MyLibrary" href="/m" name="Mine" backupHref="/b"/></r>)");
    const auto contacts = ToolBox::buildContacts(root->childrenNamed(u"contact"));
    QCOMPARE(contacts.size(), 2);
    QCOMPARE(contacts[0]->contactName(), QStringLiteral("Bo"));
    QCOMPARE(contacts[0]->contactURI(), QStringLiteral("/c/1"));
    QCOMPARE(contacts[1]->contactEmail(), QString(""));
    const auto sources = ToolBox::buildMediaSources(root->childrenNamed(u"mediaSource"));
    QCOMPARE(sources.size(), 1);
    QCOMPARE(sources[0]->backupUri(), QStringLiteral("/b"));
    QVERIFY(ToolBox::buildMediaSources({}).isEmpty());
    // This compares pointers: the lookup must return the record from the list itself, not an equal
    // copy. An id that is not in the list gives null.
    QCOMPARE(ToolBox::getMediaSourceByID(sources, "MyLibrary"), sources[0]);
    QVERIFY(!ToolBox::getMediaSourceByID(sources, "FamilyLibrary"));
}

void TestToolBoxBuilders::contentsLabel()
{
    const auto folder = FolderVO::create(xml(R"(<file nbFiles="3" nbFolders="2"/>)"));
    // The parentheses are on by default and the second argument drops them.
    QCOMPARE(ToolBox::buildContentsLabel(*folder), QStringLiteral("(3 files, 2 folders)"));
    QCOMPARE(ToolBox::buildContentsLabel(*folder, false), QStringLiteral("3 files, 2 folders"));
    // An album counts its files as "items" and names no folders. An image, below, has no contents
    // to count and gets a null label.
    const auto album = AlbumVO::create(xml(R"(<file type="folder" canDownload="true" nbFiles="4"/>)"));
    QCOMPARE(ToolBox::buildContentsLabel(*album), QStringLiteral("(4 items)"));
    QVERIFY(ToolBox::buildContentsLabel(*ImageVO::create()).isNull());
}

void TestToolBoxBuilders::externalStorageChild()
{
    // Building the outer folder also builds the nested assets and enters them in the cache, which
    // is how the photo can be fetched by its href below.
    const auto drive = ToolBox::buildAssetVO(xml(R"(<file type="folder" href="/usb" deviceHref="/dev/sdb1" nbFolders="1">
        <file type="folder" href="/usb/a" nbFiles="1"><file type="image" href="/usb/a/p"/></file></file>)"));
    const auto photo = AssetCache::instance().getAsset("/usb/a/p");
    // The photo has no deviceHref of its own. The answer comes from the drive two levels up, and
    // the path returned is "/usb", not that of the direct parent "/usb/a".
    QCOMPARE(ToolBox::isExternalStorageChild(*photo), std::make_pair(true, QStringLiteral("/usb")));
    const auto plain = ToolBox::buildAssetVO(xml(R"(<file type="image" href="/lib/p"/>)"));
    QCOMPARE(ToolBox::isExternalStorageChild(*plain), std::make_pair(false, QString()));
    QVERIFY(ToolBox::hasExternalDrive({plain, drive}));
    // Being stored on a drive does not make the photo a drive itself, so this list has none.
    QVERIFY(!ToolBox::hasExternalDrive({plain, photo}));
    drive->setMediaSourceRoot(true);
    QVERIFY(ToolBox::hasMediaSource({plain, drive}));
    QVERIFY(!ToolBox::hasMediaSource({plain}));
}

void TestToolBoxBuilders::recordQueries()
{
    const auto folder = FolderVO::create();
    // The element names do not matter: a, b and c all become folders, and nesting is kept.
    ToolBox::convertXMLToFolderVOList(xml(R"(<list><a name="one"><b name="two"/></a><c name="three"/></list>)"), folder);
    QCOMPARE(folder->getchildren()->size(), 2);
    // The count covers direct children: "one" and "three" make 2, while "two" belongs to "one".
    QCOMPARE(folder->numberFolders(), 2);
    QCOMPARE(folder->getChildAt(0)->type(), AssetVO::FOLDER_TYPE);
    QCOMPARE(folder->getChildAt(0)->getChildAt(0)->name(), QStringLiteral("two"));
}

QTEST_GUILESS_MAIN(TestToolBoxBuilders)
#include "tst_ToolBoxBuilders.moc"
