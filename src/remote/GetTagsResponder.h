#pragma once

#include "remote/MarvossResponder.h"

// A node's tags: the reply document as it came, or the errors.
class GetTagsResponder final : public MarvossResponder<IMarvoss::Document>
{
public:
    using MarvossResponder::MarvossResponder;
};
