/*
 * Publishes the module titles, puts them in the home screen's list and turns the chosen entry back
 * into a screen to push. The displayed title is the only key that ties an entry to its module, so
 * activation and selection must work with the same texts. Both use the names shared through
 * HomeView.
 */
#include "screens/HomeViewMediator.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
#include "screens/HomeView.h"
#include "shell/ApplicationFacade.h"

HomeViewMediator::HomeViewMediator(OvView *view) : OvViewMediator(NAME, view)
{
    if (auto *home = qobject_cast<HomeView *>(view)) {
        listen(home, &HomeView::moduleSelected, [this] { onModuleSelected(); });
        listen(home, &HomeView::viewImageCache, [this] { onViewImageCache(); });
    }
}

HomeView *HomeViewMediator::homeView() const
{
    return qobject_cast<HomeView *>(view());
}

void HomeViewMediator::handleViewActivate()
{
    const ResourceManager &texts = ResourceManager::instance();
    const QString product = texts.getString(Constants::BUNDLE_NAME, QStringLiteral("mobile.productName"));
    const QString albums = texts.getString(Constants::BUNDLE_NAME, QStringLiteral("mobile.modules.albums.title"));
    const QString mediaLibrary =
        texts.getString(Constants::BUNDLE_NAME, QStringLiteral("mobile.modules.mediaLibrary.title"));
    // The names go out before the list is filled, because each entry compares its text with them
    // to find its picture.
    HomeView::setSharedNames(product, albums, mediaLibrary);
    if (HomeView *home = homeView())
        home->setData(QStringList{albums, mediaLibrary});
}

void HomeViewMediator::onModuleSelected()
{
    HomeView *home = homeView();
    if (!home)
        return;
    // By text, albums first: two equal titles both open the album owners.
    const QString entry = home->selectedModule();
    QString screen;
    // A text that equals neither name pushes nothing.
    if (entry == HomeView::albumsName())
        screen = QStringLiteral("AlbumSourcesView");
    else if (entry == HomeView::mediaLibraryName())
        screen = QStringLiteral("MediaSourcesView");
    else
        return;
    // The second item is the new screen's data; an invalid QVariant stands for none.
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{screen, QVariant()});
}

void HomeViewMediator::onViewImageCache()
{
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{QStringLiteral("ImageCacheView"), QVariant()});
}
