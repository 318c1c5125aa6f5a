#pragma once

#include <QString>
#include <QVariant>

class EventDispatcher;

// What an observable record sends when a bindable field changes: the record, the field's
// name and the values read just before and just after the write.
struct PropertyChangeEvent
{
    static const QString PROPERTY_CHANGE;

    QString type = PROPERTY_CHANGE;
    EventDispatcher *source = nullptr;
    QString property;
    QVariant oldValue;
    QVariant newValue;
};
