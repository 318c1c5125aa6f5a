#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws one module entry of the home screen: its picture above its name.
class HomeViewInnerClass0 : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit HomeViewInnerClass0(QObject *parent = nullptr);

    // The picture of an entry's text: the albums picture, the folder picture, or none.
    QPixmap getModuleImage(const QString &entry) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void setItemSize(const QSize &size) { m_itemSize = size; }

private:
    QPixmap m_albumIcon;
    QPixmap m_folderIcon;
    QSize m_itemSize{200, 200};
};
