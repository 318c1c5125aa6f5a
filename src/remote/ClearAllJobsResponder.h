#pragma once

#include "remote/ContextResponder.h"

// Hands back the service whose job history was cleared; what the reply holds does not
// matter, an empty one included. A failure gives the service and the errors.
using ClearAllJobsResponder =
    ContextResponder<IMarvoss::Callback<const IMarvoss::ServicePtr &>, IMarvoss::ServiceFault, IMarvoss::ServicePtr>;
