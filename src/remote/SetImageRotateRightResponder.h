#pragma once

#include "remote/ContextResponder.h"

// A photo turned right: the reply document and the photo, or the errors and the photo.
class SetImageRotateRightResponder final : public ContextResponder<IMarvoss::AssetPtr>
{
public:
    using ContextResponder::ContextResponder;
};
