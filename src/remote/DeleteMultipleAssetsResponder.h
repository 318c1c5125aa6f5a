#pragma once

#include "remote/ContextResponder.h"

// Hands back the list of deleted nodes; what the reply holds does not matter, an empty one
// included.
using DeleteMultipleAssetsResponder =
    ContextResponder<IMarvoss::Callback<const IMarvoss::Assets &>, IMarvoss::Fault, IMarvoss::Assets>;
