#pragma once

#include "remote/ContextResponder.h"

// Hands back the deleted node; what the reply holds does not matter, an empty one included.
using DeleteAssetResponder =
    ContextResponder<IMarvoss::Callback<const IMarvoss::AssetPtr &>, IMarvoss::Fault, IMarvoss::AssetPtr>;
