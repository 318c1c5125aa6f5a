#pragma once

#include <utility>

// Call under the lock that guards `shared`: what another thread handed over in it, moved into a
// list of the calling thread's own. The shared list keeps its buffer to be filled again: it grew
// on the other thread, and freeing it on this one would cost that thread's heap a lock, and often
// a trim, every time. For QList and std::vector, whose clear() keeps the buffer.
template<class List>
List takeHandedOver(List &shared)
{
    List taken;
    if (shared.empty())
        return taken;
    taken.reserve(shared.size());
    for (auto &item : shared)
        taken.push_back(std::move(item));
    shared.clear();
    return taken;
}
