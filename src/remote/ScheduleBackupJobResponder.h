#pragma once

#include "remote/ContextResponder.h"

// One node's scheduled backup operation (one responder per node of the job): the reply
// document and the node, or the errors and the node.
class ScheduleBackupJobResponder final : public ContextResponder<IMarvoss::AssetPtr>
{
public:
    using ContextResponder::ContextResponder;
};
