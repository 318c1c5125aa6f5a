#pragma once

#include "ui/OvViewMediator.h"

#include <memory>

class AssetVO;
class MediaCollectionVO;
class PhotoView;

// Gives the photo viewer its photo list: the photos of a search answer, a photo collection's
// own child list, or the answer to one image-filtered load of the folder or album. Keeps the
// device awake while a slideshow runs.
class PhotoViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("photoViewMediator");

    explicit PhotoViewMediator(OvView *view);

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    void initializeCollection(const std::shared_ptr<MediaCollectionVO> &collection);
    std::shared_ptr<MediaCollectionVO> collection() const { return m_collection; }

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;

private:
    PhotoView *photoView() const;
    void setBusy(bool busy);
    void onContentsAnswer(const std::shared_ptr<AssetVO> &node);
    void onContentsFailure(const std::shared_ptr<AssetVO> &node);

    std::shared_ptr<MediaCollectionVO> m_collection;
    // The node whose image-filtered load is under way, while it is.
    std::shared_ptr<AssetVO> m_loading;
};
