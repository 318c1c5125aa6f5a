#pragma once

#include "remote/ContextResponder.h"

// A photo turned left: the reply document and the photo, or the errors and the photo.
class SetImageRotateLeftResponder final : public ContextResponder<IMarvoss::AssetPtr>
{
public:
    using ContextResponder::ContextResponder;
};
