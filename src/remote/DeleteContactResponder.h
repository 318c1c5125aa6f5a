#pragma once

#include "remote/MarvossResponder.h"

// Hands back the user and the deleted contact; what the reply holds does not matter, an
// empty one included. A failure gives the user, the contact and the errors.
class DeleteContactResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::UserPtr &, const IMarvoss::ContactPtr &>,
                              IMarvoss::Callback<const IMarvoss::UserPtr &, const IMarvoss::ContactPtr &, const MarvossErrors &>>
{
public:
    DeleteContactResponder(IMarvoss::UserPtr user, IMarvoss::ContactPtr contact, SuccessCallback success,
                           FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool requiresDocument() const override { return false; }

private:
    IMarvoss::UserPtr m_user;
    IMarvoss::ContactPtr m_contact;
};
