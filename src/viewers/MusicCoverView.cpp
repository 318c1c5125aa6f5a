/*
 * Stacks two covers and tells which is in front by opacity alone: slides and fades work on the
 * layers' opacity effects, and foreground() reads the result. A slide runs from slide() through
 * its group's finished signal to onSlideFinished(), which settles the layers and then reports
 * slideFinished. m_runningSlide names the one slide whose end counts; clearing it first makes an
 * end silent. The details fades use the same opacity as the slides, so each side stops or ends the
 * other's work where they could meet.
 */
#include "viewers/MusicCoverView.h"

#include "model/AudioVO.h"
#include "remote/ToolBox.h"
#include "ui/media/OvSwipeRecognizer.h"
#include "ui/pictures/OvImage.h"
#include "viewers/MusicControls.h"
#include "viewers/MusicDetailsPanel.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QToolButton>

namespace {
// The cast is unchecked: it holds only for widgets whose graphics effect is an opacity effect, as
// the cover layers' must be.
QGraphicsOpacityEffect *opacityOf(QWidget *widget)
{
    return static_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
}
} // namespace

MusicCoverView::MusicCoverView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("albumCover"));
    // Swipes belong to the cover area as a whole.
    LayerSlide::makeLayers(this, QStringLiteral("songCover"), m_cover0, m_cover1);
    m_infoBtn =
        MusicControls::button(this, QStringLiteral("infoBtn"), QStringLiteral(":/images/music/info.svg"), 48,
                                                                              QStringLiteral("mobile.music.info"));
    connect(m_infoBtn, &QToolButton::clicked, this, &MusicCoverView::toggleDetails);
    m_details = new MusicDetailsPanel(this);

    auto *swipes = new OvSwipeRecognizer(this);
    connect(swipes, &OvSwipeRecognizer::swiped, this, [this](int offsetX, int) { Q_EMIT swiped(offsetX); });
    buildEffects();
}

MusicCoverView::~MusicCoverView()
{
    // Child objects are deleted by the base class destructor, when this class's members are
    // already gone; a finished signal arriving then would run the handler on them.
    for (const LayerSlide &slide : std::as_const(m_slides))
        slide.group->disconnect(this);
}

void MusicCoverView::buildEffects()
{
    m_slides = {makeSlide(0, true), makeSlide(1, true), makeSlide(0, false), makeSlide(1, false)};
    // The handler keeps its own copy of the slide, so it does not depend on the loop variable or
    // on the list's storage.
    for (const LayerSlide &slide : std::as_const(m_slides))
        connect(slide.group, &QAbstractAnimation::finished, this, [this, slide] { onSlideFinished(slide); });

    m_showDetails = LayerSlide::makePart(m_details->opacity(), "opacity", QStringLiteral("showDetails"), this);
    // Only the end value is set here. A property animation without a start value begins at the
    // current one, so a fade turned back at 0.5 goes on from 0.5 without a jump.
    m_showDetails->setEndValue(1.0);
    m_hideDetails = LayerSlide::makePart(m_details->opacity(), "opacity", QStringLiteral("hideDetails"), this);
    m_hideDetails->setEndValue(0.0);
    // stop() before the end raises no finished signal, so a fade-out that is turned back does not
    // hide the panel.
    connect(m_hideDetails, &QAbstractAnimation::finished, m_details, &QWidget::hide);
    // Their target is the foreground layer at the moment of the tap.
    m_fadeCover = LayerSlide::makePart(opacityOf(m_cover0), "opacity", QStringLiteral("fadeCover"), this);
    m_fadeCover->setEndValue(DIMMED_COVER);
    m_showCover = LayerSlide::makePart(opacityOf(m_cover0), "opacity", QStringLiteral("showCover"), this);
    m_showCover->setEndValue(1.0);
    setEffectDurations(m_slideDuration, m_fadeDuration);
}

LayerSlide MusicCoverView::makeSlide(int from, bool left)
{
    const QString name =
        QStringLiteral("slideCover%1%2").arg(from).arg(left ? QStringLiteral("Left") : QStringLiteral("Right"));
    return LayerSlide::make(this, name, from == 0 ? m_cover0 : m_cover1, from, from == 0 ? m_cover1 : m_cover0, left);
}

void MusicCoverView::setEffectDurations(int slideMs, int fadeMs)
{
    m_slideDuration = qMax(0, slideMs);
    m_fadeDuration = qMax(0, fadeMs);
    for (const LayerSlide &slide : std::as_const(m_slides)) {
        for (auto *part : slide.group->findChildren<QPropertyAnimation *>()) {
            // Parts with "BringBack" in their name are left out and keep the duration they have;
            // the others take the slide time.
            if (!part->objectName().contains(QLatin1String("BringBack")))
                part->setDuration(m_slideDuration);
        }
    }
    for (QPropertyAnimation *fade : {m_showDetails, m_hideDetails, m_fadeCover, m_showCover})
        fade->setDuration(m_fadeDuration);
}

OvImage *MusicCoverView::foreground() const
{
    // Only an opacity of exactly 0 passes the role to the second cover: a first cover dimmed to
    // 0.3 under the details is still the foreground.
    return opacityOf(m_cover0)->opacity() != 0.0 ? m_cover0 : m_cover1;
}

OvImage *MusicCoverView::background() const
{
    return foreground() == m_cover0 ? m_cover1 : m_cover0;
}

QString MusicCoverView::getImageSource(const AssetVO &song)
{
    // The modification time is part of the address, so a song changed since has a different cover
    // address from before.
    return ToolBox::buildURL(song.href()
                             + QStringLiteral("/webview"), {{QStringLiteral("lastModified"), song.lastModified()}});
}

void MusicCoverView::putCover(OvImage *layer, const AssetVO::Ptr &song)
{
    // The cast also gives null for a null entry. The layer is then emptied, so that it does not go
    // on showing the song it held before.
    const bool isSong = bool(std::dynamic_pointer_cast<AudioVO>(song));
    layer->setSource(isSong ? OvImageSource::url(getImageSource(*song)) : OvImageSource());
    layer->setAsset(isSong ? song : nullptr);
}

void MusicCoverView::setContentLoader(IContentLoader *loader)
{
    for (OvImage *layer : {m_cover0, m_cover1})
        layer->setContentLoader(loader);
}

// --- slides -------------------------------------------------------------------------------

void MusicCoverView::slide(bool forward)
{
    // The fades of the details button would fight the slide over the layers' opacity.
    m_fadeCover->stop();
    m_showCover->stop();
    OvImage *from = foreground();
    for (const LayerSlide &slide : std::as_const(m_slides)) {
        // Of the four slides exactly one should fit: it starts from the layer now in front, and a
        // negative direction means forward. With the first cover in front and forward true, that
        // is the first one in the list.
        if (slide.outgoing != from || (slide.towards < 0) != forward)
            continue;
        // A view that has no width yet still gets a distance of 1 pixel.
        slide.prepare(qMax(1, width()));
        // Raised again for each slide, so that the button and the panel stay above both moving
        // layers.
        m_infoBtn->raise();
        m_details->raise();
        // Set before start(): with a duration of 0 the group can finish inside start(), and
        // onSlideFinished() would ignore a slide not yet recorded here.
        m_runningSlide = slide.group;
        slide.group->start();
        return;
    }
}

bool MusicCoverView::isSliding() const
{
    return m_runningSlide && m_runningSlide->state() != QAbstractAnimation::Stopped;
}

// The end is handled within this call, so slideFinished has been sent when it returns.
void MusicCoverView::finishSlide()
{
    // Jumping to the end applies every end value and raises the slide's end.
    if (isSliding())
        m_runningSlide->setCurrentTime(m_runningSlide->totalDuration());
}

void MusicCoverView::stopSlide()
{
    if (QAbstractAnimation *running = m_runningSlide) {
        // Cleared before stop(), so that onSlideFinished() drops any end this raises. The layers
        // are not settled and stay where the slide left them.
        m_runningSlide.clear();
        running->stop();
    }
}

void MusicCoverView::onSlideFinished(const LayerSlide &slide)
{
    if (m_runningSlide != slide.group)
        return; // stopped
    // Cleared and settled before the signal, so that a receiver finds the new foreground in place
    // and can start the next slide at once.
    m_runningSlide.clear();
    slide.settle();
    Q_EMIT slideFinished();
}

// --- details ------------------------------------------------------------------------------

void MusicCoverView::toggleDetails()
{
    OvImage *target = foreground();
    // One way for the cover and the panel alike: a tap during a fade turns it back.
    const bool show = m_showDetails->state() == QAbstractAnimation::Running   ? false
                      : m_hideDetails->state() == QAbstractAnimation::Running ? true
                                                                              : detailsAlpha() < 1.0;
    // Stopped only now, because the choice above reads which fade is running. It also has to come
    // before the new targets: Qt refuses to change the target of a running animation.
    for (QPropertyAnimation *fade : {m_fadeCover, m_showCover, m_showDetails, m_hideDetails})
        fade->stop();
    m_fadeCover->setTargetObject(opacityOf(target));
    m_showCover->setTargetObject(opacityOf(target));
    (show ? m_fadeCover : m_showCover)->start();
    if (!show) {
        m_hideDetails->start();
    } else {
        m_details->show();
        m_details->raise();
        m_showDetails->start();
    }
}

qreal MusicCoverView::detailsAlpha() const
{
    return m_details->opacity()->opacity();
}

void MusicCoverView::placeParts()
{
    const QRect area = rect();
    // Decoded in device pixels: an area of 360 by 300 at a ratio of 2 asks for 720 by 600.
    const QSize pixels = area.size() * devicePixelRatioF();
    for (OvImage *layer : {m_cover0, m_cover1}) {
        layer->setGeometry(area);
        layer->setDecodeSize(pixels);
    }
    const QSize info = m_infoBtn->sizeHint();
    m_infoBtn->setGeometry(area.width() - info.width() - 8, 8, info.width(), info.height());
    // Sized first, because the place depends on it. In an area of 360 by 400, a panel of 300 by
    // 120 goes to (30, 268); one taller than the area starts at the top.
    m_details->adjustSize();
    const QSize panel = m_details->size();
    m_details->move((area.width() - panel.width()) / 2, qMax(0, area.height() - panel.height() - 12));
    m_infoBtn->raise();
    m_details->raise();
}

void MusicCoverView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The slide was prepared for the old width; left running, it would move the layers away from
    // the places set next.
    finishSlide();
    placeParts();
}
