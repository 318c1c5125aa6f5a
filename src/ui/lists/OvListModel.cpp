/*
 * Switches one proxy between two sources: a shared record collection and the model's own string
 * list. m_collection is set only while a collection is shown, and itemAt and isEmptyAt choose
 * their branch by it.
 */
#include "ui/lists/OvListModel.h"

#include <QStringListModel>

OvListModel::OvListModel(QObject *parent) : QIdentityProxyModel(parent), m_strings(new QStringListModel(this))
{
    setSourceModel(m_strings);
}

OvListModel::~OvListModel()
{
    // Let go of the source before the collection that owns it can go.
    setSourceModel(nullptr);
}

void OvListModel::setCollection(std::shared_ptr<ListCollectionView> collection)
{
    // Null is not skipped: it also empties the texts shown before.
    if (collection == m_collection && sourceModel() == collection.get() && collection)
        return;
    // Holds the old collection until the end of the function, because setSourceModel still has to
    // disconnect from it.
    const std::shared_ptr<ListCollectionView> previous = std::move(m_collection);
    m_collection = std::move(collection);
    m_strings->setStringList({});
    setSourceModel(m_collection ? static_cast<QAbstractItemModel *>(m_collection.get()) : m_strings);
}

void OvListModel::setStrings(const QStringList &texts)
{
    const std::shared_ptr<ListCollectionView> previous = std::move(m_collection);
    // While texts are already shown, the source stays and only its strings are reset.
    if (sourceModel() != m_strings)
        setSourceModel(m_strings);
    m_strings->setStringList(texts);
}

QStringList OvListModel::strings() const
{
    return sourceModel() == m_strings ? m_strings->stringList() : QStringList();
}

void OvListModel::clear()
{
    setStrings({});
}

QVariant OvListModel::itemAt(int row) const
{
    const QModelIndex i = index(row, 0);
    if (!i.isValid())
        return {};
    return m_collection ? i.data(ListCollectionView::ItemRole) : i.data(Qt::DisplayRole);
}

QString OvListModel::labelAt(int row) const
{
    return index(row, 0).data(Qt::DisplayRole).toString();
}

bool OvListModel::isEmptyAt(int row) const
{
    return m_collection ? m_collection->isEmptyAt(row) : row < 0 || row >= rowCount();
}
