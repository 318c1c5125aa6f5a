#include "screens/HomeViewInnerClass0.h"

#include "screens/HomeView.h"
#include "ui/pictures/OvImage.h"
#include "ui/skins/OvPictures.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The card inside the entry's place.
constexpr int CARD_MARGIN_X = 8;
constexpr int CARD_MARGIN_Y = 6;
} // namespace

HomeViewInnerClass0::HomeViewInnerClass0(QWidget *parent)
    : OvItemRenderer(parent),
      m_albumIcon(OvPictures::get(QStringLiteral(":/images/home/albums.png"))),
                  m_folderIcon(OvPictures::get(QStringLiteral(":/images/home/folder.png")))
{
    setObjectName(QStringLiteral("moduleEntry"));
    m_moduleIcon = new OvImage(this);
    m_moduleIcon->setObjectName(QStringLiteral("moduleIcon"));
    m_moduleIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_moduleIcon->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_moduleName = new QLabel(this);
    m_moduleName->setObjectName(QStringLiteral("moduleName"));
    m_moduleName->setAlignment(Qt::AlignCenter);
    m_moduleName->setTextFormat(Qt::PlainText);
    m_moduleName->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelDisplay(m_moduleName);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(CARD_MARGIN_X + 12, CARD_MARGIN_Y + 12, CARD_MARGIN_X + 12, CARD_MARGIN_Y + 10);
    column->setSpacing(4);
    column->addWidget(m_moduleIcon, 1);
    column->addWidget(m_moduleName);
}

QPixmap HomeViewInnerClass0::getModuleImage(const QString &entry) const
{
    if (entry == HomeView::albumsName())
        return m_albumIcon;
    if (entry == HomeView::mediaLibraryName())
        return m_folderIcon;
    return {};
}

void HomeViewInnerClass0::setData(const QVariant &data)
{
    OvItemRenderer::setData(data);
    const QPixmap icon = getModuleImage(data.toString());
    // Set on each call, so an unknown text clears an earlier picture; the hidden widget then takes
    // no room in the column.
    m_moduleIcon->setSource(icon.isNull() ? OvImageSource() : OvImageSource(icon));
    m_moduleIcon->setVisible(!icon.isNull());
}

void HomeViewInnerClass0::drawBackground(QPainter &painter)
{
    // A card, filled by the state colours over white.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(CARD_MARGIN_X, CARD_MARGIN_Y, -CARD_MARGIN_X, -CARD_MARGIN_Y);
    const QColor fill = backgroundFill();
    // The outline is translucent, 160 of 255 and 2 wide when selected, else 40 and 1 wide; the
    // second pass for a state colour deepens it.
    painter.setPen(QPen(QColor(0x2b, 0x5d, 0x8c, selected() ? 160 : 40), selected() ? 2 : 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 14, 14);
    if (fill.alpha() > 0) {
        painter.setBrush(fill);
        painter.drawRoundedRect(card, 14, 14);
    }
}
