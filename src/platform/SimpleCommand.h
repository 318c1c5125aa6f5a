#pragma once

#include "platform/ICommand.h"

// Base command: does nothing unless a subclass says so.
class SimpleCommand : public ICommand
{
public:
    void execute(const Notification &) override {}
};
