/*
 * Builds the frame of a screen: a title bar, a content area and room for an ad at the bottom.
 * Activation registers the screen's mediator, refreshes the now-playing button and shows the ad if
 * it is allowed; deactivation takes the mediator off the bus and the ad down. The back button, the
 * title and the ready-made menu items emit signals and leave the navigation to whoever listens.
 * The ad's web view, address and factory are static state shared by all screens, so there is at
 * most one ad view at a time.
 */
#include "ui/OvView.h"

#include "model/MediaCollectionVO.h"
#include "model/MultimediaAssetVO.h"
#include "platform/Facade.h"
#include "platform/ResourceManager.h"
#include "services/OvContentCache.h"
#include "shell/ApplicationFacade.h"
#include "shell/Constants.h"
#include "shell/IMediaPlayer.h"
#include "shell/ModuleShell.h"
#include "shell/ToolBox.h"
#include "ui/IWebView.h"
#include "ui/Orvelle.h"
#include "ui/OvViewMediator.h"
#include "ui/ViewNavigator.h"
#include "ui/WebViewModule.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QToolButton>

// The threshold is critical, so the warning about an unopened ad link appears only when logging
// rules enable it.
Q_LOGGING_CATEGORY(lcOvView, "clients.mobile.common.view.components.OvView", QtCriticalMsg)

namespace {

OvView::WebViewFactory defaultWebViewFactory()
{
    return [] { return WebViewModule::create(); };
}

// pageAddress is what the live web view was loaded with, adMobUri what the next one will load. A
// new adMobUri therefore leaves the page on show alone, and adChange() keeps comparing with the
// right address.
struct AdState
{
    OvView::WebViewFactory factory = defaultWebViewFactory();
    std::unique_ptr<IWebView> webView;
    QUrl pageAddress;
    QUrl adMobUri = QUrl(QStringLiteral("http://support.example.net/support/admob/indexLive.html"));
};

AdState &ads()
{
    static AdState state;
    return state;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

// Makes the facade if there is none yet. The teardown paths ask Facade::existingInstance() instead
// and accept null.
Facade *appFacade()
{
    return ApplicationFacade::getInstance(Orvelle::NAME);
}

} // namespace

OvView::OvView(QWidget *parent) : QWidget(parent)
{
    // A QWidget subclass does not paint the background of its style sheet without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("ovView"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBarLayout = new QHBoxLayout(m_titleBar);
    m_titleBarLayout->setContentsMargins(4, 4, 4, 4);
    m_titleBarLayout->setSpacing(4);

    m_navigationContent = new QWidget(m_titleBar);
    auto *navigation = new QHBoxLayout(m_navigationContent);
    // With no margins, a side whose button is hidden measures 0, which updateTitleBar() relies on.
    navigation->setContentsMargins(0, 0, 0, 0);
    m_back = new QToolButton(m_navigationContent);
    m_back->setObjectName(QStringLiteral("back"));
    m_back->setIcon(QIcon(QStringLiteral(":/images/ui/back.png")));
    m_back->setIconSize(QSize(BACK_ICON_SIZE, BACK_ICON_SIZE));
    m_back->setAutoRaise(true);
    m_back->setAccessibleName(text(QStringLiteral("mobile.view.back")));
    m_back->setVisible(false);
    navigation->addWidget(m_back);
    connect(m_back, &QToolButton::clicked, this, [this] { onBackClick(); });

    m_titleContent = new QWidget(m_titleBar);
    m_titleContent->setObjectName(QStringLiteral("titleContent"));
    auto *titles = new QVBoxLayout(m_titleContent);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    m_titleLabel = new QLabel(m_titleContent);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // Titles may come from user data: as plain text, a name such as "<b>x" is shown literally
    // instead of being read as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_subTitleLabel = new QLabel(m_titleContent);
    m_subTitleLabel->setObjectName(QStringLiteral("subTitleLabel"));
    m_subTitleLabel->setTextFormat(Qt::PlainText);
    m_subTitleLabel->setAlignment(Qt::AlignCenter);
    m_subTitleLabel->setVisible(false);
    titles->addWidget(m_titleLabel);
    titles->addWidget(m_subTitleLabel);
    // A QLabel has no clicked signal, so eventFilter() watches both labels for the mouse release.
    m_titleLabel->installEventFilter(this);
    m_subTitleLabel->installEventFilter(this);

    m_actionContent = new QWidget(m_titleBar);
    auto *action = new QHBoxLayout(m_actionContent);
    action->setContentsMargins(0, 0, 0, 0);
    m_nowPlaying = new QToolButton(m_actionContent);
    m_nowPlaying->setObjectName(QStringLiteral("nowPlaying"));
    m_nowPlaying->setIcon(QIcon(QStringLiteral(":/images/ui/nowPlaying.png")));
    m_nowPlaying->setIconSize(QSize(40, 40));
    m_nowPlaying->setAutoRaise(true);
    m_nowPlaying->setAccessibleName(text(QStringLiteral("mobile.view.nowPlaying")));
    m_nowPlaying->setVisible(false);
    action->addWidget(m_nowPlaying);
    connect(m_nowPlaying, &QToolButton::clicked, this, [this] { onNowPlayingClick(); });

    m_menuButton = new QToolButton(m_titleBar);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    m_menuButton->setIcon(QIcon(QStringLiteral(":/images/ui/menu.png")));
    m_menuButton->setIconSize(QSize(32, 32));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setAccessibleName(text(QStringLiteral("mobile.view.menu")));
    m_menuButton->setVisible(false);
    // The application object is looked up at each click, not captured, and may be null.
    connect(m_menuButton, &QToolButton::clicked, this, [] {
        if (Orvelle *app = Orvelle::instance())
            app->setViewMenuOpen(!app->viewMenuOpen());
    });

    m_titleBarLayout->addWidget(m_navigationContent);
    m_titleBarLayout->addWidget(m_titleContent, 1);
    m_titleBarLayout->addWidget(m_actionContent);
    m_titleBarLayout->addWidget(m_menuButton);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));

    m_adRoom = new QWidget(this);
    m_adRoom->setObjectName(QStringLiteral("adRoom"));
    m_adRoom->setFixedHeight(0);

    column->addWidget(m_titleBar);
    column->addWidget(m_content, 1);
    column->addWidget(m_adRoom);

    // The configuration can change while the screen exists; the room for the ad then follows it.
    // With this as context, the connection ends with the screen.
    if (Orvelle *app = Orvelle::instance())
        connect(app, &Orvelle::mobileClientConfigChanged, this, [this] { updateAdRoom(); });
    updateAdRoom();
    // Runs before the constructor body of any derived screen, so thumbnails requested there are
    // queued after the old queue was emptied.
    onPreInitialize();
}

// After a normal onViewDeactivate() the member is already empty and nothing happens here. The
// identity test leaves a mediator alone that another screen has registered under the same name.
OvView::~OvView()
{
    // A screen destroyed while active still takes its mediator off the bus. Its events are
    // not sent from here: the screen's own parts are already gone.
    if (std::shared_ptr<OvViewMediator> mediator = std::move(m_viewMediatorInstance)) {
        mediator->dispose();
        if (Facade *f = Facade::existingInstance(Orvelle::NAME)) {
            if (f->retrieveMediator(mediator->getMediatorName()) == mediator)
                f->removeMediator(mediator->getMediatorName());
        }
    }
}

void OvView::setBackButtonVisible(bool visible)
{
    if (m_backButtonVisible == visible)
        return;
    m_backButtonVisible = visible;
    m_back->setVisible(visible);
    // Showing or hiding the button changes the width of the left side, and with it the inset that
    // centres the title.
    updateTitleBar();
    Q_EMIT flagsChanged();
}

// Changes the flag only; updateNowPlaying() reads it when it next decides whether the button
// shows.
void OvView::setNowPlayingButtonEnabled(bool enabled)
{
    if (m_nowPlayingButtonEnabled == enabled)
        return;
    m_nowPlayingButtonEnabled = enabled;
    Q_EMIT flagsChanged();
}

void OvView::setEnableTitleNavigation(bool enabled)
{
    if (m_enableTitleNavigation == enabled)
        return;
    m_enableTitleNavigation = enabled;
    Q_EMIT flagsChanged();
}

// Changes the flag only; showAdMob() reads it on the next activation.
void OvView::setEnableAds(bool enabled)
{
    if (m_enableAds == enabled)
        return;
    m_enableAds = enabled;
    Q_EMIT flagsChanged();
}

void OvView::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    m_titleLabel->setText(title);
    Q_EMIT titleChanged();
}

void OvView::setSubTitle(const QString &subTitle)
{
    if (m_subTitle == subTitle)
        return;
    m_subTitle = subTitle;
    m_subTitleLabel->setText(subTitle);
    // An empty subtitle gives up its row, so the title is centred vertically on its own.
    m_subTitleLabel->setVisible(!subTitle.isEmpty());
    Q_EMIT titleChanged();
}

ViewNavigator *OvView::navigator() const
{
    return m_navigator;
}

void OvView::setNavigator(ViewNavigator *navigator)
{
    m_navigator = navigator;
}

// Unlike the setters above, this one emits even when the new value equals the old.
void OvView::setData(const QVariant &data)
{
    m_data = data;
    Q_EMIT dataChanged();
}

// Null and the present content are ignored. The title bar becomes the parent of the new widget,
// but the replaced one stays its child outside the layout, so it has to be hidden at once and
// deleted. deleteLater() allows a call from a slot of the old content itself.
void OvView::setTitleContent(QWidget *content)
{
    if (!content || content == m_titleContent)
        return;
    m_titleBarLayout->replaceWidget(m_titleContent, content);
    // The same stretch the constructor gave the old title, so the new one takes the spare width
    // between the side controls.
    m_titleBarLayout->setStretchFactor(content, 1);
    m_titleContent->hide();
    m_titleContent->deleteLater();
    m_titleContent = content;
    m_titleLabel = nullptr;
    m_subTitleLabel = nullptr;
}

void OvView::setActionContent(QWidget *content)
{
    if (!content || content == m_actionContent)
        return;
    m_titleBarLayout->replaceWidget(m_actionContent, content);
    m_actionContent->hide();
    m_actionContent->deleteLater();
    m_actionContent = content;
    // The button goes with the old content. updateNowPlaying() and isNowPlayingShown() test for
    // null and treat such a screen as having no button.
    m_nowPlaying = nullptr;
}

// The action belongs to the screen and is deleted with it. An empty handler is allowed and makes a
// click do nothing. The menu button stays hidden until the first item arrives, and its appearance
// widens the right side of the title bar.
QAction *OvView::addViewMenuItem(const QString &label, const QString &iconPath, std::function<void()> handler)
{
    auto *item = new QAction(QIcon(iconPath), label, this);
    connect(item, &QAction::triggered, this, [handler = std::move(handler)] {
        if (handler)
            handler();
    });
    m_viewMenuItems.append(item);
    m_menuButton->setVisible(true);
    updateTitleBar();
    return item;
}

QAction *OvView::addSearchMenuItem()
{
    return addViewMenuItem(text(QStringLiteral("mobile.viewMenu.search")), QStringLiteral(":/images/ui/search.png"),
                           [this] { onMenuSearch(); });
}

QAction *OvView::addRefreshMenuItem()
{
    return addViewMenuItem(text(QStringLiteral("mobile.viewMenu.refresh")), QStringLiteral(":/images/ui/refresh.png"),
                           [this] { onMenuRefresh(); });
}

QAction *OvView::addLogoutMenuItem()
{
    return addViewMenuItem(text(QStringLiteral("mobile.viewMenu.logout")), QStringLiteral(":/images/ui/logout.png"),
                           [this] { onMenuLogout(); });
}

void OvView::onPreInitialize()
{
    // A new screen starts its thumbnails afresh: the loads queued for the screen before are
    // dropped. A cache not made yet has none (and is not made just for this).
    if (Orvelle::hasContentCache())
        Orvelle::contentCache().removeAllQueueEntries();
}

// Repeated calls return until onViewDeactivate() has run. The flag is set first, so a call made
// from within the steps below returns too. The mediator is registered before ovViewActivate() is
// emitted, so it is on the bus when listeners react. Without a mediator factory the screen has
// none.
void OvView::onViewActivate()
{
    if (m_initialized)
        return;
    m_initialized = true;
    if (m_mediatorFactory) {
        m_viewMediatorInstance = m_mediatorFactory(this);
        appFacade()->registerMediator(m_viewMediatorInstance);
    }
    updateNowPlaying();
    Q_EMIT ovViewActivate();
    showAdMob();
}

// The counterpart of onViewActivate(); without a preceding activation it does nothing.
// ovViewDeactivate() goes out while the mediator is still registered. The mediator is then moved
// out of the member, so the destructor finds none and does not remove it a second time.
void OvView::onViewDeactivate()
{
    if (!m_initialized)
        return;
    m_initialized = false;
    Q_EMIT ovViewDeactivate();
    if (std::shared_ptr<OvViewMediator> mediator = std::move(m_viewMediatorInstance)) {
        m_viewMediatorInstance.reset();
        if (Facade *f = Facade::existingInstance(Orvelle::NAME)) {
            // By name, but only our own: a same-named successor is registered after us.
            if (f->retrieveMediator(mediator->getMediatorName()) == mediator)
                f->removeMediator(mediator->getMediatorName());
        }
    }
    hideAdMob();
}

void OvView::updateNowPlaying()
{
    if (!m_nowPlaying)
        return;
    const auto collection = ModuleShell::getInstance()->playingAudioCollection();
    // A collection is enough to show the button; if its player or song is absent, the button
    // appears with an empty cover address.
    const bool show = collection && m_nowPlayingButtonEnabled;
    m_nowPlayingSource = show ? QUrl(playingAudioCoverSource(collection)) : QUrl();
    m_nowPlaying->setVisible(show);
    updateTitleBar();
}

// isHidden() looks at the button's own flag, so the answer is right even while the whole screen is
// not on display; isVisible() would say false then.
bool OvView::isNowPlayingShown() const
{
    return m_nowPlaying && !m_nowPlaying->isHidden();
}

// Goes from the collection to its player to the song, and any missing link gives an empty string.
// A song with the href "/a/1" yields the path "/a/1/webview", with its modification time as a
// parameter.
QString OvView::playingAudioCoverSource(const std::shared_ptr<MediaCollectionVO> &collection) const
{
    const std::shared_ptr<IMediaPlayer> player = collection ? collection->audioPlayer() : nullptr;
    const std::shared_ptr<MultimediaAssetVO> song = player ? player->mediaSource() : nullptr;
    if (!song)
        return {};
    return ToolBox::buildURL(song->href() + QStringLiteral("/webview"), {{QStringLiteral("lastModified"), song->lastModified()}});
}

// An empty factory means no web views: showAdMob() then takes the ad down instead of calling it.
bool OvView::webViewsSupported()
{
    return bool(ads().factory);
}

// The live view came from the old factory, so it is released first; the next showAdMob() makes one
// with the new factory.
void OvView::setWebViewFactory(WebViewFactory factory)
{
    releaseAdWebView();
    ads().factory = std::move(factory);
}

void OvView::restoreDefaultWebViewFactory()
{
    setWebViewFactory(defaultWebViewFactory());
}

IWebView *OvView::adWebView()
{
    return ads().webView.get();
}

QUrl OvView::adPageAddress()
{
    return ads().pageAddress;
}

void OvView::setAdMobUri(const QUrl &uri)
{
    ads().adMobUri = uri;
}

QUrl OvView::adMobUri()
{
    return ads().adMobUri;
}

void OvView::releaseAdWebView()
{
    // Moving the view out first makes adWebView() return null while it is being detached. The
    // location handler is cleared before that, so detaching cannot call back into a screen. The
    // view is destroyed at the end of this block.
    if (std::unique_ptr<IWebView> view = std::move(ads().webView)) {
        view->setLocationChanging({});
        view->detach();
    }
}

// The ad needs a web view factory, an application with ads enabled, the flag of this screen and a
// signed-in user. If one is missing, an ad left by another screen is taken down as well.
void OvView::showAdMob()
{
    Orvelle *app = Orvelle::instance();
    const bool allowed = webViewsSupported() && app && app->isAdMobEnabled() && m_enableAds
                         && ModuleShell::getInstance()->user();
    if (!allowed) {
        hideAdMob();
        return;
    }
    AdState &state = ads();
    // The web view is shared and can outlive the screen that set the handler, so the handler holds
    // a guarded pointer and refuses every location once that screen is gone.
    QPointer<OvView> self(this);
    auto onLocation = [self](const QUrl &location) { return self ? self->adChange(location) : false; };
    if (!state.webView) {
        state.webView = state.factory();
        // A factory may return null; no ad is shown and the next activation tries again.
        if (!state.webView)
            return;
        state.webView->attach(window());
        state.webView->setViewport(getAdMobViewPort());
        // Has to be set before load(): adChange() lets only this address through, and would send
        // the ad page itself to the system browser otherwise.
        state.pageAddress = state.adMobUri;
        state.webView->setLocationChanging(onLocation);
        state.webView->load(state.pageAddress);
    } else {
        // A view kept from another screen moves to this screen's window and gets this screen's
        // handler in place of the old one. It reloads the page it has, even if adMobUri has
        // changed since.
        state.webView->attach(window());
        state.webView->setViewport(getAdMobViewPort());
        state.webView->setLocationChanging(onLocation);
        state.webView->reload();
    }
}

void OvView::hideAdMob()
{
    releaseAdWebView();
}

// Returns whether the strip itself may go to the location. The ad page's own address passes. An
// https link is opened outside and refused here, and a mailto link is refused with a warning only.
bool OvView::adChange(const QUrl &location)
{
    if (location == ads().pageAddress)
        return true;
    // Links leave the strip for the system browser; the strip keeps showing the ad.
    const QString scheme = location.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        ToolBox::goToURL(location.toString(QUrl::FullyEncoded), Constants::_BLANK);
    else
        qCWarning(lcOvView) << "ad link with scheme" << scheme << "not opened";
    return false;
}

// In coordinates of the window, not of the screen, because the web view is attached to the window.
// In a window 480 wide and 800 high the strip is 480 wide and starts at 800 - AD_HEIGHT.
QRect OvView::getAdMobViewPort() const
{
    const QWidget *surface = window();
    return QRect(0, surface->height() - AD_HEIGHT, surface->width(), AD_HEIGHT);
}

// Depends on the application's setting alone, while showAdMob() also asks for the flag of the
// screen and a user. The room therefore stays the same across sign-in and sign-out.
int OvView::getAdViewBottom() const
{
    Orvelle *app = Orvelle::instance();
    return app && app->isAdMobEnabled() ? AD_HEIGHT : 0;
}

void OvView::updateAdRoom()
{
    m_adRoom->setFixedHeight(getAdViewBottom());
}

// With 0 on the left and 48 on the right this gives 48, and getTitlePaddingRight() gives 0. With
// 40 and 48 both give 0: sides that both have controls are not evened out.
int OvView::getTitlePaddingLeft(int left, int right)
{
    return left == 0 && right > 0 ? right : 0;
}

int OvView::getTitlePaddingRight(int left, int right)
{
    return right == 0 && left > 0 ? left : 0;
}

void OvView::updateTitleBar()
{
    // With controls on one side only, the title gets the same inset on the other and stays centred.
    // A side whose controls are all hidden measures 0.
    const int left = m_navigationContent->isHidden() ? 0 : m_navigationContent->sizeHint().width();
    int right = m_actionContent->isHidden() ? 0 : m_actionContent->sizeHint().width();
    // The menu button sits in the title bar beside the action content, so it is not part of that
    // widget's size and is added here.
    if (!m_menuButton->isHidden())
        right += m_menuButton->sizeHint().width();
    m_titleContent->setContentsMargins(getTitlePaddingLeft(left, right), 0, getTitlePaddingRight(left, right), 0);
}

void OvView::setActionBarVisible(bool visible)
{
    m_titleBar->setVisible(visible);
    // The history is opened by a click on the title, so it is asked to close when the title
    // disappears.
    if (!visible)
        Q_EMIT hideNavigationHistory();
}

bool OvView::actionBarVisible() const
{
    return !m_titleBar->isHidden();
}

void OvView::onBackClick()
{
    Q_EMIT navigateBack();
}

void OvView::onNowPlayingClick()
{
    Q_EMIT returnToMusicPlayer();
}

void OvView::onTitleClick()
{
    if (m_enableTitleNavigation)
        Q_EMIT showNavigationHistory();
}

void OvView::onMenuLogout()
{
    // The menu is closed before the signal goes out, since a listener may replace this screen; the
    // search and refresh handlers keep the same order.
    hideViewMenu();
    Q_EMIT logout();
}

void OvView::onMenuSearch()
{
    hideViewMenu();
    Q_EMIT showSearchView();
}

void OvView::onMenuRefresh()
{
    hideViewMenu();
    Q_EMIT refreshView();
}

void OvView::hideViewMenu()
{
    if (Orvelle *app = Orvelle::instance())
        app->setViewMenuOpen(false);
}

// Only a release of the left button counts as a click on the title. The event is passed on either
// way, so the labels still handle it themselves.
bool OvView::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_titleLabel || watched == m_subTitleLabel) && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            onTitleClick();
    }
    return QWidget::eventFilter(watched, event);
}

void OvView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateTitleBar();
    // The strip is placed by absolute coordinates and is in no layout, so it has to be moved
    // whenever the size changes.
    if (IWebView *view = adWebView())
        view->setViewport(getAdMobViewPort());
}
