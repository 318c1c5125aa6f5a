/*
 * Feeds, lays out and paints one row of a list. Setters store values and mark work: new data
 * queues a property pass, while a new label, style or size marks the layout. validateNow() settles
 * what is marked, properties before layout; it runs from the queued call, from the list once an
 * item is bound, or at the latest at the start of paintEvent(). The text part may be absent, and
 * the methods that use it allow for that.
 */
#include "ui/lists/OvLabelItemRenderer.h"

#include "ui/skins/OvDensity.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <limits>

OvLabelItemRenderer::OvLabelItemRenderer(QWidget *parent) : QWidget(parent)
{
    // Set here once; sizeHint() and heightForWidth() never go below it.
    setMinimumHeight(minimumHeightForDensity(applicationDPI()));
    watchPointer(this);
    createLabelDisplay();
}

OvLabelItemRenderer::~OvLabelItemRenderer() = default;

int OvLabelItemRenderer::applicationDPI()
{
    return OvDensity::applicationDPI();
}

int OvLabelItemRenderer::minimumHeightForDensity(int dpi)
{
    return dpi == 320 ? 88 : dpi == 240 ? 66 : 44;
}

void OvLabelItemRenderer::setData(const QVariant &data)
{
    storeData(data);
    invalidateProperties();
    // Goes out before the properties are committed: commitProperties() runs later, in
    // validateNow().
    Q_EMIT dataChange();
}

void OvLabelItemRenderer::setItemIndex(int index)
{
    if (!storeItemIndex(index))
        return;
    // The index changes the look only through the alternating fill, so without that style no
    // repaint is asked for.
    if (getStyle(QStringLiteral("alternatingItemColors")))
        update();
}

void OvLabelItemRenderer::setLabel(const QString &label)
{
    if (!storeLabel(label))
        return;
    if (m_labelDisplay)
        m_labelDisplay->setText(label);
    invalidateLayout();
    // Tells the parent that sizeHint() may have changed, which is how OvList comes to measure the
    // row again.
    updateGeometry();
}

void OvLabelItemRenderer::flagChanged(Flag flag)
{
    // Dragging draws nothing of its own.
    if (flag != Flag::Dragging)
        update();
}

void OvLabelItemRenderer::invalidateProperties()
{
    if (m_propertiesPending)
        return;
    m_propertiesPending = true;
    // Several changes before the event loop turns share this one call. With the renderer as its
    // context, the call is dropped if the renderer is deleted first.
    QMetaObject::invokeMethod(
        this, [this] { validateNow(); }, Qt::QueuedConnection);
}

void OvLabelItemRenderer::invalidateLayout()
{
    m_layoutPending = true;
    update();
}

void OvLabelItemRenderer::validateNow()
{
    if (m_propertiesPending) {
        // Cleared before the call, so that a commitProperties() that invalidates again queues a
        // new pass. A layout it marks is settled just below, in the same run.
        m_propertiesPending = false;
        commitProperties();
    }
    if (m_layoutPending) {
        m_layoutPending = false;
        layoutContents(width(), height());
    }
}

void OvLabelItemRenderer::createLabelDisplay()
{
    if (m_labelDisplay)
        return;
    m_labelDisplay = std::make_unique<OvTextField>(false);
    styleTextField(*m_labelDisplay, *this);
    m_labelDisplay->setText(label());
    invalidateLayout();
}

void OvLabelItemRenderer::destroyLabelDisplay()
{
    if (!m_labelDisplay)
        return;
    m_labelDisplay.reset();
    invalidateLayout();
}

void OvLabelItemRenderer::styleTextField(OvTextField &field, const OvStyleClient &styles) const
{
    QFont font = this->font();
    if (const auto size = styles.numberStyle(QStringLiteral("fontSize")); size && *size > 0)
        font.setPixelSize(int(*size));
    // An empty weight keeps that of the widget's font; a word other than "bold" switches bold off.
    const QString weight = styles.textStyle(QStringLiteral("fontWeight"));
    if (!weight.isEmpty())
        font.setBold(weight == QLatin1String("bold"));
    field.setFont(font);
    field.setColor(styles.colorStyle(QStringLiteral("color")).value_or(palette().color(QPalette::WindowText)));
}

int OvLabelItemRenderer::padding(const QString &style) const
{
    return int(numberStyle(style, 0));
}

double OvLabelItemRenderer::verticalAlignFactor() const
{
    const QString align = textStyle(QStringLiteral("verticalAlign"));
    return align == QLatin1String("top") ? 0.0 : align == QLatin1String("bottom") ? 1.0 : 0.5;
}

double OvLabelItemRenderer::baselinePosition() const
{
    if (!parentWidget() || !m_labelDisplay)
        return std::numeric_limits<double>::quiet_NaN();
    return m_labelDisplay->baseline();
}

QSize OvLabelItemRenderer::sizeHint() const
{
    int width = 0;
    int height = 0;
    if (m_labelDisplay) {
        // Measured at the full text, not at a shortened one.
        const QSize text = m_labelDisplay->preferredSize();
        width = text.width() + padding(QStringLiteral("paddingLeft")) + padding(QStringLiteral("paddingRight"));
        height = text.height() + padding(QStringLiteral("paddingTop")) + padding(QStringLiteral("paddingBottom"));
    }
    return QSize(width, qMax(height, minimumHeight()));
}

int OvLabelItemRenderer::heightForWidth(int) const
{
    // One line, never wrapped: the same at every width.
    return sizeHint().height();
}

QSize OvLabelItemRenderer::minimumSizeHint() const
{
    return QSize(0, minimumHeight());
}

void OvLabelItemRenderer::layoutContents(int width, int height)
{
    if (!m_labelDisplay)
        return;
    const int left = padding(QStringLiteral("paddingLeft"));
    const int right = padding(QStringLiteral("paddingRight"));
    const int top = padding(QStringLiteral("paddingTop"));
    const int bottom = padding(QStringLiteral("paddingBottom"));
    OvTextField &label = *m_labelDisplay;
    const int labelWidth = qMax(width - left - right, 0);
    const int labelHeight = this->label().isEmpty() ? 0 : label.preferredSize().height();
    // The factor shares out the free height: at height 44, without paddings and with text 17 high,
    // the middle gives 0.5 * 27 = 13.5, and floor(13.5 + 0.5) puts the label at 14. Text taller
    // than the room gives a negative y, rounded the same way: -2.5 becomes -2.
    const double y = top + verticalAlignFactor() * (height - top - bottom - labelHeight);
    label.setGeometry(QRect(left, int(std::floor(y + 0.5)), labelWidth, labelHeight));
    label.truncateToFit();
}

QColor OvLabelItemRenderer::backgroundFill() const
{
    return stateFill(*this, true);
}

void OvLabelItemRenderer::drawBackground(QPainter &painter, int width, int height)
{
    const QRect box(0, 0, width, height);
    const QColor fill = backgroundFill();
    if (fill.alpha() > 0)
        painter.fillRect(box, fill);
    if (showsOverlay()) {
        QLinearGradient overlay(0, 0, 0, height);
        overlay.setColorAt(0, QColor(0, 0, 0, 51));
        overlay.setColorAt(1, QColor(0, 0, 0, 26));
        painter.fillRect(box, overlay);
    }
}

void OvLabelItemRenderer::drawContents(QPainter &painter)
{
    if (m_labelDisplay)
        m_labelDisplay->draw(painter);
}

void OvLabelItemRenderer::styleChanged(const QString &)
{
    // The name of the style is not looked at: paddings and alignment are styles too, so a change
    // of any of them restyles the text and marks the layout.
    if (m_labelDisplay)
        styleTextField(*m_labelDisplay, *this);
    invalidateLayout();
    updateGeometry();
}

void OvLabelItemRenderer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Marking is enough: the resize brings a paint, and paintEvent() lays out first.
    m_layoutPending = true;
}

void OvLabelItemRenderer::paintEvent(QPaintEvent *)
{
    validateNow();
    QPainter painter(this);
    drawBackground(painter, width(), height());
    drawContents(painter);
}
