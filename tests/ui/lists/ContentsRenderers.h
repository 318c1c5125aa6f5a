#pragma once

// A contents row and a photo tile as the contents screens configure them (name, type and
// size, the thumbnail by the asset icon rule), for the list tests and the list benchmark.

#include "model/FolderVO.h"
#include "remote/ToolBox.h"
#include "services/IContentLoader.h"
#include "ui/lists/OvIconItemRenderer.h"
#include "ui/pictures/AssetIconFactory.h"

namespace kittest {

// Where the rows and tiles made from now on load their thumbnails.
inline IContentLoader *&contentsLoader()
{
    static IContentLoader *loader = nullptr;
    return loader;
}

inline QString contentsMessage(const QVariant &item)
{
    const AssetVO::Ptr asset = AssetIconFactory::toAsset(item);
    if (!asset)
        return {};
    if (dynamic_cast<const FolderVO *>(asset.get()))
        return QStringLiteral("(%1 files, %2 folders)").arg(asset->numberFiles()).arg(asset->numberFolders());
    return asset->type() + QStringLiteral("   ") + ToolBox::convertSize(asset->size());
}

// 80-pixel thumbnail, name and message, centred in the row.
class ContentsRow : public OvIconItemRenderer
{
public:
    explicit ContentsRow(QWidget *parent) : OvIconItemRenderer(parent)
    {
        setIconContentLoader(contentsLoader());
        setStyleValue(QStringLiteral("verticalAlign"), QStringLiteral("middle"));
        setLabelField(QStringLiteral("name"));
        setMessageFunction(&contentsMessage);
        setIconFunction(&AssetIconFactory::assetIconFunction);
        setIconPlaceholderFunction(&AssetIconFactory::loadingPlaceholder);
        setIconWidth(80);
        setIconHeight(80);
    }
};

// The 109-pixel thumbnail alone.
class PhotoTile : public OvIconItemRenderer
{
public:
    explicit PhotoTile(QWidget *parent) : OvIconItemRenderer(parent)
    {
        setIconContentLoader(contentsLoader());
        for (const char *side : {"paddingLeft", "paddingRight", "paddingTop", "paddingBottom"})
            setStyleValue(QString::fromLatin1(side), 3);
        // One colour: no alternating fill; the list shows through around the picture.
        setStyleValue(QStringLiteral("alternatingItemColors"), QStringLiteral("#eef2f6"));
        setLabelField(QString());
        setMessageField(QString());
        setIconFunction(&AssetIconFactory::assetIconFunction);
        setIconPlaceholderFunction(&AssetIconFactory::loadingPlaceholder);
        setIconWidth(109);
        setIconHeight(109);
    }
};

} // namespace kittest
