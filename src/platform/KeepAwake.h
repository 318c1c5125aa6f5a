#pragma once

#include "platform/IKeepAwake.h"

#include <memory>

// Where the program finds the system's idle mode: the desktop's screen-saver service over
// D-Bus unless something else is installed (tests install a recording one).
class KeepAwake
{
public:
    static IKeepAwake &instance();
    // Null goes back to the D-Bus one, made afresh at the next use.
    static void setInstance(std::shared_ptr<IKeepAwake> keepAwake);

    KeepAwake() = delete;
};
