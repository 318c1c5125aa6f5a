#pragma once

#include <QWidget>

class OvRange;
class Spinner;

// The skin of an image's progress indicator that shows a spinner (`animation`). The spinner
// turns while the skin is on screen and stops when it leaves it, so it runs only while its
// image waits for a picture.
class OvAnimatedRangeSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 36;
    static constexpr int MIN_HEIGHT = 9;

    explicit OvAnimatedRangeSkin(OvRange *host);

    Spinner *animation() const { return m_animation; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Spinner *m_animation;
};
