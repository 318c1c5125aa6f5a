#pragma once

#include "model/RemoteVOBase.h"

// The device session from the token-login reply. The session id is the last segment of the
// href, taken once when the record is built.
class MarvossSessionVO : public RemoteVOBase
{
public:
    explicit MarvossSessionVO(XmlElement::Ptr element);

    QString href() const { return getAttribute(u"href"); }
    QString id() const { return m_sessionID; }
    QString supportURL() const { return getAttribute(u"supportURL"); }
    QString userURI() const { return getAttribute(u"userURI"); }
    QString serverConfigURI() const { return getAttribute(u"serverConfigURI"); }
    QString locale() const { return getAttribute(u"locale"); }

private:
    QString m_sessionID;
};

Q_DECLARE_METATYPE(std::shared_ptr<MarvossSessionVO>)
