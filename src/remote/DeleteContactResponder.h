#pragma once

#include "remote/ContextResponder.h"

// Hands back the user and the deleted contact; what the reply holds does not matter, an
// empty one included. A failure gives the user, the contact and the errors.
using DeleteContactResponder =
    ContextResponder<IMarvoss::ContactSuccess, IMarvoss::ContactFault, IMarvoss::UserPtr, IMarvoss::ContactPtr>;
