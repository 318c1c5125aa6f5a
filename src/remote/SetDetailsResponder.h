#pragma once

#include "remote/ContextResponder.h"

// Written details of a node: the reply document and the node, or the errors and the node.
using SetDetailsResponder = ContextResponder<IMarvoss::AssetDocument, IMarvoss::AssetFault, IMarvoss::AssetPtr>;
