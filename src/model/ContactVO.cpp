/*
 * Keeps a contact's name, address and URI in plain members instead of an XML element, and
 * announces "propertyChange" when a setter really changes one. An element is built only on
 * request, from the values of that moment, so later edits to either side do not reach the other.
 */
#include "model/ContactVO.h"

ContactVO::ContactVO(QString contactName, QString contactEmail, QString contactURI)
    : m_contactName(std::move(contactName)), m_contactEmail(std::move(contactEmail)), m_contactURI(std::move(contactURI))
{
}

namespace {
template<class Notify>
void assign(QString &field, const QString &value, Notify notify)
{
    // Setting the same value again ends here, without an event.
    if (field == value)
        return;
    const QString old = field;
    // Stored before notifying, so a listener that reads the contact already sees the new value.
    field = value;
    notify(old);
}
} // namespace

void ContactVO::setContactName(const QString &value)
{
    assign(m_contactName, value, [&](const QString &old) { notifyPropertyChange(u"contactName", old, value); });
}

void ContactVO::setContactEmail(const QString &value)
{
    assign(m_contactEmail, value, [&](const QString &old) { notifyPropertyChange(u"contactEmail", old, value); });
}

void ContactVO::setContactURI(const QString &value)
{
    assign(m_contactURI, value, [&](const QString &old) { notifyPropertyChange(u"contactURI", old, value); });
}

XmlElement::Ptr ContactVO::getXML() const
{
    XmlElement::Ptr element = XmlElement::create(u"contact");
    element->setAttribute(u"DisplayName", m_contactName);
    element->setAttribute(u"email", m_contactEmail);
    return element;
}
