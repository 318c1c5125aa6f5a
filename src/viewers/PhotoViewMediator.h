#pragma once

#include "viewers/CollectionViewerMediator.h"

#include <memory>

class MediaCollectionVO;
class PhotoView;

// Gives the photo viewer its photo list: the photos of a search answer, a photo collection's
// own child list, or the answer to one image-filtered load of the folder or album. Keeps the
// device awake while a slideshow runs.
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
