#pragma once

#include "ui/skins/ScrubBarSkin.h"

// The video scrub bar's look outside full screen: a dark rounded track, the loaded range
// and the played share in the chrome colour, and the slider-thumb picture as its thumb.
// At least 60 wide and 14 high.
class OvScrubBarSkin : public ScrubBarSkin
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 60;
    static constexpr int MIN_HEIGHT = 14;
    static constexpr int THUMB_SIZE = 22;

    explicit OvScrubBarSkin(QWidget *parent = nullptr);

    int trackHeight() const override { return 6; }
    QSize thumbSize() const override { return {THUMB_SIZE, THUMB_SIZE}; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};
