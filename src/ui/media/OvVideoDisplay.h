#pragma once

#include <QImage>
#include <QWidget>

// The picture of the video player: it paints the latest frame itself, scaled to fit with its
// aspect kept, on black. No native window, so what lies over it (title bar, controls,
// dialogs) draws correctly and a grab of the window shows the frame.
class OvVideoDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit OvVideoDisplay(QWidget *parent = nullptr);

    QImage frame() const { return m_frame; }
    // A null image clears the picture.
    void setFrame(const QImage &frame);
    // Where the frame is drawn, in this widget's coordinates; empty without a frame.
    QRect frameRect() const;

Q_SIGNALS:
    // A frame reached the screen (after the paint that drew it).
    void framePainted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
};
