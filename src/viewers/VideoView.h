#pragma once

#include "ui/frame/LoadingOverlay.h"
#include "ui/frame/OvView.h"

#include <QPixmap>

#include <functional>
#include <memory>

class ClockTimer;
class OvVideoPlayer;
class QLabel;
class QToolButton;
class Spinner;
class VideoVO;

// The video screen: plays the VideoVO it was pushed with, full screen, with the title bar
// laid over the picture. Its mediator asks for the video's details first and starts the
// stream. The title bar and the player's controls hide 3000 ms after activation or the last
// tap, but only once the loading prompt is gone and playback is past 4 s; until then the
// alarm re-arms. The play/pause button and the end of the video bring them back to stay.
class VideoView : public OvView
{
    Q_OBJECT

public:
    static inline const QString VIDEO_PLAYING = QStringLiteral("videoPlaying");
    static inline const QString VIDEO_PAUSED = QStringLiteral("videoPaused");
    static constexpr int HIDE_CONTROLS_DELAY_MS = 3000;
    static constexpr double HIDE_CONTROLS_AFTER_S = 4;

    using PlayerFactory = std::function<OvVideoPlayer *()>;

    Q_INVOKABLE explicit VideoView(QWidget *parent = nullptr);
    ~VideoView() override;

    // How screens make their player (tests put in one without the media framework); null
    // goes back to OvVideoPlayer.
    static void setVideoPlayerFactory(PlayerFactory factory);

    void setData(const QVariant &data) override;
    // The screen's data as the video it plays (pushed as a VideoVO or as its AssetVO).
    std::shared_ptr<VideoVO> video() const;

    OvVideoPlayer *videoPlayer() const { return m_videoPlayer; }
    LoadingOverlay *loadingPrompt() const { return m_loadingPrompt; }
    Spinner *progressAnimation() const { return m_loadingPrompt->animation(); }
    QLabel *titleText() const { return m_titleText; }
    QToolButton *playBtn() const { return m_playBtn; }
    QPixmap playImage() const { return m_playImage; }
    QPixmap pauseImage() const { return m_pauseImage; }
    ClockTimer *hideControlsTimer() const { return m_hideControlsTimer; }

    void showLoadingPrompt();
    void hideLoadingPrompt();
    bool isLoadingPromptShown() const;
    void startHideControlsTimer();
    void showControls();
    bool areControlsShown() const;

Q_SIGNALS:
    void videoPlaying();
    void videoPaused();

protected:
    void onViewActivate() override;
    void onViewDeactivate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onHideControlsAlarm();
    void onPlayPauseClick();
    void onVideoComplete();
    void onTap();
    void updatePlayButton();
    void placeTitleBar();
    void setWindowFullScreen(bool fullScreen);

    OvVideoPlayer *m_videoPlayer;
    LoadingOverlay *m_loadingPrompt;
    QLabel *m_titleText;
    QToolButton *m_playBtn;
    QPixmap m_playImage;
    QPixmap m_pauseImage;
    ClockTimer *m_hideControlsTimer;
    QWidget *m_titleBar = nullptr;
    bool m_fullScreen = false; // this screen has the window full screen
};
