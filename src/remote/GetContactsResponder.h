#pragma once

#include "remote/MarvossResponder.h"

// The user's contacts: one per `contact` child of the reply root, with the user; a failure
// gives the user and the errors.
class GetContactsResponder final : public MarvossResponder<IMarvoss::ContactsListed, IMarvoss::UserFault>
{
public:
    GetContactsResponder(IMarvoss::UserPtr user, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::UserPtr m_user;
};
