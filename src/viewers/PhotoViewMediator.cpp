#include "viewers/PhotoViewMediator.h"

#include "common/Constants.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "platform/KeepAwake.h"
#include "viewers/PhotoView.h"

PhotoViewMediator::PhotoViewMediator(OvView *view) : CollectionViewerMediator(NAME, view)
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

void PhotoViewMediator::handleViewActivate()
{
    if (PhotoView *photos = photoView())
        initializeCollection(photos->slideshowCollection());
}

void PhotoViewMediator::handleViewDeactivate()
{
    // The two slideshow events go with dispose(), which follows at once.
    CollectionViewerMediator::handleViewDeactivate();
    // A slideshow may still be playing when the screen is left, so the idle mode is reset here
    // without waiting for slideshowPaused.
    KeepAwake::instance().setIdleMode(IKeepAwake::IdleMode::Normal);
}

Spinner *PhotoViewMediator::busyAnimation() const
{
    PhotoView *photos = photoView();
    return photos ? photos->animation() : nullptr;
}

void PhotoViewMediator::initializeCollection(const std::shared_ptr<MediaCollectionVO> &collection)
{
    setCollection(collection);
    PhotoView *photos = photoView();
    if (!photos)
        return;
    std::shared_ptr<AssetList> list;
    if (const std::shared_ptr<SearchResultsVO> results = collection ? collection->dataProviderResults() : nullptr) {
        list = results->filterAssetsByType(AssetVO::IMAGE_TYPE, false);
    } else if (const AssetVO::Ptr node = collection ? collection->dataProviderAsset() : nullptr) {
        if (node->isPhotoCollection()) {
            list = childrenOf(node);
        } else {
            loadContents(node, Constants::SHOW_PHOTOS, false);
        }
    }
    photos->setImages(list);
    photos->showStartAsset();
}

void PhotoViewMediator::onContentsArrived(const AssetVO::Ptr &node)
{
    if (PhotoView *photos = photoView()) {
        photos->setImages(childrenOf(node));
        photos->showStartAsset();
    }
}
