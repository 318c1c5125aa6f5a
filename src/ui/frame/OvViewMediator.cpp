/*
 * Turns the events of one screen into application notifications, and runs the pop-up of places
 * that lead up from what the screen shows. The constructor wires the screen's signals to handlers;
 * activation either asks for a sign-in or goes on to the subclass hook, and deactivation ends in
 * dispose(), which cuts the wiring. The pop-up's rows are asset entries built from the screen's
 * data, and the href of the chosen row decides which screen is pushed. Picking a row can take down
 * the very screen being served, so the order of steps and the lifetimes matter there.
 */
#include "ui/frame/OvViewMediator.h"

#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "model/UserAlbumVO.h"
#include "platform/Facade.h"
#include "services/MarvossMediaSourceProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/pictures/AssetIconFactory.h"
#include "ui/popups/OvViewHistoryPlaces.h"

#include <QLoggingCategory>

#include <unordered_set>

// Markers rather than addresses to load: placeEntry() stores them in rows and
// onHistoryViewSelected() compares them for equality. They must stay distinct from each other and
// from the href of a real folder or album, or a row opens the wrong screen.
const QString OvViewMediator::HOME_HREF = QStringLiteral("marvoss/home");
const QString OvViewMediator::MEDIA_LIBRARY_HREF = QStringLiteral("marvoss/mediaLibrary");
const QString OvViewMediator::ALBUMS_HREF = QStringLiteral("marvoss/albums");
const QString OvViewMediator::ALBUM_OWNER_HREF = QStringLiteral("marvoss/album/owner");

// The QtCriticalMsg threshold keeps debug, info and warning output of this category off unless
// logging rules enable it.
Q_LOGGING_CATEGORY(lcOvViewMediator, "clients.mobile.common.view.OvViewMediator", QtCriticalMsg)

OvViewMediator::OvViewMediator(const QString &name, OvView *view) : Mediator(name, view), m_view(view)
{
    if (!view)
        return;
    listen(view, &OvView::ovViewActivate, [this] { onViewActivate(); });
    listen(view, &OvView::ovViewDeactivate, [this] { onViewDeactivate(); });
    listen(view, &OvView::navigateBack, [this] { onNavigateBack(); });
    listen(view, &OvView::returnToMusicPlayer, [this] { onReturnToMusicPlayer(); });
    listen(view, &OvView::showNavigationHistory, [this] { onShowNavHistory(); });
    listen(view, &OvView::hideNavigationHistory, [this] { onHideNavHistory(); });
    listen(view, &OvView::logout, [this] { onLogout(); });
    listen(view, &OvView::refreshView, [this] { onRefreshView(); });
}

OvViewMediator::~OvViewMediator()
{
    // The handlers capture a raw this, so no connection may outlive the mediator. After dispose()
    // the list is empty and this loop does nothing.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    delete m_viewHistoryList.data(); // the pop-up layer forgets a deleted pop-up
}

// Can run twice: the second time there are no connections and no pop-up left. Once m_view is
// cleared, the methods that test it take their null branch.
void OvViewMediator::dispose()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    hideNavigationHistory();
    m_view.clear();
    setViewComponent(nullptr);
}

void OvViewMediator::onViewActivate()
{
    if (!ModuleShell::getInstance()->user()) {
        // Without a user the activation ends here, so handleViewActivate() does not run for it.
        sendNotification(Constants::VALIDATE_LOGIN, true);
        return;
    }
    // Every signed-in activation first sends the quiet search for "ov", so an expired device
    // session shows at the next screen change; only the search screen listens to its answer.
    if (Facade *bus = facade()) {
        if (auto mediaSource = bus->retrieveProxyAs<MarvossMediaSourceProxy>(MarvossMediaSourceProxy::NAME))
            mediaSource->search(QStringLiteral("ov"), false);
    }
    handleViewActivate();
}

void OvViewMediator::onViewDeactivate()
{
    // The hook comes before dispose(), while m_view is still set.
    handleViewDeactivate();
    dispose();
}

void OvViewMediator::onNavigateBack()
{
    ViewNavigator *navigator = m_view ? m_view->navigator() : nullptr;
    // With two or more screens stacked, back pops one. With one or none, it pushes the navigator's
    // first view with empty data; without a navigator or a first view nothing happens.
    if (navigator && navigator->length() > 1) {
        sendNotification(ApplicationFacade::POP_VIEW);
        return;
    }
    const QMetaObject *first = navigator ? navigator->firstView() : nullptr;
    if (!first)
        return;
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{QVariant::fromValue(first), QVariant()});
}

QVariantList OvViewMediator::musicPlayerView()
{
    const auto collection = ModuleShell::getInstance()->playingAudioCollection();
    // The payload keeps its two places, screen then data; with nothing playing the second is an
    // invalid QVariant.
    return {QStringLiteral("MusicView"), collection ? QVariant::fromValue(collection) : QVariant()};
}

void OvViewMediator::onReturnToMusicPlayer()
{
    sendNotification(ApplicationFacade::PUSH_VIEW, musicPlayerView());
}

void OvViewMediator::onShowNavHistory()
{
    if (isShowingNavigationHistory())
        hideNavigationHistory();
    else
        showNavigationHistory();
}

void OvViewMediator::onHideNavHistory()
{
    hideNavigationHistory();
}

void OvViewMediator::onLogout()
{
    sendNotification(Constants::LOGOUT);
}

void OvViewMediator::onRefreshView()
{
    handleRefreshView();
}

AssetVO::Ptr OvViewMediator::placeEntry(const QString &name, const QString &href)
{
    const std::shared_ptr<FolderVO> entry = FolderVO::create();
    entry->setName(name);
    entry->setHref(href);
    return entry;
}

void OvViewMediator::addFolderRootNavigationItems(const AssetVO::Ptr &folder, std::vector<AssetVO::Ptr> &list)
{
    // Up the loaded parent links; a node seen twice would be a broken tree, not a place.
    std::unordered_set<const AssetVO *> seen{folder.get()};
    // Starts at the parent, since the folder itself is not added here. For a folder C inside B
    // inside A the rows are B, A, then the media library; a null folder gives the media library
    // alone.
    for (AssetVO::Ptr node = folder ? folder->parent() : nullptr; node && seen.insert(node.get()).second;
         node = node->parent())
        list.push_back(node);
    list.push_back(placeEntry(OvViewHistoryPlaces::mediaLibraryName(), MEDIA_LIBRARY_HREF));
}

void OvViewMediator::addAlbumRootNavigationItems(const AlbumVO &album, std::vector<AssetVO::Ptr> &list)
{
    // The owner's name doubles as the lookup key: onHistoryViewSelected() passes the row's name to
    // albumOwner().
    list.push_back(placeEntry(album.owner(), ALBUM_OWNER_HREF));
    list.push_back(placeEntry(OvViewHistoryPlaces::albumsName(), ALBUMS_HREF));
}

std::vector<AssetVO::Ptr> OvViewMediator::getViewHistoryDataProvider() const
{
    std::vector<AssetVO::Ptr> list;
    const QVariant data = m_view ? m_view->data() : QVariant();
    // A null node fails both casts and adds nothing.
    const auto addRootItems = [&list](const AssetVO::Ptr &node) {
        if (const auto *album = dynamic_cast<const AlbumVO *>(node.get()))
            addAlbumRootNavigationItems(*album, list);
        else if (dynamic_cast<const FolderVO *>(node.get()))
            addFolderRootNavigationItems(node, list);
    };
    if (const auto collection = data.value<std::shared_ptr<MediaCollectionVO>>()) {
        // A viewer: the folder or album it browses is a place of its own.
        if (const AssetVO::Ptr provider = collection->dataProviderAsset()) {
            // A viewer on an album thus lists the album, its owner, the albums and the product
            // name, nearest place first.
            list.push_back(provider);
            addRootItems(provider);
        }
    } else if (data.value<std::shared_ptr<UserAlbumVO>>()) {
        list.push_back(placeEntry(OvViewHistoryPlaces::albumsName(), ALBUMS_HREF));
    } else {
        addRootItems(AssetIconFactory::toAsset(data));
    }
    // Added in every case, so the list is never empty.
    list.push_back(placeEntry(OvViewHistoryPlaces::productName(), HOME_HREF));
    return list;
}

OvViewHistoryList *OvViewMediator::createViewHistoryList()
{
    auto *list = new OvViewHistoryList;
    list->setDataProvider(std::make_shared<AssetList>(getViewHistoryDataProvider()));
    return list;
}

void OvViewMediator::showNavigationHistory()
{
    OvViewHistoryList *list = createViewHistoryList();
    if (!list)
        return;
    Orvelle *app = Orvelle::instance();
    ModuleShell::getInstance()->showPopUp(list, app, false, {}, false);
    // Under the title bar, across the window; taps elsewhere still reach the screen.
    QWidget *titleBar = m_view ? m_view->titleBar() : nullptr;
    if (app) {
        // The bottom edge of the title bar in window coordinates: a bar 56 high at the window's
        // top gives 56, a hidden one 0.
        const int top =
            titleBar && titleBar->isVisibleTo(m_view) ? titleBar->mapTo(app, QPoint(0, titleBar->height())).y() : 0;
        list->placeUnder(app, top);
    }
    QObject::connect(list, &OvViewHistoryList::viewSelected, list, [this] {
        // Handling the choice can pop this screen and drop the other references to the mediator;
        // this one holds it until the handler returns.
        const std::shared_ptr<OvViewMediator> keepAlive = weak_from_this().lock();
        onHistoryViewSelected();
    });
    m_viewHistoryList = list;
}

void OvViewMediator::hideNavigationHistory()
{
    if (OvViewHistoryList *list = m_viewHistoryList) {
        // Cleared first, so a nested call finds no pop-up and returns.
        m_viewHistoryList.clear();
        QObject::disconnect(list, &OvViewHistoryList::viewSelected, nullptr, nullptr);
        ModuleShell::getInstance()->hidePopUp(list);
        // Deferred because this can run inside the list's own viewSelected signal, where deleting
        // it at once would destroy the sender.
        list->deleteLater();
    }
}

void OvViewMediator::onHistoryViewSelected()
{
    // The shared pointer keeps the entry alive after the pop-up is hidden below.
    const AssetVO::Ptr entry = m_viewHistoryList ? m_viewHistoryList->selectedEntry() : nullptr;
    if (!entry)
        return;
    const QString href = entry->href();
    QString screen;
    QVariant data;
    if (href == HOME_HREF) {
        screen = QStringLiteral("HomeView");
    } else if (href == ALBUMS_HREF) {
        screen = QStringLiteral("AlbumSourcesView");
    } else if (href == ALBUM_OWNER_HREF) {
        // The owner's albums as the last listing holds them; without them (a listing of
        // another sign-in, or none yet) the owners themselves, to choose from.
        if (const std::shared_ptr<UserAlbumVO> owner = OvViewHistoryPlaces::albumOwner(entry->name())) {
            screen = QStringLiteral("AlbumsView");
            data = QVariant::fromValue(owner);
        } else {
            screen = QStringLiteral("AlbumSourcesView");
        }
    } else if (href == MEDIA_LIBRARY_HREF) {
        screen = QStringLiteral("MediaSourcesView");
    } else {
        // Any other href belongs to a real folder or album, which is itself the data of the
        // screen.
        screen = QStringLiteral("MediaCollectionView");
        data = QVariant::fromValue(entry);
    }
    // Screen and data are already in locals, so both notifications work even if the first one
    // deactivates this screen and clears m_view.
    hideNavigationHistory();
    sendNotification(ApplicationFacade::POP_ALL_VIEWS);
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{screen, data});
}
