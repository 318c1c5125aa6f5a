#include "screens/MediaCollectionViewInnerClass0.h"

#include "ui/pictures/AssetIconFactory.h"

MediaCollectionViewInnerClass0::MediaCollectionViewInnerClass0(QWidget *parent) : OvIconItemRenderer(parent)
{
    setObjectName(QStringLiteral("photoTile"));
    setLabelField(QString());
    setMessageField(QString());
    setIconFunction(&AssetIconFactory::assetIconFunction);
    setIconPlaceholderFunction(&AssetIconFactory::loadingPlaceholder);
    setIconWidth(ICON_SIZE);
    setIconHeight(ICON_SIZE);
    // Photos keep their shape: the thumbnail covers the square, its overflow cut off.
    setIconScaleMode(OvBitmapImage::ScaleMode::Zoom);
}
