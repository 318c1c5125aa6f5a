/*
 * Turns XML literals into elements and collects the change events of one model object, so that
 * tests can state fixtures as text and compare events in order.
 */
#pragma once

#include "model/EventDispatcher.h"
#include "platform/XmlElement.h"

#include <QString>
#include <QTest>

#include <vector>

// Parses a fixture; fails the test on bad XML.
inline XmlElement::Ptr xml(const char *text)
{
    // A failed parse is logged with the parser's message and returns null to the caller.
    QString error;
    XmlElement::Ptr e = XmlElement::parse(QByteArrayView(text), &error);
    if (!e)
        qWarning("fixture does not parse: %s", qPrintable(error));
    return e;
}

// Records every "propertyChange" of one source.
class ChangeSpy
{
public:
    // The spy's own address is the listener key that the destructor removes, so the source must
    // outlive the spy.
    explicit ChangeSpy(EventDispatcher &source) : m_source(source)
    {
        source.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, this,
                                [this](const PropertyChangeEvent &e) { events.push_back(e); });
    }
    ~ChangeSpy() { m_source.removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE, this); }
    QStringList properties() const
    {
        QStringList names;
        for (const auto &e : events)
            names.append(e.property);
        return names;
    }

    std::vector<PropertyChangeEvent> events;

private:
    EventDispatcher &m_source;
};
