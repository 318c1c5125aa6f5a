/*
 * Reads contacts from the reply and returns them beside the user and the contacts that were sent.
 * On failure the sent contacts go back with the errors.
 */
#include "remote/CreateContactsResponder.h"

#include "model/ContactVO.h"
#include "model/UserVO.h"
#include "remote/ToolBox.h"

CreateContactsResponder::CreateContactsResponder(IMarvoss::UserPtr user, IMarvoss::Contacts contacts, SuccessCallback success,
                                                 FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_user(std::move(user)), m_contacts(std::move(contacts))
{
}

void CreateContactsResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::UserPtr user = m_user;
    const IMarvoss::Contacts contacts = m_contacts;
    // The sent contacts are neither updated nor matched with the built ones, and the two counts
    // are not compared, so the callback must do any pairing itself.
    succeed(user, contacts, ToolBox::buildContacts(document->childrenNamed(u"contact")));
}

void CreateContactsResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::UserPtr user = m_user;
    const IMarvoss::Contacts contacts = m_contacts;
    fail(user, contacts, errors);
}

void CreateContactsResponder::dispose()
{
    m_user.reset();
    m_contacts.clear();
    MarvossResponder::dispose();
}
