#include "model/RemoteVOBase.h"

#include "model/FieldRules.h"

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
    return std::make_shared<RemoteVOBase>(m_objDef ? m_objDef->deepCopy() : nullptr);
}

void RemoteVOBase::dispose()
{
    m_objDef.reset();
}

QString RemoteVOBase::getAttribute(QStringView name) const
{
    return m_objDef ? m_objDef->attribute(name) : QString();
}

void RemoteVOBase::setXML(XmlElement::Ptr element)
{
    m_objDef = std::move(element);
}

void RemoteVOBase::setAttribute(QStringView name, QStringView value)
{
    if (!m_objDef) {
        qCDebug(lcRemoteVOBase) << "write to a disposed record ignored:" << name;
        return;
    }
    m_objDef->setAttribute(name, value);
}

bool RemoteVOBase::setTextField(QStringView attribute, QStringView property, const QString &value)
{
    const QString old = getAttribute(attribute);
    if (old == value)
        return false;
    setAttribute(attribute, value);
    notifyPropertyChange(property, old, value);
    return true;
}

bool RemoteVOBase::setToolboxFlag(QStringView attribute, QStringView property, bool value)
{
    const bool old = FieldRules::toolboxBoolean(getAttribute(attribute));
    if (old == value)
        return false;
    setAttribute(attribute, FieldRules::booleanText(value));
    notifyPropertyChange(property, old, value);
    return true;
}
