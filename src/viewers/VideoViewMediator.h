#pragma once

#include "ui/frame/OvViewMediator.h"
#include "viewers/VideoNotOptimizedDialog.h"

#include <QPointer>

class AssetVO;
class VideoNotOptimizedDialog;
class VideoView;
class VideoVO;

// The video screen's mediator. At each signed-in activation it pauses background music,
// shows the loading prompt, asks for the video's details and keeps the device awake. The
// answer for this screen's video (and only that one, once) starts playback, or, when the
// video does not suit the device, opens the not-optimized dialog; a failed request, and one
// that the reply rules end without an answer, plays anyway. Leaving stops the stream, lets
// the device idle again and closes the dialog.
class VideoViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("videoViewMedator");
    static constexpr int MOBILE_VIDEO_BITRATE = 1500;

    explicit VideoViewMediator(OvView *view);
    ~VideoViewMediator() override;

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    // The screen's data.
    std::shared_ptr<VideoVO> currentVideo() const;
    VideoNotOptimizedDialog *notOptimizedDialog() const { return m_notOptimizedDialog; }

    // Whether the video suits a device of that system and window size: on a system whose
    // name contains "Linux", each side must fit within the width or the height across, and
    // the bitrate may be at most MOBILE_VIDEO_BITRATE; elsewhere every video passes.
    static bool isVideoOptimizedForDevice(const VideoVO &video, const QString &osName, int width, int height);
    // The same with the system's name and the window's size now.
    bool isVideoOptimizedForDevice(const VideoVO &video) const;
    // The bitrate text as a whole number: 0 when empty or not a number, a fraction cut.
    static double bitrateOf(const QString &text);

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;

private:
    VideoView *videoView() const;
    bool isThisVideo(const std::shared_ptr<AssetVO> &asset) const;
    void requestDetails(const std::shared_ptr<VideoVO> &video);
    void onGetVideoDetailsSuccess(const std::shared_ptr<VideoVO> &video);
    void onGetVideoDetailsFault();
    void onNotOptimizedContinue();
    void onNotOptimizedCancel();
    void hideVideoNotOptimizedDialog();
    void startPlayback();
    void onVideoPlaying();
    void onVideoPaused();
    void onVideoCompleted();

    QPointer<VideoNotOptimizedDialog> m_notOptimizedDialog;
    QList<QMetaObject::Connection> m_playerConnections;
    bool m_detailsPending = false;
};
