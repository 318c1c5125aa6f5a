#pragma once

#include "remote/ContextResponder.h"

// A server report passed on as it came: the reply document, or the errors.
using ServerResponder = ContextResponder<IMarvoss::Document, IMarvoss::Fault>;
