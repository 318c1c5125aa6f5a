#pragma once

#include <QAbstractButton>

// The slider's track, a button drawn as four rectangles: a border, the groove, and a light
// and a dark edge. Its states (up, down, over, disabled) look the same.
class OvHSliderTrackSkin : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int HEIGHT = 11;

    explicit OvHSliderTrackSkin(QWidget *parent = nullptr);

    // The groove, inside the border: where the bars are drawn.
    QRect groove() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
