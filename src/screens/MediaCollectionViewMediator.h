#pragma once

#include "common/MarvossError.h"
#include "ui/frame/OvViewMediator.h"

#include <memory>

class AssetVO;
class ClockTimer;
class MediaCollectionView;

// Drives the contents screen. 200 ms after activation it chooses the first filter from what
// the shared node already holds: a complete child list of one kind opens under that kind,
// anything else under "all", and only a node whose children are not all loaded is loaded
// then. A ready folder has its modification time checked, and is reloaded when the device's
// differs. Each filter tap and each refresh loads the whole collection under its filter, in
// one request; any contents answer ends the indicator. A failed listing of the collection
// shows its errors and the screen's failure prompt, never the empty one. A chosen entry
// opens by its type, photos and songs on the collection on screen.
class MediaCollectionViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("mediaCollectionViewMediator");
    static constexpr int INIT_DELAY_MS = 200;
    // What a load asks for of a folder that no listing has reached yet (its counts are 0).
    static constexpr int FIRST_PAGE_LENGTH = 50;

    explicit MediaCollectionViewMediator(OvView *view);
    ~MediaCollectionViewMediator() override;

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    // The deferred set-up.
    void initializeDataProvider();
    // Empties the collection's slots and asks for all of its children under the filter.
    void loadCollectionContents(const QString &serverFilter, bool showIndicator = true);
    // Opens a document's download in the system browser, if its address is on the device.
    void showDocView(const std::shared_ptr<AssetVO> &asset);
    void showMediaCollectionView(const std::shared_ptr<AssetVO> &asset);

    const ClockTimer *initTimer() const { return m_initTimer.get(); }

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;
    void handleRefreshView() override;

private:
    MediaCollectionView *collectionView() const;
    std::shared_ptr<AssetVO> collection() const;
    void onFilter(const QString &filterId);
    void onContentsAnswer();
    void onListingFailed(const MarvossErrors &errors);
    void onGetDirectoryLastModifiedSuccess(const QVariant &body);
    void onAssetSelected();
    void pushView(const QString &screen, const QVariant &data);

    std::unique_ptr<ClockTimer> m_initTimer;
    quint64 m_loadingNumber = 0; // the number of this screen's load under way; 0: none
};
