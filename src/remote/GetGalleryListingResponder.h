#pragma once

#include "remote/MarvossResponder.h"

// The user's album gallery: the reply document unchanged; a failure gives the user and the
// errors.
class GetGalleryListingResponder final
    : public MarvossResponder<IMarvoss::Document, IMarvoss::Callback<const IMarvoss::UserPtr &, const MarvossErrors &>>
{
public:
    GetGalleryListingResponder(IMarvoss::UserPtr user, SuccessCallback success, FaultCallback fault);

    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::UserPtr m_user;
};
