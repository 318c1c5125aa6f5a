#include "screens/SearchViewInnerClass0.h"

#include "common/Constants.h"
#include "common/ToolBoxFormatters.h"
#include "model/FolderVO.h"
#include "platform/ResourceManager.h"
#include "ui/AssetIconFactory.h"

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}
} // namespace

SearchViewInnerClass0::SearchViewInnerClass0(QWidget *parent) : OvIconItemRenderer(parent)
{
    setObjectName(QStringLiteral("searchViewInnerClass0"));
    setStyleValue(QStringLiteral("verticalAlign"), QStringLiteral("middle"));
    setLabelField(QStringLiteral("name"));
    setMessageFunction(&SearchViewInnerClass0::assetMessageFunction);
    setIconFunction(&AssetIconFactory::assetIconFunction);
    setIconPlaceholderFunction(&AssetIconFactory::loadingPlaceholder);
    setIconWidth(ICON_SIZE);
    setIconHeight(ICON_SIZE);
}

QString SearchViewInnerClass0::assetMessageFunction(const QVariant &item)
{
    const AssetVO::Ptr asset = AssetIconFactory::toAsset(item);
    if (!asset)
        return {};
    if (dynamic_cast<const FolderVO *>(asset.get())) {
        return u'(' + QString::number(asset->numberFiles()) + u' '
               + text(QStringLiteral("common.views.folderThumbnail.files"))
                      + QStringLiteral(", ") + QString::number(asset->numberFolders()) + u' '
                                       + text(QStringLiteral("common.views.folderThumbnail.folders")) + u')';
    }
    return text(QStringLiteral("common.views.mediaCollectionView.fileType")) + u' ' + asset->type()
                + QStringLiteral("   ")
                                 + text(QStringLiteral("common.views.mediaCollectionView.size")) + u' '
                                        + ToolBox::convertSize(asset->size());
}
