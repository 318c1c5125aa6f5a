#include "screens/AlbumsViewMediator.h"

#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/MediaCollectionVO.h"
#include "model/UserAlbumVO.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/RequestReleaseScope.h"
#include "screens/AlbumsView.h"
#include "services/AlbumsProxy.h"
#include "shell/ApplicationFacade.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAlbumsViewMediator, "clients.mobile.modules.albums.AlbumsViewMediator", QtCriticalMsg)

AlbumsViewMediator::AlbumsViewMediator(OvView *view) : OvViewMediator(NAME, view)
{
    if (auto *albums = qobject_cast<AlbumsView *>(view))
        listen(albums, &AlbumsView::albumSelected, [this] { onAlbumSelected(); });
}

QStringList AlbumsViewMediator::listNotificationInterests() const
{
    return {Constants::GET_ALBUM_CONTENT_SUCCESS, Constants::GET_ALBUM_CONTENT_FAILURE};
}

void AlbumsViewMediator::handleNotification(const Notification &notification)
{
    if (notification.getName() == Constants::GET_ALBUM_CONTENT_SUCCESS
        || notification.getName() == Constants::GET_ALBUM_CONTENT_FAILURE)
        onAlbumAnswer();
}

bool AlbumsViewMediator::opensInMusicPlayer(const AlbumVO &album)
{
    // With 50 of 120 songs loaded the counts differ and the contents screen is used; with 12 of 12
    // the music screen opens. The first test is needed because an empty album would pass the last
    // one as 0 == 0.
    return album.totalChildren() > 0 && album.isMusicCollection() && album.loadedChildren() == album.totalChildren();
}

AlbumsView *AlbumsViewMediator::albumsView() const
{
    return qobject_cast<AlbumsView *>(view());
}

std::shared_ptr<AlbumsProxy> AlbumsViewMediator::albumsProxy() const
{
    return facade() ? facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME) : nullptr;
}

void AlbumsViewMediator::loadAlbum(const std::shared_ptr<AlbumsProxy> &proxy, const std::shared_ptr<AlbumVO> &album)
{
    // A reply that the pipeline keeps to itself (session time-out, forbidden, release
    // mismatch) sends no failure: it counts as an answer all the same, so that a refresh's
    // indicator ends.
    const std::weak_ptr<OvViewMediator> weak = weak_from_this();
    const RequestReleaseScope release([weak] {
        if (const auto self = std::static_pointer_cast<AlbumsViewMediator>(weak.lock()))
            self->onAlbumAnswer();
    });
    proxy->loadAlbumContents(album, 0, {}, PAGE_LENGTH, Constants::SHOW_ALL_DOCS, Constants::SORT_USER_ORDERED, true,
                             AlbumsProxy::ALBUM_REQUEST, this);
}

void AlbumsViewMediator::handleViewActivate()
{
    AlbumsView *albums = albumsView();
    const std::shared_ptr<UserAlbumVO> owner = albums ? albums->albumsSource() : nullptr;
    const std::shared_ptr<AlbumsProxy> proxy = albumsProxy();
    if (!owner || !proxy)
        return;
    for (const std::shared_ptr<AlbumVO> &album : owner->albums()->storedItems()) {
        // An album with 120 children and none loaded is asked for; one with a page already loaded
        // is skipped. The counter is left alone, since no indicator is shown here.
        if (album && album->loadedChildren() == 0 && album->totalChildren() > 0)
            loadAlbum(proxy, album);
    }
}

void AlbumsViewMediator::handleViewDeactivate()
{
    if (AlbumsView *albums = albumsView())
        albums->hideLoadingIndicator();
    if (const std::shared_ptr<AlbumsProxy> proxy = albumsProxy())
        proxy->dropWaitingLoads(this);
}

void AlbumsViewMediator::handleRefreshView()
{
    m_activeLoadRequests = 0;
    AlbumsView *albums = albumsView();
    const std::shared_ptr<UserAlbumVO> owner = albums ? albums->albumsSource() : nullptr;
    const std::shared_ptr<AlbumsProxy> proxy = albumsProxy();
    if (!owner || !proxy) {
        qCWarning(lcAlbumsViewMediator) << "refresh without an owner or an albums proxy";
        return;
    }
    if (!owner->albums()->empty())
        albums->showLoadingIndicator();
    for (const std::shared_ptr<AlbumVO> &album : owner->albums()->storedItems()) {
        if (!album)
            continue;
        // Counted before the call, so that an answer given during it finds its request in the
        // count.
        ++m_activeLoadRequests;
        loadAlbum(proxy, album);
    }
}

void AlbumsViewMediator::onAlbumAnswer()
{
    // A refresh of three albums goes 3, 2, 1, 0, and the last answer hides the indicator. The test
    // against zero keeps answers to activation loads from making the count negative.
    if (m_activeLoadRequests > 0)
        --m_activeLoadRequests;
    if (m_activeLoadRequests == 0) {
        if (AlbumsView *albums = albumsView())
            albums->hideLoadingIndicator();
    }
}

void AlbumsViewMediator::onAlbumSelected()
{
    AlbumsView *albums = albumsView();
    const std::shared_ptr<AlbumVO> album = albums ? albums->selectedAlbum() : nullptr;
    if (!album)
        return;
    if (opensInMusicPlayer(*album)) {
        // The music screen gets the album wrapped in a collection, the contents screen the album
        // itself; both travel as a pair of screen name and data.
        const auto collection = std::make_shared<MediaCollectionVO>(AssetVO::Ptr(album));
        sendNotification(ApplicationFacade::PUSH_VIEW,
                         QVariantList{QStringLiteral("MusicView"), QVariant::fromValue(collection)});
        return;
    }
    sendNotification(ApplicationFacade::PUSH_VIEW,
                     QVariantList{QStringLiteral("MediaCollectionView"), QVariant::fromValue(album)});
}
