#pragma once

#include "ui/pictures/OvImageSkin.h"

// The image skin whose progress indicator is a spinner (OvAnimatedRangeSkin), centred on
// the picture; otherwise the same as OvImageSkin.
class OvImageAnimatedLoadingSkin : public OvImageSkin
{
    Q_OBJECT

public:
    explicit OvImageAnimatedLoadingSkin(OvImage *host);

protected:
    QWidget *createIndicatorSkin(OvRange *indicator) override;
    QRect indicatorGeometry() const override;
};
