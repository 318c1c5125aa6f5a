#pragma once

#include "ui/lists/OvIconItemRenderer.h"

#include <QSize>

// The row of the contents screen: the 80-pixel thumbnail (or the folder picture), the name,
// and below it the folder's counts or the file's type and size, centred in the row.
class MediaCollectionViewInnerClass1 : public OvIconItemRenderer
{
    Q_OBJECT

public:
    static constexpr int ICON_SIZE = 80;
    // A cell of the landscape grid.
    static constexpr QSize LANDSCAPE_TILE_SIZE = QSize(260, 96);

    explicit MediaCollectionViewInnerClass1(QWidget *parent = nullptr);

    // "(" files ", " folders ")" for a folder; "Type: " type "   Size: " size for a file;
    // nothing for an empty slot.
    static QString assetMessageFunction(const QVariant &item);
};
