#pragma once

#include "remote/ContextResponder.h"

// Written details of a node: the reply document and the node, or the errors and the node.
class SetDetailsResponder final : public ContextResponder<IMarvoss::AssetPtr>
{
public:
    using ContextResponder::ContextResponder;
};
