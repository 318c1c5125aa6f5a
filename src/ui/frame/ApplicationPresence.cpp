/*
 * Reduces desktop reports to background or foreground and tells only the crossings between them.
 */
#include "ui/frame/ApplicationPresence.h"

bool ApplicationPresence::isBackground(const Report &report)
{
    return report.application != Qt::ApplicationActive || !report.windowShown || report.windowMinimized;
}

ApplicationPresence::Edge ApplicationPresence::edge(const Report &before, const Report &after)
{
    const bool was = isBackground(before);
    const bool is = isBackground(after);
    if (was == is)
        return Edge::None;
    return is ? Edge::ToBackground : Edge::ToForeground;
}

ApplicationPresence::Edge ApplicationPresence::update(const Report &report)
{
    // Compared before it is stored: minimising an active, shown window gives ToBackground, and
    // losing focus afterwards gives None.
    const Edge change = edge(m_current, report);
    m_current = report;
    return change;
}
