/*
 * Gives the inherited folder thumbnail its own object name, nothing more.
 */
#include "screens/MediaSourcesViewInnerClass0.h"

MediaSourcesViewInnerClass0::MediaSourcesViewInnerClass0(QWidget *parent) : FolderThumbnail(parent)
{
    setObjectName(QStringLiteral("mediaSourceTile"));
}
