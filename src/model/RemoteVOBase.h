#pragma once

#include "common/IDispose.h"
#include "model/EventDispatcher.h"
#include "model/ISerializable.h"
#include "platform/XmlElement.h"

#include <QMetaType>
#include <QString>

#include <memory>

// The base of the server's records. The element the record was built over is the only store
// of its element-backed fields: every read goes to an attribute (the empty text when it is
// absent) and every write sets one. The element is shared, not copied, so whoever changes
// getXML() changes the record.
class RemoteVOBase : public EventDispatcher, public ISerializable, public IDispose
{
public:
    explicit RemoteVOBase(XmlElement::Ptr element);
    ~RemoteVOBase() override;

    // The live element.
    XmlElement::Ptr getXML() override;
    // A base record over a deep copy of the element, whatever the kind of this record.
    virtual std::shared_ptr<RemoteVOBase> clone() const;
    // Drops the element; reads afterwards give empty texts.
    void dispose() override;

    QString getAttribute(QStringView name) const;

protected:
    virtual void setXML(XmlElement::Ptr element);
    virtual void setAttribute(QStringView name, QStringView value);

    // Bindable writes: nothing is written or sent when the field already reads the value.
    bool setTextField(QStringView attribute, QStringView property, const QString &value);
    bool setToolboxFlag(QStringView attribute, QStringView property, bool value);

    XmlElement::Ptr m_objDef;
};

Q_DECLARE_METATYPE(std::shared_ptr<RemoteVOBase>)
