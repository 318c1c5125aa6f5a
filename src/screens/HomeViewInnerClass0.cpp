#include "screens/HomeViewInnerClass0.h"

#include "screens/HomeView.h"

#include <QApplication>
#include <QPainter>

HomeViewInnerClass0::HomeViewInnerClass0(QObject *parent)
    : QStyledItemDelegate(parent),
      m_albumIcon(QStringLiteral(":/images/home/albums.png")),
      m_folderIcon(QStringLiteral(":/images/home/folder.png"))
{
}

QPixmap HomeViewInnerClass0::getModuleImage(const QString &entry) const
{
    if (entry == HomeView::albumsName())
        return m_albumIcon;
    if (entry == HomeView::mediaLibraryName())
        return m_folderIcon;
    return {};
}

QSize HomeViewInnerClass0::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_itemSize;
}

void HomeViewInnerClass0::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF tile = QRectF(option.rect).adjusted(8, 6, -8, -6);
    const bool down = option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
    painter->setPen(QPen(QColor(0x2b, 0x5d, 0x8c, down ? 160 : 40), down ? 2 : 1));
    painter->setBrush(down ? QColor(0xdc, 0xe9, 0xf5) : hover ? QColor(0xf2, 0xf7, 0xfc) : QColor(Qt::white));
    painter->drawRoundedRect(tile, 14, 14);

    const QString name = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    const int textHeight = metrics.height() + 8;
    const int side = int(qMin(tile.width() - 24, tile.height() - textHeight - 24));
    const QPixmap icon = getModuleImage(name);
    const QRectF iconBox(tile.center().x() - side / 2.0, tile.top() + 12, side, side);
    if (!icon.isNull())
        painter->drawPixmap(iconBox.toRect(), icon);

    QFont font = option.font;
    font.setPixelSize(qMax(16, metrics.height()));
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(QColor(0x22, 0x33, 0x44));
    const QRectF textBox(tile.left() + 8, iconBox.bottom() + 4, tile.width() - 16, tile.bottom() - iconBox.bottom() - 8);
    painter->drawText(textBox, Qt::AlignCenter,
                      QFontMetrics(font).elidedText(name, Qt::ElideRight, int(textBox.width())));
    painter->restore();
}
