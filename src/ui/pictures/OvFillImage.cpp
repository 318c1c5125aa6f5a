/*
 * Makes an inner image larger than the box when the picture is not square, centres it, and lets
 * the box's edges clip the excess. The geometry is set by hand, without a layout: the inner
 * image's ready signal leads to onImageComplete, which applies fillSize to the box's size at that
 * moment, and centreImage places the result. The source is kept in the inner image, not here.
 */
#include "ui/pictures/OvFillImage.h"

#include "ui/pictures/OvImage.h"

#include <QPainter>

namespace {
// The frame along the four sides, above the picture.
class Frame : public QWidget
{
public:
    // The frame widget covers the whole box, so mouse events must pass through it to what lies
    // below.
    Frame(OvFillImage *box) : QWidget(box), m_box(box) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor frame = m_box->colorStyle(QStringLiteral("frameColor")).value_or(QColor(Qt::white));
        const int w = OvFillImage::FRAME_WIDTH;
        painter.fillRect(QRect(0, 0, width(), w), frame);
        painter.fillRect(QRect(0, height() - w, width(), w), frame);
        painter.fillRect(QRect(0, 0, w, height()), frame);
        painter.fillRect(QRect(width() - w, 0, w, height()), frame);
    }

private:
    OvFillImage *m_box;
};
} // namespace

OvFillImage::OvFillImage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fillImage"));
    m_imageDisplay = new OvImage(this);
    m_imageDisplay->setObjectName(QStringLiteral("imageDisplay"));
    connect(m_imageDisplay, &OvImage::ready, this, &OvFillImage::onImageComplete);
}

const OvImageSource &OvFillImage::source() const
{
    return m_imageDisplay->source();
}

void OvFillImage::setSource(const OvImageSource &source)
{
    if (source == m_imageDisplay->source())
        return;
    m_imageDisplay->setSource(source);
    Q_EMIT sourceChanged();
}

void OvFillImage::setDisplayFrame(bool display)
{
    if (m_displayFrame == display)
        return;
    m_displayFrame = display;
    if (display && !m_frame) {
        // A child made later is stacked above the inner image; one added to a visible parent stays
        // hidden until show().
        m_frame = new Frame(this);
        m_frame->setGeometry(rect());
        m_frame->show();
    } else if (!display) {
        // The QPointer turns null here, so the next setDisplayFrame(true) makes a new frame.
        delete m_frame;
    }
    Q_EMIT displayFrameChanged();
}

QSize OvFillImage::fillSize(const QSize &box, const QSize &picture)
{
    const int boxWidth = box.width();
    const int boxHeight = box.height();
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0 || w == h)
        return QSize(boxWidth, boxHeight);
    // A 100x100 box and a 400x200 picture give ratio 2, so an inner image of 200x200; fitted into
    // that, the picture is 200x100 and covers the box.
    const double ratio = w > h ? double(w) / h : double(h) / w;
    return QSize(int(boxWidth * ratio), int(boxHeight * ratio));
}

void OvFillImage::onImageComplete()
{
    m_sized = true;
    m_imageDisplay->resize(fillSize(size(), m_imageDisplay->naturalSize()));
    centreImage();
}

void OvFillImage::centreImage()
{
    const QSize inner = m_imageDisplay->size();
    // The offsets are negative when the inner image is larger: widths 100 and 200 give x = -50.
    m_imageDisplay->move((width() - inner.width()) / 2, (height() - inner.height()) / 2);
}

void OvFillImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_sized)
        m_imageDisplay->resize(size());
    centreImage();
    if (m_frame)
        m_frame->setGeometry(rect());
}

void OvFillImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), colorStyle(QStringLiteral("backgroundColor")).value_or(QColor(0xe4, 0xea, 0xf0)));
}
