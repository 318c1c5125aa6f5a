#pragma once

#include "platform/Notifier.h"

class Notification;

// One-shot work: the facade makes a new command object for every notification mapped to it.
class ICommand : public Notifier
{
public:
    virtual void execute(const Notification &notification) = 0;
};
