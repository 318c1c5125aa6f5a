#pragma once

#include "remote/ContextResponder.h"

// Hands back the cleared job; what the reply holds does not matter, an empty one included. A
// failure gives the job and the errors.
using ClearJobResponder =
    ContextResponder<IMarvoss::Callback<const IMarvoss::JobPtr &>, IMarvoss::JobFault, IMarvoss::JobPtr>;
