/*
 * Keeps a user name until its request is answered, then hands it to the success callback without
 * reading the reply.
 */
#include "remote/DeleteUserResponder.h"

DeleteUserResponder::DeleteUserResponder(QString userName, IMarvoss::UserNameSuccess success, IMarvoss::Fault fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_userName(std::move(userName))
{
}

void DeleteUserResponder::onSuccess(const XmlElement::Ptr &)
{
    const QString name = m_userName;
    succeed(name);
}
