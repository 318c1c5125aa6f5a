#pragma once

#include "model/AssetVO.h"
#include "ui/pictures/OvImageSource.h"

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

    // The asset icon rule of the contents tiles and rows and of the search rows: no icon for
    // an item that is no asset (an empty slot); the iPhone picture for a folder named
    // exactly "iPhone"; the folder picture for any other folder; the thumbnail URL for any
    // other asset (albums included).
    static OvImageSource assetIconFunction(const QVariant &item);
    // Its placeholder: the loading picture of the item's type.
    static QPixmap loadingPlaceholder(const QVariant &item);
    // href + "/thumbnail" with the one pair "lastModified" (empty when the asset has no
    // time), on the device and with the session id while a session exists.
    static QString thumbnailURL(const AssetVO &asset);
    static QPixmap folderIcon();
    static QPixmap iPhoneIcon();
    static inline const QString IPHONE_FOLDER = QStringLiteral("iPhone");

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
