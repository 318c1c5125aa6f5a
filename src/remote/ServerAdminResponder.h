#pragma once

#include "remote/MarvossResponder.h"

// For requests whose reply carries nothing the caller needs (administration commands,
// password changes): success without arguments, also for an empty reply.
class ServerAdminResponder final : public MarvossResponder<IMarvoss::Done>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &) override { succeed(); }

protected:
    bool requiresDocument() const override { return false; }
};
