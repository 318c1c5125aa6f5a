#pragma once

#include <QIcon>
#include <QWidget>

class IMediaPlayer;
class OvMP3PositionControl;
class QLabel;
class QToolButton;

// The music player's controls under the cover: the position, the position slider with the
// download bar and the duration, then previous, play/pause and next. They show what the player
// says at each refresh and pass the taps on.
class MusicControls : public QWidget
{
    Q_OBJECT

public:
    explicit MusicControls(QWidget *parent = nullptr);

    OvMP3PositionControl *positionSlider() const { return m_positionSlider; }
    // listedDuration: the listing's, shown until the player knows the song's (its download is
    // complete).
    void refresh(IMediaPlayer *player, double listedDuration, bool hasPrevious, bool hasNext);

    // The music player's parts are made of these: a borderless icon button with its accessible
    // name from the bundle, and a plain-text label.
    static QToolButton *button(QWidget *parent, const QString &name, const QString &icon, int size,
                               const QString &accessibleKey);
    static QLabel *plainLabel(QWidget *parent, const QString &name);

Q_SIGNALS:
    void previousClicked();
    void playPauseClicked();
    void nextClicked();
    // The user chose this position on the slider.
    void positionChosen(int seconds);

private:
    OvMP3PositionControl *m_positionSlider;
    QLabel *m_position;
    QLabel *m_duration;
    QToolButton *m_prev;
    QToolButton *m_playPause;
    QToolButton *m_next;
    QIcon m_playImage;
    QIcon m_pauseImage;
};
