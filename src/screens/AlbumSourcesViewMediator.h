#pragma once

#include "services/AlbumsProxy.h"
#include "ui/frame/OvViewMediator.h"

class AlbumSourcesView;
class UserAlbumVO;

// Drives the album owners screen: at each activation it shows the last listing at once (or
// turns the spinner when there is none for this sign-in) and asks the device for a fresh
// one; each listing that arrives gets the owner of all albums, is kept as the last listing
// and shown. A chosen owner opens the albums screen on that owner's albums.
//
// A listing that fails, in any way, ends the spinner; the screen then keeps what it shows.
class AlbumSourcesViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("albumSourcesViewMediator");

    explicit AlbumSourcesViewMediator(OvView *view);

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    // The last listing received while the screen was shown, kept for the sign-in it came
    // under; null when there is none for the sign-in of now.
    static std::shared_ptr<UserAlbumList> albumListing();
    static void setAlbumListing(std::shared_ptr<UserAlbumList> listing);
    // The text of the owner of all albums.
    static QString allAlbumsTitle();
    // That owner for a listing: every album of every owner, owner by owner, the same records.
    static std::shared_ptr<UserAlbumVO> buildAllAlbumsOwner(const UserAlbumList &listing);

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;
    void handleRefreshView() override;

private:
    AlbumSourcesView *sourcesView() const;
    void requestListing();
    void onAlbumListing(const std::shared_ptr<UserAlbumList> &listing);
    void onAlbumSourceSelected();
};
