#include "ui/skins/FullScreenScrubBarSkin.h"

#include "ui/skins/OvScrubBarSkinInnerClass0.h"
#include "ui/skins/SkinPictures.h"

#include <QAbstractButton>

FullScreenScrubBarSkin::FullScreenScrubBarSkin(QWidget *parent) : ScrubBarSkin(parent)
{
    setObjectName(QStringLiteral("fullScreenScrubBarSkin"));
    buildParts();
    track()->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 70); border: none; border-radius: 2px;"));
    thumb()->setStyleSheet(QStringLiteral("border: none; background: transparent; padding: 0;"));
    thumb()->setIcon(SkinPictures::sliderThumb(THUMB_SIZE, Qt::white));
    thumb()->setIconSize(thumbSize());
    loadedRangeArea()->setProperty(CHROME_ALPHA, 120);
    setDeclaredChromeColor(Qt::white);
    setCurrentState(QStringLiteral("normal"));
    initializationComplete();
}

QWidget *FullScreenScrubBarSkin::createDataTip(QWidget *parent)
{
    return new OvScrubBarSkinInnerClass0(this, parent);
}
