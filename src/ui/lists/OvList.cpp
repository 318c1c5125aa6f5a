/*
 * Shows the items of a model as rows, tiles or columns, with renderer widgets only for those on
 * screen. Changes to the model or the settings mark what is stale and queue one layout; scrolling
 * and resizing lay out at once. Each layoutPass() finds the scroll range and the visible indexes,
 * parks renderers that left, then reuses or creates renderers for the rest and binds them to their
 * items. Rows without a fixed height start from an estimate and are measured once shown, which may
 * call for another pass. Taps and keys end in select(), which moves the selection and emits
 * itemChosen().
 */
#include "ui/lists/OvList.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>

Q_LOGGING_CATEGORY(lcOvList, "clients.mobile.common.view.components.OvList", QtCriticalMsg)

namespace {
// Parked renderers kept beyond those on screen, for a list that grows again.
constexpr int SPARE_RENDERERS = 4;
} // namespace

OvList::OvList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("list"));
    // Made anew now that this is a list, so that the style sheet's list rules reach them.
    setVerticalScrollBar(new QScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new QScrollBar(Qt::Horizontal, this));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // An opaque viewport: scrolling repaints the list alone, not the screen behind it.
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);

    m_model = new OvListModel(this);
    m_selection = new QItemSelectionModel(m_model, this);
    // A reset drops the measured size only for rows; tiles keep theirs unless it came from an
    // empty slot, which invalidateAll() sees to.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Another list: its rows are measured afresh.
        if (m_layout == Layout::Vertical)
            m_measured = QSize();
        invalidateAll();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &OvList::invalidateAll);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &OvList::invalidateAll);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, &OvList::invalidateAll);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &OvList::invalidateAll);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &OvList::onDataChanged);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] {
        updateFlags();
        Q_EMIT selectionChanged(selectedIndex());
    });
    connect(m_selection, &QItemSelectionModel::currentChanged, this, &OvList::updateFlags);

    // Kinetic scrolling by mouse; a touch arrives as a synthesized mouse press on the
    // viewport, which takes no touch events itself.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.05);
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.003);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.2);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    scroller->setScrollerProperties(properties);
}

OvList::~OvList()
{
    // Renderers are children of the viewport and go with it; nothing may reach them after.
    disconnect(m_model, nullptr, this, nullptr);
    // The model and the selection are children as well and are deleted only after this body has
    // run, when the members their slots use are already gone.
    disconnect(m_selection, nullptr, this, nullptr);
}

// Renderers of the old factory can't serve the new one, so bound and parked ones are deleted at
// once, and the size measured from them is forgotten. The queued layout builds new ones.
void OvList::setItemRendererFactory(RendererFactory factory)
{
    for (IItemRenderer *renderer : std::as_const(m_bound))
        delete renderer->rendererWidget();
    for (IItemRenderer *renderer : std::as_const(m_parked))
        delete renderer->rendererWidget();
    m_bound.clear();
    m_parked.clear();
    m_factory = std::move(factory);
    m_measured = QSize();
    invalidateAll();
}

void OvList::setListLayout(Layout layout)
{
    if (m_layout == layout)
        return;
    // Stored before the bars are touched, since a bar that moves calls scrollContentsBy() and so
    // lays out at once, in the new arrangement.
    m_layout = layout;
    const bool horizontal = layout == Layout::Horizontal;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    (horizontal ? verticalScrollBar() : horizontalScrollBar())->setValue(0);
    m_measured = QSize();
    invalidateAll();
}

void OvList::setRowHeight(int height)
{
    // 0, which negative values become too, means no fixed height: itemSize() then falls back on
    // the measured one.
    m_rowHeight = qMax(0, height);
    invalidateAll();
}

void OvList::setTileSize(const QSize &size)
{
    m_tileSize = size;
    invalidateAll();
}

void OvList::setColumnWidth(int width)
{
    // 0 makes each column as wide as the viewport, so one item fills the view.
    m_columnWidth = qMax(0, width);
    invalidateAll();
}

void OvList::setVerticalGap(int gap)
{
    m_verticalGap = qMax(0, gap);
    invalidateAll();
}

// --- geometry ----------------------------------------------------------------------------

QSize OvList::itemSize() const
{
    const QSize area = viewport()->size();
    switch (m_layout) {
    // Before anything is measured, m_measured is an invalid size with a height of -1. The result
    // is then empty, and visibleRange() reports nothing to show.
    case Layout::Vertical: return QSize(area.width(), m_rowHeight > 0 ? m_rowHeight : m_measured.height());
    case Layout::Tile: return m_tileSize.isValid() ? m_tileSize : m_measured;
    case Layout::Horizontal: return QSize(m_columnWidth > 0 ? m_columnWidth : area.width(), area.height());
    }
    return {};
}

// Measures one item with a borrowed renderer when neither a setting nor an earlier measurement
// gives the size; otherwise it is the same as itemSize(). The result stays in m_measured until
// something resets it.
QSize OvList::measuredItemSize()
{
    const bool measures =
        (m_layout == Layout::Vertical && m_rowHeight <= 0) || (m_layout == Layout::Tile && !m_tileSize.isValid());
    if (!measures || m_measured.isValid() || !m_factory || count() == 0)
        return itemSize();
    // A filled item tells the size of the tiles, and of the rows not measured yet; an empty
    // slot only until a filled one is there.
    const int index = firstFilledIndex();
    IItemRenderer *probe = takeRenderer();
    QWidget *widget = probe->rendererWidget();
    // Rows measure at the list's width, where their texts will wrap.
    widget->resize(m_layout == Layout::Vertical ? viewport()->width() : widget->width(), widget->height());
    // With only empty slots the index is -1, and slot 0 is measured in place of a filled item.
    // m_measuredFromEmpty then marks the size as provisional.
    bind(probe, qMax(0, index));
    // Commits the bound item now; the queued pass would come too late for the size hint read next.
    probe->validateNow();
    // At least 1 by 1, so the size counts as valid and isn't measured again on the next call.
    m_measured = widget->sizeHint().expandedTo(QSize(1, 1));
    if (m_layout == Layout::Vertical)
        m_measured.setHeight(heightOf(widget));
    m_measuredFromEmpty = index < 0;
    park(probe);
    return itemSize();
}

int OvList::firstFilledIndex() const
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (!m_model->isEmptyAt(i))
            return i;
    }
    return -1;
}

int OvList::heightOf(QWidget *renderer) const
{
    const int width = viewport()->width();
    return qMax(1, renderer->hasHeightForWidth() ? renderer->heightForWidth(width) : renderer->sizeHint().height());
}

// --- rows of their own heights -----------------------------------------------------------

void OvList::forgetRowHeights()
{
    // 0 stands for "not measured yet"; rowHeightAt() then answers with the estimate.
    m_rowHeights.assign(size_t(count()), 0);
    m_rowsWidth = viewport()->width();
    m_rowTopsDirty = true;
}

int OvList::rowHeightAt(int index) const
{
    const int measured = index >= 0 && size_t(index) < m_rowHeights.size() ? m_rowHeights[size_t(index)] : 0;
    // Never below 1, even while there is no estimate, so that the tops in rowTops() keep rising
    // and rowAt() can search them.
    return measured > 0 ? measured : qMax(1, m_measured.height());
}

// Returns one entry more than there are rows: the top of each row, then the end of the content
// without a trailing gap. Heights of 40 and 60 with a gap of 10 give 0, 50 and 110. The list is
// kept until m_rowTopsDirty is set or the count changes, so whoever alters a height or the
// estimate must set that flag.
const std::vector<int> &OvList::rowTops() const
{
    const int n = count();
    if (!m_rowTopsDirty && m_rowTops.size() == size_t(n) + 1)
        return m_rowTops;
    m_rowTops.resize(size_t(n) + 1);
    int top = 0;
    for (int i = 0; i < n; ++i) {
        m_rowTops[size_t(i)] = top;
        top += rowHeightAt(i) + m_verticalGap;
    }
    m_rowTops[size_t(n)] = n > 0 ? top - m_verticalGap : 0;
    m_rowTopsDirty = false;
    return m_rowTops;
}

int OvList::rowAt(int y) const
{
    // The last row whose top is at or above y.
    const std::vector<int> &tops = rowTops();
    // The closing entry is left out of the search, as it is no row. With tops 0 and 50, y = 45
    // finds the entry 50 and steps back to row 0, even if 45 lies in the gap below it; y = 50
    // gives row 1. A y past the end gives the last row.
    const auto after = std::upper_bound(tops.cbegin(), tops.cend() - 1, y);
    return qBound(0, int(after - tops.cbegin()) - 1, qMax(0, count() - 1));
}

// Stores the heights of the bound rows from first to last and tells whether any top has moved, in
// which case the caller must lay out again. Rows with a stored height are skipped unless all is
// set or they were just bound to changed data.
bool OvList::measureRows(int first, int last, bool all, const QSet<int> &rebound)
{
    bool changed = false;
    for (int index = first; index >= 0 && index <= last; ++index) {
        int &stored = m_rowHeights[size_t(index)];
        IItemRenderer *renderer = m_bound.value(index, nullptr);
        // An empty slot keeps the height of the rows not measured yet.
        if (!renderer || (stored > 0 && !all && !rebound.contains(index)) || m_model->isEmptyAt(index))
            continue;
        const int height = heightOf(renderer->rendererWidget());
        if (m_measuredFromEmpty) {
            // The first filled row replaces the height taken from an empty slot. That shifts every
            // row still living on the estimate, so it counts as a change even if this row alone
            // would not.
            m_measured.setHeight(height);
            m_measuredFromEmpty = false;
            changed = true;
        }
        // A row as high as it was taken to be moves nothing.
        if (height != rowHeightAt(index))
            changed = true;
        stored = height;
    }
    if (changed)
        m_rowTopsDirty = true;
    return changed;
}

// Works out the line height, the columns and the full length of the content for an item size.
// Sizes are raised to at least 1, so the divisions by width here and by stride elsewhere have no
// zero divisor.
OvList::Geometry OvList::geometry(const QSize &item) const
{
    Geometry g;
    g.item = item.expandedTo(QSize(1, 1));
    const QSize area = viewport()->size();
    const int n = count();
    switch (m_layout) {
    case Layout::Vertical:
        g.stride = g.item.height() + m_verticalGap;
        if (rowsMeasureThemselves()) {
            g.extent = rowTops().back();
            return g;
        }
        break;
    case Layout::Tile:
        // Tiles 300 wide in a viewport of 1000 give 3 columns with cells of 333; itemRect()
        // centres each tile in its cell. A viewport narrower than a tile still gets one column,
        // with a cell as wide as the tile.
        g.columns = qMax(1, area.width() / g.item.width());
        g.cellWidth = qMax(g.item.width(), area.width() / g.columns);
        g.stride = g.item.height() + m_verticalGap;
        break;
    case Layout::Horizontal: g.stride = g.item.width(); break;
    }
    // Rounds up, so a part-filled line counts: 7 items in 3 columns make 3 lines. With a stride of
    // 110 and a gap of 10 the extent is 3 * 110 - 10 = 320, as no gap follows the last line.
    const int lines = (n + g.columns - 1) / g.columns;
    g.extent = lines > 0 ? lines * g.stride - (m_layout == Layout::Horizontal ? 0 : m_verticalGap) : 0;
    return g;
}

int OvList::scrollOffset() const
{
    return m_layout == Layout::Horizontal ? horizontalScrollBar()->value() : verticalScrollBar()->value();
}

// In viewport coordinates, with the scroll offset taken off, so an item above the view has a
// negative top. An index out of range gives a null rectangle.
QRect OvList::itemRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const Geometry g = geometry(itemSize());
    const int offset = scrollOffset();
    switch (m_layout) {
    case Layout::Vertical:
        if (rowsMeasureThemselves())
            return QRect(0, rowTops()[size_t(index)] - offset, g.item.width(), rowHeightAt(index));
        return QRect(0, index * g.stride - offset, g.item.width(), g.item.height());
    case Layout::Tile: {
        const int row = index / g.columns;
        const int column = index % g.columns;
        return QRect(column * g.cellWidth + (g.cellWidth - g.item.width()) / 2, row * g.stride - offset, g.item.width(),
                     g.item.height());
    }
    case Layout::Horizontal: return QRect(index * g.stride - offset, 0, g.item.width(), g.item.height());
    }
    return {};
}

// A point in a gap, or beside a tile within its cell, belongs to no item and gives -1.
int OvList::indexAt(const QPoint &pos) const
{
    const auto [first, last] = visibleRange();
    for (int i = first; i >= 0 && i <= last; ++i) {
        if (itemRect(i).contains(pos))
            return i;
    }
    return -1;
}

// First and last index on screen, both included. {-1, -1} stands for nothing to show, and the
// loops over the range test for index >= 0 so that they don't run at all then.
std::pair<int, int> OvList::visibleRange() const
{
    const int n = count();
    if (n == 0 || itemSize().isEmpty())
        return {-1, -1};
    const int offset = qMax(0, scrollOffset());
    const int span = m_layout == Layout::Horizontal ? viewport()->width() : viewport()->height();
    if (rowsMeasureThemselves())
        return {rowAt(offset), rowAt(offset + qMax(span, 1) - 1)};
    const Geometry g = geometry(itemSize());
    const int firstLine = offset / g.stride;
    const int lastLine = (offset + qMax(span, 1) - 1) / g.stride;
    const int first = qMin(n - 1, firstLine * g.columns);
    const int last = qMin(n - 1, (lastLine + 1) * g.columns - 1);
    return {first, last};
}

// --- renderers ---------------------------------------------------------------------------

IItemRenderer *OvList::takeRenderer()
{
    if (!m_parked.isEmpty())
        return m_parked.takeLast();
    IItemRenderer *renderer = m_factory(viewport());
    QWidget *widget = renderer->rendererWidget();
    // Holds the renderer under the viewport whatever parent the factory gave it; eventFilter()
    // accepts only direct children of the viewport.
    widget->setParent(viewport());
    widget->installEventFilter(this);
    return renderer;
}

void OvList::park(IItemRenderer *renderer)
{
    // A parked renderer drops whatever it still waits for on behalf of its last item.
    renderer->setIncludeInLayout(false);
    renderer->rendererWidget()->hide();
    // Otherwise a release could count as a tap on the next item this renderer is bound to.
    if (m_pressed == renderer->rendererWidget())
        m_pressed = nullptr;
    m_parked.append(renderer);
}

// Points a renderer at an item, undoing park() first. The data goes last: OvLabelItemRenderer
// emits dataChange() from within setData(), and by then the index, label and flags are those of
// the new item.
void OvList::bind(IItemRenderer *renderer, int index)
{
    const QModelIndex current = m_selection->currentIndex();
    renderer->setIncludeInLayout(true);
    renderer->setItemIndex(index);
    renderer->setLabel(m_model->labelAt(index));
    renderer->setSelected(index == selectedIndex());
    renderer->setShowsCaret(current.isValid() && current.row() == index);
    renderer->setData(m_model->itemAt(index));
}

IItemRenderer *OvList::rendererAt(int index) const
{
    return m_bound.value(index, nullptr);
}

void OvList::updateFlags()
{
    const int selected = selectedIndex();
    const int caret = caretIndex();
    // Only bound renderers matter here; a parked one gets its flags in bind().
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it) {
        it.value()->setSelected(it.key() == selected);
        it.value()->setShowsCaret(it.key() == caret);
    }
}

// --- layout ------------------------------------------------------------------------------

void OvList::invalidateAll()
{
    m_rebindAll = true;
    // Tiles take a filled item's size once there is one (rows take it as they are measured).
    if (m_measuredFromEmpty && m_layout == Layout::Tile)
        m_measured = QSize();
    // Rows moved, came or went: measured again as they show.
    m_rowHeights.clear();
    m_rowTopsDirty = true;
    scheduleLayout();
}

void OvList::onDataChanged(const QModelIndex &from, const QModelIndex &to)
{
    // Only what is on screen needs its renderer fed again; the rest is read when it shows.
    for (int row = from.row(); row <= to.row(); ++row) {
        if (m_bound.contains(row))
            m_dirty.insert(row);
        if (size_t(row) < m_rowHeights.size() && m_rowHeights[size_t(row)] > 0) {
            // Back to the estimate until the row is measured again; on screen that happens in the
            // next pass, elsewhere once it scrolls in.
            m_rowHeights[size_t(row)] = 0;
            m_rowTopsDirty = true;
        }
    }
    // The first filled item is there now: it, not the empty slot, tells the tiles' size.
    const bool remeasure = m_measuredFromEmpty && m_layout == Layout::Tile;
    if (remeasure)
        m_measured = QSize();
    if (!m_dirty.isEmpty() || m_rowTopsDirty || remeasure)
        scheduleLayout();
}

void OvList::scheduleLayout()
{
    if (m_layoutScheduled)
        return;
    // Many changes in a row lead to one queued layout. layoutPass() clears the flag as it starts,
    // so a request made during a pass queues a further one.
    m_layoutScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { layoutNow(); }, Qt::QueuedConnection);
}

// Moving a scroll bar in a pass calls back here through scrollContentsBy(). Such an inner call
// only asks for a repeat, and the outer loop runs passes until none asks again, so passes never
// nest.
void OvList::layoutNow()
{
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    m_inLayout = true;
    do {
        m_layoutAgain = false;
        layoutPass();
    } while (m_layoutAgain);
    m_inLayout = false;
}

void OvList::layoutPass()
{
    m_layoutScheduled = false;
    if (!m_factory)
        return;
    const bool ownHeights = rowsMeasureThemselves();
    if (ownHeights && (m_rowsWidth != viewport()->width() || m_rowHeights.size() != size_t(count()))) {
        // Texts wrap anew at another width.
        if (m_rowsWidth != viewport()->width())
            m_measured = QSize();
        // Comes before the measuring below, with the tops marked dirty, so that geometry() adds
        // them up from the fresh estimate.
        forgetRowHeights();
    }
    const Geometry g = geometry(measuredItemSize());
    const bool horizontal = m_layout == Layout::Horizontal;
    QScrollBar *bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int span = horizontal ? viewport()->width() : viewport()->height();
    bar->setRange(0, qMax(0, g.extent - span));
    bar->setPageStep(qMax(1, span));
    bar->setSingleStep(qMax(1, g.stride / 4));
    if (m_layoutAgain)
        return; // the range moved the offset; the next pass lays out at the new one

    const auto [first, last] = visibleRange();
    // Taken only after the early return above, which so leaves them for the next pass. What is
    // marked from here on, such as by a renderer being bound, is kept for a later pass.
    const bool rebindAll = std::exchange(m_rebindAll, false);
    const QSet<int> dirty = std::exchange(m_dirty, {});
    // What stays in place while rows change their heights: the first row on screen that
    // was measured before, at the same distance from the top.
    int anchor = first;
    if (ownHeights) {
        for (int index = first; index >= 0 && index <= last; ++index) {
            if (m_rowHeights[size_t(index)] > 0 && !rebindAll && !dirty.contains(index)) {
                anchor = index;
                break;
            }
        }
    }
    const int anchorAt = anchor >= 0 ? itemRect(anchor).top() : 0;
    // Renderers that left the screen, or all of them when the items moved, are parked.
    QList<int> leaving;
    // With a range of {-1, -1} every bound renderer leaves. The indexes are gathered first because
    // taking entries out of m_bound would upset the iteration, and parking comes before the loop
    // below so that it can reuse these renderers.
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it) {
        if (it.key() < first || it.key() > last || (rebindAll && it.key() >= count()))
            leaving.append(it.key());
    }
    for (int index : std::as_const(leaving))
        park(m_bound.take(index));

    for (int index = first; index >= 0 && index <= last; ++index) {
        IItemRenderer *renderer = m_bound.value(index, nullptr);
        const bool fresh = !renderer;
        if (fresh) {
            renderer = takeRenderer();
            m_bound.insert(index, renderer);
        }
        QWidget *widget = renderer->rendererWidget();
        const QRect rect = itemRect(index);
        // The rectangle is set before binding and validating, so the renderer lays itself out at
        // its real size; it is shown only after that, with its new content in place.
        if (widget->geometry() != rect)
            widget->setGeometry(rect);
        if (fresh || rebindAll || dirty.contains(index))
            bind(renderer, index);
        renderer->validateNow();
        if (widget->isHidden())
            widget->show();
    }
    // The exchange stands first in the "or", so the request to measure again is used up even when
    // rebindAll already asks for it.
    if (ownHeights && measureRows(first, last, std::exchange(m_remeasureBound, false) || rebindAll, dirty)) {
        // Laid out again at the new heights, the anchor where it stood.
        const int extent = rowTops().back();
        bar->setRange(0, qMax(0, extent - span));
        // Say the anchor's top was 400 at offset 390, so anchorAt is 10, and the row above it
        // turns out 88 high, not 66. The top becomes 422 and the offset 412, and the anchor stays
        // 10 below the edge. The range is set first, as the bar clamps its value to it.
        if (anchor >= 0)
            bar->setValue(rowTops()[size_t(anchor)] - anchorAt);
        // Asked for outright, since the bar may already stand at that value and then reports no
        // move.
        m_layoutAgain = true;
    }
    // Those the screen holds no more (a shorter list, a smaller window) go.
    while (m_parked.size() > SPARE_RENDERERS)
        m_parked.takeFirst()->rendererWidget()->deleteLater();
    qCDebug(lcOvList) << objectName() << "shows" << first << "to" << last << "with" << rendererCount() << "renderers";
}

void OvList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Rows are measured at the list's width.
    if (m_layout == Layout::Vertical && event->size().width() != event->oldSize().width())
        m_measured = QSize();
    layoutNow();
}

void OvList::scrollContentsBy(int, int)
{
    // The distances aren't needed: the pass places each renderer afresh from the bar's value.
    layoutNow();
}

bool OvList::viewportEvent(QEvent *event)
{
    // A renderer whose content needs another size asks its parent, the viewport, to lay out;
    // a viewport that a scroll bar narrowed or widened takes new row widths.
    if (event->type() == QEvent::LayoutRequest && rowsMeasureThemselves()) {
        // Without this, measureRows() would skip the row, as it has a stored height already.
        m_remeasureBound = true;
        scheduleLayout();
    } else if (event->type() == QEvent::Resize) {
        scheduleLayout();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- selection ---------------------------------------------------------------------------

int OvList::selectedIndex() const
{
    const QModelIndexList rows = m_selection->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QVariant OvList::selectedItem() const
{
    const int index = selectedIndex();
    return index < 0 ? QVariant() : m_model->itemAt(index);
}

// An index out of range clears the selection but leaves the caret where it is.
void OvList::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) {
        m_selection->clearSelection();
        return;
    }
    const QModelIndex row = m_model->index(index, 0);
    m_selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
}

int OvList::caretIndex() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void OvList::setCaretIndex(int index)
{
    // NoUpdate moves the caret alone; the selection follows only through select().
    m_selection->setCurrentIndex(m_model->index(index, 0), QItemSelectionModel::NoUpdate);
    ensureIndexIsVisible(index);
}

void OvList::select(int index)
{
    // An empty slot has nothing to open yet.
    if (index < 0 || index >= count() || m_model->isEmptyAt(index))
        return;
    setSelectedIndex(index);
    // Sent after the selection has moved, so a handler reads the new selectedIndex(), and sent
    // even if the item was selected before.
    Q_EMIT itemChosen(index);
}

void OvList::ensureIndexIsVisible(int index)
{
    if (index < 0 || index >= count())
        return;
    // Brings the scroll range and the item positions up to date before they are read; a queued
    // layout may still be waiting.
    layoutNow();
    const QRect rect = itemRect(index);
    const bool horizontal = m_layout == Layout::Horizontal;
    QScrollBar *bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int start = horizontal ? rect.left() : rect.top();
    const int end = horizontal ? rect.right() : rect.bottom();
    const int span = horizontal ? viewport()->width() : viewport()->height();
    if (start < 0)
        bar->setValue(bar->value() + start);
    else if (end >= span)
        bar->setValue(bar->value() + end - span + 1);
}

void OvList::keyPressEvent(QKeyEvent *event)
{
    const int n = count();
    if (n == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Geometry g = geometry(itemSize());
    const int caret = caretIndex();
    const int step = m_layout == Layout::Tile ? g.columns : 1;
    // Whole lines that fit, at least one, times the columns: 640 high with a stride of 110 and 3
    // columns moves by 15 items.
    const int page =
        qMax(1, (m_layout == Layout::Horizontal ? viewport()->width() : viewport()->height()) / g.stride) * g.columns;
    int next = caret;
    switch (event->key()) {
    case Qt::Key_Down: next = caret < 0 ? 0 : caret + step; break;
    case Qt::Key_Up: next = caret < 0 ? 0 : caret - step; break;
    case Qt::Key_Right: next = caret < 0 ? 0 : caret + 1; break;
    case Qt::Key_Left: next = caret < 0 ? 0 : caret - 1; break;
    case Qt::Key_PageDown: next = caret + page; break;
    case Qt::Key_PageUp: next = caret - page; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = n - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Without a caret this passes -1, which select() ignores.
    case Qt::Key_Space: select(caret); return;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // Steps past either end stop at the first or last item: with 7 items in 3 columns, Down from 5
    // aims at 8 and lands on 6.
    setCaretIndex(qBound(0, next, n - 1));
}

// Tells taps on renderers from drags. Events are watched and passed on, so the renderer gets them
// too.
bool OvList::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->parentWidget() != viewport())
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = widget;
            // Kept in global coordinates, because the renderer may move under the pointer as the
            // list scrolls.
            m_pressPos = mouse->globalPosition().toPoint();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool tap =
            mouse->button() == Qt::LeftButton && m_pressed == widget
            && (mouse->globalPosition().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance()
            && widget->rect().contains(mouse->position().toPoint());
        m_pressed = nullptr;
        const QScroller *scroller = QScroller::scroller(viewport());
        // The release that ends a drag or stops a moving list must not choose an item, even if the
        // pointer itself hardly moved.
        if (tap && scroller->state() != QScroller::Scrolling && scroller->state() != QScroller::Dragging) {
            // Works only where the widget itself implements IItemRenderer; otherwise the tap is
            // ignored. The index is read at the release, so it is that of the item now shown.
            if (auto *renderer = dynamic_cast<IItemRenderer *>(widget)) {
                setFocus(Qt::MouseFocusReason);
                select(renderer->itemIndex());
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
