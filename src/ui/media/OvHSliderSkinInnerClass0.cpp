/*
 * Draws a dark rounded box behind a centred label with the time. setSeconds also resizes the box
 * to its text, so whoever centres the tip must set the seconds before reading its width.
 */
#include "ui/media/OvHSliderSkinInnerClass0.h"

#include "remote/ToolBox.h"
#include "ui/media/OvHSliderSkin.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

OvHSliderSkinInnerClass0::OvHSliderSkinInnerClass0(OvHSliderSkin *skin, QWidget *parent)
    : QWidget(parent), m_skin(skin), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("dataTip"));
    m_label->setObjectName(QStringLiteral("labelDisplay"));
    m_label->setAlignment(Qt::AlignCenter);
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(p);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_label);
    setMinimumSize(MINIMUM_WIDTH, MINIMUM_HEIGHT);
    setSeconds(0);
}

void OvHSliderSkinInnerClass0::setSeconds(int seconds)
{
    m_label->setText(ToolBox::formatDurationShort(seconds));
    // The minimum size still holds: short times share one width, longer ones widen the box.
    adjustSize();
}

void OvHSliderSkinInnerClass0::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x26, 0x2e, 230));
    // Half a pixel in on each side, so a 40 x 24 tip draws a 39 x 23 box and its smoothed edge is
    // not clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
