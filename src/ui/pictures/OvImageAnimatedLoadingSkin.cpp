/*
 * Replaces two hooks of the base skin, so that the indicator is a spinner at its own preferred
 * size rather than one stretched over the box.
 */
#include "ui/pictures/OvImageAnimatedLoadingSkin.h"

#include "ui/pictures/OvAnimatedRangeSkin.h"
#include "ui/pictures/OvRange.h"

OvImageAnimatedLoadingSkin::OvImageAnimatedLoadingSkin(OvImage *host) : OvImageSkin(host) {}

QWidget *OvImageAnimatedLoadingSkin::createIndicatorSkin(OvRange *indicator)
{
    return new OvAnimatedRangeSkin(indicator);
}

QRect OvImageAnimatedLoadingSkin::indicatorGeometry() const
{
    // The base class sets the indicator's skin before asking for this geometry, so the hint is the
    // spinner's.
    const QSize hint = progressIndicator() ? progressIndicator()->sizeHint() : QSize(36, 36);
    return QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint);
}
