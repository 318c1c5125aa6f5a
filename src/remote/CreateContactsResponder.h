#pragma once

#include "remote/MarvossResponder.h"

// Several new contacts: the device's records of them, one per `contact` child of the reply
// root, handed back with the user and the contacts that were sent; a failure gives the user,
// those contacts and the errors.
class CreateContactsResponder final : public MarvossResponder<IMarvoss::ContactsCreated, IMarvoss::ContactsFault>
{
public:
    CreateContactsResponder(IMarvoss::UserPtr user, IMarvoss::Contacts contacts, SuccessCallback success,
                            FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::UserPtr m_user;
    IMarvoss::Contacts m_contacts;
};
