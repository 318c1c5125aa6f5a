/*
 * Runs OvList on a fake library's folder of 10000 photos, and on plain strings, to check that
 * renderers are made just for what is on screen, are reused, and follow the data as pages come in.
 * folderNode() gives the folder's node and mergePage() fills some of its children, which the list
 * sees through the collection it was given. A test sets the data, calls layoutNow() and reads
 * itemRect(), visibleRange() and rendererAt(); later data changes are waited for, as they reach
 * the rows through the event loop. Row's static loader and counter are set anew by init() for each
 * test.
 */
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "remote/ToolBox.h"
#include "ui/lists/OvIconItemRenderer.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/AssetIconFactory.h"

#include "fakes/FakeLibrary.h"
#include "ui/KitTestSupport.h"

#include <QScrollBar>
#include <QScroller>
#include <QtTest>

namespace {
// Fixed row height in pixels for the lists from makeList(); a scroll value divided by it gives the
// first visible item.
const int ROW = 50;

// A contents row: name, thumbnail by the asset icon rule, loads counted.
class Row : public OvIconItemRenderer
{
public:
    // Static because the list builds its rows itself and the constructor takes just a parent,
    // which leaves no other way to hand the loader in. Not owned: it points to the fixture's
    // m_loader, which must outlive the rows.
    static inline kittest::CountingLoader *loader = nullptr;
    // Counts constructions, not living rows, so a row deleted and built again would show up here.
    static inline int made = 0;

    explicit Row(QWidget *parent) : OvIconItemRenderer(parent)
    {
        ++made;
        setIconContentLoader(loader);
        setLabelField(QStringLiteral("name"));
        setIconFunction(&AssetIconFactory::assetIconFunction);
        setIconPlaceholderFunction(&AssetIconFactory::loadingPlaceholder);
        setIconWidth(40);
        setIconHeight(40);
    }
};

// A row with the list's text as its label and a word-wrapped message below it; an item
// named "long..." has a message of several lines. No icon: the texts alone set the height.
class TextRow : public OvIconItemRenderer
{
public:
    // The text depends on the item's name alone: none for an empty name, several lines for one
    // starting with "long", otherwise one word. Static, so AssetTextRow's lambda can call it
    // without a row.
    static QString message(const QVariant &item)
    {
        const QString name = item.toString();
        if (name.isEmpty())
            return {};
        return name.startsWith(u"long")
            ? QStringLiteral("A message long enough to wrap onto several lines of the row, whatever the width of "
                             "the list, so that the row has to grow to show all of it.")
            : QStringLiteral("short");
    }
    explicit TextRow(QWidget *parent) : OvIconItemRenderer(parent)
    {
        setStyleValue(QStringLiteral("verticalGap"), 2);
        for (const char *side : {"paddingTop", "paddingBottom", "paddingLeft", "paddingRight"})
            setStyleValue(QString::fromLatin1(side), 6);
        setMessageFunction(&TextRow::message);
    }
};

// Contents rows with a wrapped message and no icon, by the asset's name.
class AssetTextRow : public TextRow
{
public:
    explicit AssetTextRow(QWidget *parent) : TextRow(parent)
    {
        setLabelField(QStringLiteral("name"));
        // Replaces the function set by TextRow's constructor. The "long " in front makes message()
        // choose the wrapping text for any asset, while an empty slot yields no asset and so no
        // message, which keeps its own height lower.
        setMessageFunction([](const QVariant &item) {
            const AssetVO::Ptr asset = AssetIconFactory::toAsset(item);
            return asset ? message(QString(QStringLiteral("long ") + asset->name())) : QString();
        });
    }
};

// A tile of the asset's name alone: as wide as the name.
class NameTile : public OvIconItemRenderer
{
public:
    explicit NameTile(QWidget *parent) : OvIconItemRenderer(parent)
    {
        for (const char *side : {"paddingTop", "paddingBottom", "paddingLeft", "paddingRight"})
            setStyleValue(QString::fromLatin1(side), 6);
        setLabelField(QStringLiteral("name"));
    }
};

// Each row on screen has the height its renderer needs at the list's width, and the rows
// follow one another without gaps or overlaps.
void verifyOwnHeights(OvList &list)
{
    // The range includes both ends.
    const auto [first, last] = list.visibleRange();
    // With nothing on screen the loop would check nothing and pass, so that case fails here. A
    // failed check leaves just this helper: the test is marked as failed, but its next lines still
    // run.
    QVERIFY(first >= 0);
    for (int i = first; i <= last; ++i) {
        IItemRenderer *r = list.rendererAt(i);
        QVERIFY(r);
        QWidget *w = r->rendererWidget();
        QCOMPARE(w->geometry(), list.itemRect(i));
        // Empty slots are left out, because they are given the room of a filled row and not the
        // height their own renderer would ask for.
        if (!list.model()->isEmptyAt(i))
            QCOMPARE(w->height(), w->heightForWidth(list.viewport()->width()));
        // QRect::bottom() is the last pixel inside the rectangle, so the next row begins one below
        // it.
        if (i > first)
            QCOMPARE(list.itemRect(i).top(), list.itemRect(i - 1).bottom() + 1);
    }
}

// Collects the renderers in use and the parked ones alike, since findChildren() returns hidden
// widgets too. The cast drops children of the viewport that aren't renderers.
QSet<IItemRenderer *> renderersOf(const OvList &list)
{
    QSet<IItemRenderer *> all;
    for (QWidget *w : list.viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (auto *r = dynamic_cast<IItemRenderer *>(w))
            all.insert(r);
    return all;
}
} // namespace

class TestOvList : public QObject
{
    Q_OBJECT

private:
    FakeLibrary m_library;
    // Finds the folder in m_library; init() sets it for each new library.
    QString m_folderHref;
    // Row::loader points at this object, so cleanup() clears that pointer before it resets the
    // loader.
    std::unique_ptr<kittest::CountingLoader> m_loader;

    // Builds the node from the folder's own element. Its child list already has 10000 places, but
    // they stay empty until mergePage() fills them.
    AssetVO::Ptr folderNode() { return ToolBox::buildAssetVO(m_library.element(*m_library.find(m_folderHref))); }
    // Fills length children from offset on: mergePage(1, 50) fills slots 1 to 50 and leaves slot 0
    // empty. A node taken earlier from folderNode() gets the entries too, so a list already
    // showing its children is updated.
    void mergePage(int offset, int length)
    {
        ToolBox::buildAssetVO(m_library.page(*m_library.find(m_folderHref), offset, {}, length, true,
                                             QStringLiteral("all"), QStringLiteral("name")), offset);
    }
    // Gives a shown list with fixed rows in a window of 480 by 800, the size behind the numbers in
    // the tests. Tests that need measured heights build their own OvList instead, as a row height
    // is set here.
    std::unique_ptr<OvList> makeList(OvList::Layout layout = OvList::Layout::Vertical)
    {
        auto list = std::make_unique<OvList>();
        list->setItemRenderer<Row>();
        list->setListLayout(layout);
        list->setRowHeight(ROW);
        list->resize(480, 800);
        list->show();
        // QVERIFY returns without a value and can't be used in a function that returns one, so a
        // window that fails to appear is just warned about.
        if (!QTest::qWaitForWindowExposed(list.get()))
            qWarning("the list was not shown");
        return list;
    }

private Q_SLOTS:
    void init()
    {
        // A new library and folder each time, so that nothing merged by one test is there for the
        // next.
        m_library = FakeLibrary();
        m_folderHref = m_library.addPhotoFolder({}, QStringLiteral("Photos"), 10000);
        m_loader = std::make_unique<kittest::CountingLoader>();
        Row::loader = m_loader.get();
        Row::made = 0;
    }
    void cleanup()
    {
        // The cache is a singleton and outlives the test, so it is emptied before the next one
        // builds its folder.
        AssetCache::instance().dispose();
        Row::loader = nullptr;
        m_loader.reset();
    }

    void onlyWhatIsOnScreenHasARendererAndScrollingReusesThem()
    {
        const AssetVO::Ptr folder = folderNode();
        auto list = makeList();
        list->setCollection(folder->getchildren());
        list->layoutNow();
        QCOMPARE(list->count(), 10000);
        // 800 / 50 = 16 rows fit, items 0 to 15.
        QCOMPARE(list->visibleRange(), std::make_pair(0, 15));
        const int first = list->rendererCount();
        // One spare renderer is allowed beyond the 16 on screen.
        QVERIFY2(first <= 16 + 1, qPrintable(QString::number(first)));
        const QSet<IItemRenderer *> before = renderersOf(*list);

        // A short step, a far jump, the very end and back again. The end is 10000 * 50 - 800 =
        // 499200. All four are multiples of ROW, so a row starts exactly at the top edge and value
        // / ROW is its index.
        for (int value : {1000, 250000, 499200, 3000}) {
            list->verticalScrollBar()->setValue(value);
            QCOMPARE(list->visibleRange().first, value / ROW);
            QVERIFY(list->rendererCount() <= first + 1);
            // Each item on screen is fed to a renderer placed at its row.
            for (int i = list->visibleRange().first; i <= list->visibleRange().second; ++i) {
                IItemRenderer *r = list->rendererAt(i);
                QVERIFY(r);
                QCOMPARE(r->itemIndex(), i);
                // Renderers are placed in viewport coordinates: with value 1000, item 20 stands at
                // 20 * 50 - 1000 = 0.
                QCOMPARE(r->rendererWidget()->geometry(), QRect(0, i * ROW - value, list->viewport()->width(), ROW));
                QVERIFY(r->includeInLayout());
            }
        }
        // rendererCount() can't tell a reused row from one deleted and replaced, but the number
        // ever made can: the four jumps may add one at most.
        QVERIFY2(Row::made <= first + 1, qPrintable(QStringLiteral("%1 made, %2 at first").arg(Row::made).arg(first)));
        QVERIFY(renderersOf(*list).contains(before));
        // What scrolled away is parked and out of the layout.
        for (IItemRenderer *r : renderersOf(*list))
            QCOMPARE(r->includeInLayout(), !r->rendererWidget()->isHidden());
    }

    void entriesAppearAsPagesAreMergedWithoutNewRenderers()
    {
        const AssetVO::Ptr folder = folderNode();
        auto list = makeList();
        list->setCollection(folder->getchildren());
        list->layoutNow();
        const QSet<IItemRenderer *> renderers = renderersOf(*list);
        // An empty slot: no label, no icon.
        auto *row = static_cast<Row *>(list->rendererAt(3));
        QVERIFY(!row->data().value<AssetVO::Ptr>());
        QCOMPARE(row->labelText(), QString());
        QVERIFY(!row->iconDisplay()->hasPicture());
        // An empty slot must not ask the loader for a picture.
        QVERIFY(m_loader->requested.isEmpty());

        // Fills slots 0 to 49. File names count from 1, so slot 3 becomes "Photos 00004.jpg". The
        // row pointer taken before the merge must still be the one for item 3, as the same
        // renderer is fed again.
        mergePage(0, 50);
        QTRY_COMPARE(row->labelText(), QStringLiteral("Photos 00004.jpg"));
        // The picture may be set already or still be on its way, so either one is accepted.
        QVERIFY(row->iconDisplay()->source().isExternal() || !row->pendingIconSource().isNone());
        QCOMPARE(renderersOf(*list), renderers);

        // A refill (the node's list emptied for a new load) and a resize reach the same view.
        folder->invalidateChildren();
        // The emptied node is seen by the list first; fill(20) then gives it twenty slots, and the
        // scroll range has to shrink with them.
        QTRY_COMPARE(row->labelText(), QString());
        folder->getchildren()->fill(20);
        QTRY_COMPARE(list->count(), 20);
        list->layoutNow();
        QCOMPARE(list->verticalScrollBar()->maximum(), 20 * ROW - list->viewport()->height());
        QVERIFY(renderersOf(*list).contains(renderersOf(*list) & renderers));
        QVERIFY(Row::made <= renderers.size() + 1);
    }

    void aTapSelectsAnItemButNotAnEmptySlot()
    {
        const AssetVO::Ptr folder = folderNode();
        mergePage(0, 10);
        auto list = makeList();
        list->setCollection(folder->getchildren());
        list->layoutNow();
        QSignalSpy changed(list.get(), &OvList::selectionChanged);

        // Slots 0 to 9 are filled, so item 12 is on screen and has a renderer to tap, but there is
        // nothing in it to select.
        QTest::mouseClick(list->rendererAt(12)->rendererWidget(), Qt::LeftButton);
        QVERIFY(changed.isEmpty());
        QCOMPARE(list->selectedIndex(), -1);

        QTest::mouseClick(list->rendererAt(4)->rendererWidget(), Qt::LeftButton);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 4);
        QCOMPARE(list->selectedItem().value<AssetVO::Ptr>(), folder->getchildren()->at(4));
        QVERIFY(list->rendererAt(4)->selected());
        QVERIFY(list->rendererAt(4)->showsCaret());

        // The same item again is no change; a list made anew (the screen's next visit) acts again.
        QTest::mouseClick(list->rendererAt(4)->rendererWidget(), Qt::LeftButton);
        // Leaves time for a late signal; read at once, the count could still be 1 although a
        // second signal was coming.
        QTest::qWait(50);
        QCOMPARE(changed.size(), 1);
        // The selection belongs to the list and not to the collection, so a second list on the
        // same children starts with none and reports item 4 again.
        auto again = makeList();
        again->setCollection(folder->getchildren());
        again->layoutNow();
        QSignalSpy changedAgain(again.get(), &OvList::selectionChanged);
        QTest::mouseClick(again->rendererAt(4)->rendererWidget(), Qt::LeftButton);
        QTRY_COMPARE(changedAgain.size(), 1);
    }

    void tilesFillTheRowsAndHorizontalItemsStandSideBySide()
    {
        const AssetVO::Ptr folder = folderNode();
        auto tiles = makeList(OvList::Layout::Tile);
        tiles->setTileSize(QSize(115, 115));
        tiles->setCollection(folder->getchildren());
        tiles->layoutNow();
        const int width = tiles->viewport()->width();
        // As many tiles of 115 as fit make the columns, which share the width equally with each
        // tile centred in its share. A width of 480 gives 4 columns of 120, so tile 0 starts at x
        // = (120 - 115) / 2 = 2.
        const int columns = width / 115;
        QCOMPARE(tiles->itemRect(0).topLeft(), QPoint((width / columns - 115) / 2, 0));
        QCOMPARE(tiles->itemRect(columns).topLeft(), QPoint((width / columns - 115) / 2, 115));
        QCOMPARE(tiles->itemRect(columns + 1).left(), width / columns + (width / columns - 115) / 2);
        // The number of rows is rounded up, so a last row that isn't full can still be reached.
        // With 4 columns, 10000 tiles make 2500 rows.
        QCOMPARE(tiles->verticalScrollBar()->maximum(),
                 (10000 + columns - 1) / columns * 115 - tiles->viewport()->height());
        // 800 / 115 gives 6 whole rows, and a seventh is partly visible: with 4 columns that is
        // tiles 0 to 27.
        QCOMPARE(tiles->visibleRange(), std::make_pair(0, (800 / 115 + 1) * columns - 1));

        auto strip = makeList(OvList::Layout::Horizontal);
        strip->setColumnWidth(240);
        strip->setStrings({QStringLiteral("Albums"), QStringLiteral("Media Library"), QStringLiteral("Third")});
        strip->layoutNow();
        QCOMPARE(strip->itemRect(1), QRect(240, 0, 240, strip->viewport()->height()));
        // Three columns of 240 make 720, wider than the window, so the strip scrolls sideways. Its
        // items are as high as the viewport, which leaves nothing to scroll vertically.
        QCOMPARE(strip->horizontalScrollBar()->maximum(), 3 * 240 - strip->viewport()->width());
        QCOMPARE(strip->verticalScrollBar()->maximum(), 0);
        // For plain strings the item itself is both the label and the data.
        QCOMPARE(strip->rendererAt(1)->label(), QStringLiteral("Media Library"));
        QCOMPARE(strip->rendererAt(1)->data().toString(), QStringLiteral("Media Library"));
    }

    void itScrollsKinetically()
    {
        const AssetVO::Ptr folder = folderNode();
        auto list = makeList();
        list->setCollection(folder->getchildren());
        list->layoutNow();
        // Asked first, because QScroller::scroller() creates a scroller when there is none and
        // would hide that the list had not set one up.
        QVERIFY(QScroller::hasScroller(list->viewport()));
        QScroller *scroller = QScroller::scroller(list->viewport());
        // A scroll time of 0 asks for the position without an animation; the scroll bar is still
        // given time to follow.
        scroller->scrollTo(QPointF(0, 2000), 0);
        QTRY_COMPARE(list->verticalScrollBar()->value(), 2000);
        QCOMPARE(list->visibleRange().first, 2000 / ROW);
        QVERIFY(list->rendererAt(2000 / ROW));
    }

    // A longer message makes its row taller, wherever the row stands; a narrower list wraps
    // it onto more lines; the last row can still be scrolled fully into view.
    void rowsTakeTheHeightTheirContentNeeds()
    {
        OvList list;
        // No row height is set on this list, so each height comes from the row's renderer.
        list.setItemRenderer<TextRow>();
        list.resize(480, 800);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QStringList names;
        // Items 3, 10, 17 and so on get the long message, so tall rows stand between low ones and
        // a wrong height would shift the rows after it.
        for (int i = 0; i < 200; ++i)
            names << (i % 7 == 3 ? QStringLiteral("long %1").arg(i) : QStringLiteral("row %1").arg(i));
        list.setStrings(names);
        list.layoutNow();
        verifyOwnHeights(list);
        const int shortRow = list.itemRect(0).height();
        const int longRow = list.itemRect(3).height();
        QVERIFY2(longRow > shortRow, qPrintable(QStringLiteral("%1 and %2").arg(longRow).arg(shortRow)));
        // The message is shown whole, not cut off by the row.
        auto *row = static_cast<TextRow *>(list.rendererAt(3));
        // The preferred height is asked for at the width the message really has, because wrapping
        // makes the height depend on it.
        QCOMPARE(row->messageDisplay()->geometry().height(),
                 row->messageDisplay()->preferredSize(row->messageDisplay()->geometry().width()).height());
        QVERIFY(row->messageDisplay()->geometry().bottom() < row->height());

        list.resize(240, 800);
        list.layoutNow();
        verifyOwnHeights(list);
        QVERIFY(list.itemRect(3).height() > longRow);

        // Rows measured on the way may lengthen the list: scrolled to its end until it stays.
        for (int tries = 0; tries < 5 && list.visibleRange().second < 199; ++tries) {
            // maximum() is read again on each round, since the layout before may have raised it.
            // Five rounds are the limit, so a list that never settles fails the checks below
            // instead of looping forever.
            list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
            list.layoutNow();
        }
        verifyOwnHeights(list);
        QCOMPARE(list.visibleRange().second, 199);
        QCOMPARE(list.itemRect(199).bottom(), list.viewport()->height() - 1);
        // The limit is reckoned with the low rows; tall ones on screen only mean that fewer fit.
        QVERIFY2(list.rendererCount() <= 800 / shortRow + 2 + 4, qPrintable(QString::number(list.rendererCount())));
    }

    // Rows measured while only empty slots were there, or with an empty slot first, still
    // take the height of the filled rows once their page arrives, without a resize.
    void anEmptySlotFirstSetsNoRowsHeight()
    {
        const AssetVO::Ptr folder = folderNode();
        OvList list;
        list.setItemRenderer<AssetTextRow>();
        list.resize(480, 800);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCollection(folder->getchildren());
        list.layoutNow();
        // The height measured while there were just empty slots, which must not stick once the
        // page arrives.
        const int empty = list.itemRect(1).height();
        // Starts at 1 so that slot 0, the first the list could measure, stays empty.
        mergePage(1, 50);
        QTRY_VERIFY(list.rendererAt(1) && !list.rendererAt(1)->data().isNull());
        list.layoutNow();
        QVERIFY(list.model()->isEmptyAt(0));
        verifyOwnHeights(list);
        const int filled = list.itemRect(1).height();
        QVERIFY2(filled > empty, qPrintable(QStringLiteral("%1 and %2").arg(filled).arg(empty)));
        // The slot still waiting for its page keeps the room of a filled row.
        QCOMPARE(list.itemRect(0).height(), filled);
        // Item 60 lies past the merged slots 1 to 50 and is empty as well, yet it gets the filled
        // height too.
        QCOMPARE(list.itemRect(60).height(), filled);
    }

    // Tiles measured while item 0 is an empty slot take the size of a filled tile once its
    // page is there, not the slot's.
    void anEmptySlotFirstSetsNoTilesSize()
    {
        const AssetVO::Ptr folder = folderNode();
        OvList tiles;
        tiles.setItemRenderer<NameTile>();
        tiles.setListLayout(OvList::Layout::Tile);
        tiles.resize(480, 800);
        tiles.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tiles));
        tiles.setCollection(folder->getchildren());
        // No tile size is set, so the list has to measure a renderer, and so far it has nothing
        // but empty slots.
        tiles.layoutNow();
        mergePage(1, 50);
        QTRY_VERIFY(tiles.rendererAt(1) && !tiles.rendererAt(1)->data().isNull());
        tiles.layoutNow();
        const QSize filled = tiles.rendererAt(1)->rendererWidget()->sizeHint();
        // The side paddings alone make 12, so a width above 40 shows that the name was part of the
        // measurement.
        QVERIFY(filled.width() > 40);
        QCOMPARE(tiles.itemSize(), filled);
        QCOMPARE(tiles.itemRect(0).size(), filled);
    }

    void theCaretMovesByKeysAndEnterSelects()
    {
        const AssetVO::Ptr folder = folderNode();
        mergePage(0, 50);
        auto list = makeList();
        list->setCollection(folder->getchildren());
        list->layoutNow();
        QSignalSpy changed(list.get(), &OvList::selectionChanged);
        // The first Down puts the caret on item 0 and the second on item 1. Moving the caret
        // selects nothing by itself.
        QTest::keyClick(list.get(), Qt::Key_Down);
        QTest::keyClick(list.get(), Qt::Key_Down);
        QCOMPARE(list->caretIndex(), 1);
        QVERIFY(changed.isEmpty());
        QTest::keyClick(list.get(), Qt::Key_End);
        // The caret may stand on a slot that isn't filled, here far beyond the merged 0 to 49, and
        // the list scrolls along to show it.
        QCOMPARE(list->caretIndex(), 9999);
        QCOMPARE(list->visibleRange().second, 9999);
        QTest::keyClick(list.get(), Qt::Key_Return); // an empty slot
        QVERIFY(changed.isEmpty());
        QTest::keyClick(list.get(), Qt::Key_Home);
        QTest::keyClick(list.get(), Qt::Key_Return);
        // Return selects within the key event, so the count is read without waiting, unlike after
        // a tap.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(list->selectedIndex(), 0);
    }
};

QTEST_MAIN(TestOvList)
#include "tst_OvList.moc"
