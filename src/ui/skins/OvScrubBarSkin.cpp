#include "ui/skins/OvScrubBarSkin.h"

#include "ui/skins/OvScrubBarSkinInnerClass0.h"
#include "ui/skins/SkinPictures.h"

#include <QAbstractButton>

OvScrubBarSkin::OvScrubBarSkin(QWidget *parent) : ScrubBarSkin(parent)
{
    setObjectName(QStringLiteral("ovScrubBarSkin"));
    buildParts();
    track()->setStyleSheet(QStringLiteral("background: #3b4652; border: 1px solid #56636f; border-radius: 3px;"));
    thumb()->setStyleSheet(QStringLiteral("border: none; background: transparent; padding: 0;"));
    thumb()->setIcon(SkinPictures::sliderThumb(THUMB_SIZE));
    thumb()->setIconSize(thumbSize());
    loadedRangeArea()->setProperty(CHROME_ALPHA, 110);
    setDeclaredChromeColor(QColor(0x4F9BE0));
    setCurrentState(QStringLiteral("normal"));
    initializationComplete();
}

QWidget *OvScrubBarSkin::createDataTip(QWidget *parent)
{
    return new OvScrubBarSkinInnerClass0(this, parent);
}

QSize OvScrubBarSkin::minimumSizeHint() const
{
    return {MIN_WIDTH, MIN_HEIGHT};
}

QSize OvScrubBarSkin::sizeHint() const
{
    return {160, THUMB_SIZE + 4};
}
