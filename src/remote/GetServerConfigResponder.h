#pragma once

#include "remote/MarvossResponder.h"

// The server configuration. The first one read while no release is held sets the release
// that later requests carry; a held release is kept.
class GetServerConfigResponder final : public MarvossResponder<IMarvoss::ServerConfigSuccess>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
