/*
 * Chooses the picture for an asset or a list item. List items are first unwrapped by toAsset;
 * folders then get a fixed picture, and other assets get a thumbnail URL to be loaded. Type and
 * loading icons go another way: styleOf turns the asset's class into a style name, and
 * globalPicture looks that name up in the global style declaration. Nothing is cached here, so
 * each call repeats the lookup.
 */
#include "ui/AssetIconFactory.h"

#include "model/AlbumVO.h"
#include "model/AudioVO.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/VideoVO.h"
#include "platform/StyleManager.h"
#include "common/Constants.h"
#include "remote/ToolBox.h"
#include "ui/OvPictures.h"

QString AssetIconFactory::styleOf(const AssetVO *asset, bool loading)
{
    // The four kinds do not derive from one another, so the order of the tests is free.
    QString style = QStringLiteral("photoIcon");
    // A dynamic_cast of a null pointer gives null, so a null asset fails each test and keeps
    // "photoIcon". A VideoVO with loading set ends as "videoIconLoading".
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
    // A stored pixmap is returned as it is; size applies only to a picture loaded from a path.
    if (value->metaType() == QMetaType::fromType<QPixmap>())
        return value->value<QPixmap>();
    const QString path = value->toString();
    return path.isEmpty() ? QPixmap() : OvPictures::get(path, size);
}

AssetVO::Ptr AssetIconFactory::toAsset(const QVariant &item)
{
    // A variant's type is the exact pointer type stored in it, never a base of it, so each branch
    // names one pointer type and converts it to the base pointer. A type without a branch ends in
    // nullptr.
    const QMetaType type = item.metaType();
    if (type == QMetaType::fromType<AssetVO::Ptr>())
        return item.value<AssetVO::Ptr>();
    if (type == QMetaType::fromType<std::shared_ptr<FolderVO>>())
        return item.value<std::shared_ptr<FolderVO>>();
    if (type == QMetaType::fromType<std::shared_ptr<AlbumVO>>())
        return item.value<std::shared_ptr<AlbumVO>>();
    if (type == QMetaType::fromType<std::shared_ptr<ImageVO>>())
        return item.value<std::shared_ptr<ImageVO>>();
    if (type == QMetaType::fromType<std::shared_ptr<MultimediaAssetVO>>())
        return item.value<std::shared_ptr<MultimediaAssetVO>>();
    return nullptr;
}

QString AssetIconFactory::thumbnailURL(const AssetVO &asset)
{
    return ToolBox::buildURL(asset.href() + QStringLiteral("/thumbnail"),
                             {{QStringLiteral("lastModified"), asset.lastModified()}});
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
    // Covers both an item of another type and an asset pointer that is itself null.
    if (!asset)
        return {};
    if (dynamic_cast<const FolderVO *>(asset.get()))
        return asset->name() == IPHONE_FOLDER ? iPhoneIcon() : folderIcon();
    return OvImageSource::url(thumbnailURL(*asset));
}

QPixmap AssetIconFactory::loadingPlaceholder(const QVariant &item)
{
    // The temporary shared pointer lives until the call returns, so the raw pointer stays valid
    // throughout.
    return getLoadingAssetIconSource(toAsset(item).get());
}
