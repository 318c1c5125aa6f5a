#pragma once

#include "remote/MarvossResponder.h"

// A changed contact: it gets the reply root's `href` as its URI, then goes back with the
// user and the address it had before; a failure leaves it as it was and gives the user, the
// contact, that address and the errors.
class EditContactResponder final : public MarvossResponder<IMarvoss::ContactEdited, IMarvoss::ContactEditFault>
{
public:
    EditContactResponder(IMarvoss::UserPtr user, IMarvoss::ContactPtr contact, QString previousEmail, SuccessCallback success,
                         FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::UserPtr m_user;
    IMarvoss::ContactPtr m_contact;
    QString m_previousEmail;
};
