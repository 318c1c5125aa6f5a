/*
 * Completes a contact from the reply that confirms it, then returns it with its user. The contact
 * is shared with the caller, so the change shows in every holder of the same object.
 */
#include "remote/CreateContactResponder.h"

#include "model/ContactVO.h"
#include "model/UserVO.h"

CreateContactResponder::CreateContactResponder(IMarvoss::UserPtr user, IMarvoss::ContactPtr contact, SuccessCallback success,
                                               FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_user(std::move(user)), m_contact(std::move(contact))
{
}

void CreateContactResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::UserPtr user = m_user;
    const IMarvoss::ContactPtr contact = m_contact;
    // Without a contact the reply is not read, but success is still reported. The URI is set
    // before succeed(), so the callback already sees it.
    if (contact)
        contact->setContactURI(document->attribute(u"href"));
    succeed(user, contact);
}

void CreateContactResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::UserPtr user = m_user;
    const IMarvoss::ContactPtr contact = m_contact;
    fail(user, contact, errors);
}

void CreateContactResponder::dispose()
{
    m_user.reset();
    m_contact.reset();
    MarvossResponder::dispose();
}
