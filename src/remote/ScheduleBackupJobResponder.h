#pragma once

#include "remote/ContextResponder.h"

// One node's scheduled backup operation (one responder per node of the job): the reply
// document and the node, or the errors and the node.
using ScheduleBackupJobResponder = ContextResponder<IMarvoss::AssetDocument, IMarvoss::AssetFault, IMarvoss::AssetPtr>;
