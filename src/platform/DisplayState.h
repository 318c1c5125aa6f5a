#pragma once

#include "platform/IDisplayState.h"

// Where the screens find the window's display state: the application window installs itself,
// tests install a recording one. Not owned.
class DisplayState
{
public:
    // Null while nothing is installed.
    static IDisplayState *instance();
    static void setInstance(IDisplayState *state);
    // Sets the mode of the installed one; without one nothing happens and a log line says so.
    static void setMode(IDisplayState::Mode mode);

    DisplayState() = delete;
};
