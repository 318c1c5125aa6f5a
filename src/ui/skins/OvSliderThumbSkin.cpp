#include "ui/skins/OvSliderThumbSkin.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

OvSliderThumbSkin::OvSliderThumbSkin(QWidget *parent)
    : QAbstractButton(parent), m_icon(new QLabel(this)), m_label(new QLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_icon->setObjectName(QStringLiteral("iconDisplay"));
    m_icon->setPixmap(sliderThumbPicture());
    m_icon->setAlignment(Qt::AlignCenter);
    m_label->setObjectName(QStringLiteral("labelDisplay"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->hide();
}

QPixmap OvSliderThumbSkin::sliderThumbPicture()
{
    static const QPixmap picture = [] {
        QPixmap p(26, 26);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x2a, 0x30, 0x38), 2));
        QRadialGradient shine(QPointF(10, 9), 14);
        shine.setColorAt(0, Qt::white);
        shine.setColorAt(1, QColor(0xc8, 0xd2, 0xdc));
        painter.setBrush(shine);
        painter.drawEllipse(QRectF(2, 2, 22, 22));
        return p;
    }();
    return picture;
}

QSize OvSliderThumbSkin::sizeHint() const
{
    return minimumSizeHint();
}

QSize OvSliderThumbSkin::minimumSizeHint() const
{
    return QSize(MINIMUM_SIZE, MINIMUM_SIZE);
}

void OvSliderThumbSkin::paintEvent(QPaintEvent *)
{
    // The picture is the thumb; the rest of the touch area stays clear.
}

void OvSliderThumbSkin::resizeEvent(QResizeEvent *)
{
    m_icon->setGeometry(rect());
    m_label->setGeometry(0, height() - 20, width(), 20);
}
