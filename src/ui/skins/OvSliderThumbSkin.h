#pragma once

#include <QAbstractButton>

class QLabel;

// A touch-sized thumb (at least 80 x 80) that shows the slider-thumb picture in its middle
// (iconDisplay) and an optional text (labelDisplay). Its states look the same.
class OvSliderThumbSkin : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int MINIMUM_SIZE = 80;

    explicit OvSliderThumbSkin(QWidget *parent = nullptr);

    QLabel *iconDisplay() const { return m_icon; }
    QLabel *labelDisplay() const { return m_label; }
    // The slider-thumb picture, drawn here; the video scrub bar uses it too.
    static QPixmap sliderThumbPicture();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_label;
};
