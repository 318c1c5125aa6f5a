#pragma once

#include "platform/ClockTimer.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class IMediaPlayer;
class OvHSliderSkinInnerClass0;
class OvHSliderTrackSkin;
class OvMP3PositionControl;
class OvSliderThumbSkin;

// The whole position slider: the track, the download bar (progressFill, in the style
// "progressColor"), the played part, the thumb, and the data tip that shows the position
// above the slider while the thumb is dragged. It lies over its host and lets the host have
// the pointer.
class OvHSliderSkin : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString currentState READ currentState)

public:
    static constexpr int MINIMUM_HEIGHT = 11;
    // Shorter than the skin by this once the whole file is in.
    static constexpr int COMPLETE_INSET = 10;

    explicit OvHSliderSkin(OvMP3PositionControl *host);
    ~OvHSliderSkin() override;

    // The width in pixels of the download bar for `loaded` of `total` bytes; 0 unless both
    // `total` and `guard` are above 0. It stays within the skin whatever the counts say.
    qint32 calcDownloadProgressWidth(qint32 loaded, qint32 total, qint32 guard) const;

    // "normal", or "disabled" (the whole skin at half opacity).
    QString currentState() const;
    std::shared_ptr<IMediaPlayer> mp3AudioPlayer() const { return m_player; }
    // Makes each data tip.
    void setDataTipFactory(std::function<OvHSliderSkinInnerClass0 *(OvHSliderSkin *)> factory);

    OvHSliderTrackSkin *track() const { return m_track; }
    OvSliderThumbSkin *thumb() const { return m_thumb; }
    QWidget *progressFill() const { return m_progressFill; }
    QWidget *playedFill() const { return m_playedFill; }
    // The tip while it shows, else null.
    OvHSliderSkinInnerClass0 *dataTip() const;
    QColor progressColor() const;

    // Places the parts for the host's value and the player's byte counts.
    void layoutParts();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void takeHostPlayer();
    void showDataTip();
    void hideDataTip();
    void placeDataTip();

    OvMP3PositionControl *m_host;
    std::shared_ptr<IMediaPlayer> m_player;
    OvHSliderTrackSkin *m_track = nullptr;
    QWidget *m_progressFill = nullptr;
    QWidget *m_playedFill = nullptr;
    OvSliderThumbSkin *m_thumb = nullptr;
    std::function<OvHSliderSkinInnerClass0 *(OvHSliderSkin *)> m_dataTipFactory;
    QPointer<OvHSliderSkinInnerClass0> m_dataTip;
    // The engine refreshes its byte counts every 400 ms; the bar follows at that pace.
    ClockTimer m_refresh;
};
