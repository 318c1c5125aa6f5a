#include "viewers/VideoView.h"

#include "common/Constants.h"
#include "model/VideoVO.h"
#include "platform/ClockTimer.h"
#include "platform/DisplayState.h"
#include "platform/ResourceManager.h"
#include "ui/media/TapListener.h"
#include "ui/skins/SkinPictures.h"
#include "viewers/OvVideoPlayer.h"
#include "viewers/VideoViewMediator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QToolButton>

// With QtCriticalMsg as the threshold, the debug lines below stay silent until a logging rule
// enables this category.
Q_LOGGING_CATEGORY(lcVideoView, "clients.mobile.common.view.components.VideoView", QtCriticalMsg)

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

// One factory shared by all screens. A function-local static is built at first use, so it is ready
// even for a caller that runs during static initialisation.
VideoView::PlayerFactory &playerFactory()
{
    static VideoView::PlayerFactory factory;
    return factory;
}

constexpr int PLAY_ICON_SIZE = 40;
} // namespace

// Read once in the constructor, so a new factory affects screens made afterwards; existing ones
// keep their player.
void VideoView::setVideoPlayerFactory(PlayerFactory factory)
{
    playerFactory() = std::move(factory);
}

VideoView::VideoView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("videoView"));
    setViewMediatorClass<VideoViewMediator>();
    setBackButtonVisible(true);
    setEnableAds(false);

    m_titleText = new QLabel;
    m_titleText->setObjectName(QStringLiteral("titleText"));
    m_titleText->setTextFormat(Qt::PlainText);
    m_titleText->setAlignment(Qt::AlignCenter);
    // Not setTitle(): the base's title lines are gone once the screen has its own.
    setTitleContent(m_titleText);

    m_playImage = SkinPictures::play(PLAY_ICON_SIZE);
    m_pauseImage = SkinPictures::pause(PLAY_ICON_SIZE);
    m_playBtn = new QToolButton;
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_playBtn->setIconSize(QSize(PLAY_ICON_SIZE, PLAY_ICON_SIZE));
    m_playBtn->setAutoRaise(true);
    setActionContent(m_playBtn);
    connect(m_playBtn, &QToolButton::clicked, this, &VideoView::onPlayPauseClick);

    addSearchMenuItem();
    addLogoutMenuItem();

    m_videoPlayer = playerFactory() ? playerFactory()() : new OvVideoPlayer;
    m_videoPlayer->setParent(contentArea());
    m_videoPlayer->setObjectName(QStringLiteral("videoPlayer"));
    connect(m_videoPlayer, &OvVideoPlayer::complete, this, &VideoView::onVideoComplete);
    connect(m_videoPlayer, &OvVideoPlayer::playingChanged, this, &VideoView::updatePlayButton);
    // Made with the screen, so that the stream starts the moment the details allow it.
    m_videoPlayer->prepare();

    m_loadingPrompt = new LoadingOverlay(contentArea(), QStringLiteral("loadingPrompt"), QMargins(16, 16, 16, 16),
                                                                       QStringLiteral("progressAnimation"));
    m_loadingPrompt->addPrompt(text(QStringLiteral("mobile.video.loadingPrompt")),
                                    QStringLiteral("loadingLabel"), LoadingOverlay::PromptPlace::Above, 12);

    auto *stack = new QGridLayout(contentArea());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_videoPlayer, 0, 0);
    stack->addWidget(m_loadingPrompt, 0, 0, Qt::AlignCenter);

    // The title bar lies over the picture: out of the column, placed by hand, on top.
    m_titleBar = findChild<QWidget *>(QStringLiteral("titleBar"), Qt::FindDirectChildrenOnly);
    if (m_titleBar && layout())
        layout()->removeWidget(m_titleBar);
    placeTitleBar();

    m_hideControlsTimer = new ClockTimer(this);
    m_hideControlsTimer->setSingleShot(true);
    m_hideControlsTimer->setInterval(HIDE_CONTROLS_DELAY_MS);
    connect(m_hideControlsTimer, &ClockTimer::timeout, this, &VideoView::onHideControlsAlarm);

    // Every tap on the content: the picture, the controls bar, the loading prompt. Dialogs and
    // the title bar lie outside it.
    new TapListener(contentArea(), TapListener::Scope::Subtree, [this] { onTap(); });
    updatePlayButton();
}

VideoView::~VideoView()
{
    // Covers a screen destroyed while still active. After a normal deactivation m_fullScreenWindow
    // is already null and this does nothing.
    setWindowFullScreen(false);
}

void VideoView::setData(const QVariant &data)
{
    // Has to come first, since video() reads the value back through data().
    OvView::setData(data);
    const std::shared_ptr<VideoVO> shown = video();
    m_titleText->setText(shown ? shown->name() : QString());
}

// A variant is read by the pointer type it was stored with, so both types are tried. The result is
// null when there is no data or the asset is not a video.
std::shared_ptr<VideoVO> VideoView::video() const
{
    const QVariant value = data();
    if (auto video = value.value<std::shared_ptr<VideoVO>>())
        return video;
    return std::dynamic_pointer_cast<VideoVO>(value.value<std::shared_ptr<AssetVO>>());
}

void VideoView::showLoadingPrompt()
{
    m_loadingPrompt->showLoading();
}

void VideoView::hideLoadingPrompt()
{
    m_loadingPrompt->hideLoading();
}

bool VideoView::isLoadingPromptShown() const
{
    return m_loadingPrompt->isLoadingShown();
}

void VideoView::onViewActivate()
{
    if (isActive())
        return;
    OvView::onViewActivate();
    startHideControlsTimer();
    setWindowFullScreen(true);
}

void VideoView::onViewDeactivate()
{
    if (!isActive())
        return;
    OvView::onViewDeactivate();
    m_hideControlsTimer->stop();
    hideLoadingPrompt();
    setWindowFullScreen(false);
}

void VideoView::setWindowFullScreen(bool fullScreen)
{
    // Only what this screen asked for is undone, also at its end.
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    qCDebug(lcVideoView) << (fullScreen ? "window to full screen" : "window back to its display state");
    DisplayState::setMode(fullScreen ? IDisplayState::Mode::FullScreenInteractive : IDisplayState::Mode::Normal);
}

void VideoView::startHideControlsTimer()
{
    m_hideControlsTimer->start();
}

// Stops the timer, so the controls stay until something starts it again. A caller that wants them
// to hide later must start the timer after this call, as onTap() does.
void VideoView::showControls()
{
    m_hideControlsTimer->stop();
    setActionBarVisible(true);
    if (QWidget *controls = m_videoPlayer->playerControls())
        controls->setVisible(true);
}

bool VideoView::areControlsShown() const
{
    QWidget *controls = m_videoPlayer->playerControls();
    return actionBarVisible() && controls && !controls->isHidden();
}

// Both conditions are checked only when the alarm fires. With playback at 2.9 s the first alarm
// starts another 3 s wait; at 5.9 s the next one hides the controls. Exactly 4 s is not enough.
void VideoView::onHideControlsAlarm()
{
    if (!isLoadingPromptShown() && m_videoPlayer->currentTime() > HIDE_CONTROLS_AFTER_S) {
        setActionBarVisible(false);
        if (QWidget *controls = m_videoPlayer->playerControls())
            controls->setVisible(false);
        return;
    }
    startHideControlsTimer();
}

void VideoView::onTap()
{
    if (!isActive())
        return;
    showControls();
    startHideControlsTimer();
}

void VideoView::onPlayPauseClick()
{
    if (m_videoPlayer->playing()) {
        m_videoPlayer->pause();
        m_hideControlsTimer->stop();
        showControls();
        Q_EMIT videoPaused();
    } else {
        m_videoPlayer->play();
        startHideControlsTimer();
        Q_EMIT videoPlaying();
    }
    updatePlayButton();
}

// The timer is not started here, so the controls remain on view after the end.
void VideoView::onVideoComplete()
{
    showControls();
}

void VideoView::updatePlayButton()
{
    // The icon and accessible name tell what a press will do, not the current state: pause while
    // playing, play otherwise.
    const bool playing = m_videoPlayer->playing();
    m_playBtn->setIcon(playing ? m_pauseImage : m_playImage);
    m_playBtn->setAccessibleName(text(playing ? QStringLiteral("mobile.video.pause") : QStringLiteral("mobile.video.play")));
}

void VideoView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    placeTitleBar();
}

// Outside any layout the bar does not follow the screen's size, hence the call from each resize.
// For a screen 800 wide and a hint 48 high it covers (0, 0, 800, 48); raise() keeps it above the
// content area.
void VideoView::placeTitleBar()
{
    if (!m_titleBar)
        return;
    m_titleBar->setGeometry(0, 0, width(), m_titleBar->sizeHint().height());
    m_titleBar->raise();
}
