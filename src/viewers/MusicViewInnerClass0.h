#pragma once

#include "ui/lists/OvItemRenderer.h"

class QLabel;

// A row of the music player's playlist: the song's name over its artist, the playing mark
// (shown exactly while the row is the selected one) and the song's duration. It draws no
// background of its own: the selected row is told by the mark alone.
class MusicViewInnerClass0 : public OvItemRenderer
{
    Q_OBJECT

public:
    static constexpr int ROW_HEIGHT = 64;

    explicit MusicViewInnerClass0(QWidget *parent = nullptr);

    void setSelected(bool selected) override;

    QLabel *songLabel() const { return m_label; }
    QLabel *artistLabel() const { return m_artist; }
    QLabel *statusIcon() const { return m_statusIcon; }
    QLabel *durationLabel() const { return m_duration; }

    QSize sizeHint() const override;

protected:
    void drawBackground(QPainter &painter) override;

private:
    void showItem();

    QLabel *m_label;
    QLabel *m_artist;
    QLabel *m_statusIcon;
    QLabel *m_duration;
};
