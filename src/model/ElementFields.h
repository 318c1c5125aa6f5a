#pragma once

#include "model/EventDispatcher.h"
#include "platform/XmlElement.h"

#include <QString>
#include <QStringView>

// The base of the records whose fields live in the attributes of their XML element: a read
// gives the attribute's text (the empty text when the attribute or the element is absent),
// a write sets it, and a bindable write neither writes nor sends "propertyChange" when the
// field already reads the value.
class ElementFields : public EventDispatcher
{
protected:
    // The element the fields live in; null once the record has let it go.
    virtual const XmlElement::Ptr &fieldElement() const = 0;

    QString getAttribute(QStringView name) const;
    // A write to a record without an element is dropped.
    void setAttribute(QStringView name, QStringView value);

    bool setTextField(QStringView attribute, QStringView property, const QString &value);
    // A flag read by the toolbox rule, written as "true" or "false".
    bool setToolboxFlag(QStringView attribute, QStringView property, bool value);
    // For the number fields that a setter compares by its own reading.
    void setNumberField(QStringView attribute, QStringView property, double oldValue, double value);
};
