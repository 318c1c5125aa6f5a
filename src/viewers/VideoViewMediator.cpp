/*
 * Takes the video screen from activation to playback and cleans up when it is left. Activation
 * sends a details request and sets m_detailsPending; the first matching success or failure clears
 * that flag, and later answers are then ignored. A success leads to playback or to the
 * not-optimized dialog, whose handlers either start playback or navigate back, while a failure
 * goes straight to playback. Play, pause and completion events from the screen and its player
 * switch the device's idle mode. Callbacks that may outlive the mediator hold weak pointers to it.
 */
#include "viewers/VideoViewMediator.h"

#include "model/MediaCollectionVO.h"
#include "model/VideoVO.h"
#include "platform/Facade.h"
#include "platform/IKeepAwake.h"
#include "platform/KeepAwake.h"
#include "platform/Notification.h"
#include "platform/OperatingSystem.h"
#include "remote/RequestReleaseScope.h"
#include "services/MarvossMediaSourceProxy.h"
#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "shell/ModuleShell.h"
#include "remote/ToolBox.h"
#include "viewers/OvVideoPlayer.h"
#include "viewers/VideoNotOptimizedDialog.h"
#include "viewers/VideoView.h"

#include <QLoggingCategory>

#include <cmath>

// The threshold is critical, so the warnings below are also silent unless a logging rule turns
// them on.
Q_LOGGING_CATEGORY(lcVideoViewMediator, "clients.mobile.common.view.VideoViewMediator", QtCriticalMsg)

namespace {
void setIdleMode(IKeepAwake::IdleMode mode)
{
    KeepAwake::instance().setIdleMode(mode);
}
} // namespace

VideoViewMediator::VideoViewMediator(OvView *view) : OvViewMediator(NAME, view)
{
    auto *video = qobject_cast<VideoView *>(view);
    if (!video)
        return;
    // The connections are kept so that handleViewDeactivate() can cut them before it stops the
    // player. They are made here, not at activation.
    m_playerConnections.append(listen(video, &VideoView::videoPlaying, [this] { onVideoPlaying(); }));
    m_playerConnections.append(listen(video, &VideoView::videoPaused, [this] { onVideoPaused(); }));
    m_playerConnections.append(listen(video->videoPlayer(), &OvVideoPlayer::complete, [this] { onVideoCompleted(); }));
}

VideoViewMediator::~VideoViewMediator()
{
    // For a mediator removed while the dialog is still open; it does nothing if deactivation has
    // already closed it.
    hideVideoNotOptimizedDialog();
}

QStringList VideoViewMediator::listNotificationInterests() const
{
    return {Constants::GET_ASSET_DETAILS_SUCCESS, Constants::GET_ASSET_DETAILS_FAULT};
}

void VideoViewMediator::handleNotification(const Notification &notification)
{
    const QVariant &body = notification.getBody();
    if (notification.getName() == Constants::GET_ASSET_DETAILS_SUCCESS) {
        const auto asset = body.value<std::shared_ptr<AssetVO>>();
        if (isThisVideo(asset)) {
            // The answer was matched by identity or href, so it may not itself be a VideoVO. The
            // screen's own video is then used for the suitability check.
            const auto video = std::dynamic_pointer_cast<VideoVO>(asset);
            onGetVideoDetailsSuccess(video ? video : currentVideo());
        }
    } else if (notification.getName() == Constants::GET_ASSET_DETAILS_FAULT) {
        // The asset is the first item of the fault's list. An empty list or another kind of body
        // gives a null asset, which isThisVideo() rejects.
        if (isThisVideo(body.toList().value(0).value<std::shared_ptr<AssetVO>>()))
            onGetVideoDetailsFault();
    }
}

VideoView *VideoViewMediator::videoView() const
{
    return qobject_cast<VideoView *>(view());
}

std::shared_ptr<VideoVO> VideoViewMediator::currentVideo() const
{
    const VideoView *screen = videoView();
    return screen ? screen->video() : nullptr;
}

bool VideoViewMediator::isThisVideo(const std::shared_ptr<AssetVO> &asset) const
{
    // Answers are not matched to requests: another screen's, or a second one for the same
    // video, must neither restart playback nor open a second dialog.
    if (!m_detailsPending || !asset)
        return false;
    const std::shared_ptr<VideoVO> video = currentVideo();
    // The same object matches, and so does another object with the same href. Two assets with
    // empty hrefs do not match on that alone, or unrelated ones would be taken for each other.
    return video && (asset == video || (!asset->href().isEmpty() && asset->href() == video->href()));
}

void VideoViewMediator::handleViewActivate()
{
    if (const auto collection = ModuleShell::getInstance()->playingAudioCollection()) {
        if (const std::shared_ptr<IMediaPlayer> player = collection->audioPlayer())
            player->pause();
    }
    VideoView *screen = videoView();
    if (!screen)
        return;
    // Shown before the request, because requestDetails() can fail within the call and hide the
    // prompt again. In the other order the prompt would stay up over a playing video.
    screen->showLoadingPrompt();
    if (const std::shared_ptr<VideoVO> video = currentVideo()) {
        requestDetails(video);
    } else {
        qCWarning(lcVideoViewMediator) << "video screen opened without a video";
        screen->hideLoadingPrompt();
    }
    setIdleMode(IKeepAwake::IdleMode::KeepAwake);
}

void VideoViewMediator::requestDetails(const std::shared_ptr<VideoVO> &video)
{
    auto proxy = facade() ? facade()->retrieveProxyAs<MarvossMediaSourceProxy>(MarvossMediaSourceProxy::NAME) : nullptr;
    if (!proxy) {
        qCWarning(lcVideoViewMediator) << "no media-source proxy; playing without details";
        // Set even though nothing was sent: onGetVideoDetailsFault() returns at once while the
        // flag is false, and playback would not start.
        m_detailsPending = true;
        onGetVideoDetailsFault();
        return;
    }
    // Set before the request goes out, since an answer that arrives during the call would
    // otherwise be rejected by isThisVideo().
    m_detailsPending = true;
    // A reply that the pipeline keeps to itself (session time-out, forbidden, release
    // mismatch) answers nothing: it plays as a failed request would, rather than leave the
    // prompt turning.
    const std::weak_ptr<OvViewMediator> weak = weak_from_this();
    // Must be a named local declared before getAssetDetails(): as a temporary it would be gone
    // before the request is made.
    const RequestReleaseScope release([weak] {
        if (auto self = std::static_pointer_cast<VideoViewMediator>(weak.lock()))
            self->onGetVideoDetailsFault();
    });
    proxy->getAssetDetails(video);
}

void VideoViewMediator::onGetVideoDetailsSuccess(const std::shared_ptr<VideoVO> &video)
{
    // Cleared before anything else, so a second answer for the same video finds the request
    // closed.
    m_detailsPending = false;
    VideoView *screen = videoView();
    if (!screen)
        return;
    screen->hideLoadingPrompt();
    if (!video || isVideoOptimizedForDevice(*video)) {
        startPlayback();
        return;
    }
    auto *dialog = new VideoNotOptimizedDialog;
    // The mediator stays alive through its handlers, which may navigate away and remove it.
    const std::weak_ptr<OvViewMediator> weak = weak_from_this();
    dialog->setContinueHandler([weak] {
        if (auto self = std::static_pointer_cast<VideoViewMediator>(weak.lock()))
            self->onNotOptimizedContinue();
    });
    dialog->setCancelHandler([weak] {
        if (auto self = std::static_pointer_cast<VideoViewMediator>(weak.lock()))
            self->onNotOptimizedCancel();
    });
    m_notOptimizedDialog = dialog;
    QWidget *over = screen->window();
    ModuleShell::getInstance()->showPopUp(dialog, over, false, {}, true);
}

void VideoViewMediator::onGetVideoDetailsFault()
{
    // One failure can be reported both by the notification and by the release callback. The first
    // starts playback; the second, or one that arrives after the screen was left, stops here.
    if (!m_detailsPending)
        return;
    m_detailsPending = false;
    if (VideoView *screen = videoView())
        screen->hideLoadingPrompt();
    startPlayback();
}

void VideoViewMediator::onNotOptimizedContinue()
{
    hideVideoNotOptimizedDialog();
    startPlayback();
}

void VideoViewMediator::onNotOptimizedCancel()
{
    // The dialog goes first, while the mediator is still in place; navigating back may remove it.
    hideVideoNotOptimizedDialog();
    onNavigateBack();
}

// Can run from inside the dialog's own handler, so the dialog is deleted later through the event
// loop and not while its code is still on the stack. The member is cleared first, which makes a
// nested or repeated call do nothing, and the handlers are emptied so that closing cannot call
// back into the mediator.
void VideoViewMediator::hideVideoNotOptimizedDialog()
{
    if (VideoNotOptimizedDialog *dialog = m_notOptimizedDialog) {
        m_notOptimizedDialog.clear();
        dialog->setContinueHandler({});
        dialog->setCancelHandler({});
        ModuleShell::getInstance()->hidePopUp(dialog);
        dialog->deleteLater();
    }
}

// Uses the screen's own video, not the object in the answer, so the failure path works the same
// way. An href of "/a/5" is passed to buildURL() as "/a/5/src".
void VideoViewMediator::startPlayback()
{
    VideoView *screen = videoView();
    const std::shared_ptr<VideoVO> video = currentVideo();
    if (!screen || !video)
        return;
    // From the start: a saved position plays no part here.
    screen->videoPlayer()->setSource(QUrl(ToolBox::buildURL(video->href() + QStringLiteral("/src"))));
}

void VideoViewMediator::onVideoPlaying()
{
    setIdleMode(IKeepAwake::IdleMode::KeepAwake);
}

void VideoViewMediator::onVideoPaused()
{
    setIdleMode(IKeepAwake::IdleMode::Normal);
}

void VideoViewMediator::onVideoCompleted()
{
    setIdleMode(IKeepAwake::IdleMode::Normal);
}

void VideoViewMediator::handleViewDeactivate()
{
    // Cut before stop(), so that nothing the player emits while stopping reaches the handlers. The
    // idle mode is therefore reset explicitly below.
    for (const QMetaObject::Connection &connection : std::as_const(m_playerConnections))
        QObject::disconnect(connection);
    m_playerConnections.clear();
    // Makes a late answer fail both guards, so it cannot start playback on a screen that was left.
    m_detailsPending = false;
    if (VideoView *screen = videoView()) {
        screen->videoPlayer()->stop();
        screen->videoPlayer()->setSource(QUrl());
    }
    setIdleMode(IKeepAwake::IdleMode::Normal);
    hideVideoNotOptimizedDialog();
}

bool VideoViewMediator::isVideoOptimizedForDevice(const VideoVO &video) const
{
    // Without a view the size counts as 0 by 0, which on a Linux system no video with positive
    // sides fits.
    const QWidget *window = view() ? view()->window() : nullptr;
    return isVideoOptimizedForDevice(video, OperatingSystem::name(), window ? window->width() : 0,
                                     window ? window->height() : 0);
}

bool VideoViewMediator::isVideoOptimizedForDevice(const VideoVO &video, const QString &osName, int width, int height)
{
    if (!osName.contains(QStringLiteral("Linux"), Qt::CaseSensitive))
        return true;
    const double W = width;
    const double H = height;
    // A side that is not a number fails each comparison it is in.
    const double w = video.width();
    const double h = video.height();
    const double b = bitrateOf(video.bitrate());
    // One side must be within W and one within H, so orientation does not matter. For a 1280 by
    // 720 window, a 720 by 1280 video passes: 720 <= 1280, then 720 <= 720. A 1920 by 1080 one
    // fails, as neither side is within 720. A bitrate of 1500 passes and 1501 does not.
    return (w <= W || h <= W) && (h <= H || w <= H) && b <= MOBILE_VIDEO_BITRATE;
}

double VideoViewMediator::bitrateOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && !std::isnan(value) ? std::trunc(value) : 0;
}
