/*
 * Stores listeners in one lazily created vector and calls those of an event's type from a snapshot
 * of their ids. Ids only count up and are not reused when the vector is freed and created again,
 * so an id in a snapshot cannot match a later registration.
 */
#include "model/EventDispatcher.h"

#include <algorithm>

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListener(const QString &type, const void *owner, Listener listener)
{
    if (!listener)
        return;
    if (!m_listeners)
        m_listeners = std::make_unique<std::vector<Entry>>();
    for (Entry &e : *m_listeners) {
        if (e.type == type && e.owner == owner) {
            e.listener = std::move(listener);
            // The replacement keeps its place in the order but gets a new id, so a dispatch
            // already under way skips it and it first hears the next event.
            e.id = ++m_nextId;
            return;
        }
    }
    m_listeners->push_back(Entry{type, owner, ++m_nextId, std::move(listener)});
}

void EventDispatcher::removeEventListener(const QString &type, const void *owner)
{
    if (!m_listeners)
        return;
    auto &v = *m_listeners;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const Entry &e) { return e.type == type && e.owner == owner; }),
            v.end());
    // Back to the null pointer that stands for no listeners; a running dispatch has to expect
    // this.
    if (v.empty())
        m_listeners.reset();
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    if (!m_listeners)
        return false;
    return std::any_of(m_listeners->begin(), m_listeners->end(),
                       [&](const Entry &e) { return e.type == type; });
}

bool EventDispatcher::dispatchEvent(const PropertyChangeEvent &event)
{
    if (!m_listeners)
        return false;
    // Listeners may add or remove listeners (or themselves): work from a snapshot of ids and
    // look each one up again before calling it.
    std::vector<std::uint64_t> ids;
    // Listeners added during the dispatch are not in this list and wait for the next event.
    for (const Entry &e : *m_listeners) {
        if (e.type == event.type)
            ids.push_back(e.id);
    }
    bool called = false;
    for (std::uint64_t id : ids) {
        // The previous listener may have removed the last entry, which frees the vector.
        if (!m_listeners)
            break;
        auto it = std::find_if(m_listeners->begin(), m_listeners->end(),
                               [id](const Entry &e) { return e.id == id; });
        if (it == m_listeners->end())
            continue;
        Listener listener = it->listener; // the entry may go away while it runs
        // The loop reads m_listeners again after this call, so the dispatcher must stay alive
        // while its listeners run.
        listener(event);
        called = true;
    }
    return called;
}
