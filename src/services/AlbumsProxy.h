#pragma once

#include "common/Constants.h"
#include "common/MarvossError.h"
#include "model/ArrayCollection.h"
#include "model/UserAlbumVO.h"
#include "platform/Proxy.h"
#include "remote/RequestOwner.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class AlbumVO;
class AssetVO;
class UserVO;

// The albums grouped by owner, as the album listing announces them.
using UserAlbumList = ArrayCollection<UserAlbumVO>;
Q_DECLARE_METATYPE(std::shared_ptr<UserAlbumList>)

// The album listing of a user, grouped by owner, and the pages of albums, merged into the
// shared album nodes. Nothing is remembered between requests: equal requests are all sent.
//
// Notifications: "getAlbumListingSuccess" (a new UserAlbumList), "getAlbumListingFault"
// ([user, errors]), "getAlbumContentSuccess" or "getAlbumSelectionContentsSuccess" (the
// album), "getAlbumContentFailure" (no body, followed by a report of the errors to the
// shell), and those of album creation and ordering. The type of the album contents
// notifications is the load's ContentsRequestNumber. A reply that arrives once the user who
// asked has signed out is dropped.
//
// Album pages go out MAX_ACTIVE_LOADS at a time; further loads wait, in the order asked, for
// one of those to end (its answer, its failure, or a reply the pipeline keeps to itself), so
// that a screen of many albums does not send them all at once. A load still waiting when its
// user has signed out is not sent.
class AlbumsProxy : public Proxy, public std::enable_shared_from_this<AlbumsProxy>
{
public:
    static inline const QString NAME = QStringLiteral("albumsProxy");
    static constexpr int ALBUM_REQUEST = 0;
    static constexpr int SELECTION_REQUEST = 1;
    static constexpr int MAX_ACTIVE_LOADS = 4;

    AlbumsProxy();

    void getAlbumListing(const std::shared_ptr<UserVO> &user);
    // An empty startHref means none. The release function of the RequestReleaseScope around
    // the call runs when the pipeline keeps the reply to itself, also for a load that waited.
    // The asker names who asked, for dropWaitingLoads; none: nobody drops the load. Returns the
    // load's number; 0 when nothing was asked for.
    quint64 loadAlbumContents(const std::shared_ptr<AlbumVO> &album, int offset, const QString &startHref, int length,
                              const QString &mediaFilter, const QString &sort = Constants::SORT_NAME,
                              bool audioDetails = false, int kind = ALBUM_REQUEST, const void *asker = nullptr);
    // A selection-kind load, without the audio details.
    quint64 loadSelectionContents(const std::shared_ptr<AlbumVO> &album, int offset, const QString &startHref,
                                  int length, const QString &mediaFilter, const QString &sort);
    // Forgets the asker's album loads still waiting to be sent (the screen that asked is
    // leaving), each running its caller's release; those sent, and other askers', go on.
    void dropWaitingLoads(const void *asker);
    int activeLoads() const { return m_activeLoads; }
    int waitingLoads() const { return int(m_waitingLoads.size()); }
    void createAlbum(const std::shared_ptr<UserVO> &user, const std::shared_ptr<AlbumVO> &album);
    void orderAssets(const std::shared_ptr<AlbumVO> &album, const QList<std::shared_ptr<AssetVO>> &assets, qint32 index);

    // The groups of a listing reply: one per owner text in the order of first appearance, each
    // with its albums in reply order. Children that are no album are left out.
    static std::shared_ptr<UserAlbumList> groupByOwner(const XmlElement::Ptr &listing);

private:
    struct WaitingLoad
    {
        const void *asker;
        std::function<void()> send; // unless its user has signed out
        std::function<void()> release;
    };
    void sendAlbumContents(const std::shared_ptr<AlbumVO> &album, int offset, const QString &startHref, int length,
                           const QString &mediaFilter, const QString &sort, bool audioDetails, int kind, quint64 number,
                           const RequestOwner &owner, const std::function<void()> &callerRelease);
    void sendWaitingLoads();
    void onLoadEnded();
    void onAlbumListing(const XmlElement::Ptr &document);
    void onAlbumContents(const std::shared_ptr<AlbumVO> &album, int offset, const QString &startHref, int kind,
                         quint64 number, const XmlElement::Ptr &document);
    void onAlbumContentsFault(quint64 number, const MarvossErrors &errors);
    void onCreateAlbum(const std::shared_ptr<AlbumVO> &album, const std::shared_ptr<AlbumVO> &created);
    void onCreateAlbumFault(const std::shared_ptr<AlbumVO> &album, const MarvossErrors &errors);

    std::deque<WaitingLoad> m_waitingLoads;
    int m_activeLoads = 0;
    bool m_sending = false;
};
