/*
 * Turns the flags, item data, index and label that a list hands to a widget into a named visual
 * state and a painted background. Setters store their value first, then request a repaint or emit
 * a signal. State changes take a slower path: a flag marks the state dirty, one queued pass is
 * requested, and validateNow() runs commitProperties(), which picks the state and announces it.
 * The fill doesn't wait for that pass, since it is computed from the renderer at paint time.
 */
#include "ui/lists/OvItemRenderer.h"

#include <QLabel>
#include <QPainter>

namespace {
// The table of visual states: the first row whose condition holds and whose state the
// renderer declares wins.
struct StateRow
{
    const char *state;
    bool (*holds)(bool dragging, bool selected, bool down, bool hovered, bool caret);
};

// Order is priority, with combined conditions above the single ones they include. A selected
// renderer with the caret that declares only "selected" and "normal" skips "selectedAndShowsCaret"
// and gets "selected". The last row holds for any flags, so it has to stay last.
constexpr StateRow STATE_TABLE[] = {
    {"dragging", [](bool dragging, bool, bool, bool, bool) { return dragging; }},
    {"downAndSelected", [](bool, bool selected, bool down, bool, bool) { return selected && down; }},
    {"selectedAndShowsCaret", [](bool, bool selected, bool, bool, bool caret) { return selected && caret; }},
    {"hoveredAndShowsCaret", [](bool, bool, bool, bool hovered, bool caret) { return hovered && caret; }},
    {"normalAndShowsCaret", [](bool, bool, bool, bool, bool caret) { return caret; }},
    {"down", [](bool, bool, bool down, bool, bool) { return down; }},
    {"selected", [](bool, bool selected, bool, bool, bool) { return selected; }},
    {"hovered", [](bool, bool, bool, bool hovered, bool) { return hovered; }},
    {"normal", [](bool, bool, bool, bool, bool) { return true; }},
};
} // namespace

OvItemRenderer::OvItemRenderer(QWidget *parent) : QWidget(parent)
{
    watchPointer(this);
    // Called directly because m_stateDirty starts out true: invalidateRendererState() would return
    // early and queue no pass.
    invalidateProperties();
}

OvItemRenderer::~OvItemRenderer() = default;

void OvItemRenderer::setData(const QVariant &data)
{
    storeData(data);
    Q_EMIT dataChange();
}

void OvItemRenderer::flagChanged(Flag flag)
{
    invalidateRendererState();
    // Dragging changes the state only, not the fill.
    if (flag != Flag::Dragging && m_autoDrawBackground)
        update();
}

void OvItemRenderer::setItemIndex(int index)
{
    if (!storeItemIndex(index))
        return;
    if (m_autoDrawBackground)
        update();
    Q_EMIT itemIndexChanged();
}

void OvItemRenderer::setLabel(const QString &label)
{
    if (!storeLabel(label))
        return;
    if (m_labelDisplay)
        m_labelDisplay->setText(label);
    Q_EMIT labelChanged();
}

void OvItemRenderer::setAutoDrawBackground(bool on)
{
    if (m_autoDrawBackground == on)
        return;
    m_autoDrawBackground = on;
    if (on)
        update();
}

void OvItemRenderer::setLabelDisplay(QLabel *label)
{
    m_labelDisplay = label;
    // setLabel() pushes text only when the label changes, so a part attached later has to be given
    // the current one here.
    if (label)
        label->setText(this->label());
}

void OvItemRenderer::setDeclaredStates(const QStringList &states)
{
    m_declaredStates = states;
    invalidateRendererState();
}

void OvItemRenderer::invalidateRendererState()
{
    if (m_stateDirty)
        return;
    m_stateDirty = true;
    invalidateProperties();
}

QString OvItemRenderer::getCurrentRendererState() const
{
    for (const StateRow &row : STATE_TABLE) {
        const QString state = QString::fromLatin1(row.state);
        if (row.holds(dragging(), selected(), down(), hovered(), showsCaret()) && m_declaredStates.contains(state))
            return state;
    }
    return m_currentState;
}

void OvItemRenderer::invalidateProperties()
{
    if (m_propertiesPending)
        return;
    m_propertiesPending = true;
    // Queued, so several changes within one event share a pass, and a subclass's constructor has
    // finished before its commitProperties() runs. With this as context, Qt drops the call if the
    // renderer is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { validateNow(); }, Qt::QueuedConnection);
}

void OvItemRenderer::validateNow()
{
    if (!m_propertiesPending)
        return;
    // Cleared before the commit, so that a change made during it can queue another pass. After a
    // direct validateNow(), the queued call finds the flag false and does nothing.
    m_propertiesPending = false;
    commitProperties();
}

void OvItemRenderer::commitProperties()
{
    if (!m_stateDirty)
        return;
    // Reset before the signal below, so that a slot changing a flag marks the state dirty again.
    m_stateDirty = false;
    const QString state = getCurrentRendererState();
    if (state == m_currentState)
        return;
    m_currentState = state;
    Q_EMIT currentStateChanged();
}

int OvItemRenderer::baselinePosition() const
{
    if (!m_labelDisplay)
        return -1;
    const QPoint corner = m_labelDisplay->mapTo(this, QPoint(0, 0));
    const QRect text = m_labelDisplay->contentsRect();
    // A label at y 10 with a contents top of 2 and an ascent of 12 gives 24.
    return corner.y() + text.top() + m_labelDisplay->fontMetrics().ascent();
}

QColor OvItemRenderer::backgroundFill() const
{
    return stateFill(*this, false);
}

void OvItemRenderer::drawBackground(QPainter &painter)
{
    if (width() <= 0 || height() <= 0)
        return;
    const QColor fill = backgroundFill();
    if (fill.alpha() > 0)
        painter.fillRect(rect(), fill);
    if (showsCaret()) {
        if (const auto outline = colorStyle(QStringLiteral("selectionColor"))) {
            painter.setPen(QPen(*outline, 1));
            painter.setBrush(Qt::NoBrush);
            // At width 100 the outline runs from 0.5 to 99.5, so the 1-pixel pen covers whole
            // pixels and stays inside the widget.
            painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
        }
    }
}

void OvItemRenderer::styleChanged(const QString &name)
{
    static const QStringList redrawing{
        QStringLiteral("alternatingItemColors"),
                       QStringLiteral("rollOverColor"), QStringLiteral("downColor"), QStringLiteral("selectionColor")};
    if (m_autoDrawBackground && (name.isEmpty() || redrawing.contains(name)))
        update();
}

void OvItemRenderer::paintEvent(QPaintEvent *)
{
    // A paint can arrive before the queued pass, so currentStateChanged may be emitted from here.
    validateNow();
    QPainter painter(this);
    drawBackground(painter);
}
