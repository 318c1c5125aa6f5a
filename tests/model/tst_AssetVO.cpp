/*
 * Checks the behaviour shared by the asset nodes: reading and writing attributes, sizing the child
 * list, merging pages of a folder, and cloning or disposing of trees. Most tests build a folder
 * from one reply, then build another reply with the same href; the cache returns the same node and
 * the second reply is merged into it as a page starting at a given position. Whether the merge
 * keeps or resets the loaded children depends on mtime and filter. Because state lives in the
 * shared cache, it is emptied around each test.
 */
#include "model/AlbumVO.h"
#include "model/AssetCache.h"
#include "model/AudioVO.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/VideoVO.h"
#include "remote/ToolBox.h"

#include "model/ModelTestUtil.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A folder reply whose children are photos i0..i(n-1) of the given folder.
QByteArray folderReply(const QString &href, int offset, int count, int total, const QString &mtime = "100",
                       const QString &filter = "all")
{
    // The total goes into both nbFiles and nbFilteredAssets with no folders, so the list has the
    // same size whichever count is used. Filter and mtime are filled in by one call, so that a
    // percent sign in the first cannot be replaced by the second.
    QByteArray out = QStringLiteral("<file type=\"folder\" name=\"F\" href=\"%1\" nbFiles=\"%2\" nbFolders=\"0\" "
                                    "nbFilteredAssets=\"%2\" mediafilter=\"%3\" mtime=\"%4\">")
                         .arg(href).arg(total).arg(filter, mtime).toUtf8();
    // Names carry the position in the folder, not in the page: offset 50 and count 10 give p50 to
    // p59. Tests can thus tell from a name whether a child landed in its slot.
    for (int i = offset; i < offset + count; ++i)
        out += QStringLiteral("<file type=\"image\" name=\"p%1\" href=\"%2/p%1\" mtime=\"1\"/>").arg(i).arg(href).toUtf8();
    out += "</file>";
    return out;
}

// Builds through the cache, so a known href is merged into its node. The start is the position in
// the folder that the first child of the reply takes.
AssetVO::Ptr build(const QByteArray &text, int start = 0)
{
    return ToolBox::buildAssetVO(XmlElement::parse(text), start);
}

} // namespace

// Functions ending in _data fill a table, and Qt runs the function of the same name once for each
// row, with init and cleanup around each run.
class TestAssetVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { AssetCache::instance().dispose(); }
    void cleanup() { AssetCache::instance().dispose(); }

    void construction_data();
    void construction();
    void childOfUnknownKindLeavesNoSlot();
    void hugeCountsAreBounded();
    void buildPicksClassByType_data();
    void buildPicksClassByType();

    void countReadings_data();
    void countReadings();
    void flagReadings_data();
    void flagReadings();
    void foldersFilteredWritesReadBack();
    void equalWriteChangesNothing();
    void changeEventCarriesOldAndNew();

    void addChildCounts_data();
    void addChildCounts();
    void addChildRefusesLoops();
    void collectionTests_data();
    void collectionTests();

    void laterPageFillsItsRange();
    void overlappingPageUpdatesInPlace();
    void changedFilterResetsList();
    void replyWithoutFilter();
    void mediaSourceRootKeepsName();
    void occupiedPositionTakesPageChild();
    void emptyPositionReusesKnownFolder();
    void pagePastTheEndGrowsList();
    void pageListingTheFolderItselfIsRefused();
    void pageChildWithoutHrefIsNotRegistered();
    void mergeNeverChangesPlayingMark();

    void getXmlWritesLoadedChildrenOnly();
    void getXmlRoundTrip();
    void shallowClone();
    void deepCloneIsUncached();
    void disposeKeepsSharedChildren();
    void sharingPushesDown();
};

void TestAssetVO::construction_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("slots");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("placeholders");

    // Without a filter the two counts add up: 2 files and 3 folders make 5 slots, all empty, and
    // the 3 folders get placeholders.
    QTest::newRow("counts only") << QByteArray(R"(<file type="folder" href="/f" nbFiles="2" nbFolders="3"/>)") << 5 << 0 << 3;
    // The filtered count of 4 decides the size, not 10 + 2. All four slots are loaded, so there
    // are no placeholders although two folders are announced.
    QTest::newRow("filtered page complete")
        << QByteArray(R"(<file type="folder" href="/f" mediafilter="image" nbFilteredAssets="4" nbFiles="10" nbFolders="2">
             <file type="image" href="/a"/><file type="image" href="/b"/><file type="image" href="/c"/><file type="image" href="/d"/>
           </file>)")
        << 4 << 4 << 0;
    // A newly built node takes the filtered count even for the filter "all": 3 slots rather than
    // 5.
    QTest::newRow("filter all uses filtered count")
        << QByteArray(R"(<file type="folder" href="/f" mediafilter="all" nbFilteredAssets="3" nbFiles="5" nbFolders="0"/>)")
        << 3 << 0 << 0;
    // Five slots less three loaded photos leave two empty, which limits the placeholders to 2
    // although 5 folders are announced.
    QTest::newRow("placeholders only with empty slots")
        << QByteArray(R"(<file type="folder" href="/f" nbFiles="0" nbFolders="5"><file type="image" href="/a"/>
           <file type="image" href="/b"/><file type="image" href="/c"/></file>)")
        << 5 << 3 << 2;
    QTest::newRow("negative count") << QByteArray(R"(<file type="folder" href="/f" nbFiles="-4"/>)") << 0 << 0 << 0;
}

void TestAssetVO::construction()
{
    QFETCH(QByteArray, text);
    QFETCH(int, slots);
    QFETCH(int, loaded);
    QFETCH(int, placeholders);

    const AssetVO::Ptr node = build(text);
    QVERIFY(node);
    QCOMPARE(node->getchildren()->size(), slots);
    QCOMPARE(node->loadedChildren(), loaded);
    QCOMPARE(node->folders()->size(), placeholders);
    // Placeholders are told from real folders by isInitialized being false.
    for (const auto &folder : node->folders()->storedItems())
        QVERIFY(!folder->isInitialized());
}

void TestAssetVO::childOfUnknownKindLeavesNoSlot()
{
    const AssetVO::Ptr node = build(R"(<file type="folder" href="/f" nbFiles="3">
        <file type="image" href="/a"/><file type="hologram" href="/x"/><file type="image" href="/b"/></file>)");
    const auto &list = *node->getchildren();
    // The unknown child takes no position: "/b" moves up to slot 1, and the spare slot ends up
    // empty at the end.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0)->href(), QStringLiteral("/a"));
    QCOMPARE(list.at(1)->href(), QStringLiteral("/b"));
    QVERIFY(!list.at(2));
    QVERIFY(!AssetCache::instance().getAsset("/x"));
}

void TestAssetVO::hugeCountsAreBounded()
{
    QElapsedTimer timer;
    timer.start();
    const AssetVO::Ptr node = build(R"(<file type="folder" href="/f" nbFiles="2147483647" nbFolders="2147483647"/>)");
    // The two counts together exceed 32 bits, so the sum stops at the largest int instead of
    // wrapping to -2. List and placeholders have much tighter limits of their own.
    QCOMPARE(node->totalChildren(), INT32_MAX);
    QCOMPARE(node->getchildren()->size(), AssetVO::MAX_CHILD_SLOTS);
    QCOMPARE(node->folders()->size(), AssetVO::MAX_FOLDER_PLACEHOLDERS);
    // Invalidating goes back to the announced counts, so the same limits have to hold on this path
    // too.
    node->invalidateDescendants();
    QCOMPARE(node->getchildren()->size(), AssetVO::MAX_CHILD_SLOTS);
    QCOMPARE(node->folders()->size(), AssetVO::MAX_FOLDER_PLACEHOLDERS);
}

void TestAssetVO::buildPicksClassByType_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("kind");

    QTest::newRow("image") << QByteArray(R"(<file type="image"/>)") << "ImageVO";
    QTest::newRow("audio") << QByteArray(R"(<file type="audio"/>)") << "AudioVO";
    QTest::newRow("video") << QByteArray(R"(<file type="video"/>)") << "VideoVO";
    QTest::newRow("document") << QByteArray(R"(<file type="document"/>)") << "FileVO";
    QTest::newRow("folder") << QByteArray(R"(<file type="folder"/>)") << "FolderVO";
    // An empty canDownload counts as absent. The next row shows that any other value makes an
    // album, even "false": the attribute's presence picks the class, not its meaning.
    QTest::newRow("folder with empty canDownload") << QByteArray(R"(<file type="folder" canDownload=""/>)") << "FolderVO";
    QTest::newRow("album") << QByteArray(R"(<file type="folder" canDownload="false"/>)") << "AlbumVO";
    // Types are matched by case, and an unknown or absent type gives no node at all, written here
    // as an empty kind.
    QTest::newRow("type in capitals") << QByteArray(R"(<file type="Image"/>)") << "";
    QTest::newRow("no type") << QByteArray(R"(<file/>)") << "";
}

void TestAssetVO::buildPicksClassByType()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, kind);
    const AssetVO::Ptr node = ToolBox::buildAssetVO(XmlElement::parse(text), 0, false);
    // The name stays empty for a null node, since dynamic_cast of null gives null. When adding a
    // class, test derived classes before their base, because the cast succeeds for both.
    QString actual;
    if (dynamic_cast<ImageVO *>(node.get()))
        actual = "ImageVO";
    else if (dynamic_cast<AudioVO *>(node.get()))
        actual = "AudioVO";
    else if (dynamic_cast<VideoVO *>(node.get()))
        actual = "VideoVO";
    else if (dynamic_cast<FileVO *>(node.get()))
        actual = "FileVO";
    else if (dynamic_cast<AlbumVO *>(node.get()))
        actual = "AlbumVO";
    else if (dynamic_cast<FolderVO *>(node.get()))
        actual = "FolderVO";
    QCOMPARE(actual, kind);
}

void TestAssetVO::countReadings_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("files") << "nbFiles" << "12" << 12;
    // Numbers are read as fractions first and cut toward zero, so "12.7" gives 12, while trailing
    // letters make the whole text invalid and give 0 rather than 12.
    QTest::newRow("fraction cut") << "nbFiles" << "12.7" << 12;
    QTest::newRow("blanks") << "nbFiles" << " 5 " << 5;
    QTest::newRow("hexadecimal") << "nbFiles" << "0x10" << 16;
    QTest::newRow("not a number") << "nbFiles" << "12abc" << 0;
    // 4294967297 is 2^32 + 1, so the lower 32 bits leave 1. The next row is too large for a
    // double, becomes infinite and reads as 0.
    QTest::newRow("wraps to 32 bits") << "nbFolders" << "4294967297" << 1;
    QTest::newRow("infinite") << "nbFolders" << "1e400" << 0;
    // For the filtered count, -1 means that none was given, which an empty text counts as too.
    // Text that is no number is given but reads as 0.
    QTest::newRow("filtered absent") << "other" << "1" << -1;
    QTest::newRow("filtered empty") << "nbFilteredAssets" << "" << -1;
    QTest::newRow("filtered not a number") << "nbFilteredAssets" << "x" << 0;
}

void TestAssetVO::countReadings()
{
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    QFETCH(int, value);
    const auto e = XmlElement::create(u"file");
    e->setAttribute(attribute, text);
    const auto node = FolderVO::create(e, false);
    // The attribute name picks the getter; anything else, including "other", reads the filtered
    // count, which is how the absent case is reached.
    const int read = attribute == "nbFolders" ? node->numberFolders()
        : attribute == "nbFiles"              ? node->numberFiles()
                                              : node->filteredChildren();
    QCOMPARE(read, value);
}

void TestAssetVO::flagReadings_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text"); // "<absent>" for no attribute
    QTest::addColumn<bool>("value");

    // This flag reads the opposite of its attribute: foldersFiltered is true unless the text is
    // "TRUE" or "1", so an absent or unknown text gives true.
    QTest::newRow("folderfilter absent") << "folderfilter" << "<absent>" << true;
    QTest::newRow("folderfilter false") << "folderfilter" << "false" << true;
    QTest::newRow("folderfilter other") << "folderfilter" << "yes" << true;
    QTest::newRow("folderfilter TRUE") << "folderfilter" << "TRUE" << false;
    QTest::newRow("folderfilter 1") << "folderfilter" << "1" << false;
    QTest::newRow("root absent") << "mediaSourceRoot" << "<absent>" << false;
    // Here any text that is not empty means true, even "false". The same holds for readOnly, while
    // isCoreMount below goes by the value: "1" is true and "yes" is not.
    QTest::newRow("root false reads true") << "mediaSourceRoot" << "false" << true;
    QTest::newRow("read-only false reads true") << "readOnly" << "false" << true;
    QTest::newRow("read-only empty") << "readOnly" << "" << false;
    QTest::newRow("core mount 1") << "isCoreMount" << "1" << true;
    QTest::newRow("core mount yes") << "isCoreMount" << "yes" << false;
}

void TestAssetVO::flagReadings()
{
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    QFETCH(bool, value);
    const auto e = XmlElement::create(u"file");
    // Leaving the attribute off and setting it to an empty text are different cases, hence the
    // marker.
    if (text != "<absent>")
        e->setAttribute(attribute, text);
    const auto node = FolderVO::create(e, false);
    const bool read = attribute == "folderfilter" ? node->foldersFiltered()
        : attribute == "mediaSourceRoot"          ? node->mediaSourceRoot()
        : attribute == "readOnly"                 ? node->isReadOnly()
                                                  : node->isMainStorage();
    QCOMPARE(read, value);
}

void TestAssetVO::foldersFilteredWritesReadBack()
{
    const auto node = FolderVO::create();
    node->setFoldersFiltered(true); // already reads true: the attribute stays absent
    QVERIFY(!node->getXML()->hasAttribute(u"folderfilter"));
    // The setter writes the inverse, matching the reader: false is stored as "true".
    node->setFoldersFiltered(false);
    QCOMPARE(node->getXML()->attribute(u"folderfilter"), QStringLiteral("true"));
    QVERIFY(!node->foldersFiltered());
    // Once the attribute exists it is rewritten as "false" rather than removed, though its absence
    // would read the same.
    node->setFoldersFiltered(true);
    QCOMPARE(node->getXML()->attribute(u"folderfilter"), QStringLiteral("false"));
    QVERIFY(node->foldersFiltered());
}

void TestAssetVO::equalWriteChangesNothing()
{
    // The setter compares values, not text: "5.0" already reads as 5, so writing 5 leaves the
    // device's spelling alone and raises no event.
    const auto node = FolderVO::create(xml(R"(<file nbFiles="5.0" name="a"/>)"), false);
    ChangeSpy spy(*node);
    node->setNumberFiles(5);
    node->setName("a");
    node->setPath(""); // absent reads "": not created
    // An absent flag reads false, so writing false creates no attribute. With any text but an
    // empty one it would then read as true.
    node->setMediaSourceRoot(false);
    QCOMPARE(node->getXML()->attribute(u"nbFiles"), QStringLiteral("5.0"));
    QVERIFY(!node->getXML()->hasAttribute(u"path"));
    QVERIFY(!node->getXML()->hasAttribute(u"mediaSourceRoot"));
    QVERIFY(spy.events.empty());
}

// Each real change raises one event, in the order of the calls. The event names the getter's
// property "numberFiles", whereas the XML attribute is called nbFiles.
void TestAssetVO::changeEventCarriesOldAndNew()
{
    const auto node = FolderVO::create(xml(R"(<file nbFiles="5" name="a"/>)"), false);
    ChangeSpy spy(*node);
    node->setNumberFiles(7);
    node->setName("b");
    QCOMPARE(spy.properties(), QStringList({"numberFiles", "name"}));
    QCOMPARE(spy.events[0].oldValue.toInt(), 5);
    QCOMPARE(spy.events[0].newValue.toInt(), 7);
    QCOMPARE(spy.events[1].oldValue.toString(), QStringLiteral("a"));
    QCOMPARE(spy.events[1].source, node.get());
    QCOMPARE(node->getXML()->attribute(u"nbFiles"), QStringLiteral("7"));
}

void TestAssetVO::addChildCounts_data()
{
    QTest::addColumn<QString>("filtered"); // "<absent>" for none
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("folderfilter");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("filteredAfter");

    QTest::newRow("file, filtered 5") << "5" << false << "" << 1 << 0 << 6;
    // Absent reads as -1 but counts as zero when a child is added, so the result is 1 and not 0.
    QTest::newRow("file, no filtered count") << "<absent>" << false << "" << 1 << 0 << 1;
    QTest::newRow("file, filtered 0") << "0" << false << "" << 1 << 0 << 1;
    // With folders filtered out, a new folder raises the folder count but not the filtered one,
    // which stays 5. In the next row the attribute "true" turns foldersFiltered off, and the
    // folder is counted: 6.
    QTest::newRow("folder, folders filtered") << "5" << true << "" << 0 << 1 << 5;
    QTest::newRow("folder, folders not filtered") << "5" << true << "true" << 0 << 1 << 6;
    // Adding 1 to the largest int wraps to the smallest one, unlike totalChildren, which stops at
    // the limit.
    QTest::newRow("file at the 32-bit limit") << "2147483647" << false << "" << 1 << 0 << INT32_MIN;
}

void TestAssetVO::addChildCounts()
{
    QFETCH(QString, filtered);
    QFETCH(bool, folder);
    QFETCH(QString, folderfilter);
    QFETCH(int, files);
    QFETCH(int, folders);
    QFETCH(int, filteredAfter);

    const auto e = XmlElement::create(u"file");
    if (filtered != "<absent>")
        e->setAttribute(u"nbFilteredAssets", filtered);
    if (!folderfilter.isEmpty())
        e->setAttribute(u"folderfilter", folderfilter);
    const auto parent = FolderVO::create(e, false);
    // Both children are made directly, so neither the cache nor a parentHref plays a part, and the
    // parent checked below can only come from addChild.
    const AssetVO::Ptr child = folder ? AssetVO::Ptr(FolderVO::create(xml(R"(<file type="folder" href="/c"/>)")))
                                      : AssetVO::Ptr(ImageVO::create(xml(R"(<file type="image" href="/c"/>)")));
    QVERIFY(parent->addChild(child));
    QCOMPARE(parent->numberFiles(), files);
    QCOMPARE(parent->numberFolders(), folders);
    QCOMPARE(parent->filteredChildren(), filteredAfter);
    QCOMPARE(child->parent(), AssetVO::Ptr(parent));
    // Only a folder child is entered in the separate folder list.
    QCOMPARE(parent->folders()->contains(child.get()), folder);
}

// A node may not be added to itself or to one of its descendants, since walks such as getXML and
// clone would then not end.
void TestAssetVO::addChildRefusesLoops()
{
    const auto a = FolderVO::create(xml(R"(<file type="folder" href="/a"/>)"));
    const auto b = FolderVO::create(xml(R"(<file type="folder" href="/b"/>)"));
    QVERIFY(a->addChild(b));
    QVERIFY(!a->addChild(a));
    QVERIFY(!b->addChild(a));
    // A stale parent link (left by removeChild) must not let a loop in either.
    QVERIFY(a->removeChild(b));
    // With b out of a's children this direction is legal, so a check that trusted b's old parent
    // link would refuse it wrongly. After it, a sits below b, and adding b to a would close the
    // loop.
    QVERIFY(b->addChild(a));
    QVERIFY(!a->addChild(b));
    QCOMPARE(a->parent(), AssetVO::Ptr(b));
    QVERIFY(!b->parent() || b->parent() != a);
}

void TestAssetVO::collectionTests_data()
{
    QTest::addColumn<QString>("entries"); // one letter per slot: i, a, v, d, f (folder), - (empty)
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("passes"); // which of the photo/music/video/document tests pass

    // With no entries yet, the announced 7 children are enough for all four tests to pass, as
    // nothing contradicts any kind. Once there are entries, each one must be of the kind, so a
    // single folder or empty slot fails the test.
    QTest::newRow("no entries, children announced") << "" << 7 << "pmvd";
    QTest::newRow("one empty entry") << "-" << 1 << "";
    QTest::newRow("nothing announced") << "" << 0 << "";
    QTest::newRow("photos") << "ii" << 2 << "p";
    QTest::newRow("songs") << "aa" << 2 << "m";
    QTest::newRow("videos") << "v" << 1 << "v";
    QTest::newRow("documents") << "d" << 1 << "d";
    QTest::newRow("photo and folder") << "if" << 2 << "";
    QTest::newRow("photo and empty") << "i-" << 2 << "";
}

void TestAssetVO::collectionTests()
{
    QFETCH(QString, entries);
    QFETCH(int, total);
    QFETCH(QString, passes);

    const auto e = XmlElement::create(u"file");
    e->setAttribute(u"nbFiles", QString::number(total));
    const auto folder = FolderVO::create(e, false);
    // Clearing leaves just the entries added below, whatever slots the announced count has
    // reserved; the count itself stays for the tests that read it.
    folder->getchildren()->clear();
    int n = 0;
    for (QChar c : entries) {
        const QString href = QStringLiteral("/c%1").arg(n++);
        const auto el = xml("<file/>");
        el->setAttribute(u"href", href);
        // The letter "-" leaves this null, and adding null gives an empty slot.
        AssetVO::Ptr child;
        if (c == u'i') child = ImageVO::create(el);
        if (c == u'a') child = AudioVO::create(el);
        if (c == u'v') child = VideoVO::create(el);
        if (c == u'd') child = FileVO::create(el);
        if (c == u'f') child = FolderVO::create(el);
        folder->addChild(child, false);
    }
    QCOMPARE(folder->isPhotoCollection(), passes.contains(u'p'));
    QCOMPARE(folder->isMusicCollection(), passes.contains(u'm'));
    QCOMPARE(folder->isVideoCollection(), passes.contains(u'v'));
    QCOMPARE(folder->isDoucumentCollection(), passes.contains(u'd'));
    // A branch is judged by the entries in the list, empty ones included, and not by the announced
    // count: 7 announced children without entries are no branch.
    QCOMPARE(folder->isBranch(), !entries.isEmpty());
}

void TestAssetVO::laterPageFillsItsRange()
{
    // The first reply announces 120 photos but lists none, so it creates the empty slots that the
    // pages then fill.
    const AssetVO::Ptr folder = build(folderReply("/f", 0, 0, 120));
    QCOMPARE(folder->getchildren()->size(), 120);
    QSignalSpy changed(folder->getchildren().get(), &ListCollectionView::dataChanged);

    // The same href gives the same folder back, with children placed at 50 to 59 and the slots on
    // both sides left empty.
    QCOMPARE(build(folderReply("/f", 50, 10, 120), 50), folder);
    const auto &list = *folder->getchildren();
    QCOMPARE(list.size(), 120);
    QCOMPARE(folder->loadedChildren(), 10);
    for (int i = 0; i < 120; ++i)
        QCOMPARE(bool(list.at(i)), i >= 50 && i < 60);
    QCOMPARE(list.at(50)->name(), QStringLiteral("p50"));
    QCOMPARE(list.at(50)->parent(), folder);
    QCOMPARE(AssetCache::instance().getAsset("/f/p55"), list.at(55));
    // One dataChanged for each placed child shows that rows are filled in place, so attached views
    // get row updates.
    QCOMPARE(changed.count(), 10);
    QCOMPARE(folder->firstUnloadedChildIndex(0, 100), 0.0);
    // The arguments are a start and a length: slots 50 to 79 are searched, 50 to 59 are loaded,
    // and 60 is the first gap. When slot 0 itself is empty, the search from 0 answers 0.
    QCOMPARE(folder->firstUnloadedChildIndex(50, 30), 60.0);

    // A second page with the same mtime, count and filter keeps the first page's entries.
    build(folderReply("/f", 0, 10, 120), 0);
    QCOMPARE(folder->loadedChildren(), 20);
    QCOMPARE(list.at(50)->name(), QStringLiteral("p50"));
}

void TestAssetVO::overlappingPageUpdatesInPlace()
{
    // Positions 0 to 9 are loaded first; the page covers 5 to 14, so five children are merged and
    // five are new, 15 in all.
    const AssetVO::Ptr folder = build(folderReply("/f", 0, 10, 20));
    const AssetVO::Ptr seventh = folder->getChildAt(7);
    QVERIFY(seventh);
    // Positions 5..14; the reply renames p7 so the merge shows.
    QByteArray page = folderReply("/f", 5, 10, 20);
    page.replace("name=\"p7\"", "name=\"renamed\"");
    build(page, 5);
    // The pointer is the same as before the page, so whoever held the photo sees the new name.
    QCOMPARE(folder->getChildAt(7), seventh);
    QCOMPARE(seventh->name(), QStringLiteral("renamed"));
    QCOMPARE(folder->loadedChildren(), 15);
    QCOMPARE(folder->getChildAt(14)->name(), QStringLiteral("p14"));
}

void TestAssetVO::changedFilterResetsList()
{
    // The mtime stays "100" in all three replies, so the filter alone causes the resets.
    const AssetVO::Ptr folder = build(folderReply("/f", 0, 5, 10, "100", "all"));
    QCOMPARE(folder->loadedChildren(), 5);
    // The same folder filtered to photos: 3 of them, announced by the filtered count.
    build(R"(<file type="folder" href="/f" nbFiles="10" nbFolders="2" nbFilteredAssets="3" mediafilter="image" mtime="100">
             <file type="image" href="/f/z"/></file>)");
    // The image filter sizes the list by the filtered count: 3 slots, with only the one listed
    // photo loaded. The five earlier children are gone from the list.
    QCOMPARE(folder->getchildren()->size(), 3);
    QCOMPARE(folder->loadedChildren(), 1);
    QCOMPARE(folder->getChildAt(0)->href(), QStringLiteral("/f/z"));
    // Back to "all": the list is sized by the total count.
    build(R"(<file type="folder" href="/f" nbFiles="10" nbFolders="2" nbFilteredAssets="3" mediafilter="all" mtime="100"/>)");
    // 10 files and 2 folders make 12. A merge with "all" uses the total, unlike the first build of
    // a node, which takes the filtered count when there is one.
    QCOMPARE(folder->getchildren()->size(), 12);
    QCOMPARE(folder->loadedChildren(), 0);
}

void TestAssetVO::replyWithoutFilter()
{
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/f" nbFiles="3" nbFolders="1" mtime="100" mediafilter="image" nbFilteredAssets="2">
        <file type="image" href="/f/a"/></file>)");
    QCOMPARE(folder->getchildren()->size(), 2);
    const auto list = folder->getchildren();

    // Without a filter and with an unchanged mtime nothing is reset: the loaded photo stays, and
    // the placeholders stay at 1 although the reply now announces 4 folders.
    build(R"(<file type="folder" href="/f" nbFiles="3" nbFolders="4" mtime="100"/>)");
    QCOMPARE(folder->loadedChildren(), 1);
    QCOMPARE(folder->folders()->size(), 1);

    // The newer mtime resets the list. It goes back to 2 empty slots, while the placeholders
    // follow the new folder count of 4 and are not limited by those slots.
    build(R"(<file type="folder" href="/f" nbFiles="3" nbFolders="4" mtime="200"/>)");
    QCOMPARE(folder->getchildren(), list); // the same list object, reset
    QCOMPARE(list->size(), 2);            // the node's own filter and filtered count
    QCOMPARE(folder->loadedChildren(), 0);
    QCOMPARE(folder->folders()->size(), 4);
}

void TestAssetVO::mediaSourceRootKeepsName()
{
    const auto root = FolderVO::create();
    root->setHref("/root");
    root->setName("My Library");
    root->setMediaSourceRoot(true);
    // A node made with create is not registered, and without this the replies below would build a
    // new folder instead of merging into this one.
    AssetCache::instance().addAsset(root);

    build(R"(<file type="folder" href="/root" name="server name" mtime="1"/>)");
    QCOMPARE(root->name(), QStringLiteral("server name")); // no type yet at the first merge
    // By now the first merge has given the node its type, so it counts as a media source root and
    // its name is kept against the reply.
    build(R"(<file type="folder" href="/root" name="another name" mtime="1"/>)");
    QCOMPARE(root->name(), QStringLiteral("server name"));

    // The text "false" reads as true for this flag, so this folder is a root from the start, has a
    // type, and keeps its name at the first merge already.
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/x" name="kept" mediaSourceRoot="false"/>)");
    build(R"(<file type="folder" href="/x" name="new"/>)");
    QCOMPARE(folder->name(), QStringLiteral("kept"));
    QVERIFY(folder->mediaSourceRoot());
}

void TestAssetVO::occupiedPositionTakesPageChild()
{
    const AssetVO::Ptr folder = build(folderReply("/f", 0, 2, 2));
    const AssetVO::Ptr first = folder->getChildAt(0);
    // Mtime, count and filter match the first reply, so the list is not reset and position 0 is
    // still held by p0 when a child with an unknown href arrives there.
    build(R"(<file type="folder" href="/f" nbFiles="2" nbFolders="0" nbFilteredAssets="2" mediafilter="all" mtime="100">
             <file type="image" href="/f/other" name="other"/></file>)");
    // The node at that position stays and takes over the new data, href included, so its cache
    // entry moves from "/f/p0" to "/f/other".
    QCOMPARE(folder->getChildAt(0), first);
    QCOMPARE(first->href(), QStringLiteral("/f/other"));
    QCOMPARE(AssetCache::instance().getAsset("/f/other"), first);
    QVERIFY(!AssetCache::instance().getAsset("/f/p0"));
}

void TestAssetVO::emptyPositionReusesKnownFolder()
{
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/f" nbFiles="0" nbFolders="2" mediafilter="all" mtime="1">
        <file type="folder" href="/f/s" name="sub"/></file>)");
    const AssetVO::Ptr sub = folder->getChildAt(0);
    QVERIFY(folder->folders()->contains(sub.get()));
    // A page whose folder of that name arrives at the empty position 1 with a new href.
    build(R"(<file type="folder" href="/f" nbFiles="0" nbFolders="2" mediafilter="all" mtime="1">
        <file type="folder" href="/f/s2" name="sub"/></file>)", 1);
    // The folder is recognised by its name among the known folders and is reused with the new
    // href, where a photo or an unknown name would need a node of its own.
    QCOMPARE(folder->getChildAt(1), sub);
    QCOMPARE(sub->href(), QStringLiteral("/f/s2"));
}

void TestAssetVO::pagePastTheEndGrowsList()
{
    const AssetVO::Ptr folder = build(folderReply("/f", 0, 0, 5));
    QCOMPARE(folder->getchildren()->size(), 5);
    QByteArray page = folderReply("/f", 3, 4, 5); // positions 3..6 in a list of 5
    build(page, 3);
    // The list grows to hold position 6, although the reply still announces 5.
    QCOMPARE(folder->getchildren()->size(), 7);
    QCOMPARE(folder->getChildAt(6)->name(), QStringLiteral("p6"));
    // A start far past the end leaves the slots between empty.
    build(folderReply("/f", 20, 1, 5), 20);
    QCOMPARE(folder->getchildren()->size(), 21);
    // Four children from the page at 3 and one at position 20; the slots from 7 to 19 are empty.
    QCOMPARE(folder->loadedChildren(), 5);
    // A start past the largest list is dropped rather than allocated.
    build(folderReply("/f", 0, 1, 5), INT32_MAX);
    QCOMPARE(folder->getchildren()->size(), 21);
}

void TestAssetVO::pageListingTheFolderItselfIsRefused()
{
    const AssetVO::Ptr folder = build(folderReply("/f", 0, 0, 2));
    // The device lists the folder inside itself, and a sub-folder lists its parent.
    build(R"(<file type="folder" href="/f" nbFiles="2" nbFolders="0" nbFilteredAssets="2" mediafilter="all" mtime="100">
             <file type="folder" href="/f" name="self"/><file type="folder" href="/f/s" name="s"/></file>)");
    // The refused entry still uses up its position: slot 0 stays empty and the sub-folder lands at
    // 1. An unknown kind in a first build, by contrast, leaves no gap.
    QVERIFY(!folder->getChildAt(0));
    const AssetVO::Ptr sub = folder->getChildAt(1);
    QVERIFY(sub);
    // The loop here is one level deeper: "/f" is known to the cache, so the reply would hang the
    // parent itself below its own child.
    build(R"(<file type="folder" href="/f/s" nbFiles="1" nbFolders="0" nbFilteredAssets="1" mediafilter="all">
             <file type="folder" href="/f" name="loop"/></file>)");
    QVERIFY(!sub->getChildAt(0));
    QVERIFY(folder->name() != QStringLiteral("loop")); // the refused entry changed nothing
    QCOMPARE(folder->getChildAt(1), sub);
    // Every walk over the tree still ends.
    QCOMPARE(folder->getXML()->childrenNamed(u"file").size(), size_t(1));
    const AssetVO::Ptr copy = folder->clone();
    QCOMPARE(copy->loadedChildren(), 1);
    // The copy has no gap, since only loaded children are written, so the sub-folder at 1 in the
    // original is at 0 here.
    QVERIFY(!copy->getChildAt(0)->getChildAt(0));
    // The recursive add walks the children as well and would not return if a loop had got in.
    AssetCache::instance().addAsset(folder, true);
}

void TestAssetVO::pageChildWithoutHrefIsNotRegistered()
{
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/f" nbFiles="2" mediafilter="all" mtime="1">
        <file type="image" name="a"/><file type="image" href="" name="b"/></file>)");
    // An absent href and an empty one are treated alike: both children are kept in the list but
    // stay out of the cache.
    QCOMPARE(folder->loadedChildren(), 2);
    QVERIFY(!AssetCache::instance().getAsset(""));
    // Another reply's child without href is a new node, not the first one.
    build(R"(<file type="folder" href="/g" nbFiles="1" mediafilter="all" mtime="1"><file type="image" name="c"/></file>)");
    QCOMPARE(folder->getChildAt(0)->name(), QStringLiteral("a"));
}

void TestAssetVO::mergeNeverChangesPlayingMark()
{
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/f" nbFiles="1" mediafilter="all" mtime="1">
        <file type="audio" href="/f/s" name="song" mtime="1"/></file>)");
    const auto song = std::dynamic_pointer_cast<AudioVO>(folder->getChildAt(0));
    // The mark is set on the node and comes from no reply. The new mtime makes the second reply
    // refresh the folder, yet the song must be the same object, renamed and still marked.
    song->setIsPlaying(true);
    build(R"(<file type="folder" href="/f" nbFiles="1" mediafilter="all" mtime="2">
        <file type="audio" href="/f/s" name="song again" mtime="2"/></file>)");
    QCOMPARE(folder->getChildAt(0), AssetVO::Ptr(song));
    QCOMPARE(song->name(), QStringLiteral("song again"));
    QVERIFY(song->isPlaying());
}

void TestAssetVO::getXmlWritesLoadedChildrenOnly()
{
    // Two pages fill slots 0 and 2 of three. The gap at 1 is skipped in the XML, so the second
    // file element is p2 and positions can't be read off the element order.
    const AssetVO::Ptr folder = build(folderReply("/f", 0, 0, 3));
    build(folderReply("/f", 0, 1, 3), 0);
    build(folderReply("/f", 2, 1, 3), 2);
    const XmlElement::Ptr e = folder->getXML();
    QCOMPARE(e, folder->getXML()); // the live element
    const auto files = e->childrenNamed(u"file");
    QCOMPARE(files.size(), size_t(2));
    QCOMPARE(files[0]->attribute(u"name"), QStringLiteral("p0"));
    QCOMPARE(files[1]->attribute(u"name"), QStringLiteral("p2"));
}

void TestAssetVO::getXmlRoundTrip()
{
    const QByteArray text = R"(<file type="folder" name="F &amp; G" href="/f" nbFiles="2" nbFolders="1" mtime="5"><file type="image" name="a" href="/f/a" width="3"/><file type="folder" name="s" href="/f/s" nbFiles="0"/><file type="audio" name="b" href="/f/b"/></file>)";
    // Both builds are uncached. Through the cache the second would find "/f" and return the first
    // node, and the comparison would be of a node with itself.
    const AssetVO::Ptr folder = ToolBox::buildAssetVO(xml(text.constData()), 0, false);
    const QString written = folder->getXML()->toXmlString();
    const AssetVO::Ptr again = ToolBox::buildAssetVO(XmlElement::parse(written.toUtf8()), 0, false);
    QCOMPARE(again->getXML()->toXmlString(), written);
    QCOMPARE(again->name(), QStringLiteral("F & G"));
    QCOMPARE(again->loadedChildren(), 3);
    // Index 2 is the song, so children of different kinds keep their order across the folder
    // between them.
    QVERIFY(std::dynamic_pointer_cast<AudioVO>(again->getChildAt(2)));
    // Attributes keep the order the device sent.
    QVERIFY(written.startsWith(R"(<file type="folder" name="F &amp; G" href="/f" nbFiles="2")"));
}

void TestAssetVO::shallowClone()
{
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/f" nbFiles="4" mediafilter="all" mtime="1">
        <file type="image" href="/f/a"/></file>)");
    // A shallow copy keeps class, attributes and list size but none of the children: 4 slots, all
    // empty. It is barred from the cache, where "/f" still leads to the original.
    const AssetVO::Ptr copy = folder->clone(false);
    QVERIFY(std::dynamic_pointer_cast<FolderVO>(copy));
    QVERIFY(copy != folder);
    QCOMPARE(copy->href(), QStringLiteral("/f"));
    QVERIFY(!copy->allowCaching());
    QCOMPARE(copy->getchildren()->size(), 4);
    QCOMPARE(copy->loadedChildren(), 0);
    QCOMPARE(AssetCache::instance().getAsset("/f"), folder);
}

void TestAssetVO::deepCloneIsUncached()
{
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/f" nbFiles="1" mediafilter="all" mtime="1">
        <file type="image" href="/f/a" name="a"/></file>)");
    // Copies share their hrefs with the originals, so they must stay out of the cache, and
    // children are copied as nodes of their own: renaming one leaves the original alone.
    const AssetVO::Ptr copy = folder->clone();
    QCOMPARE(copy->loadedChildren(), 1);
    QVERIFY(copy->getChildAt(0) != folder->getChildAt(0));
    QCOMPARE(copy->getChildAt(0)->name(), QStringLiteral("a"));
    QCOMPARE(AssetCache::instance().getAsset("/f/a"), folder->getChildAt(0));
    copy->getChildAt(0)->setName("changed");
    QCOMPARE(folder->getChildAt(0)->name(), QStringLiteral("a"));
}

void TestAssetVO::disposeKeepsSharedChildren()
{
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/f" nbFiles="1" nbFolders="1" mediafilter="all" mtime="1">
        <file type="folder" href="/f/s" nbFiles="1" mediafilter="all"><file type="image" href="/f/s/p"/></file>
        <file type="image" href="/f/a"/></file>)");
    // This pointer and the cache both keep the sub-folder alive after the list lets go of it.
    const AssetVO::Ptr sub = AssetCache::instance().getAsset("/f/s");
    QVERIFY(sub);
    // A weak pointer doesn't keep the photo alive. With the cache entry removed on the next line,
    // the folder's list is the last owner.
    std::weak_ptr<AssetVO> photo = folder->getChildAt(1);
    AssetCache::instance().removeAsset(folder->getChildAt(1));

    folder->dispose();
    QCOMPARE(folder->getchildren()->size(), 0);
    QCOMPARE(folder->folders()->size(), 0);
    // The sub-folder is still used by the identity map: it keeps its own children.
    QCOMPARE(sub->loadedChildren(), 1);
    // The sub-folder outlives its parent's list, so its link to the disposed folder has to be
    // cleared.
    QVERIFY(!sub->parent());
    // The photo nobody else held went with the list.
    QVERIFY(photo.expired());
}

void TestAssetVO::sharingPushesDown()
{
    // Three folders are announced and two are listed, which leaves one placeholder. The second is
    // an album, and the first has a folder of its own to check a second level.
    const AssetVO::Ptr folder = build(R"(<file type="folder" href="/f" nbFiles="0" nbFolders="3" mediafilter="all" mtime="1">
        <file type="folder" href="/f/s" nbFolders="1" mediafilter="all"><file type="folder" href="/f/s/t"/></file>
        <file type="folder" canDownload="true" href="/f/album"/></file>)");
    const auto f = std::dynamic_pointer_cast<FolderVO>(folder);
    const auto sub = std::dynamic_pointer_cast<FolderVO>(AssetCache::instance().getAsset("/f/s"));
    const auto deeper = std::dynamic_pointer_cast<FolderVO>(AssetCache::instance().getAsset("/f/s/t"));
    // The folder itself keeps "true", while everything below gets "inherited", so a node can tell
    // its own setting from one passed down.
    f->setSharingWithDMA("true");
    QVERIFY(f->isDMAShared() && !f->isDMAShareInherited());
    QCOMPARE(sub->sharingWithDMA(), QStringLiteral("inherited"));
    QCOMPARE(deeper->sharingWithDMA(), QStringLiteral("inherited"));
    QVERIFY(deeper->isDMAShareInherited());
    // Placeholders come after the real folders in this list, so the last item is the one not yet
    // loaded. It has to carry the setting too.
    const auto placeholder = std::dynamic_pointer_cast<FolderVO>(f->folders()->storedItems().back());
    QVERIFY(!placeholder->isInitialized());
    QCOMPARE(placeholder->sharingWithDMA(), QStringLiteral("inherited"));
    // Switching off is passed down as a plain "false", not as "inherited", so no descendant goes
    // on counting as shared.
    f->setSharingWithDMA("false");
    QCOMPARE(deeper->sharingWithDMA(), QStringLiteral("false"));
    QVERIFY(!sub->isDMAShared());
}

QTEST_GUILESS_MAIN(TestAssetVO)
#include "tst_AssetVO.moc"
