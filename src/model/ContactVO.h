#pragma once

#include "model/EventDispatcher.h"
#include "platform/XmlElement.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

// A sharing contact. An empty contactURI marks a contact the device does not hold yet.
class ContactVO : public EventDispatcher
{
public:
    ContactVO(QString contactName = {}, QString contactEmail = {}, QString contactURI = {});

    QString contactName() const { return m_contactName; }
    void setContactName(const QString &value);
    QString contactEmail() const { return m_contactEmail; }
    void setContactEmail(const QString &value);
    QString contactURI() const { return m_contactURI; }
    void setContactURI(const QString &value);

    // A new `contact` element with DisplayName and email, never an href: the device names a
    // contact by its address.
    XmlElement::Ptr getXML() const;

private:
    QString m_contactName;
    QString m_contactEmail;
    QString m_contactURI;
};

using ContactList = QList<std::shared_ptr<ContactVO>>;

Q_DECLARE_METATYPE(std::shared_ptr<ContactVO>)
