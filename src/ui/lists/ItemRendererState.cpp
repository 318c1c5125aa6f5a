/*
 * Stores a renderer's item state and reports only real changes, so that a list setting the same
 * values again causes no redraw. Pointer states arrive through the detector and take the same path
 * as the list's flags, and stateFill() turns the result into one background colour.
 */
#include "ui/lists/ItemRendererState.h"

#include "ui/lists/OvPointerStateDetector.h"
#include "ui/skins/OvStyleClient.h"

ItemRendererState::~ItemRendererState()
{
    delete m_pointer;
}

void ItemRendererState::watchPointer(QWidget *renderer)
{
    m_pointer = new OvPointerStateDetector(renderer, [this](OvPointerStateDetector::State state) {
        // One pointer step can change both flags, as a press without a hover before it does, and
        // flagChanged() then runs twice.
        setDown(state == OvPointerStateDetector::State::Pressed);
        setHovered(state != OvPointerStateDetector::State::Away);
    });
}

bool ItemRendererState::storeItemIndex(int index)
{
    if (m_itemIndex == index)
        return false;
    m_itemIndex = index;
    return true;
}

bool ItemRendererState::storeLabel(const QString &label)
{
    if (m_label == label)
        return false;
    m_label = label;
    return true;
}

QColor ItemRendererState::stateFill(const OvStyleClient &styles, bool caretFills) const
{
    const QColor transparent(0, 0, 0, 0);
    // A missing "downColor" falls through to the states below, so a pressed renderer then looks
    // selected or hovered. The other states stop at transparent when their colour is missing.
    if (m_down) {
        if (const auto color = styles.colorStyle(QStringLiteral("downColor")))
            return *color;
    }
    if (m_selected)
        return styles.colorStyle(QStringLiteral("selectionColor")).value_or(transparent);
    if (m_hovered)
        return styles.colorStyle(QStringLiteral("rollOverColor")).value_or(transparent);
    if (m_showsCaret && caretFills)
        return styles.colorStyle(QStringLiteral("selectionColor")).value_or(transparent);
    const QList<QColor> alternating = styles.colorListStyle(QStringLiteral("alternatingItemColors"));
    // The index picks the colour in turn: with two colours, index 5 gives 5 % 2 = 1, the second.
    // The index is -1 until the list sets one, and must not reach the modulo.
    if (alternating.size() >= 2 && m_itemIndex >= 0)
        return alternating[m_itemIndex % alternating.size()];
    return transparent;
}

void ItemRendererState::setFlag(bool &field, bool value, Flag flag)
{
    if (field == value)
        return;
    // Stored before the call, so flagChanged() reads the new value.
    field = value;
    flagChanged(flag);
}
