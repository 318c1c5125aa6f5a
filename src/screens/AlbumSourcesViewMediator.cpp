/*
 * Connects the owners screen to the listing request and to the notifications that answer it.
 * Activation and refresh both end in requestListing; the answer arrives later in
 * handleNotification, where a success is extended, kept and shown, and a fault only stops the
 * spinner. The kept listing is held by OvViewHistoryPlaces, not by this object. A chosen owner
 * leaves as a PUSH_VIEW notification that carries the record itself.
 */
#include "screens/AlbumSourcesViewMediator.h"

#include "common/Constants.h"
#include "model/UserAlbumVO.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "platform/ResourceManager.h"
#include "remote/RequestReleaseScope.h"
#include "screens/AlbumSourcesView.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/popups/OvViewHistoryPlaces.h"

#include <QLoggingCategory>

// The category starts at critical level, so the warning in requestListing is silent unless a
// logging rule enables it.
Q_LOGGING_CATEGORY(lcAlbumSourcesViewMediator, "clients.mobile.modules.albums.AlbumSourcesViewMediator", QtCriticalMsg)

AlbumSourcesViewMediator::AlbumSourcesViewMediator(OvView *view) : OvViewMediator(NAME, view)
{
    if (auto *sources = qobject_cast<AlbumSourcesView *>(view))
        listen(sources, &AlbumSourcesView::albumSourceSelected, [this] { onAlbumSourceSelected(); });
}

QStringList AlbumSourcesViewMediator::listNotificationInterests() const
{
    return {Constants::GET_ALBUM_LISTING_SUCCESS, Constants::GET_ALBUM_LISTING_FAULT};
}

void AlbumSourcesViewMediator::handleNotification(const Notification &notification)
{
    if (notification.getName() == Constants::GET_ALBUM_LISTING_SUCCESS) {
        // A body of another type unpacks to null, which onAlbumListing ignores.
        onAlbumListing(notification.getBody().value<std::shared_ptr<UserAlbumList>>());
    } else if (notification.getName() == Constants::GET_ALBUM_LISTING_FAULT) {
        if (AlbumSourcesView *sources = sourcesView())
            sources->stopLoading();
    }
}

std::shared_ptr<UserAlbumList> AlbumSourcesViewMediator::albumListing()
{
    return OvViewHistoryPlaces::albumListing();
}

void AlbumSourcesViewMediator::setAlbumListing(std::shared_ptr<UserAlbumList> listing)
{
    OvViewHistoryPlaces::setAlbumListing(std::move(listing));
}

QString AlbumSourcesViewMediator::allAlbumsTitle()
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME,
                                                 QStringLiteral("mobile.modules.albums.all.title"));
}

// Reads the records without changing the listing. Owners with 3 and 2 albums give one owner with
// 5; null owners are skipped.
std::shared_ptr<UserAlbumVO> AlbumSourcesViewMediator::buildAllAlbumsOwner(const UserAlbumList &listing)
{
    auto all = std::make_shared<UserAlbumVO>();
    all->setOwner(allAlbumsTitle());
    for (const std::shared_ptr<UserAlbumVO> &owner : listing.storedItems()) {
        if (!owner)
            continue;
        for (const std::shared_ptr<AlbumVO> &album : owner->albums()->storedItems())
            all->addAlbum(album);
    }
    return all;
}

AlbumSourcesView *AlbumSourcesViewMediator::sourcesView() const
{
    return qobject_cast<AlbumSourcesView *>(view());
}

void AlbumSourcesViewMediator::handleViewActivate()
{
    AlbumSourcesView *sources = sourcesView();
    if (!sources)
        return;
    if (const std::shared_ptr<UserAlbumList> last = albumListing())
        sources->setData(QVariant::fromValue(last));
    else
        sources->startLoading();
    requestListing();
}

void AlbumSourcesViewMediator::handleViewDeactivate()
{
    // Only the spinner ends here; a request already sent is not cancelled.
    if (AlbumSourcesView *sources = sourcesView())
        sources->stopLoading();
}

void AlbumSourcesViewMediator::handleRefreshView()
{
    AlbumSourcesView *sources = sourcesView();
    if (!sources)
        return;
    // Unlike an activation, a refresh empties the list first. The kept listing stays, so if the
    // request fails the next activation can still show it.
    sources->setData(QVariant());
    sources->startLoading();
    requestListing();
}

void AlbumSourcesViewMediator::requestListing()
{
    const auto albums = facade() ? facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME) : nullptr;
    // Without the proxy no answer will come to end a spinner that the caller may have started, so
    // it is stopped here.
    if (!albums) {
        qCWarning(lcAlbumSourcesViewMediator) << "no albums proxy; no listing asked for";
        if (AlbumSourcesView *sources = sourcesView())
            sources->stopLoading();
        return;
    }
    // A reply that the pipeline keeps to itself (session time-out, forbidden, release
    // mismatch) answers nothing: the spinner ends as for a failed listing.
    const std::weak_ptr<OvViewMediator> weak = weak_from_this();
    // A named object lives until the method returns and so spans the call below; an unnamed
    // temporary would be destroyed before it.
    const RequestReleaseScope release([weak] {
        const auto self = std::static_pointer_cast<AlbumSourcesViewMediator>(weak.lock());
        if (AlbumSourcesView *sources = self ? self->sourcesView() : nullptr)
            sources->stopLoading();
    });
    albums->getAlbumListing(ModuleShell::getInstance()->user());
}

void AlbumSourcesViewMediator::onAlbumListing(const std::shared_ptr<UserAlbumList> &listing)
{
    AlbumSourcesView *sources = sourcesView();
    if (!sources || !listing)
        return;
    sources->stopLoading();
    // The sum is built before the append, so it does not count itself. This has to happen once per
    // listing: with owners of 3 and 2 albums, a second pass would also count the added 5 and give
    // 10.
    listing->append(buildAllAlbumsOwner(*listing));
    // Kept after the append, so that handleViewActivate can show it as it is, with the owner of
    // all albums already in it.
    setAlbumListing(listing);
    sources->setData(QVariant::fromValue(listing));
}

void AlbumSourcesViewMediator::onAlbumSourceSelected()
{
    AlbumSourcesView *sources = sourcesView();
    const std::shared_ptr<UserAlbumVO> source = sources ? sources->selectedSource() : nullptr;
    // The body is the view's name followed by its data. AlbumsView reads the data back as a shared
    // pointer to UserAlbumVO, so the variant has to hold exactly that type.
    if (source)
        sendNotification(ApplicationFacade::PUSH_VIEW,
                         QVariantList{QStringLiteral("AlbumsView"), QVariant::fromValue(source)});
}
