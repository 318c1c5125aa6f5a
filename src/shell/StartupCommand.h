#pragma once

#include "platform/SimpleCommand.h"

// Registers, in a fixed order, every command, proxy and mediator that lives for the whole run.
// The notification's body is the application object (an IApplication).
class StartupCommand : public SimpleCommand
{
public:
    void execute(const Notification &notification) override;
};
