/*
 * Presents a source list as Qt model rows, either one to one or through a table of accepted source
 * indexes. Subclasses supply the items and the filter test; row reads go through toSource, which
 * turns a row into a source index. The begin and end calls must bracket each source change in
 * pairs, because Qt needs notice before and after the rows move. A filter newly supplied by the
 * subclass on an unfiltered view takes effect only at refresh, since the other paths look at
 * m_filtered first.
 */
#include "model/ListCollectionView.h"

ListCollectionView::ListCollectionView(QObject *parent) : QAbstractListModel(parent) {}

ListCollectionView::~ListCollectionView() = default;

qsizetype ListCollectionView::length() const
{
    return m_filtered ? qsizetype(m_view.size()) : sourceLength();
}

// Gives -1 for a row outside the view, which callers treat as empty. With a filter accepting
// source items 1 and 3 of four, m_view is {1, 3}: row 1 gives 3 and row 2 gives -1.
qsizetype ListCollectionView::toSource(qsizetype row) const
{
    if (row < 0 || row >= length())
        return -1;
    return m_filtered ? m_view[size_t(row)] : row;
}

bool ListCollectionView::isEmptyAt(qsizetype index) const
{
    const qsizetype s = toSource(index);
    return s < 0 || sourceIsEmptyAt(s);
}

const ICollectionView *ListCollectionView::source() const
{
    return m_filtered ? &m_sourceView : nullptr;
}

qsizetype ListCollectionView::sourceIndexOf(qsizetype viewIndex) const
{
    return toSource(viewIndex);
}

// A flat list has no children, so a valid parent gives 0. The count is capped because Qt rows are
// int.
int ListCollectionView::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::min<qsizetype>(length(), INT_MAX));
}

QVariant ListCollectionView::data(const QModelIndex &index, int role) const
{
    const qsizetype s = index.isValid() ? toSource(index.row()) : -1;
    if (s < 0)
        return {};
    if (role == ItemRole)
        return sourceItem(s);
    if (role == Qt::DisplayRole)
        return sourceDisplayText(s);
    return {};
}

QHash<int, QByteArray> ListCollectionView::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(ItemRole, QByteArrayLiteral("item"));
    return names;
}

void ListCollectionView::rebuildView()
{
    m_view.clear();
    m_filtered = hasFilter();
    if (!m_filtered)
        return;
    const qsizetype n = sourceLength();
    for (qsizetype i = 0; i < n; ++i) {
        if (sourceAccepted(i))
            m_view.push_back(i);
    }
}

void ListCollectionView::refresh()
{
    beginResetModel();
    rebuildView();
    endResetModel();
    Q_EMIT collectionChanged();
}

// A filtered view can't tell yet which of the new items will pass, so it announces a reset instead
// of a row range.
void ListCollectionView::beginInsert(qsizetype first, qsizetype last)
{
    if (m_filtered)
        beginResetModel();
    else
        beginInsertRows(QModelIndex(), int(first), int(last));
}

void ListCollectionView::endInsert()
{
    // The table is rebuilt while the reset is still open, so views never read stale source indexes
    // after an insertion shifts them.
    if (m_filtered) {
        rebuildView();
        endResetModel();
    } else {
        endInsertRows();
    }
    Q_EMIT collectionChanged();
}

void ListCollectionView::beginRemove(qsizetype first, qsizetype last)
{
    if (m_filtered)
        beginResetModel();
    else
        beginRemoveRows(QModelIndex(), int(first), int(last));
}

void ListCollectionView::endRemove()
{
    if (m_filtered) {
        rebuildView();
        endResetModel();
    } else {
        endRemoveRows();
    }
    Q_EMIT collectionChanged();
}

void ListCollectionView::beginReset()
{
    beginResetModel();
}

void ListCollectionView::endReset()
{
    if (m_filtered)
        rebuildView();
    endResetModel();
    Q_EMIT collectionChanged();
}

void ListCollectionView::itemChanged(qsizetype index)
{
    // A changed item may start or stop passing the filter, which changes the row count, so a
    // dataChanged signal would not be enough.
    if (m_filtered) {
        beginResetModel();
        rebuildView();
        endResetModel();
    } else {
        const QModelIndex i = this->index(int(index));
        Q_EMIT dataChanged(i, i);
    }
    Q_EMIT collectionChanged();
}
