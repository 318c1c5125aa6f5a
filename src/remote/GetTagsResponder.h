#pragma once

#include "remote/ContextResponder.h"

// A node's tags: the reply document as it came, or the errors.
using GetTagsResponder = ContextResponder<IMarvoss::Document, IMarvoss::Fault>;
