/*
 * Returns the user with the errors when the gallery request fails, and lets go of that user on
 * dispose().
 */
#include "remote/GetGalleryListingResponder.h"

#include "model/UserVO.h"

GetGalleryListingResponder::GetGalleryListingResponder(IMarvoss::UserPtr user, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_user(std::move(user))
{
}

void GetGalleryListingResponder::onFault(const MarvossErrors &errors)
{
    // This copy keeps the user valid if the callback causes dispose().
    const IMarvoss::UserPtr user = m_user;
    fail(user, errors);
}

void GetGalleryListingResponder::dispose()
{
    m_user.reset();
    MarvossResponder::dispose();
}
