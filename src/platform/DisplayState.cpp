/*
 * Keeps one process-wide pointer to the installed display state and forwards mode changes to it.
 * Whoever installs an object must install null or another one before it is destroyed, since the
 * pointer is not cleared by itself.
 */
#include "platform/DisplayState.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDisplayState, "platform.DisplayState", QtCriticalMsg)

namespace {
IDisplayState *&slot()
{
    // Returned by reference, so setInstance() can assign through it.
    static IDisplayState *state = nullptr;
    return state;
}
} // namespace

IDisplayState *DisplayState::instance()
{
    return slot();
}

void DisplayState::setInstance(IDisplayState *state)
{
    slot() = state;
}

void DisplayState::setMode(IDisplayState::Mode mode)
{
    if (IDisplayState *state = slot())
        state->setDisplayMode(mode);
    else
        qCDebug(lcDisplayState) << "no window to change the display mode of";
}
