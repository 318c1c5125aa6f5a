/*
 * Configures the base row once, in the constructor, by handing it a field name and static
 * functions to call with an item; the row itself keeps no state.
 */
#include "screens/SearchViewInnerClass0.h"

#include "screens/MediaCollectionViewInnerClass1.h"
#include "ui/pictures/AssetIconFactory.h"

SearchViewInnerClass0::SearchViewInnerClass0(QWidget *parent) : OvIconItemRenderer(parent)
{
    setObjectName(QStringLiteral("searchViewInnerClass0"));
    setStyleValue(QStringLiteral("verticalAlign"), QStringLiteral("middle"));
    setLabelField(QStringLiteral("name"));
    setMessageFunction(&SearchViewInnerClass0::assetMessageFunction);
    setIconFunction(&AssetIconFactory::assetIconFunction);
    setIconPlaceholderFunction(&AssetIconFactory::loadingPlaceholder);
    // Both sides take the one constant, so the icon box stays square.
    setIconWidth(ICON_SIZE);
    setIconHeight(ICON_SIZE);
}

QString SearchViewInnerClass0::assetMessageFunction(const QVariant &item)
{
    // The same line as a folder's rows.
    return MediaCollectionViewInnerClass1::assetMessageFunction(item);
}
