#pragma once

#include "remote/MarvossResponder.h"

// A user record over the reply root (user lookup, account and guest changes, logout).
class UserResponder final : public MarvossResponder<IMarvoss::UserSuccess>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
