#pragma once

#include "common/IDispose.h"
#include "model/ElementFields.h"
#include "model/ISerializable.h"
#include "platform/XmlElement.h"

#include <QMetaType>
#include <QString>

#include <memory>

// The base of the server's records. The element the record was built over is the only store
// of its element-backed fields: every read goes to an attribute (the empty text when it is
// absent) and every write sets one. The element is shared, not copied, so whoever changes
// getXML() changes the record.
class RemoteVOBase : public ElementFields, public ISerializable, public IDispose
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

    using ElementFields::getAttribute;

protected:
    virtual void setXML(XmlElement::Ptr element);
    const XmlElement::Ptr &fieldElement() const override { return m_objDef; }

    XmlElement::Ptr m_objDef;
};

Q_DECLARE_METATYPE(std::shared_ptr<RemoteVOBase>)
