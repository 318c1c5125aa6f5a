/*
 * Builds the frame that screens share: a title bar, a content area and room for an advertisement
 * strip. onViewActivate() registers the screen's mediator, refreshes the cover of the playing
 * song, signals and shows the strip; onViewDeactivate() takes this down again. Taps and menu
 * choices leave as signals, so the screen does not change the stack itself. The strip's web view
 * is one object for the whole program, held in ads() and attached to the window, while each screen
 * keeps its own empty room for it.
 */
#include "ui/frame/OvView.h"

#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "model/MediaCollectionVO.h"
#include "model/MultimediaAssetVO.h"
#include "platform/Facade.h"
#include "platform/ResourceManager.h"
#include "remote/ToolBox.h"
#include "services/OvContentCache.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvViewMediator.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/media/TapListener.h"
#include "ui/pictures/ApplicationContentCache.h"
#include "ui/pictures/OvImage.h"
#include "ui/popups/PopUpManager.h"
#include "ui/skins/OvPictures.h"
#include "ui/skins/Spinner.h"
#include "ui/webview/IWebView.h"
#include "ui/webview/WebViewModule.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QToolButton>

#include <functional>

Q_LOGGING_CATEGORY(lcOvView, "clients.mobile.common.view.components.OvView", QtCriticalMsg)

namespace {

OvView::WebViewFactory defaultWebViewFactory()
{
    return [] { return WebViewModule::create(); };
}

// Static state shared by all screens, because the strip belongs to the window and not to one
// screen.
struct AdState
{
    OvView::WebViewFactory factory = defaultWebViewFactory();
    bool defaultFactory = true; // the platform's web views, which may be missing at run time
    std::unique_ptr<IWebView> webView;
    // The address last given to load(); adChange() compares with it to tell the ad page from a
    // link.
    QUrl pageAddress;
};

// A function-local static, built on first use, so no start-up order between source files matters.
AdState &ads()
{
    static AdState state;
    return state;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

// For activation. The teardown paths ask Facade::existingInstance() instead and accept that there
// may be no bus.
Facade *appFacade()
{
    return ApplicationFacade::getInstance(Orvelle::NAME);
}

} // namespace

OvView::OvView(QWidget *parent) : QWidget(parent)
{
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("ovView"));

    auto *column = new QVBoxLayout(this);
    // Kept so that setActionBarOverlay() can take the title bar out and put it back at index 0.
    m_column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitleBar());
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    // The stretch of 1 gives the content the height that the bar and the ad room leave over.
    column->addWidget(m_content, 1);
    // Keeps the strip's room free at the bottom; the strip itself is drawn over the window.
    m_adRoom = new QWidget(this);
    m_adRoom->setObjectName(QStringLiteral("adRoom"));
    m_adRoom->setFixedHeight(0);
    column->addWidget(m_adRoom);

    // The ad host comes from the settings file, which may be read after this screen is built, so
    // the room is worked out again when it arrives.
    if (Orvelle *app = Orvelle::instance())
        connect(app, &Orvelle::mobileClientConfigChanged, this, [this] { updateAdRoom(); });
    updateAdRoom();
    // Called from a constructor, this runs the class's own version even if a subclass overrides
    // it.
    onPreInitialize();
}

QWidget *OvView::buildTitleBar()
{
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBarLayout = new QHBoxLayout(m_titleBar);
    m_titleBarLayout->setContentsMargins(4, 4, 4, 4);
    m_titleBarLayout->setSpacing(4);
    // The parts take m_titleBar as their parent and so need it built first. The title alone has a
    // stretch factor and gets the spare width.
    m_titleBarLayout->addWidget(buildNavigationContent());
    m_titleBarLayout->addWidget(buildTitleContent(), 1);
    m_titleBarLayout->addWidget(buildActionContent());
    m_titleBarLayout->addWidget(buildMenuButton());
    return m_titleBar;
}

// Returned stopped and hidden; the code that places it has to show and start it.
Spinner *OvView::buildActionAnimation(QWidget *parent)
{
    auto *animation = new Spinner(parent);
    animation->setObjectName(QStringLiteral("animation"));
    animation->setAutoPlay(false);
    animation->setSpinnerSize(32);
    animation->setTickWidth(4);
    animation->setTickColor(Qt::white);
    animation->hide();
    return animation;
}

QToolButton *OvView::buildTitleButton(QWidget *parent, const QString &name, const QString &icon, int iconSize,
                                      const QString &accessibleKey)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(OvPictures::get(icon)));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    // The button carries an icon and no text, so this name is what a screen reader announces.
    button->setAccessibleName(text(accessibleKey));
    // Stays hidden until setBackButtonVisible() or addViewMenuItem() shows it; updateTitleBar()
    // counts a hidden button as no width.
    button->setVisible(false);
    return button;
}

QWidget *OvView::buildNavigationContent()
{
    m_navigationContent = new QWidget(m_titleBar);
    auto *navigation = new QHBoxLayout(m_navigationContent);
    navigation->setContentsMargins(0, 0, 0, 0);
    m_back = buildTitleButton(m_navigationContent,
                              QStringLiteral("back"), QStringLiteral(":/images/ui/back.png"), BACK_ICON_SIZE,
                                                                     QStringLiteral("mobile.view.back"));
    navigation->addWidget(m_back);
    connect(m_back, &QToolButton::clicked, this, [this] { onBackClick(); });
    return m_navigationContent;
}

QWidget *OvView::buildTitleContent()
{
    m_titleContent = new QWidget(m_titleBar);
    m_titleContent->setObjectName(QStringLiteral("titleContent"));
    auto *titles = new QVBoxLayout(m_titleContent);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    const auto titleLine = [this, titles](const QString &name) {
        auto *label = new QLabel(m_titleContent);
        label->setObjectName(name);
        // Titles are data: markup such as <b> in a name is shown as typed, not interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        new TapListener(label, [this] { onTitleClick(); }); // a tap on either line is a title tap
        titles->addWidget(label);
        return label;
    };
    m_titleLabel = titleLine(QStringLiteral("titleLabel"));
    m_subTitleLabel = titleLine(QStringLiteral("subTitleLabel"));
    // Hidden until setSubTitle() gets a non-empty text, so a lone title is not pushed up by a
    // blank line.
    m_subTitleLabel->setVisible(false);
    return m_titleContent;
}

QWidget *OvView::buildActionContent()
{
    m_actionContent = new QWidget(m_titleBar);
    auto *action = new QHBoxLayout(m_actionContent);
    action->setContentsMargins(0, 0, 0, 0);
    // The cover of the song that plays in the background, loaded through the content cache.
    m_nowPlaying = new OvImage(m_actionContent);
    m_nowPlaying->setObjectName(QStringLiteral("nowPlaying"));
    m_nowPlaying->setFixedSize(NOW_PLAYING_SIZE, NOW_PLAYING_SIZE);
    m_nowPlaying->setScaleMode(OvBitmapImage::ScaleMode::Zoom);
    m_nowPlaying->setAccessibleName(text(QStringLiteral("mobile.view.nowPlaying")));
    m_nowPlaying->setCursor(Qt::PointingHandCursor);
    new TapListener(m_nowPlaying, [this] { onNowPlayingClick(); }); // back to the music player
    // updateNowPlaying() decides when the cover shows.
    m_nowPlaying->setVisible(false);
    action->addWidget(m_nowPlaying);
    return m_actionContent;
}

QWidget *OvView::buildMenuButton()
{
    // Shown once the screen has view-menu items.
    m_menuButton =
        buildTitleButton(m_titleBar, QStringLiteral("menuButton"), QStringLiteral(":/images/ui/menu.png"), 32,
                                                                                  QStringLiteral("mobile.view.menu"));
    // The application is looked up at the click, not stored, so without one the button does
    // nothing.
    connect(m_menuButton, &QToolButton::clicked, this, [] {
        if (Orvelle *app = Orvelle::instance())
            app->setViewMenuOpen(!app->viewMenuOpen());
    });
    return m_menuButton;
}

// After an ordinary onViewDeactivate() the pointer is already null and this body does nothing.
OvView::~OvView()
{
    // A screen destroyed while active still takes its mediator off the bus. Its events are
    // not sent from here: the screen's own parts are already gone.
    if (std::shared_ptr<OvViewMediator> mediator = std::move(m_viewMediatorInstance)) {
        mediator->dispose();
        if (Facade *f = Facade::existingInstance(Orvelle::NAME)) {
            // Compared by instance, so a mediator that has since taken the same name stays
            // registered.
            if (f->retrieveMediator(mediator->getMediatorName()) == mediator)
                f->removeMediator(mediator->getMediatorName());
        }
    }
}

void OvView::setBackButtonVisible(bool visible)
{
    // An unchanged value returns before the signal, so a listener that sets the same value again
    // causes no loop.
    if (m_backButtonVisible == visible)
        return;
    m_backButtonVisible = visible;
    m_back->setVisible(visible);
    // The button changes the width of the left side, from which the title's insets are computed.
    updateTitleBar();
    Q_EMIT flagsChanged();
}

// Stores the flag and signals; the cover itself changes when updateNowPlaying() next runs.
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

// showAdMob() reads the flag when it runs; setting it does not itself add or remove a strip.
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
    if (m_titleLabel) // gone when the screen has title content of its own
        m_titleLabel->setText(title);
    Q_EMIT titleChanged();
}

void OvView::setSubTitle(const QString &subTitle)
{
    if (m_subTitle == subTitle)
        return;
    m_subTitle = subTitle;
    if (m_subTitleLabel) {
        m_subTitleLabel->setText(subTitle);
        // An empty text hides the line again, so it takes no height under the title.
        m_subTitleLabel->setVisible(!subTitle.isEmpty());
    }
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

// Signals on each call, even for equal data, unlike the title and flag setters.
void OvView::setData(const QVariant &data)
{
    m_data = data;
    Q_EMIT dataChanged();
}

void OvView::setTitleContent(QWidget *content)
{
    // Null is refused because updateTitleBar() uses m_titleContent without a test.
    if (!content || content == m_titleContent)
        return;
    // The layout hands back the old content's item, which is ours to delete.
    delete m_titleBarLayout->replaceWidget(m_titleContent, content);
    m_titleBarLayout->setStretchFactor(content, 1);
    m_titleContent->hide();
    // Deleted from the event loop, so a tap handler of the old title that led here can still
    // return.
    m_titleContent->deleteLater();
    m_titleContent = content;
    // Both labels were children of the old content. setTitle() and setSubTitle() test for null and
    // go on storing the text and signalling.
    m_titleLabel = nullptr;
    m_subTitleLabel = nullptr;
}

void OvView::setActionContent(QWidget *content)
{
    if (!content || content == m_actionContent)
        return;
    delete m_titleBarLayout->replaceWidget(m_actionContent, content);
    m_actionContent->hide();
    m_actionContent->deleteLater();
    m_actionContent = content;
    // The cover goes with the old content; from here on updateNowPlaying() returns at once and
    // isNowPlayingShown() is false.
    m_nowPlaying = nullptr;
}

QAction *OvView::addViewMenuItem(const QString &label, const QString &iconPath, std::function<void()> handler)
{
    // The screen is the action's parent, so the item is destroyed with it.
    auto *item = new QAction(QIcon(OvPictures::get(iconPath)), label, this);
    // An empty handler is allowed: calling an empty std::function would throw, hence the test.
    connect(item, &QAction::triggered, this, [handler = std::move(handler)] {
        if (handler)
            handler();
    });
    m_viewMenuItems.append(item);
    // The button must be shown before updateTitleBar() runs, or its width would not be counted.
    m_menuButton->setVisible(true);
    updateTitleBar();
    return item;
}

// The three ready-made items lead to the onMenu handlers, which close the menu and then emit the
// matching signal.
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
    if (ApplicationContentCache::exists())
        ApplicationContentCache::get().removeAllQueueEntries();
}

void OvView::onViewActivate()
{
    if (m_initialized)
        return;
    // Set before updateNowPlaying(), which follows the player's song changes only while the screen
    // is active.
    m_initialized = true;
    if (m_mediatorFactory) {
        // Registered before ovViewActivate() is emitted, so a mediator that connects during
        // registration hears that signal.
        m_viewMediatorInstance = m_mediatorFactory(this);
        appFacade()->registerMediator(m_viewMediatorInstance);
    }
    updateNowPlaying();
    Q_EMIT ovViewActivate();
    showAdMob();
}

void OvView::onViewDeactivate()
{
    if (!m_initialized)
        return;
    // Cleared first, so an updateNowPlaying() call during the teardown does not connect to the
    // player again.
    m_initialized = false;
    QObject::disconnect(m_nowPlayingSongChange);
    // Emitted while the mediator is still on the bus, so it can still act on the signal.
    Q_EMIT ovViewDeactivate();
    // Moved to a local that keeps the mediator alive to the end of the block, while a nested call
    // already finds the member null.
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
    // Null once setActionContent() has replaced the standard content.
    if (!m_nowPlaying)
        return;
    const auto collection = ModuleShell::getInstance()->playingAudioCollection();
    const bool show = collection && m_nowPlayingButtonEnabled;
    m_nowPlayingSource = show ? playingAudioCoverSource(collection) : QString();
    // The old connection is cut before a new one is made; otherwise repeated calls would pile up
    // and one finished song would trigger several updates.
    QObject::disconnect(m_nowPlayingSongChange);
    if (show) {
        const std::shared_ptr<IMediaPlayer> player = collection->audioPlayer();
        // The shell moves the player to the next song at the end of each one: the cover
        // follows, once the shell has done so.
        if (player && m_initialized)
            m_nowPlayingSongChange = connect(player.get(), &IMediaPlayer::playbackComplete, this,
                                             &OvView::updateNowPlaying, Qt::QueuedConnection);
        // A collection without a player passes a null asset here, and its empty source selects the
        // generic picture below.
        m_nowPlaying->setAsset(player ? player->mediaSource() : nullptr);
        // Without a song the cover shows the generic picture.
        m_nowPlaying->setSource(m_nowPlayingSource.isEmpty()
                                ? OvImageSource(OvPictures::get(QStringLiteral(":/images/ui/nowPlaying.png")))
                                : OvImageSource::url(m_nowPlayingSource));
    } else {
        m_nowPlaying->setSource(OvImageSource());
        m_nowPlaying->setAsset(nullptr);
    }
    m_nowPlaying->setVisible(show);
    // The cover's width counts on the right side, so the title's insets change with it.
    updateTitleBar();
}

bool OvView::isNowPlayingShown() const
{
    // isHidden() reports the cover's own state; isVisible() would also be false while the screen
    // around it is not shown.
    return m_nowPlaying && !m_nowPlaying->isHidden();
}

QString OvView::playingAudioCoverSource(const std::shared_ptr<MediaCollectionVO> &collection) const
{
    const std::shared_ptr<IMediaPlayer> player = collection ? collection->audioPlayer() : nullptr;
    const std::shared_ptr<MultimediaAssetVO> song = player ? player->mediaSource() : nullptr;
    if (!song)
        return {};
    // The modification time is part of the address, so a changed song gets a different one.
    return ToolBox::buildURL(song->href()
                             + QStringLiteral("/webview"), {{QStringLiteral("lastModified"), song->lastModified()}});
}

bool OvView::webViewsSupported()
{
    const AdState &state = ads();
    // The availability check applies to the platform factory alone. An empty factory gives false,
    // which keeps showAdMob() from calling it.
    return state.factory && (!state.defaultFactory || WebViewModule::isAvailable());
}

void OvView::setWebViewFactory(WebViewFactory factory)
{
    // A web view made by the old factory is dropped first, so the next strip comes from the new
    // one.
    releaseAdWebView();
    ads().factory = std::move(factory);
    ads().defaultFactory = false;
}

void OvView::restoreDefaultWebViewFactory()
{
    setWebViewFactory(defaultWebViewFactory());
    // Must follow setWebViewFactory(), which clears this flag.
    ads().defaultFactory = true;
}

IWebView *OvView::adWebView()
{
    // The state keeps ownership; the pointer is null while no strip exists and dangles after
    // releaseAdWebView().
    return ads().webView.get();
}

QUrl OvView::adPageAddress()
{
    return ads().pageAddress;
}

QUrl OvView::adMobUri(const QString &host)
{
    const QString authority = host.trimmed();
    // A blank setting means no ads and is no error, so it returns without the warning.
    if (authority.isEmpty())
        return {};
    // The setting names a host (and port) only: anything that would change the scheme, the
    // path or add a user or query makes it unusable.
    const QUrl uri(QStringLiteral("http://") + authority + ADMOB_PATH, QUrl::StrictMode);
    // For example, "host/x" puts "/x" before ADMOB_PATH, "me@host" gives user info, and "host?x"
    // turns the path into a query. "host:8080" passes.
    if (!uri.isValid() || uri.host().isEmpty() || uri.path() != ADMOB_PATH || !uri.userInfo().isEmpty()
        || uri.hasQuery() || uri.hasFragment()) {
        qCWarning(lcOvView) << "ad host setting" << authority << "is no host; no ad page";
        return {};
    }
    return uri;
}

QUrl OvView::adMobUri()
{
    const Orvelle *app = Orvelle::instance();
    return app ? adMobUri(app->getAdMobHost()) : QUrl();
}

void OvView::releaseAdWebView()
{
    // Moved out first, so ads() holds no view while this one is taken down. The handler is cleared
    // before detach(), so a late location change reaches no screen; the view is destroyed at the
    // end of the block.
    if (std::unique_ptr<IWebView> view = std::move(ads().webView)) {
        view->setLocationChanging({});
        view->detach();
    }
}

void OvView::showAdMob()
{
    // Without an ad page no web view is made at all.
    const QUrl page = m_enableAds && ModuleShell::getInstance()->user() ? adPageToShow() : QUrl();
    // Empty when the screen has ads off, no user is signed in, the settings disable ads, no engine
    // exists or the host is unusable. A strip still on show is then removed.
    if (page.isEmpty()) {
        hideAdMob();
        return;
    }
    AdState &state = ads();
    // The shared web view can outlive this screen; once the screen is gone, the handler refuses
    // location changes instead of using a dead pointer.
    QPointer<OvView> self(this);
    auto onLocation = [self](const QUrl &location) { return self ? self->adChange(location) : false; };
    // Remembered before the view is made, because a new view needs load() and an existing one
    // reload().
    const bool made = !state.webView;
    if (made) {
        state.webView = state.factory();
        if (!state.webView)
            return;
    }
    // Attached on each call, since an existing view may have been set up by another screen.
    state.webView->attach(window());
    // The strip lies over the screens, never over open pop-ups or the dimming under them.
    if (Orvelle *application = Orvelle::instance(); application && application == window())
        application->popUpManager()->raiseLayers();
    state.webView->setViewport(getAdMobViewPort());
    state.webView->setLocationChanging(onLocation);
    if (made) {
        // Stored before load(): adChange() would otherwise take the ad page for a link, open it in
        // the browser and refuse it in the strip.
        state.pageAddress = page;
        state.webView->load(state.pageAddress);
    } else {
        state.webView->reload();
    }
}

void OvView::hideAdMob()
{
    releaseAdWebView();
}

// True lets the strip load the address, false keeps it where it is.
bool OvView::adChange(const QUrl &location)
{
    if (location == ads().pageAddress)
        return true;
    // Links leave the strip for the system browser; the strip keeps showing the ad.
    const QString scheme = location.scheme().toLower();
    // Other schemes are logged and dropped, so an ad cannot start whatever program is registered
    // for them.
    if (scheme == u"http" || scheme == u"https")
        ToolBox::goToURL(location.toString(QUrl::FullyEncoded), Constants::_BLANK);
    else
        qCWarning(lcOvView) << "ad link with scheme" << scheme << "not opened";
    return false;
}

QRect OvView::getAdMobViewPort() const
{
    const QWidget *surface = window();
    // In window coordinates, as the strip is attached to the window. If AD_HEIGHT were 50, a 480
    // by 800 window would give x 0, y 750, width 480, height 50.
    return QRect(0, surface->height() - AD_HEIGHT, surface->width(), AD_HEIGHT);
}

int OvView::getAdViewBottom() const
{
    // Room only where a page can show there: no empty band without an engine or an ad host.
    return adPageToShow().isEmpty() ? 0 : AD_HEIGHT;
}

QUrl OvView::adPageToShow()
{
    const Orvelle *app = Orvelle::instance();
    // The whole && chain is the condition: one failed test gives an empty address, and the host is
    // not even parsed.
    return app && app->isAdMobEnabled() && webViewsSupported() ? adMobUri() : QUrl();
}

void OvView::updateAdRoom()
{
    m_adRoom->setFixedHeight(getAdViewBottom());
}

int OvView::getTitlePaddingLeft(int left, int right)
{
    // (0, 40) gives 40, so the empty left side matches the right. (30, 40) gives 0: with controls
    // on both sides nothing is evened out.
    return left == 0 && right > 0 ? right : 0;
}

int OvView::getTitlePaddingRight(int left, int right)
{
    // The mirror case: (48, 0) gives 48. At most one of the two paddings is non-zero.
    return right == 0 && left > 0 ? left : 0;
}

void OvView::updateTitleBar()
{
    // With controls on one side only, the title gets the same inset on the other and stays centred.
    // A side whose controls are all hidden measures 0.
    const int left = m_navigationContent->isHidden() ? 0 : m_navigationContent->sizeHint().width();
    // The menu button lies outside m_actionContent, so its width is added separately. With the
    // cover hidden and a button 40 wide, right is 40, and without a back button the title gets a
    // left inset of 40.
    int right = m_actionContent->isHidden() ? 0 : m_actionContent->sizeHint().width();
    if (!m_menuButton->isHidden())
        right += m_menuButton->sizeHint().width();
    m_titleContent->setContentsMargins(getTitlePaddingLeft(left, right), 0, getTitlePaddingRight(left, right), 0);
}

void OvView::setActionBarVisible(bool visible)
{
    // Hiding the bar also asks for the navigation history to close; showing it again does not
    // reopen it.
    m_titleBar->setVisible(visible);
    if (!visible)
        Q_EMIT hideNavigationHistory();
}

bool OvView::actionBarVisible() const
{
    return !m_titleBar->isHidden();
}

void OvView::setActionBarOverlay(bool overlay)
{
    if (overlay == m_actionBarOverlay)
        return;
    m_actionBarOverlay = overlay;
    if (overlay) {
        // Out of the layout the bar is still a child of the screen, but it must be placed by hand,
        // and the content moves up into its space.
        m_column->removeWidget(m_titleBar);
        placeOverlayActionBar();
    } else {
        m_column->insertWidget(0, m_titleBar);
    }
}

void OvView::placeOverlayActionBar()
{
    if (!m_actionBarOverlay)
        return;
    // No layout sizes the bar in overlay mode, so resizeEvent() calls this again to keep it as
    // wide as the screen.
    m_titleBar->setGeometry(0, 0, width(), m_titleBar->sizeHint().height());
    // Raised above its siblings, or the content could cover it.
    m_titleBar->raise();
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
    // The flag is read at the tap, so a change takes effect without reconnecting the listeners.
    if (m_enableTitleNavigation)
        Q_EMIT showNavigationHistory();
}

void OvView::onMenuLogout()
{
    // The menu closes before the signal goes out, here and in the two handlers below, so a
    // listener that changes the screen does not find it open.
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

void OvView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Repeated at each new size; the overlaid bar and the strip are likewise outside the layout
    // and need their rectangles set again.
    updateTitleBar();
    placeOverlayActionBar();
    // Null while no strip exists, and then there is nothing to move.
    if (IWebView *view = adWebView())
        view->setViewport(getAdMobViewPort());
}
