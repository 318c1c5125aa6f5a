#include "ui/skins/OvStyle.h"

#include "platform/StyleManager.h"
#include "ui/skins/OvStyleClient.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

namespace {
QPointer<OvStyle> &installedStyle()
{
    static QPointer<OvStyle> style;
    return style;
}

constexpr int ICON_LABEL_GAP = 4;
constexpr int LABEL_MARGIN = 4;
} // namespace

OvStyle::OvStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("ovStyle"));
}

void OvStyle::installForApplication()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || installedStyle())
        return;
    auto *style = new OvStyle;
    installedStyle() = style;
    QApplication::setStyle(style);
}

bool OvStyle::isInstalled()
{
    return !installedStyle().isNull();
}

void OvStyle::setButtonSkin(QAbstractButton *button)
{
    if (!button)
        return;
    button->setProperty(BUTTON_SKIN, true);
    if (auto *tool = qobject_cast<QToolButton *>(button))
        tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->updateGeometry();
}

bool OvStyle::hasButtonSkin(const QWidget *widget)
{
    return widget && widget->property(BUTTON_SKIN).toBool();
}

QColor OvStyle::trackColor()
{
    QColor white(Qt::white);
    white.setAlphaF(float(TRACK_ALPHA));
    return white;
}

QColor OvStyle::thumbColor(Qt::Orientation orientation)
{
    const QString selector = orientation == Qt::Horizontal ? H_THUMB_SELECTOR : V_THUMB_SELECTOR;
    const StyleManager &styles = StyleManager::instance();
    for (const QString &from : {selector, QStringLiteral("global")}) {
        if (const std::optional<QVariant> value = styles.getStyle(from, QStringLiteral("selectionColor"))) {
            if (std::optional<QColor> color = OvStyleClient::toColor(*value)) {
                color->setAlpha(255);
                return *color;
            }
        }
    }
    return QApplication::palette().color(QPalette::Highlight);
}

QColor OvStyle::pressedOverlayColor()
{
    return QColor(0, 0, 0, 56);
}

QColor OvStyle::buttonFrameColor()
{
    return QColor(35, 79, 120, 48);
}

int OvStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin: return SCROLL_BAR_THICKNESS;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize OvStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                const QWidget *widget) const
{
    if (type == CT_ScrollBar) {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        const bool horizontal = bar ? bar->orientation == Qt::Horizontal : size.width() > size.height();
        return horizontal ? QSize(SCROLL_BAR_LENGTH, SCROLL_BAR_THICKNESS)
                          : QSize(SCROLL_BAR_THICKNESS, SCROLL_BAR_LENGTH);
    }
    const QSize natural = QProxyStyle::sizeFromContents(type, option, size, widget);
    if ((type == CT_ToolButton || type == CT_PushButton) && hasButtonSkin(widget))
        return natural.expandedTo(QSize(BUTTON_MINIMUM_SIZE, BUTTON_MINIMUM_SIZE));
    return natural;
}

QRect OvStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                              const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    // No arrow buttons: the groove is the whole bar, and the thumb's length follows the page.
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    if (range > 0) {
        const qint64 page = qMax(bar->pageStep, 0);
        thumb = int(qint64(length) * page / (range + page));
        thumb = qBound(qMin(SCROLL_BAR_THICKNESS, length), thumb, length);
    }
    const int at =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
    const auto along = [&](int from, int extent) {
        return horizontal ? QRect(r.x() + from, r.y(), extent, r.height())
                          : QRect(r.x(), r.y() + from, r.width(), extent);
    };
    QRect part;
    switch (subControl) {
    case SC_ScrollBarGroove: return r;
    case SC_ScrollBarSlider: part = along(at, thumb); break;
    case SC_ScrollBarSubPage: part = along(0, at); break;
    case SC_ScrollBarAddPage: part = along(at + thumb, length - at - thumb); break;
    default: return {};
    }
    return horizontal ? visualRect(bar->direction, r, part) : part;
}

void OvStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (control == CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider *>(option)) {
        drawScrollBar(option, painter);
        return;
    }
    if (control == CC_ToolButton && hasButtonSkin(widget)
        && qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
        drawSkinnedButton(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void OvStyle::drawScrollBar(const QStyleOptionComplex *option, QPainter *painter) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(trackColor());
    painter->drawRoundedRect(QRectF(subControlRect(CC_ScrollBar, bar, SC_ScrollBarGroove)), CORNER_RADIUS,
                             CORNER_RADIUS);
    painter->setBrush(thumbColor(bar->orientation));
    painter->drawRoundedRect(QRectF(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider)), CORNER_RADIUS,
                             CORNER_RADIUS);
    painter->restore();
}

void OvStyle::drawSkinnedButton(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    const QRect r = button->rect;
    painter->save();

    // Icon above label, centred; disabled and hovered buttons look like "up" ones.
    const QIcon::State state = (button->state & State_On) ? QIcon::On : QIcon::Off;
    const qreal ratio = widget ? widget->devicePixelRatioF() : painter->device()->devicePixelRatioF();
    const QPixmap picture = button->icon.pixmap(button->iconSize, ratio, QIcon::Normal, state);
    const QSize pictureSize = picture.isNull() ? QSize() : picture.deviceIndependentSize().toSize();
    const QFontMetrics metrics(button->font);
    const bool hasText = !button->text.isEmpty();
    const int textHeight = hasText ? metrics.height() : 0;
    const int block = pictureSize.height() + (hasText && !picture.isNull() ? ICON_LABEL_GAP : 0) + textHeight;
    int y = r.top() + (r.height() - block) / 2;
    if (!picture.isNull()) {
        painter->drawPixmap(QPoint(r.left() + (r.width() - pictureSize.width()) / 2, y), picture);
        y += pictureSize.height() + ICON_LABEL_GAP;
    }
    if (hasText) {
        painter->setFont(button->font);
        painter->setPen(button->palette.color(QPalette::Active, QPalette::ButtonText));
        const QRect line(r.left() + LABEL_MARGIN, y, r.width() - 2 * LABEL_MARGIN, textHeight);
        painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                          metrics.elidedText(button->text, Qt::ElideRight, line.width()));
    }

    if (button->state & State_Sunken)
        painter->fillRect(r, pressedOverlayColor());
    painter->setPen(buttonFrameColor());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->restore();
}

bool OvStyle::isFormItemLabel(const QLabel *label)
{
    const QWidget *parent = label ? label->parentWidget() : nullptr;
    if (!parent)
        return false;
    for (QFormLayout *form : parent->findChildren<QFormLayout *>()) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::FieldRole;
        form->getWidgetPosition(const_cast<QLabel *>(label), &row, &role);
        if (row >= 0 && role == QFormLayout::LabelRole)
            return true;
    }
    return false;
}

void OvStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    auto *label = qobject_cast<QLabel *>(widget);
    if (!label || !isFormItemLabel(label))
        return;
    // The platform may give every label a weight and colour of its own (a class font or
    // palette); a form label takes its container's instead, and a style sheet rule still wins.
    const QWidget *container = label->parentWidget();
    QFont weight;
    weight.setWeight(container->font().weight());
    label->setFont(weight);
    QPalette colour;
    colour.setColor(QPalette::WindowText, container->palette().color(QPalette::WindowText));
    label->setPalette(colour);
}
