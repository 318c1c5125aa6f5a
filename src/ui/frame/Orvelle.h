#pragma once

#include "common/IApplication.h"
#include "common/IErrorDialogFactory.h"
#include "platform/IDisplayState.h"
#include "platform/XmlElement.h"
#include "ui/frame/ApplicationPresence.h"

#include <QPointer>
#include <QWidget>

class ApplicationFacade;
class PopUpManager;
class ViewMenu;
class ViewNavigator;

// The application: the window with its stack of screens, view menu and pop-up layer. It owns
// the message bus, reads the settings file and answers the screens' questions about it, and
// turns the search key into the search screen. The first screen is the registered screen
// (ViewRegistry) named in the constructor, HomeView unless told otherwise.
//
// Start-up runs when the window is first shown (or on start()): the bus is started once, the
// settings file is read in the background, then the first screen activates.
class Orvelle : public QWidget, public IApplication, public IErrorDialogFactory, public IDisplayState
{
    Q_OBJECT

public:
    static const QString NAME;
    static const QString DB_FILE;
    static const QString SETTINGS_FILE;
    static const QString PORTAL_DOMAIN_KEY;
    static const QString CENTRAL_SERVER_URL;
    static const QString SHOW_SEARCH_VIEW;
    // Larger settings files are refused as malformed.
    static constexpr qint64 MAX_SETTINGS_BYTES = 1 << 20;

    static const QString FIRST_VIEW;

    explicit Orvelle(QWidget *parent = nullptr, const QString &firstView = FIRST_VIEW);
    ~Orvelle() override;

    // The application object while one exists.
    static Orvelle *instance();

    ApplicationFacade *facade() const { return m_facade; }
    ViewNavigator *navigator() const { return m_navigator; }
    PopUpManager *popUpManager() const { return m_popUpManager; }
    ViewMenu *viewMenu() const { return m_viewMenu; }

    // The settings file; by default the shipped SETTINGS_FILE (InstallLayout::dataFile).
    void setSettingsFile(const QString &path) { m_settingsFile = path; }
    QString settingsFile() const { return m_settingsFile; }
    // Null before start-up, an empty element while the file is read, then its root element.
    XmlElement::Ptr mobileClientConfig() const { return m_mobileClientConfig; }
    void setMobileClientConfig(const XmlElement::Ptr &config);
    bool isSettingsLoaded() const { return m_settingsLoaded; }
    QString getPortalURL() const;
    // The host of the advertisement page (attribute "adMobHost"); empty while none is set.
    QString getAdMobHost() const;
    // The picture the image-cache test screen downloads (attribute "imageCacheTestURL"); empty
    // while none is set (the default), and then nothing is fetched.
    QString getImageCacheTestURL() const;
    bool isRoamingEnabled() const;
    bool isAdMobEnabled() const;
    QString getApplicationID() const;
    QString getApplicationVersion() const;

    bool viewMenuOpen() const;
    // Opening hides the active screen's advertisement strip, closing shows it again.
    void setViewMenuOpen(bool open);

    // Runs start-up once and activates the first screen.
    void start();

    // Full screen or a normal window; the application object is the program's display state.
    // Back to Normal gives the window back as full screen as it was before.
    void setDisplayMode(Mode mode) override;
    Mode displayMode() const override { return m_displayMode; }

    std::shared_ptr<IMediator> createApplicationMediator() override;
    IErrorDialogFactory *errorDialogFactory() override { return this; }
    QObject *createErrorDialog(const MarvossError &error) override;
    std::shared_ptr<IMediator> createErrorDialogMediator(QObject *dialog) override;
    QObject *errorDialogParent() override { return this; }

Q_SIGNALS:
    void mobileClientConfigChanged();
    void showSearchView();
    // The application went to the background (its window minimised or hidden, or another
    // application active); once per going.
    void deactivated();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initialize();
    void loadSettings();
    void onSettingsRead(const QByteArray &content, const QString &failure);
    void onSearchKey();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void updatePresence();
    bool settingSwitch(const QString &attribute) const;
    static void loadStyles();

    ApplicationFacade *m_facade = nullptr;
    ViewNavigator *m_navigator = nullptr;
    ViewMenu *m_viewMenu = nullptr;
    PopUpManager *m_popUpManager = nullptr;
    QString m_settingsFile;
    XmlElement::Ptr m_mobileClientConfig;
    bool m_settingsLoaded = false;
    bool m_started = false;
    Qt::ApplicationState m_applicationState = Qt::ApplicationInactive;
    bool m_windowShown = false;
    ApplicationPresence m_presence;
    Mode m_displayMode = Mode::Normal;
    // Whether the window was full screen when the mode went full screen.
    bool m_fullScreenBefore = false;
};
