/*
 * Keeps a user and a contact until their request is answered and passes both to whichever callback
 * applies, with the errors on failure. Success does not read the reply or change the contact.
 */
#include "remote/DeleteContactResponder.h"

#include "model/ContactVO.h"
#include "model/UserVO.h"

DeleteContactResponder::DeleteContactResponder(IMarvoss::UserPtr user, IMarvoss::ContactPtr contact, SuccessCallback success,
                                               FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_user(std::move(user)), m_contact(std::move(contact))
{
}

void DeleteContactResponder::onSuccess(const XmlElement::Ptr &)
{
    const IMarvoss::UserPtr user = m_user;
    const IMarvoss::ContactPtr contact = m_contact;
    succeed(user, contact);
}

void DeleteContactResponder::onFault(const MarvossErrors &errors)
{
    // Both are copied before fail(), since dispose() resets both members and the callback takes
    // references.
    const IMarvoss::UserPtr user = m_user;
    const IMarvoss::ContactPtr contact = m_contact;
    fail(user, contact, errors);
}

void DeleteContactResponder::dispose()
{
    m_user.reset();
    m_contact.reset();
    MarvossResponder::dispose();
}
