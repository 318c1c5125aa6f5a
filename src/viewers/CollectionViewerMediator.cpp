/*
 * Runs the load of one collection's folder or album and sorts out which of the broadcast replies
 * belong to it. loadContents() turns the spinner on, remembers the node in m_loading and asks the
 * proxy that suits the node's type. handleNotification() then passes a success to
 * onContentsAnswer(), which compares it with the collection's node, and a failure to
 * onContentsFailure(), which compares it with m_loading. Either one, on a match, clears m_loading
 * and stops the spinner. Nodes are compared by pointer, so the reply must carry the same object
 * that was asked for.
 */
#include "viewers/CollectionViewerMediator.h"

#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/RequestReleaseScope.h"
#include "services/AlbumsProxy.h"
#include "services/DirectoryContentsProxy.h"
#include "ui/Spinner.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCollectionViewerMediator, "clients.mobile.common.view.CollectionViewerMediator", QtCriticalMsg)

namespace {
// The folder or album that a contents notification names.
AssetVO::Ptr nodeOf(const QVariant &value)
{
    // A QVariant is read by its stored type, and a shared_ptr to a derived class does not read as
    // one to the base, so each type is tried in turn.
    if (auto folder = value.value<std::shared_ptr<FolderVO>>())
        return folder;
    if (auto album = value.value<std::shared_ptr<AlbumVO>>())
        return album;
    return value.value<AssetVO::Ptr>();
}
} // namespace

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
    // The callback holds the mediator weakly, so it neither keeps it alive nor calls one that has
    // gone. The object is a named local so that it still exists while the requests below are made.
    const RequestReleaseScope release([weak, node] {
        if (auto self = std::static_pointer_cast<CollectionViewerMediator>(weak.lock()))
            self->onContentsFailure(node);
    });
    // m_loading is set before the request: a proxy may answer a failure at once.
    if (const auto album = std::dynamic_pointer_cast<AlbumVO>(node)) {
        // Without the proxy nothing is marked as loading, so no spinner turns for a request that
        // was never sent.
        if (auto albums = facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME)) {
            setBusy(true);
            m_loading = node;
            albums->loadAlbumContents(album, 0, {}, album->totalChildren(), mediaFilter, Constants::SORT_USER_ORDERED,
                                      audioDetails);
        }
    } else if (const auto folder = std::dynamic_pointer_cast<FolderVO>(node)) {
        if (auto directories = facade()->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME)) {
            setBusy(true);
            m_loading = node;
            directories->loadDirectoryContents(folder, 0, {}, folder->numberFiles(), false, mediaFilter,
                                               Constants::SORT_NAME, audioDetails);
        }
    }
}

void CollectionViewerMediator::handleNotification(const Notification &notification)
{
    const QString &name = notification.getName();
    if (name == Constants::GET_DIRECTORY_CONTENTS_SUCCESS || name == Constants::GET_ALBUM_CONTENT_SUCCESS) {
        onContentsAnswer(nodeOf(notification.getBody()));
    } else if (name == Constants::GET_DIRECTORY_CONTENTS_FAILURE) {
        // The failed node is the first item of the list; a body that is no list gives an empty
        // one, and the failure is ignored.
        const QVariantList body = notification.getBody().toList();
        onContentsFailure(body.isEmpty() ? nullptr : nodeOf(body.first()));
    } else if (name == Constants::GET_ALBUM_CONTENT_FAILURE) {
        // The album proxy names no album: a failure while an album of ours loads is ours.
        if (std::dynamic_pointer_cast<AlbumVO>(m_loading))
            onContentsFailure(m_loading);
    }
}

void CollectionViewerMediator::onContentsAnswer(const AssetVO::Ptr &node)
{
    // Another screen's earlier request must not replace this viewer's list.
    const AssetVO::Ptr own = m_collection ? m_collection->dataProviderAsset() : nullptr;
    // The null test matters when there is no collection: own is then null too, and an empty answer
    // would otherwise match it.
    if (!node || node != own) {
        qCDebug(lcCollectionViewerMediator) << "contents answer for another node left alone";
        return;
    }
    if (!busyAnimation())
        return;
    // Cleared before the viewer hears of the answer, so that a new load it starts from
    // onContentsArrived() is not wiped out afterwards.
    m_loading.reset();
    setBusy(false);
    onContentsArrived(node);
}

void CollectionViewerMediator::onContentsFailure(const AssetVO::Ptr &node)
{
    // With no load under way m_loading is null, so a null node has to be refused before the
    // comparison.
    if (!node || node != m_loading)
        return;
    // For an album failure node refers to m_loading itself and is null from here on; do not read
    // it below this line.
    m_loading.reset();
    setBusy(false);
}
