/*
 * Completes an edited contact from the reply and returns it with its user and the earlier email,
 * which the contact itself may no longer hold. Both outcomes carry that email.
 */
#include "remote/EditContactResponder.h"

#include "model/ContactVO.h"
#include "model/UserVO.h"

EditContactResponder::EditContactResponder(IMarvoss::UserPtr user, IMarvoss::ContactPtr contact, QString previousEmail,
                                           SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_user(std::move(user)), m_contact(std::move(contact)),
      m_previousEmail(std::move(previousEmail))
{
}

void EditContactResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::UserPtr user = m_user;
    const IMarvoss::ContactPtr contact = m_contact;
    const QString previous = m_previousEmail;
    // A null contact skips the update but still ends in success. Otherwise the URI changes before
    // succeed(), so the callback sees the new one.
    if (contact)
        contact->setContactURI(document->attribute(u"href"));
    succeed(user, contact, previous);
}

void EditContactResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::UserPtr user = m_user;
    const IMarvoss::ContactPtr contact = m_contact;
    const QString previous = m_previousEmail;
    fail(user, contact, previous, errors);
}

void EditContactResponder::dispose()
{
    // Drops the shared objects; the email is plain text and stays until destruction.
    m_user.reset();
    m_contact.reset();
    MarvossResponder::dispose();
}
