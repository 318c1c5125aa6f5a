#pragma once

#include "model/AssetVO.h"
#include "viewers/CollectionViewerMediator.h"

#include <memory>

class MediaCollectionVO;
class PhotoView;

// Gives the photo viewer its photo list: the photos of a search answer, those of a photo
// collection, or the answer to the viewer's own image-filtered load of the folder or album.
// Keeps the device awake while a slideshow runs.
class PhotoViewMediator : public CollectionViewerMediator
{
public:
    static inline const QString NAME = QStringLiteral("photoViewMediator");

    explicit PhotoViewMediator(OvView *view);

    void initializeCollection(const std::shared_ptr<MediaCollectionVO> &collection);

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;

    Spinner *busyAnimation() const override;
    void onContentsArrived(const std::shared_ptr<AssetVO> &node) override;

private:
    PhotoView *photoView() const;
};
