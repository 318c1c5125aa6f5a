#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class IWebView;
class MediaCollectionVO;
class OvImage;
class OvViewMediator;
class QAction;
class QBoxLayout;
class QVBoxLayout;
class QLabel;
class QToolButton;
class Spinner;
class ViewNavigator;

// The base of every screen: a title bar (navigation, title and action content), a content
// area, the view menu's items and the advertisement strip along the bottom. A screen never
// talks to the rest of the program: it emits its events, and the mediator it names (made and
// registered at each activation, removed at each deactivation) turns them into notifications.
//
// Screens are made by the navigator through an invokable default constructor.
class OvView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool backButtonVisible READ backButtonVisible WRITE setBackButtonVisible NOTIFY flagsChanged)
    Q_PROPERTY(
        bool nowPlayingButtonEnabled READ nowPlayingButtonEnabled WRITE setNowPlayingButtonEnabled NOTIFY flagsChanged)
    Q_PROPERTY(bool enableTitleNavigation READ enableTitleNavigation WRITE setEnableTitleNavigation NOTIFY flagsChanged)
    Q_PROPERTY(bool enableAds READ enableAds WRITE setEnableAds NOTIFY flagsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString subTitle READ subTitle WRITE setSubTitle NOTIFY titleChanged)

public:
    using MediatorFactory = std::function<std::shared_ptr<OvViewMediator>(OvView *)>;
    using WebViewFactory = std::function<std::unique_ptr<IWebView>()>;

    static constexpr int AD_HEIGHT = 72;
    static constexpr int BACK_ICON_SIZE = 48;
    static constexpr int NOW_PLAYING_SIZE = 40;
    static inline const QString ADMOB_PATH = QStringLiteral("/support/admob/indexLive.html");

    explicit OvView(QWidget *parent = nullptr);
    ~OvView() override;

    // The mediator class, made with the screen as its one argument at each activation.
    template<class M>
    void setViewMediatorClass()
    {
        m_mediatorFactory = [](OvView *view) { return std::make_shared<M>(view); };
    }
    void setViewMediatorFactory(MediatorFactory factory) { m_mediatorFactory = std::move(factory); }
    bool hasViewMediatorClass() const { return bool(m_mediatorFactory); }
    std::shared_ptr<OvViewMediator> viewMediatorInstance() const { return m_viewMediatorInstance; }

    bool backButtonVisible() const { return m_backButtonVisible; }
    void setBackButtonVisible(bool visible);
    bool nowPlayingButtonEnabled() const { return m_nowPlayingButtonEnabled; }
    void setNowPlayingButtonEnabled(bool enabled);
    bool enableTitleNavigation() const { return m_enableTitleNavigation; }
    void setEnableTitleNavigation(bool enabled);
    bool enableAds() const { return m_enableAds; }
    void setEnableAds(bool enabled);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString &subTitle);
    // Whether the navigator slides this screen in and out (default). A screen that the program
    // puts up and takes down by itself, as the sign-in, comes and goes at once, so that nothing
    // it starts waits for a slide.
    bool animatedTransitions() const { return m_animatedTransitions; }
    void setAnimatedTransitions(bool animated) { m_animatedTransitions = animated; }

    // The data the screen was pushed with; the navigator keeps it while the screen is away.
    QVariant data() const { return m_data; }
    virtual void setData(const QVariant &data);

    ViewNavigator *navigator() const;
    void setNavigator(ViewNavigator *navigator);

    // The navigator's activation and deactivation of the screen.
    void activate() { onViewActivate(); }
    void deactivate() { onViewDeactivate(); }
    bool isActive() const { return m_initialized; }

    virtual void showAdMob();
    virtual void hideAdMob();
    virtual void setActionBarVisible(bool visible);
    bool actionBarVisible() const;
    // The title bar, under which the navigation history hangs.
    QWidget *titleBar() const { return m_titleBar; }
    // The action bar lies over the top of the content instead of above it; the content then
    // takes the whole height.
    void setActionBarOverlay(bool overlay);
    bool actionBarOverlay() const { return m_actionBarOverlay; }

    QList<QAction *> viewMenuItems() const { return m_viewMenuItems; }
    // Room the strip takes at the bottom, whatever the screen's enableAds and whoever is
    // signed in: AD_HEIGHT while the settings switch it on and a page can show there (a web
    // engine, an ad host), else 0.
    int getAdViewBottom() const;
    QRect getAdMobViewPort() const;
    static int getTitlePaddingLeft(int left, int right);
    static int getTitlePaddingRight(int left, int right);
    // The address of the now-playing cover's picture; empty while no cover shows.
    QString nowPlayingSource() const { return m_nowPlayingSource; }
    bool isNowPlayingShown() const;
    // The cover, while the screen has the base's right-hand content.
    OvImage *nowPlayingCover() const { return m_nowPlaying; }

    // The shared advertisement web view. Supported while web views can be made: always with a
    // factory of a test's, for the platform's only when its engine can run here.
    static bool webViewsSupported();
    // Replaces how web views are made (tests); null means the platform has none.
    static void setWebViewFactory(WebViewFactory factory);
    static void restoreDefaultWebViewFactory();
    static IWebView *adWebView();
    static QUrl adPageAddress();
    // The ad page address: plain HTTP on the host of the settings' "adMobHost", path ADMOB_PATH;
    // empty while no usable host is set (the default), and then no page is loaded.
    static QUrl adMobUri();
    static QUrl adMobUri(const QString &host);
    // Releases the shared web view (the application calls it when it closes).
    static void releaseAdWebView();

Q_SIGNALS:
    void ovViewActivate();
    void ovViewDeactivate();
    void navigateBack();
    void returnToMusicPlayer();
    void showNavigationHistory();
    void hideNavigationHistory();
    void logout();
    void refreshView();
    // Bubbles to the application, which opens the search screen.
    void showSearchView();
    void flagsChanged();
    void titleChanged();
    void dataChanged();

protected:
    // Subclasses fill this area with their controls.
    QWidget *contentArea() const { return m_content; }
    // Replaces the title lines or the right-hand controls with the screen's own.
    void setTitleContent(QWidget *content);
    void setActionContent(QWidget *content);
    QLabel *titleLabel() const { return m_titleLabel; }

    QAction *addViewMenuItem(const QString &text, const QString &iconPath, std::function<void()> handler);
    QAction *addSearchMenuItem();
    QAction *addRefreshMenuItem();
    QAction *addLogoutMenuItem();
    // The busy indicator the viewers show in their action content (`animation`): a small white
    // ring, still and hidden until they show it.
    static Spinner *buildActionAnimation(QWidget *parent);

    virtual void onPreInitialize();
    virtual void onViewActivate();
    virtual void onViewDeactivate();
    virtual bool adChange(const QUrl &location);
    virtual void onBackClick();
    virtual void onNowPlayingClick();
    virtual void onTitleClick();
    virtual void onMenuLogout();
    virtual void onMenuSearch();
    virtual void onMenuRefresh();
    virtual void hideViewMenu();

    void resizeEvent(QResizeEvent *event) override;

private:
    // The parts of the title bar, built once by the constructor.
    QWidget *buildTitleBar();
    QWidget *buildNavigationContent();
    QWidget *buildTitleContent();
    QWidget *buildActionContent();
    QWidget *buildMenuButton();
    static QToolButton *buildTitleButton(QWidget *parent, const QString &name, const QString &icon, int iconSize,
                                         const QString &accessibleKey);

    void updateNowPlaying();
    // The page the strip would show: empty while ads are off, no web view can be made or no
    // usable host is set.
    static QUrl adPageToShow();
    void updateAdRoom();
    void updateTitleBar();
    void placeOverlayActionBar();
    QString playingAudioCoverSource(const std::shared_ptr<MediaCollectionVO> &collection) const;

    MediatorFactory m_mediatorFactory;
    std::shared_ptr<OvViewMediator> m_viewMediatorInstance;
    bool m_backButtonVisible = false;
    bool m_nowPlayingButtonEnabled = true;
    bool m_enableTitleNavigation = false;
    bool m_enableAds = false;
    bool m_animatedTransitions = true;
    bool m_initialized = false;
    bool m_actionBarOverlay = false;
    QString m_title;
    QString m_subTitle;
    QVariant m_data;
    QPointer<ViewNavigator> m_navigator;
    QString m_nowPlayingSource;
    QMetaObject::Connection m_nowPlayingSongChange;
    QList<QAction *> m_viewMenuItems;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_titleBar = nullptr;
    QWidget *m_navigationContent = nullptr;
    QWidget *m_titleContent = nullptr;
    QWidget *m_actionContent = nullptr;
    QBoxLayout *m_titleBarLayout = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subTitleLabel = nullptr;
    OvImage *m_nowPlaying = nullptr;
    QToolButton *m_menuButton = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_adRoom = nullptr;
};
