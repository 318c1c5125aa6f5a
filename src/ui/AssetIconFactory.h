#pragma once

#include "model/AssetVO.h"

#include <QPixmap>
#include <QString>
#include <QVariant>

// The pictures of an asset's type, read from the picture-valued styles of the global style
// declaration: the type icon ("photoIcon", "musicIcon", "videoIcon", "docIcon") and the
// loading icon ("photoIconLoading", ...). Photos, songs, videos and documents have their own;
// anything else (folders, albums, no asset) takes the photo's. A style that is not set gives
// no picture (a null pixmap). No state of its own.
class AssetIconFactory
{
public:
    static constexpr int ICON_SIZE = 128;

    static QPixmap getAssetIconSource(const AssetVO *asset);
    static QPixmap getLoadingAssetIconSource(const AssetVO *asset);

    // The asset a list item holds, whichever record class its shared pointer names; null
    // for an item that is no asset (or an empty slot).
    static AssetVO::Ptr toAsset(const QVariant &item);

    // A picture-valued style of the global declaration: a pixmap set as the value, or the
    // path of a picture in the resources; at ICON_SIZE unless a size is given.
    static QPixmap globalPicture(const QString &style, const QSize &size = QSize(ICON_SIZE, ICON_SIZE));

    AssetIconFactory() = delete;

private:
    static QString styleOf(const AssetVO *asset, bool loading);
};
