#pragma once

#include "ui/lists/OvIconItemRenderer.h"

// The photo tile of the contents screen: the 109-pixel thumbnail alone.
class MediaCollectionViewInnerClass0 : public OvIconItemRenderer
{
    Q_OBJECT

public:
    static constexpr int ICON_SIZE = 109;

    explicit MediaCollectionViewInnerClass0(QWidget *parent = nullptr);
};
