/*
 * Passes build() the full-screen look once, at construction: a translucent white track with a
 * white thumb and chrome.
 */
#include "ui/skins/FullScreenScrubBarSkin.h"

FullScreenScrubBarSkin::FullScreenScrubBarSkin(QWidget *parent) : ScrubBarSkin(parent)
{
    setObjectName(QStringLiteral("fullScreenScrubBarSkin"));
    const QString track = QStringLiteral("background: rgba(255, 255, 255, 70); border: none; border-radius: 2px;");
    build({.trackStyleSheet = track,
           .thumbSize = THUMB_SIZE,
           .thumbFill = Qt::white,
           .loadedRangeAlpha = 120,
           .chrome = Qt::white});
}
