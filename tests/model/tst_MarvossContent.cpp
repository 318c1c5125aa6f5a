/*
 * Checks how MarvossContent turns the media sources of a user into root folders and registers them
 * in the AssetCache under their href. Both are singletons that outlive a test function, and
 * initMediaSources ignores a second call while roots are set. That is why cleanup empties both
 * after each test; otherwise the roots of one test would leak into the next.
 */
#include "model/AssetCache.h"
#include "model/MarvossContent.h"
#include "model/UserVO.h"

#include "model/ModelTestUtil.h"

#include <QTest>

class TestMarvossContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        MarvossContent::getInstance().clear();
        AssetCache::instance().dispose();
    }
    void rootsFromUser();
    void secondCallChangesNothing();
    void clearGivesNewRoots();
};

namespace {
UserVO user()
{
    return UserVO(xml(R"(<user albumsURI="/albums"><mediaSources>
        <mediaSource id="MyLibrary" href="/lib" name="Mine"/><mediaSource id="Cloud" href="/cloud"/>
        <mediaSource id="ExternalStorage" href="/usb" name="USB"/></mediaSources></user>)"));
}
} // namespace

void TestMarvossContent::rootsFromUser()
{
    MarvossContent &content = MarvossContent::getInstance();
    content.initMediaSources(user());
    const auto roots = content.getNASList();
    // Of the three sources in user(), "Cloud" gets no root: it is neither in this list nor, as
    // checked below, in the cache.
    QCOMPARE(roots->size(), 2);
    QCOMPARE(roots->at(0), content.myLibrary());
    QCOMPARE(roots->at(1), content.externalStorage());
    QVERIFY(content.myLibrary()->mediaSourceRoot());
    QCOMPARE(AssetCache::instance().getAsset("/usb"), AssetVO::Ptr(content.externalStorage()));
    QCOMPARE(AssetCache::instance().getAsset("/albums"), AssetVO::Ptr(content.albumList()));
    QVERIFY(!AssetCache::instance().getAsset("/cloud"));
}

void TestMarvossContent::secondCallChangesNothing()
{
    MarvossContent &content = MarvossContent::getInstance();
    content.initMediaSources(user());
    content.initMediaSources(UserVO(xml(R"(<user albumsURI="/other"><mediaSources>
        <mediaSource id="MyLibrary" href="/lib2"/></mediaSources></user>)")));
    QCOMPARE(content.getNASList()->size(), 2);
    QCOMPARE(content.myLibrary()->href(), QStringLiteral("/lib"));
    QCOMPARE(content.albumList()->href(), QStringLiteral("/albums"));
}

void TestMarvossContent::clearGivesNewRoots()
{
    MarvossContent &content = MarvossContent::getInstance();
    content.initMediaSources(user());
    const auto before = content.myLibrary();
    content.dispose();
    QVERIFY(!content.initialized());
    // myLibrary() returns an object even after dispose(), but a new one without an href. A pointer
    // kept from before no longer refers to the current root.
    QVERIFY(content.myLibrary() != before);
    QVERIFY(content.myLibrary()->href().isEmpty());
    QCOMPARE(content.getNASList()->size(), 0);
}

QTEST_GUILESS_MAIN(TestMarvossContent)
#include "tst_MarvossContent.moc"
