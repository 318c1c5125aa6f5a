#include "viewers/CollectionViewerMediator.h"

#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/RequestReleaseScope.h"
#include "services/AlbumsProxy.h"
#include "services/ContentsRequestNumber.h"
#include "services/DirectoryContentsProxy.h"
#include "ui/skins/Spinner.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCollectionViewerMediator, "clients.mobile.common.view.CollectionViewerMediator", QtCriticalMsg)

CollectionViewerMediator::CollectionViewerMediator(const QString &name, OvView *view) : OvViewMediator(name, view) {}

QStringList CollectionViewerMediator::listNotificationInterests() const
{
    return {Constants::GET_DIRECTORY_CONTENTS_SUCCESS, Constants::GET_DIRECTORY_CONTENTS_FAILURE,
            Constants::GET_ALBUM_CONTENT_SUCCESS, Constants::GET_ALBUM_CONTENT_FAILURE};
}

void CollectionViewerMediator::handleViewDeactivate()
{
    // A failure that arrives after this matches nothing and is ignored.
    m_loading.reset();
}

void CollectionViewerMediator::setBusy(bool busy)
{
    Spinner *animation = busyAnimation();
    if (!animation)
        return;
    animation->setVisible(busy);
    if (busy)
        animation->play();
    else
        animation->stop();
}

void CollectionViewerMediator::loadContents(const AssetVO::Ptr &node, const QString &mediaFilter, bool audioDetails)
{
    // A reply that the pipeline keeps to itself (session time-out, forbidden, release
    // mismatch) answers nothing: it ends the load as a failure would, rather than leave the
    // spinner turning.
    const std::weak_ptr<OvViewMediator> weak = weak_from_this();
    const RequestReleaseScope release([weak, node] {
        auto self = std::static_pointer_cast<CollectionViewerMediator>(weak.lock());
        if (self && self->m_loading && self->m_loading->node == node)
            self->endLoad();
    });
    if (const auto album = std::dynamic_pointer_cast<AlbumVO>(node)) {
        if (auto albums = facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME)) {
            setBusy(true);
            m_loading = Load{node};
            m_loading->number = albums->loadAlbumContents(album, 0, {}, album->totalChildren(), mediaFilter,
                                                          Constants::SORT_USER_ORDERED, audioDetails);
        }
    } else if (const auto folder = std::dynamic_pointer_cast<FolderVO>(node)) {
        if (auto directories = facade()->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME)) {
            setBusy(true);
            m_loading = Load{node};
            m_loading->number = directories->loadDirectoryContents(folder, 0, {}, folder->numberFiles(), false,
                                                                   mediaFilter, Constants::SORT_NAME, audioDetails);
        }
    }
}

std::shared_ptr<AssetList> CollectionViewerMediator::childrenOf(const std::shared_ptr<AssetVO> &node)
{
    return std::make_shared<AssetList>(node->getchildren()->toVector());
}

bool CollectionViewerMediator::isOwnAnswer(const Notification &notification) const
{
    // Answers come after the call that asked has returned, so the number is known by then. The
    // folder and album loads draw their numbers from one counter: a number names one request.
    return m_loading && m_loading->number != 0
           && ContentsRequestNumber::fromType(notification.getType()) == m_loading->number;
}

void CollectionViewerMediator::handleNotification(const Notification &notification)
{
    // Answers reach every registered screen: another screen's page of the same folder, or a
    // load of it under another filter, is not this viewer's.
    if (!isOwnAnswer(notification)) {
        qCDebug(lcCollectionViewerMediator) << "contents answer to another request left alone";
        return;
    }
    const QString &name = notification.getName();
    const AssetVO::Ptr node = m_loading->node;
    endLoad();
    if ((name == Constants::GET_DIRECTORY_CONTENTS_SUCCESS || name == Constants::GET_ALBUM_CONTENT_SUCCESS)
        && busyAnimation())
        onContentsArrived(node);
}

void CollectionViewerMediator::endLoad()
{
    m_loading.reset();
    setBusy(false);
}
