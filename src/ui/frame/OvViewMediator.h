#pragma once

#include "common/IDispose.h"
#include "model/AssetVO.h"
#include "platform/Mediator.h"
#include "ui/frame/OvView.h"
#include "ui/popups/OvViewHistoryList.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <vector>

class AlbumVO;
class QWidget;

// The base of every screen mediator: it lives for one activation of its screen, turns the
// screen's events into notifications, sends a signed-out user to the login screen, and calls
// the hooks that each screen's mediator fills. Made with std::make_shared (the screen does).
//
// On screens that enable title navigation it shows the navigation history: the places above
// the screen's data (parent folders up to the media library, or the album's owner and the
// album owners), the home screen last. A choice leaves that place as the only screen.
class OvViewMediator : public Mediator, public IDispose, public std::enable_shared_from_this<OvViewMediator>
{
public:
    // The hrefs of the history's fixed places; these entries are made afresh for each pop-up
    // and never enter the identity map.
    static const QString HOME_HREF;
    static const QString MEDIA_LIBRARY_HREF;
    static const QString ALBUMS_HREF;
    static const QString ALBUM_OWNER_HREF;

    OvViewMediator(const QString &name, OvView *view);
    ~OvViewMediator() override;

    // Unsubscribes from the screen, closes the history pop-up and lets the screen go.
    void dispose() override;
    OvView *view() const { return m_view; }

    bool isShowingNavigationHistory() const { return !m_viewHistoryList.isNull(); }
    OvViewHistoryList *viewHistoryList() const { return m_viewHistoryList; }
    void setViewHistoryList(OvViewHistoryList *list) { m_viewHistoryList = list; }
    // The history's places for the screen's data as it is now, nearest first, home last.
    std::vector<AssetVO::Ptr> getViewHistoryDataProvider() const;
    // The body of the "pushView" back to the music player with the background playback's
    // collection, as a tap on the now-playing cover asks for it.
    static QVariantList musicPlayerView();

    virtual void onViewActivate();
    virtual void onViewDeactivate();
    virtual void onNavigateBack();
    virtual void onReturnToMusicPlayer();
    virtual void onShowNavHistory();
    virtual void onHideNavHistory();
    virtual void onLogout();
    virtual void onRefreshView();
    virtual void showNavigationHistory();
    virtual void hideNavigationHistory();
    // The choice of the pop-up's selected entry.
    virtual void onHistoryViewSelected();

protected:
    virtual void handleViewActivate() {}
    virtual void handleViewDeactivate() {}
    virtual void handleRefreshView() {}
    // The history pop-up of this screen, or null when it has none.
    virtual OvViewHistoryList *createViewHistoryList();

    // Subscribes to an event of the screen until dispose(); the handler runs with this
    // mediator kept alive, so it may navigate away and remove itself.
    template<class Sender, class Signal, class Handler>
    QMetaObject::Connection listen(Sender *sender, Signal signal, Handler handler);

private:
    static AssetVO::Ptr placeEntry(const QString &name, const QString &href);
    static void addFolderRootNavigationItems(const AssetVO::Ptr &folder, std::vector<AssetVO::Ptr> &list);
    static void addAlbumRootNavigationItems(const AlbumVO &album, std::vector<AssetVO::Ptr> &list);

    QPointer<OvView> m_view;
    QPointer<OvViewHistoryList> m_viewHistoryList;
    QList<QMetaObject::Connection> m_connections;
};

template<class Sender, class Signal, class Handler>
QMetaObject::Connection OvViewMediator::listen(Sender *sender, Signal signal, Handler handler)
{
    m_connections.append(QObject::connect(sender, signal, sender, [this, handler]() {
        const std::shared_ptr<OvViewMediator> keepAlive = weak_from_this().lock();
        handler();
    }));
    return m_connections.last();
}
