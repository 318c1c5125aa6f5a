#pragma once

#include "remote/ContextResponder.h"

// The user's album gallery: the reply document unchanged; a failure gives the user and the
// errors.
using GetGalleryListingResponder = ContextResponder<IMarvoss::Document, IMarvoss::UserFault, IMarvoss::UserPtr>;
