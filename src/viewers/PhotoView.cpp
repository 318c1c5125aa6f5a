/*
 * Shows the photos of a list one at a time on two stacked layers: the opaque one is the
 * foreground, the other holds the neighbour expected next. A swipe or the slideshow timer leads to
 * showNextImage(), which starts a prepared transition; its end swaps the roles of the layers,
 * moves m_currentImageIndex and loads the next neighbour, if there is one, into the layer now
 * hidden. m_navigatingForward tells both which neighbour is preloaded and which way the index
 * moves. Swipes, the play button and a new start photo end a running transition before relying on
 * the index or the layers. The timers' alarms are connected only between init() and dispose().
 */
#include "viewers/PhotoView.h"

#include "common/Constants.h"
#include "model/ImageVO.h"
#include "model/MediaCollectionVO.h"
#include "platform/ClockTimer.h"
#include "platform/DisplayState.h"
#include "platform/ResourceManager.h"
#include "remote/ToolBox.h"
#include "ui/media/OvSwipeRecognizer.h"
#include "ui/pictures/OvImage.h"
#include "ui/skins/Spinner.h"
#include "viewers/LayerSlide.h"
#include "viewers/PhotoViewMediator.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLoggingCategory>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcPhotoView, "clients.mobile.common.view.components.PhotoView", QtCriticalMsg)

namespace {

QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

} // namespace

PhotoView::PhotoView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("photoView"));
    setViewMediatorClass<PhotoViewMediator>();
    setBackButtonVisible(true);
    setEnableTitleNavigation(true);
    setEnableAds(false);
    setActionBarOverlay(true);

    // The action content: the play/pause button and the busy indicator, in place of the cover.
    auto *actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("photoActions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_animation = buildActionAnimation(actions);
    m_playImage = QIcon(QStringLiteral(":/images/viewers/play.svg"));
    m_pauseImage = QIcon(QStringLiteral(":/images/viewers/pause.svg"));
    m_playBtn = new QToolButton(actions);
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_playBtn->setAutoRaise(true);
    m_playBtn->setIconSize(QSize(40, 40));
    m_playBtn->setIcon(m_playImage);
    m_playBtn->setAccessibleName(text(QStringLiteral("mobile.photoView.play")));
    connect(m_playBtn, &QToolButton::clicked, this, [this] { onPlayPauseClick(); });
    row->addWidget(m_animation);
    row->addWidget(m_playBtn);
    setActionContent(actions);

    m_viewContent = new QWidget(contentArea());
    m_viewContent->setObjectName(QStringLiteral("viewContent"));
    m_viewContent->setAttribute(Qt::WA_StyledBackground);
    auto *fill = new QVBoxLayout(contentArea());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_viewContent);
    m_viewContent->installEventFilter(this);

    // Taps and swipes belong to the photo area as a whole.
    LayerSlide::makeLayers(m_viewContent, QStringLiteral("image"), m_image0, m_image1);
    // At most two photos load: the one shown and the one ahead. A layer given another photo
    // stops the load of the one it held, so quick swipes leave no loads of photos passed by.
    for (OvImage *layer : {m_image0, m_image1})
        layer->setGivesUpReplacedLoads(true);
    buildTransitions();

    m_swipes = new OvSwipeRecognizer(m_viewContent);
    connect(m_swipes, &OvSwipeRecognizer::swiped, this, [this](int offsetX, int) { onSwipe(offsetX); });
    connect(m_swipes, &OvSwipeRecognizer::tapped, this, [this] { onClick(); });

    m_hideControlsTimer = new ClockTimer(this);
    // Both timers fire once per start, so each slideshow step must be armed again, which
    // startSlideshow() does after a change has ended and its photo has finished loading.
    m_hideControlsTimer->setSingleShot(true);
    m_hideControlsTimer->setInterval(HIDE_CONTROLS_DELAY);
    m_slideshowTimer = new ClockTimer(this);
    m_slideshowTimer->setSingleShot(true);
    m_slideshowTimer->setInterval(SLIDESHOW_DELAY);

    addSearchMenuItem();
    addLogoutMenuItem();
}

PhotoView::~PhotoView()
{
    // Groups like those makeFade() builds are children of this object and are deleted by the base
    // class, after this class's members are gone. With the connections cut here, a late signal
    // from a group or a layer cannot run a handler on those members.
    QObject::disconnect(m_foregroundWait);
    for (const Transition &transition : std::as_const(m_transitions))
        transition.group->disconnect(this);
}

std::shared_ptr<MediaCollectionVO> PhotoView::slideshowCollection() const
{
    return data().value<std::shared_ptr<MediaCollectionVO>>();
}

void PhotoView::setImages(std::shared_ptr<AssetList> images)
{
    // Index, title and layers stay as they are until showStartAsset() works them out against the
    // new list.
    m_images = std::move(images);
}

// --- layers -------------------------------------------------------------------------------

QGraphicsOpacityEffect *PhotoView::opacityOf(OvImage *layer) const
{
    // The cast is unchecked: each layer must carry an opacity effect and no other kind.
    return static_cast<QGraphicsOpacityEffect *>(layer->graphicsEffect());
}

qreal PhotoView::opacity(OvImage *layer) const
{
    return opacityOf(layer)->opacity();
}

OvImage *PhotoView::getForegroundImage() const
{
    // Reliable only at rest, when one layer is at exactly 1.0. Midway through a fade neither is,
    // and m_image1 is returned whichever layer is coming in.
    return opacityOf(m_image0)->opacity() == 1.0 ? m_image0 : m_image1;
}

OvImage *PhotoView::getBackgroundImage() const
{
    return getForegroundImage() == m_image0 ? m_image1 : m_image0;
}

void PhotoView::setContentLoader(IContentLoader *loader)
{
    m_image0->setContentLoader(loader);
    m_image1->setContentLoader(loader);
}

void PhotoView::placeLayers()
{
    // A change of size ends a change of photo where it would have ended.
    finishRunningTransition();
    // The layers are placed in logical units but decode in device pixels: an area of 400 by 800 at
    // a ratio of 2 decodes at 800 by 1600.
    const QRect area = m_viewContent->rect();
    // Pictures are decoded at the size they are shown at, never at the camera's.
    const QSize pixels = area.size() * m_viewContent->devicePixelRatioF();
    for (OvImage *layer : {m_image0, m_image1}) {
        layer->setGeometry(area);
        layer->setDecodeSize(pixels);
    }
}

bool PhotoView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewContent && event->type() == QEvent::Resize)
        placeLayers();
    return OvView::eventFilter(watched, event);
}

QString PhotoView::getImageSource(const AssetVO &photo)
{
    return ToolBox::buildURL(photo.href() + QStringLiteral("/webview"), {{QStringLiteral("lastModified"), photo.lastModified()}});
}

AssetVO::Ptr PhotoView::imageAt(int index) const
{
    return m_images ? m_images->at(index) : nullptr;
}

void PhotoView::loadInto(OvImage *layer, const AssetVO::Ptr &photo)
{
    // An entry that is no photo (an answer may hold others) leaves the layer empty.
    const bool isPhoto = photo && photo->type() == AssetVO::IMAGE_TYPE;
    layer->setSource(isPhoto ? OvImageSource::url(getImageSource(*photo)) : OvImageSource());
    layer->setAsset(photo);
}

// --- list, position and title -------------------------------------------------------------

int PhotoView::getStartAssetIndex() const
{
    const std::shared_ptr<MediaCollectionVO> collection = slideshowCollection();
    const AssetVO::Ptr start = collection ? collection->startAsset() : nullptr;
    // Minus one stands for an unknown position: no counter in the title and no neighbours to go
    // to.
    if (!m_images || !start)
        return -1;
    return int(m_images->indexOf(start.get()));
}

void PhotoView::showStartAsset()
{
    // A change of photo under way would move the position after it has been set here.
    finishRunningTransition();
    const std::shared_ptr<MediaCollectionVO> collection = slideshowCollection();
    const AssetVO::Ptr start = collection ? collection->startAsset() : nullptr;
    // The start photo is shown even while the list is missing; the steps below then find index -1
    // and load no neighbour.
    loadInto(getForegroundImage(), start);
    m_currentImageIndex = getStartAssetIndex();
    updateTitleText(start);
    // The next photo is what the background layer holds from here on.
    m_navigatingForward = true;
    if (hasNextImage())
        loadNextImage(true);
}

bool PhotoView::hasNextImage() const
{
    // The test for -1 is needed: an unknown position would otherwise pass as the place before the
    // first photo, since -1 + 1 is 0. hasPrevImage() needs no such test, as -2 fails its
    // comparison.
    return m_images && m_currentImageIndex != -1 && m_currentImageIndex + 1 < m_images->size();
}

bool PhotoView::hasPrevImage() const
{
    return m_images && m_currentImageIndex - 1 >= 0;
}

bool PhotoView::hasNextOrPrevImage() const
{
    return m_navigatingForward ? hasNextImage() : hasPrevImage();
}

void PhotoView::loadNextImage(bool forward)
{
    if (forward ? !hasNextImage() : !hasPrevImage())
        return;
    // Needs the layers at rest, since the background layer is told by opacity; callers end a
    // running change first.
    loadInto(getBackgroundImage(), imageAt(m_currentImageIndex + (forward ? 1 : -1)));
}

QString PhotoView::getAssetIndexReport() const
{
    if (m_currentImageIndex == -1 || !m_images)
        return {};
    // Counted from one: index 2 in a list of 12 gives (3/12).
    return QStringLiteral("(%1/%2)").arg(m_currentImageIndex + 1).arg(m_images->size());
}

void PhotoView::updateTitleText(const AssetVO::Ptr &photo)
{
    setTitle((photo ? photo->name() : QString()) + u' ' + getAssetIndexReport());
}

// --- transitions --------------------------------------------------------------------------

void PhotoView::buildTransitions()
{
    // The digit in a name is the layer that comes in; Left serves a step forward and Right a step
    // back. showNextImage() finds a transition by these names, and one it cannot find starts
    // nothing, so both places must change together.
    m_transitions = {makeSlide(QStringLiteral("slide0Left"), 0, true), makeSlide(QStringLiteral("slide1Left"), 1, true),
                     makeSlide(QStringLiteral("slide0Right"), 0, false), makeSlide(QStringLiteral("slide1Right"), 1, false),
                     makeFade(QStringLiteral("fadeInLayer0"), 0), makeFade(QStringLiteral("fadeInLayer1"), 1)};
    for (const Transition &transition : std::as_const(m_transitions)) {
        connect(transition.group, &QAbstractAnimation::finished, this,
                [this, transition] { onTransitionFinished(transition); });
    }
    setTransitionDurations(m_slideDuration, m_fadeDuration);
}

PhotoView::Transition PhotoView::makeSlide(const QString &name, int incoming, bool left)
{
    Transition t = LayerSlide::make(this, name, incoming == 0 ? m_image1 : m_image0, 1 - incoming,
                                    incoming == 0 ? m_image0 : m_image1, left);
    t.fadeOut->setStartValue(1.0);
    return t;
}

PhotoView::Transition PhotoView::makeFade(const QString &name, int incoming)
{
    Transition t;
    t.incoming = incoming == 0 ? m_image0 : m_image1;
    t.outgoing = incoming == 0 ? m_image1 : m_image0;
    auto *both = new QParallelAnimationGroup(this);
    both->setObjectName(name);
    QPropertyAnimation *fadeIn =
        LayerSlide::makePart(opacityOf(t.incoming), "opacity", QStringLiteral("fadeIn%1").arg(incoming), both);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    QPropertyAnimation *fadeOut =
        LayerSlide::makePart(opacityOf(t.outgoing), "opacity", QStringLiteral("fadeOut%1").arg(1 - incoming), both);
    fadeOut->setStartValue(1.0);
    fadeOut->setEndValue(0.0);
    both->addAnimation(fadeIn);
    both->addAnimation(fadeOut);
    t.group = both;
    return t;
}

void PhotoView::setTransitionDurations(int slideMs, int fadeMs)
{
    m_slideDuration = qMax(0, slideMs);
    m_fadeDuration = qMax(0, fadeMs);
    for (const Transition &transition : std::as_const(m_transitions)) {
        // A transition without a direction is a fade; the others are slides. Parts named BringBack
        // keep the duration they were made with.
        const int duration = transition.towards == 0 ? m_fadeDuration : m_slideDuration;
        for (auto *part : transition.group->findChildren<QPropertyAnimation *>()) {
            if (!part->objectName().contains(QLatin1String("BringBack")))
                part->setDuration(duration);
        }
    }
}

bool PhotoView::isTransitioning() const
{
    return m_running && m_running->state() != QAbstractAnimation::Stopped;
}

// The end handlers run before this returns: the index has moved, the next neighbour is loading,
// the tap flag is cleared and a playing slideshow may have been timed again. Callers must read or
// set those values afterwards.
void PhotoView::finishRunningTransition()
{
    // Jumping to the end applies every end value and raises the end of the change, so one
    // layer is opaque and the position has moved once, exactly as if it had run out.
    if (isTransitioning())
        m_running->setCurrentTime(m_running->totalDuration());
}

void PhotoView::showNextImage(bool forward, bool crossFade)
{
    // The opaque layer goes out and the other comes in: with m_image0 showing, a step forward
    // picks slide1Left and a cross-fade picks fadeInLayer1.
    QString name;
    if (crossFade)
        name = opacity(m_image0) == 1.0 ? QStringLiteral("fadeInLayer1") : QStringLiteral("fadeInLayer0");
    else if (forward)
        name = opacity(m_image1) == 1.0 ? QStringLiteral("slide0Left") : QStringLiteral("slide1Left");
    else
        name = opacity(m_image1) == 1.0 ? QStringLiteral("slide0Right") : QStringLiteral("slide1Right");
    for (const Transition &t : std::as_const(m_transitions)) {
        if (t.group->objectName() != name)
            continue;
        t.prepare(m_viewContent->width());
        qCDebug(lcPhotoView) << "transition" << name;
        // Set before start(): a change without duration finishes inside that call, and
        // onTransitionFinished() must find the group here to clear it.
        m_running = t.group;
        t.group->start();
        return;
    }
}

void PhotoView::onTransitionFinished(const Transition &transition)
{
    if (m_running == transition.group)
        m_running.clear();
    // The layers must be settled before onTransitionEnd() asks which one is in front and loads
    // into the other.
    transition.settle();
    onTransitionEnd();
}

void PhotoView::onTransitionEnd()
{
    m_ignoreClickEvents = false;
    // Going forward from index 3 in a list of 10 gives 4, the counter shows (5/10), and photo 5
    // loads into the hidden layer. At the last photo nothing is loaded, and the hidden layer keeps
    // the photo just left.
    m_currentImageIndex += m_navigatingForward ? 1 : -1;
    updateTitleText(imageAt(m_currentImageIndex));
    if (hasNextOrPrevImage())
        loadNextImage(m_navigatingForward);
    if (m_isPlayingSlideshow) {
        // The delay counts from a photo that has finished loading, so a slow one still gets its
        // full time on screen.
        if (hasFinishedLoading(getForegroundImage()))
            startSlideshow();
        else
            waitForForeground();
    }
    Q_EMIT transitionEnded();
}

// --- taps, swipes and the action bar --------------------------------------------------------

void PhotoView::onSwipe(int offsetX)
{
    if (!m_images)
        return;
    const bool forward = offsetX == -1;
    // Stopped before the running change is ended, since onTransitionEnd() would otherwise start
    // the timer again.
    if (m_isPlayingSlideshow)
        stopSlideshow();
    finishRunningTransition();
    // Tested after the running change has ended, because that end moves the index.
    if (forward ? !hasNextImage() : !hasPrevImage())
        return;
    // After a turn the hidden layer holds the wrong neighbour: at index 4 going forward it has
    // photo 5, while a swipe back needs photo 3.
    if (forward != m_navigatingForward)
        loadNextImage(forward);
    m_ignoreClickEvents = true;
    // Set before the change starts: one without duration ends within showNextImage.
    m_navigatingForward = forward;
    showNextImage(forward, false);
}

void PhotoView::onClick()
{
    // A swipe sets this flag, so one tap arriving while its photo slides is dropped instead of
    // bringing up the controls.
    if (m_ignoreClickEvents) {
        m_ignoreClickEvents = false;
        return;
    }
    showControls();
}

void PhotoView::showControls()
{
    // The countdown starts over, so each tap gives the bar its full time; while the screen is
    // inactive the bar is shown without a countdown.
    m_hideControlsTimer->stop();
    setActionBarVisible(true);
    if (m_screenActive)
        m_hideControlsTimer->start();
}

void PhotoView::onHideControlsAlarm()
{
    setActionBarVisible(false);
}

// --- slideshow ----------------------------------------------------------------------------

void PhotoView::onPlayPauseClick()
{
    if (m_isPlayingSlideshow) {
        stopSlideshow();
        return;
    }
    finishRunningTransition();
    m_navigatingForward = true;
    if (!hasNextImage())
        return;
    // After a swipe back the hidden layer may hold the previous photo, and the slideshow goes
    // forward only.
    loadNextImage(true);
    startSlideshow();
}

void PhotoView::startSlideshow()
{
    if (!m_screenActive)
        return;
    // Reached for each step, not just the first: the single-shot timer is armed again and
    // slideshowPlaying() goes out each time.
    m_slideshowTimer->start();
    setPlayingSlideshow(true);
}

void PhotoView::stopSlideshow()
{
    m_slideshowTimer->stop();
    QObject::disconnect(m_foregroundWait);
    setPlayingSlideshow(false);
}

void PhotoView::setPlayingSlideshow(bool playing)
{
    m_isPlayingSlideshow = playing;
    m_playBtn->setIcon(playing ? m_pauseImage : m_playImage);
    m_playBtn->setAccessibleName(text(playing ? QStringLiteral("mobile.photoView.pause") : QStringLiteral("mobile.photoView.play")));
    if (playing)
        Q_EMIT slideshowPlaying();
    else
        Q_EMIT slideshowPaused();
}

void PhotoView::onSlideshowAlarm()
{
    if (isTransitioning()) {
        // Its end times the next step.
        finishRunningTransition();
        return;
    }
    // The fade's end times the next step through onTransitionEnd(). After the last photo the
    // slideshow stops instead of starting over, and the action bar comes back.
    if (hasNextImage()) {
        showNextImage(true, true);
        return;
    }
    stopSlideshow();
    showControls();
}

bool PhotoView::hasFinishedLoading(const OvImage *layer)
{
    // A picture that failed has finished too: the slideshow goes on past it.
    return layer->skinState() != OvImage::LOADING;
}

void PhotoView::waitForForeground()
{
    QObject::disconnect(m_foregroundWait);
    OvImage *layer = getForegroundImage();
    m_foregroundWait = connect(layer, &OvImage::skinStateChanged, this, [this, layer] {
        if (layer != getForegroundImage() || !hasFinishedLoading(layer))
            return;
        QObject::disconnect(m_foregroundWait);
        onForegroundImageComplete();
    });
}

void PhotoView::onForegroundImageComplete()
{
    if (m_isPlayingSlideshow)
        startSlideshow();
}

// --- activation ---------------------------------------------------------------------------

void PhotoView::onViewActivate()
{
    // Compared before and after the base call, so init() runs once per real activation; a second
    // run without dispose() between would connect both alarms twice.
    const bool wasActive = isActive();
    OvView::onViewActivate();
    if (!wasActive && isActive())
        init();
}

void PhotoView::onViewDeactivate()
{
    const bool wasActive = isActive();
    OvView::onViewDeactivate();
    if (wasActive)
        dispose();
}

void PhotoView::init()
{
    m_screenActive = true;
    m_hideControlsAlarm = connect(m_hideControlsTimer, &ClockTimer::timeout, this, &PhotoView::onHideControlsAlarm);
    m_hideControlsTimer->start();
    m_slideshowAlarm = connect(m_slideshowTimer, &ClockTimer::timeout, this, &PhotoView::onSlideshowAlarm);
    DisplayState::setMode(IDisplayState::Mode::FullScreenInteractive);
}

void PhotoView::dispose()
{
    m_screenActive = false;
    m_hideControlsTimer->stop();
    m_slideshowTimer->stop();
    QObject::disconnect(m_hideControlsAlarm);
    QObject::disconnect(m_slideshowAlarm);
    QObject::disconnect(m_foregroundWait);
    // Nothing changes once the viewer is left: a change under way stops where it is.
    if (QAbstractAnimation *running = m_running) {
        // Stopping short of the end raises no finished signal, so onTransitionEnd() does not run
        // and the index and title stay put.
        m_running.clear();
        running->stop();
    }
    // Silently: the mediator that listened is gone.
    m_isPlayingSlideshow = false;
    m_playBtn->setIcon(m_playImage);
    DisplayState::setMode(IDisplayState::Mode::Normal);
    m_animation->stop();
    m_animation->hide();
}
