#pragma once

#include "ui/pictures/OvImageSource.h"
#include "ui/skins/OvStyleClient.h"

#include <QPointer>
#include <QWidget>

class OvImage;

// A box that fills itself with a picture and cuts off what overflows: a square thumbnail of
// a picture of any shape. Layers, bottom to top: a background, the inner image
// (`imageDisplay`), and, with displayFrame, a frame along the four sides.
//
// Each time the inner image's picture is ready, the inner image is sized by the fill rule
// (fillSize) and centred on the box, so the picture covers the box; a later change of the
// box's size does not size it again, a new picture does.
class OvFillImage : public QWidget, public OvStyleClient
{
    Q_OBJECT
    Q_PROPERTY(bool displayFrame READ displayFrame WRITE setDisplayFrame NOTIFY displayFrameChanged)

public:
    static constexpr int FRAME_WIDTH = 2;

    explicit OvFillImage(QWidget *parent = nullptr);

    const OvImageSource &source() const;
    void setSource(const OvImageSource &source);
    bool displayFrame() const { return m_displayFrame; }
    void setDisplayFrame(bool display);
    OvImage *imageDisplay() const { return m_imageDisplay; }

    // The fill rule: both sides of the box times the ratio of the picture's long side to its
    // short side (sides truncated to integers, results truncated). A picture without area
    // has no ratio: the box's own size.
    static QSize fillSize(const QSize &box, const QSize &picture);

Q_SIGNALS:
    void sourceChanged();
    void displayFrameChanged();

protected:
    const QMetaObject *styleType() const override { return metaObject(); }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onImageComplete();
    void centreImage();

    OvImage *m_imageDisplay;
    QPointer<QWidget> m_frame;
    bool m_displayFrame = false;
    // Until a first picture has been ready the inner image follows the box.
    bool m_sized = false;
};
