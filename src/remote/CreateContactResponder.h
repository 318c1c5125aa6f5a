#pragma once

#include "remote/MarvossResponder.h"

// A contact the device now holds: the contact gets the reply root's `href` as its URI, then
// goes back with the user; a failure leaves it as it was and gives the user, the contact
// and the errors.
class CreateContactResponder final : public MarvossResponder<IMarvoss::ContactSuccess, IMarvoss::ContactFault>
{
public:
    CreateContactResponder(IMarvoss::UserPtr user, IMarvoss::ContactPtr contact, SuccessCallback success,
                           FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::UserPtr m_user;
    IMarvoss::ContactPtr m_contact;
};
