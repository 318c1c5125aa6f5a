#pragma once

#include "ui/lists/FolderThumbnail.h"

#include <QSize>

// The media library's tile of one media source: the root folder's picture, name and counts,
// filling the place the list gives it.
class MediaSourcesViewInnerClass0 : public FolderThumbnail
{
    Q_OBJECT

public:
    explicit MediaSourcesViewInnerClass0(QWidget *parent = nullptr);

    // The least room a tile needs for its picture and its two lines.
    static QSize preferredTileSize() { return QSize(250, 290); }
};
