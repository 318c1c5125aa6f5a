#pragma once

#include <QPointer>
#include <QWidget>

class ScrubBarSkin;

// The video player's scrub bar: the playing position (value) and the loaded range
// (loadedRangeEnd) between 0 and maximum, in seconds. It places its skin's parts; pressing
// and dragging moves the thumb with a data tip above it and reports the position chosen.
// While the user drags, positions set from outside do not move the thumb.
class OvScrubBar : public QWidget
{
    Q_OBJECT

public:
    explicit OvScrubBar(QWidget *parent = nullptr);
    ~OvScrubBar() override;

    ScrubBarSkin *skin() const { return m_skin; }
    // Puts on another skin (taken over; the one before is deleted).
    void setSkin(ScrubBarSkin *skin);

    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    double value() const { return m_value; }
    void setValue(double value);
    double loadedRangeEnd() const { return m_loadedRangeEnd; }
    void setLoadedRangeEnd(double end);

    bool isDragging() const { return m_dragging; }
    // The data tip shown while dragging, or null.
    QWidget *dataTip() const { return m_dataTip; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void changeStart();
    void changing(double value);
    // The user let go at this position.
    void changeEnd(double value);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutParts();
    void placeDataTip();
    double valueAt(int x) const;
    QRect trackRect() const;
    static double clampTo(double value, double maximum);

    ScrubBarSkin *m_skin = nullptr;
    QPointer<QWidget> m_dataTip;
    double m_maximum = 0;
    double m_value = 0;
    double m_loadedRangeEnd = 0;
    bool m_dragging = false;
};
