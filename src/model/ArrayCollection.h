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

    explicit ArrayCollection(std::vector<Item> items = {}) : m_items(std::move(items)), m_size(qsizetype(m_items.size())) {}

    // The number of slots, empty ones included.
    qsizetype size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The stored slots: the list's first storedItems().size() slots. Every slot past them is
    // empty, so a list sized for a large folder costs nothing until its pages arrive.
    const std::vector<Item> &storedItems() const { return m_items; }
    bool hasEmptyTail() const { return qsizetype(m_items.size()) < m_size; }
    // Every slot, empty ones as null.
    std::vector<Item> toVector() const
    {
        std::vector<Item> all = m_items;
        all.resize(size_t(m_size));
        return all;
    }
    // The slot's item; null for an empty slot or a position outside the list.
    Item at(qsizetype index) const
    {
        return index >= 0 && index < qsizetype(m_items.size()) ? m_items[size_t(index)] : nullptr;
    }
    // The item of a row of the (possibly filtered) view.
    Item viewAt(qsizetype row) const { return at(sourceIndexOf(row)); }

    // The first slot holding the item from `from` on; -1 when none. A null item finds the
    // first empty slot.
    qsizetype indexOf(const T *item, qsizetype from = 0) const
    {
        for (qsizetype i = std::max<qsizetype>(from, 0); i < qsizetype(m_items.size()); ++i) {
            if (m_items[size_t(i)].get() == item)
                return i;
        }
        if (!item && std::max<qsizetype>(from, qsizetype(m_items.size())) < m_size)
            return std::max<qsizetype>(from, qsizetype(m_items.size()));
        return -1;
    }
    bool contains(const T *item) const { return indexOf(item) >= 0; }

    void append(Item item) { insert(size(), std::move(item)); }
    void insert(qsizetype index, Item item)
    {
        index = std::clamp<qsizetype>(index, 0, size());
        beginInsert(index, index);
        if (item || index < qsizetype(m_items.size())) {
            store(index);
            m_items.insert(m_items.begin() + index, std::move(item));
        }
        ++m_size;
        endInsert();
    }
    // Appends count empty slots.
    void appendEmpty(qsizetype count)
    {
        if (count <= 0)
            return;
        beginInsert(size(), size() + count - 1);
        m_size += count;
        endInsert();
    }
    // False (and nothing changes) for a position outside the list.
    bool setAt(qsizetype index, Item item)
    {
        if (index < 0 || index >= size())
            return false;
        if (index < qsizetype(m_items.size())) {
            m_items[size_t(index)] = std::move(item);
        } else if (item) {
            m_items.resize(size_t(index) + 1);
            m_items[size_t(index)] = std::move(item);
        }
        itemChanged(index);
        return true;
    }
    Item removeAt(qsizetype index)
    {
        if (index < 0 || index >= size())
            return nullptr;
        beginRemove(index, index);
        Item item;
        if (index < qsizetype(m_items.size())) {
            item = std::move(m_items[size_t(index)]);
            m_items.erase(m_items.begin() + index);
        }
        --m_size;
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
        m_size = qsizetype(m_items.size());
        endReset();
    }
    // Replaces the content by count empty slots.
    void fill(qsizetype count)
    {
        beginReset();
        m_items.clear();
        m_items.shrink_to_fit();
        m_size = std::max<qsizetype>(count, 0);
        endReset();
    }
    void clear() { fill(0); }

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
    // Stores the slots before index, so that index can be written.
    void store(qsizetype index)
    {
        if (index > qsizetype(m_items.size()))
            m_items.resize(size_t(index));
    }

    std::vector<Item> m_items;
    qsizetype m_size;
    FilterFunction m_filter;
};
