#pragma once

#include "model/PropertyChangeEvent.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The event source of the records: listeners by event type, each registered under an owner
// key so that its owner can take it off again. A record without listeners carries one null
// pointer, since tens of thousands of records may be alive at once.
class EventDispatcher
{
public:
    using Listener = std::function<void(const PropertyChangeEvent &)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher &) = delete;
    EventDispatcher &operator=(const EventDispatcher &) = delete;

    // A second registration of the same type and owner replaces the first.
    void addEventListener(const QString &type, const void *owner, Listener listener);
    void removeEventListener(const QString &type, const void *owner);
    bool hasEventListener(const QString &type) const;
    // Records do not bubble: the same as hasEventListener.
    bool willTrigger(const QString &type) const { return hasEventListener(type); }
    // Calls the listeners of the event's type in registration order. A listener removed by
    // an earlier one during the same dispatch is not called. True when any listener ran.
    bool dispatchEvent(const PropertyChangeEvent &event);

protected:
    // Sends "propertyChange"; the values are converted only when someone listens.
    template<class T>
    void notifyPropertyChange(QStringView property, const T &oldValue, const T &newValue)
    {
        if (!hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE))
            return;
        PropertyChangeEvent event;
        event.source = this;
        event.property = property.toString();
        event.oldValue = QVariant::fromValue(oldValue);
        event.newValue = QVariant::fromValue(newValue);
        dispatchEvent(event);
    }

    // A bindable field's write: nothing is stored or sent when it already holds the value.
    template<class T>
    bool setBindable(T &field, const T &value, QStringView property)
    {
        if (field == value)
            return false;
        const T old = std::exchange(field, value);
        notifyPropertyChange(property, old, field);
        return true;
    }

private:
    struct Entry
    {
        QString type;
        const void *owner;
        std::uint64_t id;
        Listener listener;
    };
    std::unique_ptr<std::vector<Entry>> m_listeners;
    std::uint64_t m_nextId = 0;
};
