#pragma once

#include "ui/lists/IItemRenderer.h"
#include "ui/lists/OvListModel.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class QItemSelectionModel;

// The list of the screens: it creates renderers only for the items on screen and feeds
// them (item, index, text, selected, caret), parking the ones that scroll out and reusing
// them for the items that scroll in, so that its size does not grow with the number of
// items. Items stand in rows across the width, in tiles that fill the rows, or side by side
// in one row. It scrolls kinetically by mouse and touch.
//
// A tap on an item selects it and moves the caret to it; a tap on an empty slot (a record
// whose page has not arrived) does nothing. Every change of the selection, by a tap or by
// the program, is sent as selectionChanged: screens act on it, and since a screen is made
// anew on each visit, tapping the same item again after coming back acts again. A screen
// that moves the selection itself acts on itemChosen instead, which only the user sends.
//
// Changes of the model are taken up in one pass after the event that made them (or at
// layoutNow()): a merged page rebinds only the renderers on screen.
class OvList : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Layout { Vertical, Tile, Horizontal };
    using RendererFactory = std::function<IItemRenderer *(QWidget *parent)>;

    explicit OvList(QWidget *parent = nullptr);
    ~OvList() override;

    template<class R>
    void setItemRenderer()
    {
        setItemRendererFactory([](QWidget *parent) -> IItemRenderer * { return new R(parent); });
    }
    // Drops the renderers made so far.
    void setItemRendererFactory(RendererFactory factory);

    OvListModel *model() const { return m_model; }
    QItemSelectionModel *selectionModel() const { return m_selection; }
    void setCollection(std::shared_ptr<ListCollectionView> collection)
    {
        m_model->setCollection(std::move(collection));
    }
    void setStrings(const QStringList &texts) { m_model->setStrings(texts); }
    int count() const { return m_model->count(); }

    Layout listLayout() const { return m_layout; }
    void setListLayout(Layout layout);
    // Vertical: the height of every row; 0: each row takes the height its content needs at
    // the list's width (its renderer's heightForWidth), and a row not measured yet or an
    // empty slot takes that of the first filled row measured. Tile: the tile size; empty
    // measures a filled item. Horizontal: the width of one item; 0 takes the viewport's.
    void setRowHeight(int height);
    void setTileSize(const QSize &size);
    void setColumnWidth(int width);
    void setVerticalGap(int gap);
    // The size every item gets in the current layout; for rows of their own heights, the
    // size of a row not measured yet.
    QSize itemSize() const;

    int selectedIndex() const;
    QVariant selectedItem() const;
    // -1 clears the selection.
    void setSelectedIndex(int index);
    int caretIndex() const;
    void setCaretIndex(int index);
    void ensureIndexIsVisible(int index);

    // In viewport coordinates.
    QRect itemRect(int index) const;
    int indexAt(const QPoint &viewportPos) const;
    // The renderer that shows the item, while it is on screen.
    IItemRenderer *rendererAt(int index) const;
    // Renderers alive: on screen and parked.
    int rendererCount() const { return int(m_bound.size() + m_parked.size()); }
    // First and last index on screen (-1, -1 when none).
    std::pair<int, int> visibleRange() const;

    // Brings renderers, positions and scroll range up to date now.
    void layoutNow();

Q_SIGNALS:
    void selectionChanged(int index);
    // The user chose an item (a tap, or Enter on the caret), also the one already selected.
    void itemChosen(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Geometry
    {
        QSize item;
        int columns = 1;
        int cellWidth = 0;
        int stride = 0; // along the scrolling axis
        int extent = 0; // of the whole content along it
    };
    Geometry geometry(const QSize &item) const;
    QSize measuredItemSize();
    // Vertical rows of their own heights.
    bool rowsMeasureThemselves() const { return m_layout == Layout::Vertical && m_rowHeight <= 0; }
    int rowHeightAt(int index) const;
    // The top of each row and, last, the end of the content (gaps included).
    const std::vector<int> &rowTops() const;
    int rowAt(int y) const;
    void forgetRowHeights();
    int heightOf(QWidget *renderer) const;
    // Measures the rows on screen that need it; true when a height changed.
    bool measureRows(int first, int last, bool all, const QSet<int> &rebound);
    int firstFilledIndex() const;
    void layoutPass();
    int scrollOffset() const;
    void scheduleLayout();
    void invalidateAll();
    IItemRenderer *takeRenderer();
    void park(IItemRenderer *renderer);
    void bind(IItemRenderer *renderer, int index);
    void updateFlags();
    void onDataChanged(const QModelIndex &from, const QModelIndex &to);
    void select(int index);

    OvListModel *m_model;
    QItemSelectionModel *m_selection;
    RendererFactory m_factory;
    Layout m_layout = Layout::Vertical;
    int m_rowHeight = 0;
    QSize m_tileSize;
    int m_columnWidth = 0;
    int m_verticalGap = 0;
    // The measured item (tiles), or the height of a row not measured yet (rows).
    QSize m_measured;
    // Taken from an empty slot for want of a filled item: measured again once one is there.
    bool m_measuredFromEmpty = false;
    // Rows of their own heights: per row, 0 while not measured; the width they were measured at.
    std::vector<int> m_rowHeights;
    int m_rowsWidth = -1;
    bool m_remeasureBound = false;
    mutable std::vector<int> m_rowTops;
    mutable bool m_rowTopsDirty = true;

    QHash<int, IItemRenderer *> m_bound;
    QList<IItemRenderer *> m_parked;
    QSet<int> m_dirty;
    bool m_rebindAll = false;
    bool m_layoutScheduled = false;
    bool m_inLayout = false;
    bool m_layoutAgain = false;

    QPointer<QWidget> m_pressed;
    QPoint m_pressPos;
};
