#pragma once

#include "model/ListCollectionView.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// An observable list of shared records in which a slot may be empty (null): a node's paged
// child list, search results, albums of an owner, active jobs. The list operations work on
// every slot; the rows of the model and of ICollectionView are the slots that pass the
// filter function once refresh() has applied it.
template<class T>
class ArrayCollection : public ListCollectionView
{
public:
    using Item = std::shared_ptr<T>;
    using FilterFunction = std::function<bool(const Item &)>;

    explicit ArrayCollection(std::vector<Item> items = {}) : m_items(std::move(items)) {}

    qsizetype size() const { return qsizetype(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    const std::vector<Item> &items() const { return m_items; }
    // The slot's item; null for an empty slot or a position outside the list.
    Item at(qsizetype index) const
    {
        return index >= 0 && index < size() ? m_items[size_t(index)] : nullptr;
    }
    // The item of a row of the (possibly filtered) view.
    Item viewAt(qsizetype row) const { return at(sourceIndexOf(row)); }

    qsizetype indexOf(const T *item, qsizetype from = 0) const
    {
        for (qsizetype i = std::max<qsizetype>(from, 0); i < size(); ++i) {
            if (m_items[size_t(i)].get() == item)
                return i;
        }
        return -1;
    }
    bool contains(const T *item) const { return indexOf(item) >= 0; }

    void append(Item item) { insert(size(), std::move(item)); }
    void insert(qsizetype index, Item item)
    {
        index = std::clamp<qsizetype>(index, 0, size());
        beginInsert(index, index);
        m_items.insert(m_items.begin() + index, std::move(item));
        endInsert();
    }
    // Appends count empty slots.
    void appendEmpty(qsizetype count)
    {
        if (count <= 0)
            return;
        beginInsert(size(), size() + count - 1);
        m_items.resize(m_items.size() + size_t(count));
        endInsert();
    }
    // False (and nothing changes) for a position outside the list.
    bool setAt(qsizetype index, Item item)
    {
        if (index < 0 || index >= size())
            return false;
        m_items[size_t(index)] = std::move(item);
        itemChanged(index);
        return true;
    }
    Item removeAt(qsizetype index)
    {
        if (index < 0 || index >= size())
            return nullptr;
        beginRemove(index, index);
        Item item = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        endRemove();
        return item;
    }
    bool remove(const T *item)
    {
        const qsizetype i = indexOf(item);
        if (i < 0)
            return false;
        removeAt(i);
        return true;
    }
    // Replaces the whole content in one reset.
    void assign(std::vector<Item> items)
    {
        beginReset();
        m_items = std::move(items);
        endReset();
    }
    // Replaces the content by count empty slots.
    void fill(qsizetype count) { assign(std::vector<Item>(size_t(std::max<qsizetype>(count, 0)))); }
    void clear() { assign({}); }

    void setFilterFunction(FilterFunction filter) { m_filter = std::move(filter); }
    const FilterFunction &filterFunction() const { return m_filter; }

protected:
    qsizetype sourceLength() const override { return size(); }
    bool sourceIsEmptyAt(qsizetype index) const override { return !at(index); }
    QVariant sourceItem(qsizetype index) const override { return QVariant::fromValue(at(index)); }
    QString sourceDisplayText(qsizetype index) const override
    {
        if constexpr (requires(const T &t) { { t.name() } -> std::convertible_to<QString>; }) {
            const Item item = at(index);
            return item ? item->name() : QString();
        } else {
            return QString();
        }
    }
    bool hasFilter() const override { return bool(m_filter); }
    bool sourceAccepted(qsizetype index) const override { return m_filter(at(index)); }

private:
    std::vector<Item> m_items;
    FilterFunction m_filter;
};
