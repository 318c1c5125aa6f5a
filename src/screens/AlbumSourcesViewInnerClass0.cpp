/*
 * Supplies the base row renderer with two functions, one for the label and one for the icon. Both
 * unpack the owner record from the row's item and give an empty result when it holds none.
 */
#include "screens/AlbumSourcesViewInnerClass0.h"

#include "model/UserAlbumVO.h"
#include "screens/AlbumSourcesViewMediator.h"
#include "ui/skins/OvPictures.h"

namespace {
std::shared_ptr<UserAlbumVO> sourceOf(const QVariant &item)
{
    return item.value<std::shared_ptr<UserAlbumVO>>();
}
} // namespace

AlbumSourcesViewInnerClass0::AlbumSourcesViewInnerClass0(QWidget *parent) : OvIconItemRenderer(parent)
{
    setObjectName(QStringLiteral("albumSourceRow"));
    setStyleValue(QStringLiteral("verticalAlign"), QStringLiteral("middle"));
    setIconWidth(ICON_SIZE);
    setIconHeight(ICON_SIZE);
    setLabelFunction([](const QVariant &item) {
        const std::shared_ptr<UserAlbumVO> source = sourceOf(item);
        return source ? getSourceLabel(*source) : QString();
    });
    // The return type is spelled out because one path returns an empty source and the other a
    // QPixmap that converts to it.
    setIconFunction([](const QVariant &item) -> OvImageSource {
        const std::shared_ptr<UserAlbumVO> source = sourceOf(item);
        if (!source)
            return {};
        return getSourceIcon(*source);
    });
}

QString AlbumSourcesViewInnerClass0::getSourceLabel(const UserAlbumVO &source)
{
    // An owner "Anna" with 3 albums reads "Anna (3)".
    return source.owner() + QStringLiteral(" (") + QString::number(source.albums()->size()) + u')';
}

QPixmap AlbumSourcesViewInnerClass0::getSourceIcon(const UserAlbumVO &source)
{
    // The record carries no flag for this case: the test works because buildAllAlbumsOwner names
    // its owner with this same title, so both have to keep using allAlbumsTitle().
    return source.owner() == AlbumSourcesViewMediator::allAlbumsTitle() ? familyIcon() : userIcon();
}

QPixmap AlbumSourcesViewInnerClass0::familyIcon()
{
    return OvPictures::get(QStringLiteral("images/icons/family.svg"), QSize(ICON_SIZE, ICON_SIZE));
}

QPixmap AlbumSourcesViewInnerClass0::userIcon()
{
    return OvPictures::get(QStringLiteral("images/icons/user.svg"), QSize(ICON_SIZE, ICON_SIZE));
}
