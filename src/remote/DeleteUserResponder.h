#pragma once

#include "remote/ContextResponder.h"

// Hands back the deleted user's name; the reply's content does not matter.
using DeleteUserResponder = ContextResponder<IMarvoss::UserNameSuccess, IMarvoss::Fault, QString>;
