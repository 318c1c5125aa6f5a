#pragma once

#include "ui/frame/OvViewMediator.h"

class AlbumVO;
class AlbumsProxy;
class AlbumsView;

// Drives the albums screen: at activation it asks for the first page of each album that has
// none loaded and is not empty, so that the tiles show its items; a refresh asks again for
// every album and shows the loading indicator until as many album answers have come (any
// album's answer counts, a failed one too). A chosen album opens in the music screen when it
// is completely loaded and holds only songs, else in the contents screen.
//
// This screen's loads that still wait for their turn at the albums proxy are dropped when it
// is left, so that the next screen's loads do not wait behind tiles no one sees.
class AlbumsViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("albumsViewMediator");
    static constexpr int PAGE_LENGTH = 50;

    explicit AlbumsViewMediator(OvView *view);

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    // The answers a refresh still waits for.
    qint32 activeLoadRequests() const { return m_activeLoadRequests; }
    // Every slot loaded, every slot a song, and at least one.
    static bool opensInMusicPlayer(const AlbumVO &album);

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;
    void handleRefreshView() override;

private:
    AlbumsView *albumsView() const;
    std::shared_ptr<AlbumsProxy> albumsProxy() const;
    void loadAlbum(const std::shared_ptr<AlbumsProxy> &proxy, const std::shared_ptr<AlbumVO> &album);
    void onAlbumAnswer();
    void onAlbumSelected();

    qint32 m_activeLoadRequests = 0;
};
