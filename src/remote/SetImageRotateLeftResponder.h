#pragma once

#include "remote/ContextResponder.h"

// A photo turned left: the reply document and the photo, or the errors and the photo.
using SetImageRotateLeftResponder = ContextResponder<IMarvoss::AssetDocument, IMarvoss::AssetFault, IMarvoss::AssetPtr>;
