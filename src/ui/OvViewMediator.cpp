/*
 * Turns a screen's events into bus notifications and hook calls. The constructor subscribes
 * through listen(); activation leads to handleViewActivate() for a signed-in user, and
 * deactivation to handleViewDeactivate() and then dispose(). After dispose() the object holds
 * neither connections nor a view, so it cannot serve a second activation. The history pop-up is
 * tracked in m_viewHistoryList, where null means that none is showing.
 */
#include "ui/OvViewMediator.h"

#include "platform/Facade.h"
#include "services/MarvossMediaSourceProxy.h"

#include "common/Constants.h"
#include "model/MediaCollectionVO.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/Orvelle.h"
#include "ui/OvView.h"
#include "ui/ViewNavigator.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOvViewMediator, "clients.mobile.common.view.OvViewMediator", QtCriticalMsg)

OvViewMediator::OvViewMediator(const QString &name, OvView *view) : Mediator(name, view), m_view(view)
{
    // Without a screen there is nothing to listen to: the mediator stays unsubscribed and view()
    // returns null.
    if (!view)
        return;
    listen(view, &OvView::ovViewActivate, [this] { onViewActivate(); });
    listen(view, &OvView::ovViewDeactivate, [this] { onViewDeactivate(); });
    listen(view, &OvView::navigateBack, [this] { onNavigateBack(); });
    listen(view, &OvView::returnToMusicPlayer, [this] { onReturnToMusicPlayer(); });
    listen(view, &OvView::showNavigationHistory, [this] { onShowNavHistory(); });
    listen(view, &OvView::hideNavigationHistory, [this] { onHideNavHistory(); });
    listen(view, &OvView::logout, [this] { onLogout(); });
    listen(view, &OvView::refreshView, [this] { onRefreshView(); });
}

OvViewMediator::~OvViewMediator()
{
    // The connections have the screen as their context and capture a bare this, so without this
    // step they would outlive the mediator and call into freed memory.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    delete m_viewHistoryList.data(); // the pop-up layer forgets a deleted pop-up
}

void OvViewMediator::dispose()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    hideNavigationHistory();
    m_view.clear();
    setViewComponent(nullptr);
}

void OvViewMediator::onViewActivate()
{
    if (!ModuleShell::getInstance()->user()) {
        sendNotification(Constants::VALIDATE_LOGIN, true);
        return;
    }
    // Every signed-in activation first sends the quiet search for "ov", so an expired device
    // session shows at the next screen change; only the search screen listens to its answer.
    if (Facade *bus = facade()) {
        if (auto mediaSource = bus->retrieveProxyAs<MarvossMediaSourceProxy>(MarvossMediaSourceProxy::NAME))
            mediaSource->search(QStringLiteral("ov"), false);
    }
    handleViewActivate();
}

void OvViewMediator::onViewDeactivate()
{
    // The hook runs first because dispose() drops the view and the subscriptions that it may still
    // need. The shared pointer taken in listen() keeps the mediator alive until this handler
    // returns.
    handleViewDeactivate();
    dispose();
}

void OvViewMediator::onNavigateBack()
{
    ViewNavigator *navigator = m_view ? m_view->navigator() : nullptr;
    // With 3 screens on the stack, back pops one. With 1 there is nothing beneath it, so the
    // navigator's first screen is pushed with an empty second value; without a navigator or a
    // first screen nothing is sent.
    if (navigator && navigator->length() > 1) {
        sendNotification(ApplicationFacade::POP_VIEW);
        return;
    }
    const QMetaObject *first = navigator ? navigator->firstView() : nullptr;
    if (!first)
        return;
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{QVariant::fromValue(first), QVariant()});
}

void OvViewMediator::onReturnToMusicPlayer()
{
    const auto collection = ModuleShell::getInstance()->playingAudioCollection();
    sendNotification(ApplicationFacade::PUSH_VIEW,
                     QVariantList{QStringLiteral("MusicView"), collection ? QVariant::fromValue(collection) : QVariant()});
}

void OvViewMediator::onShowNavHistory()
{
    if (isShowingNavigationHistory())
        hideNavigationHistory();
    else
        showNavigationHistory();
}

void OvViewMediator::onHideNavHistory()
{
    hideNavigationHistory();
}

void OvViewMediator::onLogout()
{
    sendNotification(Constants::LOGOUT);
}

void OvViewMediator::onRefreshView()
{
    handleRefreshView();
}

void OvViewMediator::showNavigationHistory()
{
    QWidget *list = createViewHistoryList();
    if (!list)
        return;
    Orvelle *app = Orvelle::instance();
    ModuleShell::getInstance()->showPopUp(list, app, false, {}, false);
    m_viewHistoryList = list;
}

void OvViewMediator::hideNavigationHistory()
{
    if (QWidget *list = m_viewHistoryList) {
        // Cleared before the pop-up closes, so isShowingNavigationHistory() is already false for
        // whatever hidePopUp() sets off. deleteLater() lets an event handler of the list itself
        // finish.
        m_viewHistoryList.clear();
        ModuleShell::getInstance()->hidePopUp(list);
        list->deleteLater();
    }
}
