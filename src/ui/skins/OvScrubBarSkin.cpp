#include "ui/skins/OvScrubBarSkin.h"

OvScrubBarSkin::OvScrubBarSkin(QWidget *parent) : ScrubBarSkin(parent)
{
    setObjectName(QStringLiteral("ovScrubBarSkin"));
    const QString track = QStringLiteral("background: #3b4652; border: 1px solid #56636f; border-radius: 3px;");
    build({.trackStyleSheet = track, .thumbSize = THUMB_SIZE, .loadedRangeAlpha = 110, .chrome = QColor(0x4F9BE0)});
}

QSize OvScrubBarSkin::minimumSizeHint() const
{
    return {MIN_WIDTH, MIN_HEIGHT};
}

QSize OvScrubBarSkin::sizeHint() const
{
    return {160, THUMB_SIZE + 4};
}
