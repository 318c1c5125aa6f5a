#include "services/AlbumsProxy.h"

#include "common/Constants.h"
#include "common/IModuleShell.h"
#include "model/AlbumVO.h"
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/MarvossContent.h"
#include "model/ServerConfigVO.h"
#include "model/UserVO.h"
#include "platform/ResourceManager.h"
#include "remote/Marvoss.h"
#include "remote/RequestOwner.h"
#include "remote/RequestReleaseScope.h"
#include "remote/ToolBox.h"
#include "services/ContentsRequestNumber.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcAlbumsProxy, "common.model.AlbumsProxy", QtCriticalMsg)

AlbumsProxy::AlbumsProxy() : Proxy(NAME) {}

std::shared_ptr<UserAlbumList> AlbumsProxy::groupByOwner(const XmlElement::Ptr &listing)
{
    // The result is a new list on every call, and an empty one rather than null when there is no
    // listing.
    auto groups = std::make_shared<UserAlbumList>();
    if (!listing)
        return groups;
    QHash<QString, std::shared_ptr<UserAlbumVO>> byOwner;
    for (const XmlElement::Ptr &child : listing->children()) {
        // The cast gives null for an asset of another kind, which is how entries that are no album
        // get sorted out.
        const auto album = std::dynamic_pointer_cast<AlbumVO>(ToolBox::buildAssetVO(child, 0, true));
        if (!album) {
            qCDebug(lcAlbumsProxy) << "listing entry that is no album skipped";
            continue;
        }
        const QString owner = album->owner();
        // Looking up an unknown owner inserts a null group, and the reference lets the code below
        // fill that slot in place. The hash serves only for finding groups, while the list keeps
        // the order: owners A, B, A give group A with two albums, then group B with one.
        std::shared_ptr<UserAlbumVO> &group = byOwner[owner];
        if (!group) {
            group = std::make_shared<UserAlbumVO>();
            group->setOwner(owner);
            groups->append(group);
        }
        group->addAlbum(album);
    }
    return groups;
}

void AlbumsProxy::getAlbumListing(const std::shared_ptr<UserVO> &user)
{
    // Without a user the request is not sent and the fault below hears -10006, so whoever
    // waits for the listing is answered.
    qCDebug(lcAlbumsProxy) << "loading the album listing";
    Marvoss::getInstance()->getGalleryListing(
        user,
        whileAlive(weak_from_this(),
                   [](AlbumsProxy &self, const XmlElement::Ptr &document) { self.onAlbumListing(document); }),
        whileAlive(weak_from_this(),
                   [](AlbumsProxy &self, const std::shared_ptr<UserVO> &asker, const MarvossErrors &errors) {
                       // The body is positional, user first and errors second, so receivers depend
                       // on this order.
                       self.sendNotification(Constants::GET_ALBUM_LISTING_FAULT,
                                             QVariantList{QVariant::fromValue(asker), QVariant::fromValue(errors)});
                   }));
}

void AlbumsProxy::onAlbumListing(const XmlElement::Ptr &document)
{
    if (!document)
        return;
    sendNotification(Constants::GET_ALBUM_LISTING_SUCCESS, QVariant::fromValue(groupByOwner(document)));
}

quint64 AlbumsProxy::loadAlbumContents(const std::shared_ptr<AlbumVO> &album, int offset, const QString &startHref,
                                       int length, const QString &mediaFilter, const QString &sort, bool audioDetails,
                                       int kind, const void *asker)
{
    if (!album) {
        qCWarning(lcAlbumsProxy) << "album contents asked for without an album";
        return 0;
    }
    qCDebug(lcAlbumsProxy).noquote() << QStringLiteral("Loading album contents for: ") + album->path()
                                            + QStringLiteral(" offset: ") + QString::number(offset)
                                            + QStringLiteral(" startHref: ") + startHref + QStringLiteral(" length: ")
                                            + QString::number(length) + QStringLiteral(" mediaFilter: ") + mediaFilter;
    const RequestOwner owner = RequestOwner::signedIn();
    const RequestReleaseScope::Release callerRelease = RequestReleaseScope::current();
    const quint64 number = ContentsRequestNumber::next();
    m_waitingLoads.push_back({asker,
                              [=, this] {
                                  sendAlbumContents(album, offset, startHref, length, mediaFilter, sort, audioDetails,
                                                    kind, number, owner, callerRelease);
                              },
                              callerRelease});
    sendWaitingLoads();
    return number;
}

void AlbumsProxy::dropWaitingLoads(const void *asker)
{
    if (!asker)
        return;
    std::deque<WaitingLoad> dropped;
    for (auto it = m_waitingLoads.begin(); it != m_waitingLoads.end();) {
        if (it->asker == asker) {
            dropped.push_back(std::move(*it));
            it = m_waitingLoads.erase(it);
        } else {
            ++it;
        }
    }
    if (!dropped.empty())
        qCDebug(lcAlbumsProxy) << dropped.size() << "waiting album loads dropped";
    // Once the queue is settled: a release may ask for more.
    for (const WaitingLoad &load : dropped) {
        if (load.release)
            load.release();
    }
}

void AlbumsProxy::sendWaitingLoads()
{
    // A load that ends at once (a failure before anything is sent) comes back here; the loop
    // already running sends the next one.
    if (m_sending)
        return;
    m_sending = true;
    while (m_activeLoads < MAX_ACTIVE_LOADS && !m_waitingLoads.empty()) {
        const std::function<void()> send = std::move(m_waitingLoads.front().send);
        m_waitingLoads.pop_front();
        send();
    }
    m_sending = false;
}

void AlbumsProxy::onLoadEnded()
{
    // Must match exactly one increment in sendAlbumContents. A second call for the same load would
    // let more than MAX_ACTIVE_LOADS run at a time.
    --m_activeLoads;
    sendWaitingLoads();
}

void AlbumsProxy::sendAlbumContents(const std::shared_ptr<AlbumVO> &album, int offset, const QString &startHref,
                                    int length, const QString &mediaFilter, const QString &sort, bool audioDetails,
                                    int kind, quint64 number, const RequestOwner &owner,
                                    const std::function<void()> &callerRelease)
{
    // The same rule as for replies: a load for a user who has left is not sent, and its caller
    // hears of it through its release. One asked for with no user goes out and fails there.
    if (owner.hasLeft()) {
        qCDebug(lcAlbumsProxy) << "waiting album load for a user no longer signed in dropped";
        if (callerRelease)
            callerRelease();
        return;
    }
    ++m_activeLoads;
    const std::weak_ptr<AlbumsProxy> weak = weak_from_this();
    // Whichever way the load ends (answer, failure, or a reply the pipeline keeps), it ends
    // once and frees its place for the next.
    const auto ended = std::make_shared<bool>(false);
    const auto end = [weak, ended] {
        if (std::exchange(*ended, true))
            return;
        if (auto self = weak.lock())
            self->onLoadEnded();
    };
    const RequestReleaseScope release([end, callerRelease] {
        if (callerRelease)
            callerRelease();
        end();
    });
    const bool selection = kind == SELECTION_REQUEST;
    Marvoss::getInstance()->getAlbumContents(
        album, offset, startHref, length, mediaFilter, sort,
        // A reply for a user who has signed out reaches the release above, not these.
        [weak, kind, number, end](const XmlElement::Ptr &document, const std::shared_ptr<AlbumVO> &album, int offset,
                                  const QString &startHref, int, const QString &) {
            if (auto self = weak.lock())
                self->onAlbumContents(album, offset, startHref, kind, number, document);
            end();
        },
        [weak, number, end](const MarvossErrors &errors) {
            if (auto self = weak.lock())
                self->onAlbumContentsFault(number, errors);
            end();
        },
        selection ? false : audioDetails);
}

quint64 AlbumsProxy::loadSelectionContents(const std::shared_ptr<AlbumVO> &album, int offset, const QString &startHref,
                                           int length, const QString &mediaFilter, const QString &sort)
{
    return loadAlbumContents(album, offset, startHref, length, mediaFilter, sort, false, SELECTION_REQUEST);
}

void AlbumsProxy::onAlbumContents(const std::shared_ptr<AlbumVO> &album, int offset, const QString &startHref, int kind,
                                  quint64 number, const XmlElement::Ptr &document)
{
    if (!document || !album)
        return;
    ToolBox::mergePage(*album, document, offset, startHref);
    sendNotification(kind == SELECTION_REQUEST ? Constants::GET_ALBUM_SELECTION_CONTENTS_SUCCESS
                                               : Constants::GET_ALBUM_CONTENT_SUCCESS,
                     QVariant::fromValue(album), ContentsRequestNumber::toType(number));
}

void AlbumsProxy::onAlbumContentsFault(quint64 number, const MarvossErrors &errors)
{
    sendNotification(Constants::GET_ALBUM_CONTENT_FAILURE, {}, ContentsRequestNumber::toType(number));
    IModuleShell::instance()->reportSystemErrors(errors, false);
}

void AlbumsProxy::createAlbum(const std::shared_ptr<UserVO> &user, const std::shared_ptr<AlbumVO> &album)
{
    if (!user || !album) {
        qCWarning(lcAlbumsProxy) << "album creation without a user or an album";
        return;
    }
    Marvoss::getInstance()->createAlbum(
        user, album,
        whileAlive(weak_from_this(),
                   [](AlbumsProxy &self, const std::shared_ptr<AlbumVO> &album,
                      const std::shared_ptr<AlbumVO> &created) { self.onCreateAlbum(album, created); }),
        whileAlive(weak_from_this(), [](AlbumsProxy &self, const std::shared_ptr<AlbumVO> &album,
                                        const MarvossErrors &errors) { self.onCreateAlbumFault(album, errors); }));
}

void AlbumsProxy::onCreateAlbum(const std::shared_ptr<AlbumVO> &album, const std::shared_ptr<AlbumVO> &created)
{
    if (!album)
        return;
    // The server's values are copied into the caller's own object, so the cache, the notification
    // and the album list all refer to the one instance the caller already holds. Nothing is copied
    // when the reply brings no album or that very instance.
    if (created && created != album)
        album->updateVO(*created);
    AssetCache::instance().addAsset(album);
    sendNotification(Constants::CREATE_ALBUM_SUCCESS, QVariant::fromValue(album));
    // The list may not exist yet. The album is then still cached and announced, just not added as
    // a child.
    if (const std::shared_ptr<FolderVO> albums = MarvossContent::getInstance().albumList())
        albums->addChild(album);
}

void AlbumsProxy::onCreateAlbumFault(const std::shared_ptr<AlbumVO> &album, const MarvossErrors &errors)
{
    const std::shared_ptr<IModuleShell> shell = IModuleShell::instance();
    ResourceManager &texts = ResourceManager::instance();
    const std::shared_ptr<ServerConfigVO> config = shell->serverConfig();
    // The configuration may be absent, in which case the title is built with an empty product
    // name.
    const QString title = texts.getString(Constants::BUNDLE_NAME, QStringLiteral("errorDialog.title"),
                                          {config ? config->productName() : QString()});
    // Each error gets its own alert. An existing name has a dedicated text that mentions the
    // album, while other errors show their own message. With an empty error list no alert appears,
    // but the fault below is still sent.
    for (const MarvossError &error : errors) {
        const QString text = error.errorID() == MarvossError::FILE_ALREADY_EXISTS
            ? texts.getString(Constants::BUNDLE_NAME, QStringLiteral("errorDialog.createAlbum.message"),
                              {album ? album->name() : QString()})
            : error.localizedMessage();
        shell->showAlert(text, title, Constants::ALERT_OK);
    }
    sendNotification(Constants::CREATE_ALBUM_FAULT);
}

void AlbumsProxy::orderAssets(const std::shared_ptr<AlbumVO> &album, const QList<std::shared_ptr<AssetVO>> &assets, qint32 index)
{
    if (!album) {
        qCWarning(lcAlbumsProxy) << "album ordering without an album";
        return;
    }
    Marvoss::getInstance()->orderAlbum(
        album, assets, index,
        whileAlive(weak_from_this(),
                   [](AlbumsProxy &self, const std::shared_ptr<AlbumVO> &album,
                      const QList<std::shared_ptr<AssetVO>> &assets, qint32 index) {
                       // The success body is [album, assets, index]. The fault body puts the
                       // errors in front, which shifts the album from position 0 to position 1, so
                       // the two cannot be read by the same code.
                       self.sendNotification(
                           Constants::ORDER_ALBUM_SUCCESS,
                           QVariantList{QVariant::fromValue(album), QVariant::fromValue(assets), index});
                   }),
        whileAlive(weak_from_this(),
                   [](AlbumsProxy &self, const MarvossErrors &errors, const std::shared_ptr<AlbumVO> &album,
                      const QList<std::shared_ptr<AssetVO>> &assets, qint32 index) {
                       // The children are invalidated before the errors are reported and the fault
                       // is sent, so a receiver that looks at the album finds that already done.
                       if (album)
                           album->invalidateChildren();
                       IModuleShell::instance()->reportSystemErrors(errors, false);
                       self.sendNotification(Constants::ORDER_ALBUM_FAULT,
                                             QVariantList{QVariant::fromValue(errors), QVariant::fromValue(album),
                                                          QVariant::fromValue(assets), index});
                   }));
}
