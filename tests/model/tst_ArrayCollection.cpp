/*
 * Exercises AssetList as two things at once: a list whose slots may be empty, and a Qt item model
 * with an optional filtered view on top. Indexes passed to at, setAt and removeAt refer to the
 * full list, while length and viewAt refer to the filtered view, and refresh applies a newly set
 * filter. The tests check the storage of empty slots, the signals sent and the translation between
 * the two kinds of index.
 */
#include "model/ArrayCollection.h"
#include "model/FolderVO.h"
#include "remote/ToolBox.h"

#include "model/ModelTestUtil.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
// Folders serve as list entries here because they can be created without XML and told apart by
// name.
AssetVO::Ptr named(const QString &name)
{
    auto f = FolderVO::create();
    f->setName(name);
    return f;
}
} // namespace

class TestArrayCollection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyTailCostsNothing();
    void signalsPerChange();
    void modelContract();
    void filteredViewForFirstNullItemIndex();
    void filterSeesLaterChanges();
    void indexOfEmptySlot();
};

void TestArrayCollection::emptyTailCostsNothing()
{
    AssetList list;
    // A million slots are announced but none is stored. Storage reaches only as far as the last
    // filled slot, so filling slot 10 stores 11 items, 0 to 10, and the rest still read as null.
    list.appendEmpty(1'000'000);
    QCOMPARE(list.size(), 1'000'000);
    QCOMPARE(list.storedItems().size(), size_t(0));
    QVERIFY(!list.at(999'999));
    list.setAt(10, named("x"));
    QCOMPARE(list.storedItems().size(), size_t(11));
    QCOMPARE(list.at(10)->name(), QStringLiteral("x"));
    // Valid indexes end at 999,999. Writing one past the end is refused with false and doesn't
    // grow the list; append is the way to do that.
    QVERIFY(!list.setAt(1'000'000, named("out")));
    list.append(named("end"));
    QCOMPARE(list.size(), 1'000'001);
    QCOMPARE(list.at(1'000'000)->name(), QStringLiteral("end"));
    // Removing slot 10 moves later entries down by one, so "end" goes from 1,000,000 to 999,999.
    QCOMPARE(list.removeAt(10)->name(), QStringLiteral("x"));
    QCOMPARE(list.size(), 1'000'000);
    QCOMPARE(list.at(999'999)->name(), QStringLiteral("end"));
    QCOMPARE(list.toVector().size(), size_t(1'000'000));
}

void TestArrayCollection::signalsPerChange()
{
    AssetList list;
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    list.appendEmpty(3);
    list.setAt(1, named("b"));
    // fill replaces the contents with five empty slots and reports one reset instead of row
    // signals. The earlier "b" is lost: after removeAt(0) its old slot is row 0, which is checked
    // as null below.
    list.fill(5);
    list.append(named("c"));
    list.removeAt(0);
    // The two insertions are appendEmpty(3), reported as one range of rows 0 to 2, and append.
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(list.rowCount(), 5);
    QCOMPARE(list.data(list.index(4), Qt::DisplayRole).toString(), QStringLiteral("c"));
    QCOMPARE(list.data(list.index(4), ListCollectionView::ItemRole).value<AssetVO::Ptr>(), list.at(4));
    QVERIFY(!list.data(list.index(0), ListCollectionView::ItemRole).value<AssetVO::Ptr>());
}

void TestArrayCollection::modelContract()
{
    AssetList list;
    // The tester listens to the model's signals and checks Qt's rules after each one, so the calls
    // below need no comparisons of their own. They mix filtered and unfiltered states because row
    // numbers differ between them.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.appendEmpty(4);
    list.setAt(2, named("a"));
    list.insert(1, named("b"));
    list.setFilterFunction([](const AssetVO::Ptr &a) { return bool(a); });
    list.refresh();
    list.append(nullptr);
    list.removeAt(0);
    list.clear();
}

void TestArrayCollection::filteredViewForFirstNullItemIndex()
{
    // Slots: a, -, b, -, -, c; the view keeps the named ones and the empty slot after b.
    AssetList list;
    list.appendEmpty(6);
    list.setAt(0, named("a"));
    list.setAt(2, named("b"));
    list.setAt(5, named("c"));
    QCOMPARE(ToolBox::firstNullItemIndex(0, 10, list), 1.0);
    list.setFilterFunction([](const AssetVO::Ptr &a) { return !a || a->name() != QStringLiteral("a"); });
    list.refresh();
    // Only "a" is dropped, so the view is: empty, b, empty, empty, c. View row 1 is b, which is
    // slot 2 beneath.
    QCOMPARE(list.length(), 5);
    QVERIFY(list.source());
    QCOMPARE(list.sourceIndexOf(1), 2);
    // From view row 1 (b) the range is taken in the list beneath: slot 3 is the first empty.
    QCOMPARE(ToolBox::firstNullItemIndex(1, 2, list), 3.0);
    // A count of 1 covers just slot 2, which holds b, so nothing empty is found. Row 9 below lies
    // past the five view rows and gives -1 as well.
    QCOMPARE(ToolBox::firstNullItemIndex(1, 1, list), -1.0);
    QCOMPARE(ToolBox::firstNullItemIndex(9, 1, list), -1.0);
}

void TestArrayCollection::filterSeesLaterChanges()
{
    AssetList list({named("keep"), named("drop")});
    list.setFilterFunction([](const AssetVO::Ptr &a) { return a && a->name().startsWith(u'k'); });
    list.refresh();
    QCOMPARE(list.length(), 1);
    list.append(named("kite"));
    list.append(named("dart"));
    QCOMPARE(list.length(), 2);
    QCOMPARE(list.viewAt(1)->name(), QStringLiteral("kite"));
    // Index 1 is a position in the full list, so "drop" is replaced and the view grows to three.
    // Taken as a view row it would have replaced "kite" and left the length at 2.
    list.setAt(1, named("kept"));
    QCOMPARE(list.length(), 3);
}

void TestArrayCollection::indexOfEmptySlot()
{
    AssetList list({named("a")});
    // A search for null finds empty slots, not a failure value: -1 while the list has none, then
    // 1, the first of the two appended. Removing null takes out that one slot.
    QCOMPARE(list.indexOf(nullptr), -1);
    list.appendEmpty(2);
    QCOMPARE(list.indexOf(nullptr), 1);
    QVERIFY(list.remove(nullptr));
    QCOMPARE(list.size(), 2);
}

QTEST_GUILESS_MAIN(TestArrayCollection)
#include "tst_ArrayCollection.moc"
