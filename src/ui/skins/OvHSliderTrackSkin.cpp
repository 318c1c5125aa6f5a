/*
 * Paints the track from the outside in, each rectangle covering part of the one before, so the
 * order of the fills matters.
 */
#include "ui/skins/OvHSliderTrackSkin.h"

#include <QPainter>

OvHSliderTrackSkin::OvHSliderTrackSkin(QWidget *parent) : QAbstractButton(parent)
{
    // Mouse events pass through to the parent, and the track takes no focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QRect OvHSliderTrackSkin::groove() const
{
    // At 100 x 11 this is 98 x 7 from (1, 2), leaving out the border and the shade and light
    // lines.
    return rect().adjusted(1, 2, -1, -2);
}

QSize OvHSliderTrackSkin::sizeHint() const
{
    return QSize(100, HEIGHT);
}

void OvHSliderTrackSkin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, QColor(0x5a, 0x65, 0x70));                                                      // border
    painter.fillRect(all.adjusted(1, 1, -1, -1), QColor(0x2a, 0x30, 0x38));                               // groove
    painter.fillRect(QRect(all.left() + 1, all.top() + 1, all.width() - 2, 1), QColor(0x14, 0x18, 0x1c)); // shade above
    painter.fillRect(QRect(all.left() + 1, all.bottom() - 1, all.width() - 2, 1),
                     QColor(0x8a, 0x96, 0xa0)); // light below
}
