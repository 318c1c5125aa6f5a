#pragma once

#include "ui/frame/OvViewMediator.h"

#include <QList>

#include <memory>

class ClockTimer;
class FolderVO;
class MediaSourcesView;

// Gives the media library its root folders, 200 ms after each activation and at each refresh:
// one per media source of the signed-in user, the one the identity map holds for it, else one
// made and registered. Roots without any loaded child get their first page. A refresh asks
// every root's first page again behind the loading overlay, which hides when as many contents
// answers have come in.
// A source that holds nothing but its songs, all loaded, opens in the music player; any other
// in the contents screen.
class MediaSourcesViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("mediaSourcesViewMediator");
    static constexpr int INIT_DELAY_MS = 200;
    static constexpr int FIRST_PAGE_LENGTH = 50;

    explicit MediaSourcesViewMediator(OvView *view);
    ~MediaSourcesViewMediator() override;

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    // A root folder per media source of the signed-in user, in the user's order: the folder
    // the identity map holds under the source's href, else a new one registered there.
    static QList<std::shared_ptr<FolderVO>> initMediaSources();

    // The deferred set-up; does nothing once the screen is gone.
    void initDataProvider();
    int activeLoadRequests() const { return m_activeLoadRequests; }
    const ClockTimer *initTimer() const { return m_initTimer.get(); }

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;
    void handleRefreshView() override;

private:
    MediaSourcesView *mediaSourcesView() const;
    // The user's roots as the screen's tiles; the list is kept while it holds the same roots.
    static QList<std::shared_ptr<FolderVO>> showRoots(MediaSourcesView &library);
    void loadFirstPage(const std::shared_ptr<FolderVO> &root);
    // One contents answer, or a request that ended without one.
    void onLoadAnswered();
    // A failed listing of one of the screen's roots is shown.
    void onLoadFailed(const QVariant &body);
    void onMediaSourceSelected();

    int m_activeLoadRequests = 0;
    std::unique_ptr<ClockTimer> m_initTimer; // goes with the mediator
};
