#pragma once

#include "platform/Notifier.h"

// A named data service held by the facade.
class IProxy : public Notifier
{
public:
    virtual QString getProxyName() const = 0;
    // Runs at once when the proxy is registered, so a proxy may send its first request from it.
    virtual void onRegister() {}
    // Runs when the proxy is removed by name; not when another proxy replaces it.
    virtual void onRemove() {}
};
