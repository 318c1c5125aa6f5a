#pragma once

// Shared functions, one namespace over headers that sit in the layers they serve: the
// formatters and parsers below the model, the record builders in the model, the URL
// functions with the request pipeline. Code below this layer includes the part it uses.
#include "common/ToolBoxFormatters.h"
#include "model/ToolBoxBuilders.h"
#include "remote/ToolBoxUrls.h"
