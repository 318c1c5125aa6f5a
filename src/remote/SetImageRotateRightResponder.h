#pragma once

#include "remote/ContextResponder.h"

// A photo turned right: the reply document and the photo, or the errors and the photo.
using SetImageRotateRightResponder =
    ContextResponder<IMarvoss::AssetDocument, IMarvoss::AssetFault, IMarvoss::AssetPtr>;
