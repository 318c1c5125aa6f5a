#pragma once

#include "remote/MarvossResponder.h"

// One user record per `user` child of the reply root, in document order.
class GetAllUsersResponder final : public MarvossResponder<IMarvoss::UsersSuccess>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
