#pragma once

#include "remote/ContextResponder.h"

// For requests whose reply carries nothing the caller needs (administration commands,
// password changes): success without arguments, also for an empty reply.
using ServerAdminResponder = ContextResponder<IMarvoss::Done, IMarvoss::Fault>;
