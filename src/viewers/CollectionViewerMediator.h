#pragma once

#include "model/AssetVO.h"
#include "ui/frame/OvViewMediator.h"

#include <memory>
#include <optional>

class MediaCollectionVO;
class Spinner;

// The base of the viewer mediators that show the assets of one media collection. It starts
// one type-filtered load of the collection's folder or album, shows the screen's spinner
// while the load runs, and routes the contents answers and failures: answers reach every
// registered screen, so only the answer to the viewer's own request (by its request number)
// reaches the viewer. Another screen's page of the same folder, or a load of it under another
// filter, neither ends the spinner nor reaches the viewer.
class CollectionViewerMediator : public OvViewMediator
{
public:
    CollectionViewerMediator(const QString &name, OvView *view);

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    std::shared_ptr<MediaCollectionVO> collection() const { return m_collection; }

protected:
    // Forgets the load under way.
    void handleViewDeactivate() override;

    // The screen's busy indicator; null once the screen has gone.
    virtual Spinner *busyAnimation() const = 0;
    // The children of the collection's own node have arrived in answer to loadContents (the
    // spinner is off again).
    virtual void onContentsArrived(const std::shared_ptr<AssetVO> &node) = 0;
    // A copy of the node's children, the viewer's own: the node's list changes in place under
    // any later load of it, another screen's under another filter too.
    static std::shared_ptr<AssetList> childrenOf(const std::shared_ptr<AssetVO> &node);

    void setCollection(const std::shared_ptr<MediaCollectionVO> &collection) { m_collection = collection; }
    // Loads the children of mediaFilter of a folder or an album in one request, with the
    // spinner on; any other node is left alone.
    void loadContents(const std::shared_ptr<AssetVO> &node, const QString &mediaFilter, bool audioDetails);

private:
    // The load under way.
    struct Load
    {
        std::shared_ptr<AssetVO> node;
        quint64 number = 0; // the proxy's request number
    };

    void setBusy(bool busy);
    bool isOwnAnswer(const Notification &notification) const;
    void endLoad();

    std::shared_ptr<MediaCollectionVO> m_collection;
    std::optional<Load> m_loading;
};
