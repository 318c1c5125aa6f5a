/*
 * Pairs the contacts read from the reply, or the errors, with the user they were asked for. The
 * user is held from the request until dispose().
 */
#include "remote/GetContactsResponder.h"

#include "model/ContactVO.h"
#include "model/UserVO.h"
#include "remote/ToolBox.h"

GetContactsResponder::GetContactsResponder(IMarvoss::UserPtr user, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_user(std::move(user))
{
}

void GetContactsResponder::onSuccess(const XmlElement::Ptr &document)
{
    // The local pointer keeps the user alive through the callback even if dispose() resets m_user
    // meanwhile.
    const IMarvoss::UserPtr user = m_user;
    succeed(user, ToolBox::buildContacts(document->childrenNamed(u"contact")));
}

void GetContactsResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::UserPtr user = m_user;
    fail(user, errors);
}

void GetContactsResponder::dispose()
{
    m_user.reset();
    MarvossResponder::dispose();
}
