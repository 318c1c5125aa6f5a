#pragma once

#include "model/ArrayCollection.h"
#include "model/AssetVO.h"
#include "ui/frame/OvView.h"
#include "viewers/LayerSlide.h"

#include <QIcon>
#include <QMetaObject>
#include <QPointer>

#include <memory>

class ClockTimer;
class IContentLoader;
class MediaCollectionVO;
class OvImage;
class OvSwipeRecognizer;
class QAbstractAnimation;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QToolButton;
class Spinner;

// The photo viewer: the photos of one folder, album or search answer, one at a time and
// full screen. Two picture layers lie on top of each other; the foreground one shows the
// current photo and the other holds the neighbour in the direction of travel, loaded ahead,
// so that a swipe slides it in and a slideshow step cross-fades to it. The action bar lies
// over the photo and hides itself 3000 ms after the screen opens or after the last tap.
//
// Opened with a MediaCollectionVO as its data; its mediator sets the photo list.
class PhotoView : public OvView
{
    Q_OBJECT

public:
    static inline const QString SLIDESHOW_PLAYING = QStringLiteral("slideshowPlaying");
    static inline const QString SLIDESHOW_PAUSED = QStringLiteral("slideshowPaused");
    static constexpr int HIDE_CONTROLS_DELAY = 3000;
    static constexpr int SLIDESHOW_DELAY = 4000;
    static constexpr int SLIDE_DURATION = 350;
    static constexpr int FADE_DURATION = 800;

    Q_INVOKABLE explicit PhotoView(QWidget *parent = nullptr);
    ~PhotoView() override;

    // The screen data.
    std::shared_ptr<MediaCollectionVO> slideshowCollection() const;

    // The photo list; setting it does nothing else (showStartAsset follows).
    const std::shared_ptr<AssetList> &images() const { return m_images; }
    void setImages(std::shared_ptr<AssetList> images);
    // Shows the collection's start photo and loads the next one ahead.
    void showStartAsset();

    Spinner *animation() const { return m_animation; }
    QToolButton *playButton() const { return m_playBtn; }
    OvImage *image0() const { return m_image0; }
    OvImage *image1() const { return m_image1; }
    // The layer at full opacity (image0 when it is exactly opaque), and the other one.
    OvImage *getForegroundImage() const;
    OvImage *getBackgroundImage() const;

    int currentImageIndex() const { return m_currentImageIndex; }
    bool navigatingForward() const { return m_navigatingForward; }
    bool isPlayingSlideshow() const { return m_isPlayingSlideshow; }
    bool isTransitioning() const;
    // Whether the slideshow waits for the current photo to finish loading before it times it.
    bool isWaitingForForeground() const { return bool(m_foregroundWait); }
    bool hasNextImage() const;
    bool hasPrevImage() const;
    ClockTimer *hideControlsTimer() const { return m_hideControlsTimer; }
    ClockTimer *slideshowTimer() const { return m_slideshowTimer; }

    // The photo's full-screen picture: its href + "/webview" with its modification time.
    static QString getImageSource(const AssetVO &photo);
    // The layers' pictures come from this loader (null: the application's content cache).
    void setContentLoader(IContentLoader *loader);
    // Milliseconds of the slides and of the cross-fade; 0 changes at once.
    void setTransitionDurations(int slideMs, int fadeMs);

    // What a swipe with this horizontal offset does: -1 forward, anything else backward.
    void onSwipe(int offsetX);
    // A tap on the photo.
    void onClick();
    void onPlayPauseClick();

Q_SIGNALS:
    void slideshowPlaying();
    void slideshowPaused();
    // A photo change has ended; the foreground layer shows the photo at the new position.
    void transitionEnded();

protected:
    void onViewActivate() override;
    void onViewDeactivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A slide, or a cross-fade (towards 0, no moves).
    using Transition = LayerSlide;

    void init();
    void dispose();
    void buildTransitions();
    Transition makeSlide(const QString &name, int incoming, bool left);
    Transition makeFade(const QString &name, int incoming);
    QGraphicsOpacityEffect *opacityOf(OvImage *layer) const;
    qreal opacity(OvImage *layer) const;
    void placeLayers();

    int getStartAssetIndex() const;
    AssetVO::Ptr imageAt(int index) const;
    void loadInto(OvImage *layer, const AssetVO::Ptr &photo);
    void loadNextImage(bool forward);
    bool hasNextOrPrevImage() const;
    void updateTitleText(const AssetVO::Ptr &photo);
    QString getAssetIndexReport() const;

    void showNextImage(bool forward, bool crossFade);
    void finishRunningTransition();
    void onTransitionFinished(const Transition &transition);
    void onTransitionEnd();

    void showControls();
    void onHideControlsAlarm();
    void startSlideshow();
    void stopSlideshow();
    void setPlayingSlideshow(bool playing);
    void onSlideshowAlarm();
    static bool hasFinishedLoading(const OvImage *layer);
    void waitForForeground();
    void onForegroundImageComplete();

    QWidget *m_viewContent = nullptr;
    OvImage *m_image0 = nullptr;
    OvImage *m_image1 = nullptr;
    QToolButton *m_playBtn = nullptr;
    Spinner *m_animation = nullptr;
    OvSwipeRecognizer *m_swipes = nullptr;
    QIcon m_playImage;
    QIcon m_pauseImage;

    std::shared_ptr<AssetList> m_images;
    int m_currentImageIndex = -1;
    bool m_navigatingForward = true;
    bool m_isPlayingSlideshow = false;
    bool m_ignoreClickEvents = false;
    ClockTimer *m_hideControlsTimer = nullptr;
    ClockTimer *m_slideshowTimer = nullptr;
    QMetaObject::Connection m_hideControlsAlarm;
    QMetaObject::Connection m_slideshowAlarm;
    QMetaObject::Connection m_foregroundWait;

    QList<Transition> m_transitions;
    QPointer<QAbstractAnimation> m_running;
    int m_slideDuration = SLIDE_DURATION;
    int m_fadeDuration = FADE_DURATION;
    bool m_screenActive = false;
};
