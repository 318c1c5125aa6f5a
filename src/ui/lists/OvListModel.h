#pragma once

#include "model/ListCollectionView.h"

#include <QIdentityProxyModel>
#include <QStringList>
#include <QVariant>

#include <memory>

class QStringListModel;

// What a list shows, as one model whatever the screen hands it: an observable list of
// records (a node's paged child list, search results, the albums of an owner), which it
// keeps alive while it shows it, or plain texts. Every change of the list reaches the list
// view as it happens: set entries (a merged page) as data changes, a resize as inserted or
// removed rows, a refill as a reset; the view is never rebuilt for them.
//
// A row's item is the record (null for a slot whose page has not arrived) or the text.
class OvListModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit OvListModel(QObject *parent = nullptr);
    ~OvListModel() override;

    void setCollection(std::shared_ptr<ListCollectionView> collection);
    const std::shared_ptr<ListCollectionView> &collection() const { return m_collection; }
    void setStrings(const QStringList &texts);
    QStringList strings() const;
    // Shows nothing.
    void clear();

    int count() const { return rowCount(); }
    QVariant itemAt(int row) const;
    QString labelAt(int row) const;
    // A slot of a record list whose page has not arrived: a row without icon or action.
    bool isEmptyAt(int row) const;

private:
    std::shared_ptr<ListCollectionView> m_collection;
    QStringListModel *m_strings;
};
