#pragma once

#include "remote/MarvossResponder.h"

// A server report passed on as it came: the reply document, or the errors.
class ServerResponder final : public MarvossResponder<IMarvoss::Document>
{
public:
    using MarvossResponder::MarvossResponder;
};
