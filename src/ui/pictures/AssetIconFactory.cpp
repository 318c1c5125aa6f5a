/*
 * Turns an asset, or a list item that may hold one, into a picture or a thumbnail URL. Items first
 * pass through toAsset, which yields a null pointer for anything it does not recognise. A type
 * icon goes from styleOf, which names a style, to globalPicture, which looks the style up and
 * fetches its picture. Nothing is kept between calls, so they may come in any order.
 */
#include "ui/pictures/AssetIconFactory.h"

#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/AudioVO.h"
#include "model/BackupAssetVO.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MediaAssetVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/VideoVO.h"
#include "platform/StyleManager.h"
#include "remote/ToolBox.h"
#include "ui/skins/OvPictures.h"

QString AssetIconFactory::styleOf(const AssetVO *asset, bool loading)
{
    // The four kinds do not derive from one another, so the order of the tests is free.
    QString style = QStringLiteral("photoIcon");
    // A dynamic_cast of a null pointer gives null, so a call without an asset falls through to the
    // photo style.
    if (dynamic_cast<const AudioVO *>(asset))
        style = QStringLiteral("musicIcon");
    else if (dynamic_cast<const VideoVO *>(asset))
        style = QStringLiteral("videoIcon");
    else if (dynamic_cast<const FileVO *>(asset))
        style = QStringLiteral("docIcon");
    return loading ? style + QStringLiteral("Loading") : style;
}

QPixmap AssetIconFactory::getAssetIconSource(const AssetVO *asset)
{
    return globalPicture(styleOf(asset, false));
}

QPixmap AssetIconFactory::getLoadingAssetIconSource(const AssetVO *asset)
{
    return globalPicture(styleOf(asset, true));
}

QPixmap AssetIconFactory::globalPicture(const QString &style, const QSize &size)
{
    const auto value = StyleManager::instance().getStyle(Constants::GLOBAL_CSS_DECL, style);
    if (!value)
        return {};
    // A style set as a pixmap is returned as it is; the size counts only for a path. The type is
    // tested first because a pixmap has no text form to read a path from.
    if (value->metaType() == QMetaType::fromType<QPixmap>())
        return value->value<QPixmap>();
    const QString path = value->toString();
    return path.isEmpty() ? QPixmap() : OvPictures::get(path, size);
}

namespace {
// The asset behind a list item that holds a shared pointer of one of the record classes.
template<class... Records>
AssetVO::Ptr assetOfAnyOf(const QVariant &item)
{
    AssetVO::Ptr asset;
    // Types must match exactly: a shared pointer to ImageVO is not recognised as one to AssetVO,
    // so a record class left out of the list gives null. The comma expression is true even for a
    // null pointer, which ends the search at the matching type.
    const QMetaType type = item.metaType();
    ((type == QMetaType::fromType<std::shared_ptr<Records>>() && (asset = item.value<std::shared_ptr<Records>>(), true))
     || ...);
    return asset;
}
} // namespace

AssetVO::Ptr AssetIconFactory::toAsset(const QVariant &item)
{
    // Every class of the asset tree, so that none loses its icon and fields in a list.
    return assetOfAnyOf<AssetVO, FolderVO, AlbumVO, BackupAssetVO, MediaAssetVO, ImageVO, FileVO, MultimediaAssetVO,
                        AudioVO, VideoVO>(item);
}

QString AssetIconFactory::thumbnailURL(const AssetVO &asset)
{
    return ToolBox::buildURL(asset.href()
                             + QStringLiteral("/thumbnail"), {{QStringLiteral("lastModified"), asset.lastModified()}});
}

QPixmap AssetIconFactory::folderIcon()
{
    return OvPictures::get(QStringLiteral("images/icons/folder.svg"), QSize(ICON_SIZE, ICON_SIZE));
}

QPixmap AssetIconFactory::iPhoneIcon()
{
    return OvPictures::get(QStringLiteral("images/icons/iPhone.svg"), QSize(ICON_SIZE, ICON_SIZE));
}

OvImageSource AssetIconFactory::assetIconFunction(const QVariant &item)
{
    const AssetVO::Ptr asset = toAsset(item);
    if (!asset)
        return {};
    if (dynamic_cast<const FolderVO *>(asset.get()))
        return asset->name() == IPHONE_FOLDER ? iPhoneIcon() : folderIcon();
    return OvImageSource::url(thumbnailURL(*asset));
}

QPixmap AssetIconFactory::loadingPlaceholder(const QVariant &item)
{
    // The temporary shared pointer lives until the whole expression ends, so the raw pointer stays
    // valid during the call.
    return getLoadingAssetIconSource(toAsset(item).get());
}
