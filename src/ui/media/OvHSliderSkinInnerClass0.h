#pragma once

#include <QPointer>
#include <QWidget>

class OvHSliderSkin;
class QLabel;

// The slider's data tip: a small box with the position (ToolBox::formatDurationShort), shown
// above the slider.
class OvHSliderSkinInnerClass0 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MINIMUM_WIDTH = 40;
    static constexpr int MINIMUM_HEIGHT = 24;
    // Above the slider's top edge.
    static constexpr int OFFSET_Y = -34;

    OvHSliderSkinInnerClass0(OvHSliderSkin *skin, QWidget *parent);

    OvHSliderSkin *skin() const { return m_skin; }
    QLabel *labelDisplay() const { return m_label; }
    void setSeconds(int seconds);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<OvHSliderSkin> m_skin;
    QLabel *m_label;
};
