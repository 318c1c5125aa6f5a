#pragma once

#include "remote/ContextResponder.h"

// Written tags of a node: the reply document and the node, or the errors and the node.
using SetTagsResponder = ContextResponder<IMarvoss::AssetDocument, IMarvoss::AssetFault, IMarvoss::AssetPtr>;
