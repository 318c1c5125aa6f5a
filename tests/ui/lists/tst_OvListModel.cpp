/*
 * Checks that the list model mirrors a folder's children while they arrive page by page, are
 * resized or are refilled. A fake library supplies the elements, and ToolBox turns them into nodes
 * that are shared through AssetCache, so merging a page changes the very collection the model is
 * showing. The tests watch the model's signals as well as its contents. The cache outlives a
 * single test and is emptied after each one.
 */
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "remote/ToolBox.h"
#include "ui/lists/OvListModel.h"

#include "fakes/FakeLibrary.h"

#include <QSignalSpy>
#include <QtTest>

class TestOvListModel : public QObject
{
    Q_OBJECT

private:
    FakeLibrary m_library;
    QString m_folderHref;

    // The node knows its number of children from the start, so its collection has 120 empty places
    // before any page is merged.
    AssetVO::Ptr folderNode() { return ToolBox::buildAssetVO(m_library.element(*m_library.find(m_folderHref))); }
    // The built node is dropped on purpose: the effect is on the folder node already in
    // AssetCache, which the caller must have made first through folderNode.
    void mergePage(int offset, int length)
    {
        ToolBox::buildAssetVO(m_library.page(*m_library.find(m_folderHref), offset, {}, length, true,
                                             QStringLiteral("all"), QStringLiteral("name")), offset);
    }

private Q_SLOTS:
    void init()
    {
        m_library = FakeLibrary();
        m_folderHref = m_library.addPhotoFolder({}, QStringLiteral("Photos"), 120);
    }
    void cleanup() { AssetCache::instance().dispose(); }

    void entriesAppearAsPagesAreMerged()
    {
        const AssetVO::Ptr folder = folderNode();
        OvListModel model;
        model.setCollection(folder->getchildren());
        QCOMPARE(model.count(), 120);
        QVERIFY(model.isEmptyAt(0));
        QVERIFY(!holdsAsset(model.itemAt(0)));
        QCOMPARE(model.labelAt(0), QString());

        // The first page refills the list (the node learns its filter); later pages only set entries.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        mergePage(0, 50);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.count(), 120);
        QVERIFY(!model.isEmptyAt(49));
        QVERIFY(model.isEmptyAt(50));
        // Cleared so that the later check for no reset covers the second page alone.
        reset.clear();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        mergePage(50, 50);
        QVERIFY(changed.size() >= 50);
        QVERIFY(reset.isEmpty());
        QVERIFY(!model.isEmptyAt(50));
        // Indexes count from 0 and the library's names from 1, so index 50, the first entry of the
        // second page, is number 51.
        QCOMPARE(model.labelAt(50), QStringLiteral("Photos 00051.jpg"));
        QCOMPARE(model.itemAt(50).value<AssetVO::Ptr>()->href(), m_folderHref + QStringLiteral("/p51.jpg"));
        QVERIFY(model.isEmptyAt(100));
    }

    void aResizeOrARefillReachesTheModel()
    {
        const AssetVO::Ptr folder = folderNode();
        OvListModel model;
        model.setCollection(folder->getchildren());
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Five places are added in one step: one rowsInserted signal, and 120 + 5 = 125 rows.
        // Invalidating the children then brings the count back to 120 with one reset.
        folder->getchildren()->appendEmpty(5);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.count(), 125);
        folder->invalidateChildren();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.count(), 120);
    }

    void theListIsKeptAliveWhileShown()
    {
        // A weak pointer, so that the test itself does not keep the collection alive.
        std::weak_ptr<ListCollectionView> watch;
        OvListModel model;
        {
            const AssetVO::Ptr folder = folderNode();
            watch = folder->getchildren();
            model.setCollection(folder->getchildren());
            // With the cache emptied and the folder about to leave scope, the model is left as the
            // holder that keeps the collection alive.
            AssetCache::instance().dispose();
        }
        QVERIFY(!watch.expired());
        QCOMPARE(model.count(), 120);
        model.setStrings({QStringLiteral("Albums"), QStringLiteral("Media Library")});
        // Switching to plain strings must release the collection at once, not when the model is
        // destroyed.
        QVERIFY(watch.expired());
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.itemAt(1).toString(), QStringLiteral("Media Library"));
        QCOMPARE(model.labelAt(0), QStringLiteral("Albums"));
        QVERIFY(!model.isEmptyAt(1));
        // An index past the end reads as empty.
        QVERIFY(model.isEmptyAt(2));
    }

private:
    static bool holdsAsset(const QVariant &item) { return bool(item.value<AssetVO::Ptr>()); }
};

QTEST_MAIN(TestOvListModel)
#include "tst_OvListModel.moc"
