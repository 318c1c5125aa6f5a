#pragma once

#include "ui/skins/ScrubBarSkin.h"

// The player's standard scrub bar for full screen: a thin light track over the picture with
// a white played share and a small white thumb.
class FullScreenScrubBarSkin : public ScrubBarSkin
{
    Q_OBJECT

public:
    static constexpr int THUMB_SIZE = 16;

    explicit FullScreenScrubBarSkin(QWidget *parent = nullptr);

    int trackHeight() const override { return 4; }
    QSize thumbSize() const override { return {THUMB_SIZE, THUMB_SIZE}; }
    QSize sizeHint() const override { return {160, THUMB_SIZE + 6}; }
    QSize minimumSizeHint() const override { return {40, THUMB_SIZE}; }
};
