#include "viewers/PhotoViewMediator.h"

#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "platform/Facade.h"
#include "platform/KeepAwake.h"
#include "platform/Notification.h"
#include "services/AlbumsProxy.h"
#include "services/DirectoryContentsProxy.h"
#include "common/Constants.h"
#include "ui/Spinner.h"
#include "viewers/PhotoView.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPhotoViewMediator, "clients.mobile.common.view.PhotoViewMediator", QtCriticalMsg)

namespace {
// The folder or album that a contents notification names.
AssetVO::Ptr nodeOf(const QVariant &value)
{
    if (auto folder = value.value<std::shared_ptr<FolderVO>>())
        return folder;
    if (auto album = value.value<std::shared_ptr<AlbumVO>>())
        return album;
    return value.value<AssetVO::Ptr>();
}
} // namespace

PhotoViewMediator::PhotoViewMediator(OvView *view) : OvViewMediator(NAME, view)
{
    if (auto *photos = qobject_cast<PhotoView *>(view)) {
        listen(photos, &PhotoView::slideshowPlaying, [] { KeepAwake::instance().setIdleMode(IKeepAwake::IdleMode::KeepAwake); });
        listen(photos, &PhotoView::slideshowPaused, [] { KeepAwake::instance().setIdleMode(IKeepAwake::IdleMode::Normal); });
    }
}

PhotoView *PhotoViewMediator::photoView() const
{
    return qobject_cast<PhotoView *>(view());
}

QStringList PhotoViewMediator::listNotificationInterests() const
{
    return {Constants::GET_DIRECTORY_CONTENTS_SUCCESS, Constants::GET_DIRECTORY_CONTENTS_FAILURE,
            Constants::GET_ALBUM_CONTENT_SUCCESS, Constants::GET_ALBUM_CONTENT_FAILURE};
}

void PhotoViewMediator::handleViewActivate()
{
    if (PhotoView *photos = photoView())
        initializeCollection(photos->slideshowCollection());
}

void PhotoViewMediator::handleViewDeactivate()
{
    // The two slideshow events go with dispose(), which follows at once.
    m_loading.reset();
    KeepAwake::instance().setIdleMode(IKeepAwake::IdleMode::Normal);
}

void PhotoViewMediator::setBusy(bool busy)
{
    PhotoView *photos = photoView();
    if (!photos)
        return;
    photos->animation()->setVisible(busy);
    if (busy)
        photos->animation()->play();
    else
        photos->animation()->stop();
}

void PhotoViewMediator::initializeCollection(const std::shared_ptr<MediaCollectionVO> &collection)
{
    m_collection = collection;
    PhotoView *photos = photoView();
    if (!photos)
        return;
    std::shared_ptr<AssetList> list;
    if (const std::shared_ptr<SearchResultsVO> results = collection ? collection->dataProviderResults() : nullptr) {
        list = results->filterAssetsByType(AssetVO::IMAGE_TYPE, false);
    } else if (const AssetVO::Ptr node = collection ? collection->dataProviderAsset() : nullptr) {
        if (node->isPhotoCollection()) {
            list = node->getchildren();
        } else if (const auto album = std::dynamic_pointer_cast<AlbumVO>(node)) {
            if (auto albums = facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME)) {
                setBusy(true);
                m_loading = node;
                albums->loadAlbumContents(album, 0, {}, album->totalChildren(), Constants::SHOW_PHOTOS,
                                          Constants::SORT_USER_ORDERED);
            }
        } else if (const auto folder = std::dynamic_pointer_cast<FolderVO>(node)) {
            if (auto directories = facade()->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME)) {
                setBusy(true);
                m_loading = node;
                directories->loadDirectoryContents(folder, 0, {}, folder->numberFiles(), false, Constants::SHOW_PHOTOS,
                                                   Constants::SORT_NAME, false);
            }
        }
    }
    photos->setImages(list);
    photos->showStartAsset();
}

void PhotoViewMediator::handleNotification(const Notification &notification)
{
    const QString &name = notification.getName();
    if (name == Constants::GET_DIRECTORY_CONTENTS_SUCCESS || name == Constants::GET_ALBUM_CONTENT_SUCCESS) {
        onContentsAnswer(nodeOf(notification.getBody()));
    } else if (name == Constants::GET_DIRECTORY_CONTENTS_FAILURE) {
        const QVariantList body = notification.getBody().toList();
        onContentsFailure(body.isEmpty() ? nullptr : nodeOf(body.first()));
    } else if (name == Constants::GET_ALBUM_CONTENT_FAILURE) {
        // The album proxy names no album: a failure while an album of ours loads is ours.
        if (std::dynamic_pointer_cast<AlbumVO>(m_loading))
            onContentsFailure(m_loading);
    }
}

void PhotoViewMediator::onContentsAnswer(const std::shared_ptr<AssetVO> &node)
{
    // Answers reach every registered screen; only one for the node this viewer shows is ours
    // (another screen's earlier request must not replace the photo list).
    const AssetVO::Ptr own = m_collection ? m_collection->dataProviderAsset() : nullptr;
    if (!node || node != own) {
        qCDebug(lcPhotoViewMediator) << "contents answer for another node left alone";
        return;
    }
    PhotoView *photos = photoView();
    if (!photos)
        return;
    m_loading.reset();
    setBusy(false);
    photos->setImages(node->getchildren());
    photos->showStartAsset();
}

void PhotoViewMediator::onContentsFailure(const std::shared_ptr<AssetVO> &node)
{
    if (!node || node != m_loading)
        return;
    m_loading.reset();
    setBusy(false);
}
