#pragma once

#include "model/AssetVO.h"
#include "viewers/LayerSlide.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class IContentLoader;
class MusicDetailsPanel;
class OvImage;
class QAbstractAnimation;
class QPropertyAnimation;
class QToolButton;

// The music player's cover area: two cover layers (the foreground one shows the current song,
// the other holds the neighbour that a slide brings in), the info button and the details panel
// it fades in over the dimmed cover. A swipe on the area is reported; the screen decides what
// it means. A change of size ends a slide where it would have ended.
class MusicCoverView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SLIDE_DURATION = 350;
    static constexpr int FADE_DURATION = 300;
    // The cover's opacity while the details panel lies over it.
    static constexpr double DIMMED_COVER = 0.3;

    explicit MusicCoverView(QWidget *parent = nullptr);
    ~MusicCoverView() override;

    // The first cover unless it is fully transparent, and the other one.
    OvImage *foreground() const;
    OvImage *background() const;
    MusicDetailsPanel *details() const { return m_details; }

    // The song's cover: its href + "/webview" with its modification time.
    static QString getImageSource(const AssetVO &song);
    // Shows the song's cover on the layer; nothing for an entry that is no song.
    static void putCover(OvImage *layer, const AssetVO::Ptr &song);
    // The covers come from this loader (null: the application's content cache).
    void setContentLoader(IContentLoader *loader);

    // Slides the background layer in over the foreground one, from the right for the next song
    // (forward), from the left for the previous one.
    void slide(bool forward);
    bool isSliding() const;
    // Ends a slide under way at once, as if it had run to its end.
    void finishSlide();
    // Stops a slide under way where it is; no slideFinished follows.
    void stopSlide();

    // Fades the details panel in over the dimmed cover, or out again.
    void toggleDetails();
    qreal detailsAlpha() const;

    // Milliseconds of the slides and the fades; 0 changes at once.
    void setEffectDurations(int slideMs, int fadeMs);
    // Places the layers, the info button and the details panel for the area's size.
    void placeParts();

Q_SIGNALS:
    void swiped(int offsetX);
    // A slide has ended: the incoming layer is the foreground one.
    void slideFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildEffects();
    LayerSlide makeSlide(int from, bool left);
    void onSlideFinished(const LayerSlide &slide);

    OvImage *m_cover0 = nullptr;
    OvImage *m_cover1 = nullptr;
    QToolButton *m_infoBtn = nullptr;
    MusicDetailsPanel *m_details = nullptr;

    QList<LayerSlide> m_slides;
    QPointer<QAbstractAnimation> m_runningSlide;
    QPropertyAnimation *m_showDetails = nullptr;
    QPropertyAnimation *m_hideDetails = nullptr;
    QPropertyAnimation *m_fadeCover = nullptr;
    QPropertyAnimation *m_showCover = nullptr;
    int m_slideDuration = SLIDE_DURATION;
    int m_fadeDuration = FADE_DURATION;
};
