#pragma once

// Releases listeners and references held by records, caches, proxies, responders and mediators.
class IDispose
{
public:
    virtual ~IDispose() = default;
    virtual void dispose() = 0;
};
