#pragma once

#include <QFrame>
#include <QList>

#include <memory>

class AudioVO;
class QGraphicsOpacityEffect;
class QLabel;

// The music player's details panel, which can lie over the cover: a caption and a value for the
// song's name, artist, album and duration. It starts hidden and fully transparent; its opacity
// effect is what the cover view fades.
class MusicDetailsPanel : public QFrame
{
    Q_OBJECT

public:
    explicit MusicDetailsPanel(QWidget *parent = nullptr);

    // Empty values without a song.
    void showSong(const std::shared_ptr<AudioVO> &song);
    // The values take the window's width less the captions', so that the panel leaves 4 pixels
    // each side.
    void fitWindowWidth(int windowWidth);

    QGraphicsOpacityEffect *opacity() const;

private:
    QWidget *m_captions = nullptr;
    QList<QLabel *> m_values;
};
