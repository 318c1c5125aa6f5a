/*
 * Checks that the cache acts as an identity map: one href leads to one node, however many replies
 * mention it. ToolBox::buildAssetVO looks nodes up, merges new data into them and registers new
 * ones, while the create functions leave the cache alone, which lets tests make a second node with
 * an href already in use. Later href changes must keep map and nodes in step. All tests share the
 * single cache instance, so it is emptied before and after each one.
 */
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "remote/ToolBox.h"

#include "model/ModelTestUtil.h"

#include <QTest>

class TestAssetCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { AssetCache::instance().dispose(); }
    void cleanup() { AssetCache::instance().dispose(); }
    void sameHrefSameObjectAcrossReplies();
    void newNodeFindsItsParent();
    void hrefChangeMovesEntry();
    void hrefChangeOfUnregisteredNode();
    void addReplacesWithoutCheck();
    void recursiveAddAndRemove();
    void emptyHrefIsNeverAKey();
    void uncachedBuildTouchesNothing();
    void listsSkipUnknownKinds();
};

void TestAssetCache::sameHrefSameObjectAcrossReplies()
{
    // The second reply must return the node of the first with its name and mtime updated, so that
    // holders of the old pointer see the new data.
    const auto first = ToolBox::buildAssetVO(xml(R"(<file type="image" href="/p" name="a" mtime="1"/>)"));
    const auto second = ToolBox::buildAssetVO(xml(R"(<file type="image" href="/p" name="b" mtime="2"/>)"));
    QCOMPARE(second, first);
    QCOMPARE(first->name(), QStringLiteral("b"));
    QCOMPARE(first->lastModified(), QStringLiteral("2"));
    // As a child of a folder reply, too.
    const auto folder = ToolBox::buildAssetVO(xml(R"(<file type="folder" href="/f" nbFiles="1">
        <file type="image" href="/p" name="c"/></file>)"));
    QCOMPARE(folder->getChildAt(0), first);
    QCOMPARE(first->name(), QStringLiteral("c"));
    // The photo was built on its own before; being listed in a folder reply also gives it that
    // folder as parent.
    QCOMPARE(first->parent(), folder);
}

void TestAssetCache::newNodeFindsItsParent()
{
    // The folder has to be registered first: the photo finds it by looking up parentHref in the
    // cache. With "/g" unknown, the node is still built but has no parent.
    const auto folder = ToolBox::buildAssetVO(xml(R"(<file type="folder" href="/f"/>)"));
    const auto photo = ToolBox::buildAssetVO(xml(R"(<file type="image" href="/f/p" parentHref="/f"/>)"));
    QCOMPARE(photo->parent(), folder);
    const auto orphan = ToolBox::buildAssetVO(xml(R"(<file type="image" href="/g/p" parentHref="/g"/>)"));
    QVERIFY(!orphan->parent());
}

void TestAssetCache::hrefChangeMovesEntry()
{
    AssetCache &cache = AssetCache::instance();
    const auto node = ToolBox::buildAssetVO(xml(R"(<file type="image" href="/old"/>)"));
    // Setting the href moves the cache entry along with it, so the old key no longer answers.
    node->setHref("/new");
    QVERIFY(!cache.getAsset("/old"));
    QCOMPARE(cache.getAsset("/new"), node);
    // An empty href can't be a key, so the entry is dropped rather than moved and the cache ends
    // up empty.
    node->setHref("");
    QVERIFY(!cache.getAsset("/new"));
    QCOMPARE(cache.count(), 0);
}

void TestAssetCache::hrefChangeOfUnregisteredNode()
{
    AssetCache &cache = AssetCache::instance();
    const auto node = ToolBox::buildAssetVO(xml(R"(<file type="image" href="/a"/>)"));
    const auto other = ImageVO::create(xml(R"(<file type="image" href="/a"/>)"));
    cache.addAsset(other); // replaces the first node under /a
    // Node still has the href "/a", but the entry there now belongs to the other node. Its change
    // must neither move that entry nor register itself under "/b".
    node->setHref("/b");
    QCOMPARE(cache.getAsset("/a"), AssetVO::Ptr(other));
    QVERIFY(!cache.getAsset("/b"));
    cache.dispose();
    // After dispose the node is no longer registered, and a new href doesn't bring it back in.
    other->setHref("/c");
    QCOMPARE(cache.count(), 0);
}

void TestAssetCache::addReplacesWithoutCheck()
{
    AssetCache &cache = AssetCache::instance();
    // Neither element has a type, and the two nodes are of different classes; the key is the href
    // alone, so the folder takes the photo's place.
    const auto a = ImageVO::create(xml(R"(<file href="/x"/>)"));
    const auto b = FolderVO::create(xml(R"(<file href="/x"/>)"));
    cache.addAsset(a);
    cache.addAsset(b);
    QCOMPARE(cache.getAsset("/x"), AssetVO::Ptr(b));
    cache.removeAsset(a); // removes whatever is under a's href
    QVERIFY(!cache.getAsset("/x"));
}

void TestAssetCache::recursiveAddAndRemove()
{
    AssetCache &cache = AssetCache::instance();
    // Passing false builds the whole tree without registering any of it, so the count starts at 0
    // and the adding below is done by addAsset alone.
    const auto root = ToolBox::buildAssetVO(xml(R"(<file type="folder" href="/r" nbFiles="1" nbFolders="1">
        <file type="folder" href="/r/s"><file type="image" href="/r/s/p"/></file><file type="image" href="/r/p"/></file>)"),
                                            0, false);
    QCOMPARE(cache.count(), 0);
    cache.addAsset(root, true);
    // The four are /r, /r/s, /r/s/p and /r/p; the third proves that the walk goes deeper than one
    // level.
    QCOMPARE(cache.count(), 4);
    QCOMPARE(cache.getAsset("/r/s/p"), root->getChildAt(0)->getChildAt(0));
    cache.removeAsset(root, true);
    QCOMPARE(cache.count(), 0);
    // A photo's own element children are not walked: only folders and albums recurse.
    cache.addAsset(root->getChildAt(1), true);
    QCOMPARE(cache.count(), 1);
}

void TestAssetCache::emptyHrefIsNeverAKey()
{
    AssetCache &cache = AssetCache::instance();
    const auto a = ImageVO::create();
    cache.addAsset(a);
    QCOMPARE(cache.count(), 0);
    QVERIFY(!cache.getAsset(""));
    // Two nodes without href must stay apart. Were "" a key, the second reply would be merged into
    // the first and rename it "two".
    const auto built = ToolBox::buildAssetVO(xml(R"(<file type="image" name="one"/>)"));
    const auto again = ToolBox::buildAssetVO(xml(R"(<file type="image" name="two"/>)"));
    QVERIFY(built != again);
    QCOMPARE(built->name(), QStringLiteral("one"));
}

void TestAssetCache::uncachedBuildTouchesNothing()
{
    const auto cached = ToolBox::buildAssetVO(xml(R"(<file type="image" href="/p" name="a"/>)"));
    // The uncached folder shares the href "/p" with a registered photo. It must become a separate
    // object, and neither the photo nor the cache may be touched, not even by its child "/q".
    const auto loose = ToolBox::buildAssetVO(xml(R"(<file type="folder" href="/p" name="b" nbFiles="1">
        <file type="image" href="/q"/></file>)"), 0, false);
    QVERIFY(loose != cached);
    QCOMPARE(cached->name(), QStringLiteral("a"));
    QVERIFY(!AssetCache::instance().getAsset("/q"));
}

void TestAssetCache::listsSkipUnknownKinds()
{
    const auto root = xml(R"(<list><file type="image" href="/1"/><file type="sculpture" href="/2"/><file type="audio" href="/3"/></list>)");
    const auto list = ToolBox::buildAssets(root->childrenNamed(u"file"));
    // The unknown kind is skipped without leaving an empty entry, so "/3" moves up to index 1.
    QCOMPARE(list->size(), 2);
    QCOMPARE(list->at(1)->href(), QStringLiteral("/3"));
    // A registered href whose reply comes with no known kind leaves the node alone.
    QVERIFY(!ToolBox::buildAssetVO(xml(R"(<file type="sculpture" href="/1" name="x"/>)")));
    // The node was built without a name, so an empty name here shows that "x" was not merged in.
    QCOMPARE(AssetCache::instance().getAsset("/1")->name(), QString(""));
}

QTEST_GUILESS_MAIN(TestAssetCache)
#include "tst_AssetCache.moc"
