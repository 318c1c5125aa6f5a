#pragma once

#include "remote/ContextResponder.h"

// Written tags of a node: the reply document and the node, or the errors and the node.
class SetTagsResponder final : public ContextResponder<IMarvoss::AssetPtr>
{
public:
    using ContextResponder::ContextResponder;
};
