/*
 * Manages the element behind a record: shared at construction, swapped by setXML(), copied by
 * clone() and released by dispose().
 */
#include "model/RemoteVOBase.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRemoteVOBase, "common.model.vo.RemoteVOBase", QtCriticalMsg)

RemoteVOBase::RemoteVOBase(XmlElement::Ptr element)
{
    // Not through the virtual setXML: a subclass is not built yet.
    m_objDef = std::move(element);
    if (!m_objDef)
        qCDebug(lcRemoteVOBase) << "record built without an element";
}

RemoteVOBase::~RemoteVOBase() = default;

XmlElement::Ptr RemoteVOBase::getXML()
{
    return m_objDef;
}

std::shared_ptr<RemoteVOBase> RemoteVOBase::clone() const
{
    // A record without an element, as after dispose(), clones to another one without an element.
    return std::make_shared<RemoteVOBase>(m_objDef ? m_objDef->deepCopy() : nullptr);
}

void RemoteVOBase::dispose()
{
    m_objDef.reset();
}

void RemoteVOBase::setXML(XmlElement::Ptr element)
{
    m_objDef = std::move(element);
}

