#pragma once

#include "common/IDispose.h"
#include "platform/Mediator.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <memory>

class OvView;
class QWidget;

// The base of every screen mediator: it lives for one activation of its screen, turns the
// screen's events into notifications, sends a signed-out user to the login screen, and calls
// the hooks that each screen's mediator fills. Made with std::make_shared (the screen does).
class OvViewMediator : public Mediator, public IDispose, public std::enable_shared_from_this<OvViewMediator>
{
public:
    OvViewMediator(const QString &name, OvView *view);
    ~OvViewMediator() override;

    // Unsubscribes from the screen, closes the history pop-up and lets the screen go.
    void dispose() override;
    OvView *view() const { return m_view; }

    bool isShowingNavigationHistory() const { return !m_viewHistoryList.isNull(); }
    QWidget *viewHistoryList() const { return m_viewHistoryList; }
    void setViewHistoryList(QWidget *list) { m_viewHistoryList = list; }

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

protected:
    virtual void handleViewActivate() {}
    virtual void handleViewDeactivate() {}
    virtual void handleRefreshView() {}
    // The history pop-up of this screen, or null when it has none.
    virtual QWidget *createViewHistoryList() { return nullptr; }

    // Subscribes to an event of the screen until dispose(); the handler runs with this
    // mediator kept alive, so it may navigate away and remove itself.
    template<class Sender, class Signal, class Handler>
    QMetaObject::Connection listen(Sender *sender, Signal signal, Handler handler);

private:
    QPointer<OvView> m_view;
    QPointer<QWidget> m_viewHistoryList;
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
