#pragma once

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

    // The width in pixels of the download bar for `loaded` of `total` bytes, measured from
    // the left end of the slider as drawn (the track): its width times the share loaded, cut
    // to whole pixels, and COMPLETE_INSET short of its right end once the whole file is in;
    // 0 unless both `total` and `guard` are above 0.
    qint32 calcDownloadProgressWidth(qint32 loaded, qint32 total, qint32 guard) const;
    // The same for a slider drawn `width` pixels wide; it stays within them whatever the
    // counts say.
    static qint32 downloadProgressWidth(qint32 loaded, qint32 total, qint32 guard, qint32 width);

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
    // Where the track lies for the host's size.
    QRect trackGeometry() const;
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
    // The bar follows the player's byte counts as they change: every 400 ms while a song
    // downloads, and not at all once it is in.
    QMetaObject::Connection m_byteCounts;
};
