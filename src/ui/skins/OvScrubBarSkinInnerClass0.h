#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLabel;
class ScrubBarSkin;

// The scrub bar's data tip: a drop shadow (`shadow`), a body and the label `labelDisplay`
// with the tip's data, a time in seconds, shown as minutes and seconds. At least 40 wide
// and 24 high; it stands 34 pixels above the scrub bar's top edge. It keeps a reference to
// the skin that made it.
class OvScrubBarSkinInnerClass0 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 40;
    static constexpr int MIN_HEIGHT = 24;
    static constexpr int OFFSET_Y = -34;

    OvScrubBarSkinInnerClass0(ScrubBarSkin *skin, QWidget *parent = nullptr);

    ScrubBarSkin *skin() const { return m_skin; }
    QVariant data() const { return m_data; }
    void setData(const QVariant &data);
    QLabel *labelDisplay() const { return m_labelDisplay; }
    QWidget *shadow() const { return m_shadow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLayers();

    QPointer<ScrubBarSkin> m_skin;
    QVariant m_data;
    QWidget *m_shadow;
    QWidget *m_body;
    QLabel *m_labelDisplay;
};
