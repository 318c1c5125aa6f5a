#pragma once

#include <QAbstractSlider>

#include <memory>

class IMediaPlayer;
class OvHSliderSkin;

// The music player's position slider: its value is the playing position in whole seconds,
// from 0 to the song's duration, and its skin also shows how much of the song has been
// downloaded. The skin draws everything; the control takes the pointer and keys.
class OvMP3PositionControl : public QAbstractSlider
{
    Q_OBJECT

public:
    explicit OvMP3PositionControl(QWidget *parent = nullptr);
    ~OvMP3PositionControl() override;

    // The player whose download the skin shows.
    std::shared_ptr<IMediaPlayer> mediaPlayer() const { return m_mediaPlayer; }
    void setMediaPlayer(std::shared_ptr<IMediaPlayer> player);

    OvHSliderSkin *skin() const { return m_skin; }
    // The value under a point of the slider (the thumb's centre there).
    int valueAt(int x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void mediaPlayerChanged();
    // The user let go of the thumb, or tapped the track, at this value: a seek. Values set by
    // the program do not send it.
    void valueCommitted(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    std::shared_ptr<IMediaPlayer> m_mediaPlayer;
    OvHSliderSkin *m_skin = nullptr;
};
