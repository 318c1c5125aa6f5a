/*
 * Sets up the base renderer for a row of the contents screen: the name is read from a field of the
 * entry, while the picture and the second line come from static functions that receive the entry
 * and keep no state of their own.
 */
#include "screens/MediaCollectionViewInnerClass1.h"

#include "common/Constants.h"
#include "common/ToolBoxFormatters.h"
#include "model/FolderVO.h"
#include "platform/ResourceManager.h"
#include "ui/lists/FolderThumbnail.h"
#include "ui/pictures/AssetIconFactory.h"

MediaCollectionViewInnerClass1::MediaCollectionViewInnerClass1(QWidget *parent) : OvIconItemRenderer(parent)
{
    setObjectName(QStringLiteral("assetRow"));
    setStyleValue(QStringLiteral("verticalAlign"), QStringLiteral("middle"));
    setLabelField(QStringLiteral("name"));
    setMessageFunction(&MediaCollectionViewInnerClass1::assetMessageFunction);
    setIconFunction(&AssetIconFactory::assetIconFunction);
    setIconPlaceholderFunction(&AssetIconFactory::loadingPlaceholder);
    setIconWidth(ICON_SIZE);
    setIconHeight(ICON_SIZE);
    // Thumbnails keep their shape: each covers its square, its overflow cut off.
    setIconScaleMode(OvBitmapImage::ScaleMode::Zoom);
}

QString MediaCollectionViewInnerClass1::assetMessageFunction(const QVariant &item)
{
    const AssetVO::Ptr asset = AssetIconFactory::toAsset(item);
    if (!asset)
        return {};
    // Tested before the file text is built, because a folder is described by its counts. The cast
    // borrows the pointer, and asset keeps the object alive during the call.
    if (const auto *folder = dynamic_cast<const FolderVO *>(asset.get()))
        return FolderThumbnail::getDetails(*folder);
    const ResourceManager &texts = ResourceManager::instance();
    // Three spaces part the type from the size, as both share one line.
    return texts.getString(Constants::BUNDLE_NAME, QStringLiteral("common.views.mediaCollectionView.fileType")) + u' '
        + asset->type() + QStringLiteral("   ")
        + texts.getString(Constants::BUNDLE_NAME, QStringLiteral("common.views.mediaCollectionView.size")) + u' '
        + ToolBox::convertSize(asset->size());
}
