#pragma once

#include "platform/ICollectionView.h"

#include <QAbstractListModel>

#include <vector>

// The observable side of a list the screens bind to: a list model over the items, optionally
// narrowed by a filter function that refresh() applies. Rows are the items that pass the
// filter; the list itself (the source) keeps every item, empty slots included.
//
// Changes of an unfiltered list are reported row by row (insert, remove, data change, reset);
// a filtered list re-applies its filter after each change and reports a reset.
class ListCollectionView : public QAbstractListModel, public ICollectionView
{
    Q_OBJECT

public:
    // The item itself, as a QVariant of its shared pointer (null for an empty slot).
    static constexpr int ItemRole = Qt::UserRole + 1;

    explicit ListCollectionView(QObject *parent = nullptr);
    ~ListCollectionView() override;

    // ICollectionView: the rows as the screen sees them.
    qsizetype length() const override;
    bool isEmptyAt(qsizetype index) const override;
    const ICollectionView *source() const override;
    qsizetype sourceIndexOf(qsizetype viewIndex) const override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Applies the current filter function (or removes the view's narrowing when there is none).
    void refresh();
    bool isFiltered() const { return m_filtered; }

Q_SIGNALS:
    // After any change of the list's content or of the filtered view.
    void collectionChanged();

protected:
    virtual qsizetype sourceLength() const = 0;
    virtual bool sourceIsEmptyAt(qsizetype index) const = 0;
    virtual QVariant sourceItem(qsizetype index) const = 0;
    virtual QString sourceDisplayText(qsizetype index) const = 0;
    virtual bool hasFilter() const = 0;
    virtual bool sourceAccepted(qsizetype index) const = 0;

    // Called by the list around each change of its source.
    void beginInsert(qsizetype first, qsizetype last);
    void endInsert();
    void beginRemove(qsizetype first, qsizetype last);
    void endRemove();
    void beginReset();
    void endReset();
    void itemChanged(qsizetype index);

private:
    class SourceView : public ICollectionView
    {
    public:
        explicit SourceView(const ListCollectionView *owner) : m_owner(owner) {}
        qsizetype length() const override { return m_owner->sourceLength(); }
        bool isEmptyAt(qsizetype index) const override { return m_owner->sourceIsEmptyAt(index); }

    private:
        const ListCollectionView *m_owner;
    };

    void rebuildView();
    qsizetype toSource(qsizetype row) const;

    SourceView m_sourceView{this};
    std::vector<qsizetype> m_view; // source index of each row while filtered
    bool m_filtered = false;
    bool m_resetPending = false;
};
