#pragma once

#include "model/RemoteVOBase.h"

// The portal's sign-in answer (its `session` element): the device's name, the user name, the
// token for the device's token login and the device base URL.
class CSAuthTokenVO : public RemoteVOBase
{
public:
    explicit CSAuthTokenVO(XmlElement::Ptr element) : RemoteVOBase(std::move(element)) {}

    QString portalName() const { return getAttribute(u"marvoss"); }
    QString username() const { return getAttribute(u"username"); }
    // A credential: never log it.
    QString authToken() const { return getAttribute(u"auth"); }
    QString cpeURL() const { return getAttribute(u"url"); }
};

Q_DECLARE_METATYPE(std::shared_ptr<CSAuthTokenVO>)
